// The 3D view written as a PNG or PDF file.
#include "view/viewexport.h"

#include "elementi/faces.h"
#include "elementi/lines.h"
#include "elementi/objects.h"
#include "elementi/plines.h"
#include "elementi/sources.h"
#include "platform/canvas.h"
#include "shell/globals.h"
#include "support/savefile.h"
#include "view/view.h"

#include <algorithm>
#include <cctype>
#include <cmath>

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

} // namespace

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

    // The port at the picture's size becomes the 3D view's port; the redraw parks the current
    // mode's port first, so the current port is replaced only when the 3D view is shown.
    Port3D p = port;
    const Rect frame{0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width)};
    ViewPort(&p, &frame);
    Set3DSpace(&p);
    thePort3D3 = p;
    if (!(View & (kViewPlan | kViewResult))) thePort3D = p;
    const int32_t flags = View & ~(kViewPlan | kViewResult | kViewOpenGL);
    // A picture without anything of the model (all of it behind the eye, beyond the far depth or
    // outside the frame) is refused rather than written blank.
    if (modelHasElements() && !modelDrawnInside(flags, frame)) {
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
        *error = "the picture could not be written to " + path + ": " + SaveFile_CauseEnglish(status);
        return false;
    }
    return true;
}
