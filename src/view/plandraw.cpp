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
        const Point3D Pk = SorgMirrorMoved(P, k), Rk = SorgMirrorMoved(R, k), Tk = SorgMirror(T, k);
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

// Whole degrees of an arc angle, held to what a canvas arc can take.
int wholeDegrees(double a) {
    return static_cast<int>(std::clamp(std::trunc(a), -100000.0, 100000.0));
}

// The outline of an object's developed calculation surface in the plan: closed figures, then
// single segments, then arcs about the plane's origin (radii, the inner one first; 0 none).
struct ObjectFigure {
    std::vector<std::vector<Point2Df>> closed;
    std::vector<std::pair<Point2Df, Point2Df>> segments;
    float inner = 0, outer = 0;
    float aperture = 0; // degrees
    bool arcs = false;
};

// The figure of object o; every point widens bounds, the arcs' corners as well (the inner
// circle's only with innerCorners).
ObjectFigure objectFigure(const OBJT &o, Point3D *bounds, bool innerCorners) {
    ObjectFigure fig;
    const float g = static_cast<float>(GridRes ? o.g1 : o.g0);
    const auto rectangle = [&](float w, float h) {
        fig.closed.push_back({planPixel(0, 0, bounds), planPixel(w, 0, bounds), planPixel(w, h, bounds),
                              planPixel(0, h, bounds)});
        return fig.closed.back();
    };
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
        if (!std::isfinite(a) || !std::isfinite(r) || !std::isfinite(R)) break;
        fig.segments.emplace_back(planPixel(R, 0, bounds), planPixel(r, 0, bounds));
        fig.segments.emplace_back(planPixel(R * std::cos(a), R * std::sin(a), bounds),
                                  planPixel(r * std::cos(a), r * std::sin(a), bounds));
        fig.arcs = true;
        fig.inner = r, fig.outer = R, fig.aperture = o.Axy;
        for (const float rho : {r, R}) {
            Point3D *b = rho == R || innerCorners ? bounds : nullptr;
            planPixel(-rho, -rho, b);
            planPixel(rho, rho, b);
        }
        break;
    }
    case kObjtBarrel:
        rectangle(static_cast<float>(o.nxy) * g, static_cast<float>(o.nz) * g);
        break;
    case kObjtCross:
    case kObjtDish: {
        const std::vector<Point2Df> p = rectangle(o.sizeX, o.sizeY);
        fig.segments.emplace_back(p[0], p[2]);
        fig.segments.emplace_back(p[1], p[3]);
        break;
    }
    case kObjtCross2: {
        // A vault of fewer than three subdivisions has no developed surface to show.
        if (o.nxy <= 2 || o.nz <= 2) break;
        const float w = static_cast<float>(o.nxy - 2) * g, h = static_cast<float>(o.nz - 2) * g;
        const std::vector<Point2Df> p = rectangle(w, h);
        const Point2Df top = planPixel(w / 2, h, nullptr);
        fig.segments.emplace_back(p[0], top);
        fig.segments.emplace_back(top, p[1]);
        break;
    }
    default:
        break;
    }
    return fig;
}

void objectPerimeter(platform::Canvas &c, int32_t index, int32_t side, Point3D *bounds) {
    c.foreColor(kViewBlack);
    const ObjectFigure fig = objectFigure(Objt[index], bounds, true);
    for (const std::vector<Point2Df> &f : fig.closed) {
        std::vector<Point> poly;
        for (const Point2Df &p : f)
            poly.push_back(pixelOf(p));
        poly.push_back(poly.front());
        c.framePoly(poly);
    }
    for (const auto &[a, b] : fig.segments)
        lineBetween(c, a, b);
    if (!fig.arcs) return;
    const bool turned = (View & kViewQuarterTurn) != 0;
    const int arc = wholeDegrees(fig.aperture);
    const int start = !turned ? (side ? -90 : wholeDegrees(90.0 - fig.aperture))
                              : (side ? 180 : wholeDegrees(-fig.aperture));
    for (const float rho : {fig.inner, fig.outer}) {
        const Point2Df p = planPixel(-rho, -rho, nullptr), q = planPixel(rho, rho, nullptr);
        const Rect box{static_cast<int16_t>(trunc16(std::min(p.y, q.y))),
                       static_cast<int16_t>(trunc16(std::min(p.x, q.x))),
                       static_cast<int16_t>(trunc16(std::max(p.y, q.y))),
                       static_cast<int16_t>(trunc16(std::max(p.x, q.x)))};
        c.frameArc(box, start, arc);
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

// ---- Vector twins ----

namespace {

constexpr platform::FColor kBlackF{0.0f, 0.0f, 0.0f, 1.0f};
constexpr platform::FColor kWhiteF{1.0f, 1.0f, 1.0f, 1.0f};
constexpr platform::FColor kCyanF{0.0f, 1.0f, 1.0f, 1.0f};
constexpr double kThinLine = 0.5;
// A face's perimeter is drawn wider than the rest of the plan.
constexpr double kPerimeterLine = 1.5;
// Straight pieces of a vector arc per full turn.
constexpr double kArcPieces = 96.0;

void qzSegment(platform::Canvas &c, Point2Df a, Point2Df b) {
    ViewVectorLine(c, a.x, a.y, b.x, b.y);
}

// A closed path through the points, stroked.
void qzClosed(platform::Canvas &c, const std::vector<Point2Df> &points) {
    if (points.empty()) return;
    c.beginPath();
    c.pathMoveTo(points.front().x, points.front().y);
    for (std::size_t k = 1; k < points.size(); ++k)
        c.pathLineTo(points[k].x, points[k].y);
    c.closePath();
    c.strokePath();
}

// The ellipse in the box (x, y, w, h) as the only path.
void qzEllipse(platform::Canvas &c, double x, double y, double w, double h) {
    c.beginPath();
    ViewVectorEllipse(c, x, y, w, h);
}

// A circular arc about the projected plane origin of radius rho (the pixel distance to the
// projected (rho, 0)), from angle `from` by `sweep` radians on screen, as straight pieces.
void qzArc(platform::Canvas &c, float rho, double from, double sweep) {
    const Point2Df o = planPixel(0, 0, nullptr), e = planPixel(rho, 0, nullptr);
    const double r = std::hypot(e.x - o.x, e.y - o.y);
    if (!std::isfinite(r) || !std::isfinite(from) || !std::isfinite(sweep)) return;
    const double turn = 2.0 * static_cast<double>(Pi);
    const int n =
        std::max(1, static_cast<int>(std::ceil(std::min(std::fabs(sweep), turn) / turn * kArcPieces)));
    c.beginPath();
    for (int k = 0; k <= n; ++k) {
        const double a = from + sweep * k / n;
        const double x = o.x + r * std::cos(a), y = o.y + r * std::sin(a);
        if (k == 0)
            c.pathMoveTo(x, y);
        else
            c.pathLineTo(x, y);
    }
    c.strokePath();
}

// A label in the mini system font in a box of its own size whose top left corner is `at`.
void qzLabel(platform::Canvas &c, Point2Df at, const std::string &text) {
    ViewVectorLabel(c, text.c_str(), at.x, at.y, false);
}

float qzLabelHeight() {
    const platform::FontMetrics m = platform::fontMetrics(kMiniSystemFont);
    return static_cast<float>(m.ascent + m.descent);
}

// The overlap rule of the vector labels, with the label height as the step.
Point2Df qzPlaceLabel(PlanLabels *labels, Point2Df at, float s) {
    for (const Point2Df &l : *labels)
        if (std::fabs(at.x - l.x) < 2.0f * s && std::fabs(at.y - l.y) < s) at.y += s;
    labels->push_back(at);
    return at;
}

void qzFacePerimeter(platform::Canvas &c, int32_t index, Point3D *bounds, const Sys3D &frame) {
    const FACE &f = Face[index];
    c.setStrokeColor(kBlackF);
    c.setLineWidth(kPerimeterLine);
    std::vector<Point2Df> outline;
    float sumX = 0, sumY = 0;
    const int n = std::min<int>(f.vertices[0], 95);
    for (int k = 1; k <= n; ++k) {
        if (!validPoint(f.vertices[k])) continue;
        const Point2Df p = planProjectPoint(frame, f.vertices[k], bounds);
        outline.push_back(p);
        sumX += p.x, sumY += p.y;
    }
    if (outline.empty()) return;
    qzClosed(c, outline);
    if (EnumElements & kEnumFaces) {
        const float count = static_cast<float>(outline.size());
        c.setPathFont(kMiniSystemFont.font, kMiniSystemFont.size, kMiniSystemFont.style);
        c.showText(sumX / count, sumY / count, std::to_string(index).c_str());
    }
    const int holes = std::min<int>(f.holes[0], 23);
    for (int k = 1; k <= holes; ++k) {
        const int32_t h = f.holes[k];
        if (h < 1 || h > NHole) continue;
        std::vector<Point2Df> hole;
        const int hn = std::min<int>(Hole[h].vertices[0], 95);
        for (int j = 1; j <= hn; ++j)
            if (validPoint(Hole[h].vertices[j]))
                hole.push_back(planProjectPoint(frame, Hole[h].vertices[j], nullptr));
        qzClosed(c, hole);
    }
}

void qzObjectPerimeter(platform::Canvas &c, int32_t index, int32_t side, Point3D *bounds) {
    c.setStrokeColor(kBlackF);
    // The vector arcs leave the inner circle's corners out of the bounds.
    const ObjectFigure fig = objectFigure(Objt[index], bounds, false);
    for (const std::vector<Point2Df> &f : fig.closed)
        qzClosed(c, f);
    for (const auto &[a, b] : fig.segments)
        qzSegment(c, a, b);
    if (!fig.arcs) return;
    // On screen, angles grow clockwise (y down): the sector runs from the +x axis back through
    // the aperture, turned and mirrored as the plan is.
    const double a = static_cast<double>(fig.aperture) * Pi / 180.0;
    const bool turned = (View & kViewQuarterTurn) != 0;
    const double half = static_cast<double>(Pi) / 2.0;
    const double from = !turned ? (side ? 2.0 * half : 0.0) : (side ? half : -half);
    const double sweep = side ? a : -a;
    qzArc(c, fig.outer, from, sweep);
    if (fig.inner > 0.0f) qzArc(c, fig.inner, from, sweep);
}

void qzEyeSymbol(platform::Canvas &c, const Sys3D &frame, const CAMR &cam, Point3D *bounds) {
    const Point2Df e = planProject(frame, Point3D{cam.ucs.OX, cam.ucs.OY, cam.ucs.OZ}, bounds);
    double x = e.x - 8.5, y = e.y - 5.0, w = kEyeWidth, h = kEyeHeight;
    qzEllipse(c, x, y, w, h);
    c.setFillColor(kWhiteF);
    c.fillPath();
    qzEllipse(c, x, y, w, h);
    c.setStrokeColor(kBlackF);
    c.strokePath();
    x += 5, y += 1, w -= 10, h -= 2;
    qzEllipse(c, x, y, w, h);
    c.setFillColor(kCyanF);
    c.fillPath();
    x += 2, y += 2, w -= 4, h -= 4;
    qzEllipse(c, x, y, w, h);
    c.setFillColor(kBlackF);
    c.fillPath();
}

void qzLuminaireSymbols(platform::Canvas &c, const Sys3D &frame, int32_t s, PlanLabels *labels,
                        Point3D *bounds) {
    const SORG &l = Sorg[s];
    if (!l.vis || !(l.on || ProjectSorgOFF)) return;
    if (!validPoint(l.Bn0) || !validPoint(l.Bn1) || !validPoint(l.Bn2)) return;
    const platform::FColor ink = ViewFColor(BWdrawing <= 0 ? paletteColour(l.Bc1) : planInk());
    c.setStrokeColor(ink);
    c.setFillColor(ink);
    const float s2 = qzLabelHeight();
    const std::string number = std::to_string(s);
    const std::string label = number + modelLetter(s);
    const Point3D P = PtWd[static_cast<std::size_t>(l.Bn0)], T = PtWd[static_cast<std::size_t>(l.Bn1)],
                  R = PtWd[static_cast<std::size_t>(l.Bn2)];
    const auto circle = [&c](Point2Df a) {
        qzEllipse(c, a.x - kSymbolRadius, a.y - kSymbolRadius, 2 * kSymbolRadius, 2 * kSymbolRadius);
        c.strokePath();
    };
    const Point2Df A = planProject(frame, P, bounds);
    circle(A);
    qzLabel(c, qzPlaceLabel(labels, Point2Df{A.x + kSymbolRadius, A.y - kSymbolRadius}, s2), label);
    const Point2Df B = planProject(frame, T, bounds);
    if (dist2(A, B) > kAimLineMin2) {
        qzSegment(c, A, B);
        qzLabel(c, B, number);
    }
    if (onTop(A, B)) qzSegment(c, A, planProject(frame, R, bounds));

    static constexpr const char *kSuffix[3] = {"x", "y", "o"};
    for (int32_t k = 1; k <= 3; ++k) {
        if (!SorgHasCopy(l, k)) continue;
        const Point3D Pk = SorgMirrorMoved(P, k), Rk = SorgMirrorMoved(R, k), Tk = SorgMirror(T, k);
        const Point2Df a = planProject(frame, Pk, bounds);
        circle(a);
        const Point2Df b = planProject(frame, Tk, bounds);
        if (dist2(a, b) > kAimLineMin2) qzSegment(c, a, b);
        const Point2Df corner{a.x + kSymbolRadius, a.y - kSymbolRadius};
        qzLabel(c, qzPlaceLabel(labels, corner, s2), label + kSuffix[k - 1]);
        if (dist2(corner, b) > kCopyNumberMin2) qzLabel(c, b, number + kSuffix[k - 1]);
        if (onTop(a, b)) qzSegment(c, a, planProject(frame, Rk, bounds));
    }
}

} // namespace

void qzDrawPerimeter(platform::Canvas &context, int32_t kind, int32_t index, int32_t side, Point3D *bounds,
                     const Sys3D *frame) {
    if (kind == kKindFace && index >= 1 && index <= NFace && frame)
        qzFacePerimeter(context, index, bounds, *frame);
    else if (kind == kKindObjt && index >= 1 && index <= NObjt)
        qzObjectPerimeter(context, index, side, bounds);
}

void qzProjectObjt(platform::Canvas &context, int32_t object, const Sys3D &frame, Point3D *bounds) {
    if (object < 1 || object > NObjt || !Objt[object].vis) return;
    const OBJT &o = Objt[object];
    for (int32_t m = std::max(o.mini, 1); m <= std::min(o.mend, NMini); ++m) {
        const MINI &mf = Mini[m];
        const uint16_t v[4] = {mf.n1, mf.n2, mf.n3, mf.n4};
        const int n = mf.n0 == 4 ? 4 : 3;
        std::vector<Point2Df> poly;
        for (int k = 0; k < n; ++k)
            if (validPoint(v[k])) poly.push_back(planProjectPoint(frame, v[k], bounds));
        qzClosed(context, poly);
    }
}

void qzProjectLine(platform::Canvas &context, int32_t line, const Sys3D &frame, PlanLabels *labels,
                   Point3D *bounds) {
    if (line < 1 || line > NLin_) return;
    const LINE &l = Lin_[line];
    if (!l.vis || !validPoint(l.n0) || !validPoint(l.n1)) return;
    context.save();
    context.setStrokeColor(ViewFColor(lineInk(l.col, l.type)));
    const Point2Df A = planProjectPoint(frame, l.n0, bounds), B = planProjectPoint(frame, l.n1, bounds);
    qzSegment(context, A, B);
    const float h = qzLabelHeight();
    if (l.type == kLineTypeDimension) {
        const float length =
            DistPt3D(&PtWd[static_cast<std::size_t>(l.n0)], &PtWd[static_cast<std::size_t>(l.n1)]) * GScale *
            cm2unit;
        const std::string text = FormatFixed(length, std::trunc(length) == length ? 0 : 2);
        const float w = static_cast<float>(platform::textWidthF(kMiniSystemFont, text.c_str()));
        const Point2Df M{(A.x + B.x) / 2, (A.y + B.y) / 2};
        // The length and the two dots take the line's own palette colour.
        context.setFillColor(ViewFColor(paletteColour(std::abs(l.col) - 1)));
        qzLabel(context, Point2Df{M.x - w / 2, M.y - h / 2}, text);
        for (const Point2Df &e : {A, B}) {
            qzEllipse(context, e.x - 2, e.y - 2, 4, 4);
            context.fillPath();
        }
    } else {
        const std::string label = lineLabel(line, l.col, l.type);
        context.setFillColor(kBlackF);
        if (!label.empty()) qzLabel(context, qzPlaceLabel(labels, Point2Df{A.x, A.y - h / 2}, h), label);
    }
    context.restore();
}

void qzProjectPlin(platform::Canvas &context, int32_t polyline, const Sys3D &frame, PlanLabels *labels,
                   Point3D *bounds) {
    if (polyline < 1 || polyline > NPlin) return;
    const PLIN &p = Plin[polyline];
    if (!p.vis) return;
    std::vector<Point2Df> path;
    const int n = std::min<int>(p.vertices[0], 95);
    for (int k = 1; k <= n; ++k)
        if (validPoint(p.vertices[k])) path.push_back(planProjectPoint(frame, p.vertices[k], bounds));
    if (path.empty()) return;
    context.save();
    context.setStrokeColor(ViewFColor(lineInk(p.col, p.type)));
    context.beginPath();
    context.pathMoveTo(path.front().x, path.front().y);
    for (std::size_t k = 1; k < path.size(); ++k)
        context.pathLineTo(path[k].x, path[k].y);
    context.strokePath();
    const std::string label = lineLabel(NLin_ + polyline, p.col, p.type);
    if (!label.empty()) {
        const float h = qzLabelHeight();
        context.setFillColor(kBlackF);
        qzLabel(context, qzPlaceLabel(labels, Point2Df{path.front().x, path.front().y - h / 2}, h), label);
    }
    context.restore();
}

void qzProjectElements(platform::Canvas &context, Point3D *bounds) {
    IndexSorg();
    PlanLabels labels;
    labels.reserve(
        static_cast<std::size_t>(4 * std::max(NSorg, 0) + std::max(NLin_, 0) + std::max(NPlin, 0) + 1));
    context.save();
    context.setLineWidth(kThinLine);
    const Sys3D frame = planFrame();
    const int32_t faces = ActiveCount(kKindFace), objects = ActiveCount(kKindObjt);
    // Without a selected face the vector plan draws no object perimeter.
    for (int32_t k = 1; k <= faces; ++k) {
        qzDrawPerimeter(context, kKindFace, actF[k], View & kViewOtherSide, bounds, &frame);
        context.setLineWidth(kThinLine);
    }
    context.setStrokeColor(ViewFColor(planInk()));
    if (faces > 0)
        for (int32_t k = 1; k <= objects; ++k)
            qzProjectObjt(context, actO[k], frame, bounds);
    for (int32_t k = 1; k <= ActiveCount(kKindCamr); ++k)
        if (actC[k] >= 1 && actC[k] <= NCamr)
            qzEyeSymbol(context, frame, Camr[static_cast<std::size_t>(actC[k])], bounds);
    for (int32_t k = 1; k <= ActiveCount(kKindSorg); ++k)
        if (actS[k] >= 1 && actS[k] <= NSorg) qzLuminaireSymbols(context, frame, actS[k], &labels, bounds);
    for (int32_t k = 1; k <= ActiveCount(kKindLine); ++k)
        qzProjectLine(context, actL[k], frame, &labels, bounds);
    for (int32_t k = 1; k <= ActiveCount(kKindPlin); ++k)
        qzProjectPlin(context, actP[k], frame, &labels, bounds);
    for (int32_t k = 1; k <= ActiveCount(kKindGrup); ++k) {
        const int32_t g = actG[k];
        if (g < 1 || g > NGrup) continue;
        const GrupMember *members = GrupMembers(g);
        if (!members) continue;
        for (int32_t j = 0; j < Grup[g].count; ++j) {
            if (members[j].kind == kKindLine) qzProjectLine(context, members[j].num, frame, &labels, bounds);
            if (members[j].kind == kKindPlin) qzProjectPlin(context, members[j].num, frame, &labels, bounds);
        }
    }
    context.restore();
}
