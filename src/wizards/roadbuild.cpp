// The road model builder and its luminaire arrangement: rows per layout, the three points of every
// luminaire, glare luminaires extending each row, poles, side bands, markings and observers.
#include "wizards/roadbuild.h"

#include "dialogs/dialogframe.h"
#include "elementi/faces.h"
#include "elementi/holes.h"
#include "elementi/lines.h"
#include "elementi/maincam.h"
#include "elementi/plines.h"
#include "elementi/sources.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3d.h"
#include "input/rgnhandles.h"
#include "photometry/catalogue.h"
#include "shell/layers.h"
#include "support/numeric.h"
#include "support/prefs.h"
#include "wizards/lattice.h"
#include "wizards/roadgrid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr int32_t kRoadFaceColour = 252;
constexpr int32_t kPoleColour = 250;
constexpr int32_t kMaxRoadLanes = 1000;

// The quantities of one build, shared by every step that lays out the road's geometry.
struct RoadGeometry {
    float S; // spacing, cm
    float H; // mounting height, cm
    float O; // overhang, cm
    float T; // tangent of the tilt
    float W; // carriageway width, cm (each carriageway in the central layout)
    float B; // walk1, cm
    float A; // walk2, cm
    int32_t layout;
    int32_t glare;
};

int32_t mainLayer() {
    return NLyer > 3 ? 4 : 1;
}
int32_t poleLayer() {
    return NLyer > 3 ? 4 : 0;
}

void setMainAttributes() {
    tSorg.on = 1;
    tSorg.layer = mainLayer();
    tSorg.vis = 1;
    tSorg.Bc0 = whitePalCol;
    tSorg.Bc1 = Sorg[0].Bc1;
}

// One luminaire row: its ordinate, the side it faces and where its poles stand.
struct Row {
    float y;                  // ordinate of the luminaires
    float f;                  // +1 aims toward +y, -1 toward -y
    float d;                  // x offset of the orientation point
    float yp;                 // ordinate of the pole feet
    std::vector<float> xs;    // x of the main luminaires, in order
    float backStart;          // x from which the backward glare luminaires step
    std::vector<float> poles; // x of the main luminaires that get a pole
};

struct Triple {
    Point3D p[3];
};

Triple pointsAt(const RoadGeometry &g, const Row &r, float x) {
    const auto aimY = static_cast<float>(static_cast<double>(r.y) + r.f * (g.H * g.T));
    return Triple{{Point3D{x, r.y, g.H}, Point3D{x, aimY, 0}, Point3D{x + r.d, r.y, g.H}}};
}

// Where the luminaires of a row go: into the model, or only counted. The count walks the very
// positions the build places, and stops once past `limit` (a spacing so small that the glare rows
// would never end, a step lost in rounding, is stopped there too).
struct Placer {
    bool counting = false;
    int64_t count = 0;
    int64_t limit = 0;
    bool full() const { return counting && count > limit; }
    void operator()(const Triple &t) {
        if (counting)
            ++count;
        else
            (void)BuildSorg(tSorg, t.p); // a refused luminaire is left out
    }
};

void placeRow(const RoadGeometry &g, const Row &r, Placer &place) {
    Triple last{};
    for (float x : r.xs) {
        last = pointsAt(g, r, x);
        place(last);
    }
    if (g.glare <= 0) return;
    // Glare luminaires: switched off but visible, so that they add veiling luminance for the
    // observers and no light on the span.
    if (!place.counting) {
        tSorg.on = 0;
        if (g.layout != 4) tSorg.layer = NLyer > 4 ? 5 : 1;
        tSorg.Bc1 = blackPalCol;
    }
    Triple t = last;
    while (t.p[0].x < kRoadGlareForwardEnd && !place.full()) {
        for (Point3D &p : t.p)
            p.x += g.S;
        place(t);
    }
    t = pointsAt(g, r, r.backStart);
    while (static_cast<double>(t.p[0].x) > 0.5 * g.S - kRoadObserverBack && !place.full()) {
        for (Point3D &p : t.p)
            p.x -= g.S;
        place(t);
    }
    if (place.counting) return;
    if (g.layout == 4) {
        tSorg.on = 1;
        tSorg.Bc1 = Sorg[0].Bc1;
    }
}

void addPoles(const RoadGeometry &g, const Row &r) {
    const auto n = static_cast<int32_t>(r.poles.size());
    if (Plin.Resize(NPlin + n + 1) != noErr) return;
    if (SetPointHSize(NPunt + 3 * n + 1) != noErr) return;
    for (float x : r.poles) {
        const int32_t a = AppendPt3D(Point3D{x, r.yp, 0});
        const int32_t b = AppendPt3D(Point3D{x, r.yp, g.H});
        const int32_t c = AppendPt3D(Point3D{x, r.y, g.H});
        ++NPlin;
        PLIN &p = Plin[NPlin];
        PlinToPlin(&Plin[0], &p);
        p.vis = 1;
        p.layer = poleLayer();
        p.thick = 2;
        p.col = kPoleColour;
        p.vertices[0] = 3;
        p.vertices[1] = static_cast<uint16_t>(a);
        p.vertices[2] = static_cast<uint16_t>(b);
        p.vertices[3] = static_cast<uint16_t>(c);
        p.rgn = NewRgnHandle();
    }
}

// A line of the model from a to b copied from the line template.
void addLine(const Point3D &a, const Point3D &b, int32_t colour, int32_t thick, int32_t layer) {
    const int32_t n0 = AppendPt3D(a);
    const int32_t n1 = AppendPt3D(b);
    ++NLin_;
    LINE &l = Lin_[NLin_];
    LineToLine(&Lin_[0], &l, 1);
    l.vis = 1;
    l.col = colour;
    l.thick = thick;
    l.layer = layer;
    l.n0 = n0;
    l.n1 = n1;
    l.rgn = NewRgnHandle();
}

std::vector<Row> rowsOf(const RoadGeometry &g) {
    const double halfW = 0.5 * g.W;
    const float edge = static_cast<float>(halfW + g.B); // pole line of the outer rows
    const auto rPlus = [&](std::vector<float> xs, float back, std::vector<float> poles) {
        return Row{static_cast<float>(static_cast<double>(edge) - g.O), -1, 50, edge, xs, back, poles};
    };
    const auto rMinus = [&](std::vector<float> xs, float back, std::vector<float> poles) {
        return Row{
            static_cast<float>(static_cast<double>(g.O) + (-halfW - g.B)), 1, -50, -edge, xs, back, poles};
    };
    const float h = -0.5f * g.S;
    const float e = 0.5f * g.S;
    switch (g.layout) {
    case 0:
        return {rPlus({h, e}, h, {h, e})};
    case 1:
        return {rMinus({h, e}, h, {h, e})};
    case 2: {
        // The staggered row stands half a spacing off the first: its outer luminaires 1.5 cm
        // beyond -S and +S, its backward glare luminaires stepping on from exactly -S.
        const float far = g.S + 1.5f;
        return {rPlus({h, e}, h, {h, e}), rMinus({-far, 0, far}, -g.S, {0})};
    }
    case 3:
        return {rPlus({h, e}, h, {h, e}), rMinus({h, e}, h, {h, e})};
    case 4:
        return {Row{-g.O, -1, 50, 0, {h, e}, h, {}}, Row{g.O, 1, -50, 0, {h, e}, h, {}}};
    default:
        return {};
    }
}

void placeLuminaires(const RoadGeometry &g) {
    Placer place;
    for (const Row &r : rowsOf(g)) {
        setMainAttributes();
        placeRow(g, r, place);
        if (g.layout != 4) addPoles(g, r);
    }
    if (g.layout == 4) {
        if (Lin_.Resize(NLin_ + 3) != noErr || SetPointHSize(NPunt + 5) != noErr) return;
        const auto top = static_cast<float>(1.1 * g.H);
        for (float x : {-0.5f * g.S, 0.5f * g.S})
            addLine(Point3D{x, 0, 0}, Point3D{x, 0, top}, kPoleColour, 2, poleLayer());
    }
}

// The opaque code of a side-band hole made from `code` for a face of use `user`.
int32_t holeColour(int32_t code, int32_t user) {
    if (user == 1) return 0;
    if (user == 8 || user == 16) return -std::abs(code);
    return code;
}

void addSideBands(const RoadGeometry &g) {
    if (Hole.Resize(NHole + 3) != noErr || SetPointHSize(NPunt + 5) != noErr) return;
    const float h = -0.5f * g.S;
    const float e = 0.5f * g.S;
    const float w = g.W / 2;
    const int32_t e1 = AppendPt3D(Point3D{h, -w, 0});
    const int32_t e2 = AppendPt3D(Point3D{e, -w, 0});
    const int32_t e3 = AppendPt3D(Point3D{h, w, 0});
    const int32_t e4 = AppendPt3D(Point3D{e, w, 0});
    FACE &f = Face[1];
    const int32_t lists[2][4] = {{f.vertices[1], f.vertices[2], e2, e1},
                                 {f.vertices[3], f.vertices[4], e3, e4}};
    const int32_t codes[2] = {f.colUP + 1, f.colUP};
    for (int k = 0; k < 2; ++k) {
        ++NHole;
        HOLE &hole = Hole[NHole];
        HoleToHole(&Hole[0], &hole, 0);
        hole.ownT = 1;
        hole.ownN = 1;
        hole.col = holeColour(codes[k], f.user);
        hole.vertices[0] = 4;
        for (int v = 0; v < 4; ++v)
            hole.vertices[v + 1] = static_cast<uint16_t>(lists[k][v]);
        hole.rgn = NewRgnHandle();
        f.holes[++f.holes[0]] = static_cast<uint16_t>(NHole);
    }
}

void addObservers(const RoadGeometry &g, int32_t laneN, float laneW) {
    for (int32_t i = 1; i <= NCamr; ++i) {
        DisposeRgnHandle(Camr[static_cast<std::size_t>(i)].rgn);
        Camr[static_cast<std::size_t>(i)].rgn = 0;
    }
    NCamr = 0;
    std::vector<float> ys;
    if (g.layout == 4) {
        ys.push_back(static_cast<float>(-0.5 * g.W + 0.25 * g.W));
    } else {
        float y = laneN > 1 ? static_cast<float>(static_cast<double>(laneW) * ((laneN - 1) * -0.5)) : 0.0f;
        for (int32_t k = 0; k < laneN && k < kCamrMax; ++k, y += laneW)
            ys.push_back(y);
    }
    if (SetPointHSize(NPunt + static_cast<int32_t>(ys.size())) != noErr) return;
    const auto x = static_cast<float>(-0.5 * g.S - kRoadObserverBack);
    for (float y : ys) {
        const Point3D eye{x, y, kRoadObserverEye};
        const int32_t n = AppendPt3D(eye);
        ++NCamr;
        CAMR &c = Camr[static_cast<std::size_t>(NCamr)];
        c.eye = n;
        c.layer = poleLayer();
        c.vis = 1;
        if (c.ucs.XX == 0 && c.ucs.YY == 0 && c.ucs.ZZ == 0)
            c.ucs = Sys3D{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0};
        c.ucs.OX = eye.x;
        c.ucs.OY = eye.y;
        c.ucs.OZ = eye.z;
        UcsAllign(&c.ucs);
        c.rgn = NewRgnHandle();
    }
}

// The geometry of a build: the span's spacing, height, overhang and tilt from `span`, the
// carriageway, side bands, layout and glare from `road`.
RoadGeometry geometryOf(const RoadDef &span, const RoadDef &road) {
    RoadGeometry g{};
    g.S = span.dist;
    g.H = span.height;
    g.O = span.shelf;
    g.T = static_cast<float>(std::tan(static_cast<double>(gra2rad(span.tilt))));
    g.W = road.laneW * static_cast<float>(road.laneN);
    g.B = road.walk1;
    g.A = road.walk2;
    g.layout = road.layout;
    g.glare = road.glare;
    return g;
}

// What the build of geometry g with laneN lanes adds to the empty model, its luminaires taking
// pointsEach points each: the placements walked as the build walks them (placeRow), stopping past
// kBuildCountLimit, and every other point the build appends.
BuildCount countModel(const RoadGeometry &g, int32_t laneN, int32_t pointsEach) {
    BuildCount c;
    c.pointsEach = std::max<int32_t>(pointsEach, 1);
    c.points = 4; // the corners
    const std::vector<Row> rows = rowsOf(g);
    for (const Row &r : rows)
        if (g.layout != 4) c.points += 3 * static_cast<int64_t>(r.poles.size());
    const bool bands = g.B != 0 || g.A != 0;
    if (g.layout != 4) {
        if (laneN >= 1) c.points += 2 * (2 * int64_t{laneN} - 1); // lane axes, lines between lanes
        if (bands) c.points += 4;
    } else {
        c.points += 4 + (bands ? 4 : 0); // the median's pole lines and band lines
    }
    if (g.glare > 0) c.points += g.layout == 4 ? 1 : std::clamp<int32_t>(laneN, 0, kCamrMax);
    Placer place;
    place.counting = true;
    place.limit = kBuildCountLimit;
    for (const Row &r : rows) {
        placeRow(g, r, place);
        if (place.full()) break;
    }
    c.luminaires = place.count;
    c.more = place.full();
    if (c.more) c.luminaires = place.limit;
    return c;
}

bool finite(std::initializer_list<float> values) {
    for (float v : values)
        if (!std::isfinite(v) || std::fabs(v) > 1.0e7f) return false;
    return true;
}

} // namespace

bool Road_CheckDefinition(const RoadDef &rd, const char **why) {
    const char *reason = nullptr;
    if (rd.layout < 0 || rd.layout > 4)
        reason = "the layout must be 0 to 4";
    else if (rd.type < 0 || rd.type > 1)
        reason = "the surface type must be 0 or 1";
    else if (rd.laneN < 1 || rd.laneN > kMaxRoadLanes)
        reason = "the number of lanes must be 1 to 1000";
    else if (!finite({rd.laneW, rd.walk1, rd.walk2, rd.dist, rd.height, rd.shelf, rd.tilt}) ||
             !finite({rd.laneW * static_cast<float>(rd.laneN)}))
        reason = "a length is not a usable number";
    else if (!(rd.laneW > 0))
        reason = "the lane width must be greater than 0";
    else if (!(rd.dist > 0))
        reason = "the spacing must be greater than 0";
    else if (!(rd.height > 0))
        reason = "the mounting height must be greater than 0";
    else if (!(rd.tilt > -90 && rd.tilt < 90))
        reason = "the tilt must lie between -90 and 90 degrees";
    if (why) *why = reason;
    return reason == nullptr;
}

BuildCount Road_CountModel(const RoadDef &rd, int32_t pointsEach) {
    return countModel(geometryOf(rd, rd), rd.laneN, pointsEach);
}

bool Road_CheckSize(const RoadDef &rd, int32_t pointsEach, std::string *why) {
    if (!Road_CheckDefinition(rd, nullptr)) return true; // refused for its own reason
    return Wizard_CheckBuildFits(Road_CountModel(rd, pointsEach), 0, why);
}

void Road_PrepareFaceTemplate(const RoadDef &rd) {
    FACE &t = Face[0];
    t.user = rd.type != 0 ? 16 : 8;
    t.qo = rd.qo;
    t.laneN = rd.laneN;
    t.laneW = rd.laneW;
}

int32_t BuildRoad(RoadDef *rd) {
    char catName[kPrefValueSize] = "";
    (void)GetPrefString("F_sgnam", catName);
    if (tSorg.CAND == 0 && Sorg_Init(&tSorg) == 0) return kRoadNotBuilt;
    if (Sorg_Load(catName, rd->catRow, &tSorg) != noErr) return kRoadNotBuilt;
    return Road_BuildModel(rd);
}

int32_t Road_BuildModel(RoadDef *rd) {
    if (!Road_CheckDefinition(*rd, nullptr)) return kRoadNotBuilt;
    const RoadGeometry g = geometryOf(*rd, RDEF);
    // Counted before anything is built: a road past the model's limits is refused whole.
    if (!Wizard_CheckBuildFits(countModel(g, Face[0].laneN, SorgBuildPoints(tSorg)), 0, nullptr))
        return kRoadNotBuilt;
    if (Face.Resize(NFace + 2) != noErr || SetPointHSize(4) != noErr) return kRoadNotBuilt;
    NPunt = 4;
    const float h = -0.5f * g.S;
    const float e = 0.5f * g.S;
    if (g.layout == 4) {
        const float lo = -g.W - g.B;
        const float hi = g.A + g.W;
        PtWd[1] = Point3D{h, lo, 0}, PtWd[2] = Point3D{e, lo, 0}, PtWd[3] = Point3D{e, hi, 0},
        PtWd[4] = Point3D{h, hi, 0};
    } else {
        const auto E = static_cast<float>(static_cast<double>(g.A) + (0.5 * g.W + g.B));
        PtWd[1] = Point3D{h, -E, 0}, PtWd[2] = Point3D{e, -E, 0}, PtWd[3] = Point3D{e, E, 0},
        PtWd[4] = Point3D{h, E, 0};
    }
    WorldPointsMoved();

    ++NFace;
    FACE &f = Face[NFace];
    FaceToFace(&Face[0], &f, 1);
    f.laneN = Face[0].laneN;
    f.laneW = Face[0].laneW;
    f.walkL = Face[0].walkL;
    f.walkR = Face[0].walkR;
    f.qo = Face[0].qo;
    f.colUP = f.colDN = kRoadFaceColour;
    f.layer = 0;
    f.vis = 1;
    f.vertices[0] = 4;
    for (uint16_t k = 1; k <= 4; ++k)
        f.vertices[k] = k;
    f.holes[0] = 0;
    SetLocUCS(&f.ucs, &PtWd[1], &PtWd[2], &PtWd[3]);
    Point3D centre{};
    GravityPt3D(&centre, &PtWd[1], 4);
    f.ucs.OX = centre.x;
    f.ucs.OY = centre.y;
    f.ucs.OZ = centre.z;
    UcsAllign(&f.ucs);
    ChooseGrid(g.S, g.W, 0, RDEF.standard, RDEF.laneN, &f);
    // Cells that tile the span and the carriageway (or, in the central layout, the whole face).
    const bool banded = g.layout != 4 && (g.B != 0 || g.A != 0);
    if (g.layout == 4)
        Road_FitGrid(&f, g.S, static_cast<float>(2.0 * g.W + g.A + g.B), centre.y, false);
    else
        Road_FitGrid(&f, g.S, g.W, centre.y, banded);
    f.rgn = NewRgnHandle();

    setMainAttributes();
    tSorg.Bc1 = redPalCol;
    SorgToSorg(&tSorg, &Sorg[0], kSorgAll);

    placeLuminaires(g);
    if (g.layout != 4) {
        setMainAttributes();
        Road_BuildAxes(static_cast<int16_t>(Face[1].laneN), Face[1].laneW, g.S, 0, 0);
        if (g.B != 0 || g.A != 0) addSideBands(g);
    } else if (g.B != 0 || g.A != 0) {
        if (Lin_.Resize(NLin_ + 3) == noErr && SetPointHSize(NPunt + 5) == noErr) {
            addLine(Point3D{h, -g.B, 0}, Point3D{e, -g.B, 0}, blackPalCol, 1, 0);
            addLine(Point3D{h, g.A, 0}, Point3D{e, g.A, 0}, blackPalCol, 1, 0);
        }
    }
    if (g.glare > 0) addObservers(g, RDEF.laneN, RDEF.laneW);
    return kRoadBuilt;
}
