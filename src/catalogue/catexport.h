// The catalogue manager's export of one luminaire: its diagram page as PDF, its diagram pictures,
// or its photometry as an IES file, chosen in the export dialog.
#pragma once

// Exports the first selected catalogue luminaire (the working luminaire when none is selected).
void SorgMgr_Export();
