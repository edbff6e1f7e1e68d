// Face and hole drawing on the recording canvas: the pen colours of the use codes and the eye side,
// black-and-white drawing, hidden faces, numbers and their section depth, compared as display-list
// dumps.
#include "model_fixture.h"

#include "input/visibility.h"
#include "platform/canvas.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

class FaceDrawTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // Model (x, y, 0) is at depth 1000 and on pixel (300 + x / 2, 200 + y / 2).
        LookAtPlaneZ0(1000);
        platform::setCurrentCanvas(&list);
        // Distinct palette entries for the colours the tests name.
        for (int i = 0; i < 256; ++i)
            PaletR[i] = RGBColor{uint16_t(i * 256), uint16_t(i), uint16_t(0x1000 + i)};
    }
    void TearDown() override {
        platform::setCurrentCanvas(nullptr);
        ModelTest::TearDown();
    }

    // What a redraw does before drawing the elements.
    static void Prepare() {
        MaskLayerZone();
        PrepareView();
    }

    static std::string Hex(const RGBColor &c) {
        char s[32];
        std::snprintf(s, sizeof s, "%04x %04x %04x", c.red, c.green, c.blue);
        return s;
    }

    // The pen colour of every outline drawn: each foreColor that a moveTo follows directly.
    std::vector<std::string> OutlineColours() const {
        std::vector<std::string> out, lines;
        std::istringstream in(list.dump());
        for (std::string l; std::getline(in, l);)
            lines.push_back(l);
        for (std::size_t k = 0; k + 1 < lines.size(); ++k)
            if (lines[k].rfind("foreColor ", 0) == 0 && lines[k + 1].rfind("moveTo ", 0) == 0)
                out.push_back(lines[k].substr(10));
        return out;
    }

    bool Has(const std::string &what) const { return list.dump().find(what) != std::string::npos; }

    platform::DisplayList list{Rect{0, 0, 400, 600}};
};

TEST_F(FaceDrawTest, ASquareWithAHoleAndNumbers) {
    const int32_t f = MakeSquareFace(-100, -100, 200);
    MakeHole(f, {Pt(-50, -50, 0), Pt(50, -50, 0), Pt(0, 50, 0)}, 5);
    Face[f].colUP = 3;
    EnumElements = kEnumFaces | kEnumHoles;
    Prepare();
    Face[f].side = 1;
    DrawFace(0);
    EXPECT_EQ(list.dump(), "penSize 1 1\n"
                           "penMode copy\n"
                           "backColor ffff ffff ffff\n"
                           "foreColor 0000 0000 0000\n"
                           "foreColor 0300 0003 1003\n"
                           "moveTo 250 150\n"
                           "lineTo 350 150\n"
                           "moveTo 350 150\n"
                           "lineTo 350 250\n"
                           "moveTo 350 250\n"
                           "lineTo 250 250\n"
                           "moveTo 250 250\n"
                           "lineTo 250 150\n"
                           "backColor ffff ffff ffff\n"
                           "foreColor 0000 0000 0000\n"
                           "eraseRect 189 300 200 310\n"
                           "moveTo 301 201\n"
                           "drawText \"1\"\n"
                           "backColor ffff ffff ffff\n"
                           "foreColor 0000 0000 0000\n"
                           "foreColor 0400 0004 1004\n"
                           "moveTo 275 175\n"
                           "lineTo 325 175\n"
                           "moveTo 325 175\n"
                           "lineTo 300 225\n"
                           "moveTo 300 225\n"
                           "lineTo 275 175\n"
                           "backColor 0000 ffff ffff\n"
                           "foreColor 0000 0000 0000\n"
                           "eraseRect 180 300 191 310\n"
                           "moveTo 301 192\n"
                           "drawText \"1\"\n"
                           "penSize 1 1\n");
}

TEST_F(FaceDrawTest, PenColoursOfUseCodesAndSides) {
    const std::string black = "0000 0000 0000";
    const std::string road = Hex(RGBColor{6553, 6553, 6553});
    auto pal = [](int i) { return Hex(RGBColor{uint16_t(i * 256), uint16_t(i), uint16_t(0x1000 + i)}); };
    struct Case {
        int32_t user, side, holeCol;
        std::string face, hole; // expected pens
    } cases[] = {
        {0, 1, 5, pal(10), pal(4)},    // upper side towards the eye; glass colour 5 = palette 4
        {0, -1, -7, pal(20), pal(6)},  // lower side; opaque colour 7 = palette 6
        {0, 0, 0, pal(20), pal(20)},   // edge-on: the lower colour; a void hole takes the face's
        {4, 1, 0, pal(10), pal(10)},   // playing field: as an ordinary face
        {1, 1, 5, black, black},       // calculation surfaces
        {2, -1, 0, black, pal(20)},    //   a void hole still shows the face's side colour
        {8, 1, 5, road, road},         // road surfaces
        {16, -1, -5, road, road},      //
        {32, -1, 5, pal(10), pal(10)}, // glossy: the upper colour whatever the side
        {64, -1, 0, pal(10), pal(20)}, // transparent; a void hole follows the side
    };
    for (const Case &c : cases) {
        ResetAllModelState();
        SetUp();
        const int32_t f = MakeSquareFace(-100, -100, 200);
        MakeHole(f, {Pt(-50, -50, 0), Pt(50, -50, 0), Pt(0, 50, 0)}, c.holeCol);
        Face[f].user = c.user;
        Face[f].colUP = 10;
        Face[f].colDN = 20;
        Prepare();
        Face[f].side = c.side;
        list.clear();
        DrawFace(f);
        EXPECT_EQ(OutlineColours(), (std::vector<std::string>{c.face, c.hole})) << c.user << " " << c.side;

        // In black-and-white every outline is black whatever its use.
        BWdrawing = 1;
        list.clear();
        DrawFace(f);
        EXPECT_EQ(OutlineColours(), (std::vector<std::string>{black, black})) << c.user << " " << c.side;
        BWdrawing = 0;
    }
}

TEST_F(FaceDrawTest, HiddenFacesDrawNothingNotEvenTheirHoles) {
    const int32_t shown = MakeSquareFace(-100, -100, 50);
    const int32_t hidden = MakeSquareFace(0, 0, 100);
    MakeHole(hidden, {Pt(10, 10, 0), Pt(50, 10, 0), Pt(50, 50, 0)});
    Prepare();
    Face[hidden].vis = 0;
    EnumElements = 2 | 4;
    DrawFace(hidden);
    EXPECT_FALSE(Has("lineTo"));
    EXPECT_FALSE(Has("drawText"));
    DrawHole(0);
    EXPECT_FALSE(Has("lineTo")) << "a hole is not drawn without its face";
    DrawFace(0);
    EXPECT_TRUE(Has("drawText \"" + std::to_string(shown) + "\""));
    EXPECT_FALSE(Has("drawText \"" + std::to_string(hidden) + "\""));
    DrawFace(NFace + 1); // no such face: nothing more
    DrawHole(NHole + 1);
}

TEST_F(FaceDrawTest, NumbersOfUsedFacesOnly) {
    const int32_t plain = MakeSquareFace(-200, -100, 100);
    const int32_t road = MakeSquareFace(100, -100, 100);
    Face[road].user = 8;
    Prepare();
    EnumElements = 64;
    DrawFace(0);
    EXPECT_FALSE(Has("drawText \"" + std::to_string(plain) + "\""));
    EXPECT_TRUE(Has("drawText \"" + std::to_string(road) + "\""));
}

TEST_F(FaceDrawTest, NoNumberAtACentreCutByTheSection) {
    // A face from depth 500 to depth 1500 (model z from +500 to -500): its centre lies at depth
    // 1000. With the section plane at depth 1000 the outline is drawn cut, but without a number.
    MakeFace({Pt(100, -100, -500), Pt(100, 100, -500), Pt(100, 100, 500), Pt(100, -100, 500)});
    EnumElements = 2;
    Prepare();
    ClipNear = 1000;
    DrawFace(0);
    EXPECT_TRUE(Has("lineTo"));
    EXPECT_FALSE(Has("drawText"));
    list.clear();
    ClipNear = 999;
    DrawFace(0);
    EXPECT_TRUE(Has("drawText \"1\""));
}

} // namespace
