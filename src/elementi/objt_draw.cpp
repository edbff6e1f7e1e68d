// Object drawing: every mini-face as a closed outline in the colour of the side facing the eye,
// table legs as thick lines down to the floor, the photometric measuring object as its base
// polyline with its first defining point marked, and the number labels that EnumElements asks for.
// Called by the view redraw for all objects and by the new-object command for one.
#include "elementi/objects.h"

#include "elementi/worldpoints.h"
#include "fGraf3D/3dXFDrawing.h"
#include "input/regions.h"
#include "platform/canvas.h"
#include "platform/region.h"
#include "shell/globals.h"
#include "view/view.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};
// The platform's standard yellow (colour 69 of the old eight-colour set): the label background.
constexpr RGBColor kLabelYellow{0xFFFF, 0xFFFF, 0x0000};
constexpr int kPaletteEntries = 256;
// Pen size of the table legs, pixels.
constexpr int kLegPen = 2;

bool isPoint(int32_t p) {
    return p >= 1 && p <= NPunt && static_cast<std::size_t>(p) < PtTr.size();
}

// Palette entry c as the pen colour; an index outside the palette draws black.
RGBColor paletteColour(int32_t c) {
    return c >= 0 && c < kPaletteEntries ? PaletR[c] : kBlack;
}

void line3D(const Point3D &a, const Point3D &b) {
    DrawLine3D(a.x, a.y, a.z, b.x, b.y, b.z);
}

void drawLabel(platform::Canvas &canvas, int32_t i, const OBJT &o) {
    if (!((EnumElements & kEnumObjects) || ((EnumElements & kEnumUsedFacesObjects) && ObjtUseCode(o) != 0)))
        return;
    const platform::Region *r = platform::regionGet(o.rgn);
    const Rect b = r ? r->bounds() : Rect{0, 0, 0, 0};
    const int cx = static_cast<int>(std::trunc((b.left + b.right) * 0.5));
    const int cy = static_cast<int>(std::trunc((b.top + b.bottom) * 0.5));
    char text[16];
    const auto res = std::to_chars(text, text + sizeof text - 1, i);
    *res.ptr = '\0';
    canvas.textSize(static_cast<int16_t>(mapTxSize));
    const int width = canvas.textWidth(text);
    const int w = static_cast<int>(std::trunc(width * 0.5 + 1.0));
    if (BWdrawing <= 0) {
        canvas.backColor(kLabelYellow);
        canvas.foreColor(kBlack);
    }
    canvas.eraseRect(Rect{static_cast<int16_t>(cy - 5), static_cast<int16_t>(cx - w),
                          static_cast<int16_t>(cy + 6), static_cast<int16_t>(cx + w)});
    canvas.moveTo(cx - width / 2, cy + 4);
    canvas.drawText(text);
}

// The measuring object: its base polyline along the first row of its run, then, when its origin
// lies beyond the near section plane, the origin marked and joined to the third defining point.
void drawMeasuring(platform::Canvas &canvas, int32_t i, const OBJT &o) {
    canvas.foreColor(kBlack);
    if (o.mini >= 1 && o.mini <= o.mend && o.mend <= NMini && isPoint(Mini[o.mini].n1)) {
        Point3D from = PtWd[Mini[o.mini].n1];
        for (int32_t j = 0; j < o.nxy && o.mini + j <= o.mend; ++j) {
            const int32_t p = Mini[o.mini + j].n2;
            if (!isPoint(p)) break;
            line3D(from, PtWd[static_cast<std::size_t>(p)]);
            from = PtWd[static_cast<std::size_t>(p)];
        }
    }
    if (!isPoint(o.n0) || !isPoint(o.n2) || !(PtTr[static_cast<std::size_t>(o.n0)].z > ClipNear)) return;
    const Point p0 = Pt2D[static_cast<std::size_t>(o.n0)], p2 = Pt2D[static_cast<std::size_t>(o.n2)];
    canvas.frameRect(Rect{static_cast<int16_t>(p0.v - 1), static_cast<int16_t>(p0.h - 1),
                          static_cast<int16_t>(p0.v + 1), static_cast<int16_t>(p0.h + 1)});
    canvas.moveTo(p0.h, p0.v);
    canvas.lineTo(p2.h, p2.v);
    drawLabel(canvas, i, o);
}

// The legs of a table: from the skirt's four upper inner corners (the first two vertices of its
// second and fourth mini-faces) down by the height to the floor.
void drawLegs(platform::Canvas &canvas, const OBJT &o) {
    if (o.mini < 1 || o.mini + 3 > o.mend || o.mend > NMini) return;
    // For use codes 32 and 64 cDN holds a gloss or transmission factor, never a palette colour:
    // the legs are then drawn black, as the outlines are for every use code but 0.
    canvas.foreColor(ObjtCdnIsFactor(o) ? kBlack : paletteColour(o.cDN));
    canvas.penSize(kLegPen, kLegPen);
    const Point3D Z{o.ucs.ZX, o.ucs.ZY, o.ucs.ZZ};
    const int32_t corners[4] = {Mini[o.mini + 1].n1, Mini[o.mini + 1].n2, Mini[o.mini + 3].n1,
                                Mini[o.mini + 3].n2};
    for (int32_t p : corners) {
        if (!isPoint(p)) continue;
        const Point3D &top = PtWd[static_cast<std::size_t>(p)];
        line3D(top, Point3D{top.x - o.sizeZ * Z.x, top.y - o.sizeZ * Z.y, top.z - o.sizeZ * Z.z});
    }
    canvas.penSize(1, 1);
    // In black and white the outlines keep the pen's colour: the black of the set-up, not the legs'.
    canvas.foreColor(kBlack);
}

void drawOne(platform::Canvas &canvas, int32_t i) {
    const OBJT &o = Objt[i];
    if (!o.vis) return;
    if (o.type == kObjtMeasuring) {
        drawMeasuring(canvas, i, o);
        return;
    }
    const bool used = ObjtUseCode(o) != 0;
    for (int32_t m = std::max(o.mini, 1); m <= o.mend && m <= NMini; ++m) {
        const MINI &r = Mini[m];
        if (BWdrawing <= 0) canvas.foreColor(used ? kBlack : paletteColour(r.side == 1 ? o.cUP : o.cDN));
        // A mini-face has at most four vertices, whatever its count word says.
        const uint16_t list[5] = {std::min<uint16_t>(r.n0, 4), r.n1, r.n2, r.n3, r.n4};
        Sez3DPoly(list, 1, 0);
    }
    if (o.type == kObjtTable) drawLegs(canvas, o);
    if (isPoint(o.n0) && PtTr[static_cast<std::size_t>(o.n0)].z > ClipNear) drawLabel(canvas, i, o);
}

} // namespace

void DrawObjt(int32_t i) {
    platform::Canvas &canvas = platform::currentCanvas();
    canvas.backColor(kWhite);
    canvas.foreColor(kBlack);
    canvas.penNormal();
    canvas.clipRect(thePort3D.vRect);
    if (i == 0) {
        for (int32_t k = 1; k <= NObjt; ++k)
            drawOne(canvas, k);
    } else if (i >= 1 && i <= NObjt) {
        drawOne(canvas, i);
    }
}
