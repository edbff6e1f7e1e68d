// Placement operations: comparison stages, the field-group copy, the model index (against the
// pairwise comparison it replaces), and the transforms, which rebuild a placement under its own
// number, selection entry and groups, or leave everything as it was when they are refused.
#include "sorg_testing.h"

#include "elementi/miniruns.h"
#include "support/strings.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

using SorgOpsTest = SorgTest;

TEST_F(SorgOpsTest, EqualSorgStages) {
    SORG a{};
    std::strcpy(a.model, "Downlight");
    a.lumen = 1000;
    // EqualSorg tests in stages and the first difference decides: 0 for another label, 1 for
    // another flux or mirror setting, 2 for another group colour or body name, 3 when none of
    // these differ. That is why flux and colour changed together give 1, not 2.
    const struct {
        const char *what;
        void (*change)(SORG &);
        int32_t want;
    } cases[] = {
        {"nothing", [](SORG &) {}, 3},
        {"group colour", [](SORG &b) { b.Bc1 = 4; }, 2},
        {"body-model name", [](SORG &b) { std::strcpy(b.f3Dname, "x.dxf"); }, 2},
        {"placement points (not compared)", [](SORG &b) { b.Bn0 = 9; }, 3},
        {"flux", [](SORG &b) { b.lumen = 1200; }, 1},
        {"mirror copies", [](SORG &b) { b.sym = 1; }, 1},
        {"flux and group colour", [](SORG &b) { b.lumen = 1200, b.Bc1 = 4; }, 1},
        {"label", [](SORG &b) { std::strcpy(b.model, "Spot"); }, 0},
        {"label and flux", [](SORG &b) { std::strcpy(b.model, "Spot"), b.lumen = 5; }, 0},
    };
    for (const auto &c : cases) {
        SORG b = a;
        c.change(b);
        EXPECT_EQ(EqualSorg(&a, &b), c.want) << c.what;
    }
}

TEST_F(SorgOpsTest, CopyMaskRunTakesOnlyTheRun) {
    SORG src{}, dst{};
    // Filling the source with a non-zero byte makes a field copied by mistake visible, since the
    // target starts out as zeros.
    std::memset(&src, 0x5A, sizeof src);
    // CAND and rgn are handles, so the filler is cleared from them before the record is passed on.
    src.CAND = src.rgn = 0;
    src.Bmini = 7;
    src.Bmend = 12;
    SorgToSorg(&src, &dst, kSorgRun);
    SORG want{};
    want.Bmini = 7;
    want.Bmend = 12;
    // The whole record is compared, so any field written besides Bmini and Bmend fails the test.
    EXPECT_EQ(std::memcmp(&dst, &want, sizeof dst), 0);
}

// IndexSorg as it was first written: every placement against every later one.
std::vector<float> PairwiseIndex() {
    // Placements are numbered from 1, so entry 0 stays unused. A value of 0 means not indexed yet,
    // and it is also the final value for a hidden placement.
    std::vector<float> free1(static_cast<std::size_t>(NSorg) + 1, 0.0f);
    auto reduced = [](int32_t j) {
        // One byte more than the field, so a label that fills model without a terminator can still
        // be closed.
        char label[sizeof(SORG::model) + 1];
        CopyTextField(label, Sorg[j].model, sizeof label);
        cutBetween(label, '[', ']');
        return std::string(label);
    };
    // Counts down: the first visible placement of each label gets -1, -2 and so on, while its
    // later namesakes get that first placement's positive number.
    float n = 0;
    for (int32_t j = 1; j <= NSorg; ++j) {
        // A non-zero entry was already claimed by an earlier namesake. For A[1], B, A[2], A,
        // placement 1 takes -1 and marks 3 and 4 with 1, B takes -2, and the loop then passes over
        // 3 and 4.
        if (!Sorg[j].vis || free1[std::size_t(j)] != 0) continue;
        n -= 1;
        free1[std::size_t(j)] = n;
        for (int32_t k = j + 1; k <= NSorg; ++k)
            if (Sorg[k].vis && reduced(j) == reduced(k)) free1[std::size_t(k)] = float(j);
    }
    return free1;
}

TEST_F(SorgOpsTest, IndexSorgNumbersTheLabels) {
    const struct {
        const char *what;
        std::vector<const char *> labels;
        std::vector<int> hidden;
        // One value per placement in order. With the first of four hidden, it gets 0, B becomes
        // -1, A[2] starts its own label as -2, and the last A refers to 3. The blank case differs
        // because "A [1]" is cut to "A ", which is not "A".
        std::vector<float> want;
    } cases[] = {
        {"bracketed parts ignored", {"A[1]", "B", "A[2]", "A"}, {}, {-1, -2, 1, 1}},
        {"the first one hidden", {"A[1]", "B", "A[2]", "A"}, {1}, {0, -1, -2, 3}},
        {"a blank before the bracket", {"A [1]", "A"}, {}, {-1, -2}},
        {"text after the bracket kept", {"A[x]B", "AB", "A"}, {}, {-1, 1, -2}},
    };
    for (const auto &c : cases) {
        // Numbering must restart at 1 for each case, because hidden and want are matched to
        // placement numbers.
        ResetAllModelState();
        for (std::size_t k = 0; k < c.labels.size(); ++k) {
            MakeSorg(1);
            std::strcpy(Sorg[NSorg].model, c.labels[k]);
            Sorg[NSorg].vis = 1;
        }
        for (int h : c.hidden)
            Sorg[h].vis = 0;
        IndexSorg();
        for (std::size_t k = 0; k < c.want.size(); ++k)
            EXPECT_EQ(Sorg[int32_t(k) + 1].free1, c.want[k]) << c.what << ", placement " << k + 1;
    }
}

TEST_F(SorgOpsTest, IndexSorgAgreesWithThePairwiseComparison) {
    // A fixed seed gives the same 300 labels on every run, so a mismatch can be reproduced.
    std::mt19937 random(14);
    // "A" and "A " differ only by the blank, and the empty stem can leave nothing at all once the
    // brackets are cut.
    const char *stems[] = {"A", "B", "A ", "Spot", ""};
    for (int k = 0; k < 300; ++k) {
        MakeSorg(1);
        std::string label = stems[random() % 5];
        if (random() % 2) label += "[" + std::to_string(random() % 4) + "]";
        // Adds a closing bracket that has no opening one, as in "A]x", or a second one, as in
        // "A[2]]x".
        if (random() % 4 == 0) label += "]x";
        std::strcpy(Sorg[NSorg].model, label.c_str());
        Sorg[NSorg].vis = random() % 5 != 0;
        // Hidden placements are expected to end at 0, so IndexSorg has to overwrite this value
        // even where it assigns no number.
        Sorg[NSorg].free1 = 7; // whatever a previous index left
    }
    std::memset(Sorg[1].model, 'Z', sizeof Sorg[1].model); // a label filling its field
    const std::vector<float> want = PairwiseIndex();
    IndexSorg();
    for (int32_t j = 1; j <= NSorg; ++j)
        ASSERT_EQ(Sorg[j].free1, want[std::size_t(j)]) << "placement " << j;
}

TEST_F(SorgOpsTest, MoveKeepsNumberSelectionGroupsAndTable) {
    const int32_t s = PlaceDown(0, 0);
    const int32_t t = PlaceDown(300, 0);
    const int32_t f = MakeSquareFace(0, 500, 100);
    const int32_t g1 = MakeGroup({{kKindFace, f}, {kKindSorg, s}});
    const int32_t g2 = MakeGroup({{kKindSorg, s}, {kKindSorg, t}});
    // The order is descending on purpose: a rebuild that removed and re-added the entry, or sorted
    // the list, could go unnoticed with an ascending one.
    Select(kKindSorg, {t, s});
    ucsT = kKindSorg;
    ucsN = s;
    const uint32_t cand = Sorg[s].CAND, rgn = Sorg[s].rgn;
    const float value = Sorg_Row(&Sorg[s], 3)[7];

    const Point3D v{10, 20, 30};
    ASSERT_EQ(MoveSorg(s, &v), kSorgOpDone);
    EXPECT_EQ(NSorg, 2);
    ExpectNear(Pos(s), {10, 20, 30}, "moved position");
    // The aiming point started at (0, 0, -100), 100 below the placement, so it has to take the
    // same shift as the position.
    ExpectNear(P(Sorg[s].Bn1), {10, 20, -70}, "moved aiming point");
    ExpectNear(Pos(t), {300, 0, 0}, "the other placement stays");
    EXPECT_EQ(Selected(kKindSorg), (std::vector<int32_t>{t, s}));
    EXPECT_EQ(Members(g1), (std::vector<GrupMember>{{kKindFace, f}, {kKindSorg, s}}));
    EXPECT_EQ(Members(g2), (std::vector<GrupMember>{{kKindSorg, s}, {kKindSorg, t}}));
    EXPECT_EQ(ucsN, s);
    EXPECT_EQ(Sorg[s].CAND, cand) << "the slot keeps its own rows";
    EXPECT_EQ(Sorg[s].rgn, rgn);
    EXPECT_EQ(Sorg_Row(&Sorg[s], 3)[7], value);
    EXPECT_EQ(Sorg_LiveTables(), 3) << "template and two placements";
    // Placement s was built first, so its run lay before that of t. Moving it drops the old run
    // and appends a new one, which means Bmini and Bmend must not be kept across a transform.
    EXPECT_GT(Sorg[s].Bmini, Sorg[t].Bmend) << "the rebuilt run is at the end of the table";
    EXPECT_EQ(MiniRunsFault(), "");
}

TEST_F(SorgOpsTest, DuplicateAppendsAndLeavesTheSelection) {
    for (int k = 0; k < 5; ++k)
        PlaceDown(float(k) * 300, 0);
    Select(kKindSorg, {3});
    const Point3D v{100, 0, 0};
    ASSERT_EQ(DuplicateSorg(3, &v), kSorgOpDone);
    ASSERT_EQ(NSorg, 6);
    // Placement 3 stands at x = 600, so the copy belongs at 700.
    ExpectNear(Pos(6), {700, 0, 0}, "copy");
    ExpectNear(Pos(3), {600, 0, 0}, "original");
    EXPECT_EQ(Selected(kKindSorg), (std::vector<int32_t>{3}));
    // The copy has a table of its own holding equal values; a shared handle would tie the two
    // placements together.
    EXPECT_NE(Sorg[6].CAND, Sorg[3].CAND);
    EXPECT_EQ(Sorg_Row(&Sorg[6], 35)[180], Sorg_Row(&Sorg[3], 35)[180]);
    EXPECT_EQ(ElementInGrup(kKindSorg, 6, nullptr), 0);
    EXPECT_EQ(MiniRunsFault(), "");
}

TEST_F(SorgOpsTest, MirrorAndRotateWithAndWithoutCopy) {
    const int32_t s = Place({100, 0, 50}, {100, 0, -50}, {200, 0, 50});
    Select(kKindSorg, {s});
    // The second argument asks for a copy: with 0 the placement is rebuilt in place and NSorg
    // stays 1. The angle is in radians.
    ASSERT_EQ(RotateSorg(s, 0, float(M_PI / 2)), kSorgOpDone);
    EXPECT_EQ(NSorg, 1);
    ExpectNear(Pos(s), {0, 100, 50}, "turned a quarter");
    EXPECT_EQ(Selected(kKindSorg), (std::vector<int32_t>{s}));

    ASSERT_EQ(MirrorSorg(s, 1), kSorgOpDone);
    ASSERT_EQ(NSorg, 2);
    ExpectNear(Pos(1), {0, 100, 50}, "kept");
    ExpectNear(Pos(2), {0, -100, 50}, "mirrored across the XZ plane");
    // Unlike DuplicateSorg, a mirror with copy hands the selection over to the new placement.
    EXPECT_EQ(Selected(kKindSorg), (std::vector<int32_t>{2})) << "the mirrored one is selected";

    // About a user frame whose origin is (0, 100, 0): a half turn takes (0, -100) to (0, 300).
    World.OY = 100;
    UcsAllign(&World);
    ASSERT_EQ(RotateSorg(2, 1, float(M_PI)), kSorgOpDone);
    ASSERT_EQ(NSorg, 3);
    ExpectNear(Pos(3), {0, 300, 50}, "turned about World's origin");
    EXPECT_EQ(MiniRunsFault(), "");
}

TEST_F(SorgOpsTest, ScaleMovesThePointsAndKeepsTheBody) {
    const int32_t s = Place({100, 50, 20}, {100, 50, -80}, {200, 50, 20});
    World.OX = 100;
    UcsAllign(&World);
    // Scaling works from World's origin, now at x = 100: x stays 100 + (100 - 100) * 2 = 100, y
    // becomes 50 * 3 = 150 and z keeps its value.
    const Point3D f{2, 3, 1};
    ASSERT_EQ(ScaleSorg(s, &f), kSorgOpDone);
    ExpectNear(Pos(s), {100, 150, 20}, "position about World's origin");
    ExpectNear(P(Sorg[s].Bn1), {100, 150, -80}, "aiming point");
    EXPECT_EQ(Sorg[s].BsizeX, 60.0f);
    const MINI &front = Mini[Sorg[s].Bmini];
    // Measured on the built points as well, because BsizeX could stay at 60 while the mini-faces
    // themselves were stretched.
    EXPECT_NEAR(DistPt3D(&PtWd[front.n1], &PtWd[front.n2]), 60.0f, 1e-3f) << "the body keeps its size";
}

TEST_F(SorgOpsTest, RefusedTransformsChangeNothing) {
    const int32_t s = PlaceDown(0, 0);
    PlaceDown(300, 0);
    const int32_t g = MakeGroup({{kKindSorg, s}});
    Select(kKindSorg, {s});
    const int32_t n = NSorg, minis = NMini, points = NPunt, bmini = Sorg[s].Bmini;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 3e38 is still a finite float, so looking for NaN or infinity in the vector alone would not
    // refuse it.
    const Point3D zero{0, 0, 0}, bad{nan, 0, 0}, huge{3e38f, 3e38f, 3e38f};
    // The calls run while this array is being filled, before the loop starts. The state checks
    // therefore see the effect of all seven together, and damage done by a later call is reported
    // under the first case.
    const struct {
        const char *what;
        int32_t result;
    } cases[] = {
        {"scale to nothing", ScaleSorg(s, &zero)},
        {"move by NaN", MoveSorg(s, &bad)},
        {"move beyond the float range", MoveSorg(s, &huge)},
        {"duplicate by NaN", DuplicateSorg(s, &bad)},
        {"turn by NaN", RotateSorg(s, 0, nan)},
        {"no such placement", MoveSorg(9, &zero)},
        {"placement 0", MirrorSorg(0, 0)},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.result, 0) << c.what;
        EXPECT_EQ(NSorg, n) << c.what;
        // Equal mini-face and point counts show that a refused transform leaves no partly built
        // body behind.
        EXPECT_EQ(NMini, minis) << c.what;
        EXPECT_EQ(NPunt, points) << c.what;
        EXPECT_EQ(Sorg[s].Bmini, bmini) << c.what;
        EXPECT_EQ(Selected(kKindSorg), (std::vector<int32_t>{s})) << c.what;
        EXPECT_EQ(Members(g), (std::vector<GrupMember>{{kKindSorg, s}})) << c.what;
    }
}

TEST_F(SorgOpsTest, KillSorgShiftsLaterObjectRuns) {
    const int32_t s = PlaceDown(0, 0);
    const int32_t o = MakeObjt(3);
    const int32_t before = Objt[o].mini;
    KillSorg(s);
    EXPECT_EQ(NSorg, 0);
    // The body of the placement takes 6 mini-faces, 1 to 6, and the object 7 to 9. After the
    // deletion the object's run has to slide down to 1 to 3.
    EXPECT_EQ(Objt[o].mini, before - 6);
    EXPECT_EQ(Objt[o].mend, before - 6 + 2);
    EXPECT_EQ(NMini, 3);
    EXPECT_EQ(Mini[1].ownT, kKindObjt);
}

} // namespace
