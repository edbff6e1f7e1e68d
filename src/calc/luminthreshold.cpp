// The exitance histogram, its knee and the luminance threshold dialog.
#include "calc/luminthreshold.h"

#include "calc/calcsettings.h"
#include "calc/calcstate.h"
#include "calc/resultgrids.h"
#include "dialogs/dialogframe.h"
#include "elementi/faces.h"
#include "elementi/objects.h"
#include "input/gridres.h"
#include "input/regions.h"
#include "platform/canvas.h"
#include "shell/globals.h"
#include "support/colour.h"

#include <algorithm>
#include <cmath>
#include <vector>

float LuminX = 0.0f;
float LuminV = 0.0f;
float LuminM = 1.0f;

namespace {

using platform::controlID;
using platform::ControlID;
using platform::fourCharCode;

constexpr double kCm2ToM2 = 0.0001;
constexpr float kZoomMin = 0.0625f;
const ControlID kView = controlID("lumi", 5);
const ControlID kZoomOut = controlID("lumi", 6);
const ControlID kZoomIn = controlID("lumi", 7);
const ControlID kValue = controlID("lumi", 8);

// The two sides' values of one element: rho E A / pi of the unshot light.
struct ElementSides {
    double up, down;
};

double sideValue(std::size_t i, int32_t colour, double area) {
    if (i >= Lux1.size()) return 0.0;
    const CGDC &e = Lux1[i];
    const CGDC rho = PaletteCGDC(colour);
    return CGDCLuminance(rho.r, rho.g, rho.b) * multLum * CGDCLuminance(e.r, e.g, e.b) * area / Pi;
}

// Every counted element in table order: the cells inside ordinary visible faces, then the
// mini-faces of ordinary visible objects.
std::vector<ElementSides> elements() {
    std::vector<ElementSides> out;
    const int64_t down = LuxDownOffset();
    for (int32_t f = 1; f <= NFace; ++f) {
        const FACE &face = Face[f];
        if (face.user != 0 || face.vis == 0 || face.columns < 1 || face.rows < 1 || face.offset < 0) continue;
        const double step = face.grid1 < 0 ? 0.0 : (GridRes == 0 ? face.grid0 : face.grid1);
        const double area =
            (face.grid1 < 0 ? double(face.grid0) * -double(face.grid1) : step * step) * kCm2ToM2;
        const int64_t last = int64_t(face.offset) + int64_t(face.columns) * face.rows;
        if (last > FaceMaskDim || static_cast<uint64_t>(last) >= FaceMask.size()) continue;
        for (int64_t c = face.offset + 1; c <= last; ++c) {
            if (FaceMask[static_cast<std::size_t>(c)] <= 0) continue;
            out.push_back({sideValue(static_cast<std::size_t>(c), face.colUP, area),
                           sideValue(static_cast<std::size_t>(c + down), face.colDN, area)});
        }
    }
    for (int32_t o = 1; o <= NObjt; ++o) {
        const OBJT &obj = Objt[o];
        if (ObjtUse(obj) != 0 || obj.vis == 0 || obj.mini < 1 || obj.mend > NMini) continue;
        for (int32_t m = obj.mini; m <= obj.mend; ++m) {
            const MINI &mf = Mini[m];
            const uint16_t list[5] = {static_cast<uint16_t>(mf.n0 == 3 ? 3 : 4), mf.n1, mf.n2, mf.n3, mf.n4};
            const double area = CalcArea(list, &mf.ucs) * kCm2ToM2;
            const int64_t i = int64_t(FaceMaskDim) + m;
            out.push_back({sideValue(static_cast<std::size_t>(i), obj.cUP, area),
                           sideValue(static_cast<std::size_t>(i + down), obj.cDN, area)});
        }
    }
    return out;
}

// The histogram view: the cumulative curve (counts across, values up) and the threshold line.
void drawHistogram(platform::Canvas &canvas, const Rect &bounds) {
    const double width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
    canvas.foreColor(RGBColor{65535, 65535, 65535});
    canvas.paintRect(bounds);
    canvas.foreColor(RGBColor{0, 0, 0});
    canvas.frameRect(bounds);
    if (!(LuminF[0] > 0.0f)) return;
    const double dy = height / kLuminBins / LuminM, dx = width / LuminF[0];
    canvas.foreColor(RGBColor{65535, 0, 0});
    canvas.moveTo(static_cast<int16_t>(bounds.left + LuminF[0] * dx), bounds.bottom);
    for (int b = 1; b <= kLuminBins; ++b) {
        const double y = bounds.bottom - b * dy;
        if (y < bounds.top) break;
        canvas.lineTo(static_cast<int16_t>(bounds.left + LuminF[b] * dx), static_cast<int16_t>(y));
    }
    if (LuminX > 0.0f) {
        const double y = bounds.bottom - LuminV / LuminX * height / LuminM;
        if (y >= bounds.top) {
            canvas.foreColor(RGBColor{0, 0, 65535});
            canvas.moveTo(bounds.left, static_cast<int16_t>(y));
            canvas.lineTo(bounds.right, static_cast<int16_t>(y));
        }
    }
}

void setZoomButtons(platform::WindowRef w) {
    platform::setControlEnabled(w, kZoomOut, LuminM < 1.0f);
    platform::setControlEnabled(w, kZoomIn, LuminM > kZoomMin);
}

int32_t eventHandle(platform::WindowRef w, const platform::WindowEvent &event) {
    if (event.kind == platform::WindowEventKind::Close) {
        DlgQuit(w, 2);
        return noErr;
    }
    if (event.command == fourCharCode("_x_2") || event.command == fourCharCode("_/_2")) {
        LuminM = event.command == fourCharCode("_x_2") ? std::min(LuminM * 2.0f, 1.0f)
                                                       : std::max(LuminM * 0.5f, kZoomMin);
        setZoomButtons(w);
        platform::invalidateControl(w, kView);
        return noErr;
    }
    if (event.command == platform::kCommandOK) {
        LuminV = std::max(DlgGetFloat(w, kValue), 0.0f);
        DlgQuit(w, 1);
        return noErr;
    }
    return platform::eventNotHandledErr;
}

} // namespace

int32_t LuminDlg_Calc(int32_t n, float *hist, float *max) {
    if (NReflex == 0 || n < 1) return 0;
    const std::vector<ElementSides> all = elements();
    for (const ElementSides &e : all)
        *max = std::max({*max, static_cast<float>(e.up), static_cast<float>(e.down)});
    std::fill(hist, hist + n + 1, 0.0f);
    for (const ElementSides &e : all) {
        const double v = std::max(e.up, e.down);
        if (v > 0.0) hist[0] += 1.0f;
        for (int32_t b = 1; b <= n; ++b)
            if (v >= double(*max) * (b - 0.5) / n) hist[b] += 1.0f;
    }
    return 1;
}

int32_t LuminDlg_CalKnee(int32_t n, const float *hist) {
    if (n <= 10) return n - 1;
    int32_t knee = -1;
    double best = 0.0;
    for (int32_t i = 1; i <= n - 11; ++i) {
        const double d = std::trunc(2.0 * hist[i] - hist[i - 1] - hist[i + 1]);
        if (d >= best && hist[i] > 0.1 * hist[0]) {
            knee = i;
            best = d;
        }
    }
    return knee < 0 ? n - 1 : knee;
}

float LuminStartThreshold(int32_t knee) {
    return static_cast<float>((kLuminBins - knee) * double(LuminX) / kLuminBins);
}

int32_t LuminDlg() {
    if (LuminDlg_Calc(kLuminBins, LuminF, &LuminX) == 0) return 0;
    if (Lmin == 0.0) LuminV = LuminStartThreshold(LuminDlg_CalKnee(kLuminBins, LuminF));
    const float remembered = LuminV;
    DialogSpec dialog;
    dialog.windowName = "lumin";
    dialog.handler = eventHandle;
    dialog.fill = [](platform::WindowRef w) {
        setZoomButtons(w);
        DlgSetFloat(w, kValue, LuminV, 3);
    };
    dialog.views = {{kView, drawHistogram}};
    dialog.focus = kValue;
    if (DlgRun(dialog) == 1) return 1;
    LuminV = remembered;
    return 2;
}

void LuminThreshold_Reset() {
    LuminX = 0.0f;
    LuminV = 0.0f;
    LuminM = 1.0f;
}
