// Drawing of luminaire placements on the current canvas: the body (its body model, or the outline
// of its body box at the graphic scale), the number labels and the aiming symbol, each with the
// placement's mirror copies.
//
// The scaled outlines are computed into local arrays and drawn through the near-plane clipping of
// Sez3DPolyView, so drawing takes no room in the point store: a redraw in the middle of a tool
// leaves the tool's reserved points and the store's size as they were.
#include "elementi/sources.h"

#include "dialogs/dialogsettings.h"
#include "elementi/elemdraw.h"
#include "elementi/sorgmodel.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3dClipping.h"
#include "fGraf3D/3dSystems.h"
#include "fGraf3D/3dUtils.h"
#include "glview/glparams.h"
#include "input/regions.h"
#include "platform/canvas.h"
#include "shell/globals.h"
#include "view/view.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// BWdrawing value that draws luminaires (and cables) in red.
constexpr int32_t kBWRedLuminaires = 2;
// Vertices of a body face.
constexpr int kBodyFaceMax = 4;

RGBColor inverse(const RGBColor &c) {
    return RGBColor{static_cast<uint16_t>(0xFFFF - c.red), static_cast<uint16_t>(0xFFFF - c.green),
                    static_cast<uint16_t>(0xFFFF - c.blue)};
}

bool pointNumber(int32_t n) {
    return n >= 1 && n <= NPunt && static_cast<std::size_t>(n) < PtTr.size();
}

// The float pixel of a view-space point in front of the near section plane; false when it is not
// in view.
bool pixelOf(const Point3D &view, float pix[2]) {
    Point3D p = view;
    return p.z > ClipNear && ClipPt3Df(&p, pix) == 0;
}

// The world point p of copy k: p itself for k = 0, else mirrored and moved by the copy's offset.
Point3D copyWorld(const Point3D &p, int32_t k) {
    if (k < 1) return p;
    const Point3D m = SorgMirror(p, k);
    const Point3D &off = symbeamP[k - 1];
    return Point3D{m.x + off.x, m.y + off.y, m.z + off.z};
}

// The same in view coordinates.
Point3D copyInView(const Point3D &p, int32_t k) {
    const Point3D w = copyWorld(p, k);
    Point3D v;
    myTransform(&w, &v);
    return v;
}

// The number j in a text box at pixel (h, v): left h, top v - mapTxSize - 2, right h + text width
// + 2, bottom v, filled with the background and the text centred in it. In colour drawing the box
// takes the group colour and the text its inverse.
void drawLabel(platform::Canvas &canvas, int32_t j, const RGBColor &group, const float pix[2]) {
    const std::string text = std::to_string(j);
    const int w = canvas.textWidth(text.c_str());
    Rect box;
    box.left = PixelToInt16(pix[0]);
    box.bottom = PixelToInt16(pix[1]);
    box.top = PixelToInt16(pix[1] - static_cast<float>(mapTxSize) - 2.0f);
    box.right = PixelToInt16(pix[0] + static_cast<float>(w) + 2.0f);
    if (BWdrawing <= 0) {
        canvas.backColor(group);
        canvas.foreColor(inverse(group));
    }
    canvas.eraseRect(box);
    const platform::FontMetrics m = platform::fontMetrics(canvas.font());
    canvas.moveTo(box.left + (box.right - box.left - w) / 2, box.top + m.ascent);
    canvas.drawText(text);
}

// The outline of placement s's body box, each corner scaled by `scale` about the position, and of
// each mirror copy.
void drawBodyOutline(const SORG &s, float scale) {
    for (int32_t m = std::max(s.Bmini, 1); m <= s.Bmend && m <= NMini; ++m) {
        const MINI &face = Mini[m];
        const uint16_t nums[kBodyFaceMax] = {face.n1, face.n2, face.n3, face.n4};
        const int n = std::min<int>(face.n0, kBodyFaceMax);
        Point3D world[kBodyFaceMax];
        bool sound = n >= 2;
        for (int k = 0; k < n && sound; ++k) {
            sound = pointNumber(nums[k]);
            if (!sound) break;
            Point3D l;
            PtToLocal(&l, &PtWd[nums[k]], &s.Bucs);
            ScalePt3D(&l, scale);
            PtToGlobal(&world[k], &l, &s.Bucs);
        }
        if (!sound) continue;
        for (int32_t copy = 0; copy <= 3; ++copy) {
            if (copy != 0 && !SorgHasCopy(s, copy)) continue;
            Point3D view[kBodyFaceMax];
            for (int k = 0; k < n; ++k)
                view[k] = copyInView(world[k], copy);
            Sez3DPolyView(view, n, 1);
        }
    }
}

// The aiming symbol's colour: black for a switched-off luminaire, else its group colour.
void symbolColour(platform::Canvas &canvas, const SORG &s) {
    if (BWdrawing <= 0) canvas.foreColor(s.on ? PaletteEntry(s.Bc1) : kPenBlack);
}

// The 2 x 2 pixel frame at a view-space point.
void aimFrame(platform::Canvas &canvas, const Point3D &view) {
    float pix[2];
    if (!pixelOf(view, pix)) return;
    const int16_t h = PixelToInt16(pix[0]), v = PixelToInt16(pix[1]);
    canvas.frameRect(Rect{static_cast<int16_t>(v - 1), static_cast<int16_t>(h - 1),
                          static_cast<int16_t>(v + 1), static_cast<int16_t>(h + 1)});
}

// The aiming symbol of placement j and of its mirror copies: a frame at the aiming point and the
// lines from it to the position and on to the orientation point.
void drawAimingSymbol(platform::Canvas &canvas, int32_t j) {
    const SORG &s = Sorg[j];
    symbolColour(canvas, s);
    aimFrame(canvas, PtTr[s.Bn1]);
    const Point3D chain[3] = {PtTr[s.Bn1], PtTr[s.Bn0], PtTr[s.Bn2]};
    Sez3DPolyView(chain, 3, 0);

    const Point3D &pos = PtWd[s.Bn0], &aim = PtWd[s.Bn1], &orient = PtWd[s.Bn2];
    const float dx = orient.x - pos.x, dy = orient.y - pos.y;
    for (int32_t k = 1; k <= 3; ++k) {
        if (!SorgHasCopy(s, k)) continue;
        symbolColour(canvas, s);
        // A copy aims at the mirrored aiming point without the offset, as the calculation aims it.
        const Point3D mirroredAim = SorgMirror(aim, k);
        Point3D chainK[3];
        myTransform(&mirroredAim, &chainK[0]);
        aimFrame(canvas, chainK[0]);
        chainK[1] = copyInView(pos, k);
        if (SorgSymType == 0) {
            chainK[2] = copyInView(orient, k);
        } else {
            // The copy's position moved horizontally by the placement's offset to its orientation
            // point, with the signs of the copy.
            const Point3D p = copyWorld(pos, k);
            const float sx = k == 2 ? 1.0f : -1.0f, sy = k == 1 ? 1.0f : -1.0f;
            const Point3D o{p.x + sx * dx, p.y + sy * dy, p.z};
            myTransform(&o, &chainK[2]);
        }
        Sez3DPolyView(chainK, 3, 0);
        float pix[2];
        if ((EnumElements & kEnumLuminaires) && pixelOf(chainK[1], pix))
            drawLabel(canvas, j, PaletteEntry(s.Bc1), pix);
    }
}

} // namespace

void DrawSorg(int32_t i) {
    platform::Canvas &canvas = platform::currentCanvas();
    const bool hadClip = canvas.clipping();
    const platform::Region oldClip = hadClip ? canvas.clip() : platform::Region();
    SorgModelPass pass;

    canvas.penNormal();
    canvas.clipRect(thePort3D.vRect);
    canvas.textFace(platform::kCondense);
    canvas.foreColor(BWdrawing == kBWRedLuminaires ? kPenRed : kPenBlack);
    canvas.backColor(kPenWhite);
    const float scale = GScale != 0.0f ? 1.0f / GScale : 1.0f;

    const int32_t first = i == 0 ? 1 : i, last = i == 0 ? NSorg : std::min(i, NSorg);
    for (int32_t j = std::max(first, 1); j <= last; ++j) {
        const SORG &s = Sorg[j];
        if (!s.vis) continue;
        if (BWdrawing <= 0) {
            canvas.foreColor(PaletteEntry(s.Bc0));
            canvas.backColor(RGBColor{s.Lred, s.Lgreen, s.Lblue});
        }
        const int32_t r = myGLparam[0] == 0 ? DrawSorg_Model(j) : kSorgModelNone;
        if (r != kSorgModelFound) drawBodyOutline(s, scale);
        if (!pointNumber(s.Bn0) || !pointNumber(s.Bn1) || !pointNumber(s.Bn2)) continue;

        if (EnumElements & kEnumLuminaires) {
            float pix[2];
            for (const int32_t n : {s.Bn0, s.Bn1})
                if (pixelOf(PtTr[n], pix)) drawLabel(canvas, j, PaletteEntry(s.Bc1), pix);
        }
        if (myGLparam[0] != 0 && PtTr[s.Bn0].z > ClipNear && !(View & kViewPaintedResults))
            drawAimingSymbol(canvas, j);
    }

    canvas.foreColor(kPenBlack);
    canvas.backColor(kPenWhite);
    canvas.textFace(0);
    if (hadClip)
        canvas.clipRegion(oldClip);
    else
        canvas.noClip();
}
