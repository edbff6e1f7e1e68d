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
#include "platform/fonts.h"
#include "platform/windows.h"
#include "shell/globals.h"
#include "support/colour.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

float LuminX = 0.0f;
float LuminV = 0.0f;
float LuminM = 1.0f;

namespace {

using platform::controlID;
using platform::ControlID;
using platform::FColor;
using platform::fourCharCode;

constexpr double kCm2ToM2 = 0.0001;
constexpr float kZoomMin = 0.0625f;
const ControlID kCaption = controlID("lumi", 3);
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

// The histogram view holds its own axis room: the rotated caption and the value labels on the
// left, the count labels below. The rest is the histogram (LuminH).
constexpr int kCaptionRoom = 16, kValueLabelRoom = 48, kCountLabelRoom = 16, kEdge = 8;
const platform::FontSpec kLabelFont{platform::kSystemFont, 9, 0};
const FColor kGridColour{0.5f, 0.5f, 0.5f, 0.4f};   // the dashed grid lines
const FColor kStrokeColour{0.0f, 0.0f, 1.0f, 1.0f}; // the threshold line and the line being dragged
const FColor kDragFill{0.9f, 0.9f, 0.9f, 0.3f};     // the fill colour while dragging

// A drag of the threshold line under way: the height it was pressed at and the mouse's height.
struct Drag {
    bool active = false;
    int pressY = 0, mouseY = 0;
};
Drag drag;
// The caption of the value axis (the text of control 3).
std::string caption;
// The text the dialog last wrote into the value field: OK takes the field only when the user typed
// something else, so that a dragged threshold keeps all its digits.
std::string shownValue;

void showValue(platform::WindowRef w) {
    DlgSetFloat(w, kValue, LuminV, 3);
    shownValue = platform::controlText(w, kValue);
}

Rect histogramOf(int width, int height) {
    const int left = kCaptionRoom + kValueLabelRoom;
    return Rect{static_cast<int16_t>(kEdge), static_cast<int16_t>(left),
                static_cast<int16_t>(std::max(height - kCountLabelRoom, kEdge + 1)),
                static_cast<int16_t>(std::max(width - kEdge, left + 1))};
}

// The height of the threshold line in the histogram h: LuminV over the largest value, at zoom LuminM.
double thresholdY(const Rect &h) {
    const double height = h.bottom - h.top;
    const double above = LuminX > 0.0f ? LuminV / LuminX * height / LuminM : 0.0;
    return h.bottom - above;
}

// LuminR: as wide as the histogram, a few units high round the threshold line (hit tests).
void placeThresholdLine(const Rect &h) {
    const int y = static_cast<int>(std::lround(thresholdY(h)));
    LuminR = Rect{static_cast<int16_t>(std::clamp(y - 2, -32768, 32767)), h.left,
                  static_cast<int16_t>(std::clamp(y + 3, -32768, 32767)), h.right};
}

void strokeLine(platform::Canvas &c, double x0, double y0, double x1, double y1) {
    c.beginPath();
    c.pathMoveTo(x0, y0);
    c.pathLineTo(x1, y1);
    c.strokePath();
}

// The histogram view: frame, rotated caption, value and count axes with their dashed grid, the
// cumulative curve, the threshold line, and the line being dragged.
void drawHistogram(platform::Canvas &canvas, const Rect &bounds) {
    const Rect h = histogramOf(bounds.right - bounds.left, bounds.bottom - bounds.top);
    LuminH = h;
    placeThresholdLine(h);
    const double left = h.left, top = h.top, right = h.right, bottom = h.bottom;
    const double width = right - left, height = bottom - top;
    canvas.save();
    canvas.setFillColor(FColor{1, 1, 1, 1});
    canvas.addRect(bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top);
    canvas.fillPath();
    canvas.setStrokeColor(FColor{0, 0, 0, 1});
    canvas.setLineWidth(2.0);
    canvas.beginPath();
    canvas.addRect(left, top, width, height);
    canvas.strokePath();

    const platform::FontMetrics m = platform::fontMetrics(kLabelFont);
    const double labelHeight = m.ascent + m.descent;
    canvas.setPathFont(kLabelFont.font, kLabelFont.size, kLabelFont.style);
    canvas.setFillColor(FColor{0, 0, 0, 1});
    // The caption, turned a quarter to read upwards, centred along the value axis.
    if (!caption.empty()) {
        canvas.save();
        canvas.translate(kCaptionRoom - m.descent - 2.0, (top + bottom) / 2.0);
        canvas.rotate(-Pi / 2.0);
        canvas.showText(-platform::textWidthF(kLabelFont, caption.c_str()) / 2.0, 0.0, caption.c_str());
        canvas.restore();
    }
    if (LuminF[0] > 0.0f) {
        const double dy = height / kLuminBins / LuminM, dx = width / LuminF[0] / LuminM;
        canvas.setLineWidth(1.0);
        canvas.setLineDash({4.0, 4.0});
        canvas.setStrokeColor(kGridColour);
        // Value axis: a label and a dashed line at every bin there is room for.
        double lastY = 0.0;
        bool any = false;
        for (int b = 1; b <= kLuminBins; ++b) {
            const double y = bottom - b * dy;
            if (y < top) break;
            if (any && !(labelHeight < lastY - y)) continue;
            const std::string text = LuminDlg_AxisLabel(b * double(LuminX) / kLuminBins);
            const double w = platform::textWidthF(kLabelFont, text.c_str());
            canvas.showText(left - 2.0 - w, y - labelHeight / 2.0 + m.ascent, text.c_str());
            strokeLine(canvas, left, y, right, y);
            lastY = y;
            any = true;
        }
        // Count axis: a label and a dashed line at every count there is room for, from the top bin.
        double lastX = 0.0;
        any = false;
        for (int b = kLuminBins; b >= 0; --b) {
            const double x = left + LuminF[b] * dx;
            if (x > right) continue;
            const std::string text = LuminDlg_CountLabel(LuminF[b]);
            const double w = platform::textWidthF(kLabelFont, text.c_str());
            if (any && !(w + 5.0 < x - lastX)) continue;
            canvas.showText(x - w / 2.0, bottom + 2.0 + m.ascent, text.c_str());
            strokeLine(canvas, x, top, x, bottom);
            lastX = x;
            any = true;
        }
        canvas.setLineDash({});
        // The cumulative curve.
        canvas.save();
        canvas.clipToRect(left, top, width, height);
        canvas.setStrokeColor(FColor{1, 0, 0, 1});
        canvas.setLineWidth(2.0);
        canvas.beginPath();
        canvas.pathMoveTo(left + LuminF[0] * dx, bottom);
        for (int b = 1; b <= kLuminBins; ++b)
            canvas.pathLineTo(left + LuminF[b] * dx, bottom - b * dy);
        canvas.strokePath();
        canvas.restore();
    }
    // The threshold line, and while dragging the line at the mouse's height.
    canvas.save();
    canvas.clipToRect(left, top, width, height);
    canvas.setLineWidth(1.0);
    canvas.setStrokeColor(kStrokeColour);
    const double y = thresholdY(h);
    canvas.beginPath();
    canvas.addRect(left, y, width, 1.0);
    canvas.strokePath();
    if (drag.active) {
        canvas.setFillColor(kDragFill);
        strokeLine(canvas, left, drag.mouseY, right, drag.mouseY);
    }
    canvas.restore();
    canvas.restore();
}

void setZoomButtons(platform::WindowRef w) {
    platform::setControlEnabled(w, kZoomOut, LuminM < 1.0f);
    platform::setControlEnabled(w, kZoomIn, LuminM > kZoomMin);
}

// The histogram in the view as it is laid out now; LuminH follows.
Rect histogramIn(platform::WindowRef w) {
    const Rect b = platform::controlBounds(w, kView);
    LuminH = histogramOf(b.right - b.left, b.bottom - b.top);
    return LuminH;
}

bool inside(const Rect &r, Point p) {
    return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

} // namespace

Rect LuminH{0, 0, 0, 0};
Rect LuminR{0, 0, 0, 0};

std::string LuminDlg_AxisLabel(double value) {
    const int decimals = value < 10.0 ? 3 : value < 100.0 ? 2 : value < 1000.0 ? 1 : 0;
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string();
}

std::string LuminDlg_CountLabel(double count) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, count, std::chars_format::fixed, 0);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string();
}

void LuminDlg_PlaceLine(platform::WindowRef w) {
    placeThresholdLine(histogramIn(w));
}

void LuminDlg_DoContentClick(platform::WindowRef w, Point where) {
    const Rect h = histogramIn(w);
    placeThresholdLine(h);
    if (!inside(LuminR, where)) return;
    drag = Drag{true, where.v, where.v};
    platform::invalidateControl(w, kView);
}

void LuminDlg_DoMouseTracking(platform::WindowRef w, Point where, platform::ViewMouse kind) {
    if (!drag.active) {
        if (kind == platform::ViewMouse::Hover) {
            placeThresholdLine(histogramIn(w));
            platform::setViewCursor(w, kView,
                                    inside(LuminR, where) ? platform::ViewCursor::ResizeUpDown
                                                          : platform::ViewCursor::Arrow);
        }
        return;
    }
    if (kind == platform::ViewMouse::Drag) {
        drag.mouseY = where.v;
        platform::invalidateControl(w, kView);
        return;
    }
    if (kind != platform::ViewMouse::Up) return;
    const Rect h = histogramIn(w);
    drag.active = false;
    if (inside(h, where) && h.bottom > h.top && LuminX > 0.0f) {
        // View y grows downwards: moving the line up raises the threshold.
        const double moved = double(LuminM) * (where.v - drag.pressY) * LuminX / (h.bottom - h.top);
        LuminV = static_cast<float>(std::max(double(LuminV) - moved, 0.0));
        showValue(w);
    }
    placeThresholdLine(h);
    platform::setViewCursor(w, kView, platform::ViewCursor::Arrow);
    platform::invalidateControl(w, kView);
}

namespace {

void viewMouse(platform::WindowRef w, platform::ControlID, Point where, platform::ViewMouse kind) {
    if (kind == platform::ViewMouse::Down)
        LuminDlg_DoContentClick(w, where);
    else
        LuminDlg_DoMouseTracking(w, where, kind);
}

int32_t eventHandle(platform::WindowRef w, const platform::WindowEvent &event) {
    if (event.kind == platform::WindowEventKind::Close) {
        // The cancel key during a drag ends the drag alone, the threshold unchanged.
        if (drag.active) {
            drag.active = false;
            platform::setViewCursor(w, kView, platform::ViewCursor::Arrow);
            platform::invalidateControl(w, kView);
            return noErr;
        }
        DlgQuit(w, 2);
        return noErr;
    }
    if (event.command == fourCharCode("_x_2") || event.command == fourCharCode("_/_2")) {
        LuminM = event.command == fourCharCode("_x_2") ? std::min(LuminM * 2.0f, 1.0f)
                                                       : std::max(LuminM * 0.5f, kZoomMin);
        setZoomButtons(w);
        placeThresholdLine(histogramIn(w));
        platform::invalidateControl(w, kView);
        return noErr;
    }
    if (event.command == platform::kCommandOK) {
        if (platform::controlText(w, kValue) != shownValue) LuminV = std::max(DlgGetFloat(w, kValue), 0.0f);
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
        showValue(w);
        // The caption is drawn turned along the value axis, in place of the label.
        caption = platform::controlText(w, kCaption);
        platform::setControlVisible(w, kCaption, false);
        drag = Drag{};
        placeThresholdLine(histogramIn(w));
        platform::setViewMouseHandler(w, kView, viewMouse, false);
        platform::setViewMouseTracking(w, kView, true);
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
    LuminH = LuminR = Rect{0, 0, 0, 0};
    drag = Drag{};
}
