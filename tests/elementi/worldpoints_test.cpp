// World-point store: equal-point lookup (against a plain scan), reservation, the 16-bit limit,
// and the collection of unreferenced points with the renumbering of every reference kind.
#include "model_fixture.h"

#include "fGraf3D/3dSystems.h"
#include "fGraf3D/3dUtils.h"

#include <cmath>
#include <limits>
#include <random>

namespace {

// The answer of the plain scan in increasing number.
int32_t LinearSearch(const Point3D &p) {
    for (int32_t i = 1; i <= NPunt; ++i)
        if (EqualPt3D(&PtWd[static_cast<std::size_t>(i)], &p)) return i;
    return 0;
}

class WorldPointsTest : public ModelTest {};

TEST_F(WorldPointsTest, LookupFindsTheLowestEqualPoint) {
    Pt(100, 200, 300);           // 1
    Pt(100.005f, 200, 300);      // 2: equal to 1 as well
    Pt(-0.004f, 0, 0);           // 3
    Pt(1000000, 0, 0);           // 4
    Pt(-0x1.47afa2p-8f, 500, 0); // 5: -0.0050001, across zero from the query below
    struct Case {
        Point3D query;
        int32_t expected;
    } cases[] = {
        {{100, 200, 300}, 1},
        {{100.008f, 200, 300}, 1}, // within 0.01 of both 1 and 2: the lower wins
        {{100.014f, 200, 300}, 2}, // only point 2 is within 0.01
        {{100.02f, 200, 300}, 0},
        {{100, 200.011f, 300}, 0},    // 0.011 off on one axis
        {{0.005f, 0.01f, -0.01f}, 3}, // across zero on every axis
        {{1000000, 0.0f, 0.0f}, 4},
        {{1000000.0625f, 0, 0}, 0}, // next float up, 0.0625 away
        // 0.0100000002 apart exactly, 0.01 apart in single precision: equal, as the scan says.
        {{0x1.47ac88p-8f, 500, 0}, 5},
        {{std::numeric_limits<float>::quiet_NaN(), 0, 0}, 0},
        {{std::numeric_limits<float>::infinity(), 0, 0}, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(IsPt3DInList(c.query), c.expected) << c.query.x << " " << c.query.y << " " << c.query.z;
        EXPECT_EQ(IsPt3DInList(c.query), LinearSearch(c.query));
    }
}

TEST_F(WorldPointsTest, LookupAgreesWithPlainScanOnRandomModels) {
    std::mt19937 rng(12345);
    for (int model = 0; model < 20; ++model) {
        ResetAllModelState();
        // Clustered coordinates on a coarse lattice with jitter around the tolerance, so that
        // many queries fall near cell borders and near the 0.01 limit.
        std::uniform_int_distribution<int> lattice(-20, 20);
        std::uniform_real_distribution<float> jitter(-0.03f, 0.03f);
        const float step = (model % 2) ? 0.0625f : 37.5f;
        auto randomPoint = [&] {
            return Point3D{lattice(rng) * step + jitter(rng), lattice(rng) * step + jitter(rng),
                           (model % 3) * 1.0e5f + lattice(rng) * step + jitter(rng)};
        };
        for (int k = 0; k < 400; ++k) {
            const Point3D p = randomPoint();
            ASSERT_EQ(IsPt3DInList(p), LinearSearch(p));
            if (k % 3 == 0) {
                AddPt3D2List(p);
            } else {
                AppendPt3D(p); // duplicates on purpose
            }
            if (k == 200) {
                // Keep every third point referenced by lines, collect the rest.
                for (int32_t i = 1; i + 1 <= NPunt; i += 3)
                    MakeLine(i, i + 1);
                ASSERT_EQ(DeletePts(), 0);
            }
        }
        for (int q = 0; q < 300; ++q) {
            const Point3D p = randomPoint();
            ASSERT_EQ(IsPt3DInList(p), LinearSearch(p)) << "model " << model;
        }
    }
}

TEST_F(WorldPointsTest, IndexFollowsPointsMovedInPlace) {
    std::mt19937 rng(777);
    std::uniform_int_distribution<int> cell(-6, 6);
    std::uniform_real_distribution<float> jitter(-0.02f, 0.02f);
    auto randomPoint = [&] {
        return Point3D{cell(rng) * 0.0625f + jitter(rng), cell(rng) * 0.5f,
                       cell(rng) * 0.0625f + jitter(rng)};
    };
    for (int k = 0; k < 300; ++k)
        AppendPt3D(randomPoint());
    std::uniform_int_distribution<int32_t> which(1, NPunt);
    for (int step = 0; step < 2000; ++step) {
        if (step % 2 == 0) {
            SetWorldPoint(which(rng), randomPoint());
        } else {
            const Point3D q = randomPoint();
            ASSERT_EQ(IsPt3DInList(q), LinearSearch(q)) << "step " << step;
        }
    }
    // A point written without SetWorldPoint is found once the index is told.
    PtWd[5] = Point3D{9000, 0, 0};
    WorldPointsMoved();
    EXPECT_EQ(IsPt3DInList(Point3D{9000, 0, 0}), 5);
    SetWorldPoint(0, Point3D{1, 1, 1});
    EXPECT_EQ(PtWd[0].x, 0.0f) << "the origin record is never written";
}

TEST_F(WorldPointsTest, IndexStartsOverWhenTheCountIsTakenBackAndRefilled) {
    // An operation appends points, looks one up, then gives its points back by lowering the
    // count; the next one appends other points in their place before any lookup.
    for (int k = 1; k <= 10; ++k)
        AppendPt3D({float(k), 0, 0});
    ASSERT_EQ(IsPt3DInList({10, 0, 0}), 10);
    NPunt = 5;
    for (int k = 6; k <= 12; ++k)
        AppendPt3D({float(k), 50, 0});
    struct Case {
        Point3D query;
        int32_t expected;
    } cases[] = {{{8, 50, 0}, 8}, {{10, 50, 0}, 10}, {{12, 50, 0}, 12}, {{8, 0, 0}, 0}, {{3, 0, 0}, 3}};
    for (const Case &c : cases) {
        EXPECT_EQ(IsPt3DInList(c.query), c.expected) << c.query.x << " " << c.query.y;
        EXPECT_EQ(IsPt3DInList(c.query), LinearSearch(c.query));
    }
}

TEST_F(WorldPointsTest, ReserveOfThePresentSizeAllocatesNothing) {
    Pt(1, 2, 3);
    Mem_FailResizesAfter(0);
    EXPECT_EQ(SetPointHSize(NPunt), noErr);
    EXPECT_EQ(PtON.size(), 2u);
    EXPECT_EQ(AlertCount(), 0);
}

TEST_F(WorldPointsTest, RefusedReserveLeavesTheArrays) {
    Pt(1, 2, 3);
    struct Case {
        const char *what;
        void (*arm)();
        int32_t n;
        const char *alert;
    } cases[] = {
        {"free-memory check", [] { Mem_SetLargestBlock(100); }, 10, "Error3"},
        {"allocation", [] { Mem_FailResizesAfter(0); }, 10, ""},
        {"16-bit limit", [] {}, kMaxWorldPoints + 1, kPointLimitAlert},
    };
    for (const Case &c : cases) {
        Mem_Reset();
        Alerts_Reset();
        c.arm();
        EXPECT_EQ(SetPointHSize(c.n), memFullErr) << c.what;
        EXPECT_EQ(PtWd.size(), 2u) << c.what;
        EXPECT_EQ(PtTr.size(), 2u) << c.what;
        EXPECT_EQ(Pt2D.size(), 2u) << c.what;
        EXPECT_EQ(PtON.size(), 2u) << c.what;
        EXPECT_STREQ(LastAlertKey(), c.alert) << c.what;
        EXPECT_EQ(NPunt, 1) << c.what;
    }
}

TEST_F(WorldPointsTest, StoreNeverPassesSixteenBitPointNumbers) {
    ASSERT_EQ(SetPointHSize(kMaxWorldPoints), noErr);
    for (int32_t i = 1; i <= kMaxWorldPoints; ++i)
        ASSERT_EQ(AppendPt3D(Point3D{float(i), 0, 0}), i);
    EXPECT_EQ(AppendPt3D(Point3D{-1, 0, 0}), 0);
    EXPECT_STREQ(LastAlertKey(), kPointLimitAlert);
    EXPECT_EQ(AddPt3D2List(Point3D{-5, 0, 0}), 0);
    EXPECT_EQ(AddPt3D2List(Point3D{7, 0, 0}), 7); // an existing point is still found
    EXPECT_EQ(NPunt, kMaxWorldPoints);
    EXPECT_EQ(SetPointHSize(NPunt + 1), memFullErr);
}

// A builder that goes on after the limit refused it meets the refusal again and again: the alert
// is given once in an operation, again in the next one, and not at all in a quiet one (whose
// caller reports the refusal itself); the refusal is known either way.
TEST_F(WorldPointsTest, ThePointLimitAlertIsGivenOncePerOperation) {
    struct Case {
        const char *what;
        void (*refusals)(); // a thousand refused appends or reservations, in one or two operations
        bool quiet;
        int alerts;
    } cases[] = {
        {"appends",
         [] {
             for (int k = 0; k < 1000; ++k)
                 AppendPt3D(Point3D{-1, float(k), 0});
         },
         false, 1},
        {"reservations",
         [] {
             for (int k = 0; k < 1000; ++k)
                 SetPointHSize(NPunt + 1 + k % 7);
         },
         false, 1},
        {"appends and reservations",
         [] {
             for (int k = 0; k < 500; ++k) {
                 AppendPt3D(Point3D{-1, float(k), 0});
                 SetPointHSize(NPunt + 3);
             }
         },
         false, 1},
        {"two operations",
         [] {
             for (int k = 0; k < 500; ++k)
                 AppendPt3D(Point3D{-1, float(k), 0});
             WorldPoints_NewOperation();
             for (int k = 0; k < 500; ++k)
                 AppendPt3D(Point3D{-2, float(k), 0});
         },
         false, 2},
        {"quiet",
         [] {
             for (int k = 0; k < 1000; ++k)
                 AppendPt3D(Point3D{-1, float(k), 0});
         },
         true, 0},
    };
    ASSERT_EQ(SetPointHSize(kMaxWorldPoints), noErr);
    while (NPunt < kMaxWorldPoints)
        AppendPt3D(Point3D{float(NPunt), 0, 0});
    for (const Case &c : cases) {
        Alerts_Reset();
        WorldPoints_NewOperation(c.quiet);
        EXPECT_FALSE(WorldPoints_LimitRefused()) << c.what;
        c.refusals();
        EXPECT_EQ(AlertCount(), c.alerts) << c.what;
        if (c.alerts > 0) {
            EXPECT_STREQ(LastAlertKey(), kPointLimitAlert) << c.what;
        }
        EXPECT_TRUE(WorldPoints_LimitRefused()) << c.what;
        EXPECT_EQ(NPunt, kMaxWorldPoints) << c.what;
    }
    WorldPoints_NewOperation();
}

TEST_F(WorldPointsTest, CollectionKeepsReferencedPointsAndMovesTheHighestDown) {
    struct Case {
        const char *what;
        int32_t points;
        std::vector<int32_t> referenced; // line ends, in pairs
        int32_t expectedCount;
        std::vector<int32_t> expectedEnds;
    } cases[] = {
        {"every point referenced", 4, {1, 2, 3, 4}, 4, {1, 2, 3, 4}},
        {"1, 3 and 5 of 5", 5, {1, 3, 5, 5}, 3, {1, 3, 2, 2}},
        {"only point 1 of 3", 3, {1, 1}, 1, {1, 1}},
        {"gaps at the bottom", 6, {5, 6}, 2, {2, 1}},
        {"no elements", 4, {}, 0, {}},
    };
    for (const Case &c : cases) {
        ResetAllModelState();
        for (int32_t i = 1; i <= c.points; ++i)
            Pt(float(i), 0, 0);
        for (std::size_t k = 0; k + 1 < c.referenced.size(); k += 2)
            MakeLine(c.referenced[k], c.referenced[k + 1]);
        const std::vector<Point3D> before(PtWd.begin(), PtWd.end());
        ASSERT_EQ(DeletePts(), 0) << c.what;
        EXPECT_EQ(NPunt, c.expectedCount) << c.what;
        EXPECT_EQ(PtWd.size(), static_cast<std::size_t>(c.expectedCount) + 1) << c.what;
        EXPECT_EQ(PtON.size(), PtWd.size()) << c.what;
        for (int32_t l = 1; l <= NLin_; ++l) {
            EXPECT_EQ(Lin_[l].n0, c.expectedEnds[2 * (l - 1)]) << c.what;
            EXPECT_EQ(Lin_[l].n1, c.expectedEnds[2 * (l - 1) + 1]) << c.what;
            // The coordinates follow their point.
            EXPECT_EQ(PtWd[Lin_[l].n0].x, before[c.referenced[2 * (l - 1)]].x) << c.what;
        }
        for (int32_t i = 1; i <= NPunt; ++i)
            EXPECT_EQ(IsPt3DInList(PtWd[i]), i) << c.what;
    }
}

TEST_F(WorldPointsTest, CollectionRenumbersEveryReferenceKind) {
    // Twenty unreferenced points at the bottom, then one element of every kind whose points all
    // lie above them: every reference must move down and still name the same coordinates.
    for (int i = 0; i < 20; ++i)
        Pt(-1000.0f - i, 0, 0);
    const int32_t f = MakeSquareFace(0, 0, 100);
    MakeHole(f, {Pt(10, 10, 0), Pt(20, 10, 0), Pt(20, 20, 0)});
    MakeLine(Pt(0, 0, 50), Pt(0, 0, 60));
    MakePlin({Pt(1, 1, 1), Pt(2, 2, 2), Pt(3, 3, 3)});
    MakeObjt(2);
    MakeSorg(1);
    MakeCamr(Pt(7, 7, 7));

    std::vector<Point3D> refs;
    auto collect = [&] {
        refs.clear();
        auto at = [](int32_t p) { return PtWd[static_cast<std::size_t>(p)]; };
        for (int k = 1; k <= Face[1].vertices[0]; ++k)
            refs.push_back(at(Face[1].vertices[k]));
        for (int k = 1; k <= Hole[1].vertices[0]; ++k)
            refs.push_back(at(Hole[1].vertices[k]));
        refs.push_back(at(Lin_[1].n0));
        refs.push_back(at(Lin_[1].n1));
        for (int k = 1; k <= Plin[1].vertices[0]; ++k)
            refs.push_back(at(Plin[1].vertices[k]));
        for (int32_t m = 1; m <= NMini; ++m) {
            refs.push_back(at(Mini[m].n1));
            refs.push_back(at(Mini[m].n3));
        }
        for (int32_t p :
             {Objt[1].n0, Objt[1].n1, Objt[1].n2, Sorg[1].Bn0, Sorg[1].Bn1, Sorg[1].Bn2, Camr[1].eye})
            refs.push_back(at(p));
    };
    collect();
    const std::vector<Point3D> before = refs;
    const int32_t total = NPunt;

    ASSERT_EQ(DeletePts(), 0);
    EXPECT_EQ(NPunt, total - 20);
    collect();
    ASSERT_EQ(refs.size(), before.size());
    for (std::size_t k = 0; k < refs.size(); ++k) {
        EXPECT_EQ(refs[k].x, before[k].x) << k;
        EXPECT_EQ(refs[k].y, before[k].y) << k;
        EXPECT_EQ(refs[k].z, before[k].z) << k;
    }
}

TEST_F(WorldPointsTest, CollectionWithoutMemoryChangesNothing) {
    Pt(1, 0, 0);
    Pt(2, 0, 0);
    Pt(3, 0, 0);
    MakeLine(3, 3);
    Mem_FailResizesAfter(0);
    EXPECT_EQ(DeletePts(), -1);
    EXPECT_STREQ(LastAlertKey(), "Error3");
    EXPECT_EQ(NPunt, 3);
    EXPECT_EQ(Lin_[1].n0, 3);
}

} // namespace
