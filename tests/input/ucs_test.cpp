// User coordinate system: frames from vertex lists and from the selection, and the grid extent of
// a face in its own plane.
#include "../elementi/model_fixture.h"

#include "fGraf3D/3dSystems.h"

#include <cmath>
#include <functional>

namespace {

class UcsTest : public ModelTest {};

TEST_F(UcsTest, FrameFromVertexList) {
    const int32_t a = Pt(0, 0, 0), b = Pt(100, 0, 0), c = Pt(200, 0, 0), d = Pt(200, 100, 0);
    const int32_t e = Pt(300, 0, 0);
    struct Case {
        const char *what;
        std::vector<uint16_t> list;
        int32_t expected;
    } cases[] = {
        {"second, third collinear: uses the fourth",
         {4, uint16_t(a), uint16_t(b), uint16_t(c), uint16_t(d)},
         1},
        {"all collinear", {4, uint16_t(a), uint16_t(b), uint16_t(c), uint16_t(e)}, 0},
        {"two vertices", {2, uint16_t(a), uint16_t(b)}, 0},
        {"bad point number", {3, uint16_t(a), uint16_t(b), 999}, 0},
        {"damaged count past the 95 entries a list holds", {}, 1},
    };
    // 96 words, like every vertex list: count word 300, then 95 valid vertices.
    std::vector<uint16_t> &damaged = cases[4].list;
    damaged.push_back(300);
    for (int k = 0; k < 95; ++k)
        damaged.push_back(uint16_t(k % 2 ? c : (k % 4 ? d : a)));
    damaged.shrink_to_fit();
    for (const Case &c : cases) {
        Sys3D s{};
        s.OX = 42;
        EXPECT_EQ(SetUCSfromPts(c.list.data(), &s), c.expected) << c.what;
        if (c.expected) {
            EXPECT_FLOAT_EQ(s.XX, 1.0f) << c.what;
            EXPECT_FLOAT_EQ(s.ZZ, 1.0f) << c.what;
            EXPECT_FLOAT_EQ(s.OX, 0.0f) << c.what;
        } else {
            EXPECT_EQ(s.OX, 42.0f) << c.what << ": output untouched";
        }
    }
}

TEST_F(UcsTest, FollowedElementNumberStaysValidWhenElementsAreDeleted) {
    struct Kind {
        const char *what;
        int32_t kind;
        std::function<int32_t()> make;
        std::function<void(int32_t)> kill;
        std::function<int32_t()> count;
    } kinds[] = {
        {"face", kKindFace, [] { return MakeSquareFace(float(NFace) * 200, 0, 100); }, KillFace,
         [] { return NFace; }},
        {"object", kKindObjt, [] { return MakeObjt(2); }, KillObjt, [] { return NObjt; }},
        {"luminaire", kKindSorg, [] { return MakeSorg(1); }, KillSorg, [] { return NSorg; }},
    };
    for (const Kind &k : kinds) {
        ResetAllModelState();
        for (int n = 0; n < 4; ++n)
            k.make();
        Select(k.kind, {4});
        DoUCS(1);
        ucsF = k.kind == kKindFace ? 4 : 0;
        ASSERT_EQ(ucsN, 4) << k.what;
        k.kill(2); // element 4 moves into slot 2
        EXPECT_EQ(ucsT, k.kind) << k.what;
        EXPECT_EQ(ucsN, 2) << k.what << ": the followed element's new number";
        EXPECT_EQ(ucsF, k.kind == kKindFace ? 2 : 0) << k.what;
        k.kill(1); // element 3 moves into slot 1; the followed element 2 stays
        EXPECT_EQ(ucsN, 2) << k.what;
        const Sys3D frame = World;
        k.kill(2); // the followed element is the last one and goes
        EXPECT_EQ(k.count(), 1) << k.what;
        EXPECT_EQ(ucsT, 0) << k.what;
        EXPECT_EQ(ucsN, -1) << k.what << ": follows no element";
        EXPECT_EQ(ucsF, 0) << k.what;
        EXPECT_EQ(World.OX, frame.OX) << k.what << ": the frame stays";
    }
}

TEST_F(UcsTest, FrameFollowsTheFirstSelectedElement) {
    for (int i = 0; i < 7; ++i)
        MakeSquareFace(float(i) * 200, 0, 100);
    Face[7].ucs.OX = 7777;
    Face[2].ucs.OX = 2222;
    MakeHole(7, {Pt(1210, 10, 0), Pt(1220, 10, 0), Pt(1220, 20, 0)});
    MakeSorg(1);
    Sorg[1].Bucs.OX = 3333;
    MakeObjt(1);
    Objt[1].ucs.OX = 4444;
    struct Case {
        const char *what;
        std::vector<std::pair<int32_t, int32_t>> selection;
        int32_t ucsT, ucsN;
        float origin;
    } cases[] = {
        {"a hole of face 7", {{kKindHole, 1}}, kKindFace, 7, 7777},
        {"a face and a luminaire", {{kKindSorg, 1}, {kKindFace, 2}}, kKindFace, 2, 2222},
        {"a luminaire and an object", {{kKindObjt, 1}, {kKindSorg, 1}}, kKindSorg, 1, 3333},
        {"an object", {{kKindObjt, 1}}, kKindObjt, 1, 4444},
    };
    for (const Case &c : cases) {
        DoUCS(0);
        ClearSelection();
        for (auto [kind, n] : c.selection)
            Select(kind, {n});
        DoUCS(1);
        EXPECT_EQ(ucsT, c.ucsT) << c.what;
        EXPECT_EQ(ucsN, c.ucsN) << c.what;
        EXPECT_EQ(World.OX, c.origin) << c.what;
    }
    DoUCS(0);
    ClearSelection();
    DoUCS(1);
    EXPECT_EQ(ucsN, 0) << "nothing selected: nothing changes";
    EXPECT_EQ(World.XX, 1.0f);
}

TEST_F(UcsTest, ViewFrameLeavesOutTheEyeDistance) {
    // A view turned a quarter turn about z, with the eye 1000 cm away: the view UCS has the turned
    // axes and no depth offset, and the port keeps its offset afterwards.
    UcsToIdentity(&thePort3D.sys);
    thePort3D.sys.XX = 0;
    thePort3D.sys.XY = 1;
    thePort3D.sys.YX = -1;
    thePort3D.sys.YY = 0;
    thePort3D.sys.OZ = 1000;
    World.OX = 50; // the UCS origin 50 cm along world x
    Sys3D v{};
    EXPECT_EQ(SetViewUCS(&v), 1);
    EXPECT_EQ(thePort3D.sys.OZ, 1000.0f);
    EXPECT_NEAR(v.OZ, 0.0f, 1e-4f);
    EXPECT_NEAR(std::fabs(v.OX) + std::fabs(v.OY), 50.0f, 1e-3f);
    EXPECT_NEAR(std::fabs(v.XY), 1.0f, 1e-5f) << "the X axis is turned";
    EXPECT_NEAR(std::fabs(v.ZZ), 1.0f, 1e-5f);

    View = kViewResult; // in the result view the points are taken as they are
    EXPECT_EQ(SetViewUCS(&v), 1);
    EXPECT_FLOAT_EQ(v.XX, 1.0f);
    EXPECT_FLOAT_EQ(v.OX, 0.0f);
}

TEST_F(UcsTest, FaceLimitsInGridSteps) {
    // A 500 x 300 cm face with its plane origin at a corner.
    const int32_t f = MakeFace({Pt(0, 0, 0), Pt(500, 0, 0), Pt(500, 300, 0), Pt(0, 300, 0)});
    ASSERT_EQ(f, 1);
    struct Case {
        int32_t grid0, grid1, gridRes;
        int32_t result;
        int16_t left, right, top, bottom;
    } cases[] = {
        {100, 50, 0, 1, -100, 600, -100, 400},
        {120, 50, 0, 1, -120, 600, -120, 360},
        {50, 120, 1, 1, -120, 600, -120, 360},
        {100, -60, 1, 1, -100, 600, -60, 360}, // rectangular grid: 100 by 60
        {0, 0, 0, 0, 0, 0, 0, 0},              // no usable step
        {40000, 0, 0, 0, 0, 0, 0, 0},          // the widened extent leaves 16 bits
    };
    for (const Case &c : cases) {
        Face[f].grid0 = c.grid0;
        Face[f].grid1 = c.grid1;
        GridRes = c.gridRes;
        EXPECT_EQ(GetFaceLimits(&Face[f]), c.result) << c.grid0 << " " << c.grid1;
        if (!c.result) continue;
        EXPECT_EQ(Face[f].limL, c.left) << c.grid0;
        EXPECT_EQ(Face[f].limR, c.right) << c.grid0;
        EXPECT_EQ(Face[f].limT, c.top) << c.grid0;
        EXPECT_EQ(Face[f].limB, c.bottom) << c.grid0;
    }
}

TEST_F(UcsTest, FaceBeyondSixteenBitsHasNoLimits) {
    const int32_t f = MakeFace({Pt(0, 0, 0), Pt(40000, 0, 0), Pt(0, 300, 0)});
    ASSERT_EQ(f, 1);
    Face[f].grid0 = 100;
    EXPECT_EQ(GetFaceLimits(&Face[f]), 0);
    Face[f].ucs.OX = std::nanf("");
    EXPECT_EQ(GetFaceLimits(&Face[f]), 0);
}

} // namespace
