// Element tables: appending with its memory failures, and deletion by moving the last record with
// the renumbering of selection lists, groups, hole owners and mini-face owners, for every kind.
#include "model_fixture.h"

#include <cmath>
#include <functional>
#include <string>

namespace {

class TablesTest : public ModelTest {};

// ---- Appending ----

TEST_F(TablesTest, FreeMemoryCheckShowsOneAlertAndReleasesTheReserve) {
    Pt(0, 0, 0);
    Pt(1, 0, 0);
    // Asks for 98 entries for two points. The failed check below has to give the spare ones back,
    // down to 3: points 1 and 2 and the unused entry 0.
    ASSERT_EQ(SetPointHSize(NPunt + 96), noErr);
    Mem_SetLargestBlock(500);
    EXPECT_EQ(NotEnoughMemory(884), 1);
    EXPECT_EQ(AlertCount(), 1);
    EXPECT_STREQ(LastAlertKey(), "Error3");
    EXPECT_EQ(PtON.size(), static_cast<std::size_t>(NPunt) + 1);
    EXPECT_EQ(PtWd.size(), static_cast<std::size_t>(NPunt) + 1);
    // The outcome follows the size asked for: 400 bytes fit the largest block of 500, where 884
    // did not.
    EXPECT_EQ(NotEnoughMemory(400), 0);
}

TEST_F(TablesTest, FreeMemoryCheckNeverGrowsThePointArrays) {
    // A count set ahead of its points (a reader about to size the arrays): the failed check
    // alerts once and leaves the arrays alone instead of trying to grow them.
    NPunt = 40;
    Mem_SetLargestBlock(100);
    EXPECT_EQ(NotEnoughMemory(884), 1);
    EXPECT_EQ(AlertCount(), 1);
    // Trimming to NPunt + 1 would mean 41 entries here, which is growth, so the single entry must
    // stay as it is.
    EXPECT_EQ(PtON.size(), 1u);
    NPunt = 0;
}

TEST_F(TablesTest, FailedGrowthLeavesTableAndCount) {
    const int32_t a = Pt(0, 0, 0), b = Pt(100, 0, 0), c = Pt(0, 100, 0);
    struct Case {
        std::string what;
        std::function<int32_t()> append;
        // Lines report a failed append with a code of their own, so callers cannot test every kind
        // against kAppendFailed.
        int32_t failure;
        std::function<int32_t()> count;
    } cases[] = {
        {"face",
         [&] {
             FACE f{};
             f.vertices[0] = 3;
             f.vertices[1] = uint16_t(a);
             f.vertices[2] = uint16_t(b);
             f.vertices[3] = uint16_t(c);
             return AddFace2List(&f);
         },
         kAppendFailed, [] { return NFace; }},
        {"line",
         [&] {
             LINE l{};
             l.n0 = a;
             l.n1 = b;
             return AddLine2List(&l);
         },
         kAppendLineFailed, [] { return NLin_; }},
        {"polyline",
         [&] {
             PLIN p{};
             p.vertices[0] = 2;
             p.vertices[1] = uint16_t(a);
             p.vertices[2] = uint16_t(b);
             return AddPlin2List(&p);
         },
         kAppendFailed, [] { return NPlin; }},
        {"group", [] { return AddGrup2List(); }, kAppendFailed, [] { return NGrup; }},
    };
    for (Case &cs : cases) {
        // Clears the forced failure left by the previous case, which would otherwise make the
        // first append fail too.
        Mem_Reset();
        ASSERT_EQ(cs.append(), 0) << cs.what; // one element before the failure
        // Counted after the successful append, so the region of that element is included and only
        // a leak from the failed one can change the number.
        const std::size_t regions = LiveRgnCount();
        // From here the very next resize fails, which hits the append while it makes room for its
        // second element.
        Mem_FailResizesAfter(0);
        EXPECT_EQ(cs.append(), cs.failure) << cs.what;
        EXPECT_EQ(cs.count(), 1) << cs.what;
        EXPECT_EQ(LiveRgnCount(), regions) << cs.what;
        EXPECT_EQ(AlertCount(), 0) << cs.what; // a failed resize shows no alert
    }
    // Two records are slot 0 and the one element, so the failed append left no extra slot.
    EXPECT_EQ(Face.Records(), 2);
    EXPECT_EQ(Lin_.Records(), 2);
    EXPECT_EQ(Plin.Records(), 2);
    EXPECT_EQ(Grup.Records(), 2);
}

TEST_F(TablesTest, AddFaceTellsRejectionFromSuccess) {
    const int32_t o = Pt(0, 0, 0), x = Pt(100, 0, 0), y = Pt(100, 100, 0), w = Pt(0, 100, 0);
    const int32_t x2 = Pt(200, 0, 0), x3 = Pt(300, 0, 0);
    // The first three vertices fix the plane z = 0 and these two serve as the fourth, at 0.9 and
    // 1.5 above it, so the accepted deviation lies between the two.
    const int32_t off15 = Pt(0, 100, 1.5f), off09 = Pt(0, 100, 0.9f);
    struct Case {
        const char *what;
        std::vector<int32_t> vertices;
        // Bad point numbers, 0 or beyond the store, share the result of a face without area. A
        // collinear start is no reason to refuse: in o, x, x2, y the last vertex still gives a
        // plane.
        int32_t expected;
    } cases[] = {
        {"square", {o, x, y, w}, kFaceAdded},
        {"vertex 0.9 cm off the plane", {o, x, y, off09}, kFaceAdded},
        {"vertex 1.5 cm off the plane", {o, x, y, off15}, kFaceNotPlanar},
        {"all on one line", {o, x, x2, x3}, kFaceDegenerate},
        {"two vertices", {o, x}, kFaceDegenerate},
        {"collinear start, plane found later", {o, x, x2, y}, kFaceAdded},
        {"number beyond the store", {o, x, 9999}, kFaceDegenerate},
        {"point number 0", {o, 0, y}, kFaceDegenerate},
    };
    for (const Case &c : cases) {
        // Read again for each case, because accepted faces stay in the table and the count grows
        // along the way.
        const int32_t before = NFace;
        FACE f{};
        f.holes[0] = 5; // must not survive the append
        f.vertices[0] = uint16_t(c.vertices.size());
        for (std::size_t k = 0; k < c.vertices.size(); ++k)
            f.vertices[k + 1] = uint16_t(c.vertices[k]);
        EXPECT_EQ(AddFace2List(&f), c.expected) << c.what;
        EXPECT_EQ(NFace, before + (c.expected == kFaceAdded ? 1 : 0)) << c.what;
        if (c.expected == kFaceAdded) {
            EXPECT_EQ(Face[NFace].holes[0], 0) << c.what;
            EXPECT_EQ(Face[NFace].vis, 1) << c.what;
            EXPECT_TRUE(RgnHandleLive(Face[NFace].rgn)) << c.what;
            EXPECT_NEAR(std::fabs(Face[NFace].ucs.ZZ), 1.0f, 1e-4f) << c.what;
        }
    }
}

// ---- Deletion common to every kind ----

struct KindOps {
    const char *name;
    int32_t kind;
    std::function<int32_t()> make; // appends one element, returns its number
    std::function<void(int32_t)> kill;
    std::function<int32_t()> count;
    std::function<uint32_t(int32_t)> rgn;
    std::function<int32_t(int32_t)> tag; // a value that follows the record when it moves
    // False for cameras, whose group checks are left out.
    bool groupMember;
};

// Gives six kinds one common set of operations, so the deletion tests below can run the same steps
// on each. Holes are left out because they belong to faces and have tests of their own. The make
// functions return the new element's number, or 0 when the append is refused, which the caller's
// comparison catches.
std::vector<KindOps> AllKinds() {
    // Kept across elements, kinds and calls, so no two elements share a tag and a stale record
    // cannot pass for the moved one.
    static int serial = 0;
    return {
        {"face", kKindFace,
         [] {
             const float s = float(++serial);
             FACE f{};
             f.vertices[0] = 3;
             f.vertices[1] = uint16_t(AppendPt3D({s, 0, 0}));
             f.vertices[2] = uint16_t(AppendPt3D({s + 10, 0, 0}));
             f.vertices[3] = uint16_t(AppendPt3D({s, 10, 0}));
             f.colUP = serial;
             return AddFace2List(&f) == 0 ? NFace : 0;
         },
         [](int32_t i) { KillFace(i); }, [] { return NFace; }, [](int32_t i) { return Face[i].rgn; },
         [](int32_t i) { return Face[i].colUP; }, true},
        {"line", kKindLine,
         [] {
             // Both point numbers stay 0. The test relies on AddLine2List taking the line all the
             // same, whereas AddFace2List refuses point 0.
             LINE l{};
             l.col = ++serial;
             return AddLine2List(&l) == 0 ? NLin_ : 0;
         },
         [](int32_t i) { KillLine(i); }, [] { return NLin_; }, [](int32_t i) { return Lin_[i].rgn; },
         [](int32_t i) { return Lin_[i].col; }, true},
        {"polyline", kKindPlin,
         [] {
             PLIN p{};
             p.col = ++serial;
             return AddPlin2List(&p) == 0 ? NPlin : 0;
         },
         [](int32_t i) { KillPlin(i); }, [] { return NPlin; }, [](int32_t i) { return Plin[i].rgn; },
         [](int32_t i) { return Plin[i].col; }, true},
        {"object", kKindObjt,
         [] {
             // An object with an empty run; runs are exercised by the mini-face tests below.
             EXPECT_EQ(Objt.Resize(NObjt + 2), noErr);
             // The table was sized to NObjt + 2 records, 0 to NObjt + 1, so the count can now rise
             // to the new last slot.
             ++NObjt;
             Objt[NObjt] = OBJT{};
             // A start after the end is an empty run: its length is 0 - 1 + 1 = 0, so deleting the
             // object shifts no mini-faces.
             Objt[NObjt].mini = 1;
             Objt[NObjt].mend = 0;
             Objt[NObjt].cUP = ++serial;
             // The record is built by hand, so it needs a live region too; the deletion test
             // counts regions and expects one released per element.
             Objt[NObjt].rgn = NewRgnHandle();
             return NObjt;
         },
         [](int32_t i) { KillObjt(i); }, [] { return NObjt; }, [](int32_t i) { return Objt[i].rgn; },
         [](int32_t i) { return Objt[i].cUP; }, true},
        {"luminaire", kKindSorg,
         [] {
             EXPECT_EQ(Sorg.Resize(NSorg + 2), noErr);
             ++NSorg;
             Sorg_Init(&Sorg[NSorg]);
             // The empty run, the tag and the region are set after Sorg_Init, so nothing it writes
             // can replace them.
             Sorg[NSorg].Bmini = 1;
             Sorg[NSorg].Bmend = 0;
             Sorg[NSorg].Bc0 = ++serial;
             Sorg[NSorg].rgn = NewRgnHandle();
             return NSorg;
         },
         [](int32_t i) { KillSorg(i); }, [] { return NSorg; }, [](int32_t i) { return Sorg[i].rgn; },
         [](int32_t i) { return Sorg[i].Bc0; }, true},
        {"camera", kKindCamr,
         [] {
             // There is no resize here: Camr must already have room for the slot, and it does not
             // shrink on deletion either.
             ++NCamr;
             Camr[std::size_t(NCamr)] = CAMR{};
             Camr[std::size_t(NCamr)].eye = ++serial;
             Camr[std::size_t(NCamr)].rgn = NewRgnHandle();
             return NCamr;
         },
         [](int32_t i) { KillCamr(i); }, [] { return NCamr; },
         [](int32_t i) { return Camr[std::size_t(i)].rgn; },
         [](int32_t i) { return Camr[std::size_t(i)].eye; }, false},
    };
}

TEST_F(TablesTest, DeleteMovesTheLastRecordAndRenumbersSelectionAndGroups) {
    for (const KindOps &k : AllKinds()) {
        ResetAllModelState();
        int32_t tags[5] = {};
        for (int n = 1; n <= 4; ++n) {
            ASSERT_EQ(k.make(), n) << k.name;
            tags[n] = k.tag(n);
        }
        if (k.groupMember) {
            // The first group holds the element that will be renumbered and the second the one
            // that will be deleted, so both kinds of group update are exercised.
            MakeGroup({{k.kind, 1}, {k.kind, 4}});
            MakeGroup({{k.kind, 2}, {k.kind, 3}});
        }
        // The victim comes last, because the delete sequence drops the final entry after the kill.
        Select(k.kind, {4, 2});
        const uint32_t slot2Rgn = k.rgn(2), lastRgn = k.rgn(4);
        const std::size_t regions = LiveRgnCount();

        // The calling order of a delete command: the last selection entry, then shorten.
        k.kill(2);
        // The kill renames entry 4 to 2 but does not shorten the list, so it still has two
        // entries. Cutting off the last one leaves {2}, the moved element. Shortening first or
        // dropping another entry would lose the wrong selection.
        ResizeActiveH(k.kind, ActiveCount(k.kind) - 1);

        EXPECT_EQ(k.count(), 3) << k.name;
        EXPECT_EQ(k.tag(2), tags[4]) << k.name << ": the last record moved into slot 2";
        EXPECT_EQ(k.tag(1), tags[1]) << k.name;
        EXPECT_EQ(k.tag(3), tags[3]) << k.name;
        // Only the contents move. The handle stays with its slot and the last slot's is released;
        // copying it along would leave slot 2 with a dead region.
        EXPECT_EQ(k.rgn(2), slot2Rgn) << k.name << ": slot 2 keeps its region";
        EXPECT_FALSE(RgnHandleLive(lastRgn)) << k.name;
        EXPECT_EQ(LiveRgnCount(), regions - 1) << k.name;
        EXPECT_EQ(Selected(k.kind), std::vector<int32_t>{2}) << k.name << ": the entry naming 4 names 2";
        if (k.groupMember) {
            EXPECT_EQ(Members(1), (std::vector<GrupMember>{{k.kind, 1}, {k.kind, 2}})) << k.name;
            EXPECT_EQ(Members(2), (std::vector<GrupMember>{{k.kind, 3}})) << k.name;
        }

        // Deleting the last element renumbers nothing.
        k.kill(3);
        EXPECT_EQ(k.count(), 2) << k.name;
        EXPECT_EQ(k.tag(2), tags[4]) << k.name;
        // Two elements are gone by now, and for grouped kinds also the second group, which has a
        // region of its own.
        EXPECT_EQ(LiveRgnCount(), regions - 2 - (k.groupMember ? 1 : 0)) << k.name;
        if (k.groupMember) {
            EXPECT_EQ(NGrup, 1) << k.name << ": the group of the only member is dissolved";
            EXPECT_EQ(Members(1), (std::vector<GrupMember>{{k.kind, 1}, {k.kind, 2}})) << k.name;
        }
    }
}

TEST_F(TablesTest, DeleteOutOfRangeChangesNothing) {
    for (const KindOps &k : AllKinds()) {
        ResetAllModelState();
        k.make();
        // With one element present these are the unused slot, a negative number and the first
        // number past the end.
        for (int32_t bad : {0, -1, 2})
            k.kill(bad);
        EXPECT_EQ(k.count(), 1) << k.name;
    }
}

// ---- Faces and holes ----

TEST_F(TablesTest, DeletingAFaceDeletesItsHolesAndKeepsOwnersRight) {
    const int32_t f1 = MakeSquareFace(0, 0, 100);
    const int32_t f2 = MakeSquareFace(200, 0, 100);
    const int32_t f3 = MakeSquareFace(400, 0, 100);
    // Face f2 owns holes 1, 3 and 5, the first, middle and last of the table, so its holes are
    // being renumbered while they are deleted. The last argument is a colour that identifies each
    // hole afterwards.
    MakeHole(f2, {Pt(210, 10, 0), Pt(220, 10, 0), Pt(220, 20, 0)}, 1);
    MakeHole(f1, {Pt(10, 10, 0), Pt(20, 10, 0), Pt(20, 20, 0)}, 2);
    MakeHole(f2, {Pt(230, 10, 0), Pt(240, 10, 0), Pt(240, 20, 0)}, 3);
    MakeHole(f3, {Pt(410, 10, 0), Pt(420, 10, 0), Pt(420, 20, 0)}, 4);
    MakeHole(f2, {Pt(250, 10, 0), Pt(260, 10, 0), Pt(260, 20, 0)}, 5);
    Select(kKindHole, {2, 4});
    const std::size_t regions = LiveRgnCount();

    KillFace(f2);

    EXPECT_EQ(NFace, 2);
    EXPECT_EQ(NHole, 2);
    // The selected holes 2 and 4 belong to other faces and survive, yet KillFace empties the hole
    // selection.
    EXPECT_EQ(ActiveCount(kKindHole), 0);
    // One region for the face and three for its holes.
    EXPECT_EQ(LiveRgnCount(), regions - 4);
    // Face 3 moved into slot 2; every hole names the face whose list holds it.
    for (int32_t f = 1; f <= NFace; ++f)
        for (int k = 1; k <= Face[f].holes[0]; ++k)
            EXPECT_EQ(Hole[Face[f].holes[k]].ownN, f);
    // The survivors may end up in either slot, so their colours are added up instead of being
    // checked by number.
    int colours = 0;
    for (int32_t h = 1; h <= NHole; ++h)
        colours += Hole[h].col;
    EXPECT_EQ(colours, 2 + 4);
    // The first corner at x = 400 shows that slot 2 now holds the former face 3.
    EXPECT_EQ(PtWd[Face[2].vertices[1]].x, 400.0f);
}

TEST_F(TablesTest, DeletingAHoleLeavesItsFaceList) {
    const int32_t f1 = MakeSquareFace(0, 0, 100);
    const int32_t f2 = MakeSquareFace(200, 0, 100);
    MakeHole(f1, {Pt(10, 10, 0), Pt(20, 10, 0), Pt(20, 20, 0)}, 1);
    MakeHole(f1, {Pt(30, 10, 0), Pt(40, 10, 0), Pt(40, 20, 0)}, 2);
    MakeHole(f2, {Pt(210, 10, 0), Pt(220, 10, 0), Pt(220, 20, 0)}, 3);
    // Hole 1 is the victim and stands last, as the shortening after KillHole requires; entry 3 has
    // to become 1.
    Select(kKindHole, {3, 1});

    KillHole(1);
    ResizeActiveH(kKindHole, ActiveCount(kKindHole) - 1);

    EXPECT_EQ(NHole, 2);
    EXPECT_EQ(Hole[1].col, 3); // the last hole moved into slot 1
    EXPECT_EQ(Hole[1].ownN, f2);
    // Element 0 of holes is the count and the numbers follow. Hole 3 became hole 1, so the list of
    // f2 changes from {3} to {1}, while the list of f1 shrinks from {1, 2} to {2}.
    EXPECT_EQ(Face[f2].holes[0], 1);
    EXPECT_EQ(Face[f2].holes[1], 1);
    EXPECT_EQ(Face[f1].holes[0], 1);
    EXPECT_EQ(Face[f1].holes[1], 2);
    EXPECT_EQ(Hole[2].ownN, f1);
    EXPECT_EQ(Selected(kKindHole), std::vector<int32_t>{1});
}

// ---- Objects and luminaires with their mini-face runs ----

// Checks that the runs tile 1..NMini in order and every mini-face names its owner.
void ExpectRunsConsistent(const char *what) {
    // Counts how many runs cover each mini-face: 0 at the end means a gap, 2 or more an overlap.
    std::vector<int> owners(static_cast<std::size_t>(NMini) + 1, 0);
    for (int32_t o = 1; o <= NObjt; ++o)
        for (int32_t m = Objt[o].mini; m <= Objt[o].mend; ++m) {
            // This must be an ASSERT, as m is used as an index right below. It leaves only this
            // helper, and the calling test carries on.
            ASSERT_TRUE(m >= 1 && m <= NMini) << what;
            ++owners[std::size_t(m)];
            EXPECT_EQ(Mini[m].ownT, kKindObjt) << what;
            EXPECT_EQ(Mini[m].ownN, o) << what;
        }
    for (int32_t s = 1; s <= NSorg; ++s)
        for (int32_t m = Sorg[s].Bmini; m <= Sorg[s].Bmend; ++m) {
            ASSERT_TRUE(m >= 1 && m <= NMini) << what;
            ++owners[std::size_t(m)];
            EXPECT_EQ(Mini[m].ownT, kKindSorg) << what;
            EXPECT_EQ(Mini[m].ownN, s) << what;
        }
    for (int32_t m = 1; m <= NMini; ++m)
        EXPECT_EQ(owners[std::size_t(m)], 1) << what << " mini " << m;
    EXPECT_EQ(Mini.Records(), NMini + 1) << what;
}

TEST_F(TablesTest, DeletingAnOwnerShiftsTheLaterRunsOfBothKinds) {
    struct Case {
        const char *what;
        char kind; // 'o' object, 's' luminaire
        int32_t victim;
    } cases[] = {
        {"first object", 'o', 1},    {"middle object", 'o', 2},  {"last object", 'o', 3},
        {"first luminaire", 's', 1}, {"last luminaire", 's', 2},
    };
    for (const Case &c : cases) {
        ResetAllModelState();
        // Runs in table order: object 1 (3), luminaire 1 (2), object 2 (4), luminaire 2 (1), object 3 (2).
        MakeObjt(3);
        MakeSorg(2);
        MakeObjt(4);
        MakeSorg(1);
        MakeObjt(2);
        // Mini-face z coordinates identify the mini-faces of each owner before the deletion.
        auto firstZ = [](int32_t m) { return PtWd[Mini[m].n1].z; };
        // Read before the deletion, because both the run positions and the owner numbers may
        // change with it.
        const float o3first = firstZ(Objt[3].mini), s2first = firstZ(Sorg[2].Bmini);
        const int32_t before = NMini;
        // Both ends belong to the run, hence the + 1.
        const int32_t len = c.kind == 'o' ? Objt[c.victim].mend - Objt[c.victim].mini + 1
                                          : Sorg[c.victim].Bmend - Sorg[c.victim].Bmini + 1;
        if (c.kind == 'o')
            KillObjt(c.victim);
        else
            KillSorg(c.victim);
        // Deleting object 2, for example, takes its 4 mini-faces, 6 to 9, out of 12. Luminaire 2
        // then slides from 10 to 6, and object 3 from 11 to 12 down to 7 to 8 while its number
        // becomes 2.
        EXPECT_EQ(NMini, before - len) << c.what;
        ExpectRunsConsistent(c.what);
        // The moved or shifted owners still own their own mini-faces.
        if (c.kind == 'o') {
            // 0 stands for the case where object 3 is itself deleted and there is nothing left to
            // compare.
            const int32_t o3 = c.victim == 3 ? 0 : c.victim; // object 3 moved into the victim's slot
            if (o3) {
                EXPECT_EQ(firstZ(Objt[o3].mini), o3first) << c.what;
            }
            // Deleting an object does not renumber luminaires, so luminaire 2 keeps its number and
            // only its run may shift.
            EXPECT_EQ(firstZ(Sorg[2].Bmini), s2first) << c.what;
        } else {
            const int32_t s2 = c.victim == 2 ? 0 : c.victim;
            if (s2) {
                EXPECT_EQ(firstZ(Sorg[s2].Bmini), s2first) << c.what;
            }
            EXPECT_EQ(firstZ(Objt[3].mini), o3first) << c.what;
        }
    }
}

TEST_F(TablesTest, DeletingALuminaireReleasesItsCandelaTable) {
    MakeSorg(1);
    MakeSorg(1);
    Sorg_Row(&Sorg[2], 5)[7] = 123.0f;
    // Slot 1 keeps this handle and takes over the values of luminaire 2, so the table released is
    // the one of the vacated last slot.
    const uint32_t cand1 = Sorg[1].CAND;
    KillSorg(1);
    EXPECT_EQ(NSorg, 1);
    EXPECT_EQ(Sorg[1].CAND, cand1) << "slot 1 keeps its own rows";
    EXPECT_EQ(Sorg_Row(&Sorg[1], 5)[7], 123.0f) << "and receives the values";
    EXPECT_EQ(Sorg.Records(), 2);
}

TEST_F(TablesTest, DeletingALuminaireWithoutRowsKeepsTheMovedOnesPhotometry) {
    MakeSorg(1);
    MakeSorg(1);
    MakeSorg(1);
    Sorg_Row(&Sorg[3], 5)[7] = 321.0f;
    Sorg_Flush(&Sorg[1]); // placement 1 lost its table (its allocation failed)
    // Gives the flushed record a region again, so that a missing table is all that sets it apart.
    Sorg[1].rgn = NewRgnHandle();
    // Counted after the flush. Slot 1 has no rows to copy into, so the table of placement 3 has to
    // be handed over as it is, and the number of live tables stays the same.
    const int tables = Sorg_LiveTables();
    KillSorg(1);
    ASSERT_EQ(NSorg, 2);
    // Stops the test here if the table was lost, because the next line reads through the returned
    // pointer.
    ASSERT_NE(Sorg_Row(&Sorg[1], 5), nullptr) << "the moved placement keeps a table";
    EXPECT_EQ(Sorg_Row(&Sorg[1], 5)[7], 321.0f);
    EXPECT_EQ(Sorg_LiveTables(), tables) << "no table released or leaked";
}

// ---- Cameras ----

TEST_F(TablesTest, CameraDeletionCopiesEveryFieldButTheRegion) {
    for (int n = 1; n <= 4; ++n)
        MakeCamr(Pt(float(n), 0, 0), n);
    // These values set camera 4 apart from the others, so a field left out of the copy into slot 2
    // shows up.
    Camr[4].Lveil = 2.5f;
    Camr[4].TI = 7.0f;
    Camr[4].vis = 0;
    Camr[4].ucs.OX = 4;
    KillCamr(2);
    EXPECT_EQ(NCamr, 3);
    EXPECT_EQ(Camr[2].layer, 4);
    EXPECT_EQ(Camr[2].Lveil, 2.5f);
    EXPECT_EQ(Camr[2].TI, 7.0f);
    EXPECT_EQ(Camr[2].vis, 0);
    EXPECT_EQ(Camr[2].ucs.OX, 4.0f);
    EXPECT_TRUE(RgnHandleLive(Camr[2].rgn));
    // The vacated slot stays in the array, so its handle has to be cleared; a released one left
    // there could be used or released again.
    EXPECT_EQ(Camr[4].rgn, 0u);
}

// GoogleTest runs suites whose name ends in DeathTest before the others, which is why this one is
// kept apart from TablesTest.
class TablesDeathTest : public ModelTest {};

// An index outside a table stops a checking build with the table's name, the index and the size,
// and what the program was doing.
TEST_F(TablesDeathTest, AnIndexOutsideItsTableStopsWithTheTablesName) {
    // Without the checks a bad index would simply read outside the table, and the expected stop
    // would not come.
    if (!qrv::kChecksOn) GTEST_SKIP() << "this build does not evaluate the checks";
    // In this style each death check starts the test program afresh and runs this test again up to
    // the statement, so the setup here is repeated in the child process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    MakeSquareFace(0, 0, 100);
    // Must stay in scope during the checks below, since its text supplies the "while:" line of the
    // message.
    qrv::CheckContextScope context([] { return std::string("drawing the faces"); });
    // One face makes two records, 0 and 1, so index 2 is the first one outside. The expected text
    // is a regular expression, hence the escaped brackets.
    EXPECT_DEATH((void)Face[NFace + 1], "check failed: Face\\[2\\] within its 2 records\n  while: drawing the faces");
    // No mini-face was made, so slot 0 is the only record; a negative index has to be reported as
    // such, not as a huge unsigned number.
    EXPECT_DEATH((void)Mini[-1], "check failed: Mini\\[-1\\] within its 1 records");
    // Reading through a const reference selects the const index operator, which has to check its
    // index as well.
    const ElementTable<LINE> &lines = Lin_;
    EXPECT_DEATH((void)lines[5], "Lin_\\[5\\]");
}

} // namespace
