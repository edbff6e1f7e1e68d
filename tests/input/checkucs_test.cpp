// The planarity check of the faces before a calculation: the 2 cm tolerance, the repair of a
// stray point onto the face's plane (the old point kept for the elements that share it), and the
// answer "No".
#include "../elementi/model_fixture.h"

#include "fGraf3D/3dSystems.h"

#include <cmath>

namespace {

class CheckUcsTest : public ModelTest {
protected:
    // A 200 cm square in the plane z = 0 (its frame built from its first corners) whose fourth
    // corner, (0, 200), is then lifted by `lift` cm.
    int32_t LiftedSquare(float lift) {
        const int32_t f = MakeSquareFace(0, 0, 200);
        EXPECT_GT(f, 0);
        SetWorldPoint(Face[f].vertices[4], Point3D{0, 200, lift});
        return f;
    }
    static float OffPlane(int32_t f, int k) {
        const Point3D p = P(Face[f].vertices[k]);
        const Sys3D &s = Face[f].ucs;
        return s.ZX * p.x + s.ZY * p.y + s.ZZ * p.z + s.ZD;
    }
};

TEST_F(CheckUcsTest, APointWithinTwoCentimetresPassesBeyondItIsOffered) {
    struct Case {
        float lift;
        int alerts;
    } cases[] = {{1.5f, 0}, {-1.5f, 0}, {2.5f, 1}, {-2.5f, 1}};
    for (const Case c : cases) {
        ResetAllModelState();
        const int32_t f = LiftedSquare(c.lift);
        Alerts_SetCautionAnswer(1);
        EXPECT_EQ(CheckElementsUCS(), 1) << c.lift;
        EXPECT_EQ(AlertCount(), c.alerts) << c.lift;
        if (c.alerts) {
            EXPECT_STREQ(LastAlertKey(), "Error19");
        }
        EXPECT_LE(std::fabs(OffPlane(f, 4)), 2.0f) << c.lift;
    }
}

TEST_F(CheckUcsTest, OkMovesTheFacesVertexOntoItsPlaneAndKeepsTheOldPointForOthers) {
    const int32_t f = LiftedSquare(30);
    const int32_t stray = Face[f].vertices[4];
    const int32_t line = MakeLine(Face[f].vertices[1], stray); // shares the stray point
    const int32_t before = NPunt;
    Alerts_SetCautionAnswer(1);
    EXPECT_EQ(CheckElementsUCS(), 1);
    EXPECT_EQ(AlertCount(), 1);
    const int32_t moved = Face[f].vertices[4];
    EXPECT_NE(moved, stray);
    EXPECT_EQ(NPunt, before + 1);
    EXPECT_NEAR(OffPlane(f, 4), 0.0f, 0.01f);
    EXPECT_NEAR(P(moved).x, 0.0f, 0.01f);
    EXPECT_NEAR(P(moved).y, 200.0f, 0.01f);
    EXPECT_NEAR(P(moved).z, 0.0f, 0.01f);
    EXPECT_EQ(Lin_[line].n1, stray);
    EXPECT_FLOAT_EQ(P(stray).z, 30.0f);
    // Checked again, the face passes without a question.
    EXPECT_EQ(CheckElementsUCS(), 1);
    EXPECT_EQ(AlertCount(), 1);
}

TEST_F(CheckUcsTest, TheProjectionReusesAnEqualPointAndEveryStrayPointIsAsked) {
    const int32_t f = LiftedSquare(10);
    const int32_t onPlane = Pt(0, 200, 0); // where the projection falls
    SetWorldPoint(Face[f].vertices[3], Point3D{200, 200, -5});
    const int32_t before = NPunt;
    Alerts_SetCautionAnswer(1);
    EXPECT_EQ(CheckElementsUCS(), 1);
    EXPECT_EQ(AlertCount(), 2);
    EXPECT_EQ(Face[f].vertices[4], onPlane);
    EXPECT_EQ(NPunt, before + 1);
    EXPECT_NEAR(OffPlane(f, 3), 0.0f, 0.01f);
}

TEST_F(CheckUcsTest, NoStopsAtOnceAndChangesNothing) {
    const int32_t a = LiftedSquare(10);
    const int32_t b = MakeSquareFace(500, 0, 200);
    SetWorldPoint(Face[b].vertices[4], Point3D{500, 200, 10});
    const uint16_t strayA = Face[a].vertices[4], strayB = Face[b].vertices[4];
    const int32_t before = NPunt;
    Alerts_SetCautionAnswer(2);
    EXPECT_EQ(CheckElementsUCS(), 2);
    EXPECT_EQ(AlertCount(), 1) << "stops at the first refusal";
    EXPECT_EQ(Face[a].vertices[4], strayA);
    EXPECT_EQ(Face[b].vertices[4], strayB);
    EXPECT_EQ(NPunt, before);
}

} // namespace
