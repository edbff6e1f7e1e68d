// Test fixture and builders for small models: every global of the scene model is reset before
// and after each test, and helpers append points and elements of every kind directly.
#pragma once

#include "shell/reset.h"
#include "calc/calcclose.h"
#include "calc/calcsettings.h"
#include "calc/direct.h"
#include "calc/intensity.h"
#include "calc/resultgrids.h"
#include "calc/calcstate.h"
#include "calc/occlusion.h"
#include "calc/shoot.h"
#include "calc/site.h"
#include "dialogs/dialogframe.h"
#include "dialogs/dialogsettings.h"
#include "dialogs/listdb.h"
#include "elementi/arcs.h"
#include "elementi/faces.h"
#include "elementi/grup.h"
#include "elementi/holes.h"
#include "elementi/lines.h"
#include "elementi/maincam.h"
#include "elementi/tables.h"
#include "elementi/objects.h"
#include "elementi/plines.h"
#include "elementi/sorgmodel.h"
#include "elementi/sources.h"
#include "elementi/worldpoints.h"
#include "exchange/dxfsettings.h"
#include "fGraf3D/3d.h"
#include "glview/glparams.h"
#include "input/gridres.h"
#include "input/inputsettings.h"
#include "input/pointinput_testhooks.h"
#include "input/rgnhandles.h"
#include "input/selection.h"
#include "input/ucs.h"
#include "persist/servfiles.h"
#include "persist/endian.h"
#include "persist/undo.h"
#include "photometry/photfile.h"
#include "report/projtexts.h"
#include "results/modemap.h"
#include "shell/alerts.h"
#include "shell/document.h"
#include "shell/globals.h"
#include "shell/layers.h"
#include "shell/mainwindow.h"
#include "shell/navdialogs_testhooks.h"
#include "shell/progdlg.h"
#include "shell/menus.h"
#include "support/recentitems_testhooks.h"
#include "tunnel/tdef.h"
#include "platform/keyboard.h"
#include "view/grid.h"
#include "view/symbols.h"
#include "view/view.h"
#include "view/viewparts.h"
#include "view/viewsettings.h"
#include "wizards/adef.h"
#include "wizards/rdef.h"
#include "wizards/room.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

// Every global of the program back to its start-up state (the program's own reset table).
inline void ResetAllModelState() {
    ResetProgramState();
    platform::inject::holdKeys(0); // nobody at the keyboard
}

class ModelTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAllModelState(); }
    void TearDown() override { ResetAllModelState(); }

    static int32_t Pt(float x, float y, float z) { return AppendPt3D(Point3D{x, y, z}); }
    static Point3D P(int32_t n) { return PtWd[static_cast<std::size_t>(n)]; }

    // The positions of a count-prefixed vertex list, each within tol (cm) of the expected one.
    static void ExpectPositions(const uint16_t *list, std::vector<Point3D> expected, float tol = 1e-3f) {
        ASSERT_EQ(list[0], expected.size());
        for (std::size_t k = 0; k < expected.size(); ++k) {
            const Point3D p = P(list[k + 1]);
            EXPECT_NEAR(p.x, expected[k].x, tol) << "vertex " << k + 1;
            EXPECT_NEAR(p.y, expected[k].y, tol) << "vertex " << k + 1;
            EXPECT_NEAR(p.z, expected[k].z, tol) << "vertex " << k + 1;
        }
    }

    // thePort3D: a 600 x 400 pixel perspective view looking along +z from `eye` cm in front of the
    // model plane z = 0, perspective constant 500 pixels: model (x, y, 0) lies at depth `eye` on
    // pixel (300 + 500 x / eye, 200 + 500 y / eye).
    static void LookAtPlaneZ0(float eye) {
        const Rect bounds{0, 0, 400, 600};
        thePort3D.eyeIN = Point3D{0, 0, eye};
        InitGraf3D(&thePort3D, &bounds);
        thePort3D.zoom = 500;
        Set3DSpace(&thePort3D);
    }

    // A face through the given points (appended with AddFace2List); returns its number or 0.
    static int32_t MakeFace(std::initializer_list<int32_t> pts, int32_t layer = 0) {
        FACE f{};
        f.vertices[0] = static_cast<uint16_t>(pts.size());
        int k = 1;
        for (int32_t p : pts)
            f.vertices[k++] = static_cast<uint16_t>(p);
        f.layer = layer;
        return AddFace2List(&f) == kFaceAdded ? NFace : 0;
    }

    // A square face of side s in the plane z = 0 with its corner at (x, y).
    static int32_t MakeSquareFace(float x, float y, float s, int32_t layer = 0) {
        return MakeFace({Pt(x, y, 0), Pt(x + s, y, 0), Pt(x + s, y + s, 0), Pt(x, y + s, 0)}, layer);
    }

    // A hole of face f through the given points; returns its number.
    static int32_t MakeHole(int32_t f, std::initializer_list<int32_t> pts, int32_t col = 0) {
        EXPECT_EQ(Hole.Resize(NHole + 2), noErr);
        ++NHole;
        HOLE &h = Hole[NHole];
        h = HOLE{};
        h.ownT = kKindFace;
        h.ownN = f;
        h.col = col;
        h.vertices[0] = static_cast<uint16_t>(pts.size());
        int k = 1;
        for (int32_t p : pts)
            h.vertices[k++] = static_cast<uint16_t>(p);
        h.rgn = NewRgnHandle();
        FACE &face = Face[f];
        face.holes[++face.holes[0]] = static_cast<uint16_t>(NHole);
        return NHole;
    }

    static int32_t MakeLine(int32_t n0, int32_t n1, int32_t layer = 0, int32_t type = 0) {
        LINE l{};
        l.n0 = n0;
        l.n1 = n1;
        l.layer = layer;
        l.type = type;
        l.vis = 1;
        return AddLine2List(&l) == 0 ? NLin_ : 0;
    }

    static int32_t MakePlin(std::initializer_list<int32_t> pts, int32_t layer = 0) {
        PLIN p{};
        p.vertices[0] = static_cast<uint16_t>(pts.size());
        int k = 1;
        for (int32_t n : pts)
            p.vertices[k++] = static_cast<uint16_t>(n);
        p.layer = layer;
        return AddPlin2List(&p) == 0 ? NPlin : 0;
    }

    // Appends `count` mini-faces owned by (kind, owner), each a triangle of fresh points; returns
    // the number of the first.
    static int32_t AppendMinis(int32_t count, int32_t kind, int32_t owner) {
        EXPECT_EQ(Mini.Resize(NMini + count + 1), noErr);
        const int32_t first = NMini + 1;
        for (int32_t k = 0; k < count; ++k) {
            ++NMini;
            MINI &m = Mini[NMini];
            m = MINI{};
            const float z = static_cast<float>(NMini);
            m.n0 = 3;
            m.n1 = static_cast<uint16_t>(Pt(0, 0, z));
            m.n2 = static_cast<uint16_t>(Pt(10, 0, z));
            m.n3 = static_cast<uint16_t>(Pt(0, 10, z));
            m.n4 = m.n3;
            m.ownT = kind;
            m.ownN = owner;
        }
        return first;
    }

    // An object of the given type with a run of `minis` mini-faces at the end of the table.
    static int32_t MakeObjt(int32_t minis, int32_t layer = 0, int32_t type = 3) {
        EXPECT_EQ(Objt.Resize(NObjt + 2), noErr);
        const int32_t o = NObjt + 1;
        const int32_t first = AppendMinis(minis, kKindObjt, o);
        ++NObjt;
        OBJT &r = Objt[o];
        r = OBJT{};
        r.type = type;
        r.layer = layer;
        r.mini = first;
        r.mend = first + minis - 1;
        r.n0 = Pt(-1, -1, -1);
        r.n1 = Pt(99, -1, -1);
        r.n2 = Pt(-1, 99, -1);
        r.rgn = NewRgnHandle();
        return o;
    }

    // A luminaire placement with a body run of `minis` mini-faces at the end of the table.
    static int32_t MakeSorg(int32_t minis, int32_t layer = 0) {
        EXPECT_EQ(Sorg.Resize(NSorg + 2), noErr);
        const int32_t s = NSorg + 1;
        const int32_t first = AppendMinis(minis, kKindSorg, s);
        ++NSorg;
        SORG &r = Sorg[s];
        EXPECT_EQ(Sorg_Init(&r), 1);
        r.layer = layer;
        r.Bmini = first;
        r.Bmend = first + minis - 1;
        r.Bn0 = Pt(500, 0, static_cast<float>(s));
        r.Bn1 = Pt(500, 0, -100);
        r.Bn2 = Pt(600, 0, static_cast<float>(s));
        r.rgn = NewRgnHandle();
        return s;
    }

    static int32_t MakeCamr(int32_t eye, int32_t layer = 0) {
        if (NCamr >= kCamrMax) return 0;
        ++NCamr;
        CAMR &c = Camr[static_cast<std::size_t>(NCamr)];
        c = CAMR{};
        c.eye = eye;
        c.layer = layer;
        c.vis = 1;
        c.rgn = NewRgnHandle();
        return NCamr;
    }

    // Appends element numbers to the selection list of kind.
    static void Select(int32_t kind, std::initializer_list<int32_t> nums) {
        for (int32_t n : nums) {
            const int32_t c = ActiveCount(kind);
            ASSERT_EQ(ResizeActiveH(kind, c + 1), 0);
            (*ActiveListOf(kind))[static_cast<std::size_t>(c) + 1] = n;
        }
    }

    static std::vector<int32_t> Selected(int32_t kind) {
        const ActiveList &l = *ActiveListOf(kind);
        return std::vector<int32_t>(l.begin() + 1, l.begin() + 1 + l[0]);
    }

    static std::vector<GrupMember> Members(int32_t g) {
        const GrupMember *m = GrupMembers(g);
        if (!m) return {};
        return std::vector<GrupMember>(m, m + Grup[g].count);
    }

    static int32_t MakeGroup(std::initializer_list<GrupMember> members) {
        EXPECT_EQ(AddGrup2List(), 0);
        for (const GrupMember &m : members)
            EXPECT_EQ(AddElement2Grup(NGrup, m.kind, m.num), 0);
        return NGrup;
    }
};
