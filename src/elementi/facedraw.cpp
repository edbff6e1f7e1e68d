// Drawing of face and hole outlines on the current canvas: the pen colour from the use code, the
// hole's colour and the side that faces the eye, the outline cut by the near section plane, and
// the element numbers.
#include "elementi/faces.h"

#include "elementi/holes.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3dClipping.h"
#include "input/regions.h"
#include "platform/canvas.h"
#include "shell/globals.h"
#include "view/view.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};
constexpr RGBColor kCyan{0, 0xFFFF, 0xFFFF};
// Height of a number's text box above its bottom edge, pixels.
constexpr float kNumberBoxHeight = 11.0f;

RGBColor palette(int32_t index) {
    return PaletR[std::clamp<int32_t>(index, 0, 255)];
}

// The pen colour of a face in colour drawing.
RGBColor faceColour(const FACE &f) {
    switch (f.user) {
    case 1:
    case 2:
        return kBlack; // calculation surfaces
    case 8:
    case 16:
        return roadColor;
    case 32:
    case 64:
        return palette(f.colUP); // glossy and transparent: the upper colour whatever the eye side
    default:
        return palette(f.side >= 1 ? f.colUP : f.colDN);
    }
}

// The pen colour of a hole in colour drawing, from its colour and its face's use code.
RGBColor holeColour(const HOLE &h, const FACE &f) {
    if (h.col == 0) return palette(f.side >= 1 ? f.colUP : f.colDN); // void: the face's colour
    switch (f.user) {
    case 1:
    case 2:
        return kBlack;
    case 8:
    case 16:
        return roadColor;
    case 32:
    case 64:
        return palette(f.colUP);
    default: {
        // |col| - 1, the palette index of a glass or opaque colour.
        const int64_t magnitude = h.col > 0 ? int64_t{h.col} : -int64_t{h.col};
        return palette(static_cast<int32_t>(std::min<int64_t>(magnitude - 1, 255)));
    }
    }
}

int16_t pixel(float v) {
    return PixelToInt16(std::trunc(v));
}

// Writes number centred in the text box from (h, v - 11) to (h + text width + 2, v), pixels cut
// towards zero, after erasing the box in the background colour.
void drawNumberBox(platform::Canvas &canvas, int32_t number, float h, float v) {
    const std::string text = std::to_string(number);
    const int w = canvas.textWidth(text.c_str());
    Rect box;
    box.left = pixel(h);
    box.bottom = pixel(v);
    box.top = pixel(v - kNumberBoxHeight);
    box.right = pixel(h + static_cast<float>(w) + 2.0f);
    // A text box: erased in the background colour, the text centred on its first line.
    canvas.eraseRect(box);
    const platform::FontMetrics m = platform::fontMetrics(canvas.font());
    canvas.moveTo(box.left + (box.right - box.left - w) / 2, box.top + m.ascent);
    canvas.drawText(text);
}

} // namespace

void DrawOutlineNumber(const uint16_t *list, int32_t number, const RGBColor &back) {
    const int n = std::min<int>(list[0], kFaceMaxVertices);
    if (n < 1) return;
    Point3D c{0, 0, 0};
    for (int j = 1; j <= n; ++j) {
        const uint16_t p = list[j];
        const Point3D &t = PtTr[p < PtTr.size() ? p : 0];
        c = Point3D{c.x + t.x, c.y + t.y, c.z + t.z};
    }
    c = Point3D{c.x / float(n), c.y / float(n), c.z / float(n)};
    float pix[2];
    if (ClipPt3Df(&c, pix) != 0 || !(c.z > ClipNear)) return;
    platform::Canvas &canvas = platform::currentCanvas();
    if (BWdrawing <= 0) {
        canvas.backColor(back);
        canvas.foreColor(kBlack);
    }
    drawNumberBox(canvas, number, pix[0], pix[1]);
}

void DrawFace(int32_t i) {
    platform::Canvas &canvas = platform::currentCanvas();
    canvas.penNormal();
    canvas.backColor(kWhite);
    canvas.foreColor(kBlack);
    const int32_t first = i == 0 ? 1 : i, last = i == 0 ? NFace : i;
    for (int32_t k = std::max(first, 1); k <= last && k <= NFace; ++k) {
        const FACE &f = Face[k];
        if (!f.vis) continue;
        if (BWdrawing <= 0) canvas.foreColor(faceColour(f));
        Sez3DPoly(f.vertices, 1, 0);

        if ((EnumElements & kEnumFaces) || ((EnumElements & kEnumUsedFacesObjects) && f.user != 0))
            DrawOutlineNumber(f.vertices, k, kWhite);

        const int m = std::min<int>(f.holes[0], kFaceMaxHoles);
        for (int j = 1; j <= m; ++j)
            if (f.holes[j] >= 1 && f.holes[j] <= NHole) DrawHole(f.holes[j]);
    }
    canvas.penSize(1, 1);
}

void DrawHole(int32_t i) {
    platform::Canvas &canvas = platform::currentCanvas();
    canvas.backColor(kWhite);
    canvas.foreColor(kBlack);
    const int32_t first = i == 0 ? 1 : i, last = i == 0 ? NHole : i;
    if (first < 1 || last > NHole) return;
    for (int32_t h = first; h <= last; ++h) {
        const HOLE &hole = Hole[h];
        const int32_t f = hole.ownN;
        // A hole is drawn with its face: the points of a hidden face are not in the view.
        if (f < 1 || f > NFace || !Face[f].vis) continue;
        if (BWdrawing < 1) canvas.foreColor(holeColour(hole, Face[f]));
        Sez3DPoly(hole.vertices, 1, 0);
        if (EnumElements & kEnumHoles) DrawOutlineNumber(hole.vertices, h, kCyan);
    }
}
