// Pictures of the 3D view as files: a small room with a window, a table and two luminaires drawn
// to PNG and checked against a reference picture with a pixel tolerance and at the pixels of known
// points; the same view as a PDF page; and the refusals (file kind, size, a view port that cannot
// be drawn, a folder that cannot be written) that leave an existing file whole.
#include "../elementi/model_fixture.h"
#include "../support/test_tempdir.h"
#include "view_testing.h"

#include "elementi/objt_build.h"
#include "input/visibility.h"
#include "persist/projectfile.h"
#include "platform/canvas.h"
#include "platform/image.h"
#include "shell/document.h"
#include "view/viewexport.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// The picture size is also the port's rectangle, the size of the stored reference and the page
// size that the PDF test looks for as literal text, so these change together.
constexpr int kWidth = 320;
constexpr int kHeight = 200;
// Palette entries of the room's parts.
constexpr int32_t kFloorColour = 100, kWallColour = 247, kGlassColour = 150, kTableColour = 230;
constexpr int32_t kBodyColour = 220, kAimColour = 5;

// Each test starts from the same small room, built directly in the global model arrays, so the
// tests can name parts by number: faces, luminaires and objects count from 1.
class ViewExportTest : public ModelTest {
protected:
    // The base set-up comes first because the room is added to the model it prepares. The masking
    // comes last, when all the parts exist; the test that reopens a project repeats it after
    // loading for the same reason.
    void SetUp() override {
        ModelTest::SetUp();
        BckgColor = 250;
        BuildRoom();
        MaskLayerZone();
    }

    // Adds a one-colour face and returns its number, or 0 if it was not added. The corners must
    // run round the outline in order, and their count must fit the face's vertex array, as nothing
    // checks it here.
    static int32_t Wall(std::initializer_list<Point3D> corners, int32_t colour) {
        std::vector<int32_t> pts;
        for (const Point3D &p : corners)
            pts.push_back(AddPt3D2List(p));
        FACE f{};
        // Slot 0 holds the corner count and the point numbers follow from slot 1, so a wall of
        // four corners fills slots 0 to 4.
        f.vertices[0] = static_cast<uint16_t>(pts.size());
        for (std::size_t k = 0; k < pts.size(); ++k)
            f.vertices[k + 1] = static_cast<uint16_t>(pts[k]);
        f.colUP = f.colDN = colour;
        return AddFace2List(&f) == kFaceAdded ? NFace : 0;
    }

    // A luminaire 40 x 40 x 8 cm hanging at (x, y, 262), aimed straight down.
    static void Luminaire(float x, float y) {
        // Slot 0 of both arrays stays unused. With one luminaire present the next is number 2 and
        // needs three slots, hence NSorg + 2; the six box sides likewise need NMini + 7. The
        // reference s is taken only after the resize, which may move the array. An ASSERT that
        // fails here leaves this function, not the calling test.
        ASSERT_EQ(Sorg.Resize(NSorg + 2), noErr);
        ASSERT_EQ(Mini.Resize(NMini + 7), noErr);
        SORG &s = Sorg[++NSorg];
        ASSERT_EQ(Sorg_Init(&s), 1);
        s.Bc0 = kBodyColour;
        s.Bc1 = kAimColour;
        int32_t c[8];
        // The bits of j choose the corner: 1 for x, 2 for y, 4 for z. For the luminaire at (140,
        // 150), j = 5 gives (160, 130, 270). Corners 0 to 3 are thus the underside and 4 to 7 the
        // top.
        for (int j = 0; j < 8; ++j)
            c[j] =
                Pt(x + ((j & 1) ? 20.0f : -20.0f), y + ((j & 2) ? 20.0f : -20.0f), (j & 4) ? 270.0f : 262.0f);
        s.Bn0 = Pt(x, y, 262);
        s.Bn1 = Pt(x, y, 0);
        s.Bn2 = Pt(x + 100, y, 262);
        // Bmini and Bmend enclose the luminaire's sides, both ends included, so the first is noted
        // before the loop raises NMini and the last after it.
        s.Bmini = NMini + 1;
        // Each row walks round one side, which is why the underside is 0, 1, 3, 2: in the order 0,
        // 1, 2, 3 the outline would cross itself. By the right-hand rule all six sides face into
        // the box.
        const int32_t quads[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                     {1, 5, 7, 3}, {3, 7, 6, 2}, {2, 6, 4, 0}};
        for (const auto &q : quads) {
            const int32_t idx[4] = {c[q[0]], c[q[1]], c[q[2]], c[q[3]]};
            BuildMini(&Mini[++NMini], idx, 4, NSorg);
            Mini[NMini].ownT = kKindSorg;
        }
        s.Bmend = NMini;
        s.rgn = NewRgnHandle();
    }

    // A room 400 x 300 x 280 cm open towards -y: floor, back wall with a glazed window, side
    // walls, a table of 160 x 80 cm, two luminaires.
    void BuildRoom() {
        // The corners of the floor and the three walls are ordered so that, by the right-hand
        // rule, each faces into the room.
        Wall({{0, 0, 0}, {400, 0, 0}, {400, 300, 0}, {0, 300, 0}}, kFloorColour);
        backWall = Wall({{0, 300, 0}, {400, 300, 0}, {400, 300, 280}, {0, 300, 280}}, kWallColour);
        Wall({{0, 0, 0}, {0, 300, 0}, {0, 300, 280}, {0, 0, 280}}, kWallColour);
        Wall({{400, 0, 0}, {400, 0, 280}, {400, 300, 280}, {400, 300, 0}}, kWallColour);
        // The window's corners lie in the back wall's plane y = 300 and inside its outline. The
        // colour is passed one above the palette entry: 151 here, while the picture test expects
        // entry 150 at the window's corner.
        window =
            MakeHole(backWall, {Pt(120, 300, 100), Pt(280, 300, 100), Pt(280, 300, 220), Pt(120, 300, 220)},
                     kGlassColour + 1);
        OBJT table{};
        table.type = 1;
        table.sizeX = 160, table.sizeY = 80, table.sizeZ = 75, table.Axy = 10;
        table.cUP = table.cDN = kTableColour;
        // The second point lies 160 cm from the first along x and the third 80 cm along y,
        // matching sizeX and sizeY.
        const Point3D at[3] = {{120, 110, 0}, {280, 110, 0}, {120, 190, 0}};
        ASSERT_EQ(BuildObjt(table, at), 1);
        Luminaire(140, 150);
        Luminaire(260, 150);
    }

    // A perspective view from (200, -420, 260) towards (200, 150, 100), 320 x 200 pixels.
    static Port3D RoomView() {
        // The rectangle is given as top, left, bottom, right, so the height comes before the
        // width.
        return PortLookingAt({200, -420, 260}, {200, 150, 100}, Rect{0, 0, kHeight, kWidth}, 280);
    }

    static std::string ReadAll(const fs::path &p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Compares only the high byte of each 16-bit component, so the tolerance counts in steps of 0
    // to 255. With tolerance 0, 0x12FF and 0x1200 still agree.
    static bool Near(const RGBColor &a, const RGBColor &b, int tolerance) {
        const auto d = [](int x, int y) { return std::abs((x >> 8) - (y >> 8)); };
        return d(a.red, b.red) <= tolerance && d(a.green, b.green) <= tolerance &&
               d(a.blue, b.blue) <= tolerance;
    }

    int32_t backWall = 0, window = 0;
};

TEST_F(ViewExportTest, RoomAsPngMatchesTheReference) {
    TestDir dir("viewexport");
    const std::string out = (dir.path() / "room.png").string();
    std::string error;
    ASSERT_TRUE(WriteViewPicture(out, RoomView(), kWidth, kHeight, &error)) << error;
    platform::ImagePixels picture;
    ASSERT_TRUE(platform::readImage(out, picture));
    ASSERT_EQ(picture.width, kWidth);
    ASSERT_EQ(picture.height, kHeight);

    // Pixels whose colour is known: the background, and the ends of outlines at the pixels of
    // their points (PtTr and Pt2D hold the view just drawn).
    EXPECT_TRUE(Near(picture.at(1, 1), PaletR[BckgColor], 0));
    // Looks up the pixel where a model point was projected. It is valid only until another view is
    // drawn, since that replaces Pt2D.
    const auto at = [&](int32_t point) {
        const Point p = Pt2D[std::size_t(point)];
        return picture.at(p.h, p.v);
    };
    // Slot 1 is the window's first corner, (120, 300, 100), because slot 0 holds the count.
    EXPECT_TRUE(Near(at(Hole[window].vertices[1]), PaletR[kGlassColour], 0))
        << "the window in its glass colour";
    // The aiming line ends at (140, 150, 0), below the table. The line of sight from the eye
    // passes the table's front edge, y = 110, at about 18 cm above the floor, well under its
    // height of 75 cm.
    EXPECT_TRUE(Near(at(Sorg[1].Bn1), PaletR[kAimColour], 0)) << "the aiming line ends on the floor";
    EXPECT_TRUE(Near(at(Mini[Objt[1].mini].n1), PaletR[kTableColour], 0)) << "the table top";

    const fs::path reference = fs::path(QRV_TEST_DATA_DIR) / "view" / "room.png";
    // Setting the variable to any value, even an empty one, replaces the reference with this run's
    // picture. The test then skips, since comparing the picture with its own copy would prove
    // nothing.
    if (std::getenv("QRV_WRITE_REFERENCE")) {
        fs::copy_file(out, reference, fs::copy_options::overwrite_existing);
        GTEST_SKIP() << "reference written to " << reference;
    }
    platform::ImagePixels expected;
    ASSERT_TRUE(platform::readImage(reference.string(), expected)) << reference;
    // The loop below reads the reference at every position of the new picture, so the sizes must
    // agree first.
    ASSERT_TRUE(expected.width == kWidth && expected.height == kHeight);
    int differing = 0;
    for (int v = 0; v < kHeight; ++v)
        for (int h = 0; h < kWidth; ++h)
            if (!Near(picture.at(h, v), expected.at(h, v), 32)) ++differing;
    // 320 x 200 / 200 allows 320 differing pixels out of 64000. A pixel counts once a component is
    // more than 32 steps off.
    EXPECT_LE(differing, kWidth * kHeight / 200) << "more than 0.5% of the pixels differ";
}

TEST_F(ViewExportTest, RoomAsPdfPage) {
    TestDir dir("viewexport");
    // The capital extension checks that the file kind is recognised whatever its case.
    const fs::path out = dir.path() / "room.PDF";
    std::string error;
    ASSERT_TRUE(WriteViewPicture(out.string(), RoomView(), kWidth, kHeight, &error)) << error;
    EXPECT_EQ(ReadAll(out).substr(0, 5), "%PDF-");
    // The header check above needs no outside program, so it still runs where the PDF tools are
    // absent.
    if (std::system("pdfinfo -v >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdfinfo is not installed";
    const fs::path info = dir.path() / "info.txt";
    ASSERT_EQ(std::system(("pdfinfo '" + out.string() + "' > '" + info.string() + "'").c_str()), 0);
    // One pixel becomes one point on the page. The leading space keeps a width such as 1320 from
    // matching.
    EXPECT_NE(ReadAll(info).find(" 320 x 200 pts"), std::string::npos) << ReadAll(info);
    const fs::path text = dir.path() / "text.txt";
    ASSERT_EQ(std::system(("pdftotext '" + out.string() + "' '" + text.string() + "'").c_str()), 0);
    EXPECT_NE(ReadAll(text).find('X'), std::string::npos) << "the axis labels stay text";
}

TEST_F(ViewExportTest, RefusalsLeaveTheFileWhole) {
    TestDir dir("viewexport");
    const fs::path out = dir.path() / "view.png";
    { std::ofstream(out) << "old picture"; }
    const Port3D good = RoomView();
    // Each copy is spoilt in a single value, so a refusal can be put down to that value alone.
    Port3D nanZoom = good, noZoom = good, flatAxis = good, infiniteEye = good;
    // Every ordered comparison with NaN is false, so a test such as zoom <= 0 would let it
    // through; hence a case apart from zoom 0.
    nanZoom.zoom = NAN;
    noZoom.zoom = 0;
    flatAxis.sys.YX = flatAxis.sys.YY = flatAxis.sys.YZ = 0;
    infiniteEye.eyeIN.z = INFINITY;
    const struct {
        const char *what;
        std::string path;
        Port3D port;
        int width, height;
    } cases[] = {
        {"not a picture name", (dir.path() / "view.txt").string(), good, kWidth, kHeight},
        {"no width", out.string(), good, 0, kHeight},
        {"too high", out.string(), good, kWidth, kMaxViewPictureSide + 1},
        {"zoom not a number", out.string(), nanZoom, kWidth, kHeight},
        {"zoom 0", out.string(), noZoom, kWidth, kHeight},
        {"an axis without length", out.string(), flatAxis, kWidth, kHeight},
        {"eye at infinity", out.string(), infiniteEye, kWidth, kHeight},
        {"a folder that does not exist", (dir.path() / "none" / "view.png").string(), good, kWidth, kHeight},
        {"a pipe, which is not replaced", (dir.path() / "pipe.png").string(), good, kWidth, kHeight},
        {"a pipe, which is not replaced", (dir.path() / "pipe.pdf").string(), good, kWidth, kHeight},
    };
    // The pipes must exist before the loop. Opening a pipe for writing normally waits for a
    // reader, so a writer that did not refuse them could hang here rather than fail.
    ASSERT_EQ(mkfifo((dir.path() / "pipe.png").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((dir.path() / "pipe.pdf").c_str(), 0600), 0);
    for (const auto &c : cases) {
        std::string error;
        EXPECT_FALSE(WriteViewPicture(c.path, c.port, c.width, c.height, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        // The old picture is read again after every case, including those aimed at another path.
        EXPECT_EQ(ReadAll(out), "old picture") << c.what;
    }
    EXPECT_FALSE(fs::exists(dir.path() / "view.txt"));
    EXPECT_TRUE(fs::is_fifo(dir.path() / "pipe.png"));
    EXPECT_TRUE(fs::is_fifo(dir.path() / "pipe.pdf"));
    // The pipes go now so that the count at the end finds view.png alone; any leftover working
    // file would make it 2.
    fs::remove(dir.path() / "pipe.png");
    fs::remove(dir.path() / "pipe.pdf");

    // A good write replaces the old file and leaves nothing else in the folder.
    std::string error;
    ASSERT_TRUE(WriteViewPicture(out.string(), good, kWidth, kHeight, &error)) << error;
    EXPECT_NE(ReadAll(out), "old picture");
    int files = 0;
    for ([[maybe_unused]] const auto &entry : fs::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, 1);
}

// What the headless command does: open the saved project, draw its own 3D view.
TEST_F(ViewExportTest, SavedProjectOpensToTheSamePicture) {
    TestDir dir("viewexport");
    const Port3D view = RoomView();
    // Save takes the view from the globals, so the room's view is put there first; after
    // reopening, thePort3D is drawn as the project restored it.
    thePort3D = thePort3D3 = view;
    std::string error;
    ASSERT_TRUE(WriteViewPicture((dir.path() / "before.png").string(), view, kWidth, kHeight, &error))
        << error;
    OpnFileRef = (dir.path() / "room.qrv").string();
    ASSERT_EQ(Save(), noErr) << ProjectFile_LastError();

    // Emptying the model makes sure that what is counted and drawn next came from the file. The
    // background is set again as in SetUp, because the pictures must match with tolerance 0.
    ResetAllModelState();
    BckgColor = 250;
    ASSERT_EQ(DoOpen((dir.path() / "room.qrv").string()), 1) << ProjectFile_LastError();
    MaskLayerZone();
    // The floor and three walls make four; the window is a hole and the table an object, so
    // neither counts as a face.
    EXPECT_EQ(NFace, 4);
    EXPECT_EQ(NSorg, 2);
    ASSERT_TRUE(WriteViewPicture((dir.path() / "after.png").string(), thePort3D, kWidth, kHeight, &error))
        << error;
    platform::ImagePixels before, after;
    ASSERT_TRUE(platform::readImage((dir.path() / "before.png").string(), before));
    ASSERT_TRUE(platform::readImage((dir.path() / "after.png").string(), after));
    ASSERT_EQ(before.pixels.size(), after.pixels.size());
    int differing = 0;
    for (std::size_t k = 0; k < before.pixels.size(); ++k)
        if (!Near(before.pixels[k], after.pixels[k], 0)) ++differing;
    EXPECT_EQ(differing, 0);
}

TEST_F(ViewExportTest, PictureIsTheRedrawOfThe3DView) {
    // Whatever mode is shown, the picture is the 3D view; the plan's port is kept.
    DrawView(kViewPlan, 1);
    // A copy by value, so the comparison at the end sees any change the picture makes to the
    // plan's axes.
    const Port3D plan = thePort3D0;
    TestDir dir("viewexport");
    std::string error;
    // The port passed in is 320 x 200 but the picture asked for is 160 x 100; the checks below
    // show that the requested size wins, in the drawing and in the port kept for the 3D view.
    ASSERT_TRUE(WriteViewPicture((dir.path() / "v.png").string(), RoomView(), 160, 100, &error)) << error;
    EXPECT_EQ(View & (kViewPlan | kViewResult), 0);
    ASSERT_TRUE(WPic0);
    EXPECT_EQ(WPic0->portRect().right, 160);
    EXPECT_EQ(thePort3D3.vRect.bottom, 100);
    EXPECT_EQ(std::memcmp(&thePort3D0.sys, &plan.sys, sizeof plan.sys), 0);
}

} // namespace
