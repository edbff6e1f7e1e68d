// The start wizard (see startwiz.h).
#include "shell/startwiz.h"

#include "dialogs/dialogframe.h"
#include "platform/windows.h"
#include "shell/commands.h"
#include "shell/document.h"
#include "shell/progdlg.h"
#include "support/prefs.h"
#include "view/view.h"

#include <cstdlib>

namespace {

using platform::fourCharCode;

const platform::ControlID kDontShow = platform::controlID("show", 1);

// The wizard's buttons, the exit code each sets and the command it then runs (0: none).
struct Choice {
    uint32_t button;
    int32_t exit;
    uint32_t command;
};
constexpr Choice kChoices[] = {
    {fourCharCode("new_"), 3, 0},
    {fourCharCode("open"), 4, 0},
    {fourCharCode("room"), 5, fourCharCode("NRRM")},
    {fourCharCode("sorg"), 6, fourCharCode("OSRC")},
    {fourCharCode("cie_"), 7, fourCharCode("ICIE")},
    {fourCharCode("road"), 8, fourCharCode("NSTR")},
    // The outdoor area project, as the menu's area command opens it.
    {fourCharCode("area"), 9, fourCharCode("NARE")},
    {fourCharCode("tunn"), 10, fourCharCode("NTUN")},
    {fourCharCode("not!"), 2, 0},
};

constexpr int32_t kQuit = 2;
constexpr int32_t kNewProject = 3;
constexpr int32_t kOpenFile = 4;

int32_t handler(platform::WindowRef w, const platform::WindowEvent &e) {
    if (e.kind != platform::WindowEventKind::Command) return platform::eventNotHandledErr;
    for (const Choice &c : kChoices) {
        if (c.button != e.command) continue;
        // Whatever closes the wizard keeps the check box for the next start.
        SetPrefString("G_wizar", platform::controlValue(w, kDontShow) != 0 ? "0" : "1");
        dlg_Exit = c.exit;
        platform::quitModalLoop(w);
        return noErr;
    }
    return platform::eventNotHandledErr;
}

} // namespace

int16_t WizardDlg() {
    platform::WindowRef w = platform::createWindow("wizard");
    if (w == nullptr) return static_cast<int16_t>(dlg_Exit);
    platform::setWindowHandler(w, handler);
    dlg_Exit = 0;
    platform::placeAtAlertPosition(w);
    platform::setWindowModal(w);
    platform::showWindow(w);
    ShowHideFloaters(0);
    platform::runModalLoop(w);
    ShowHideFloaters(1);
    platform::hideWindow(w);
    platform::disposeWindow(w);

    const int32_t exit = dlg_Exit;
    if (exit == kQuit || exit == kNewProject) return static_cast<int16_t>(exit);
    if (exit == kOpenFile) {
        Document_OpenCommand();
        DrawView(View, 1);
        return 0;
    }
    for (const Choice &c : kChoices)
        if (c.exit == exit && c.command != 0) AppCommandHandler(c.command, 0, 0);
    return 0;
}

int16_t StartWizardIfWanted() {
    char value[kPrefValueSize] = "";
    if (GetPrefString("G_wizar", value) == noErr && std::atoi(value) == 0) return 0;
    return WizardDlg();
}
