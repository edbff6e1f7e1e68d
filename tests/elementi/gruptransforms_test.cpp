// Group transforms over groups of every member kind: the renumbering of a moved group (and of the
// group selection), members that keep their numbers and their other groups through rebuilds, the
// user's selection kept, the duplicate as a new group, scaling about one centre in a user frame,
// turning with and without copies, and a refused member that stops a turn.
#include "objt_testing.h"
#include "sorg_testing.h"

#include <algorithm>
#include <cmath>

namespace {

class GrupTransformTest : public SorgTest {
protected:
    // A group of one element of each kind: face f, placement s, box object o, line l, polyline p.
    void MakeMixed() {
        f = MakeSquareFace(0, 0, 100);
        s = PlaceDown(300, 0);
        o = BuildAt(ObjtRecord(kObjtBox, 50, 40, 30), {600, 0, 0}, {700, 0, 0}, {600, 100, 0});
        l = MakeLine(Pt(0, 300, 0), Pt(100, 300, 0));
        p = MakePlin({Pt(0, 500, 0), Pt(100, 500, 0), Pt(100, 600, 0)});
        ASSERT_TRUE(f && s && o && l && p);
        g = MakeGroup({{kKindFace, f}, {kKindSorg, s}, {kKindObjt, o}, {kKindLine, l}, {kKindPlin, p}});
    }

    // One characteristic point of each member kind.
    static Point3D FacePt(int32_t i) { return P(Face[i].vertices[1]); }
    static Point3D FaceCorner3(int32_t i) { return P(Face[i].vertices[3]); }
    static Point3D ObjtPt(int32_t i) { return P(Objt[i].n0); }
    static Point3D LinePt(int32_t i) { return P(Lin_[i].n0); }
    static Point3D LineEnd(int32_t i) { return P(Lin_[i].n1); }
    static Point3D PlinPt(int32_t i) { return P(Plin[i].vertices[1]); }

    static std::vector<GrupMember> SortedMembers(int32_t group) {
        std::vector<GrupMember> m = Members(group);
        std::sort(m.begin(), m.end(), [](const GrupMember &a, const GrupMember &b) {
            return std::make_pair(a.kind, a.num) < std::make_pair(b.kind, b.num);
        });
        return m;
    }

    int32_t f = 0, s = 0, o = 0, l = 0, p = 0, g = 0;
};

TEST_F(GrupTransformTest, MoveMovesEveryKindAndRenumbersTheGroups) {
    MakeMixed();
    const int32_t other = MakeGroup({{kKindLine, MakeLine(Pt(0, 900, 0), Pt(1, 900, 0))}});
    const std::vector<GrupMember> mixed = SortedMembers(g), others = Members(other);
    const Point3D v{10, 20, 30};
    Select(kKindGrup, {g, other});
    Select(kKindFace, {f});
    Select(kKindSorg, {s});

    EXPECT_EQ(MoveGrup(g, &v), 0);
    ExpectNear(FacePt(f), {10, 20, 30}, "face");
    ExpectNear(Pos(s), {310, 20, 30}, "placement");
    ExpectNear(ObjtPt(o), {610, 20, 30}, "object");
    ExpectNear(LinePt(l), {10, 320, 30}, "line");
    ExpectNear(PlinPt(p), {10, 520, 30}, "polyline");
    // The group that was last takes number g; the moved group is the last.
    ASSERT_EQ(NGrup, 2);
    EXPECT_EQ(Members(g), others);
    EXPECT_EQ(SortedMembers(2), mixed);
    EXPECT_EQ(Members(2),
              (std::vector<GrupMember>{
                  {kKindFace, f}, {kKindSorg, s}, {kKindObjt, o}, {kKindLine, l}, {kKindPlin, p}}));
    EXPECT_EQ(Selected(kKindGrup), (std::vector<int32_t>{2, 1})) << "the group selection follows";
    EXPECT_EQ(Selected(kKindFace), (std::vector<int32_t>{f})) << "the user's selection is kept";
    EXPECT_EQ(Selected(kKindSorg), (std::vector<int32_t>{s}));
    EXPECT_EQ(Selected(kKindObjt), (std::vector<int32_t>{}));
    EXPECT_EQ(MiniRunsFault(), "");
}

TEST_F(GrupTransformTest, AGroupOfOneLuminaireSurvivesItsRebuild) {
    const int32_t a = PlaceDown(0, 0);
    const int32_t b = PlaceDown(300, 0);
    const int32_t only = MakeGroup({{kKindSorg, a}});
    const int32_t both = MakeGroup({{kKindSorg, b}, {kKindSorg, a}});
    const Point3D v{0, 0, 100};
    EXPECT_EQ(MoveGrup(only, &v), 0);
    ASSERT_EQ(NGrup, 2);
    EXPECT_EQ(Members(1), (std::vector<GrupMember>{{kKindSorg, b}, {kKindSorg, a}}))
        << "the other group is untouched: the element in two groups stays in both";
    EXPECT_EQ(Members(2), (std::vector<GrupMember>{{kKindSorg, a}}));
    ExpectNear(Pos(a), {0, 0, 100}, "moved");
    ExpectNear(Pos(b), {300, 0, 0}, "not a member");

    EXPECT_EQ(MoveGrup(1, &v), 0) << "group `both`, now number 1";
    ExpectNear(Pos(a), {0, 0, 200}, "moved again");
    ExpectNear(Pos(b), {300, 0, 100}, "moved");
    EXPECT_EQ(Members(1), (std::vector<GrupMember>{{kKindSorg, a}}));
    EXPECT_EQ(SortedMembers(2), (std::vector<GrupMember>{{kKindSorg, a}, {kKindSorg, b}}));
    (void)both;
}

TEST_F(GrupTransformTest, DuplicateGroupsTheCopies) {
    const int32_t face = MakeSquareFace(0, 0, 100);
    const int32_t line = MakeLine(Pt(0, 300, 0), Pt(100, 300, 0));
    const int32_t group = MakeGroup({{kKindFace, face}, {kKindLine, line}});
    const Point3D v{0, 0, 50};
    EXPECT_EQ(DuplicateGrup(group, &v), 0);
    ASSERT_EQ(NGrup, 2);
    EXPECT_EQ(Members(group), (std::vector<GrupMember>{{kKindFace, face}, {kKindLine, line}}));
    EXPECT_EQ(Members(2), (std::vector<GrupMember>{{kKindFace, NFace}, {kKindLine, NLin_}}));
    ExpectNear(FacePt(NFace), {0, 0, 50}, "face copy");
    ExpectNear(LinePt(NLin_), {0, 300, 50}, "line copy");
    ExpectNear(FacePt(face), {0, 0, 0}, "original");

    // Every kind; a placement whose copy is refused has none in the new group.
    MakeMixed();
    Sorg[s].Bn1 = Sorg[s].Bn0; // damaged: its copy would have no aiming line
    EXPECT_EQ(DuplicateGrup(g, &v), 0);
    const std::vector<GrupMember> copies = Members(NGrup);
    EXPECT_EQ(copies.size(), 4u);
    EXPECT_EQ(
        std::count_if(copies.begin(), copies.end(), [](const GrupMember &m) { return m.kind == kKindSorg; }),
        0);
    EXPECT_EQ(MiniRunsFault(), "");
}

TEST_F(GrupTransformTest, ScaleInAUserFrameKeepsTheGroupTogether) {
    MakeMixed();
    World.OX = 100;
    World.OY = 50;
    UcsAllign(&World);
    const Point3D k{2, 2, 2};
    EXPECT_EQ(ScaleGrup(g, &k), 0);
    // Every member scaled about World's origin (100, 50, 0).
    ExpectNear(FacePt(f), {-100, -50, 0}, "face");
    ExpectNear(Pos(s), {500, -50, 0}, "placement");
    ExpectNear(ObjtPt(o), {1100, -50, 0}, "object");
    ExpectNear(LinePt(l), {-100, 550, 0}, "line");
    ExpectNear(PlinPt(p), {-100, 950, 0}, "polyline");
}

TEST_F(GrupTransformTest, RotateWithoutAndWithCopies) {
    MakeMixed();
    const float quarter = float(M_PI / 2);
    EXPECT_EQ(RotateGrup(g, 0, quarter), 1);
    ExpectNear(Pos(s), {0, 300, 0}, "placement turned");
    ExpectNear(LinePt(l), {-300, 0, 0}, "line turned");
    EXPECT_EQ(NGrup, 1);
    const std::vector<GrupMember> members = SortedMembers(1);

    // With copies: everything stays with its group, the turned copies form a new group.
    const int32_t faces = NFace, sorgs = NSorg, objts = NObjt, lines = NLin_, plins = NPlin;
    EXPECT_EQ(MirrorGrup(1, 1), 1);
    ASSERT_EQ(NGrup, 2);
    EXPECT_EQ(NFace, faces + 1);
    EXPECT_EQ(NSorg, sorgs + 1);
    EXPECT_EQ(NObjt, objts + 1);
    EXPECT_EQ(NLin_, lines + 1);
    EXPECT_EQ(NPlin, plins + 1);
    for (const GrupMember &m : Members(1)) {
        switch (m.kind) {
        case kKindFace:
            ExpectNear(FaceCorner3(m.num), {-100, 100, 0}, "face in place");
            break;
        case kKindSorg:
            ExpectNear(Pos(m.num), {0, 300, 0}, "placement in place");
            break;
        case kKindLine:
            ExpectNear(LineEnd(m.num), {-300, 100, 0}, "line in place");
            break;
        default:
            break;
        }
    }
    for (const GrupMember &m : Members(2)) {
        if (m.kind == kKindSorg) ExpectNear(Pos(m.num), {0, -300, 0}, "mirrored placement");
        if (m.kind == kKindLine) ExpectNear(LineEnd(m.num), {-300, -100, 0}, "mirrored line");
        if (m.kind == kKindFace) ExpectNear(FaceCorner3(m.num), {-100, -100, 0}, "mirrored face");
    }
    EXPECT_EQ(Members(2).size(), members.size());
    EXPECT_EQ(MiniRunsFault(), "");
}

TEST_F(GrupTransformTest, ARefusingMemberStopsTheTurnAndKeepsTheGroup) {
    MakeMixed();
    Plin[p].vertices[2] = 60000; // names no point: the polyline refuses every transform
    Select(kKindLine, {l});
    const std::vector<GrupMember> before = Members(g);
    EXPECT_EQ(RotateGrup(g, 0, float(M_PI)), 0);
    EXPECT_EQ(NGrup, 1);
    EXPECT_EQ(Members(g), before) << "not dissolved";
    ExpectNear(LinePt(l), {0, -300, 0}, "the members before it stay turned");
    EXPECT_EQ(Selected(kKindLine), (std::vector<int32_t>{l}));
    EXPECT_EQ(Selected(kKindFace), (std::vector<int32_t>{}));
}

TEST_F(GrupTransformTest, GroupNumbersOutOfRange) {
    const Point3D v{1, 1, 1};
    EXPECT_EQ(MoveGrup(1, &v), paramErr);
    EXPECT_EQ(DuplicateGrup(0, &v), paramErr);
    EXPECT_EQ(RotateGrup(3, 0, 1.0f), 0);
    EXPECT_EQ(NGrup, 0);
}

} // namespace
