// Occlusion tests: faces with empty, glazed and opaque holes, translucent faces, calculation
// grids, objects of every tested type, luminaire bodies and the obstacle memory; then the index
// against the plain scans on random scenes, the memory and the boxes never changing a result,
// and concurrent queries.
#include "calc/occlusion.h"

#include "../elementi/model_fixture.h"
#include "calc/calcstate.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <thread>

namespace {

Point3D Unit(Point3D v) {
    const float n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return Point3D{v.x / n, v.y / n, v.z / n};
}

bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class OcclusionTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        PaletR[10] = RGBColor{65535, 32768, 0};     // amber glass
        PaletR[11] = RGBColor{0, 65535, 65535};     // cyan glass
        PaletR[12] = RGBColor{32768, 32768, 32768}; // a grey translucent sheet
        PaletR[13] = RGBColor{0, 0, 0};
        multLum = 1.0f;
    }

    // A horizontal square face of side s centred on (cx, cy) at height z.
    static int32_t Slab(float cx, float cy, float z, float s) {
        const float h = s / 2;
        return MakeFace(
            {Pt(cx - h, cy - h, z), Pt(cx + h, cy - h, z), Pt(cx + h, cy + h, z), Pt(cx - h, cy + h, z)});
    }
    // A square hole of side s centred on (cx, cy) in horizontal face f at height z.
    static int32_t SquareHole(int32_t f, float cx, float cy, float z, float s, int32_t col, float trsp = 1,
                              float thic = 0, float exco = 0) {
        const float h = s / 2;
        const int32_t hole = MakeHole(
            f, {Pt(cx - h, cy - h, z), Pt(cx + h, cy - h, z), Pt(cx + h, cy + h, z), Pt(cx - h, cy + h, z)},
            col);
        Hole[hole].trsp = trsp;
        Hole[hole].thic = thic;
        Hole[hole].exco = exco;
        return hole;
    }

    // Appends an object of the given type whose mini-faces are the given vertex lists (3 or 4
    // point numbers each), visible, use 0.
    static int32_t AddObjt(int32_t type, const std::vector<std::vector<int32_t>> &faces, int32_t nxy = 0,
                           int32_t nz = 0, float Rd = 0) {
        EXPECT_EQ(Objt.Resize(NObjt + 2), noErr);
        EXPECT_EQ(Mini.Resize(NMini + static_cast<int32_t>(faces.size()) + 1), noErr);
        const int32_t o = ++NObjt;
        OBJT &r = Objt[o];
        r = OBJT{};
        r.type = type;
        r.vis = 1;
        r.nxy = nxy;
        r.nz = nz;
        r.Rd = Rd;
        UcsToIdentity(&r.ucs);
        r.mini = NMini + 1;
        for (const std::vector<int32_t> &v : faces)
            BuildMini(&Mini[++NMini], v.data(), static_cast<int32_t>(v.size()), o);
        r.mend = NMini;
        return o;
    }

    // A quad mini-face list of the horizontal square of side s centred on (cx, cy) at height z.
    static std::vector<int32_t> Quad(float cx, float cy, float z, float s) {
        const float h = s / 2;
        return {Pt(cx - h, cy - h, z), Pt(cx + h, cy - h, z), Pt(cx + h, cy + h, z), Pt(cx - h, cy + h, z)};
    }

    // A luminaire whose body is one horizontal quad.
    static int32_t AddSorgBody(float cx, float cy, float z, float s) {
        const int32_t lum = MakeSorg(0);
        Sorg[lum].vis = 1;
        EXPECT_EQ(Mini.Resize(NMini + 2), noErr);
        const std::vector<int32_t> v = Quad(cx, cy, z, s);
        BuildMini(&Mini[++NMini], v.data(), 4, lum);
        Mini[NMini].ownT = kKindSorg;
        Sorg[lum].Bmini = Sorg[lum].Bmend = NMini;
        return lum;
    }

    // A query from a to b with the ray set from the segment.
    static VisQuery Query(const Point3D &a, const Point3D &b) {
        VisQuery q;
        q.ray = Unit(Point3D{a.x - b.x, a.y - b.y, a.z - b.z});
        return q;
    }

    // Answer of the index and of the scan for one segment; they must agree to the bit.
    static float Both(const Point3D &a, const Point3D &b, CGDC *colour = nullptr, VisQuery *given = nullptr) {
        VisQuery qi = given ? *given : Query(a, b), qs = qi;
        CGDC ci = colour ? *colour : CGDC{1, 1, 1}, cs = ci;
        const float ti = IsVisible(&a, &b, &ci, kEmitSorg, 0, &qi);
        const float ts = IsVisibleScan(&a, &b, &cs, kEmitSorg, 0, &qs);
        EXPECT_TRUE(SameBits(ti, ts)) << ti << " " << ts;
        if (ti > 0) {
            EXPECT_TRUE(SameBits(ci.r, cs.r) && SameBits(ci.g, cs.g) && SameBits(ci.b, cs.b));
        }
        if (colour) *colour = ci;
        if (given) *given = qi;
        return ti;
    }
};

TEST_F(OcclusionTest, HolesLetLightThroughAsTheyShould) {
    const int32_t f = Slab(0, 0, 100, 400);
    SquareHole(f, -100, 0, 100, 80, 0);          // empty opening
    SquareHole(f, 100, 0, 100, 80, 10, 0.8f, 0); // amber glass, no absorption
    SquareHole(f, 0, 120, 100, 80, -3);          // opaque pane
    FillBoxes();
    ASSERT_TRUE(OcclusionIndexReady());

    EXPECT_EQ(Both(Point3D{-100, 0, 300}, Point3D{-100, 0, 0}), 1.0f);
    CGDC light{1, 1, 1};
    EXPECT_FLOAT_EQ(Both(Point3D{100, 0, 300}, Point3D{100, 0, 0}, &light), 0.8f);
    CGDC glass;
    RGB2CGDC(&PaletR[10], &glass);
    EXPECT_FLOAT_EQ(light.r, glass.r);
    EXPECT_FLOAT_EQ(light.g, glass.g);
    EXPECT_FLOAT_EQ(light.b, glass.b);
    // Met at a grazing angle (|cos| below 0.3) the glass lets nothing through.
    EXPECT_EQ(Both(Point3D{100 - 1000, 0, 100 + 200}, Point3D{100 + 1000, 0, 100 - 200}), 0.0f);
    EXPECT_EQ(Both(Point3D{0, 120, 300}, Point3D{0, 120, 0}), 0.0f);     // opaque hole
    EXPECT_EQ(Both(Point3D{0, -120, 300}, Point3D{0, -120, 0}), 0.0f);   // the face itself
    EXPECT_EQ(Both(Point3D{500, 0, 300}, Point3D{500, 0, 0}), 1.0f);     // beside the face
    EXPECT_EQ(Both(Point3D{0, -120, 300}, Point3D{0, -120, 101}), 1.0f); // stops short of it
}

TEST_F(OcclusionTest, GlazingTransmissionAndSuccessivePanes) {
    const int32_t upper = Slab(0, 0, 200, 400), lower = Slab(0, 0, 100, 400);
    const int32_t h1 = SquareHole(upper, 0, 0, 200, 100, 10, 0.8f, 0.1f, 0.002f);
    SquareHole(lower, 0, 0, 100, 100, 11, 0.5f);
    FillBoxes();
    // Thick glass: trsp exp(-exco thic / 100 / |cos|).
    const Point3D a{0, 0, 300}, b{30, 0, 0};
    const Point3D ray = Unit(Point3D{a.x - b.x, a.y - b.y, a.z - b.z});
    float ragg[16] = {};
    ragg[6] = ray.x;
    ragg[7] = ray.y;
    ragg[8] = ray.z;
    const double c = std::fabs(ray.z);
    const float t1 = ExtTransparence(&Hole[h1], ragg);
    EXPECT_NEAR(t1, 0.8 * std::exp(-0.1 * 0.002 / 100 / c), 1e-6);
    // Both panes: the product, and both colours.
    CGDC light{1, 1, 1};
    EXPECT_FLOAT_EQ(Both(a, b, &light), t1 * 0.5f);
    EXPECT_FLOAT_EQ(light.r, 0.0f); // cyan after amber
    EXPECT_GT(light.g, 0.4f);
    // ExtTransparence: empty 1, opaque 0, grazing 0, no owner 0.
    HOLE h = Hole[h1];
    h.col = 0;
    EXPECT_EQ(ExtTransparence(&h, ragg), 1.0f);
    h.col = -1;
    EXPECT_EQ(ExtTransparence(&h, ragg), 0.0f);
    h = Hole[h1];
    const float flat[16] = {0, 0, 0, 0, 0, 0, 1, 0, 0.2f};
    EXPECT_EQ(ExtTransparence(&h, flat), 0.0f);
    h.ownN = 99;
    EXPECT_EQ(ExtTransparence(&h, ragg), 0.0f);
    (void)lower;
}

// The glazing dialog's defaults, 10 cm of glass of extinction 4 per metre: the light crosses 0.1 m
// of glass at normal incidence, exp(-0.4) = 0.670, and 0.2 m at 60 degrees, exp(-0.8) = 0.449;
// a pane of transmittance 0.9 passes 0.9 times that.
TEST_F(OcclusionTest, DefaultGlazingPassesWhatItsThicknessAndExtinctionGive) {
    const int32_t f = Slab(0, 0, 100, 400);
    const struct {
        float trsp, degrees;
        double expected;
    } cases[] = {{1.0f, 0, 0.670320}, {1.0f, 60, 0.449329}, {0.9f, 0, 0.603288}, {0.9f, 60, 0.404396}};
    const int32_t h = SquareHole(f, 0, 0, 100, 100, 10, 1.0f, 10.0f, 4.0f);
    for (const auto &k : cases) {
        Hole[h].trsp = k.trsp;
        const double a = k.degrees * 3.14159265358979323846 / 180.0;
        float ragg[16] = {};
        ragg[6] = static_cast<float>(std::sin(a));
        ragg[8] = static_cast<float>(std::cos(a));
        EXPECT_NEAR(ExtTransparence(&Hole[h], ragg), k.expected, 1e-5) << k.trsp << " at " << k.degrees;
    }
}

TEST_F(OcclusionTest, GridsHiddenFacesAndTheShotsOwnElementsNeverBlock) {
    const int32_t grid1 = Slab(0, 0, 100, 200), grid2 = Slab(0, 0, 110, 200);
    const int32_t hidden = Slab(0, 0, 120, 200), own = Slab(0, 0, 130, 200);
    Face[grid1].user = kUseGridUp;
    Face[grid2].user = kUseGridDown;
    Face[hidden].vis = 0;
    FillBoxes();
    const Point3D a{0, 0, 300}, b{0, 0, 0};
    EXPECT_EQ(Both(a, b), 0.0f); // the face `own`
    VisQuery q = Query(a, b);
    q.ELST = own;
    EXPECT_EQ(Both(a, b, nullptr, &q), 1.0f);
    q.ELST = 0;
    q.ELEN = own;
    EXPECT_EQ(Both(a, b, nullptr, &q), 1.0f);
}

TEST_F(OcclusionTest, TranslucentFacesTransmitWhenMetSteeply) {
    const int32_t sheet = Slab(0, 0, 100, 400);
    Face[sheet].user = kUseTranslucent;
    Face[sheet].colUP = 12;
    FillBoxes();
    CGDC grey;
    RGB2CGDC(&PaletR[12], &grey);
    CGDC light{1, 1, 1};
    EXPECT_FLOAT_EQ(Both(Point3D{0, 0, 300}, Point3D{0, 0, 0}, &light),
                    CGDCLuminance(grey.r, grey.g, grey.b));
    EXPECT_FLOAT_EQ(light.r, grey.r);
    EXPECT_EQ(Both(Point3D{-1000, 0, 250}, Point3D{1000, 0, -50}), 0.0f); // grazing
    Face[sheet].colUP = 13; // black: nothing passes, the sheet blocks
    EXPECT_EQ(Both(Point3D{0, 0, 300}, Point3D{0, 0, 0}), 0.0f);
}

TEST_F(OcclusionTest, LuminaireBodiesNeverBlockButAreRemembered) {
    const int32_t lum = AddSorgBody(0, 0, 100, 100);
    FillBoxes();
    const Point3D a{0, 0, 300}, b{0, 0, 0};
    EXPECT_EQ(Both(a, b), 1.0f);
    TheShot.ELST = TheShot.ELEN = 0;
    SetShotRay(&TheShot, Point3D{0, 0, 1});
    OBST_TYPE = 7; // bodies first
    EXPECT_EQ(IsVisible4Sorg(&a, &b, kEmitSky, 0), 1.0f);
    EXPECT_EQ(OBST_SORG, lum);
    EXPECT_EQ(OBST_TYPE, kObstSorg);
    // The emitting luminaire is not its own obstacle.
    OBST_SORG = 0;
    OBST_TYPE = 7;
    EXPECT_EQ(IsVisible4Sorg(&a, &b, kEmitSorg, lum), 1.0f);
    EXPECT_EQ(OBST_SORG, 0);
    EXPECT_EQ(IsVisible(&a, &b, nullptr, kEmitSky, 0), 1.0f);
}

TEST_F(OcclusionTest, ObjectsAreOpaqueAndTestedWithoutMemory) {
    const int32_t box1 = AddObjt(3, {Quad(0, 0, 100, 100), Quad(300, 0, 100, 100)});
    FillBoxes();
    OBST_OBJT = 0; // no calculation has run: nothing remembered
    TheShot.ELST = TheShot.ELEN = 0;
    const Point3D a{300, 0, 300}, b{300, 0, 0};
    EXPECT_EQ(IsVisible4Objt(&a, &b, nullptr), 0.0f);
    EXPECT_EQ(OBST_OBJT, box1);
    EXPECT_EQ(OBST_TYPE, kObstObjt);
    // A mini-face that is the receiving element does not shadow its own point.
    VisQuery q = Query(a, b);
    q.ELEN = NFace + Objt[box1].mend;
    EXPECT_EQ(Both(a, b, nullptr, &q), 1.0f);
    Objt[box1].user = 1; // a measuring object never blocks
    EXPECT_EQ(Both(a, b), 1.0f);
    Objt[box1].user = 0x20000; // only the low 16 bits are the use
    EXPECT_EQ(Both(a, b), 0.0f);
}

TEST_F(OcclusionTest, QuadricSurfaces) {
    // z = 0.001 (x^2 + y^2) within |x|, |y| <= 200, and a box behind it.
    const int32_t bowl = AddObjt(12, {Quad(0, 0, 0, 400)});
    Objt[bowl].sizeX = Objt[bowl].sizeY = 0.001f;
    Objt[bowl].Ry = Objt[bowl].Rz = 400;
    const int32_t wall = AddObjt(3, {Quad(600, 0, 20, 100)});
    FillBoxes();
    EXPECT_EQ(Both(Point3D{0, 0, 100}, Point3D{0, 0, -100}), 0.0f);      // vertical through it
    EXPECT_EQ(Both(Point3D{-150, 0, 100}, Point3D{150, 0, -100}), 0.0f); // slanted
    EXPECT_EQ(Both(Point3D{0, -150, 100}, Point3D{0, 150, -100}), 0.0f); // along y only
    EXPECT_EQ(Both(Point3D{-150, 0, 100}, Point3D{150, 0, 100}), 1.0f);  // above the bowl
    EXPECT_EQ(Both(Point3D{300, 0, 100}, Point3D{300, 0, -100}), 1.0f);  // beyond its limits
    // Missing the bowl, the segment is still blocked by the next object.
    EXPECT_EQ(Both(Point3D{600, 0, 100}, Point3D{600, 0, -100}), 0.0f);
    // A segment ending on the surface, its end the receiving element: the crossing at the end is
    // the surface's own point.
    VisQuery q = Query(Point3D{0, 0, 100}, Point3D{0, 0, 0});
    q.ELEN = NFace + Objt[bowl].mini;
    EXPECT_EQ(Both(Point3D{0, 0, 100}, Point3D{0, 0, 0}, nullptr, &q), 1.0f);
    // Emitter and receiving point both on the bowl: it is skipped.
    q = Query(Point3D{0, 0, 100}, Point3D{0, 0, -100});
    q.ELST = q.ELEN = NFace + Objt[bowl].mini;
    EXPECT_EQ(Both(Point3D{0, 0, 100}, Point3D{0, 0, -100}, nullptr, &q), 1.0f);
    (void)wall;
}

// A segment that crosses a face's plane within 0.01 cm outside its outline meets the face (light
// never slips through the joint of two faces); one that crosses it 0.02 cm out passes.
TEST_F(OcclusionTest, ASegmentThroughTheJointGapMeetsTheFace) {
    Slab(0, 0, 100, 200);
    FillBoxes();
    for (const float y : {-50.0f, 0.0f, 70.0f}) {
        EXPECT_EQ(Both(Point3D{100.005f, y, 300}, Point3D{100.005f, y, 0}), 0.0f) << y;
        EXPECT_EQ(Both(Point3D{-100.005f, y, 300}, Point3D{-100.005f, y, 0}), 0.0f) << y;
        EXPECT_EQ(Both(Point3D{y, 100.005f, 300}, Point3D{y, 100.005f, 0}), 0.0f) << y;
        EXPECT_EQ(Both(Point3D{100.02f, y, 300}, Point3D{100.02f, y, 0}), 1.0f) << y;
        EXPECT_EQ(Both(Point3D{y, -100.02f, 300}, Point3D{y, -100.02f, 0}), 1.0f) << y;
    }
}

// The way back of a segment exchanges its ends and the shot's elements: from a point above the
// bowl down to the surface's own point (the receiving element on the bowl) the light passes, and
// so does the light of that surface point back up (the emitter on the bowl), not stopped where it
// starts.
TEST_F(OcclusionTest, TheWayBackExchangesTheShotsElements) {
    const int32_t bowl = AddObjt(12, {Quad(0, 0, 0, 400)});
    Objt[bowl].sizeX = Objt[bowl].sizeY = 0.001f;
    Objt[bowl].Ry = Objt[bowl].Rz = 400;
    FillBoxes();
    const Point3D above{0, 0, 100}, on{0, 0, 0};
    VisQuery q = Query(above, on);
    q.ELEN = NFace + Objt[bowl].mini;
    q.back = true;
    EXPECT_EQ(IsVisible(&above, &on, nullptr, kEmitMini, 0, &q), 1.0f);
    EXPECT_EQ(q.seen, SegmentSeen::kClear);
    EXPECT_EQ(q.backSeen, SegmentSeen::kClear);
    // Through the bowl's other side (its receiving point beyond the surface) both ways stop.
    const Point3D below{0, 0, -100};
    VisQuery through = Query(above, below);
    through.back = true;
    EXPECT_EQ(IsVisible(&above, &below, nullptr, kEmitMini, 0, &through), 0.0f);
    EXPECT_EQ(through.seen, SegmentSeen::kBlocked);
    EXPECT_EQ(through.backSeen, SegmentSeen::kBlocked);
}

TEST_F(OcclusionTest, FlatRingObject) {
    // A ring of q = 8 sectors and nz = 2 rings between radii 200 and 100: mini-face (r, i) has
    // the vertices P(r, i), P(r, i + 1), P(r + 1, i + 1), P(r + 1, i).
    const int q = 8, nz = 2;
    const auto P = [](int r, int i) {
        const float radius = 200 - 50 * r, angle = 2 * 3.14159265f * i / 8;
        return Pt(radius * std::cos(angle), radius * std::sin(angle), 50);
    };
    std::vector<std::vector<int32_t>> minis;
    for (int r = 0; r < nz; ++r)
        for (int i = 0; i < q; ++i)
            minis.push_back({P(r, i), P(r, i + 1), P(r + 1, i + 1), P(r + 1, i)});
    const int32_t ring = AddObjt(9, minis, q, nz, 100);
    FillBoxes();
    EXPECT_EQ(Both(Point3D{150, 10, 100}, Point3D{150, 10, 0}), 0.0f); // through the ring
    EXPECT_EQ(Both(Point3D{10, 10, 100}, Point3D{10, 10, 0}), 1.0f);   // through its opening
    EXPECT_EQ(Both(Point3D{300, 0, 100}, Point3D{300, 0, 0}), 1.0f);   // outside it
    Objt[ring].Rd = 0;                                                 // no inner edge: a full disc
    EXPECT_EQ(Both(Point3D{10, 10, 100}, Point3D{10, 10, 0}), 0.0f);
    VisQuery on = Query(Point3D{150, 10, 100}, Point3D{150, 10, 0});
    on.ELEN = NFace + Objt[ring].mini + 3;
    EXPECT_EQ(Both(Point3D{150, 10, 100}, Point3D{150, 10, 0}, nullptr, &on), 1.0f);
}

TEST_F(OcclusionTest, ColumnObjects) {
    // Three columns of two stacked quads in the plane y = 0: column j spans x = 100 j .. 100 j + 80.
    const int q = 3, nz = 2;
    std::vector<std::vector<int32_t>> minis;
    for (int r = 0; r < nz; ++r)
        for (int j = 0; j < q; ++j) {
            const float x0 = 100.0f * j, x1 = x0 + 80, z0 = 100.0f * r, z1 = z0 + 100;
            minis.push_back({Pt(x0, 0, z0), Pt(x1, 0, z0), Pt(x1, 0, z1), Pt(x0, 0, z1)});
        }
    const int32_t cols = AddObjt(100000, minis, q, nz, 1);
    FillBoxes();
    EXPECT_EQ(Both(Point3D{140, -100, 150}, Point3D{140, 100, 150}), 0.0f); // column 1
    EXPECT_EQ(Both(Point3D{90, -100, 150}, Point3D{90, 100, 150}), 1.0f);   // between columns
    EXPECT_EQ(Both(Point3D{140, -100, 250}, Point3D{140, 100, 250}), 1.0f); // above
    // An emitter on column 1 does not shadow through its own column; column 2 still blocks.
    VisQuery on = Query(Point3D{140, -100, 150}, Point3D{140, 100, 150});
    on.ELST = NFace + Objt[cols].mini + 1 + q; // column 1, second row
    EXPECT_EQ(Both(Point3D{140, -100, 150}, Point3D{140, 100, 150}, nullptr, &on), 1.0f);
    on.ELST = NFace + Objt[cols].mini + 2;
    EXPECT_EQ(Both(Point3D{140, -100, 150}, Point3D{140, 100, 150}, nullptr, &on), 0.0f);
    Objt[cols].type = 200000;
    EXPECT_EQ(Both(Point3D{240, -100, 50}, Point3D{240, 100, 50}), 0.0f);
}

TEST_F(OcclusionTest, DamagedObjectRecordsAreTestedSafely) {
    std::vector<std::vector<int32_t>> minis;
    for (int i = 0; i < 6; ++i)
        minis.push_back(Quad(100.0f * i, 0, 50, 90));
    for (int32_t type : {9, 10, 11, 14, 100000, 200000}) {
        const int32_t o = AddObjt(type, minis, 3, 2);
        for (const auto &[nxy, nz] : {std::pair{2000000000, 2000000000}, std::pair{-5, 7}, std::pair{0, 0},
                                      std::pair{3, -2000000000}, std::pair{7, 3}}) {
            Objt[o].nxy = nxy;
            Objt[o].nz = nz;
            FillBoxes();
            Both(Point3D{20, 10, 200}, Point3D{20, 10, -200});
            Both(Point3D{-100, 10, 50.5f}, Point3D{700, 10, 49.5f});
        }
        Objt[o].mini = NMini + 50; // a run beyond the table
        Objt[o].mend = NMini + 60;
        FillBoxes();
        EXPECT_EQ(Both(Point3D{20, 10, 200}, Point3D{20, 10, -200}), 1.0f);
        Objt[o].vis = 0;
    }
}

TEST_F(OcclusionTest, FillBoxesBoundsEveryElement) {
    const int32_t f = Slab(0, 0, 100, 200);
    const int32_t o = AddObjt(3, {Quad(500, 0, 10, 20), Quad(600, 0, 30, 20)});
    const int32_t lum = AddSorgBody(-500, 0, 300, 40);
    FillBoxes();
    ASSERT_EQ(box.size(), static_cast<std::size_t>(NFace + NObjt + NSorg + 1));
    EXPECT_FLOAT_EQ(box[f].min.x, -100);
    EXPECT_FLOAT_EQ(box[f].max.y, 100);
    EXPECT_FLOAT_EQ(box[f].max.z, 100);
    const BOX3D &ob = box[static_cast<std::size_t>(NFace + o)];
    EXPECT_FLOAT_EQ(ob.min.x, 490);
    EXPECT_FLOAT_EQ(ob.max.x, 610);
    EXPECT_FLOAT_EQ(ob.min.z, 10);
    EXPECT_FLOAT_EQ(ob.max.z, 30);
    const BOX3D &sb = box[static_cast<std::size_t>(NFace + NObjt + lum)];
    EXPECT_FLOAT_EQ(sb.min.x, -520);
    EXPECT_FLOAT_EQ(sb.max.z, 300);
    FreeBoxes();
    EXPECT_TRUE(box.empty());
    EXPECT_FALSE(OcclusionIndexReady());
    // Memory short: no boxes, the scans run without them.
    Mem_FailResizesAfter(0);
    FillBoxes();
    EXPECT_TRUE(box.empty());
    Mem_Reset();
    EXPECT_EQ(Both(Point3D{0, 0, 300}, Point3D{0, 0, 0}), 0.0f);
    // The index alone failing leaves the boxes.
    Mem_FailResizesAfter(1);
    FillBoxes();
    EXPECT_FALSE(box.empty());
    EXPECT_FALSE(OcclusionIndexReady());
    Mem_Reset();
    // A model changed after FillBoxes is not queried through the stale index.
    FillBoxes();
    ASSERT_TRUE(OcclusionIndexReady());
    Slab(0, 0, 50, 100);
    EXPECT_FALSE(OcclusionIndexReady());
    EXPECT_EQ(Both(Point3D{0, 0, 60}, Point3D{0, 0, 0}), 0.0f);
}

// ---- Random scenes: the index against the scans ----

class RandomScene : public OcclusionTest {
protected:
    std::mt19937 rng{2024};
    float U(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    int I(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    // Point at local (u, v) of a frame with origin o and axes x, y.
    static Point3D At(const Point3D &o, const Point3D &x, const Point3D &y, float u, float v) {
        return Point3D{o.x + u * x.x + v * y.x, o.y + u * x.y + v * y.y, o.z + u * x.z + v * y.z};
    }

    void Build(int faces, int objects) {
        for (int n = 0; n < faces; ++n) {
            // A rectangle at a random place and orientation (some vertical, some horizontal).
            const Point3D o{U(-1000, 1000), U(-1000, 1000), U(-300, 300)};
            Point3D nrm = Unit(Point3D{U(-1, 1), U(-1, 1), U(-1, 1)});
            if (n % 5 == 0) nrm = Point3D{0, 0, 1};
            if (n % 5 == 1) nrm = Unit(Point3D{U(-1, 1), U(-1, 1), 0});
            Point3D x = std::fabs(nrm.z) < 0.9f ? Point3D{-nrm.y, nrm.x, 0} : Point3D{1, 0, 0};
            x = Unit(Point3D{x.x - nrm.x * (x.x * nrm.x + x.y * nrm.y + x.z * nrm.z),
                             x.y - nrm.y * (x.x * nrm.x + x.y * nrm.y + x.z * nrm.z),
                             x.z - nrm.z * (x.x * nrm.x + x.y * nrm.y + x.z * nrm.z)});
            Point3D y;
            Point3DCross(&nrm, &x, &y);
            const float w = U(100, 600), h = U(100, 600);
            const int32_t f = MakeFace({AppendPt3D(At(o, x, y, 0, 0)), AppendPt3D(At(o, x, y, w, 0)),
                                        AppendPt3D(At(o, x, y, w, h)), AppendPt3D(At(o, x, y, 0, h))});
            if (!f) continue;
            const int kind = I(0, 9);
            if (kind == 0) Face[f].user = kUseTranslucent, Face[f].colUP = I(0, 255);
            if (kind == 1) Face[f].user = I(1, 2);
            if (kind == 2) Face[f].vis = 0;
            // Up to three holes: empty, glazed or opaque, some overlapping.
            for (int k = I(0, 3); k > 0; --k) {
                const float u0 = U(0, w * 0.5f), v0 = U(0, h * 0.5f), du = U(w * 0.2f, w * 0.5f),
                            dv = U(h * 0.2f, h * 0.5f);
                const int c = I(0, 5);
                const int32_t col = c == 0 ? 0 : (c == 1 ? -I(1, 200) : I(1, 254));
                const int32_t hole = MakeHole(
                    f,
                    {AppendPt3D(At(o, x, y, u0, v0)), AppendPt3D(At(o, x, y, u0 + du, v0)),
                     AppendPt3D(At(o, x, y, u0 + du, v0 + dv)), AppendPt3D(At(o, x, y, u0, v0 + dv))},
                    col);
                Hole[hole].trsp = U(0.2f, 0.95f);
                Hole[hole].thic = U(0, 1);
                Hole[hole].exco = U(0, 0.01f);
            }
        }
        for (int n = 0; n < objects; ++n) {
            const Point3D c{U(-900, 900), U(-900, 900), U(-250, 250)};
            std::vector<std::vector<int32_t>> minis;
            const int count = I(1, 12);
            for (int k = 0; k < count; ++k) {
                const Point3D p{c.x + U(-150, 150), c.y + U(-150, 150), c.z + U(-150, 150)};
                const Point3D d1{U(-80, 80), U(-80, 80), U(-80, 80)}, d2{U(-80, 80), U(-80, 80), U(-80, 80)};
                std::vector<int32_t> v = {AppendPt3D(p),
                                          AppendPt3D(Point3D{p.x + d1.x, p.y + d1.y, p.z + d1.z}),
                                          AppendPt3D(Point3D{p.x + d2.x, p.y + d2.y, p.z + d2.z})};
                if (I(0, 1))
                    v.push_back(AppendPt3D(Point3D{p.x + d1.x + d2.x, p.y + d1.y + d2.y, p.z + d1.z + d2.z}));
                minis.push_back(v);
            }
            const int32_t types[] = {0, 3, 13, 9, 10, 11, 14, 12, 100000, 200000};
            const int32_t type = types[I(0, 9)];
            const int32_t o = AddObjt(type, minis, I(1, 4), I(1, 4), I(0, 1) ? 0.0f : 50.0f);
            if (type == 12) {
                Objt[o].ucs.OX = c.x;
                Objt[o].ucs.OY = c.y;
                Objt[o].ucs.OZ = c.z;
                Objt[o].sizeX = U(-0.005f, 0.005f);
                Objt[o].sizeY = U(-0.005f, 0.005f);
                Objt[o].sizeZ = U(-0.002f, 0.002f);
                Objt[o].Axy = U(-0.3f, 0.3f);
                Objt[o].Rx = U(-0.3f, 0.3f);
                Objt[o].Ry = U(100, 500);
                Objt[o].Rz = U(100, 500);
            }
            if (I(0, 9) == 0) Objt[o].vis = 0;
        }
        for (int n = 0; n < 5; ++n)
            AddSorgBody(U(-800, 800), U(-800, 800), U(-200, 200), U(20, 80));
    }

    // A random segment: between random points, from a far sun-like point, or nearly along a
    // face; with the shot's elements sometimes on faces or mini-faces.
    void Segment(Point3D *a, Point3D *b, VisQuery *q) {
        *b = Point3D{U(-1100, 1100), U(-1100, 1100), U(-350, 350)};
        const int kind = I(0, 5);
        if (kind == 0) {
            const Point3D d = Unit(Point3D{U(-1, 1), U(-1, 1), U(0.05f, 1)});
            *a = Point3D{1e7f * d.x, 1e7f * d.y, 1e7f * d.z};
        } else if (kind == 1 && NFace > 0) {
            // Grazing: from a point near a face's plane to another near it.
            const FACE &f = Face[I(1, NFace)];
            const Point3D o{f.ucs.OX, f.ucs.OY, f.ucs.OZ}, x{f.ucs.XX, f.ucs.XY, f.ucs.XZ},
                y{f.ucs.YX, f.ucs.YY, f.ucs.YZ};
            const Point3D n{f.ucs.ZX, f.ucs.ZY, f.ucs.ZZ};
            const Point3D p0 = At(o, x, y, U(-300, 300), U(-300, 300)),
                          p1 = At(o, x, y, U(0, 600), U(0, 600));
            const float s0 = U(-150, 150), s1 = -s0 * U(0.2f, 2);
            *a = Point3D{p0.x + s0 * n.x, p0.y + s0 * n.y, p0.z + s0 * n.z};
            *b = Point3D{p1.x + s1 * n.x, p1.y + s1 * n.y, p1.z + s1 * n.z};
        } else {
            *a = Point3D{U(-1100, 1100), U(-1100, 1100), U(-350, 350)};
        }
        *q = Query(*a, *b);
        const int owner = I(0, 4);
        if (owner == 1 && NFace > 0) q->ELST = I(1, NFace);
        if (owner == 2 && NFace > 0) q->ELEN = I(1, NFace);
        if (owner == 3 && NMini > 0) q->ELEN = NFace + I(1, NMini);
        if (owner == 4 && NMini > 0) q->ELST = NFace + I(1, NMini);
        q->memory =
            ObstacleMemory{I(0, 5), I(0, NFace + 2), I(0, NObjt + 2), I(0, NSorg + 2), I(0, NMini + 2)};
    }
};

TEST_F(RandomScene, IndexGivesTheScansAnswers) {
    Build(250, 50);
    FillBoxes();
    ASSERT_TRUE(OcclusionIndexReady());
    int blocked = 0, free = 0, partial = 0;
    for (int n = 0; n < 3000; ++n) {
        Point3D a, b;
        VisQuery q;
        Segment(&a, &b, &q);
        CGDC light{U(0, 2), U(0, 2), U(0, 2)};
        const float t = Both(a, b, &light, &q);
        if (t == 0)
            ++blocked;
        else if (t == 1)
            ++free;
        else
            ++partial;
        if (HasFailure()) {
            ADD_FAILURE() << "segment " << n;
            break;
        }
    }
    // The scenes exercise every outcome.
    EXPECT_GT(blocked, 300);
    EXPECT_GT(free, 300);
    EXPECT_GT(partial, 30);
}

// What a query says it found of its segment holds for every ray along it: a segment seen free is
// free, and one seen stopped stopped, whatever ray the query is given; glazing or a translucent
// face met makes the answer the ray's (kOther). Asked to look both ways, the query answers its own
// way to the bit as alone, and says of the other way (the ends and the shot's elements exchanged)
// what that way's own query finds.
TEST_F(RandomScene, WhatASegmentShowsHoldsForEveryRayAndBothWays) {
    Build(250, 50);
    FillBoxes();
    ASSERT_TRUE(OcclusionIndexReady());
    int clear = 0, stopped = 0, other = 0, backs = 0;
    for (int n = 0; n < 3000 && !HasFailure(); ++n) {
        Point3D a, b;
        VisQuery q;
        Segment(&a, &b, &q);
        VisQuery alone = q, both = q;
        both.back = true;
        CGDC ca{1, 0.5f, 0.25f}, cb = ca;
        const float t = IsVisible(&a, &b, &ca, kEmitMini, 0, &alone);
        const float tb = IsVisible(&a, &b, &cb, kEmitMini, 0, &both);
        EXPECT_TRUE(SameBits(t, tb)) << n;
        EXPECT_EQ(both.seen, alone.seen) << n;
        if (t > 0) {
            EXPECT_TRUE(SameBits(ca.r, cb.r) && SameBits(ca.g, cb.g) && SameBits(ca.b, cb.b)) << n;
        }
        // Another ray along the segment: the answer stays where the first said it holds for all.
        VisQuery turned = q;
        turned.ray = Unit(Point3D{U(-1, 1), U(-1, 1), U(-1, 1)});
        CGDC cr{1, 0.5f, 0.25f};
        const float tr = IsVisible(&a, &b, &cr, kEmitMini, 0, &turned);
        switch (alone.seen) {
        case SegmentSeen::kClear:
            ++clear;
            EXPECT_EQ(t, 1.0f) << n;
            EXPECT_TRUE(ca.r == 1.0f && ca.g == 0.5f && ca.b == 0.25f) << n;
            EXPECT_EQ(tr, 1.0f) << n;
            break;
        case SegmentSeen::kBlocked:
            ++stopped;
            EXPECT_EQ(t, 0.0f) << n;
            EXPECT_EQ(tr, 0.0f) << n;
            break;
        default:
            ++other;
            EXPECT_EQ(alone.seen, SegmentSeen::kOther) << n;
            break;
        }
        if (both.backSeen == SegmentSeen::kUnknown) continue;
        ++backs;
        VisQuery back = q;
        back.ELST = q.ELEN;
        back.ELEN = q.ELST;
        back.ray = Point3D{-q.ray.x, -q.ray.y, -q.ray.z};
        CGDC cback{1, 1, 1};
        const float tback = IsVisible(&b, &a, &cback, kEmitMini, 0, &back);
        if (both.backSeen == SegmentSeen::kClear) {
            EXPECT_EQ(back.seen, SegmentSeen::kClear) << n;
        }
        if (both.backSeen == SegmentSeen::kBlocked) {
            EXPECT_EQ(tback, 0.0f) << n;
        }
        if (both.backSeen == SegmentSeen::kOther) {
            EXPECT_NE(back.seen, SegmentSeen::kClear) << n;
        }
        if (back.seen == SegmentSeen::kClear) {
            EXPECT_EQ(both.backSeen, SegmentSeen::kClear) << n;
        }
    }
    EXPECT_GT(clear, 300);
    EXPECT_GT(stopped, 300);
    EXPECT_GT(other, 30);
    EXPECT_GT(backs, 1000);
}

TEST_F(RandomScene, NeitherTheMemoryNorTheBoxesChangeAResult) {
    Build(200, 40);
    FillBoxes();
    std::vector<Point3D> as, bs;
    std::vector<VisQuery> qs;
    for (int n = 0; n < 800; ++n) {
        Point3D a, b;
        VisQuery q;
        Segment(&a, &b, &q);
        as.push_back(a);
        bs.push_back(b);
        qs.push_back(q);
    }
    // One caller with a running memory, then fresh memories of every kind.
    VisQuery running;
    std::vector<float> first(as.size());
    std::vector<CGDC> firstColour(as.size(), CGDC{1, 1, 1});
    for (std::size_t i = 0; i < as.size(); ++i) {
        running.ELST = qs[i].ELST;
        running.ELEN = qs[i].ELEN;
        running.ray = qs[i].ray;
        first[i] = IsVisible(&as[i], &bs[i], &firstColour[i], kEmitSky, 0, &running);
    }
    for (std::size_t i = 0; i < as.size(); ++i) {
        for (const ObstacleMemory &m :
             {ObstacleMemory{0, 0, 0, 0}, ObstacleMemory{kObstObjt, NFace, NObjt, 1},
              ObstacleMemory{kObstSorg, 1, 1, NSorg}, qs[i].memory}) {
            VisQuery q = qs[i];
            q.memory = m;
            CGDC c{1, 1, 1};
            EXPECT_TRUE(SameBits(IsVisible(&as[i], &bs[i], &c, kEmitSky, 0, &q), first[i])) << i;
            VisQuery s = qs[i];
            s.memory = m;
            EXPECT_TRUE(SameBits(IsVisibleScan(&as[i], &bs[i], &c, kEmitSky, 0, &s), first[i])) << i;
        }
    }
    // Without boxes and index (allocation failed) the scans give the same answers.
    Mem_FailResizesAfter(0);
    FillBoxes();
    Mem_Reset();
    ASSERT_TRUE(box.empty());
    for (std::size_t i = 0; i < as.size(); ++i) {
        VisQuery q = qs[i];
        CGDC c{1, 1, 1};
        EXPECT_TRUE(SameBits(IsVisible(&as[i], &bs[i], &c, kEmitSky, 0, &q), first[i])) << i;
    }
}

TEST_F(RandomScene, ConcurrentCallersGetTheSingleThreadedAnswers) {
    Build(300, 60);
    FillBoxes();
    constexpr int kSegments = 1200;
    std::vector<Point3D> as(kSegments), bs(kSegments);
    std::vector<VisQuery> qs(kSegments);
    for (int n = 0; n < kSegments; ++n)
        Segment(&as[n], &bs[n], &qs[n]);
    std::vector<float> expected(kSegments);
    std::vector<CGDC> expectedColour(kSegments, CGDC{1, 1, 1});
    VisQuery one;
    for (int n = 0; n < kSegments; ++n) {
        one.ELST = qs[n].ELST;
        one.ELEN = qs[n].ELEN;
        one.ray = qs[n].ray;
        expected[n] = IsVisible(&as[n], &bs[n], &expectedColour[n], kEmitSky, 0, &one);
    }
    constexpr int kThreads = 4;
    std::vector<float> got(kSegments);
    std::vector<CGDC> gotColour(kSegments, CGDC{1, 1, 1});
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([&, t] {
            VisQuery mine; // each caller its own memory and scratch
            for (int n = t; n < kSegments; n += kThreads) {
                mine.ELST = qs[n].ELST;
                mine.ELEN = qs[n].ELEN;
                mine.ray = qs[n].ray;
                got[n] = IsVisible(&as[n], &bs[n], &gotColour[n], kEmitSky, 0, &mine);
            }
        });
    for (std::thread &w : workers)
        w.join();
    for (int n = 0; n < kSegments; ++n) {
        EXPECT_TRUE(SameBits(got[n], expected[n])) << n;
        if (expected[n] > 0) {
            EXPECT_TRUE(SameBits(gotColour[n].g, expectedColour[n].g)) << n;
        }
    }
}

} // namespace
