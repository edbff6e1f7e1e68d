// The about box and the help book (see about.h).
#include "shell/about.h"

#include "calc/resultgrids.h"
#include "dialogs/dialogframe.h"
#include "elementi/objects.h"
#include "elementi/sources.h"
#include "platform/appfolder.h"
#include "platform/browser.h"
#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/windows.h"
#include "shell/appinfo.h"
#include "support/strings.h"

#include <filesystem>
#include <memory>

namespace {

using platform::controlID;
using platform::ControlID;

const ControlID kPicture = controlID("info", 1);
const ControlID kVersion = controlID("info", 3);
const ControlID kLuminaires = controlID("info", 4);
const ControlID kPatches = controlID("info", 5);

// The patches a mirror copy adds: its six body faces.
constexpr int32_t kPatchesPerCopy = 6;
constexpr double kKilowattsPerWatt = 0.001;
// The help book's first page, below the application folder.
constexpr const char *kHelpPage = "data/help/index.html";

std::string helpPage;

// The mirror copies of the luminaires and their total power, copies included (W).
void luminaireTotals(int32_t *copies, double *power) {
    *copies = 0;
    *power = 0;
    for (int32_t i = 1; i <= NSorg; ++i) {
        const SORG &s = Sorg[i];
        *power += s.Ewtot;
        for (int32_t k = 1; k <= 3; ++k) {
            if (!SorgHasCopy(s, k)) continue;
            ++*copies;
            *power += s.Ewtot;
        }
    }
}

// The program's picture, drawn into the view when it ships with the program.
void drawPicture(platform::Canvas &canvas, const Rect &bounds) {
    platform::ImagePixels image;
    if (!platform::readImage(platform::applicationFolder() + "data/about.png", image) ||
        !platform::imageDrawable(&image))
        return;
    canvas.drawImage(std::make_shared<platform::ImagePixels>(std::move(image)), bounds.left, bounds.top,
                     bounds.right - bounds.left, bounds.bottom - bounds.top);
}

} // namespace

std::string AboutLuminaireText() {
    int32_t copies = 0;
    double power = 0;
    luminaireTotals(&copies, &power);
    return std::to_string(NSorg + copies) + " / " + FormatFixed(power * kKilowattsPerWatt, 2) + "kW";
}

std::string AboutPatchText() {
    int32_t copies = 0;
    double power = 0;
    luminaireTotals(&copies, &power);
    return std::to_string(static_cast<int64_t>(FaceMaskDim) + NMini + 1 +
                          kPatchesPerCopy * static_cast<int64_t>(copies));
}

void AboutDlg() {
    DialogSpec spec;
    spec.windowName = "about";
    // Only the close box ends it; commands are not its.
    spec.handler = [](platform::WindowRef, const platform::WindowEvent &e) {
        return e.kind == platform::WindowEventKind::Command ? int32_t{noErr} : platform::eventNotHandledErr;
    };
    spec.fill = [](platform::WindowRef w) {
        platform::setControlText(w, kVersion, std::string("vers. ") + QuorvelVersionString());
        platform::setControlText(w, kLuminaires, AboutLuminaireText());
        platform::setControlText(w, kPatches, AboutPatchText());
    };
    spec.views = {{kPicture, drawPicture}};
    DlgRun(spec);
}

int32_t RegisterMyHelpBook() {
    const std::string page = platform::applicationFolder() + kHelpPage;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(page, ec)) {
        helpPage.clear();
        return -43;
    }
    helpPage = page;
    return 0;
}

bool ShowHelpBook() {
    if (helpPage.empty() && RegisterMyHelpBook() != 0) return false;
    return platform::openInBrowser(platform::fileUrl(helpPage));
}
