// What each re-emitter sees of every receiving point, kept from pass to pass: the passes with the
// records give the bits of the passes that test every pair, on models with obstructions (furniture,
// glazing, a translucent sheet, a vault over a road), on every thread count; within a memory bound
// that holds only some records the rest are tested every time, with the same bits, and the
// progress says so; a calculation that continues earlier passes of the same model uses them again,
// and one whose model changed meanwhile does not.
#include "calc_scene.h"

#include "calc/calcsettings.h"
#include "calc/occlusion.h"
#include "elementi/objects.h"
#include "elementi/tables.h"
#include "platform/localized.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The furnished room in 50 cm cells, with a glazed window and an open door in a partition between
// the tables and a translucent sheet over one of them: pairs stopped by furniture, pairs through
// glass (tested in every pass), pairs of cells shot both ways. Returns the door.
int32_t FurnishedScene() {
    scene::FurnishedRoomScene(50);
    const int32_t wall = scene::Rect({400, 150, 0}, {0, 300, 0}, {0, 0, 250}, 50, 50, scene::kHalfGrey);
    const int32_t window =
        scene::Opening(wall, {{400, 200, 100}, {400, 350, 100}, {400, 350, 200}, {400, 200, 200}}, 11, 0.8f);
    Hole[window].thic = 0.0f;
    const int32_t door =
        scene::Opening(wall, {{400, 380, 0}, {400, 440, 0}, {400, 440, 200}, {400, 380, 200}});
    PaletR[12] = RGBColor{50000, 50000, 50000};
    scene::Rect({200, 180, 150}, {100, 0, 0}, {0, 60, 0}, 25, 25, 12, kUseTranslucent);
    return door;
}

// A barrel vault 10 m long over a road 7 m wide (use 8, 1 m cells) with a measuring grid 10 cm
// above it (use 1), a box standing on the road and a translucent sign under the crown, lit by two
// downlights: the vault's crown takes its first light in the first reflection pass, and no
// surface is shot both ways, so that the fast path owes the plain one every bit.
void VaultScene() {
    const float L = 1000, W = 700, H = 500;
    OBJT vault{};
    vault.type = kObjtBarrel;
    vault.sizeZ = L;
    vault.Rx = H;
    vault.Ry = W / 2;
    vault.Rd = 2;
    vault.Rz = 90;
    vault.Axy = 180;
    vault.g0 = 100;
    vault.g1 = 50;
    vault.cUP = vault.cDN = scene::kHalfGrey;
    const Point3D pts[3] = {{-L / 2, 0, 0}, {-L / 2, 0, -100}, {-L / 2, 100, 0}};
    ASSERT_EQ(BuildObjt(vault, pts), 1);
    Objt[NObjt].vis = 1;
    const int32_t road =
        scene::Rect({-L / 2, -W / 2, 0}, {L, 0, 0}, {0, W, 0}, 100, 100, scene::kFloorGrey, kUseRoadC1);
    Face[road].qo = 0.1f;
    scene::Rect({-L / 2, -W / 2, 10}, {L, 0, 0}, {0, W, 0}, 100, 100, 0, kUseGridUp);
    scene::Block({100, -200, 0}, 300, 150, 180, scene::kHalfGrey);
    PaletR[12] = RGBColor{50000, 50000, 50000};
    scene::Rect({-200, -100, 380}, {150, 0, 0}, {0, 100, 0}, 50, 50, 12, kUseTranslucent);
    scene::Downlight({-250, 0, 420}, 8000.0f);
    scene::Downlight({250, 0, 420}, 8000.0f);
    SorgON[kSorgONLuminaires] = kSourceOn;
}

class PairVisibilityTest : public CalcSceneTest {
protected:
    void TearDown() override {
        Shoot_LimitVisibility(-1);
        CalcSceneTest::TearDown();
    }

    // The grids after the direct component and `passes` passes on `threads` workers, the records
    // allowed `bytes` (-1 the calculation's share, 0 none).
    std::vector<float> Run(int32_t passes, int32_t threads, int64_t bytes) {
        Shoot_LimitVisibility(bytes);
        if (FaceMaskDim >= 0) {
            EXPECT_EQ(EraseVectors(), 1);
        }
        EXPECT_EQ(Calculate(passes, threads).status, CalcRunStatus::kDone);
        return GridBits();
    }
};

struct Scene {
    const char *name;
    void (*build)();
};
void PrintTo(const Scene &s, std::ostream *out) {
    *out << s.name;
}
const Scene kScenes[] = {{"furnished room", [] { FurnishedScene(); }}, {"vault", VaultScene}};

class KeptVisibilityTest : public PairVisibilityTest, public ::testing::WithParamInterface<Scene> {};

// Four passes with the records and without, on one and on three workers: the same bits; and the
// records answer the tests of the later passes.
TEST_P(KeptVisibilityTest, GivesTheBitsOfTestingEveryPair) {
    GetParam().build();
    const std::vector<float> tested = Run(4, 3, 0);
    const ShootCounts testedCounts = Shoot_LastCounts();
    EXPECT_GT(testedCounts.visibilityTests, 0);
    for (const int32_t threads : {1, 3}) {
        const std::vector<float> kept = Run(4, threads, -1);
        EXPECT_TRUE(SameBits(kept, tested)) << threads << " threads";
        const ShootCounts counts = Shoot_LastCounts();
        // Only the pairs through glass and the translucent sheet are tested again.
        EXPECT_LT(counts.visibilityTests, testedCounts.visibilityTests / 4) << threads << " threads";
        EXPECT_GT(Shoot_VisibilityBytes(), 0u);
        EXPECT_EQ(Shoot_VisibilityRefused(), 0);
    }
}
INSTANTIATE_TEST_SUITE_P(Scenes, KeptVisibilityTest, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<Scene> &info) {
                             return std::string(info.param.name[0] == 'f' ? "FurnishedRoom" : "Vault");
                         });

// Where the fast path owes the plain one every bit (no surface shot both ways), the records,
// the mini-faces on their own planes, the road on lanes and the grid kernel give the plain path's
// bits on every lane width, on one worker and on several.
TEST_F(PairVisibilityTest, TheVaultsFastPassesGiveThePlainPathsBits) {
    VaultScene();
    Shoot_SetPlain(true);
    const std::vector<float> plain = Run(3, 2, 0);
    Shoot_SetPlain(false);
    for (const int32_t width : {16, 8, 1}) {
        Shoot_LimitLanes(width);
        for (const int32_t threads : {1, 3}) {
            const std::vector<float> fast = Run(3, threads, -1);
            const std::string what =
                std::to_string(width) + " lanes, " + std::to_string(threads) + " threads";
            EXPECT_TRUE(SameBits(fast, plain)) << what;
            EXPECT_GT(Shoot_LastCounts().kernelPairs, Shoot_LastCounts().plainPairs) << what;
            EXPECT_GT(Shoot_VisibilityBytes(), 0u) << what;
        }
    }
    Shoot_LimitLanes(0);
}

// With room for a few records, the emitters left without one are tested in every pass as before:
// the same bits, and the progress says how many there are.
TEST_F(PairVisibilityTest, EmittersBeyondTheMemoryBoundAreTestedEveryPassAndTheProgressSaysSo) {
    FurnishedScene();
    const std::vector<float> tested = Run(3, 2, 0);
    const std::vector<float> all = Run(3, 2, -1);
    const std::size_t full = Shoot_VisibilityBytes();
    ASSERT_GT(full, 0u);
    EXPECT_EQ(monitor.lastStage.find("worked out again"), std::string::npos) << monitor.lastStage;
    const std::vector<float> some = Run(3, 2, static_cast<int64_t>(full / 3));
    EXPECT_TRUE(SameBits(all, tested));
    EXPECT_TRUE(SameBits(some, tested));
    const int32_t refused = Shoot_VisibilityRefused();
    EXPECT_GT(refused, 0);
    EXPECT_LE(Shoot_VisibilityBytes(), full / 3);
    const std::string note = platform::localizedString("CalcSeenOverMemory");
    ASSERT_NE(note.find("^0"), std::string::npos);
    EXPECT_NE(monitor.lastStage.find(note.substr(note.find("^0") + 2)), std::string::npos)
        << monitor.lastStage;
    EXPECT_NE(monitor.lastStage.find(std::to_string(refused)), std::string::npos) << monitor.lastStage;

    // The records' share of memory: half of what the memory preference leaves beside the grids
    // and what the shots hold.
    Shoot_LimitVisibility(-1);
    const double held = ResultGrids_Bytes(FaceMaskDim, NMini) + static_cast<double>(Shoot_RunBytes());
    MemoryLimitMB = static_cast<int32_t>(held / 1048576.0) + 9;
    const double left = static_cast<double>(std::size_t(MemoryLimitMB) << 20) - held;
    EXPECT_NEAR(static_cast<double>(Shoot_VisibilityBudget()), left / 2, 1.0);
    MemoryLimitMB = 1;
    EXPECT_NEAR(static_cast<double>(Shoot_VisibilityBudget()), std::fmax(0.0, 1048576.0 - held) / 2, 1.0);
    MemoryLimitMB = 0;
}

// Two passes and then two more give the bits of four at once, the second calculation taking the
// answers of the first's records. A model changed between them (the door closed with an opaque
// pane, the results kept) has its visibility worked out anew: the same bits as without records.
TEST_F(PairVisibilityTest, AContinuedCalculationUsesTheRecordsOfItsModelOnly) {
    FurnishedScene();
    const std::vector<float> once = Run(4, 2, -1);
    Run(2, 0, 0);
    ASSERT_EQ(Calculate(1, 2).status, CalcRunStatus::kDone);
    const int64_t fresh = Shoot_LastCounts().visibilityTests; // the third pass without records
    Run(2, 2, -1);
    ASSERT_EQ(Calculate(1, 3).status, CalcRunStatus::kDone);
    EXPECT_LT(Shoot_LastCounts().visibilityTests, fresh / 4);
    ASSERT_EQ(Calculate(1, 1).status, CalcRunStatus::kDone);
    EXPECT_TRUE(SameBits(GridBits(), once));

    // The same calculations with the door closed between them, with and without records, each on
    // the model built afresh.
    const auto continued = [&](int64_t records) {
        CalcSceneTest::SetUp();
        const int32_t door = FurnishedScene();
        Run(2, 2, records);
        Hole[door].col = -1;
        EXPECT_EQ(Calculate(2, 3).status, CalcRunStatus::kDone);
        EXPECT_EQ(NReflex, 5); // the results went on
        return GridBits();
    };
    const std::vector<float> without = continued(0);
    EXPECT_FALSE(SameBits(without, once));
    EXPECT_TRUE(SameBits(continued(-1), without));
}

} // namespace
