// The reinforcement optimisation with the road figures given by the test: the worked example of
// the step rule, a luminance falling with the spacing, rounding, a search that passes its starting
// spacing on its way, and the searches that fail (target never met, no road, cancelled), each
// leaving the section and the user's project as they were; and one real search, whose answer the
// open project's calculation settings do not change.
#include "tunnel/toptim.h"

#include "calc/calcsettings.h"
#include "calc/resultgrids_hold.h"
#include "photometry/catalogue.h"
#include "tunnel/tbuild.h"

#include "../elementi/model_fixture.h"
#include "../wizards/wizard_catalogue.h"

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

// The worked example again with section 0 found earlier at 7 cd/m2: a reinforcement section's
// trials add those 7 to its own luminaires' figures (6, 2, 3.04 make 13, 9, 10.04); searching
// section 0 itself again counts its trials alone.
TEST_F(TunnelOptimTest, OnlyAReinforcementSectionAddsThePermanentLighting) {
    const struct {
        int16_t section;
        std::vector<float> script;
    } cases[] = {{1, {6, 2, 3.04f}}, {0, {13, 9, 10.04f}}};
    for (const auto &c : cases) {
        TDEF.steps[0] = TDEF.steps[1];
        TDEF.steps[1].spacing = TDEF.steps[0].spacing = 10;
        TDEF.steps[0].lCalc = 7;
        spacings.clear();
        const TunnelOptimResult r = Tunnel_RinfOptimize(c.section, scripted(c.script));
        EXPECT_EQ(r.status, TunnelOptimStatus::kAccepted) << c.section;
        EXPECT_EQ(spacings, (std::vector<float>{1000, 1300, 1150})) << c.section;
        EXPECT_FLOAT_EQ(TDEF.steps[c.section].spacing, 11.5f) << c.section;
        EXPECT_NEAR(TDEF.steps[c.section].lCalc, 10.04f, 1e-5f) << c.section;
    }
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

// A search whose band lies just above its start passes the starting spacing again on its way:
// 5.9 m gives 4.08 cd/m2 for 4 required (2 % too bright), the band is 5.955 to 6.015 m. The
// steps (two rows: 0.3 sp = 177 cm) run 590, 767, 678.5, back to 590, 634.25, 612.125, 590 once
// more and 601.06, which is accepted and stored as 6.0 m: a return to the start is one more
// trial, neither an end nor an acceptance with the figures of another spacing.
TEST_F(TunnelOptimTest, ReturningToTheStartingSpacingGoesOn) {
    TDEF.steps[1].lReq = 4;
    TDEF.steps[1].spacing = 5.9f;
    TunnelOptimHooks h;
    h.evaluate = [this](float *Lm, float *Uo, float *Ul) {
        const float sp = P(Face[1].vertices[2]).x - P(Face[1].vertices[1]).x;
        spacings.push_back(sp);
        *Lm = 4.03f * 597 / sp;
        *Uo = *Ul = 50;
        return 0;
    };
    const TunnelOptimResult r = Tunnel_RinfOptimize(1, h);
    ASSERT_EQ(r.status, TunnelOptimStatus::kAccepted);
    ASSERT_EQ(spacings.size(), 8u);
    const float expected[] = {590, 767, 678.5f, 590, 634.25f, 612.125f, 590, 601.0625f};
    for (std::size_t k = 0; k < spacings.size(); ++k)
        EXPECT_NEAR(spacings[k], expected[k], 0.01f) << "trial " << k + 1;
    EXPECT_NEAR(TDEF.steps[1].spacing, 6.0f, 1e-5f);
    EXPECT_NEAR(TDEF.steps[1].lCalc, 4.03f * 597 / 601.0625f, 1e-4f);
    expectUserProject();
}

// The real search (direct light on the test road) with a catalogue luminaire gives the same
// spacing whatever the open project sets for its calculation: its luminaires switched off, the sun
// switched on, a graphic scale of 2 and a tiny influence limit change nothing, and the project
// keeps them afterwards. The desktop, whose project may hold any of them, and the command line,
// which starts from the preferences, thus get one answer.
TEST_F(TunnelOptimTest, TheProjectsCalculationSettingsDoNotChangeTheAnswer) {
    WizardCatalogue catalogue("tunnel.srg", {"T26 58W"});
    ASSERT_TRUE(catalogue.ok());
    ASSERT_EQ(Sorg_Load("tunnel.srg", 0, &tunnel::tSorg), noErr);
    TDEF.steps[0].spacing = 10;
    TDEF.steps[0].lReq = 1;
    TDEF.steps[0].rowOn[3] = TDEF.steps[0].rowOn[5] = 1;
    TDEF.steps[0].rowsUsed = 2;
    const TunnelStep start = TDEF.steps[0];
    const TunnelOptimResult plain = Tunnel_RinfOptimize(0);
    ASSERT_EQ(plain.status, TunnelOptimStatus::kAccepted);
    const TunnelStep found = TDEF.steps[0];
    EXPECT_NE(found.spacing, start.spacing);

    TDEF.steps[0] = start;
    SorgON[kSorgONLuminaires] = kSourceOff;
    SorgON[kSorgONSun] = kSourceOn;
    GScale = 2;
    Rmax = 1e-6f;
    const TunnelOptimResult r = Tunnel_RinfOptimize(0);
    ASSERT_EQ(r.status, TunnelOptimStatus::kAccepted);
    EXPECT_EQ(r.iterations, plain.iterations);
    EXPECT_FLOAT_EQ(TDEF.steps[0].spacing, found.spacing);
    EXPECT_FLOAT_EQ(TDEF.steps[0].lCalc, found.lCalc);
    EXPECT_FLOAT_EQ(TDEF.steps[0].uo, found.uo);
    EXPECT_EQ(SorgON[kSorgONLuminaires], kSourceOff);
    EXPECT_EQ(SorgON[kSorgONSun], kSourceOn);
    EXPECT_EQ(GScale, 2);
    EXPECT_EQ(Rmax, 1e-6f);
    expectUserProject();
}

// A calculated project keeps its results through a real search: the trials calculate their own
// test road in its place, and the project's grids, pass count and requested passes come back with
// its faces, so that the cells its faces name are the cells its results hold.
TEST_F(TunnelOptimTest, ACalculatedProjectKeepsItsResults) {
    WizardCatalogue catalogue("tunnel.srg", {"T26 58W"});
    ASSERT_TRUE(catalogue.ok());
    ASSERT_EQ(Sorg_Load("tunnel.srg", 0, &tunnel::tSorg), noErr);
    TDEF.steps[0].spacing = 10;
    TDEF.steps[0].lReq = 1;
    TDEF.steps[0].rowOn[3] = TDEF.steps[0].rowOn[5] = 1;
    TDEF.steps[0].rowsUsed = 2;
    // The user's face, made afresh with its plane, a 10 cm grid and results of 11 passes.
    NFace = 0;
    NPunt = 0;
    ASSERT_EQ(MakeSquareFace(0, 0, 100), 1);
    Face[1].grid0 = 10;
    Face[1].grid1 = -10;
    ASSERT_EQ(DimVectors(0), 1);
    const int32_t cells = FaceMaskDim;
    ASSERT_GT(cells, 0);
    Lux0[1] = CGDC{1, 2, 3};
    NReflex = 11;
    MaxNReflex = 11;

    ASSERT_EQ(Tunnel_RinfOptimize(0).status, TunnelOptimStatus::kAccepted);
    EXPECT_EQ(NFace, 1);
    EXPECT_EQ(FaceMaskDim, cells);
    EXPECT_EQ(Face[1].offset + int64_t(Face[1].columns) * Face[1].rows, int64_t(cells));
    EXPECT_EQ(ResultGrids_Check(), 1);
    EXPECT_EQ(NReflex, 11);
    EXPECT_EQ(MaxNReflex, 11);
    EXPECT_EQ(Lux0[1].g, 2);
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
