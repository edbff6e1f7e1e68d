#include "shell/startup.h"

#include "dialogs/sorgdlg.h"
#include "input/hittest.h"
#include "input/visibility.h"
#include "persist/undo.h"
#include "photometry/eulumdat.h"
#include "platform/appfolder.h"
#include "platform/mainwindow.h"
#include "results/modemap.h"
#include "elementi/tables.h"
#include "shell/appinfo.h"
#include "shell/document.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"
#include "shell/menus.h"
#include "shell/reset.h"
#include "shell/startdefaults.h"
#include "shell/viewprefs.h"
#include "support/check.h"
#include "support/prefs.h"
#include "support/savefile.h"
#include "support/strings.h"
#include "tunnel/tdef.h"
#include "view/view.h"

#include <cstdlib>
#include <vector>

int32_t RUNNING = 1;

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

std::string Startup_TestFault() {
    if constexpr (!qrv::kChecksOn) return "";
    const char *fault = std::getenv("QUORVEL_TEST_FAULT");
    if (fault == nullptr) return "";
    const std::string f(fault);
    if (f == "save") SaveFile_FailForMemory(true);
    if (f == "memory") Mem_SetLargestBlock(0);
    return f;
}

bool Startup_KeepsLaunchEvent(platform::MainEventKind kind) {
    using platform::MainEventKind;
    switch (kind) {
    case MainEventKind::MouseDown:
    case MainEventKind::KeyDown:
    case MainEventKind::Close:
    case MainEventKind::Menu:
    case MainEventKind::Drop:
    case MainEventKind::Quit:
        return true;
    default:
        return false;
    }
}

int32_t Startup_Desktop(const std::string &undoFolder, const std::string &project, std::string *error) {
    RUNNING = 1;
    SetUpWindows();
    // A EULUMDAT file with several lamp sets asks the person which one to use.
    SorgMgr_BulbChooser = SorgDlg_LampSetChoice;
    Undo_Startup(undoFolder);
    // The file named on the command line opens as one given by the desktop does, with the same
    // snapshot (undo never brings back the empty model the program started with) and window title;
    // one refused has been told in one alert, and the reader left the model as it was.
    if (!project.empty() && DoOpenDoc(project) != 1 && error != nullptr) *error = Document_LastOpenFailure();
    // Palettes without a stored place go beside the window where the project put it.
    PlaceNewPalettes();
    MaskLayerZone();
    // What the window system reported while the window was being set up (its first sizes and
    // repaints) is dropped, as events of the launch are; the view is then laid out for the size
    // the window has now (the last size reported may be among those dropped). What the person did
    // meanwhile is kept: the window is shown while the start goes on (a slow window manager may
    // hold it up for seconds), and a click, a key or the close box given to it is answered.
    std::vector<platform::MainEvent> kept;
    platform::MainEvent event;
    while (platform::takeMainEvent(&event, false))
        if (Startup_KeepsLaunchEvent(event.kind)) kept.push_back(event);
    for (const platform::MainEvent &e : kept)
        platform::postMainEvent(e);
    FitViewToWindow();
    DrawView(View, 1);
    return 0;
}

void MainLoop() {
    do {
        SelectElem();
    } while (RUNNING != 0);
}

void Startup_WriteBack() {
    WriteWindowPositions();
}
