// The luminaire catalogue manager window, as the rest of the program opens it.
#pragma once

// Opens the modal catalogue manager on a working copy of the luminaire template (record 0 of
// Sorg) and, on closing, copies the working record back into record 0.
void SorgMgr();
