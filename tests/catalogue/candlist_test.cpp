// The candela list and its elastic edit: the fade over the width, the continuation over the poles
// into the opposite plane, the bounds kept, the list texts, and the width dialog.
#include "catalogue/candlist.h"

#include "../elementi/model_fixture.h"

#include "dialogs/dialogframe.h"
#include "photometry/catalogue_store.h"
#include "platform/injector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using platform::controlID;

// Drives the candela table of the global smSorg, 36 planes 10 degrees apart with gamma 0 to 180 in
// each. Every test starts from a flat table of 100, so an edit shows up as a difference from that
// value.
class CandListTest : public ModelTest {
protected:
    // The table must be initialised before fill can write through its row pointers, and the list
    // texts are built last because they are made from the values. A failed ASSERT here keeps the
    // test body from running, though TearDown still runs.
    void SetUp() override {
        ModelTest::SetUp();
        ASSERT_EQ(Sorg_Init(&smSorg), 1);
        fill(100.0f);
        ASSERT_EQ(Cand_CFstrBuild(smSorg), 0);
    }
    void TearDown() override {
        Sorg_Flush(&smSorg);
        ModelTest::TearDown();
    }
    // Writes the table only. The list texts keep their old content until Cand_CFstrBuild or an
    // edit renews them.
    static void fill(float v) {
        for (int c = 0; c < kCandPlanes; ++c)
            for (int g = 0; g < kCandGammas; ++g)
                Sorg_Row(&smSorg, c)[g] = v;
    }
    static float at(int c, int g) { return Sorg_Row(&smSorg, c)[g]; }
    // A flat copy, plane after plane: gamma g of plane c lands at index c * 181 + g. Comparing two
    // copies shows whether anything in the table moved.
    static std::vector<float> table() {
        std::vector<float> t;
        for (int c = 0; c < kCandPlanes; ++c)
            t.insert(t.end(), Sorg_Row(&smSorg, c), Sorg_Row(&smSorg, c) + kCandGammas);
        return t;
    }
    // Every value that is not listed in changed still holds 100.
    static void expectOthersUnchanged(const std::vector<std::pair<int, int>> &changed) {
        for (int c = 0; c < kCandPlanes; ++c)
            for (int g = 0; g < kCandGammas; ++g) {
                bool listed = false;
                for (const auto &[cc, gg] : changed)
                    listed = listed || (cc == c && gg == g);
                if (!listed) {
                    ASSERT_EQ(at(c, g), 100.0f) << "plane " << c << " gamma " << g;
                }
            }
    }
};

TEST_F(CandListTest, TheListTextsOfATable) {
    Sorg_Row(&smSorg, 35)[180] = 12.345f;
    // The value was written straight into the table, so the texts have to be built again before
    // they can show it.
    ASSERT_EQ(Cand_CFstrBuild(smSorg), 0);
    EXPECT_EQ(CandDB_items, 181);
    ASSERT_EQ(CandDB_name.size(), 181u);
    EXPECT_EQ(CandDB_name[0][0], "100.0");
    EXPECT_EQ(CandDB_name[180][35], "12.3");
    // Each row is one gamma: cells 0 to 35 hold the planes' values and cell 36 the gamma itself.
    EXPECT_EQ(CandDB_name[180][36], "180");
    EXPECT_EQ(CandDB_name[7][36], "7");
    // A record that never went through Sorg_Init: the build returns 1 and also empties the list
    // left by the previous build.
    SORG bare{};
    EXPECT_EQ(Cand_CFstrBuild(bare), 1);
    EXPECT_EQ(CandDB_items, 0);
    EXPECT_TRUE(CandDB_name.empty());
}

TEST_F(CandListTest, TheChangeFadesOutOverTheWidth) {
    // Gamma 90 of plane C30 from 100 to 200 over 10 degrees: the whole change at the value, half
    // of it at half the width, none at the full width.
    ASSERT_EQ(Cand_ElasticEdit(&smSorg, 90, 3, 200.0f, 10), noErr);
    EXPECT_FLOAT_EQ(at(3, 90), 200.0f);
    EXPECT_FLOAT_EQ(at(3, 85), 150.0f);
    EXPECT_FLOAT_EQ(at(3, 95), 150.0f);
    EXPECT_FLOAT_EQ(at(3, 89), 190.0f);
    EXPECT_FLOAT_EQ(at(3, 81), 110.0f);
    EXPECT_FLOAT_EQ(at(3, 80), 100.0f);
    EXPECT_FLOAT_EQ(at(3, 100), 100.0f);
    std::vector<std::pair<int, int>> changed;
    // Distance 10 has weight 1 - 10/10 = 0, so gamma 80 and 100 keep their value and the changed
    // span ends at 81 and 99.
    for (int g = 81; g <= 99; ++g)
        changed.emplace_back(3, g);
    expectOthersUnchanged(changed);
    EXPECT_EQ(CandDB_name[85][3], "150.0") << "the list shows the changed values";
    EXPECT_EQ(CandDB_name[90][3], "200.0");
}

TEST_F(CandListTest, TheFadeContinuesOverThePoleIntoTheOppositePlane) {
    // Gamma 5 of plane C0 from 100 to 200 over 10 degrees.
    ASSERT_EQ(Cand_ElasticEdit(&smSorg, 5, 0, 200.0f, 10), noErr);
    EXPECT_FLOAT_EQ(at(0, 5), 200.0f);
    EXPECT_FLOAT_EQ(at(0, 4), 190.0f);
    EXPECT_FLOAT_EQ(at(0, 6), 190.0f);
    EXPECT_FLOAT_EQ(at(0, 0), 150.0f);
    EXPECT_FLOAT_EQ(at(18, 0), 150.0f) << "gamma 0 is one direction for both planes";
    // Gamma -g of C0 is gamma g of C180, at distance 5 + g from the edit. For g = 1 that gives 100
    // + 100 * (1 - 6/10) = 140; g = 5 is at the full width and stays at 100.
    const float opposite[] = {140.0f, 130.0f, 120.0f, 110.0f};
    for (int g = 1; g <= 4; ++g)
        EXPECT_FLOAT_EQ(at(18, g), opposite[g - 1]) << "C180 gamma " << g;
    EXPECT_FLOAT_EQ(at(0, 15), 100.0f);
    EXPECT_FLOAT_EQ(at(18, 5), 100.0f);
    std::vector<std::pair<int, int>> changed;
    for (int g = 0; g <= 14; ++g)
        changed.emplace_back(0, g);
    for (int g = 0; g <= 4; ++g)
        changed.emplace_back(18, g);
    expectOthersUnchanged(changed);

    // Over the upper pole: gamma 178 of plane C200 (opposite C20) from 100 to 0 over 5.
    fill(100.0f);
    // Index 20 is C200 and its opposite is (20 + 18) mod 36 = 2. The change is -100, so gamma 179
    // becomes 100 - 100 * 4/5 = 20, and the step to 181 lands in plane 2 at 360 - 181 = 179.
    ASSERT_EQ(Cand_ElasticEdit(&smSorg, 178, 20, 0.0f, 5), noErr);
    EXPECT_FLOAT_EQ(at(20, 178), 0.0f);
    EXPECT_FLOAT_EQ(at(20, 179), 20.0f);
    EXPECT_FLOAT_EQ(at(20, 180), 40.0f);
    EXPECT_FLOAT_EQ(at(2, 180), 40.0f);
    EXPECT_FLOAT_EQ(at(2, 179), 60.0f) << "gamma 181 of C200 is gamma 179 of C20";
    EXPECT_FLOAT_EQ(at(2, 178), 80.0f);
    EXPECT_FLOAT_EQ(at(20, 175), 60.0f);
    EXPECT_FLOAT_EQ(at(20, 174), 80.0f);
    expectOthersUnchanged({{20, 174},
                           {20, 175},
                           {20, 176},
                           {20, 177},
                           {20, 178},
                           {20, 179},
                           {20, 180},
                           {2, 180},
                           {2, 179},
                           {2, 178}});
}

TEST_F(CandListTest, NarrowWidthsChangeOnlyTheValue) {
    // With width 1 the nearest neighbour is already at the full width. Width 0 is accepted too and
    // has the same result.
    for (int width : {0, 1}) {
        fill(100.0f);
        ASSERT_EQ(Cand_ElasticEdit(&smSorg, 60, 7, 250.5f, width), noErr);
        EXPECT_FLOAT_EQ(at(7, 60), 250.5f);
        expectOthersUnchanged({{7, 60}});
    }
}

TEST_F(CandListTest, WidthTwoChangesTheNeighboursByHalf) {
    ASSERT_EQ(Cand_ElasticEdit(&smSorg, 60, 7, 250.5f, 2), noErr);
    EXPECT_FLOAT_EQ(at(7, 60), 250.5f);
    // Half of the change: 100 + (250.5 - 100) / 2 = 175.25.
    EXPECT_FLOAT_EQ(at(7, 59), 175.25f);
    EXPECT_FLOAT_EQ(at(7, 61), 175.25f);
    expectOthersUnchanged({{7, 59}, {7, 60}, {7, 61}});
}

TEST_F(CandListTest, ValuesStayPossible) {
    // Lowering a peak to 0 over a wide width would take the low neighbours below 0.
    fill(10.0f);
    Sorg_Row(&smSorg, 0)[90] = 1000.0f;
    // The change is -1000, and at gamma 89 nine tenths of it would give 10 - 900 = -890, so the
    // result has to be held at 0.
    ASSERT_EQ(Cand_ElasticEdit(&smSorg, 90, 0, 0.0f, 10), noErr);
    for (float v : table())
        ASSERT_GE(v, 0.0f);
    EXPECT_FLOAT_EQ(at(0, 90), 0.0f);
    EXPECT_FLOAT_EQ(at(0, 80), 10.0f);

    // Refused requests change nothing.
    fill(100.0f);
    const std::vector<float> before = table();
    // Each row breaks one limit and is otherwise valid. 2.0e9 is finite, so it is refused for its
    // size alone.
    const struct {
        int gamma, plane;
        float value;
        int width;
    } refused[] = {
        {-1, 0, 5.0f, 10},
        {181, 0, 5.0f, 10},
        {5, 36, 5.0f, 10},
        {5, -1, 5.0f, 10},
        {5, 0, 5.0f, 91},
        {5, 0, 5.0f, -1},
        {5, 0, -1.0f, 10},
        {5, 0, std::numeric_limits<float>::quiet_NaN(), 10},
        {5, 0, std::numeric_limits<float>::infinity(), 10},
        {5, 0, 2.0e9f, 10},
    };
    for (const auto &r : refused)
        EXPECT_EQ(Cand_ElasticEdit(&smSorg, r.gamma, r.plane, r.value, r.width), paramErr)
            << r.gamma << " " << r.plane << " " << r.value << " " << r.width;
    // Also catches a stored NaN, since NaN never compares equal.
    EXPECT_EQ(table(), before);
}

TEST_F(CandListTest, TheWidthDialogEditsTheWorkingLuminaire) {
    EXPECT_EQ(SMnElasAng, 15);
    // The answers are queued first because the dialog runs inside Cand_CellEdited. The look comes
    // before the typing, so it sees the width the dialog opens with.
    platform::inject::look("SMphotoValues",
                           [](platform::WindowRef w) { EXPECT_EQ(DlgGetInt(w, controlID("nang", 3)), 15); });
    platform::inject::type("SMphotoValues", controlID("nang", 3), "10");
    platform::inject::command("SMphotoValues", platform::kCommandOK);
    // The text takes a decimal comma. A result of 1 means the edit was applied.
    EXPECT_EQ(Cand_CellEdited(5, 0, "200,0"), 1);
    EXPECT_EQ(SMnElasAng, 10);
    EXPECT_FLOAT_EQ(at(0, 5), 200.0f);
    EXPECT_FLOAT_EQ(at(18, 0), 150.0f);
    EXPECT_EQ(CandDB_name[4][0], "190.0");
    EXPECT_EQ(platform::inject::pending(), 0);
}

TEST_F(CandListTest, CancelOrARefusedValueRestoresTheCell) {
    const std::vector<float> before = table();
    platform::inject::command("SMphotoValues", platform::kCommandCancel);
    // A result of 2 means the edit was dropped and the cell shows the table's value again.
    EXPECT_EQ(Cand_CellEdited(5, 0, "300"), 2);
    EXPECT_EQ(CandDB_name[5][0], "100.0");
    EXPECT_EQ(table(), before);
    // A width beyond 90 keeps the dialog open; the cancel that follows changes nothing.
    platform::inject::type("SMphotoValues", controlID("nang", 3), "95");
    platform::inject::command("SMphotoValues", platform::kCommandOK);
    platform::inject::command("SMphotoValues", platform::kCommandCancel);
    EXPECT_EQ(Cand_CellEdited(5, 0, "300"), 2);
    // The refused 95 must not survive as the width the next dialog offers.
    EXPECT_EQ(SMnElasAng, 15);
    EXPECT_EQ(table(), before);
    // A value no luminaire can have gets no dialog.
    EXPECT_EQ(Cand_CellEdited(5, 0, "-20"), 2);
    EXPECT_EQ(CandDB_name[5][0], "100.0");
    EXPECT_EQ(table(), before);
    EXPECT_EQ(platform::inject::pending(), 0);
    // Row 181 lies past the last gamma, so there is no cell to restore and the result is paramErr
    // instead of 2.
    EXPECT_EQ(Cand_CellEdited(181, 0, "20"), paramErr);
}

} // namespace
