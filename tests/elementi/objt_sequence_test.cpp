// Randomised sequences of object and luminaire operations (builds, deletions, every transform,
// grid changes, point collection, with memory faults thrown in): after every operation the
// mini-face runs tile the table, every object keeps its number through its rebuilds, a refused
// operation changes nothing, and the groups name existing objects.
#include "objt_testing.h"

#include "input/visibility.h"

#include <random>

namespace {

class ObjtSequenceTest : public ModelTest {};

// Mini-faces a built object of each type has.
int32_t ExpectedRunLength(const OBJT &o) {
    const int32_t half = o.nxy / 2; // the points of a vault's groin or a dish's profile
    switch (o.type) {
    case kObjtBox:
    case kObjtChair:
        return 6;
    case kObjtBed:
        return 3;
    case kObjtTable:
        return 5;
    case kObjtArmchair:
        return 4;
    case kObjtSphere:
    case kObjtBarrel:
    case kObjtCone:
    case kObjtAnnulus:
    case kObjtMeasuring:
    case kObjtDome:
        return o.nxy * o.nz;
    case kObjtQuadric:
        return 2 * o.nxy * o.nz;
    case kObjtCross:
    case kObjtDish:
        return 4 * half * (half - 1);
    case kObjtCross2:
        return 2 * half * (half - 1);
    case kObjtPendentive:
        return 3 * o.nxy - 2;
    default:
        return -1; // free-form: whatever its source had
    }
}

// A curved object of a random type with random usable parameters (a few are refused: a grid step
// too coarse for the size, for instance).
template <class Pick> OBJT CurvedSample(Pick &pick) {
    const int32_t types[] = {kObjtSphere, kObjtBarrel,     kObjtCone,     kObjtAnnulus,
                             kObjtCross,  kObjtCross2,     kObjtQuadric,  kObjtDish,
                             kObjtDome,   kObjtPendentive, kObjtMeasuring};
    const int32_t type = types[pick(11)];
    const float a = float(50 + pick(300)), b = float(50 + pick(300)), h = float(20 + pick(200));
    const float start = float(pick(360)), aperture = float(10 + pick(350));
    const int32_t g0 = 20 + pick(80), g1 = 10 + pick(40);
    switch (type) {
    case kObjtSphere:
        return CurvedRecord(type, 0, float(pick(60)), start, a, b, h, float(pick(2) * pick(60)), aperture, g0,
                            g1);
    case kObjtDome:
        return CurvedRecord(type, 0, float(1 + pick(8)), start, a, b, h, float(pick(2) * pick(60)), aperture,
                            g0, g1);
    case kObjtQuadric:
        return CurvedRecord(type, 0.001f * float(pick(3)), -0.001f * float(pick(3)), 0.001f, 0.1f, a, b, 0,
                            0.2f, g0, g1);
    case kObjtCross:
    case kObjtCross2:
    case kObjtDish:
    case kObjtPendentive:
        return CurvedRecord(type, a, b, h, 0, 0, 0, float(pick(2) * pick(20)), 0, g0, g1);
    default: // the cylinder family: the factor of the barrels, the top of the cones
        return CurvedRecord(type, 0, 0, h, a, b, start,
                            type == kObjtCone || type == kObjtAnnulus ? float(pick(100)) : 1, aperture, g0,
                            g1);
    }
}

TEST_F(ObjtSequenceTest, RunsHoldAfterEveryOperation) {
    constexpr int kSeeds = 12;
    constexpr int kSteps = 160;
    int refused = 0, done = 0;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        ResetAllModelState();
        SetUp();
        std::mt19937 rng(static_cast<uint32_t>(seed));
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
        auto coord = [&] { return static_cast<float>(pick(2001) - 1000); };
        // tags[i]: the tag (kept in the record's spare float, which every copy carries) of object i.
        std::vector<float> tags{0};
        float nextTag = 1;
        auto tagNew = [&] {
            Objt[NObjt].spare976 = nextTag;
            tags.push_back(nextTag++);
        };
        auto anyObjt = [&] { return NObjt ? 1 + pick(NObjt) : 0; };

        for (int step = 0; step < kSteps; ++step) {
            const int op = pick(14);
            const bool fault = pick(8) == 0;
            const int32_t i = anyObjt();
            const ModelSnapshot before = ModelSnapshot::Take();
            const int32_t n0 = NObjt;
            const int faultAfter = pick(4);
            // The fixture's own appends (op 3) assume memory; the fault waits for the operation.
            if (fault && op != 3) Mem_FailResizesAfter(faultAfter);
            int32_t result = 1; // 0: the operation was refused
            switch (op) {
            case 0:
            case 1: { // a piece of furniture, sometimes with a use code and a grid turn
                const int32_t types[] = {kObjtTable, kObjtChair, kObjtBox, kObjtBed, kObjtArmchair};
                OBJT r = ObjtRecord(types[pick(5)], float(10 + pick(200)), float(10 + pick(200)),
                                    float(pick(150)), float(pick(20)));
                if (pick(3) == 0) r.user = (pick(360) << 16) | (1 << pick(7));
                const Point3D p0{coord(), coord(), coord()};
                result = BuildAt(r, p0, {p0.x + coord(), p0.y + coord(), p0.z},
                                 {p0.x + coord(), p0.y + coord(), p0.z + 5});
                break;
            }
            case 2: { // a curved object, laid out on the grid
                const OBJT r = CurvedSample(pick);
                const Point3D p0{coord(), coord(), 0};
                result = BuildAt(r, p0, {p0.x + 1, p0.y, 0}, {p0.x, p0.y + 1, 0});
                break;
            }
            case 3: // a luminaire body, or a free-form object made world-aligned by a vertex copy
                if (pick(2) == 0) {
                    MakeSorg(1 + pick(3));
                } else {
                    const int32_t f = MakeObjt(1 + pick(4), 0, kObjtFree);
                    Objt[f].spare976 = nextTag;
                    tags.push_back(nextTag++);
                    const Point3D none{0, 0, 0};
                    if (fault) Mem_FailResizesAfter(faultAfter);
                    result = MoveObjt_free(f, &none, 0);
                }
                break;
            case 4:
                if (i) KillObjt(i);
                break;
            case 5:
                if (NSorg) KillSorg(1 + pick(NSorg));
                break;
            case 6: {
                const Point3D v{coord(), coord(), coord()};
                result = i ? MoveObjt(i, &v) : 1;
                break;
            }
            case 7:
                result = i ? RotateObjt(i, pick(2), float(pick(628)) / 100.0f) : 1;
                break;
            case 8:
                result = i ? MirrorObjt(i, pick(2)) : 1;
                break;
            case 9: {
                const Point3D f{0.5f + pick(4) * 0.5f, 0.5f + pick(4) * 0.5f, 0.5f + pick(4) * 0.5f};
                result = i ? ScaleObjt(i, &f) : 1;
                break;
            }
            case 10: {
                const Point3D v{coord(), coord(), 0};
                result = i ? DuplicateObjt(i, &v) : 1;
                break;
            }
            case 11:
                ChangeGridResolution(pick(2));
                break;
            case 12:
                DeletePts();
                MaskLayerZone();
                break;
            case 13: // world moves for the transforms
                World.OX = coord();
                World.OY = coord();
                UcsAllign(&World);
                break;
            }
            Mem_Reset();
            SCOPED_TRACE("seed " + std::to_string(seed) + " step " + std::to_string(step) + " op " +
                         std::to_string(op) + (fault ? " with a memory fault" : ""));
            ASSERT_EQ(MiniRunsFault(), "");

            // Keep the tags in step with what the operation did to the numbering.
            if (result == 0) {
                ++refused;
                if (op != 3) {
                    EXPECT_EQ(ModelSnapshot::Take().Diff(before), "")
                        << "a refused operation changed the model";
                } else {
                    KillObjt(NObjt); // the unnormalised free-form object stays out of the sequence
                    tags.pop_back();
                }
            } else {
                ++done;
                if (op == 4 && i) {
                    tags[std::size_t(i)] = tags.back();
                    tags.pop_back();
                } else if (op == 11 && NObjt != n0) {
                    ADD_FAILURE() << "a grid change changed the number of objects";
                }
                while (NObjt > static_cast<int32_t>(tags.size()) - 1)
                    tagNew(); // builds, duplicates and kept copies are new objects
            }
            ASSERT_EQ(NObjt, static_cast<int32_t>(tags.size()) - 1);
            for (int32_t k = 1; k <= NObjt; ++k) {
                ASSERT_EQ(Objt[k].spare976, tags[std::size_t(k)]) << "object " << k << " lost its number";
                const int32_t want = ExpectedRunLength(Objt[k]);
                if (want >= 0) {
                    EXPECT_EQ(Objt[k].mend - Objt[k].mini + 1, want) << "object " << k;
                }
            }
            for (int32_t g = 1; g <= NGrup; ++g)
                for (const GrupMember &m : Members(g))
                    if (m.kind == kKindObjt) {
                        EXPECT_TRUE(m.num >= 1 && m.num <= NObjt);
                    }
            if (pick(20) == 0 && NObjt >= 2) MakeGroup({{kKindObjt, 1}, {kKindObjt, NObjt}});
            if (pick(10) == 0 && NObjt) Select(kKindObjt, {anyObjt()});
        }
    }
    EXPECT_GT(done, kSeeds * kSteps / 2);
    EXPECT_GT(refused, 0) << "the memory faults made some operations refuse";
}

} // namespace
