// The reinforcement optimisation with the road figures given by the test: the worked example of
// the step rule, a luminance falling with the spacing, rounding, and the searches that fail
// (target never met, back at the start, no road, cancelled), each leaving the section and the
// user's project as they were.
#include "tunnel/toptim.h"

#include "tunnel/tbuild.h"

#include "../elementi/model_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class TunnelOptimTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        TunnelDef_StartupValues(&TDEF);
        TDEF.stepCount = 2;
        TDEF.lanes = 2;
        TDEF.laneWidth = 3.5f;
        TDEF.q0 = 0.07f;
        TDEF.maintenance = 0.8f;
        TDEF.rows[3] = Point3D{0, 2, 5};
        TDEF.rows[5] = Point3D{0, -2, 5};
        TunnelStep &st = TDEF.steps[1];
        st.lReq = 10;
        st.spacing = 10;
        st.rowOn[3] = st.rowOn[5] = 1;
        st.rowsUsed = 2;
        st.uo = 0.4f;
        st.ul = 0.7f;
        ASSERT_EQ(Sorg_Init(&tunnel::tSorg), 1);
        // The user's project: one face that must survive every search.
        Pt(0, 0, 0), Pt(100, 0, 0), Pt(100, 100, 0), Pt(0, 100, 0);
        ASSERT_EQ(Face.Resize(2), noErr);
        NFace = 1;
        Face[1].vertices[0] = 4;
        for (uint16_t k = 1; k <= 4; ++k)
            Face[1].vertices[k] = k;
    }
    // Road figures from a script of mean luminances; records the trial spacings (the test road's
    // length) and the luminaires of each trial.
    TunnelOptimHooks scripted(std::vector<float> lm) {
        TunnelOptimHooks h;
        h.evaluate = [this, lm](float *Lm, float *Uo, float *Ul) {
            spacings.push_back(P(Face[1].vertices[2]).x - P(Face[1].vertices[1]).x);
            luminaires.push_back(NSorg);
            *Lm = lm[std::min(spacings.size(), lm.size()) - 1];
            *Uo = 45;
            *Ul = 80;
            return 0;
        };
        return h;
    }
    void expectUserProject() const {
        EXPECT_EQ(NFace, 1);
        EXPECT_EQ(NSorg, 0);
        EXPECT_FLOAT_EQ(P(Face[1].vertices[3]).y, 100);
    }
    std::vector<float> spacings;
    std::vector<int32_t> luminaires;
};

TEST_F(TunnelOptimTest, WorkedExampleSettlesOnElevenAndAHalfMetres) {
    // Two rows: the first step is 0.3 sp = 300 cm; 1.3 moves on, 0.9 reverses and halves.
    const TunnelOptimResult r = Tunnel_RinfOptimize(1, scripted({13, 9, 10.04f}));
    EXPECT_EQ(r.status, TunnelOptimStatus::kAccepted);
    EXPECT_EQ(r.iterations, 3);
    EXPECT_EQ(spacings, (std::vector<float>{1000, 1300, 1150}));
    EXPECT_EQ(luminaires, (std::vector<int32_t>{14, 14, 14}));
    EXPECT_FLOAT_EQ(TDEF.steps[1].spacing, 11.5f);
    EXPECT_FLOAT_EQ(TDEF.steps[1].lCalc, 10.04f);
    EXPECT_FLOAT_EQ(TDEF.steps[1].uo, 0.45f);
    EXPECT_FLOAT_EQ(TDEF.steps[1].ul, 0.8f);
    expectUserProject();
    // The section as it was, for the caller to put back.
    EXPECT_FLOAT_EQ(r.before.spacing, 10);
    EXPECT_FLOAT_EQ(r.before.uo, 0.4f);
}

TEST_F(TunnelOptimTest, ConvergesWhenTheLuminanceFallsWithTheSpacing) {
    TDEF.steps[1].lReq = 8;
    TunnelOptimHooks h;
    h.evaluate = [](float *Lm, float *Uo, float *Ul) {
        const float sp = P(Face[1].vertices[2]).x - P(Face[1].vertices[1]).x;
        *Lm = 10000 / sp;
        *Uo = *Ul = 50;
        return 0;
    };
    const TunnelOptimResult r = Tunnel_RinfOptimize(1, h);
    ASSERT_EQ(r.status, TunnelOptimStatus::kAccepted);
    // 1 <= 10000 / (8 sp) <= 1.01: sp from 1237.6 to 1250 cm, stored rounded down to 10 cm.
    EXPECT_GE(TDEF.steps[1].lCalc, 8);
    EXPECT_LE(TDEF.steps[1].lCalc, 8.08f);
    EXPECT_GE(TDEF.steps[1].spacing, 12.3f - 1e-4f);
    EXPECT_LE(TDEF.steps[1].spacing, 12.5f + 1e-4f);
}

TEST_F(TunnelOptimTest, FirstTrialInTheBandRoundsDownToTenCentimetres) {
    TDEF.steps[1].spacing = 10.37f;
    TDEF.steps[1].lReq = 10;
    const TunnelOptimResult r = Tunnel_RinfOptimize(1, scripted({10.05f}));
    EXPECT_EQ(r.status, TunnelOptimStatus::kAccepted);
    EXPECT_EQ(r.iterations, 1);
    EXPECT_NEAR(TDEF.steps[1].spacing, 10.3f, 1e-5);
}

TEST_F(TunnelOptimTest, FailedSearchesLeaveTheSectionAndTheProject) {
    struct Case {
        const char *what;
        std::vector<float> lm;
        float permanent; // section 0's computed luminance
        TunnelOptimStatus status;
        int32_t iterations;
    };
    const Case cases[] = {
        {"never enough light", {5}, 0, TunnelOptimStatus::kExhausted, 20},
        {"section 0 alone too bright", {0}, 20, TunnelOptimStatus::kExhausted, 20},
        // 1.3 -> 1300, 0.9 -> 1150, 0.9 -> 1000: back at the start, whose trial missed.
        {"back at the start", {13, 9, 9}, 0, TunnelOptimStatus::kReturned, 3},
    };
    for (const Case &c : cases) {
        SetUp();
        spacings.clear();
        TDEF.steps[0].lCalc = c.permanent;
        const TunnelStep before = TDEF.steps[1];
        const TunnelOptimResult r = Tunnel_RinfOptimize(1, scripted(c.lm));
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(r.iterations, c.iterations) << c.what;
        EXPECT_EQ(std::memcmp(&TDEF.steps[1], &before, sizeof before), 0) << c.what;
        expectUserProject();
    }
}

TEST_F(TunnelOptimTest, NoRoadCancelAndUnusableSectionsStop) {
    TunnelOptimHooks noRoad;
    noRoad.evaluate = [](float *, float *, float *) { return 1; };
    EXPECT_EQ(Tunnel_RinfOptimize(1, noRoad).status, TunnelOptimStatus::kNoRoad);
    TunnelOptimHooks cancel = scripted({5});
    cancel.poll = [](int32_t, float, const char *) { return true; };
    EXPECT_EQ(Tunnel_RinfOptimize(1, cancel).status, TunnelOptimStatus::kCancelled);
    expectUserProject();
    const struct {
        const char *what;
        void (*change)(TunnelDef &);
    } refused[] = {
        {"spacing 0", [](TunnelDef &t) { t.steps[1].spacing = 0; }},
        {"no required luminance", [](TunnelDef &t) { t.steps[1].lReq = 0; }},
        {"no rows", [](TunnelDef &t) { t.steps[1].rowsUsed = 0; }},
        {"section beyond the count", [](TunnelDef &t) { t.stepCount = 0; }},
    };
    for (const auto &c : refused) {
        SetUp();
        c.change(TDEF);
        EXPECT_EQ(Tunnel_RinfOptimize(1, scripted({10})).status, TunnelOptimStatus::kRefused) << c.what;
    }
}

TEST(TunnelOptimProgress, SpacingAndRows) {
    EXPECT_EQ(Tunnel_OptimProgressText(50, 2), "0.50m ||");
    EXPECT_EQ(Tunnel_OptimProgressText(1230, 1), " 12m |");
    EXPECT_EQ(Tunnel_OptimProgressText(12345, 3), "123m |||");
}

} // namespace

namespace {

// The row count of a section steps through the symmetric patterns: one row fewer when the spacing
// is at least the minimum and the luminance more than half again the requirement, one more when
// the spacing is below the minimum; beyond 1..9 rows a beep and status 21 with the section as it was.
TEST_F(TunnelOptimTest, CheckStepWalksTheRowPatterns) {
    const int16_t patterns[10][9] = {
        {0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 1, 0, 0, 0, 0}, {0, 0, 0, 1, 0, 1, 0, 0, 0},
        {0, 0, 1, 0, 1, 0, 1, 0, 0}, {0, 1, 0, 1, 0, 1, 0, 1, 0}, {1, 0, 1, 0, 1, 0, 1, 0, 1},
        {0, 1, 1, 1, 0, 1, 1, 1, 0}, {1, 1, 1, 0, 1, 0, 1, 1, 1}, {1, 1, 1, 1, 0, 1, 1, 1, 1},
        {1, 1, 1, 1, 1, 1, 1, 1, 1},
    };
    TDEF.minSpacing = 4.0f;
    TunnelStep &step = TDEF.steps[2];
    step.rowsUsed = 1;
    std::memcpy(step.rowOn, patterns[1], sizeof step.rowOn);
    const float narrow = 399.0f, wide = 400.0f;
    int16_t status = 7;
    // Neither case: nothing, status untouched.
    EXPECT_EQ(Tunnel_RinfCheckStep(2, 1.5f, &wide, &status), 0);
    EXPECT_EQ(status, 7);
    EXPECT_EQ(step.rowsUsed, 1);
    for (int rows = 2; rows <= 9; ++rows) {
        EXPECT_EQ(Tunnel_RinfCheckStep(2, 0.5f, &narrow, &status), 1);
        EXPECT_EQ(status, 0);
        ASSERT_EQ(step.rowsUsed, rows);
        EXPECT_EQ(std::memcmp(step.rowOn, patterns[rows], sizeof step.rowOn), 0) << rows << " rows";
    }
    Alerts_Reset();
    EXPECT_EQ(Tunnel_RinfCheckStep(2, 0.5f, &narrow, &status), 2);
    EXPECT_EQ(status, 21);
    EXPECT_EQ(BeepCount(), 1);
    EXPECT_EQ(step.rowsUsed, 9);
    for (int rows = 8; rows >= 1; --rows) {
        EXPECT_EQ(Tunnel_RinfCheckStep(2, 1.6f, &wide, &status), -1);
        EXPECT_EQ(status, 0);
        ASSERT_EQ(step.rowsUsed, rows);
        EXPECT_EQ(std::memcmp(step.rowOn, patterns[rows], sizeof step.rowOn), 0) << rows << " rows";
    }
    EXPECT_EQ(Tunnel_RinfCheckStep(2, 1.6f, &wide, &status), -2);
    EXPECT_EQ(status, 21);
    EXPECT_EQ(BeepCount(), 2);
    EXPECT_EQ(step.rowsUsed, 1);
    EXPECT_EQ(std::memcmp(step.rowOn, patterns[1], sizeof step.rowOn), 0);
}

} // namespace
