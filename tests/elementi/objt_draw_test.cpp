// Object drawing, checked on the display list: which colour each outline takes from the side
// facing the eye and the use code, the table legs, the measuring object's polyline and the labels.
#include "objt_testing.h"

#include "fGraf3D/3dClipping.h"
#include "input/regions.h"
#include "platform/canvas.h"

#include <cstdio>
#include <sstream>

namespace {

// Each test builds its objects, calls Prepare to ready the view data, then reads the text that
// Draw returns. The checks search that text for its commands, so they depend on its exact wording
// and on the order of its lines.
class ObjtDrawTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        LookAtPlaneZ0(1000);
        ClipNear = 10;
    }

    // The view preparation of every point, the sides of every mini-face and the regions.
    static void Prepare(int32_t side) {
        // The tables count from 1, so the loops run up to and including NPunt and NMini. They
        // cover only what exists at the time of the call: build every object and point before
        // calling Prepare.
        for (int32_t i = 1; i <= NPunt; ++i) {
            const Point3D &w = PtWd[std::size_t(i)];
            Transform(w.x, w.y, w.z, &PtTr[std::size_t(i)]);
            ClipPt3D(&PtTr[std::size_t(i)], &Pt2D[std::size_t(i)]);
        }
        // The side is imposed on every mini-face instead of being worked out from the view, so a
        // case chooses the colour branch without having to move the eye.
        for (int32_t m = 1; m <= NMini; ++m)
            Mini[m].side = side;
        MakeRgns();
    }

    // The display-list dump of DrawObjt(i).
    static std::string Draw(int32_t i) {
        platform::DisplayList list(Rect{0, 0, 400, 600});
        // Makes the list the current canvas while DrawObjt runs. Declared after the list, the
        // scope is destroyed before it.
        platform::CurrentCanvasScope scope(list);
        DrawObjt(i);
        return list.dump();
    }

    // Must match the dump's own format character for character, since the results are compared as
    // strings: black gives "foreColor 0000 0000 0000".
    static std::string Colour(const RGBColor &c) {
        char text[40];
        std::snprintf(text, sizeof text, "foreColor %04x %04x %04x", c.red, c.green, c.blue);
        return text;
    }

    static int Count(const std::string &dump, const std::string &what) {
        int n = 0;
        for (std::size_t at = dump.find(what); at != std::string::npos; at = dump.find(what, at + 1))
            ++n;
        return n;
    }

    // The colours set between the first and the last line drawn.
    static std::vector<std::string> LineColours(const std::string &dump) {
        std::vector<std::string> colours;
        std::istringstream in(dump);
        std::string line, current;
        while (std::getline(in, line)) {
            // rfind with position 0 can match only at the start of the line, so this is a prefix
            // test.
            if (line.rfind("foreColor", 0) == 0) current = line;
            // A colour is recorded only when a line is drawn in it, and a run in one colour gives
            // one entry: lines in black, black, red, black give black, red, black. A colour set
            // but never drawn with does not appear.
            if (line.rfind("lineTo", 0) == 0 && (colours.empty() || colours.back() != current))
                colours.push_back(current);
        }
        return colours;
    }
};

TEST_F(ObjtDrawTest, OutlinesTakeTheColourOfTheSideFacingTheEye) {
    struct Case {
        const char *what;
        int32_t side;
        int16_t use;
        int32_t bw;
        std::string colour;
    } cases[] = {
        {"seen from outside", 1, 0, 0, Colour(PaletR[10])},
        {"seen from inside", -1, 0, 0, Colour(PaletR[20])},
        {"in its plane", 0, 0, 0, Colour(PaletR[20])},
        {"a use code draws black", 1, 1, 0, Colour(RGBColor{0, 0, 0})},
        {"black on white keeps the pen black", 1, 0, 1, Colour(RGBColor{0, 0, 0})},
    };
    for (const Case &c : cases) {
        // All cases share one test body, so the model is reset for each one and SetUp is repeated
        // by hand to restore the view and the near plane.
        ResetAllModelState();
        SetUp();
        OBJT r = ObjtRecord(kObjtBox, 100, 50, 30); // cUP 10, cDN 20
        r.user = c.use;
        const int32_t o = BuildAt(r, {-50, -25, 0}, {1, -25, 0}, {-50, 1, 0});
        BWdrawing = c.bw;
        Prepare(c.side);
        const std::string dump = Draw(o);
        // A single entry means that every line of the box has the same colour.
        EXPECT_EQ(LineColours(dump), std::vector<std::string>{c.colour}) << c.what << "\n" << dump;
        // Six faces of four edges give 24 lines: edges shared by two faces are drawn twice, and no
        // face is left out whatever its side.
        EXPECT_EQ(Count(dump, "lineTo"), 6 * 4) << c.what;
    }
}

TEST_F(ObjtDrawTest, TableLegs) {
    struct Case {
        const char *what;
        int16_t use;
        int32_t cDN, bw;
        std::string legColour;
    } cases[] = {
        {"in the lower colour", 0, 20, 0, Colour(PaletR[20])},
        {"black on white still in the lower colour", 0, 20, 1, Colour(PaletR[20])},
        // Use codes 32 and 64 keep a gloss or transmission factor in cDN: never a palette index.
        {"glossy object", 32, 1073741823, 0, Colour(RGBColor{0, 0, 0})},
        {"transmitting object", 64, 214748364, 1, Colour(RGBColor{0, 0, 0})},
    };
    for (const Case &c : cases) {
        ResetAllModelState();
        SetUp();
        OBJT r = ObjtRecord(kObjtTable, 160, 80, 75, 10);
        r.user = c.use;
        r.cDN = c.cDN;
        const int32_t o = BuildAt(r, {-80, -40, 0}, {1, -40, 0}, {-80, 1, 0});
        BWdrawing = c.bw;
        Prepare(1);
        const std::string dump = Draw(o);
        // The wider pen marks where the legs begin in the dump.
        const std::size_t legs = dump.find("penSize 2 2");
        ASSERT_NE(legs, std::string::npos) << c.what;
        // Searches backwards from the pen change, which gives the colour in force when the legs
        // start.
        const std::size_t colour = dump.rfind("foreColor", legs);
        EXPECT_EQ(dump.substr(colour, dump.find('\n', colour) - colour), c.legColour) << c.what;
        // Counts to the end of the dump, so it also shows that no outline follows the legs.
        EXPECT_EQ(Count(dump.substr(legs), "lineTo"), 4) << c.what << ": four legs";
        EXPECT_NE(dump.find("penSize 1 1", legs), std::string::npos) << c.what;
        if (c.bw) {
            // The text before the legs' own colour line holds one colour command, so the
            // mini-faces set none in black and white.
            EXPECT_EQ(Count(dump.substr(0, colour), "foreColor"), 1) << c.what << ": only the set-up's black";
        }
    }
}

TEST_F(ObjtDrawTest, BlackOnWhiteAfterATableStaysBlack) {
    // The legs of a table take its lower colour even in black and white; the objects drawn after
    // it are black again.
    OBJT table = ObjtRecord(kObjtTable, 160, 80, 75, 10);
    table.cDN = 20;
    BuildAt(table, {-80, -40, 0}, {1, -40, 0}, {-80, 1, 0});
    const int32_t box = BuildAt(ObjtRecord(kObjtBox, 100, 50, 30), {-50, -25, 0}, {1, -25, 0}, {-50, 1, 0});
    BWdrawing = 1;
    Prepare(1);
    // Index 0 draws all the objects, here the table and then the box.
    const std::string dump = Draw(0);
    const std::string black = Colour(RGBColor{0, 0, 0});
    EXPECT_EQ(LineColours(dump), (std::vector<std::string>{black, Colour(PaletR[20]), black})) << dump;
    // The box's part starts where the pen returns to width 1 after the legs.
    const std::string boxPart = dump.substr(dump.find("penSize 1 1", dump.find("penSize 2 2")));
    EXPECT_EQ(Count(boxPart, "lineTo"), 6 * 4) << "the box " << box << " follows the legs";
}

TEST_F(ObjtDrawTest, Labels) {
    struct Case {
        const char *what;
        int32_t enumFlags;
        int16_t use;
        float z; // of the object's origin; the near plane is at depth 10
        bool labelled;
    } cases[] = {
        {"every object", 16, 0, 0, true},
        {"used objects: use code 2", 64, 2, 0, true},
        {"used objects: use code 0", 64, 0, 0, false},
        {"no flag", 0, 2, 0, false},
        {"origin before the near plane", 16, 0, -995, false},
    };
    for (const Case &c : cases) {
        ResetAllModelState();
        SetUp();
        OBJT r = ObjtRecord(kObjtBox, 100, 50, 30);
        r.user = c.use;
        // All three points share the height, so the object shifts along z without tilting. At -995
        // its origin is 5 from the eye, short of the near plane at 10.
        const int32_t o = BuildAt(r, {-50, -25, c.z}, {1, -25, c.z}, {-50, 1, c.z});
        EnumElements = c.enumFlags;
        Prepare(1);
        const std::string dump = Draw(o);
        // The label is the object's number, which is 1 in every case because the model was reset.
        EXPECT_EQ(dump.find("drawText \"1\"") != std::string::npos, c.labelled) << c.what << "\n" << dump;
        if (c.labelled) {
            EXPECT_NE(dump.find("backColor ffff ffff 0000"), std::string::npos) << c.what << ": on yellow";
        }
    }
}

TEST_F(ObjtDrawTest, NothingForAHiddenObjectAndAPolylineForTheMeasuringObject) {
    OBJT r = ObjtRecord(kObjtBox, 100, 50, 30);
    const int32_t hidden = BuildAt(r);
    Objt[hidden].vis = 0;
    // Labels are switched on for every object, so a missing label on the hidden one can come only
    // from its visibility.
    EnumElements = 16;
    // A measuring object: a run of 12 mini-faces, its first row 6 long.
    const int32_t m = MakeObjt(12, 0, kObjtMeasuring);
    Objt[m].nxy = 6;
    Objt[m].vis = 1;
    Objt[m].n0 = Pt(0, 0, 0);
    Objt[m].n2 = Pt(0, 80, 0);
    // Runs after the two Pt calls, so that the measuring object's reference points are projected
    // too.
    Prepare(1);
    const std::string none = Draw(hidden);
    EXPECT_EQ(Count(none, "lineTo"), 0);
    EXPECT_EQ(Count(none, "drawText"), 0);
    const std::string dump = Draw(m);
    // Six lines follow the first row, nxy long, and one more goes to the third point; the second
    // row of the 12 mini-faces adds none.
    EXPECT_EQ(Count(dump, "lineTo"), 6 + 1) << "the base polyline and the line to the third point\n" << dump;
    EXPECT_EQ(Count(dump, "frameRect"), 1) << "the origin's mark";
    EXPECT_EQ(Count(dump, "drawText \"2\""), 1);
}

} // namespace
