// The 3D view written as a PNG or PDF file.
#include "view/viewexport.h"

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
    if (!(port.zoom > 0.0f)) return false;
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
