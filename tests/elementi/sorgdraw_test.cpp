// Luminaire drawing on the recording canvas: body-box outlines and aiming symbols with their mirror
// copies, the graphic scale, hidden placements, the near section plane, black-and-white drawing,
// the colours of switched-off luminaires and labels, and a tool's reserved points left alone.
#include "sorg_testing.h"

#include "shell/appinfo.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

class SorgDrawTest : public SorgTest {
protected:
    void SetUp() override {
        SorgTest::SetUp();
        // Each entry differs in all three channels, so a recorded colour identifies its index:
        // entry 7 is 0700 0007 1007.
        for (int i = 0; i < 256; ++i)
            PaletR[i] = RGBColor{uint16_t(i * 256), uint16_t(i), uint16_t(0x1000 + i)};
    }

    // The outlines of the body faces of placement s, scaled by k about the position, and moved
    // through `to` (a mirror copy).
    template <class To> static std::vector<Seg> BodyOutlines(int32_t s, float k, To to) {
        std::vector<Seg> out;
        const Point3D c = Pos(s);
        // Bmend is the last face of the run, not one past it, so a flat body with Bmini equal to
        // Bmend still gives one outline.
        for (int32_t m = Sorg[s].Bmini; m <= Sorg[s].Bmend; ++m) {
            const uint16_t n[4] = {Mini[m].n1, Mini[m].n2, Mini[m].n3, Mini[m].n4};
            Point3D w[4];
            for (int j = 0; j < 4; ++j) {
                const Point3D p = P(n[j]);
                // The scaling comes before the copy is made, so a mirror copy shrinks about its
                // own position. With k = 0.5 a corner 30 away from the position moves to 15 away.
                w[j] = to(Point3D{c.x + k * (p.x - c.x), c.y + k * (p.y - c.y), c.z + k * (p.z - c.z)});
            }
            // Each face contributes its whole outline, so an edge between two faces is listed
            // twice. A full box gives 6 x 4 = 24 segments, and the sorted comparison counts the
            // repeats.
            for (const Seg &e : Outline({w[0], w[1], w[2], w[3]}))
                out.push_back(e);
        }
        return out;
    }
    static Point3D Same(Point3D p) { return p; }

    // The aiming symbol's lines of copy k (0 the placement itself).
    static std::vector<Seg> SymbolLines(int32_t s, int k) {
        // The offset of a copy is optional because the symbol uses it unevenly: position and
        // orientation point are mirrored and moved, while the aiming point is mirrored alone.
        // Offsets are stored from copy 1 on, hence k - 1.
        auto mirror = [k](Point3D p, bool offset) {
            if (k == 0) return p;
            Point3D m = SorgMirror(p, k);
            if (offset)
                m = Point3D{m.x + symbeamP[k - 1].x, m.y + symbeamP[k - 1].y, m.z + symbeamP[k - 1].z};
            return m;
        };
        const Point3D aim = mirror(P(Sorg[s].Bn1), false), pos = mirror(P(Sorg[s].Bn0), true),
                      orient = mirror(P(Sorg[s].Bn2), true);
        return {Expected(aim, pos), Expected(pos, orient)};
    }

    static std::string Hex(const RGBColor &c) {
        char s[32];
        std::snprintf(s, sizeof s, "%04x %04x %04x", c.red, c.green, c.blue);
        return s;
    }
    // The colour set last before each op of the kind.
    std::vector<std::string> ColoursBefore(platform::OpKind kind, platform::OpKind colourKind) const {
        std::vector<std::string> out;
        // Stays empty until a colour op is seen, so drawing done before a colour was set shows up
        // as an empty string and not as black.
        std::string current;
        for (const platform::DrawOp &op : list.ops()) {
            if (op.kind == colourKind)
                current = Hex(RGBColor{uint16_t(op.i[0]), uint16_t(op.i[1]), uint16_t(op.i[2])});
            if (op.kind == kind) out.push_back(current);
        }
        return out;
    }
};

TEST_F(SorgDrawTest, BoxOutlineAndAimingSymbolWithoutModelFiles) {
    Sorg[0].BsizeZ = 0;
    std::strcpy(Sorg[0].f3Dname, "lamp.dxf"); // a name no drawing looks up while boxes are shown
    std::strcpy(QD3D_SorgLibC, "3D/");
    // The half units keep pixel ends off rounding limits: the position falls on (350.25, 250.25)
    // and a corner at x = 130.5 on 365.25, so a small float error cannot move a segment by a
    // pixel.
    const int32_t s = PlaceDown(100.5f, 100.5f);
    Prepare();
    DrawSorg(0);
    // The folder name is global state, so it is emptied again before the checks and does not reach
    // later tests.
    std::strcpy(QD3D_SorgLibC, "");

    // One flat face gives four segments and the symbol two, so six are expected in all.
    std::vector<Seg> want = BodyOutlines(s, 1, Same);
    for (const Seg &e : SymbolLines(s, 0))
        want.push_back(e);
    EXPECT_EQ(Drawn(), Sorted(want));
    EXPECT_EQ(Count(platform::OpKind::FrameRect), 1u);
    EXPECT_EQ(AlertCount(), 0);
    // The pen comes back black on white in the plain face, and the clip as it was.
    const std::string dump = list.dump();
    // The four settings are searched as one string, so they must have been recorded next to each
    // other and in this order.
    EXPECT_NE(dump.rfind("foreColor 0000 0000 0000\nbackColor ffff ffff ffff\ntextFace 0\nnoClip\n"),
              std::string::npos);
}

TEST_F(SorgDrawTest, MirrorCopiesDrawFourOutlinesAndFourSymbols) {
    Sorg[0].BsizeZ = 0;
    Sorg[0].sym = 3;
    symbeamP[0] = Point3D{0, 500, 0};
    symbeamP[1] = Point3D{500, 0, 0};
    symbeamP[2] = Point3D{500, 500, 0};
    const int32_t s = PlaceDown(100.5f, 100.5f);
    Prepare();
    DrawSorg(s);

    std::vector<Seg> want;
    for (int k = 0; k <= 3; ++k) {
        // The body of a copy is mirrored first and moved afterwards. The other order would mirror
        // the offset too and put the copy on the wrong side.
        auto to = [k](Point3D p) {
            if (k == 0) return p;
            const Point3D m = SorgMirror(p, k);
            return Point3D{m.x + symbeamP[k - 1].x, m.y + symbeamP[k - 1].y, m.z + symbeamP[k - 1].z};
        };
        for (const Seg &e : BodyOutlines(s, 1, to))
            want.push_back(e);
        for (const Seg &e : SymbolLines(s, k))
            want.push_back(e);
    }
    // The placement and its three copies each give four outline and two symbol segments, 24 in
    // total.
    EXPECT_EQ(Drawn(), Sorted(want));
    EXPECT_EQ(Count(platform::OpKind::FrameRect), 4u);
}

TEST_F(SorgDrawTest, GraphicScaleHalvesTheBoxAboutThePosition) {
    GScale = 2;
    const int32_t s = PlaceDown(100.5f, 100.5f);
    Prepare();
    myGLparam[0] = 0; // no symbol; no model named either, so the box is drawn
    DrawSorg(s);
    // The scale factor is 1 / GScale = 0.5, so the 60 x 30 x 10 box is drawn as 30 x 15 x 5 about
    // the position.
    EXPECT_EQ(Drawn(), Sorted(BodyOutlines(s, 0.5f, Same)));
}

TEST_F(SorgDrawTest, HiddenPlacementsDrawNothing) {
    EnumElements = 8;
    Sorg[0].layer = 2;
    PlaceDown(0, 0);
    // The layer was copied from the template when the placement was built, so switching off layer
    // 2 hides it. Labels are enabled above, so their absence comes from the layer.
    SetLayerBit(2, false);
    Prepare();
    DrawSorg(0);
    EXPECT_EQ(Count(platform::OpKind::LineTo), 0u);
    EXPECT_EQ(Count(platform::OpKind::DrawText), 0u);
    EXPECT_EQ(Count(platform::OpKind::FrameRect), 0u);
}

TEST_F(SorgDrawTest, BehindTheSectionPlaneTheOutlineIsCutAndNoSymbolDrawn) {
    const int32_t s = PlaceDown(100.5f, 100.5f);
    EnumElements = 8;
    Prepare();
    // Set after Prepare because it needs the view depth of the position. The box reaches 5 units
    // to either side of the position, so a plane 0.5 beyond it leaves one large face in front and
    // cuts the other off.
    ClipNear = PtTr[Sorg[s].Bn0].z + 0.5f; // the position lies just behind the section plane
    DrawSorg(s);
    const std::vector<Seg> drawn = Drawn();
    EXPECT_FALSE(drawn.empty()) << "the part of the box in front is drawn";
    EXPECT_LT(drawn.size(), BodyOutlines(s, 1, Same).size());
    // Looking for the symbol's own segments, and not just at the total, tells a missing symbol
    // from missing box edges.
    for (const Seg &e : SymbolLines(s, 0))
        EXPECT_EQ(std::count(drawn.begin(), drawn.end(), e), 0);
    EXPECT_EQ(Count(platform::OpKind::FrameRect), 0u);
    EXPECT_EQ(Count(platform::OpKind::DrawText), 0u) << "no number at a point behind the section plane";

    list.clear();
    View = 2; // painted result patches: no symbols either
    // With the section plane out of the way, the missing symbol can be put down to View = 2. The
    // two labels, at the position and the aiming point, come back.
    ClipNear = 0;
    DrawSorg(s);
    EXPECT_EQ(Count(platform::OpKind::FrameRect), 0u);
    EXPECT_EQ(Count(platform::OpKind::DrawText), 2u);
}

TEST_F(SorgDrawTest, ColoursOfTheDrawingModes) {
    EnumElements = 8;
    Sorg[0].Bc0 = 7;
    Sorg[0].Bc1 = 9;
    const int32_t s = PlaceDown(100.5f, 100.5f);
    const int32_t off = PlaceDown(-200.5f, 100.5f);
    // Switched off on the placement itself, after the build, so the template and the first
    // placement stay on.
    Sorg[off].on = 0;
    Prepare();
    // Labels are written in the complement of the group colour: 0900 0009 1009 gives f6ff fff6
    // eff6, which stands out against the erased background.
    const std::string body = Hex(PaletR[7]), group = Hex(PaletR[9]),
                      text = Hex(RGBColor{0xFFFF - 9 * 256, 0xFFFF - 9, 0xFFFF - 0x1009});
    const std::string black = "0000 0000 0000", white = "ffff ffff ffff", red = "ffff 0000 0000";

    DrawSorg(s);
    const std::vector<std::string> frames =
        ColoursBefore(platform::OpKind::FrameRect, platform::OpKind::ForeColor);
    EXPECT_EQ(frames, (std::vector<std::string>{group}));
    EXPECT_EQ(ColoursBefore(platform::OpKind::DrawText, platform::OpKind::ForeColor),
              (std::vector<std::string>{text, text}));
    EXPECT_EQ(ColoursBefore(platform::OpKind::EraseRect, platform::OpKind::BackColor),
              (std::vector<std::string>{group, group}));
    // Just the first line is compared, since the body comes before the symbol and the symbol's
    // lines use another colour.
    EXPECT_EQ(ColoursBefore(platform::OpKind::LineTo, platform::OpKind::ForeColor).front(), body);

    list.clear();
    DrawSorg(off);
    EXPECT_EQ(ColoursBefore(platform::OpKind::FrameRect, platform::OpKind::ForeColor),
              (std::vector<std::string>{black}))
        << "a switched-off luminaire's symbol is black";
    EXPECT_EQ(ColoursBefore(platform::OpKind::EraseRect, platform::OpKind::BackColor),
              (std::vector<std::string>{group, group}))
        << "its labels keep the group colour";

    // Both placements are drawn in each mode, so the fixed pen must replace the palette colours of
    // the lit luminaire as well as the black of the one switched off.
    for (int mode : {1, 2}) {
        BWdrawing = mode;
        list.clear();
        DrawSorg(0);
        const std::string pen = mode == 2 ? red : black;
        for (const std::string &c : ColoursBefore(platform::OpKind::LineTo, platform::OpKind::ForeColor))
            EXPECT_EQ(c, pen) << "mode " << mode;
        for (const std::string &c : ColoursBefore(platform::OpKind::EraseRect, platform::OpKind::BackColor))
            EXPECT_EQ(c, white) << "mode " << mode;
    }
}

TEST_F(SorgDrawTest, LabelsAtThePositionAndTheAimingPoint) {
    EnumElements = 8;
    mapTxSize = 9;
    const int32_t s = PlaceDown(100.5f, 100.5f);
    Prepare();
    DrawSorg(0);
    std::vector<Rect> boxes;
    for (const platform::DrawOp &op : list.ops())
        if (op.kind == platform::OpKind::EraseRect) boxes.push_back(op.rect);
    ASSERT_EQ(boxes.size(), 2u);
    list.textFace(platform::kCondense); // labels are measured in the condensed face
    const int w = list.textWidth("1");
    // The position is labelled first and the aiming point second. Each box has its lower left
    // corner at the projected point, is 11 pixels high, and is 2 wider than the number.
    for (std::size_t k = 0; k < 2; ++k) {
        Point3D v = PtTr[k == 0 ? Sorg[s].Bn0 : Sorg[s].Bn1];
        float pix[2];
        ASSERT_EQ(ClipPt3Df(&v, pix), 0);
        EXPECT_EQ(boxes[k].left, PixelToInt16(pix[0]));
        EXPECT_EQ(boxes[k].bottom, PixelToInt16(pix[1]));
        EXPECT_EQ(boxes[k].top, PixelToInt16(pix[1] - 11.0f));
        EXPECT_EQ(boxes[k].right, PixelToInt16(pix[0] + float(w) + 2.0f));
    }
}

TEST_F(SorgDrawTest, ARunningToolKeepsItsReservedPoints) {
    PlaceDown(100.5f, 100.5f);
    Prepare();
    // A tool has reserved room for 12 points and keeps data in the first slots above NPunt.
    ASSERT_EQ(SetPointHSize(NPunt + 12), 0);
    for (int k = 1; k <= 4; ++k) {
        // The marks use x in one array and y in the other, so a copy from one array over the other
        // would be noticed too.
        PtWd[std::size_t(NPunt + k)] = Point3D{float(k), 7, 7};
        PtTr[std::size_t(NPunt + k)] = Point3D{7, float(k), 7};
    }
    // Taken with the reserve included, so drawing that trimmed the tables to NPunt or grew them
    // for its own points would change it.
    const std::size_t entries = PtON.size();
    DrawSorg(0);
    EXPECT_EQ(PtON.size(), entries);
    EXPECT_EQ(PtWd.size(), entries);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(PtWd[std::size_t(NPunt + k)].x, float(k));
        EXPECT_EQ(PtTr[std::size_t(NPunt + k)].y, float(k));
    }
    EXPECT_GT(Count(platform::OpKind::LineTo), 0u);
    EXPECT_EQ(AlertCount(), 0);
}

} // namespace
