// The luminaire picture and polar candela diagram.
#include "photometry/sorgpreview.h"

#include "photometry/catalogue.h"
#include "platform/canvas.h"
#include "platform/fonts.h"
#include "platform/image.h"
#include "shell/appinfo.h"
#include "support/paths.h"
#include "support/prefs.h"
#include "view/viewdraw.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace {

// The C-plane rows of the half-planes the diagram shows.
constexpr int kRowC0 = 0;
constexpr int kRowC90 = 9;
constexpr int kRowC180 = 18;
constexpr int kRowC270 = 27;

constexpr double kDegree = 0.017453;

// The largest candela value of the whole table, at least 1.
float tableMaximum(const SORG *s) {
    float m = 1.0f;
    for (int c = 0; c < kCandPlanes; ++c) {
        const float *row = Sorg_Row(s, c);
        for (int g = 0; g < kCandGammas; ++g)
            if (std::isfinite(row[g])) m = std::max(m, row[g]);
    }
    return m;
}

// One half-plane as a path from gamma 0 to 180; side -1 draws it on the left, +1 on the right.
void strokeHalfPlane(platform::Canvas &canvas, const float *row, double cx, double cy, double k,
                     double side) {
    canvas.beginPath();
    canvas.pathMoveTo(cx, cy + static_cast<double>(row[0]) * k);
    for (int g = 1; g < kCandGammas; ++g) {
        const double a = kDegree * g;
        const double r = static_cast<double>(row[g]) * k;
        canvas.pathLineTo(cx + side * r * std::sin(a), cy + r * std::cos(a));
    }
    canvas.strokePath();
}

} // namespace

bool Sorg_PictDraw(const SORG *s, platform::Canvas &canvas, double x, double y, double width, double height) {
    if (s == nullptr || s->PICname[0] == '\0') return false;
    char name[sizeof s->PICname + 1] = "";
    std::memcpy(name, s->PICname, sizeof s->PICname);
    if (!Sorg_LibraryNameOK(name)) return false;
    const std::string rel = std::string(SorgDirC) + PICT_SorgLibC + name;
    auto image = std::make_shared<platform::ImagePixels>();
    if (!platform::readImage(PosixPathInFolder(MainDirC, rel.c_str()), *image)) return false;
    if (!platform::imageDrawable(image.get())) return false;
    const double scale = image->width > image->height ? width / image->width : height / image->height;
    const double w = image->width * scale;
    const double h = image->height * scale;
    canvas.save();
    canvas.drawImage(image, x, y + height - h, w, h);
    canvas.restore();
    return true;
}

void Sorg_PhotometryDraw(const SORG *s, platform::Canvas &canvas, double x, double y, double width,
                         double height) {
    const double cx = x + width / 2;
    const double cy = y + height / 2;
    // The circles fit the shorter side: a view wider than high keeps the diagram's foot.
    const double outer = std::max(0.0, std::min(width, height) / 2 - 5);
    const platform::FColor black{0, 0, 0, 1};
    const platform::FColor red{1, 0, 0, 1};
    const platform::FColor blue{0, 0, 1, 1};

    canvas.save();
    canvas.setFillColor(platform::FColor{1, 1, 1, 1});
    canvas.beginPath();
    canvas.addRect(x, y, width, height);
    canvas.fillPath();
    canvas.setStrokeColor(black);
    canvas.setLineWidth(1);
    canvas.beginPath();
    canvas.addRect(x, y, width, height);
    canvas.strokePath();
    canvas.beginPath();
    canvas.pathMoveTo(cx, y);
    canvas.pathLineTo(cx, y + height);
    canvas.pathMoveTo(x, cy);
    canvas.pathLineTo(x + width, cy);
    canvas.strokePath();

    canvas.setLineWidth(0.2);
    for (int k = 1; k <= 5; ++k) {
        const double r = outer * k / 5;
        canvas.beginPath();
        ViewVectorEllipse(canvas, cx - r, cy - r, 2 * r, 2 * r);
        canvas.strokePath();
    }

    if (Sorg_Row(s, 0) != nullptr) {
        const double k = outer / static_cast<double>(tableMaximum(s));
        canvas.setLineWidth(1);
        canvas.setStrokeColor(blue);
        strokeHalfPlane(canvas, Sorg_Row(s, kRowC90), cx, cy, k, -1);
        strokeHalfPlane(canvas, Sorg_Row(s, kRowC270), cx, cy, k, 1);
        canvas.setStrokeColor(red);
        strokeHalfPlane(canvas, Sorg_Row(s, kRowC0), cx, cy, k, -1);
        strokeHalfPlane(canvas, Sorg_Row(s, kRowC180), cx, cy, k, 1);
    }

    const platform::FontSpec &font = kMiniSystemFont;
    const double baseline = y + platform::fontMetrics(font).ascent;
    canvas.setPathFont(font.font, font.size, font.style);
    canvas.setFillColor(red);
    canvas.showText(x + 2, baseline, "0-180");
    canvas.setFillColor(blue);
    canvas.showText(x + width - 35, baseline, "90-270");
    canvas.restore();
}
