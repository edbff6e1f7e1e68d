#include "shell/startup.h"

#include "calc/site.h"
#include "elementi/objects.h"
#include "platform/appfolder.h"
#include "results/modemap.h"
#include "shell/appinfo.h"
#include "shell/globals.h"
#include "support/prefs.h"
#include "support/strings.h"
#include "support/units.h"

OSErr Startup_Engine() {
    AppInfo_InitVersion();
    Shell_GlobalsReset();

    // The folder must hold the preferences file: seed it from the shipped copy on first run.
    OSErr status = noErr;
    if (platform::seedApplicationFolder() < 0) status = ioErr;
    if (SetPrefFolder(platform::applicationFolder()) != noErr && status == noErr) status = ioErr;

    SetActiveUnit(UnitSystemFromPrefs());
    Objt_InitTemplate();
    InitNumberSeparators();
    Site_InitFromPrefs();
    ModeMap_InitFromPrefs();
    return status;
}
