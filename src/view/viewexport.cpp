// The 3D view written as a PNG or PDF file.
#include "view/viewexport.h"

#include "elementi/faces.h"
#include "elementi/lines.h"
#include "elementi/objects.h"
#include "elementi/plines.h"
#include "elementi/sources.h"
#include "elementi/worldpoints.h"
#include "input/selection.h"
#include "platform/canvas.h"
#include "shell/globals.h"
#include "support/savefile.h"
#include "view/view.h"
#include "view/viewparts.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <optional>

namespace {

bool endsWith(const std::string &s, const char *suffix) {
    const std::string end(suffix);
    if (s.size() < end.size()) return false;
    return std::equal(end.begin(), end.end(), s.end() - static_cast<std::ptrdiff_t>(end.size()),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(b)) == a; });
}

bool finite(const float *v, int n) {
    for (int k = 0; k < n; ++k)
        if (!std::isfinite(v[k])) return false;
    return true;
}

bool hasLength(float x, float y, float z) {
    return static_cast<double>(x) * x + static_cast<double>(y) * y + static_cast<double>(z) * z > 0.0;
}

// The model has elements to draw.
bool modelHasElements() {
    return NFace > 0 || NObjt > 0 || NSorg > 0 || NLin_ > 0 || NPlin > 0;
}

// Something of the model's elements falls inside the picture `frame` when the view is drawn with
// flags: the redraw prepares the view on a scratch list, then the elements alone are recorded.
bool modelDrawnInside(int32_t flags, const Rect &frame) {
    platform::DisplayList scratch(frame), model(frame);
    platform::CurrentCanvasScope scope(scratch);
    DrawView(flags, 0);
    {
        platform::CurrentCanvasScope elements(model);
        DrawModelElements();
    }
    const Rect b = model.bounds();
    return std::max(b.left, frame.left) < std::min(b.right, frame.right) &&
           std::max(b.top, frame.top) < std::min(b.bottom, frame.bottom);
}

// The port at width x height pixels with the framing it had at its own size: a perspective
// constant scaled by the smaller ratio of the sizes shows the same part of the model.
Port3D portAtSize(const Port3D &port, int width, int height) {
    Port3D p = port;
    const int w = port.vRect.right - port.vRect.left, h = port.vRect.bottom - port.vRect.top;
    if (w > 0 && h > 0 && (w != width || h != height) && !port.parallel)
        p.zoom = port.zoom * std::min(static_cast<float>(width) / static_cast<float>(w),
                                      static_cast<float>(height) / static_cast<float>(h));
    const Rect frame{0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width)};
    ViewPort(&p, &frame);
    Set3DSpace(&p);
    return p;
}

// Share of the view's half sides the fitted model fills, and how far the eye stands at least from
// the model's middle, in model radii.
constexpr float kFitFill = 0.9f;
constexpr float kFitDistance = 2.5f;
// Room around a fitted plan drawing for the rulers on the left and top and the scale text and the
// legend below it, pixels.
constexpr float kPlanRoomSide = 50.0f;
constexpr float kPlanRoomBelow = 50.0f;

// The rotation of a port's system applied to p (no origin).
Point3D rotated(const Sys3D &s, const Point3D &p) {
    return Point3D{p.x * s.XX + p.y * s.YX + p.z * s.ZX, p.x * s.XY + p.y * s.YY + p.z * s.ZY,
                   p.x * s.XZ + p.y * s.YZ + p.z * s.ZZ};
}

} // namespace

PaintedSideCount CountPaintedSides(const Port3D &port, int width, int height) {
    PaintedSideCount count;
    if (!ViewPortUsable(port) || width < 1 || height < 1 || width > kMaxViewPictureSide ||
        height > kMaxViewPictureSide)
        return count;
    const Port3D p = portAtSize(port, width, height);
    thePort3D3 = p;
    if (!(View & (kViewPlan | kViewResult))) thePort3D = p;
    platform::RasterCanvas raster(width, height, kPaintedClassBackground);
    raster.setAntialiasing(false);
    {
        const PaintedClassesScope classes;
        platform::CurrentCanvasScope scope(raster);
        DrawView(kViewPaintedResults, 0);
    }
    const platform::ImagePixels image = raster.pixels();
    const auto same = [](const RGBColor &a, const RGBColor &b) {
        return a.red == b.red && a.green == b.green && a.blue == b.blue;
    };
    for (const RGBColor &c : image.pixels) {
        if (same(c, kPaintedClassBackground)) continue;
        ++count.model;
        count.darkSides += same(c, kPaintedClassDark);
    }
    return count;
}

bool AimViewPort(const Port3D &lens, const Point3D &eye, const Point3D &target, Port3D *port) {
    if (lens.parallel) return false;
    const double f[3] = {double(target.x) - eye.x, double(target.y) - eye.y, double(target.z) - eye.z};
    const double fl = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
    const double flat = std::sqrt(f[0] * f[0] + f[1] * f[1]);
    if (!(fl > 0.0) || !(flat > 1e-6 * fl) || !std::isfinite(fl)) return false;
    const double z[3] = {f[0] / fl, f[1] / fl, f[2] / fl};
    // Screen rows grow downwards: the frame's y axis is the model's downward direction made square
    // to the line of sight.
    double y[3] = {z[2] * z[0], z[2] * z[1], z[2] * z[2] - 1.0};
    const double yl = std::sqrt(y[0] * y[0] + y[1] * y[1] + y[2] * y[2]);
    for (double &c : y)
        c /= yl;
    double x[3] = {y[1] * z[2] - y[2] * z[1], y[2] * z[0] - y[0] * z[2], y[0] * z[1] - y[1] * z[0]};
    // A lens whose frame is mirrored (its axes turn the other way) keeps its mirror.
    const Sys3D &s = lens.sys;
    const double handed = double(s.XX) * (double(s.YY) * s.ZZ - double(s.ZY) * s.YZ) -
                          double(s.YX) * (double(s.XY) * s.ZZ - double(s.ZY) * s.XZ) +
                          double(s.ZX) * (double(s.XY) * s.YZ - double(s.YY) * s.XZ);
    if (handed < 0)
        for (double &c : x)
            c = -c;
    Port3D p = lens;
    // Model to eye: v = R (q - eye), R's rows x, y, z; the system holds R's columns as its axes.
    p.sys.XX = float(x[0]), p.sys.YX = float(x[1]), p.sys.ZX = float(x[2]);
    p.sys.XY = float(y[0]), p.sys.YY = float(y[1]), p.sys.ZY = float(y[2]);
    p.sys.XZ = float(z[0]), p.sys.YZ = float(z[1]), p.sys.ZZ = float(z[2]);
    const Point3D moved = rotated(p.sys, eye);
    p.eyeIN = Point3D{-moved.x, -moved.y, -moved.z};
    Set3DSpace(&p);
    if (!ViewPortUsable(p)) return false;
    *port = p;
    return true;
}

bool VisiblePointsBox(Point3D *lo, Point3D *hi) {
    *lo = Point3D{FLT_MAX, FLT_MAX, FLT_MAX};
    *hi = Point3D{-FLT_MAX, -FLT_MAX, -FLT_MAX};
    const std::size_t last =
        std::min({static_cast<std::size_t>(std::max(NPunt, 0)), PtWd.size() - 1, PtON.size() - 1});
    bool any = false;
    for (std::size_t i = 1; i <= last; ++i) {
        if (!PtON[i]) continue;
        const Point3D &q = PtWd[i];
        *lo = Point3D{std::min(lo->x, q.x), std::min(lo->y, q.y), std::min(lo->z, q.z)};
        *hi = Point3D{std::max(hi->x, q.x), std::max(hi->y, q.y), std::max(hi->z, q.z)};
        any = true;
    }
    return any;
}

bool FitViewToModel(Port3D *port) {
    if (port->parallel || !ViewPortUsable(*port)) return false;
    Point3D lo, hi;
    if (!VisiblePointsBox(&lo, &hi)) return true;
    const std::size_t last =
        std::min({static_cast<std::size_t>(std::max(NPunt, 0)), PtWd.size() - 1, PtON.size() - 1});
    const Point3D middle{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
    const float radius = std::max(1.0f, DistPt3D(&lo, &hi) / 2);
    const Point3D m = rotated(port->sys, middle);
    port->eyeIN.x = -m.x;
    port->eyeIN.y = -m.y;
    if (port->eyeIN.z + m.z < kFitDistance * radius) port->eyeIN.z = kFitDistance * radius - m.z;

    // The largest perspective constant that keeps every visible point inside the fill.
    const float halfW = kFitFill * port->viewH / 2, halfH = kFitFill * port->viewV / 2;
    float zoom = FLT_MAX, deepest = 0;
    for (std::size_t i = 1; i <= last; ++i) {
        if (!PtON[i]) continue;
        const Point3D r = rotated(port->sys, PtWd[i]);
        const Point3D v{r.x + port->eyeIN.x, r.y + port->eyeIN.y, r.z + port->eyeIN.z};
        deepest = std::max(deepest, v.z);
        if (std::fabs(v.x) > 0) zoom = std::min(zoom, halfW * v.z / std::fabs(v.x));
        if (std::fabs(v.y) > 0) zoom = std::min(zoom, halfH * v.z / std::fabs(v.y));
    }
    if (zoom < FLT_MAX && zoom > 0) port->zoom = zoom;
    port->_far = std::max(port->_far, deepest + radius);
    Set3DSpace(port);
    return ViewPortUsable(*port);
}

void FitPlanToDrawing(Port3D *port, int32_t flags) {
    const Rect frame = port->vRect;
    thePort3D0 = *port;
    if (View & (kViewPlan | kViewResult)) thePort3D = *port;
    {
        // The plan drawn once out of sight orients the plan port and measures the drawing.
        platform::DisplayList scratch(frame);
        platform::CurrentCanvasScope scope(scratch);
        DrawView(flags | kViewPlan, 0);
    }
    *port = thePort3D0;
    Point3D lo = drawBounds[0], hi = drawBounds[1];
    if (!(lo.x <= hi.x && lo.y <= hi.y) || !std::isfinite(lo.x) || !std::isfinite(hi.y)) return;
    // The rulers reach up to one and a half steps beyond the drawing.
    const float reach = 1.5f * RulerTickStep(drawBounds);
    lo = Point3D{lo.x - reach, lo.y - reach, 0};
    hi = Point3D{hi.x + reach, hi.y + reach, 0};
    const Point3D m = rotated(port->sys, Point3D{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, 0});
    const Point3D span = rotated(port->sys, Point3D{hi.x - lo.x, hi.y - lo.y, 0});
    if (!(port->eyeIN.z > 0)) port->eyeIN.z = 1000;
    const float depth = port->eyeIN.z + m.z;
    port->eyeIN.x = -m.x;
    port->eyeIN.y = -m.y;
    const float w = std::max(std::fabs(span.x), 1.0f), h = std::max(std::fabs(span.y), 1.0f);
    const float roomW = std::max(port->viewH - 2 * kPlanRoomSide, 10.0f);
    const float roomH = std::max(port->viewV - 2 * kPlanRoomBelow, 10.0f);
    if (!port->parallel && depth > 0) port->zoom = std::min(roomW * depth / w, roomH * depth / h);
    Set3DSpace(port);
    thePort3D0 = *port;
    if (View & (kViewPlan | kViewResult)) thePort3D = *port;
}

bool ViewFileKindOf(const std::string &path, ViewFileKind *kind) {
    if (endsWith(path, ".png")) {
        *kind = ViewFileKind::Png;
        return true;
    }
    if (endsWith(path, ".pdf")) {
        *kind = ViewFileKind::Pdf;
        return true;
    }
    return false;
}

bool ViewPortUsable(const Port3D &port) {
    const Sys3D &s = port.sys;
    const float numbers[] = {port.eyeIN.x, port.eyeIN.y, port.eyeIN.z, port.zoom, port._far, s.XX, s.XY, s.XZ,
                             s.YX,         s.YY,         s.YZ,         s.ZX,      s.ZY,      s.ZZ, s.ZD};
    if (!finite(numbers, static_cast<int>(std::size(numbers)))) return false;
    // A far depth of 0 or less clips the whole model away.
    if (!(port.zoom > 0.0f) || !(port._far > 0.0f)) return false;
    return hasLength(s.XX, s.XY, s.XZ) && hasLength(s.YX, s.YY, s.YZ) && hasLength(s.ZX, s.ZY, s.ZZ);
}

bool WriteViewPicture(const std::string &path, const Port3D &port, int width, int height,
                      std::string *error) {
    return WriteViewPicture(path, port, width, height, View & ~(kViewPlan | kViewResult | kViewOpenGL),
                            error);
}

bool WriteViewPicture(const std::string &path, const Port3D &port, int width, int height, int32_t flags,
                      std::string *error) {
    ViewFileKind kind;
    if (!ViewFileKindOf(path, &kind)) {
        *error = "the picture file must end in .png or .pdf: " + path;
        return false;
    }
    if (width < 1 || height < 1 || width > kMaxViewPictureSide || height > kMaxViewPictureSide) {
        *error = "the picture size must lie between 1 and " + std::to_string(kMaxViewPictureSide) +
                 " pixels a side";
        return false;
    }
    if (!ViewPortUsable(port)) {
        *error = "the view to draw holds numbers that cannot be drawn";
        return false;
    }

    // The port at the picture's size becomes the port of its mode; the redraw parks the current
    // mode's port first, so the current port is replaced only when that mode is shown.
    const Port3D p = portAtSize(port, width, height);
    const Rect frame{0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width)};
    const bool plan = (flags & kViewPlan) != 0;
    if (plan)
        thePort3D0 = p;
    else
        thePort3D3 = p;
    if (((View & (kViewPlan | kViewResult)) != 0) == plan) thePort3D = p;
    flags &= ~kViewOpenGL;
    // A picture of the 3D view without anything of the model (all of it behind the eye, beyond the
    // far depth or outside the frame) is refused rather than written blank.
    if (!plan && modelHasElements() && !modelDrawnInside(flags, frame)) {
        *error = "nothing of the model lies within the view";
        return false;
    }

    return WriteRedrawnPicture(path, kind, width, height, flags, error);
}

bool WriteRedrawnPicture(const std::string &path, ViewFileKind kind, int width, int height, int32_t flags,
                         std::string *error) {
    // The picture is made in memory and written through the same checks as every saved file.
    std::string bytes;
    bool made;
    std::optional<SelectionSetAside> withoutSelection;
    if (DrawViewHighlightsSelection(flags)) withoutSelection.emplace();
    if (kind == ViewFileKind::Png) {
        platform::RasterCanvas raster(width, height);
        {
            platform::CurrentCanvasScope scope(raster);
            DrawView(flags, 1);
        }
        made = raster.encodePng(&bytes);
    } else {
        platform::PdfCanvas pdf(width, height, "Quorvel");
        {
            platform::CurrentCanvasScope scope(pdf);
            DrawView(flags, 1);
        }
        made = pdf.finish(&bytes);
    }
    const OSErr status = made ? SaveFile_WriteBytes(path, bytes.data(), bytes.size()) : memFullErr;
    if (status != noErr) {
        *error = SaveFile_FailureEnglish(path, status);
        return false;
    }
    return true;
}
