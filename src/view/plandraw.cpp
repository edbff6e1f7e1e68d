// The plan drawing of the selected elements: face perimeters and object outlines, camera eyes,
// luminaire symbols with their model labels and mirror copies, lines with cable labels and
// dimension lengths, polylines, and the lines and polylines of the selected groups. Every point
// goes through the plan projection: into the plan frame, flattened onto its plane, widening the
// caller's bounds, then through thePort3D to a pixel.
#include "view/viewparts.h"

#include "calc/calcsettings.h"
#include "dialogs/dialogsettings.h"
#include "elementi/faces.h"
#include "elementi/grup.h"
#include "elementi/holes.h"
#include "elementi/lines.h"
#include "elementi/maincam.h"
#include "elementi/objects.h"
#include "elementi/plines.h"
#include "elementi/sources.h"
#include "elementi/worldpoints.h"
#include "input/gridres.h"
#include "input/selection.h"
#include "input/ucs.h"
#include "platform/canvas.h"
#include "shell/globals.h"
#include "support/strings.h"
#include "support/units.h"
#include "view/view.h"
#include "view/viewdraw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr RGBColor kCyan{0, 0xFFFF, 0xFFFF};
// Half the side of a luminaire's position circle, pixels.
constexpr float kSymbolRadius = 3.0f;
// Squared pixel distances: an aiming line is drawn beyond 10 pixels, a copy's number stands
// apart from its label beyond sqrt(30).
constexpr float kAimLineMin2 = 100.0f;
constexpr float kCopyNumberMin2 = 30.0f;
// The eye symbol of a camera: an oval of 17 x 10 pixels, its iris and pupil inset.
constexpr int kEyeWidth = 17, kEyeHeight = 10;
// Letters of the luminaire models: 'A' for the first; past '~' a model has no letter.
constexpr int kFirstModelLetter = 64;
constexpr int kLastModelLetter = '~';

// Texts of lines selected directly erase their box first; those reached through a group do not.
bool opaqueLineText = false;

bool validPoint(int32_t p) {
    return p >= 1 && p <= NPunt && static_cast<std::size_t>(p) < PtWd.size();
}

int trunc16(float v) {
    return PixelToInt16(v);
}

Point pixelOf(Point2Df p) {
    return Point{static_cast<int16_t>(trunc16(p.y)), static_cast<int16_t>(trunc16(p.x))};
}

// A point of the plan's plane (frame coordinates) to a float pixel; widens bounds.
Point2Df planPixel(float x, float y, Point3D *bounds) {
    const Point3D l{x, y, 0.0f};
    if (bounds) BoundPt3D2(bounds, &l);
    Point3D v;
    Transform(l.x, l.y, 0.0f, &v);
    float px[2];
    ClipPt3Df(&v, px);
    return Point2Df{px[0], px[1]};
}

// The plan projection of a world point.
Point2Df planProject(const Sys3D &frame, const Point3D &p, Point3D *bounds) {
    Point3D l;
    PtToLocal(&l, &p, &frame);
    return planPixel(l.x, l.y, bounds);
}

Point2Df planProjectPoint(const Sys3D &frame, int32_t p, Point3D *bounds) {
    return planProject(frame, PtWd[static_cast<std::size_t>(p)], bounds);
}

void lineBetween(platform::Canvas &c, Point2Df a, Point2Df b) {
    c.moveTo(trunc16(a.x), trunc16(a.y));
    c.lineTo(trunc16(b.x), trunc16(b.y));
}

Rect rectAround(Point2Df p, float half) {
    return Rect{static_cast<int16_t>(trunc16(p.y - half)), static_cast<int16_t>(trunc16(p.x - half)),
                static_cast<int16_t>(trunc16(p.y + half)), static_cast<int16_t>(trunc16(p.x + half))};
}

float dist2(Point2Df a, Point2Df b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

bool onTop(Point2Df a, Point2Df b) {
    return std::fabs(a.x - b.x) < 1.0f && std::fabs(a.y - b.y) < 1.0f;
}

// The overlap rule: a new label anchor meeting an earlier one (closer than two text sizes across
// and one down) moves one text size down, in one pass over the earlier labels. The anchor is
// then kept in the list.
Point2Df placeLabel(PlanLabels *labels, Point2Df at) {
    const float s = static_cast<float>(mapTxSize);
    for (const Point2Df &l : *labels)
        if (std::fabs(at.x - l.x) < 2.0f * s && std::fabs(at.y - l.y) < s) at.y += s;
    labels->push_back(at);
    return at;
}

void textAt(platform::Canvas &c, Point2Df at, const std::string &text, bool opaque) {
    c.moveTo(trunc16(at.x), trunc16(at.y));
    if (opaque)
        ViewOpaqueLabel(c, text.c_str());
    else
        c.drawText(text);
}

// The ink of the plan drawing: black, or red in the two-colour drawing (BWdrawing 2).
RGBColor planInk() {
    return BWdrawing == 2 ? kViewRed : kViewBlack;
}

RGBColor paletteColour(int32_t i) {
    return PaletR[std::clamp<int32_t>(i, 0, 255)];
}

// The ink of a line or polyline of colour col and type.
RGBColor lineInk(int32_t col, int32_t type) {
    if (BWdrawing <= 0) return paletteColour(std::abs(col) - 1);
    if (BWdrawing == 2 && type == kLineTypeCable) return kViewRed;
    return kViewBlack;
}

// The label of a cable ("N/C") or, with line numbering on, its number; empty otherwise.
std::string lineLabel(int32_t number, int32_t col, int32_t type) {
    if (type == kLineTypeCable)
        return std::to_string(number) + "/" + std::to_string(std::abs(static_cast<int64_t>(col)));
    if (EnumElements & kEnumLines) return std::to_string(number);
    return {};
}

// The plan frame: the first selected face's plane, else the first selected object's frame, else
// the user coordinate system.
Sys3D planFrame() {
    if (ActiveCount(kKindFace) > 0 && actF[1] >= 1 && actF[1] <= NFace) return Face[actF[1]].ucs;
    if (ActiveCount(kKindObjt) > 0 && actO[1] >= 1 && actO[1] <= NObjt) return Objt[actO[1]].ucs;
    return World;
}

void eyeSymbol(platform::Canvas &c, const Sys3D &frame, const CAMR &cam, Point3D *bounds) {
    const Point2Df e = planProject(frame, Point3D{cam.ucs.OX, cam.ucs.OY, cam.ucs.OZ}, bounds);
    const int left = trunc16(e.x - 8.5f), top = trunc16(e.y - 5.0f);
    Rect r{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(top + kEyeHeight),
           static_cast<int16_t>(left + kEyeWidth)};
    const auto inset = [](Rect q, int dh, int dv) {
        return Rect{static_cast<int16_t>(q.top + dv), static_cast<int16_t>(q.left + dh),
                    static_cast<int16_t>(q.bottom - dv), static_cast<int16_t>(q.right - dh)};
    };
    const RGBColor ink = c.foreground();
    c.foreColor(kViewWhite);
    c.paintOval(r);
    c.foreColor(kViewBlack);
    c.frameOval(r);
    r = inset(r, 5, 1);
    c.foreColor(kCyan);
    c.paintOval(r);
    r = inset(r, 2, 2);
    c.foreColor(kViewBlack);
    c.paintOval(r);
    c.foreColor(ink);
}

// The model letter of placement s: from the placement heading its model (s itself when its
// free1 is negative, else the placement free1 names), 'A' for the first model; none when the
// numbering does not name a placement of the table.
std::string modelLetter(int32_t s) {
    int32_t head = s;
    if (!(Sorg[s].free1 < 0.0f)) {
        const float n = Sorg[s].free1;
        if (!(n >= 1.0f && n <= static_cast<float>(NSorg))) return {};
        head = static_cast<int32_t>(n);
    }
    const float m = Sorg[head].free1;
    if (!(m < 0.0f) || !(m >= -static_cast<float>(kLastModelLetter - kFirstModelLetter))) return {};
    return std::string(1, static_cast<char>(kFirstModelLetter - static_cast<int>(m)));
}

void luminaireSymbols(platform::Canvas &c, const Sys3D &frame, int32_t s, PlanLabels *labels,
                      Point3D *bounds) {
    const SORG &l = Sorg[s];
    if (!l.vis || !(l.on || ProjectSorgOFF)) return;
    if (!validPoint(l.Bn0) || !validPoint(l.Bn1) || !validPoint(l.Bn2)) return;
    if (BWdrawing <= 0) c.foreColor(paletteColour(l.Bc1));
    const std::string number = std::to_string(s);
    const std::string label = number + modelLetter(s);
    const Point3D P = PtWd[static_cast<std::size_t>(l.Bn0)], T = PtWd[static_cast<std::size_t>(l.Bn1)],
                  R = PtWd[static_cast<std::size_t>(l.Bn2)];

    // The luminaire itself: position circle, label, aiming line with its number, or the line to
    // its third point when it aims straight along the view.
    Point2Df A = planProject(frame, P, bounds);
    c.frameOval(rectAround(A, kSymbolRadius));
    textAt(c, placeLabel(labels, Point2Df{A.x + kSymbolRadius, A.y - kSymbolRadius}), label, false);
    A = planProject(frame, P, bounds);
    const Point2Df B = planProject(frame, T, bounds);
    if (dist2(A, B) > kAimLineMin2) {
        lineBetween(c, A, B);
        textAt(c, B, number, false);
    }
    if (onTop(A, B)) lineBetween(c, A, planProject(frame, R, bounds));

    // The mirror copies: y mirrored ("x"), x mirrored ("y"), both ("o"), each moved by its offset
    // (the position and the third point; the aiming point is only mirrored).
    static constexpr const char *kSuffix[3] = {"x", "y", "o"};
    for (int32_t k = 1; k <= 3; ++k) {
        if (!SorgHasCopy(l, k)) continue;
        const Point3D &shift = symbeamP[k - 1];
        Point3D Pk = SorgMirror(P, k), Rk = SorgMirror(R, k);
        const Point3D Tk = SorgMirror(T, k);
        Pk = Point3D{Pk.x + shift.x, Pk.y + shift.y, Pk.z + shift.z};
        Rk = Point3D{Rk.x + shift.x, Rk.y + shift.y, Rk.z + shift.z};
        const Point2Df a = planProject(frame, Pk, bounds);
        c.frameOval(rectAround(a, kSymbolRadius));
        const Point2Df b = planProject(frame, Tk, bounds);
        if (dist2(a, b) > kAimLineMin2) lineBetween(c, a, b);
        // The number stands at the aiming point when that lies clear of the label's own corner.
        const Point2Df corner{a.x + kSymbolRadius, a.y - kSymbolRadius};
        textAt(c, placeLabel(labels, corner), label + kSuffix[k - 1], false);
        if (dist2(corner, b) > kCopyNumberMin2) textAt(c, b, number + kSuffix[k - 1], false);
        if (onTop(a, b)) lineBetween(c, a, planProject(frame, Rk, bounds));
    }
}

// ---- Perimeters ----

void facePerimeter(platform::Canvas &c, int32_t index, Point3D *bounds, const Sys3D &frame) {
    const FACE &f = Face[index];
    c.foreColor(kViewBlack);
    std::vector<Point> outline;
    float sumX = 0, sumY = 0;
    const int n = std::min<int>(f.vertices[0], 95);
    for (int k = 1; k <= n; ++k) {
        if (!validPoint(f.vertices[k])) continue;
        const Point p = pixelOf(planProjectPoint(frame, f.vertices[k], bounds));
        outline.push_back(p);
        sumX += p.h, sumY += p.v;
    }
    if (outline.empty()) return;
    const std::size_t count = outline.size();
    outline.push_back(outline.front());
    c.framePoly(outline);
    if (EnumElements & kEnumFaces) {
        c.textFace(platform::kBold | platform::kItalic);
        c.moveTo(trunc16(sumX / static_cast<float>(count)), trunc16(sumY / static_cast<float>(count)));
        c.drawText(std::to_string(index));
        c.textFace(myTxFace);
    }
    // Holes in the order of the face's list; their points do not widen the bounds.
    const int holes = std::min<int>(f.holes[0], 23);
    for (int k = 1; k <= holes; ++k) {
        const int32_t h = f.holes[k];
        if (h < 1 || h > NHole) continue;
        std::vector<Point> hole;
        const int hn = std::min<int>(Hole[h].vertices[0], 95);
        for (int j = 1; j <= hn; ++j)
            if (validPoint(Hole[h].vertices[j]))
                hole.push_back(pixelOf(planProjectPoint(frame, Hole[h].vertices[j], nullptr)));
        if (hole.empty()) continue;
        hole.push_back(hole.front());
        c.framePoly(hole);
    }
}

void closedFigure(platform::Canvas &c, std::initializer_list<Point2Df> corners) {
    std::vector<Point> poly;
    for (const Point2Df &p : corners)
        poly.push_back(pixelOf(p));
    poly.push_back(poly.front());
    c.framePoly(poly);
}

// Whole degrees of an arc angle, held to what a canvas arc can take.
int wholeDegrees(double a) {
    return static_cast<int>(std::clamp(std::trunc(a), -100000.0, 100000.0));
}

void objectPerimeter(platform::Canvas &c, int32_t index, int32_t side, Point3D *bounds) {
    const OBJT &o = Objt[index];
    c.foreColor(kViewBlack);
    const float g = static_cast<float>(GridRes ? o.g1 : o.g0);
    switch (o.type) {
    case kObjtSphere:
    case kObjtCone:
    case kObjtAnnulus:
    case kObjtDome: {
        const float a = o.Axy * Pi / 180.0f;
        const float r = o.Rd;
        // A cone frustum develops into an annulus whose outer radius adds the slant length, which
        // stays |Rx| for a cone of no height (the old quotient was 0 / 0 there).
        const float R = o.type == kObjtCone ? r + std::hypot(o.sizeZ, o.Rx) : o.Rx;
        if (!std::isfinite(a) || !std::isfinite(r) || !std::isfinite(R)) return;
        lineBetween(c, planPixel(R, 0, bounds), planPixel(r, 0, bounds));
        lineBetween(c, planPixel(R * std::cos(a), R * std::sin(a), bounds),
                    planPixel(r * std::cos(a), r * std::sin(a), bounds));
        const bool turned = (View & kViewQuarterTurn) != 0;
        const int arc = wholeDegrees(o.Axy);
        const int start =
            !turned ? (side ? -90 : wholeDegrees(90.0 - o.Axy)) : (side ? 180 : wholeDegrees(-o.Axy));
        for (const float rho : {r, R}) {
            const Point2Df p = planPixel(-rho, -rho, bounds), q = planPixel(rho, rho, bounds);
            const Rect box{static_cast<int16_t>(trunc16(std::min(p.y, q.y))),
                           static_cast<int16_t>(trunc16(std::min(p.x, q.x))),
                           static_cast<int16_t>(trunc16(std::max(p.y, q.y))),
                           static_cast<int16_t>(trunc16(std::max(p.x, q.x)))};
            c.frameArc(box, start, arc);
        }
        break;
    }
    case kObjtBarrel: {
        const float w = static_cast<float>(o.nxy) * g, h = static_cast<float>(o.nz) * g;
        closedFigure(c, {planPixel(0, 0, bounds), planPixel(w, 0, bounds), planPixel(w, h, bounds),
                         planPixel(0, h, bounds)});
        break;
    }
    case kObjtCross:
    case kObjtDish: {
        const float w = o.sizeX, h = o.sizeY;
        const Point2Df p0 = planPixel(0, 0, bounds), p1 = planPixel(w, 0, bounds),
                       p2 = planPixel(w, h, bounds), p3 = planPixel(0, h, bounds);
        closedFigure(c, {p0, p1, p2, p3});
        lineBetween(c, p0, p2);
        lineBetween(c, p1, p3);
        break;
    }
    case kObjtCross2: {
        // A vault of fewer than three subdivisions has no developed surface to show.
        if (o.nxy <= 2 || o.nz <= 2) break;
        const float w = static_cast<float>(o.nxy - 2) * g, h = static_cast<float>(o.nz - 2) * g;
        const Point2Df p0 = planPixel(0, 0, bounds), p1 = planPixel(w, 0, bounds),
                       p2 = planPixel(w, h, bounds), p3 = planPixel(0, h, bounds);
        closedFigure(c, {p0, p1, p2, p3});
        c.moveTo(trunc16(p0.x), trunc16(p0.y));
        const Point2Df top = planPixel(w / 2, h, nullptr);
        c.lineTo(trunc16(top.x), trunc16(top.y));
        c.lineTo(trunc16(p1.x), trunc16(p1.y));
        break;
    }
    default:
        break;
    }
}

} // namespace

void DrawPerimeter(int32_t kind, int32_t index, int32_t side, Point3D *bounds, const Sys3D *frame) {
    platform::Canvas &c = platform::currentCanvas();
    if (kind == kKindFace && index >= 1 && index <= NFace)
        facePerimeter(c, index, bounds, *frame);
    else if (kind == kKindObjt && index >= 1 && index <= NObjt)
        objectPerimeter(c, index, side, bounds);
    c.penNormal();
}

void ProjectObjt(int32_t object, const Sys3D &frame, Point3D *bounds) {
    if (object < 1 || object > NObjt || !Objt[object].vis) return;
    platform::Canvas &c = platform::currentCanvas();
    const OBJT &o = Objt[object];
    for (int32_t m = std::max(o.mini, 1); m <= std::min(o.mend, NMini); ++m) {
        const MINI &mf = Mini[m];
        const uint16_t v[4] = {mf.n1, mf.n2, mf.n3, mf.n4};
        const int n = mf.n0 == 4 ? 4 : 3;
        std::vector<Point> poly;
        for (int k = 0; k < n; ++k) {
            if (!validPoint(v[k])) continue;
            // Mini-face outlines are projected to whole pixels.
            Point3D l;
            PtToLocal(&l, &PtWd[v[k]], &frame);
            l.z = 0.0f;
            if (bounds) BoundPt3D2(bounds, &l);
            Point3D t;
            Transform(l.x, l.y, 0.0f, &t);
            Point p;
            ClipPt3D(&t, &p);
            poly.push_back(p);
        }
        if (poly.empty()) continue;
        poly.push_back(poly.front());
        c.framePoly(poly);
    }
}

void ProjectLine(int32_t line, const Sys3D &frame, PlanLabels *labels, Point3D *bounds) {
    if (line < 1 || line > NLin_) return;
    const LINE &l = Lin_[line];
    if (!l.vis || !validPoint(l.n0) || !validPoint(l.n1)) return;
    platform::Canvas &c = platform::currentCanvas();
    c.foreColor(lineInk(l.col, l.type));
    c.penNormal();
    const Point2Df A = planProjectPoint(frame, l.n0, bounds), B = planProjectPoint(frame, l.n1, bounds);
    lineBetween(c, A, B);
    if (l.type == kLineTypeDimension) {
        // The true length in the displayed unit, however the plan shortens the line.
        const float length =
            DistPt3D(&PtWd[static_cast<std::size_t>(l.n0)], &PtWd[static_cast<std::size_t>(l.n1)]) * GScale *
            cm2unit;
        const std::string text = FormatFixed(length, std::trunc(length) == length ? 0 : 2);
        const float w = static_cast<float>(c.textWidth(text.c_str()));
        const Point2Df M{(A.x + B.x) / 2, (A.y + B.y) / 2};
        textAt(c, Point2Df{M.x - w / 2 - 1, M.y + 5}, text, opaqueLineText);
        c.paintOval(rectAround(A, 2));
        c.paintOval(rectAround(B, 2));
    }
    const std::string label = lineLabel(line, l.col, l.type);
    if (!label.empty())
        textAt(c, placeLabel(labels, Point2Df{A.x, A.y + static_cast<float>(mapTxSize / 2)}), label,
               opaqueLineText);
}

void ProjectPlin(int32_t polyline, const Sys3D &frame, PlanLabels *labels, Point3D *bounds) {
    if (polyline < 1 || polyline > NPlin) return;
    const PLIN &p = Plin[polyline];
    if (!p.vis) return;
    platform::Canvas &c = platform::currentCanvas();
    c.foreColor(lineInk(p.col, p.type));
    std::vector<Point> path;
    Point2Df first{};
    const int n = std::min<int>(p.vertices[0], 95);
    for (int k = 1; k <= n; ++k) {
        if (!validPoint(p.vertices[k])) continue;
        const Point2Df a = planProjectPoint(frame, p.vertices[k], bounds);
        if (path.empty()) first = a;
        path.push_back(pixelOf(a));
    }
    if (path.empty()) return;
    c.framePoly(path);
    const std::string label = lineLabel(NLin_ + polyline, p.col, p.type);
    if (!label.empty())
        textAt(c, placeLabel(labels, Point2Df{first.x - 2, first.y + static_cast<float>(mapTxSize / 2)}),
               label, false);
}

void ProjectElements(Point3D *bounds) {
    platform::Canvas &c = platform::currentCanvas();
    // The model letters follow the luminaires as they are now.
    IndexSorg();
    PlanLabels labels;
    labels.reserve(
        static_cast<std::size_t>(4 * std::max(NSorg, 0) + std::max(NLin_, 0) + std::max(NPlin, 0) + 1));

    c.backColor(kViewWhite);
    c.foreColor(planInk());
    c.penNormal();
    c.textSize(static_cast<int16_t>(std::clamp(mapTxSize, 1, 255)));

    const Sys3D frame = planFrame();
    const int32_t faces = ActiveCount(kKindFace), objects = ActiveCount(kKindObjt);
    if (faces == 0 && objects > 0) DrawPerimeter(kKindObjt, actO[1], View & kViewOtherSide, bounds, &frame);
    for (int32_t k = 1; k <= faces; ++k)
        DrawPerimeter(kKindFace, actF[k], View & kViewOtherSide, bounds, &frame);
    if (faces > 0)
        for (int32_t k = 1; k <= objects; ++k)
            ProjectObjt(actO[k], frame, bounds);
    for (int32_t k = 1; k <= ActiveCount(kKindCamr); ++k)
        if (actC[k] >= 1 && actC[k] <= NCamr)
            eyeSymbol(c, frame, Camr[static_cast<std::size_t>(actC[k])], bounds);

    c.foreColor(planInk());
    for (int32_t k = 1; k <= ActiveCount(kKindSorg); ++k)
        if (actS[k] >= 1 && actS[k] <= NSorg) luminaireSymbols(c, frame, actS[k], &labels, bounds);

    c.foreColor(planInk());
    opaqueLineText = true;
    for (int32_t k = 1; k <= ActiveCount(kKindLine); ++k)
        ProjectLine(actL[k], frame, &labels, bounds);
    opaqueLineText = false;
    for (int32_t k = 1; k <= ActiveCount(kKindPlin); ++k)
        ProjectPlin(actP[k], frame, &labels, bounds);
    for (int32_t k = 1; k <= ActiveCount(kKindGrup); ++k) {
        const int32_t g = actG[k];
        if (g < 1 || g > NGrup) continue;
        const GrupMember *members = GrupMembers(g);
        if (!members) continue;
        for (int32_t j = 0; j < Grup[g].count; ++j) {
            if (members[j].kind == kKindLine) ProjectLine(members[j].num, frame, &labels, bounds);
            if (members[j].kind == kKindPlin) ProjectPlin(members[j].num, frame, &labels, bounds);
        }
    }

    c.textSize(myTxSize);
    c.backColor(kViewWhite);
    c.foreColor(kViewBlack);
}
