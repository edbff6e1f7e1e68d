// The result drawing and the value labels as DXF (see dxfresult.h).
#include "exchange/dxfresult.h"

#include "calc/calcsettings.h"
#include "calc/calcstate.h"
#include "calc/resultgrids.h"
#include "elementi/faces.h"
#include "elementi/holes.h"
#include "elementi/objects.h"
#include "elementi/objt_build.h"
#include "elementi/worldpoints.h"
#include "exchange/dxfexport.h"
#include "exchange/dxfsettings.h"
#include "exchange/dxfwrite.h"
#include "fGraf3D/3dSystems.h"
#include "input/regions.h"
#include "input/selection.h"
#include "platform/localized.h"
#include "results/cellvalues.h"
#include "results/isolines.h"
#include "results/modemap.h"
#include "results/surfaceview.h"
#include "support/savefile.h"
#include "support/strings.h"
#include "support/unicode.h"
#include "support/units.h"
#include "view/view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The title texts of the front and back side of a face and of an object.
constexpr int32_t kTitleFace = 30;
constexpr int32_t kTitleObjt = 32;
// Width factor of the labels and oblique angle of the title.
constexpr float kLabelWidth = 0.8f;
constexpr float kTitleOblique = 10.0f;
// Thickness handed to the outline writers (not written).
constexpr float kOutlineThickness = 10.0f;
// A value-label bit of the view: the lower side is shown.
constexpr int32_t kViewDownSide = kViewOtherSide;

char byLayer[16];
char *linetype() {
    std::strcpy(byLayer, kDxfByLayer);
    return byLayer;
}

// The title text k with its parameters put in for "^0", "^1" (never used as a format), its unit
// placeholders written out, in the program's Mac OS Roman, at most 255 bytes.
std::string title(int32_t k, const std::vector<std::string> &params) {
    // In the interface's language. The report's titles of the same surfaces ("ExpoL<lang>N30" …)
    // are in the report's language and take the number alone.
    const std::string key = "DxfTitle" + std::to_string(k);
    std::string text = CFStringCorrectUnit(platform::localizedString(key), static_cast<int16_t>(unitActive));
    for (std::size_t p = 0; p < params.size(); ++p) {
        const std::string mark = "^" + std::to_string(p);
        if (const auto at = text.find(mark); at != std::string::npos)
            text.replace(at, mark.size(), params[p]);
    }
    char out[256];
    Utf8ToMacRomanC(text, out, sizeof out);
    return out;
}

// The outline of a vertex list in the plane of sys, x negated on side 1.
std::vector<Point3D> flat(const uint16_t *list, int cap, const Sys3D &sys, int32_t side) {
    const int n = std::min<int>(list[0], cap);
    std::vector<Point3D> pts;
    for (int k = 1; k <= n; ++k) {
        Point3D l;
        PtToLocal(&l, &WorldPointOrOrigin(list[k]), &sys);
        pts.push_back(Point3D{side ? -l.x : l.x, l.y, 0});
    }
    return pts;
}

void writeTitle(std::string *buf, const Point3D &anchor, const std::string &text, char *layer) {
    DXFText(buf, DXFsca, &anchor, text.c_str(), -1, kDxfAlignLeft, layer, DXFtx1, 0, kLabelWidth,
            kTitleOblique);
}

void faceDrawing(std::string *buf, int32_t f, int32_t side) {
    const FACE &face = Face[f];
    const int32_t c = side ? face.colDN : face.colUP;
    char layer[256];
    DxfLayerName(face.layer, layer);
    const std::vector<Point3D> outline = flat(face.vertices, kFaceMaxVertices, face.ucs, side);
    DXFPoly(buf, DXFsca, static_cast<int32_t>(outline.size()), outline.data(), c, layer, linetype(),
            kOutlineThickness, 1);
    for (std::size_t k = 0; k < outline.size(); ++k) {
        const std::string n = std::to_string(face.vertices[k + 1]);
        DXFText(buf, DXFsca, &outline[k], n.c_str(), c, kDxfAlignCentre, layer, DXFtx1, 0, kLabelWidth, 0);
    }
    Point3D anchor{32768, -32768, 0};
    for (const Point3D &p : outline)
        anchor.x = std::min(anchor.x, p.x), anchor.y = std::max(anchor.y, p.y);
    anchor.y += 2 * DXFtx1;
    // Square metres (or feet) of the real scene.
    const double area = double(CalcArea(face.vertices, &face.ucs)) * mq2unit * 0.0001 * GScale * GScale;
    writeTitle(buf, anchor, title(kTitleFace + side, {std::to_string(f), FormatGeneral(area, 6)}), layer);
    const int nh = std::min<int>(face.holes[0], kFaceMaxHoles);
    for (int k = 1; k <= nh; ++k) {
        const int32_t h = face.holes[k];
        if (h < 1 || h > NHole) continue;
        const std::vector<Point3D> hole = flat(Hole[h].vertices, kHoleMaxVertices, face.ucs, side);
        DXFPoly(buf, DXFsca, static_cast<int32_t>(hole.size()), hole.data(), std::abs(Hole[h].col), layer,
                linetype(), kOutlineThickness, 1);
    }
}

// The outer radius of an object's developed ring layout: Rx, or for a cone (type 8) the slant
// length sqrt(sizeZ^2 + Rx^2) added to the inner radius. (Written without the division by
// sin(atan2(sizeZ, Rx)), which a flat cone of sizeZ 0 would make a division by zero.)
double outerRadius(const OBJT &o) {
    if (o.type == kObjtCone) return std::hypot(double(o.sizeZ), double(o.Rx)) + o.Rd;
    return o.Rx;
}

void objtDrawing(std::string *buf, int32_t i, int32_t side) {
    OBJT &o = Objt[i];
    const double R = outerRadius(o), r = o.Rd, A = o.Axy, a = A * M_PI / 180.0;
    const float s = side ? -1.0f : 1.0f;
    const int32_t c = side ? o.cDN : o.cUP;
    char layer[256];
    DxfLayerName(o.layer, layer);
    Point3D anchor;
    if (o.type == kObjtFreeMesh) {
        const float g = static_cast<float>(ObjtActiveGrid(o));
        const float W = float(o.nxy - 1) * g, H = float(o.nz - 1) * g;
        const Point3D corners[4] = {{0, 0, 0}, {s * W, 0, 0}, {s * W, H, 0}, {0, H, 0}};
        DXFPoly(buf, DXFsca, 4, corners, c, layer, linetype(), kOutlineThickness, 1);
        anchor = Point3D{side ? -W : 0.0f, H, 0};
    } else {
        const float Rf = float(R), rf = float(r);
        const Point3D square[4] = {{-Rf, -Rf, 0}, {Rf, -Rf, 0}, {Rf, Rf, 0}, {-Rf, Rf, 0}};
        DXFPoly(buf, DXFsca, 4, square, c, layer, linetype(), 0, 1);
        const Point3D a0{s * Rf, 0, 0}, b0{s * rf, 0, 0};
        const Point3D a1{float(s * R * std::cos(a)), float(R * std::sin(a)), 0};
        const Point3D b1{float(s * r * std::cos(a)), float(r * std::sin(a)), 0};
        DXFLine(buf, DXFsca, &a0, &b0, c, layer, linetype(), kOutlineThickness);
        DXFLine(buf, DXFsca, &a1, &b1, c, layer, linetype(), kOutlineThickness);
        const Point3D centre{0, 0, 0};
        if (A < 360) {
            double start = 0, end = A;
            if (side) {
                start = 180 - A;
                if (start < 0) start += 360;
                end = 180;
            }
            for (float radius : {rf, Rf})
                DXFArc(buf, DXFsca, &centre, radius, float(start), float(end), c, layer, linetype(),
                       kOutlineThickness);
        } else {
            for (float radius : {rf, Rf})
                DXFCircle(buf, DXFsca, &centre, radius, c, layer, linetype(), kOutlineThickness);
        }
        anchor = Point3D{-Rf, Rf, 0};
    }
    anchor.y += 2 * DXFtx1;
    writeTitle(buf, anchor, title(kTitleObjt + side, {std::to_string(i)}), layer);
}

// The reflectance passed with a value: -1 for calculation grids (uses 1 and 2), else that of the
// side's colour.
float reflectanceOf(int32_t use, int32_t colour) {
    return use == kUseGridUp || use == kUseGridDown ? -1.0f : PaletteReflectance(colour);
}

void faceValues(std::string *buf, int32_t f, int32_t s) {
    const FACE &face = Face[f];
    float sx = 0, sy = 0;
    if (!FaceCellSize(face, &sx, &sy)) return;
    const int32_t sideOffset = s * (FaceMaskDim + NMini);
    const float reflectance = reflectanceOf(face.user, s ? face.colDN : face.colUP);
    char layer[] = "0";
    // The values stand where the result view writes them: on the part of a cell the face shows.
    Point3D lo, hi;
    const bool extent = FacePlaneExtent(face, &lo, &hi);
    for (int32_t r = 1; r <= face.rows; ++r)
        for (int32_t c = 1; c <= face.columns; ++c) {
            const int64_t cell = int64_t(face.offset) + int64_t(face.columns) * (r - 1) + c;
            if (cell < 1 || cell > FaceMaskDim || cell >= int64_t(FaceMask.size())) continue;
            if (FaceMask[static_cast<std::size_t>(cell)] == kCellOutside) continue;
            Point3D shown{face.limL + (c - 0.5f) * sx, face.limT + (r - 0.5f) * sy, 0};
            if (extent && !FaceCellShownPoint(face, lo, hi, r, c, &shown)) continue;
            char text[kValueTextSize] = "";
            Extract4Values(ModeMap, face.user, static_cast<int32_t>(cell), sideOffset, reflectance, text);
            if (text[0] == '\0') continue; // a cell in a void opening
            const Point3D at{s ? -shown.x : shown.x, shown.y, 0};
            DXFText(buf, DXFsca, &at, text, ValuColor, kDxfAlignCentre, layer, DXFtx0, 0, kLabelWidth, 0);
        }
}

void objtValues(std::string *buf, int32_t o, int32_t s) {
    const OBJT &obj = Objt[o];
    if (obj.mini < 1 || obj.mend > NMini || obj.mend < obj.mini) return;
    const int32_t sideOffset = s * (FaceMaskDim + NMini);
    const float reflectance = reflectanceOf(ObjtUse(obj), s ? obj.cDN : obj.cUP);
    char layer[] = "0";
    // Cell n of the layout is mini-face mini + n - 1: never past the object's own run.
    int32_t k = FaceMaskDim + obj.mini - 1;
    const int32_t last = FaceMaskDim + obj.mend;
    for (const Point3D &p : DxfObjtLabelPoints(o)) {
        if (++k > last) return;
        char text[kValueTextSize] = "";
        Extract4Values(ModeMap, ObjtUse(obj), k, sideOffset, reflectance, text);
        if (text[0] == '\0') continue;
        const Point3D at{s ? -p.x : p.x, p.y, 0};
        DXFText(buf, DXFsca, &at, text, -1, kDxfAlignCentre, layer, DXFtx0, 0, kLabelWidth, 0);
    }
}

// Layouts beyond this many cells are no object's (a damaged record).
constexpr int64_t kMaxLayoutCells = 1 << 20;

} // namespace

std::vector<Point3D> DxfObjtLabelPoints(int32_t o) {
    std::vector<Point3D> out;
    OBJT &obj = Objt[o];
    const double g = ObjtActiveGrid(obj);
    const int32_t type = obj.type;
    const int64_t nx = type == kObjtQuadric ? obj.nxy / 2 : obj.nxy;
    const int64_t ny = type == kObjtQuadric ? obj.nz / 2 : type == kObjtDish ? obj.nxy : obj.nz;
    if (nx < 1 || ny < 1 || nx * ny > kMaxLayoutCells) return out;
    auto add = [&](double x, double y) { out.push_back(Point3D{float(x), float(y), 0}); };
    switch (type) {
    case kObjtQuadric:
        for (int64_t j = -ny; j < ny; ++j)
            for (int64_t i = -nx; i < nx; ++i) {
                const double x = i * g, y = j * g;
                add(x + g / 4, y + g / 2);     // (x, y), (x + g, y), (x, y + g)
                add(x + g / 2, y + 3 * g / 4); // (x + g, y), (x + g, y + g), (x, y + g)
            }
        break;
    case kObjtCross:
    case kObjtCross2:
    case kObjtDish: {
        const int64_t n = obj.nxy;
        if (n < 3) break;
        const double sx = obj.sizeX / double(n - 2), sy = obj.sizeY / double(n - 2);
        const int64_t rows = type == kObjtCross2 ? ny - 1 : ny - 2;
        for (int64_t j = 0; j < rows; ++j)
            for (int64_t i = 0; i <= n - 3; ++i) {
                const double x = i * sx, y = j * sy;
                if (i == j) {
                    add(x + sx / 2, y + 3 * sy / 4);
                    add(x + 3 * sx / 4, y + sy / 2);
                } else if (i == n - 3 - j) {
                    add(x + sx / 4, y + sy / 2);
                    add(x + sx / 2, y + 3 * sy / 4);
                } else {
                    add(x + sx / 2, y + sy / 2);
                }
            }
        break;
    }
    case kObjtBarrel:
    case kObjtMeasuring:
    case kObjtFreeMesh: {
        const int64_t lastI = type == kObjtFreeMesh ? nx - 2 : nx - 1,
                      lastJ = type == kObjtFreeMesh ? ny - 2 : ny - 1;
        for (int64_t j = 0; j <= lastJ; ++j)
            for (int64_t i = 0; i <= lastI; ++i)
                add((i + 0.5) * g, (j + 0.5) * g);
        break;
    }
    case kObjtSphere:
    case kObjtCone:
    case kObjtAnnulus:
    case kObjtDome: {
        const double R = outerRadius(obj), dr = (R - obj.Rd) / double(ny);
        const double da = obj.Axy * M_PI / 180.0 / double(nx);
        for (int64_t j = 1; j <= ny; ++j)
            for (int64_t i = 1; i <= nx; ++i) {
                const double r0 = R - (j - 1) * dr, r1 = R - j * dr, a0 = (i - 1) * da, a1 = i * da;
                add(0.5 * (r0 * std::cos(a0) + r1 * std::cos(a1)),
                    0.5 * (r0 * std::sin(a0) + r1 * std::sin(a1)));
            }
        break;
    }
    default:
        break; // no layout
    }
    for (const Point3D &p : out)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return {};
    return out;
}

int32_t IResult2DXF(int32_t kind, int32_t number, int32_t side, std::string *buf) {
    if (kind == kKindFace) {
        if (number < 1 || number > NFace) return 0;
        faceDrawing(buf, number, side);
    } else {
        if (number < 1 || number > NObjt) return 0;
        objtDrawing(buf, number, side);
    }
    if (ModeMap[kModeMapIsolines] & kModeMapOn) CurveIsolux(nullptr, buf);
    if (ModeMap[kModeMapLabels] & kModeMapOn) ValoriNumerici(buf);
    return 0;
}

int32_t ValoriNumerici(std::string *buf) {
    const int32_t s = (View & kViewDownSide) ? 1 : 0;
    if (ActiveCount(kKindFace) > 0) {
        const int32_t f = actF[1];
        if (f >= 1 && f <= NFace) faceValues(buf, f, s);
    } else if (ActiveCount(kKindObjt) > 0) {
        const int32_t o = actO[1];
        if (o >= 1 && o <= NObjt) objtValues(buf, o, s);
    }
    return 1;
}

OSErr ExportResultDXF(const std::string &path, int32_t kind, int32_t number, int32_t side) {
    std::string text = DxfSectionHead(DXFsca);
    IResult2DXF(kind, number, side, &text);
    text += kDxfSectionTail;
    return SaveFile_WriteBytes(path, text.data(), text.size());
}
