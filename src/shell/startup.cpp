#include "shell/startup.h"

#include "platform/appfolder.h"
#include "results/modemap.h"
#include "shell/appinfo.h"
#include "shell/reset.h"
#include "shell/startdefaults.h"
#include "shell/viewprefs.h"
#include "support/prefs.h"
#include "tunnel/tdef.h"
#include "support/strings.h"

namespace {
// The view rectangle the ports start with, before a window gives them its own.
constexpr int16_t kStartViewWidth = 800;
constexpr int16_t kStartViewHeight = 600;
} // namespace

OSErr Startup_Engine() {
    AppInfo_InitVersion();
    ResetProgramState();

    // The folder must hold the preferences file: seed it from the shipped copy on first run.
    OSErr status = noErr;
    if (platform::seedApplicationFolder() < 0) status = ioErr;
    if (SetPrefFolder(platform::applicationFolder()) != noErr && status == noErr) status = ioErr;

    InitNumberSeparators();
    // Every setting and template from the preferences (the units, the place and the sun among
    // them), then the view ports and the standard views.
    const OSErr defaults = Startup_ReadDefaults();
    if (status == noErr) status = defaults;
    // A new document and an opened one without a tunnel start from this tunnel definition.
    TDEF_KeepAsDefault();
    Startup_ViewPorts(kStartViewWidth, kStartViewHeight);
    ModeMap_InitFromPrefs();
    return status;
}
