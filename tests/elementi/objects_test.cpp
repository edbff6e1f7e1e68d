// Object and mini-face record operations, and the field-group copy of luminaire records.
#include "model_fixture.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

// Each test fills records by hand, calls one operation directly and compares the resulting fields.
// The mini-face and limits tests first add world points with Pt and hand on the numbers it
// returns. Where an operation must leave a field alone or write it itself, the record is given a
// marker value beforehand, so both a stray write and a missing one show up.
class ObjectsTest : public ModelTest {};

TEST_F(ObjectsTest, CopyLeavesTheSpareShortsAndTheSlot) {
    for (int32_t full : {0, 1}) {
        OBJT a{}, b{};
        a.type = 7;
        a.layer = 3;
        a.refl = 0.5f;
        a.vis = 1;
        a.spare8 = 9;
        a.sizeX = 120;
        a.mini = 4;
        a.mend = 9;
        a.n2 = 33;
        a.spareShorts[0] = 11;
        std::strcpy(a.model, "vault");
        // The copy has to end the text itself: without a terminator in b, the strlen below would
        // run past the array.
        std::memset(a.longText, 'q', sizeof a.longText); // no terminator
        b.spareShorts[0] = 22;
        b.rgn = 5;
        ObjtToObjt(&a, &b, full);
        EXPECT_EQ(b.spareShorts[0], 22);
        EXPECT_EQ(b.rgn, 5u);
        EXPECT_EQ(b.type, 7);
        EXPECT_EQ(b.mend, 9);
        EXPECT_EQ(b.n2, 33);
        EXPECT_STREQ(b.model, "vault");
        EXPECT_EQ(std::strlen(b.longText), sizeof b.longText - 1);
        // These four fields cross only when full is set; otherwise b keeps the zeros it started
        // with.
        EXPECT_EQ(b.layer, full ? 3 : 0);
        EXPECT_EQ(b.refl, full ? 0.5f : 0.0f);
        EXPECT_EQ(b.spare8, full ? 9 : 0);
        EXPECT_EQ(b.vis, full ? 1 : 0);
    }
}

TEST_F(ObjectsTest, EqualObjtComparesTheParametersOnly) {
    OBJT a{};
    a.type = 6;
    a.sizeX = 10;
    // Sizes are compared exactly, with no tolerance: 10 against 10.0001 already counts as
    // different.
    struct Case {
        const char *what;
        void (*change)(OBJT &);
        int32_t expected;
    } cases[] = {
        {"use code and reflectance", [](OBJT &o) { o.user = 1, o.refl = 0.3f, o.layer = 2; }, 1},
        {"defining points and frame", [](OBJT &o) { o.n0 = 5, o.ucs.OX = 1; }, 1},
        {"size", [](OBJT &o) { o.sizeX = 10.0001f; }, 0},
        {"run", [](OBJT &o) { o.mend = 1; }, 0},
    };
    for (const Case &c : cases) {
        OBJT b = a;
        c.change(b);
        EXPECT_EQ(EqualObjt(&a, &b), c.expected) << c.what;
    }
    // Passing one record as both arguments shows that neither its address nor its bytes decide the
    // result.
    OBJT n = a;
    n.Rx = NAN;
    EXPECT_EQ(EqualObjt(&n, &n), 0) << "a NaN is never equal";
}

TEST_F(ObjectsTest, MiniFaceOfATriangle) {
    // Four filler points make the triangle's vertices numbers 5, 6 and 7, distinct from its vertex
    // count of 3.
    Pt(0, 0, 0);
    Pt(0, 0, 0);
    Pt(0, 0, 0);
    Pt(0, 0, 0);
    const int32_t a = Pt(0, 0, 0), b = Pt(30, 0, 0), c = Pt(0, 30, 0);
    // With a count of 3 the fourth entry must be ignored, so 999 may not turn up in n4.
    const int32_t idx[4] = {a, b, c, 999};
    MINI m;
    // The fill proves that the zeros checked below are written by BuildMini and not left over.
    std::memset(&m, 0x55, sizeof m);
    BuildMini(&m, idx, 3, 12);
    EXPECT_EQ(m.n0, 3);
    EXPECT_EQ(m.n1, 5);
    EXPECT_EQ(m.n3, 7);
    EXPECT_EQ(m.n4, 7) << "a triangle repeats its third vertex";
    EXPECT_EQ(m.n5_9[4], 0);
    EXPECT_EQ(m.ownN, 12);
    EXPECT_EQ(m.ownT, kKindObjt);
    EXPECT_EQ(m.side, 0);
    EXPECT_EQ(m.col, 0);
    // The origin is the mean of the vertices: (0 + 30 + 0) / 3 = 10 in x and in y.
    EXPECT_FLOAT_EQ(m.ucs.OX, 10);
    EXPECT_FLOAT_EQ(m.ucs.OY, 10);
    EXPECT_FLOAT_EQ(m.ucs.ZZ, 1);
}

TEST_F(ObjectsTest, LimitsAndQuadricHeight) {
    const int32_t a = Pt(5, -2, 7), b = Pt(-1, 4, 0);
    // Inverted limits let the first point replace both ends.
    Point3D lo{FLT_MAX, FLT_MAX, FLT_MAX}, hi{-FLT_MAX, -FLT_MAX, -FLT_MAX};
    // The first entry is the number of points that follow; a count of 0 leaves the limits
    // untouched.
    const uint16_t none[] = {0};
    MiniFaceGetLimits(none, &lo, &hi);
    EXPECT_EQ(lo.x, FLT_MAX);
    const uint16_t list[] = {2, uint16_t(a), uint16_t(b)};
    MiniFaceGetLimits(list, &lo, &hi);
    EXPECT_EQ(lo.x, -1.0f);
    EXPECT_EQ(lo.y, -2.0f);
    EXPECT_EQ(hi.z, 7.0f);

    OBJT q{};
    q.sizeX = 1;
    EXPECT_FLOAT_EQ(HyPar_Z(&q, 3, 5), 9);
    q = OBJT{};
    q.sizeZ = 2;
    q.Axy = 1;
    q.Rx = -1;
    // Here sizeZ weights x * y, Axy weights x and Rx weights y: 30 + 3 - 5 = 28.
    EXPECT_FLOAT_EQ(HyPar_Z(&q, 3, 5), 2 * 3 * 5 + 3 - 5);
}

TEST_F(ObjectsTest, LuminaireCopyByFieldGroup) {
    SORG a{}, b{};
    ASSERT_EQ(Sorg_Init(&a), 1);
    ASSERT_EQ(Sorg_Init(&b), 1);
    a.Bmini = 4;
    a.Bmend = 9;
    a.lumen = 2000;
    a.layer = 3;
    a.Bn0 = 17;
    std::strcpy(a.model, "Downlight");
    a.reserved[0] = 1;
    Sorg_Row(&a, 3)[90] = 42;
    struct Case {
        int32_t mask;
        bool run, lamp, layer, placement, photometry;
    } cases[] = {
        {kSorgRun, true, false, false, false, false},
        {kSorgLamp, false, true, false, false, false},
        {kSorgLamp | kSorgPhotometry, false, true, false, false, true},
        {kSorgAll, true, true, true, true, true},
    };
    for (const Case &c : cases) {
        SORG d = b;
        // The plain assignment makes d share b's rows, so a 42 copied by an earlier case would
        // still be there and hide a missing copy.
        Sorg_Row(&d, 3)[90] = 0;
        SorgToSorg(&a, &d, c.mask);
        EXPECT_EQ(d.Bmini == 4 && d.Bmend == 9, c.run) << c.mask;
        EXPECT_EQ(d.lumen == 2000, c.lamp) << c.mask;
        EXPECT_EQ(d.layer == 3, c.layer) << c.mask;
        EXPECT_EQ(d.Bn0 == 17, c.placement) << c.mask;
        EXPECT_EQ(std::strcmp(d.model, "Downlight") == 0, c.photometry) << c.mask;
        EXPECT_EQ(Sorg_Row(&d, 3)[90] == 42, c.photometry) << c.mask;
        EXPECT_EQ(d.reserved[0], 0) << "never copied";
        EXPECT_EQ(d.CAND, b.CAND) << "the rows stay the destination's own";
    }
    // Only a and b are flushed, since each d merely borrowed b's rows.
    Sorg_Flush(&a);
    Sorg_Flush(&b);
}

} // namespace
