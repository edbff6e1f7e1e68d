// The table of element kinds against the tables it describes, and a walk over it against the
// per-kind loops it stands for.
#include "elementi/elemkinds.h"

#include "model_fixture.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

// One row per kind: what the table must say of it, read from the kind's own table.
struct KindExpectation {
    ElementKind kind;
    const int32_t *count;
    std::size_t recordSize;
    int32_t records;
    const char *name;
    bool hasLayer;
};

std::vector<KindExpectation> expectations() {
    return {
        {kKindFace, &NFace, sizeof(Face[0]), Face.Records(), Face.Name(), true},
        {kKindHole, &NHole, sizeof(Hole[0]), Hole.Records(), Hole.Name(), false},
        {kKindSorg, &NSorg, sizeof(Sorg[0]), Sorg.Records(), Sorg.Name(), true},
        {kKindObjt, &NObjt, sizeof(Objt[0]), Objt.Records(), Objt.Name(), true},
        {kKindLine, &NLin_, sizeof(Lin_[0]), Lin_.Records(), Lin_.Name(), true},
        {kKindPlin, &NPlin, sizeof(Plin[0]), Plin.Records(), Plin.Name(), true},
        {kKindGrup, &NGrup, sizeof(Grup[0]), Grup.Records(), Grup.Name(), false},
        {kKindCamr, &NCamr, sizeof(Camr[0]), static_cast<int32_t>(Camr.size()), "Camr", true},
    };
}

// (kind, element, address of its region field) as each module's own loop over its table visits
// them.
using Visit = std::tuple<int32_t, int32_t, const uint32_t *>;

std::vector<Visit> perKindLoops() {
    std::vector<Visit> v;
    for (int32_t i = 1; i <= NFace; ++i)
        v.emplace_back(kKindFace, i, &Face[i].rgn);
    for (int32_t i = 1; i <= NHole; ++i)
        v.emplace_back(kKindHole, i, &Hole[i].rgn);
    for (int32_t i = 1; i <= NSorg; ++i)
        v.emplace_back(kKindSorg, i, &Sorg[i].rgn);
    for (int32_t i = 1; i <= NObjt; ++i)
        v.emplace_back(kKindObjt, i, &Objt[i].rgn);
    for (int32_t i = 1; i <= NLin_; ++i)
        v.emplace_back(kKindLine, i, &Lin_[i].rgn);
    for (int32_t i = 1; i <= NPlin; ++i)
        v.emplace_back(kKindPlin, i, &Plin[i].rgn);
    for (int32_t i = 1; i <= NGrup; ++i)
        v.emplace_back(kKindGrup, i, &Grup[i].rgn);
    for (int32_t i = 1; i <= NCamr && i <= kCamrMax; ++i)
        v.emplace_back(kKindCamr, i, &Camr[static_cast<std::size_t>(i)].rgn);
    return v;
}

class ElementKindsTest : public ModelTest {
protected:
    // Two or more elements of every kind, so that a walk that stops after the first, or reads
    // another kind's table, shows.
    void BuildSmallModel() {
        const int32_t f1 = MakeSquareFace(0, 0, 100, 1);
        MakeSquareFace(200, 0, 100, 2);
        MakeHole(f1, {Pt(10, 10, 0), Pt(20, 10, 0), Pt(20, 20, 0)});
        MakeHole(f1, {Pt(30, 30, 0), Pt(40, 30, 0), Pt(40, 40, 0)});
        MakeSorg(2, 1);
        MakeSorg(1, 3);
        MakeObjt(3, 2);
        MakeObjt(1, 0);
        MakeLine(Pt(0, 0, 50), Pt(10, 0, 50), 3);
        MakeLine(Pt(0, 0, 60), Pt(10, 0, 60), 1);
        MakePlin({Pt(0, 0, 70), Pt(10, 0, 70), Pt(10, 10, 70)}, 2);
        MakePlin({Pt(0, 0, 80), Pt(10, 0, 80)}, 0);
        MakeGroup({{kKindFace, 1}, {kKindLine, 2}});
        MakeGroup({{kKindObjt, 2}});
        MakeCamr(Pt(0, -500, 150), 1);
        MakeCamr(Pt(0, -600, 150), 3);
    }
};

TEST_F(ElementKindsTest, EachKindAgreesWithItsTable) {
    BuildSmallModel();
    const std::vector<KindExpectation> want = expectations();
    ASSERT_EQ(ElementKinds().size(), want.size());
    for (std::size_t k = 0; k < want.size(); ++k) {
        const ElementKindInfo &kind = ElementKinds()[k];
        SCOPED_TRACE(want[k].name);
        EXPECT_EQ(kind.kind, want[k].kind);
        EXPECT_STREQ(kind.name, want[k].name);
        EXPECT_EQ(kind.count, want[k].count);
        EXPECT_EQ(kind.recordSize, want[k].recordSize);
        EXPECT_EQ(kind.records(), want[k].records);
        EXPECT_EQ(kind.HasLayer(), want[k].hasLayer);
        EXPECT_EQ(kind.vis != nullptr, want[k].hasLayer);
        EXPECT_EQ(ElementKindOf(kind.kind), &kind);
    }
}

TEST_F(ElementKindsTest, OnlyKindsWithATableAreDescribed) {
    for (int32_t code : {0, int32_t{kKindReserved}, 10, -1})
        EXPECT_EQ(ElementKindOf(code), nullptr) << code;
}

TEST_F(ElementKindsTest, WalkVisitsWhatThePerKindLoopsVisit) {
    BuildSmallModel();
    std::vector<Visit> walked;
    for (const ElementKindInfo &kind : ElementKinds())
        for (int32_t i = 1; i <= kind.Last(); ++i)
            walked.emplace_back(kind.kind, i, kind.rgn(i));
    EXPECT_EQ(walked, perKindLoops());
    EXPECT_EQ(walked.size(), 16u);
}

TEST_F(ElementKindsTest, FieldsAreTheRecordsOwn) {
    BuildSmallModel();
    EXPECT_EQ(ElementKindOf(kKindFace)->layer(2), &Face[2].layer);
    EXPECT_EQ(ElementKindOf(kKindSorg)->vis(1), &Sorg[1].vis);
    EXPECT_EQ(ElementKindOf(kKindObjt)->layer(1), &Objt[1].layer);
    EXPECT_EQ(ElementKindOf(kKindLine)->vis(2), &Lin_[2].vis);
    EXPECT_EQ(ElementKindOf(kKindPlin)->layer(2), &Plin[2].layer);
    EXPECT_EQ(ElementKindOf(kKindCamr)->vis(2), &Camr[2].vis);
    EXPECT_EQ(ElementKindOf(kKindSorg)->miniFirst(2), &Sorg[2].Bmini);
    EXPECT_EQ(ElementKindOf(kKindSorg)->miniLast(1), &Sorg[1].Bmend);
    EXPECT_EQ(ElementKindOf(kKindObjt)->miniFirst(1), &Objt[1].mini);
    EXPECT_EQ(ElementKindOf(kKindObjt)->miniLast(2), &Objt[2].mend);
    // Only objects and luminaire bodies own mini-faces.
    for (const ElementKindInfo &kind : ElementKinds())
        EXPECT_EQ(kind.OwnsMiniFaces(), kind.kind == kKindSorg || kind.kind == kKindObjt) << kind.name;
}

// The cameras' table is fixed: a count past it never leads a walk out of the table.
TEST_F(ElementKindsTest, CameraWalkStopsAtTheFixedTable) {
    const ElementKindInfo &camr = *ElementKindOf(kKindCamr);
    NCamr = kCamrMax + 3;
    EXPECT_EQ(camr.Last(), kCamrMax);
    NCamr = 2;
    EXPECT_EQ(camr.Last(), 2);
    NCamr = 0;
}

} // namespace
