// Element screen regions: rebuilt from the current view, and the float polygon tests.
#include "input/regions.h"

#include "input/nearclip.h"

#include "dialogs/dialogsettings.h"
#include "elementi/elemkinds.h"
#include "elementi/faces.h"
#include "elementi/grup.h"
#include "elementi/holes.h"
#include "elementi/lines.h"
#include "elementi/maincam.h"
#include "elementi/objects.h"
#include "elementi/plines.h"
#include "platform/canvas.h"
#include "platform/region.h"
#include "elementi/sources.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3dClipping.h"
#include "fGraf3D/3dSystems.h"
#include "view/view.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

namespace {

// Half width of the band around a line, pixels.
constexpr double kBandHalfWidth = 2.0;
// The angle used for a vertical screen segment, radians (as the band construction has it).
constexpr double kVerticalAngle = 1.57075;

const Point3D &world(int32_t p) {
    return WorldPointOrOrigin(p);
}
const Point3D &view(int32_t p) {
    return PtTr[p >= 0 && static_cast<std::size_t>(p) < PtTr.size() ? static_cast<std::size_t>(p) : 0];
}
Point screen(int32_t p) {
    return Pt2D[p >= 0 && static_cast<std::size_t>(p) < Pt2D.size() ? static_cast<std::size_t>(p) : 0];
}

int16_t toPixel(float v) {
    if (!(v > -32768.0f)) return -32768;
    if (!(v < 32767.0f)) return 32767;
    return static_cast<int16_t>(std::trunc(v));
}

// Receives the lines of an outline: draws them on a canvas, or (without one) keeps them for a
// region.
struct OutlineSink {
    platform::Canvas *canvas = nullptr;
    std::vector<Point> path; // chained ends of the lines drawn
    Point pen{0, 0};

    void line(Point a, Point b) {
        pen = b;
        if (canvas) {
            canvas->moveTo(a.h, a.v);
            canvas->lineTo(b.h, b.v);
            return; // drawing keeps no path
        }
        if (path.empty() || path.back().h != a.h || path.back().v != a.v) path.push_back(a);
        path.push_back(b);
    }

    platform::Region region() const {
        if (path.size() < 3) return platform::Region();
        return platform::Region::fromPolygon(path);
    }
};

// Projects a view-space segment (clipped to the view volume) and draws it unless it lies wholly
// outside the view.
void drawViewSegment(Point3D a, Point3D b, OutlineSink &sink) {
    float fa[2], fb[2];
    if (ClipLine3Df(&a, &b, fa, fb) != 0) return;
    sink.line(Point{toPixel(fa[1]), toPixel(fa[0])}, Point{toPixel(fb[1]), toPixel(fb[0])});
}

// The outline through n view-space points, clipped at the near plane. A closed outline cut by
// the section plane is closed along it; where only the eye's near depth cuts it, a drawing leaves
// that cut open (it is no edge of the model), while a region is still closed there.
void sezOutline(const Point3D *pts, int n, bool closed, OutlineSink &sink) {
    const bool joinCut = closed && (sink.canvas == nullptr || VisibleNearDepth(ClipNear) == ClipNear);
    int q = 0;
    Point3D E{0, 0, 0}, X{0, 0, 0};
    const int edges = closed ? n : n - 1;
    for (int k = 0; k < edges; ++k) {
        const Point3D &a = pts[k];
        const Point3D &b = pts[(k + 1) % n];
        Point3D ca, cb;
        const int32_t r = Clip_Line(&a, &b, &ca, &cb);
        if (r == 3) continue;
        if (joinCut && r == 2) {
            if (q < 2) {
                X = cb;
                ++q;
            } else {
                --q;
            }
        } else if (joinCut && r == 1) {
            if (q != 0) {
                drawViewSegment(X, ca, sink);
                --q;
            } else {
                E = ca;
                q = 1;
            }
        }
        drawViewSegment(ca, cb, sink);
    }
    if (joinCut && q > 0) {
        float fe[2];
        Point3D e = E;
        if (ClipPt3Df(&e, fe) == 0) {
            const Point end{toPixel(fe[1]), toPixel(fe[0])};
            sink.line(sink.pen, end);
        }
    }
}

// View-space points of a vertex list, mirrored for the luminaires' mirror copies.
std::vector<Point3D> viewPoints(const uint16_t *list, int32_t mirror) {
    const int n = std::min<int>(list[0], kPtsRgn3Size - 1);
    std::vector<Point3D> pts(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        const int32_t p = list[k + 1];
        if (mirror < 1 || mirror > 3) {
            pts[static_cast<std::size_t>(k)] = view(p);
            continue;
        }
        Point3D w = world(p);
        if (mirror != 2) w.y = -w.y;
        if (mirror != 1) w.x = -w.x;
        const Point3D &off = symbeamP[mirror - 1];
        w = Point3D{w.x + off.x, w.y + off.y, w.z + off.z};
        myTransform(&w, &pts[static_cast<std::size_t>(k)]);
    }
    return pts;
}

platform::Region square(Point c, int half) {
    return platform::Region::fromRect(c.h - half, c.v - half, c.h + half, c.v + half);
}

// The 4-pixel band around the screen segment a-b (b moved by (1, 1) when equal to a).
platform::Region band(Point a, Point b) {
    Point3D poly[5];
    const Point3D A{float(a.h), float(a.v), 0};
    Point3D B{float(b.h), float(b.v), 0};
    if (a.h == b.h && a.v == b.v) B = Point3D{B.x + 1, B.y + 1, 0};
    const double dx = B.x - A.x, dy = B.y - A.y;
    const double angle = dx != 0.0 ? std::atan(dy / dx) : kVerticalAngle;
    const double s = kBandHalfWidth * std::sin(angle), c = kBandHalfWidth * std::cos(angle);
    poly[1] = Point3D{float(A.x - s), float(A.y + c), 0};
    poly[2] = Point3D{float(B.x - s), float(B.y + c), 0};
    poly[3] = Point3D{float(B.x + s), float(B.y - c), 0};
    poly[4] = Point3D{float(A.x + s), float(A.y - c), 0};
    std::vector<Point> pts;
    for (int k = 1; k <= 4; ++k)
        pts.push_back(Point{toPixel(std::round(poly[k].y)), toPixel(std::round(poly[k].x))});
    return platform::Region::fromPolygon(pts);
}

// A filled oval inside the rectangle (left, top) .. (left + w, top + h).
platform::Region oval(int left, int top, int w, int h) {
    constexpr int kOvalPoints = 24;
    std::vector<Point> pts;
    const double cx = left + w / 2.0, cy = top + h / 2.0;
    for (int k = 0; k < kOvalPoints; ++k) {
        const double a = 2.0 * M_PI * k / kOvalPoints;
        pts.push_back(
            Point{toPixel(float(cy + h / 2.0 * std::sin(a))), toPixel(float(cx + w / 2.0 * std::cos(a)))});
    }
    return platform::Region::fromPolygon(pts);
}

void setRegion(uint32_t h, const platform::Region &r) {
    if (h) platform::regionSet(h, r);
}

platform::Region regionOf(uint32_t h) {
    const platform::Region *r = platform::regionGet(h);
    return r ? *r : platform::Region();
}

platform::Region closedOutline(const Point3D *pts, int n) {
    OutlineSink sink;
    sezOutline(pts, n, true, sink);
    return sink.region();
}

} // namespace

float VisibleNearDepth(float section) {
    if (thePort3D.parallel != 0) return section;
    return section > kEyeNearDepth ? section : kEyeNearDepth;
}

int32_t Clip_Line(const Point3D *a, const Point3D *b, Point3D *outA, Point3D *outB) {
    *outA = *a;
    *outB = *b;
    // In perspective the cut is never behind the eye: an edge from in front of the eye to behind
    // it ends just in front of the eye rather than running through it.
    const float nearZ = VisibleNearDepth(ClipNear);
    if (a->z <= nearZ && b->z <= nearZ) return 3;
    if (a->z >= nearZ && b->z >= nearZ) return 0;
    const float t = (nearZ - a->z) / (b->z - a->z);
    const Point3D c{a->x + (b->x - a->x) * t, a->y + (b->y - a->y) * t, nearZ};
    if (a->z < nearZ) {
        *outA = c;
        return 1;
    }
    *outB = c;
    return 2;
}

void Sez3DPoly(const uint16_t *list, int32_t closed, int32_t mirror) {
    const std::vector<Point3D> pts = viewPoints(list, mirror);
    Sez3DPolyView(pts.data(), static_cast<int32_t>(pts.size()), closed);
}

void Sez3DPolyView(const Point3D *pts, int32_t n, int32_t closed) {
    if (n < 2) return;
    OutlineSink sink;
    sink.canvas = &platform::currentCanvas();
    sezOutline(pts, n, closed != 0, sink);
}

platform::Region Sez3DPolyRegion(const uint16_t *list, int32_t mirror) {
    const std::vector<Point3D> pts = viewPoints(list, mirror);
    if (pts.size() < 2) return platform::Region();
    return closedOutline(pts.data(), static_cast<int>(pts.size()));
}

float CalcArea(const uint16_t *list, const Sys3D *sys) {
    const int n = std::min<int>(list[0], kPtsRgn3Size - 1);
    if (n < 1) return 0.0f;
    float sum = 0.0f;
    Point3D prev, cur;
    PtToLocal(&prev, &world(list[n]), sys);
    for (int k = 1; k <= n; ++k) {
        PtToLocal(&cur, &world(list[k]), sys);
        sum += static_cast<float>((static_cast<double>(cur.x) - prev.x) *
                                  (static_cast<double>(cur.y) + prev.y) / 2.0);
        prev = cur;
    }
    return std::fabs(sum);
}

void _CreatePtsRgn3(const uint16_t *list, const Sys3D *sys, Point3D *out) {
    const int n = std::min<int>(list[0], kPtsRgn3Size - 1);
    out[0] = Point3D{float(n), float(n), float(n)};
    for (int k = 1; k <= n; ++k) {
        Point3D l;
        PtToLocal(&l, &world(list[k]), sys);
        out[k] = Point3D{l.x, l.y, 0};
    }
}

void _CreatePtsRgnView(const uint16_t *list, Point3D *out) {
    const int n = std::min<int>(list[0], kPtsRgn3Size - 1);
    out[0] = Point3D{float(n), float(n), float(n)};
    for (int k = 1; k <= n; ++k) {
        const Point s = screen(list[k]);
        out[k] = Point3D{float(s.h), float(s.v), 0};
    }
}

void _CreatePtsRgnLineView(int32_t a, int32_t b, Point3D *out) {
    const Point sa = screen(a), sb = screen(b);
    const Point3D A{float(sa.h), float(sa.v), 0};
    Point3D B{float(sb.h), float(sb.v), 0};
    if (EqualPt3D(&A, &B)) B = Point3D{B.x + 1, B.y + 1, 0};
    const double dx = B.x - A.x, dy = B.y - A.y;
    const double angle = dx != 0.0 ? std::atan(dy / dx) : kVerticalAngle;
    const double s = kBandHalfWidth * std::sin(angle), c = kBandHalfWidth * std::cos(angle);
    out[0] = Point3D{4, 4, 4};
    out[1] = Point3D{float(A.x - s), float(A.y + c), 0};
    out[2] = Point3D{float(B.x - s), float(B.y + c), 0};
    out[3] = Point3D{float(B.x + s), float(B.y - c), 0};
    out[4] = Point3D{float(A.x + s), float(A.y - c), 0};
}

namespace {

// The vertex count held in element 0 of a float polygon. A count below 1, NaN, or more vertices
// than any polygon buffer holds marks a damaged polygon and reads as 0: the vertices behind such a
// count were never written, and the buffer may be shorter than kPtsRgn3Size (a line band has 5
// elements). The test comes before the conversion, so a huge count is never converted.
int polygonCount(const Point3D *poly) {
    const float count = poly[0].x;
    if (!(count >= 1.0f && count <= static_cast<float>(kPtsRgn3Size - 1))) return 0;
    return static_cast<int>(count);
}

} // namespace

int32_t _PtInRgn3(const Point3D *pt, const Point3D *poly) {
    const int n = polygonCount(poly);
    int32_t inside = 0;
    const double px = pt->x, py = pt->y;
    for (int i = 1; i <= n; ++i) {
        const int j = i == n ? 1 : i + 1;
        const double xi = poly[i].x, yi = poly[i].y, xj = poly[j].x, yj = poly[j].y;
        if ((py > yi && yj >= py) || (py > yj && yi >= py)) {
            if (px > xi + (xj - xi) * (py - yi) / (yj - yi)) inside = !inside;
        }
    }
    return inside;
}

int32_t _PtInRect3(const Point3D *pt, const FRect3 *r) {
    return r->x0 <= pt->x && pt->x <= r->x1 && r->y0 <= pt->y && pt->y <= r->y1;
}

int32_t _RectInRgn3(const FRect3 *r, const Point3D *poly) {
    const Point3D corners[4] = {{r->x0, r->y0, 0}, {r->x0, r->y1, 0}, {r->x1, r->y1, 0}, {r->x1, r->y0, 0}};
    for (const Point3D &c : corners)
        if (_PtInRgn3(&c, poly)) return 1;
    return 0;
}

int32_t _RgnInRect3(const Point3D *poly, const FRect3 *r) {
    const int n = polygonCount(poly);
    for (int k = 1; k <= n; ++k)
        if (_PtInRect3(&poly[k], r)) return 1;
    return 0;
}

int32_t _PtInRgnView(const Point3D *pt, const uint16_t *list) {
    PtsRgn3 poly;
    _CreatePtsRgnView(list, poly);
    return _PtInRgn3(pt, poly);
}

int32_t _PtInRgnLineView(const Point3D *pt, int32_t a, int32_t b) {
    Point3D poly[5];
    _CreatePtsRgnLineView(a, b, poly);
    return _PtInRgn3(pt, poly);
}

void _GetRegionBounds3(const Point3D *poly, FRect3 *out) {
    *out = FRect3{FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
    const int n = polygonCount(poly);
    for (int k = 1; k <= n; ++k) {
        out->x0 = std::min(out->x0, poly[k].x);
        out->y0 = std::min(out->y0, poly[k].y);
        out->x1 = std::max(out->x1, poly[k].x);
        out->y1 = std::max(out->y1, poly[k].y);
    }
}

void PurgeRgns() {
    const platform::Region empty;
    for (const ElementKindInfo &kind : ElementKinds())
        for (int32_t i = 1; i <= kind.Last(); ++i)
            setRegion(*kind.rgn(i), empty);
}

int32_t MakeRgns() {
    const float k = GScale != 0.0f ? 1.0f / GScale : 1.0f;
    const bool view3D = !(View & (kViewPlan | kViewResult));

    for (int32_t i = 1; i <= NFace; ++i) {
        const FACE &f = Face[i];
        platform::Region r;
        if (f.vis) {
            if (view3D) {
                r = Sez3DPolyRegion(f.vertices, 0);
            } else {
                std::vector<Point> pts;
                const int n = std::min<int>(f.vertices[0], kFaceMaxVertices);
                for (int v = 1; v <= n; ++v)
                    pts.push_back(screen(f.vertices[v]));
                r = platform::Region::fromPolygon(pts);
            }
            const Point first = screen(f.vertices[1]);
            if (first.h > 0)
                r = r.united(platform::Region::fromRect(first.h - 1, first.v - 1, first.h + 1, first.v + 1));
        }
        setRegion(f.rgn, r);
    }

    for (int32_t i = 1; i <= NHole; ++i) {
        const HOLE &h = Hole[i];
        platform::Region r;
        if (h.ownN >= 1 && h.ownN <= NFace && Face[h.ownN].vis) r = Sez3DPolyRegion(h.vertices, 0);
        setRegion(h.rgn, r);
    }

    for (int32_t i = 1; i <= NSorg; ++i) {
        const SORG &s = Sorg[i];
        platform::Region r;
        if (s.vis) {
            for (int32_t m = std::max(s.Bmini, 1); m <= s.Bmend && m <= NMini; ++m) {
                const MINI &mf = Mini[m];
                const int n = std::min<int>(mf.n0, 4);
                if (n < 2 || !(view(mf.n1).z > ClipNear)) continue;
                // The body drawn at the graphic scale: each corner scaled about the position.
                const uint16_t corners[4] = {mf.n1, mf.n2, mf.n3, mf.n4};
                Point3D pts[4];
                for (int j = 0; j < n; ++j) {
                    Point3D l, w;
                    PtToLocal(&l, &world(corners[j]), &s.Bucs);
                    l = Point3D{l.x * k, l.y * k, l.z * k};
                    PtToGlobal(&w, &l, &s.Bucs);
                    myTransform(&w, &pts[j]);
                }
                r = r.united(closedOutline(pts, n));
            }
            const Point p0 = screen(s.Bn0), p1 = screen(s.Bn1);
            if (p0.h > 0) r = r.united(square(p0, 3));
            r = r.united(square(p1, 3));
        }
        setRegion(s.rgn, r);
    }

    for (int32_t i = 1; i <= NObjt; ++i) {
        const OBJT &o = Objt[i];
        platform::Region r;
        if (o.vis) {
            if (o.type == kObjtMeasuring) {
                auto addBand = [&](int32_t a, int32_t b) {
                    Point3D ca, cb;
                    if (Clip_Line(&view(a), &view(b), &ca, &cb) == 3) return;
                    Point sa, sb;
                    if (ClipLine3D(&ca, &cb, &sa, &sb) != 0) return;
                    r = r.united(band(sa, sb));
                };
                if (o.mini >= 1 && o.mini <= NMini) {
                    addBand(Mini[o.mini].n1, Mini[o.mini].n2);
                    for (int32_t c = 1; c < o.nxy && o.mini + c <= NMini; ++c)
                        addBand(Mini[o.mini + c - 1].n2, Mini[o.mini + c].n2);
                }
                addBand(o.n0, o.n2);
            } else {
                for (int32_t m = std::max(o.mini, 1); m <= o.mend && m <= NMini; ++m) {
                    const MINI &mf = Mini[m];
                    if (!(view(mf.n1).z > ClipNear)) continue;
                    // A mini-face has at most four vertices; its count word is not trusted to
                    // say so, and the outline is never read past the record.
                    const uint16_t list[5] = {static_cast<uint16_t>(std::min<int>(mf.n0, 4)), mf.n1, mf.n2,
                                              mf.n3, mf.n4};
                    r = r.united(Sez3DPolyRegion(list, 0));
                }
            }
            const Point p0 = screen(o.n0);
            if (r.isEmpty() && p0.h >= 1) r = square(p0, 3);
        }
        setRegion(o.rgn, r);
    }

    for (int32_t i = 1; i <= NLin_; ++i) {
        const LINE &l = Lin_[i];
        platform::Region r;
        Point3D ca, cb;
        if (l.vis && Clip_Line(&view(l.n0), &view(l.n1), &ca, &cb) != 3) {
            Point sa, sb;
            if (ClipLine3D(&ca, &cb, &sa, &sb) == 0) r = band(sa, sb);
        }
        setRegion(l.rgn, r);
    }

    for (int32_t i = 1; i <= NPlin; ++i) {
        const PLIN &p = Plin[i];
        platform::Region r;
        if (p.vis) {
            const int n = std::min<int>(p.vertices[0], kPlinMaxVertices);
            for (int v = 1; v < n; ++v) {
                Point3D a = view(p.vertices[v]), b = view(p.vertices[v + 1]);
                Point sa, sb;
                if (ClipLine3D(&a, &b, &sa, &sb) == 0) r = r.united(band(sa, sb));
            }
        }
        setRegion(p.rgn, r);
    }

    for (int32_t i = 1; i <= NCamr && i <= kCamrMax; ++i) {
        const CAMR &c = Camr[std::size_t(i)];
        const Point3D eyeWorld{c.ucs.OX, c.ucs.OY, c.ucs.OZ};
        Point3D eye;
        myTransform(&eyeWorld, &eye);
        float f[2];
        if (ClipPt3Df(&eye, f) != 0) continue; // an eye outside the view keeps the former region
        const Rect s = CamrSymbolRect(f[0], f[1]);
        setRegion(c.rgn, oval(s.left, s.top, s.right - s.left, s.bottom - s.top));
    }

    for (int32_t g = 1; g <= NGrup; ++g) {
        platform::Region r;
        const GrupMember *m = GrupMembers(g);
        for (int32_t p = 0; m && p < Grup[g].count; ++p) {
            const int32_t n = m[p].num;
            switch (m[p].kind) {
            case kKindFace:
                if (n >= 1 && n <= NFace) r = r.united(regionOf(Face[n].rgn));
                break;
            case kKindSorg:
                if (n >= 1 && n <= NSorg) r = r.united(regionOf(Sorg[n].rgn));
                break;
            case kKindObjt:
                if (n >= 1 && n <= NObjt) r = r.united(regionOf(Objt[n].rgn));
                break;
            case kKindLine:
                if (n >= 1 && n <= NLin_) r = r.united(regionOf(Lin_[n].rgn));
                break;
            case kKindPlin:
                if (n >= 1 && n <= NPlin) r = r.united(regionOf(Plin[n].rgn));
                break;
            default:
                break;
            }
        }
        setRegion(Grup[g].rgn, r);
    }
    return 0;
}
