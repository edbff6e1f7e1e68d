// Program identity: name and version as the about box, reports and files state them.
#pragma once

// Application version in the "%d.%d.%d.%d" form.
const char* QuorvelVersionString();
