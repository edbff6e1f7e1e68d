// The dialog frame (see dialogframe.h).
#include "dialogs/dialogframe.h"

#include "calc/resultgrids.h"
#include "dialogs/dialogsettings.h"
#include "dialogs/listdb.h"
#include "dialogs/swatchbox.h"
#include "input/drawer.h"
#include "input/selection.h"
#include "input/visibility.h"
#include "photometry/sorgpreview.h"
#include "results/cellvalues.h"
#include "persist/undo.h"
#include "platform/canvas.h"
#include "platform/fonts.h"
#include "shell/alerts.h"
#include "shell/globals.h"
#include "shell/layers.h"
#include "shell/menus.h"
#include "shell/progdlg.h"
#include "support/colour.h"
#include "support/palettemenu.h"
#include "support/strings.h"
#include "support/textfile.h"
#include "support/unicode.h"
#include "support/units.h"
#include "view/view.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>

int32_t dlg_Exit = 2;
int32_t dlg_Num = 0;
float dlg_Rot = 0;
int32_t dlg_Dupl = 0;
int32_t dlg_Lock = 1;
Point3D dlg_p3dA = {0, 0, 0};
int32_t dlg_Nrow = 0;
int32_t dlg_LocalRot = 0;

FACE tFace = {};
HOLE tHole = {};
SORG tSorg = {};
OBJT tObjt = {};
LINE tLine = {};
PLIN tPlin = {};

platform::WindowRef dialogWindow = nullptr;

Rect FaceDlgR = kRectNeverPlaced;
Rect HoleDlgR = kRectNeverPlaced;
Rect SorgDlgR = kRectNeverPlaced;
Rect CamrDlgR = kRectNeverPlaced;
Rect GridDlgR = kRectNeverPlaced;
Rect GScaleDlgR = kRectNeverPlaced;
Rect ExtrDlgR = kRectNeverPlaced;
Rect RenderingDlgR = kRectNeverPlaced;

void DialogFrame_Reset() {
    for (Rect *r :
         {&FaceDlgR, &HoleDlgR, &SorgDlgR, &CamrDlgR, &GridDlgR, &GScaleDlgR, &ExtrDlgR, &RenderingDlgR})
        *r = kRectNeverPlaced;
    Sorg_Flush(&tSorg);
    tFace = FACE{};
    tHole = HOLE{};
    tSorg = SORG{};
    tObjt = OBJT{};
    tLine = LINE{};
    tPlin = PLIN{};
    dlg_Exit = 2;
    dlg_Num = 0;
    dlg_Rot = 0;
    dlg_Dupl = 0;
    dlg_Lock = 1; // uniform scaling until the scale dialog is told otherwise
    dlg_p3dA = Point3D{0, 0, 0};
    dlg_Nrow = 0;
    dlg_LocalRot = 0;
    dialogWindow = nullptr;
}

// ---- running a dialog ----

std::vector<std::pair<platform::ControlID, platform::DrawHandler>>
DlgLuminairePreviews(const SORG *s, platform::ControlID polar, platform::ControlID picture) {
    return {{polar,
             [s](platform::Canvas &c, const Rect &b) {
                 Sorg_PhotometryDraw(s, c, b.left, b.top, b.right - b.left, b.bottom - b.top);
             }},
            {picture, [s](platform::Canvas &c, const Rect &b) {
                 Sorg_PictDraw(s, c, b.left, b.top, b.right - b.left, b.bottom - b.top);
             }}};
}

int32_t DlgRun(const DialogSpec &dialog) {
    dlg_Exit = 2; // a dialog that cannot be made ends as cancelled
    platform::WindowRef w = platform::createWindow(dialog.windowName);
    if (w != nullptr) {
        const platform::WindowHandler own = dialog.handler;
        platform::setWindowHandler(w, [own](platform::WindowRef win, const platform::WindowEvent &e) {
            const int32_t result = own ? own(win, e) : platform::eventNotHandledErr;
            if (result != platform::eventNotHandledErr) return result;
            if (e.kind == platform::WindowEventKind::Close || e.command == platform::kCommandCancel) {
                DlgQuit(win, 2);
                return int32_t{noErr};
            }
            if (e.command == platform::kCommandOK) {
                DlgQuit(win, 1);
                return int32_t{noErr};
            }
            return result;
        });
        bool viewsOK = true;
        for (const auto &[id, draw] : dialog.views) {
            if (!platform::controlExists(w, id)) {
                viewsOK = false;
                break;
            }
            platform::setDrawHandler(w, id, draw);
        }
        if (viewsOK) {
            if (dialog.list) dialogWindow = w;
            if (dialog.fill) dialog.fill(w);
            // Placed once filled: the size the alert position takes is that of the filled dialog,
            // the size it is remembered at and opened at the next time.
            if (dialog.remembered != nullptr && dialog.remembered->left != -999)
                platform::setWindowBounds(w, *dialog.remembered);
            else
                platform::placeAtAlertPosition(w);
            platform::setWindowModal(w);
            platform::showWindow(w);
            if (dialog.focus.signature != 0) platform::setKeyboardFocus(w, dialog.focus, true);
            ShowHideFloaters(0);
            platform::runModalLoop(w);
            ShowHideFloaters(1);
            if (dialog.remembered != nullptr) *dialog.remembered = platform::windowBounds(w);
        }
        platform::disposeWindow(w);
        if (dialog.list) dialogWindow = nullptr;
        Drawer_Focus(); // the keys go back to the coordinate drawer
    }
    // The list a list dialog built is its own; it goes with the dialog.
    if (dialog.list) ListDB_Free();
    return dlg_Exit;
}

void DlgQuit(platform::WindowRef w, int32_t exitCode) {
    dlg_Exit = exitCode;
    platform::quitModalLoop(w);
}

void DlgRefuseField(platform::WindowRef w, platform::ControlID field, bool beep) {
    platform::setKeyboardFocus(w, field, true);
    if (beep) SysBeep();
    dlg_Exit = 2;
}

int32_t DlgChooseElement(int32_t kind) {
    return ActiveCount(kind) > 0 ? (*ActiveListOf(kind))[1] : 0;
}

// ---- OK path of element dialogs ----

void DlgApplyTemplate(int32_t layer, const std::function<void()> &copyBack) {
    copyBack();
    if (layer < 0) return;
    const bool activeWasHidden = !LayerBitSet(ALyer);
    Update4Layer(layer);
    if (activeWasHidden) MaskLayerZone();
}

int32_t DlgApplyElement(const std::function<void()> &copyBack, bool setMenus, bool layerChanged) {
    if (EraseVectors() != 1) return 0;
    SaveUndoFile();
    copyBack();
    FileToSave(1);
    if (setMenus) SetMenus();
    if (layerChanged) MaskLayerZone();
    DrawView(View, 1);
    return 1;
}

// ---- filling and reading controls ----

namespace {

// A number for people: fixed decimals, the locale's decimal separator, never the C locale.
std::string formatNumber(double value, int decimals) {
    if (!std::isfinite(value)) value = 0;
    decimals = std::clamp(decimals, 0, 9);
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    std::string text = res.ec == std::errc() ? std::string(buf, res.ptr) : std::string("0");
    // "-0.00" reads oddly: a value that rounds to zero is shown without its sign.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    if (decimalPoint != '.' && decimalPoint != '\0')
        std::replace(text.begin(), text.end(), '.', decimalPoint);
    return text;
}

std::string textOf(platform::WindowRef w, platform::ControlID c) {
    char buf[kFieldBufferSize];
    DlgGetText(w, c, buf, sizeof buf);
    return buf;
}

} // namespace

void DlgSetText(platform::WindowRef w, platform::ControlID c, const char *macRoman) {
    platform::setControlText(w, c, MacRomanToUtf8(macRoman != nullptr ? macRoman : ""));
}

void DlgGetText(platform::WindowRef w, platform::ControlID c, char *out, std::size_t size) {
    if (size == 0) return;
    Utf8ToMacRomanC(platform::controlText(w, c), out, size);
}

void DlgSetFloat(platform::WindowRef w, platform::ControlID c, double value, int decimals) {
    platform::setControlText(w, c, formatNumber(value, decimals));
}

float DlgGetFloat(platform::WindowRef w, platform::ControlID c) {
    const float v = ChgVirgola(textOf(w, c).c_str());
    return std::isfinite(v) ? v : 0.0f;
}

void DlgSetInt(platform::WindowRef w, platform::ControlID c, long value) {
    platform::setControlText(w, c, std::to_string(value));
}

int32_t DlgGetInt(platform::WindowRef w, platform::ControlID c) {
    const std::string text = textOf(w, c);
    std::size_t k = 0;
    while (k < text.size() && (text[k] == ' ' || text[k] == '\t'))
        ++k;
    bool negative = false;
    if (k < text.size() && (text[k] == '-' || text[k] == '+')) negative = text[k++] == '-';
    long long value = 0;
    for (; k < text.size() && text[k] >= '0' && text[k] <= '9'; ++k)
        value = std::min<long long>(value * 10 + (text[k] - '0'), static_cast<long long>(INT32_MAX) + 1);
    if (negative) value = -value;
    return static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

void DlgSetLength(platform::WindowRef w, platform::ControlID c, float cm, int decimals) {
    DlgSetFloat(w, c, static_cast<double>(cm) * cm2unit, decimals);
}

float DlgGetLength(platform::WindowRef w, platform::ControlID c) {
    return DlgGetFloat(w, c) * unit2cm;
}

void DlgSetPerMetre(platform::WindowRef w, platform::ControlID c, float perMetre, int decimals) {
    DlgSetFloat(w, c, static_cast<double>(perMetre) / m2unit, decimals);
}

float DlgGetPerMetre(platform::WindowRef w, platform::ControlID c) {
    return DlgGetFloat(w, c) / unit2m;
}

void DlgSetArea(platform::WindowRef w, platform::ControlID c, float cm2, int decimals, bool graphicScale) {
    constexpr double kSqMPerSqCm = 0.0001;
    double shown = static_cast<double>(cm2) * mq2unit * kSqMPerSqCm;
    if (graphicScale) shown *= static_cast<double>(GScale) * GScale;
    DlgSetFloat(w, c, shown, decimals);
}

void DlgFillColourPopup(platform::WindowRef w, platform::ControlID c, int32_t paletteIndex, bool numbered) {
    constexpr int kItems = 255; // palette entries 0..254; 255 is kept for black outlines
    std::vector<std::string> items;
    std::vector<RGBColor> swatches;
    items.reserve(kItems);
    swatches.reserve(kItems);
    for (int i = 0; i < kItems; ++i) {
        // Colours are numbered from 1 (palette index + 1) in every list and swatch.
        items.push_back(numbered ? std::to_string(i + 1) : std::string());
        swatches.push_back(PaletR[i]);
    }
    platform::setPopupItems(w, c, items);
    platform::setPopupSwatches(w, c, swatches);
    platform::setControlValue(w, c, paletteIndex + 1);
    // The pop-up opens as the palette grid, with the current colour framed.
    PaletteMenu_InstallPopup(w, c);
}

int32_t DlgGetColourPopup(platform::WindowRef w, platform::ControlID c) {
    return platform::controlValue(w, c) - 1;
}

void DlgFillLayerPopup(platform::WindowRef w, platform::ControlID c, int32_t layer) {
    std::vector<std::string> items;
    const int32_t n = std::clamp(NLyer, 0, kMaxLayers);
    items.reserve(static_cast<std::size_t>(n));
    for (int32_t k = 0; k < n; ++k) {
        char name[sizeof LyerName[0] + 1] = {};
        CopyTextField(name, LyerName[k], sizeof LyerName[0]);
        items.push_back(MacRomanToUtf8(name));
    }
    platform::setPopupItems(w, c, items);
    platform::setControlValue(w, c, layer + 1);
}

int32_t DlgGetLayerPopup(platform::WindowRef w, platform::ControlID c) {
    return platform::controlValue(w, c) - 1;
}

void DlgDrawColourSwatch(platform::Canvas &canvas, const Rect &bounds, int32_t paletteIndex,
                         bool withReflectance) {
    const int32_t index = std::clamp(paletteIndex, 0, 255);
    const RGBColor &rgb = PaletR[index];
    CGDC colour{};
    RGB2CGDC(&rgb, &colour);
    const long percent = PaletteReflectancePercent(index);
    std::string label = std::to_string(index + 1);
    if (withReflectance) {
        label += '-';
        label += std::to_string(percent);
        label += '%';
    }
    DlgDrawSwatchBox(canvas, bounds, colour, label, percent, false);
}

std::string DlgWizardSwatchLabel(int32_t paletteIndex, WizardSwatch kind) {
    const int32_t index = std::clamp(paletteIndex, 0, 255);
    if (kind == WizardSwatch::kRoomSwatch)
        return std::to_string(index + 1) + "-" + std::to_string(PaletteReflectancePercent(index)) + "%";
    return "r=" + std::to_string(PaletteReflectancePercent(index)) + "%";
}

void DlgDrawWizardSwatch(platform::Canvas &canvas, const Rect &bounds, int32_t paletteIndex,
                         WizardSwatch kind) {
    const int32_t index = std::clamp(paletteIndex, 0, 255);
    CGDC colour{};
    RGB2CGDC(&PaletR[index], &colour);
    DlgDrawSwatchBox(canvas, bounds, colour, DlgWizardSwatchLabel(index, kind),
                     PaletteReflectancePercent(index), false);
}

void DlgDrawSwatchBox(platform::Canvas &canvas, const Rect &bounds, const CGDC &colour,
                      const std::string &label, long reflectance, bool atBottom) {
    const double left = bounds.left;
    const double top = bounds.top;
    const double width = bounds.right - bounds.left;
    const double height = bounds.bottom - bounds.top;

    canvas.save();
    canvas.setFillColor(platform::FColor{colour.r, colour.g, colour.b, 1});
    canvas.beginPath();
    canvas.addRect(left, top, width, height);
    canvas.fillPath();
    canvas.setStrokeColor(platform::FColor{0, 0, 0, 1});
    canvas.setLineWidth(1);
    canvas.beginPath();
    canvas.addRect(left + 0.5, top + 0.5, width - 1, height - 1);
    canvas.strokePath();

    const float shade = reflectance < 50 ? 1.0f : 0.0f;
    constexpr int16_t kMiniSystemFontSize = 9;
    constexpr double kLabelInset = 5;
    const platform::FontSpec font{platform::kSystemFont, kMiniSystemFontSize, 0};
    const platform::FontMetrics metrics = platform::fontMetrics(font);
    canvas.setFillColor(platform::FColor{shade, shade, shade, 1});
    canvas.setPathFont(font.font, font.size, font.style);
    const double baseline =
        atBottom ? top + height - kLabelInset - metrics.descent : top + kLabelInset + metrics.ascent;
    canvas.showText(left + kLabelInset, baseline, label.c_str());
    canvas.restore();
}
