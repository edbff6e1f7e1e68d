// The report's picture of the 3D view: a calculated project's picture shows its results in the
// colours its false-colour legend gives, whatever the main view showed last (the outlined result
// patches, white with a legend, among them), from the menu as from the command line's path; a
// project without results gets the line drawing, without colours and without a legend. A closed
// room lit from within and seen from outside is pictured from inside; a view that shows lit
// surfaces, within a room or over an outdoor area, stays as the designer framed it.
#include "report/reportview.h"

#include "dialogs/dialogframe.h"
#include "exchange/exportdispatch.h"
#include "input/selection.h"
#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/injector.h"
#include "report/reportpictures.h"
#include "report/reportrun.h"
#include "report_fixture.h"
#include "results/cellaccess.h"
#include "results/modemap.h"
#include "shell/commands.h"
#include "shell/globals.h"
#include "shell/navdialogs_testhooks.h"
#include "shell/startdefaults.h"
#include "view/view.h"
#include "view/viewexport.h"
#include "wizards/cie.h"
#include "wizards/wizardparams.h"

#include "../calc/calc_sample.h"
#include "../support/spectrum_pixels.h"

#include <cctype>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// The first picture of an RTF text (the template's picture of the 3D view).
ReportPicture FirstPictureOf(const std::string &rtf) {
    ReportPicture picture;
    const std::size_t at = rtf.find("{\\pict");
    const std::size_t data = rtf.find_first_of("\r\n", at);
    const std::size_t close = rtf.find('}', at);
    EXPECT_TRUE(at != std::string::npos && data < close && close != std::string::npos);
    if (at == std::string::npos || data > close || close == std::string::npos) return {};
    std::string hex;
    for (std::size_t k = data; k < close; ++k)
        if (std::isxdigit(static_cast<unsigned char>(rtf[k]))) hex += rtf[k];
    for (std::size_t k = 0; k + 1 < hex.size(); k += 2)
        picture.png += static_cast<char>(std::stoi(hex.substr(k, 2), nullptr, 16));
    return picture;
}

class ReportViewTest : public ReportDesktopTest {
protected:
    void SetUp() override {
        ReportDesktopTest::SetUp();
        ASSERT_TRUE(OpenSample("office"));
        // The false colours of the sample, with their legend.
        ASSERT_NE(ModeMap[kModeMapColour] & kModeMapOn, 0u);
        ASSERT_NE(ModeMap[kModeMapColour] & kMapFalseColour, 0u);
    }
    platform::ImagePixels Pixels(const ReportPicture &picture) {
        writeFile("picture.png", picture.png);
        platform::ImagePixels image;
        EXPECT_TRUE(platform::readImage((dir_ / "picture.png").string(), image));
        return image;
    }
    platform::ImagePixels FirstPicture(const std::string &rtf) { return Pixels(FirstPictureOf(rtf)); }
};

TEST_F(ReportViewTest, ACalculatedProjectsPictureShowsItsResultsWhateverTheMainViewShowed) {
    ASSERT_TRUE(CalculateOpenProject(2));
    // The main view shows the outlined result patches: white cells with the legend.
    ShowMainView(kViewOutlined);
    ASSERT_TRUE(WPic0);
    EXPECT_LT(SpectrumShare(Pixels(PictureOfDisplayList(WPic0.get()))), 0.05);

    ReportOptions options;
    DrawMissingReportPictures(&options, dir_.string());
    ASSERT_FALSE(options.view.empty());
    EXPECT_EQ(options.view.width, kReportViewWidth);
    EXPECT_EQ(options.view.height, kReportViewHeight);
    const platform::ImagePixels drawn = Pixels(options.view);
    EXPECT_GT(SpectrumShare(drawn), 0.3) << "the surfaces in the legend's colours";
    // The legend at the top left: its boxes in spectrum colours.
    EXPECT_GT(SpectrumShare(drawn, 1, 0, 0, drawn.width / 3, 12), 0.25);
    EXPECT_EQ(View, kViewOutlined) << "the main view keeps its mode";
    EXPECT_EQ(ReportViewFlags() & (kViewPaintedResults | kViewOutlined), kViewPaintedResults);

    // From the menu: File > Export in the report format, the options dialog confirmed.
    NavTest_QueueExport((dir_ / "office.rtf").string(), kFormatRTF);
    platform::inject::command("export", platform::kCommandOK);
    AppCommandHandler(platform::fourCharCode("EXPO"), 0, 0);
    EXPECT_EQ(platform::inject::starved(), 0);
    const std::string report = readFile("office.rtf");
    ASSERT_FALSE(report.empty());
    EXPECT_GT(SpectrumShare(FirstPicture(report)), 0.3) << "not the cached white outlines";
}

TEST_F(ReportViewTest, ThePicturesAreTheSameWithElementsSelected) {
    ASSERT_TRUE(CalculateOpenProject(2));
    ShowMainView(0);
    ReportOptions plain;
    DrawMissingReportPictures(&plain, dir_.string());
    ASSERT_FALSE(plain.view.empty());
    const platform::ImagePixels expected = Pixels(plain.view);

    // Every face selected, then the floor alone and the luminaires: whatever is selected, no pixel
    // of the picture changes (the 3D view draws a selection in inverted colours over the results).
    const std::vector<std::pair<int32_t, std::vector<int32_t>>> selections = {
        {kKindFace, {}}, {kKindFace, {1}}, {kKindSorg, {1, 2}}};
    for (const auto &[kind, chosen] : selections) {
        std::vector<int32_t> numbers = chosen;
        if (numbers.empty())
            for (int32_t f = 1; f <= NFace; ++f)
                numbers.push_back(f);
        ClearSelection();
        ASSERT_EQ(ResizeActiveH(kind, static_cast<int32_t>(numbers.size())), 0);
        for (std::size_t i = 0; i < numbers.size(); ++i)
            (*ActiveListOf(kind))[i + 1] = numbers[i];
        ShowMainView(0);
        ReportOptions options;
        DrawMissingReportPictures(&options, dir_.string());
        ASSERT_FALSE(options.view.empty());
        const platform::ImagePixels drawn = Pixels(options.view);
        ASSERT_EQ(drawn.pixels.size(), expected.pixels.size());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < drawn.pixels.size(); ++i)
            differing += drawn.pixels[i].red != expected.pixels[i].red ||
                         drawn.pixels[i].green != expected.pixels[i].green ||
                         drawn.pixels[i].blue != expected.pixels[i].blue;
        EXPECT_EQ(differing, 0u) << "kind " << kind << ", " << numbers.size() << " selected";
        EXPECT_EQ(ActiveCount(kind), static_cast<int32_t>(numbers.size())) << "the selection is kept";
    }
}

TEST_F(ReportViewTest, AProjectWithoutResultsGetsTheLineDrawingWithoutALegend) {
    ASSERT_EQ(NReflex, 0);
    ShowMainView(0);
    ReportOptions options;
    DrawMissingReportPictures(&options, dir_.string());
    ASSERT_FALSE(options.view.empty());
    const platform::ImagePixels drawn = Pixels(options.view);
    EXPECT_LT(SpectrumShare(drawn, 1, 0, 0, drawn.width / 3, 12), 0.05) << "no legend";
    // Lines on the background: mostly background, but something drawn.
    std::size_t background = 0;
    for (const RGBColor &c : drawn.pixels)
        background += c.red == drawn.pixels[0].red && c.green == drawn.pixels[0].green &&
                      c.blue == drawn.pixels[0].blue;
    EXPECT_GT(background, drawn.pixels.size() / 2);
    EXPECT_LT(background, drawn.pixels.size());
}

// The project's own view seen again through AimViewPort: its eye and a point straight ahead give
// back its frame (the office's view has no roll, its x axis lies level), so an aimed view is
// neither mirrored nor turned.
TEST_F(ReportViewTest, AimingAlongTheViewsLineOfSightGivesTheViewBack) {
    const Port3D view = thePort3D;
    const Sys3D &s = view.sys;
    const Point3D &e = view.eyeIN;
    ASSERT_NEAR(s.ZX, 0.0f, 1e-6f) << "a view without roll";
    const Point3D eye{-(s.XX * e.x + s.XY * e.y + s.XZ * e.z), -(s.YX * e.x + s.YY * e.y + s.YZ * e.z),
                      -(s.ZX * e.x + s.ZY * e.y + s.ZZ * e.z)};
    const Point3D ahead{eye.x + 500 * s.XZ, eye.y + 500 * s.YZ, eye.z + 500 * s.ZZ};
    Port3D aimed;
    ASSERT_TRUE(AimViewPort(view, eye, ahead, &aimed));
    const float got[] = {aimed.sys.XX, aimed.sys.XY,  aimed.sys.XZ,  aimed.sys.YX,
                         aimed.sys.YY, aimed.sys.YZ,  aimed.sys.ZX,  aimed.sys.ZY,
                         aimed.sys.ZZ, aimed.eyeIN.x, aimed.eyeIN.y, aimed.eyeIN.z};
    const float want[] = {s.XX, s.XY, s.XZ, s.YX, s.YY, s.YZ, s.ZX, s.ZY, s.ZZ, e.x, e.y, e.z};
    for (std::size_t k = 0; k < std::size(got); ++k)
        EXPECT_NEAR(got[k], want[k], k < 9 ? 1e-4f : 0.05f) << k;
    EXPECT_EQ(aimed.zoom, view.zoom) << "the same lens";
    // Straight down has no level direction to turn the picture by.
    EXPECT_FALSE(AimViewPort(view, eye, Point3D{eye.x, eye.y, eye.z - 100}, &aimed));
}

// The wizards' projects calculated, seen from a chosen place.
class ReportCoverTest : public ReportDesktopTest {
protected:
    void SetUp() override {
        ReportDesktopTest::SetUp();
        // The element defaults the wizards build with.
        ASSERT_EQ(Startup_ReadDefaults(), noErr);
        // The wizards' luminaire records may hold handles of candela tables that an earlier test's
        // reset released: without a table the luminaires would give no light.
        tSor[0].CAND = tSor[1].CAND = 0;
    }
    // Builds a wizard's project from its parameter lines and calculates it.
    void Build(WizardKind kind, const std::string &lines, int32_t passes = 2) {
        WizardParams params;
        WizardReport report;
        std::string error;
        ASSERT_TRUE(WizardParams_Parse(lines + "luminaire = " + QRV_TEST_DATA_DIR +
                                           "/photometry/lm63-1995-quadrant.ies\n",
                                       "wizard", &params, &error))
            << error;
        ASSERT_TRUE(Wizard_BuildFromParams(kind, params, &report, &error)) << error;
        MaskLayerZone();
        ASSERT_TRUE(CalculateOpenProject(passes));
        // Light has reached the surfaces, so that some side of them is lit.
        double light = 0.0;
        for (std::size_t i = 0; i < Lux0.size() && i < Lux1.size(); ++i)
            light = std::max(light, double(Luminance(LuxTotal(i))));
        ASSERT_GT(light, 0.0);
        ASSERT_TRUE(VisiblePointsBox(&lo_, &hi_));
    }
    void BuildRoom(int32_t passes = 2) {
        Build(WizardKind::CIE, "length = 1000\nwidth = 600\nheight = 300\ncount = 10\nrows = 3\n", passes);
    }
    // A point of the model's box by its share of each side (0 the low end, 1 the high end).
    Point3D At(float x, float y, float z) const {
        return Point3D{lo_.x + x * (hi_.x - lo_.x), lo_.y + y * (hi_.y - lo_.y), lo_.z + z * (hi_.z - lo_.z)};
    }
    // The project's 3D view made to look from eye at target through a lens of the picture's size.
    void Look(const Point3D &eye, const Point3D &target) {
        Port3D lens{};
        const Rect frame{0, 0, static_cast<int16_t>(kReportViewHeight),
                         static_cast<int16_t>(kReportViewWidth)};
        InitGraf3D(&lens, &frame);
        lens.zoom = 420;
        Port3D port{};
        ASSERT_TRUE(AimViewPort(lens, eye, target, &port));
        View = 0;
        thePort3D = thePort3D3 = port;
    }
    platform::ImagePixels Pixels(const ReportPicture &picture) {
        writeFile("picture.png", picture.png);
        platform::ImagePixels image;
        EXPECT_TRUE(platform::readImage((dir_ / "picture.png").string(), image));
        return image;
    }
    // The report's picture of the 3D view as the command line's report draws it.
    platform::ImagePixels CoverPicture() {
        ReportOptions options;
        DrawMissingReportPictures(&options, dir_.string());
        EXPECT_FALSE(options.view.empty());
        return Pixels(options.view);
    }
    // The picture the project's own view gives.
    platform::ImagePixels ProjectViewPicture() {
        const Port3D keep = thePort3D;
        std::string error;
        EXPECT_TRUE(WriteViewPicture((dir_ / "own.png").string(), thePort3D, kReportViewWidth,
                                     kReportViewHeight, ReportViewFlags(), &error))
            << error;
        thePort3D = thePort3D3 = keep;
        View = 0;
        platform::ImagePixels image;
        EXPECT_TRUE(platform::readImage((dir_ / "own.png").string(), image));
        return image;
    }
    // Where a port's eye stands in the model: the point its frame takes to its origin.
    static Point3D EyeOf(const Port3D &port) {
        const Sys3D &s = port.sys;
        const Point3D &e = port.eyeIN;
        return Point3D{-(s.XX * e.x + s.XY * e.y + s.XZ * e.z), -(s.YX * e.x + s.YY * e.y + s.YZ * e.z),
                       -(s.ZX * e.x + s.ZY * e.y + s.ZZ * e.z)};
    }
    static bool SamePort(const Port3D &a, const Port3D &b) {
        return std::memcmp(&a.sys, &b.sys, sizeof a.sys) == 0 &&
               std::memcmp(&a.eyeIN, &b.eyeIN, sizeof a.eyeIN) == 0 && a.zoom == b.zoom;
    }
    static bool SamePixels(const platform::ImagePixels &a, const platform::ImagePixels &b) {
        if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size()) return false;
        for (std::size_t i = 0; i < a.pixels.size(); ++i)
            if (a.pixels[i].red != b.pixels[i].red || a.pixels[i].green != b.pixels[i].green ||
                a.pixels[i].blue != b.pixels[i].blue)
                return false;
        return true;
    }
    // Of a picture: the share of its pixels that show the model (not the background), and the share
    // of those that are black (no channel above 16 of 255).
    struct Shares {
        double model, black;
    };
    static Shares SharesOf(const platform::ImagePixels &image) {
        const RGBColor back = PaletR[std::clamp<int32_t>(BckgColor, 0, 255)];
        std::size_t model = 0, black = 0;
        for (const RGBColor &c : image.pixels) {
            if ((c.red >> 8) == (back.red >> 8) && (c.green >> 8) == (back.green >> 8) &&
                (c.blue >> 8) == (back.blue >> 8))
                continue;
            ++model;
            black += (c.red >> 8) <= 16 && (c.green >> 8) <= 16 && (c.blue >> 8) <= 16;
        }
        const double all = static_cast<double>(std::max<std::size_t>(image.pixels.size(), 1));
        return Shares{model / all, model ? black / static_cast<double>(model) : 0.0};
    }
    Point3D lo_{}, hi_{};
};

TEST_F(ReportCoverTest, AClosedRoomSeenFromOutsideIsPicturedFromInside) {
    ASSERT_NO_FATAL_FAILURE(BuildRoom());
    // From above a corner, outside the room: its walls and ceiling from their unlit side.
    ASSERT_NO_FATAL_FAILURE(Look(At(2.0f, -1.0f, 3.0f), At(0.5f, 0.5f, 0.5f)));
    const Port3D project = thePort3D;
    const PaintedSideCount seen = CountPaintedSides(project, kReportViewWidth, kReportViewHeight);
    thePort3D = thePort3D3 = project;
    ASSERT_GT(seen.model, 0);
    EXPECT_GT(seen.darkSides, seen.model * 9 / 10) << "the view shows the outside";
    EXPECT_LT(SharesOf(ProjectViewPicture()).model, 0.5) << "and the room small within it";

    const platform::ImagePixels cover = CoverPicture();
    const Shares shares = SharesOf(cover);
    EXPECT_GT(shares.model, 0.95) << "the room fills the picture";
    EXPECT_LT(shares.black, 0.02) << "its lit inside, not the black outside";
    EXPECT_TRUE(SamePort(thePort3D, project)) << "the project keeps its view";
    EXPECT_EQ(View, 0);

    // The inside view sees no dark side, from the corner nearest the project's eye (high x, low y).
    const Port3D inside = ReportViewPort();
    thePort3D = thePort3D3 = project;
    const PaintedSideCount within = CountPaintedSides(inside, kReportViewWidth, kReportViewHeight);
    EXPECT_EQ(within.darkSides, 0);
    EXPECT_GT(within.model, int64_t(kReportViewWidth) * kReportViewHeight * 99 / 100);
    const Point3D eye = EyeOf(inside);
    const Point3D want = At(0.95f, 0.05f, 0.72f);
    EXPECT_NEAR(eye.x, want.x, 0.5f);
    EXPECT_NEAR(eye.y, want.y, 0.5f);
    EXPECT_NEAR(eye.z, want.z, 0.5f);
    EXPECT_EQ(inside.zoom, project.zoom) << "through the project's lens";

    // The desktop's report (File > Export in the report format) holds the same picture.
    thePort3D = thePort3D3 = project;
    NavTest_QueueExport((dir_ / "room.rtf").string(), kFormatRTF);
    platform::inject::command("export", platform::kCommandOK);
    AppCommandHandler(platform::fourCharCode("EXPO"), 0, 0);
    EXPECT_EQ(platform::inject::starved(), 0);
    EXPECT_TRUE(SamePixels(Pixels(FirstPictureOf(readFile("room.rtf"))), cover));
}

// The direct light alone already lights the room's inner sides: seen from outside, the picture is
// taken from inside as after the reflections.
TEST_F(ReportCoverTest, ARoomWithTheDirectLightAloneIsPicturedFromInsideToo) {
    ASSERT_NO_FATAL_FAILURE(BuildRoom(0));
    ASSERT_EQ(NReflex, 1) << "the direct component only";
    ASSERT_NO_FATAL_FAILURE(Look(At(2.0f, -1.0f, 3.0f), At(0.5f, 0.5f, 0.5f)));
    const Port3D project = thePort3D;
    const Port3D chosen = ReportViewPort();
    EXPECT_FALSE(SamePort(chosen, project));
    EXPECT_GT(SharesOf(CoverPicture()).model, 0.95) << "the room fills the picture";
}

// Whichever side the project looks from, the picture is taken from the room's upper corner nearest
// its eye, so that it looks the same way as far as it can.
TEST_F(ReportCoverTest, TheInsideViewStandsInTheCornerNearestTheProjectsEye) {
    ASSERT_NO_FATAL_FAILURE(BuildRoom());
    struct Case {
        float x, y;   // the project's eye outside, by share of the box
        float wx, wy; // the corner the picture is taken from
    };
    for (const Case c : {Case{-1.0f, -1.0f, 0.05f, 0.05f}, Case{2.0f, -1.0f, 0.95f, 0.05f},
                         Case{2.0f, 2.0f, 0.95f, 0.95f}, Case{-1.0f, 2.0f, 0.05f, 0.95f}}) {
        SCOPED_TRACE(testing::Message() << "eye at " << c.x << ", " << c.y);
        ASSERT_NO_FATAL_FAILURE(Look(At(c.x, c.y, 3.0f), At(0.5f, 0.5f, 0.5f)));
        const Port3D project = thePort3D;
        const Port3D inside = ReportViewPort();
        thePort3D = thePort3D3 = project;
        const Point3D eye = EyeOf(inside);
        const Point3D want = At(c.wx, c.wy, 0.72f);
        EXPECT_NEAR(eye.x, want.x, 0.5f);
        EXPECT_NEAR(eye.y, want.y, 0.5f);
        EXPECT_NEAR(eye.z, want.z, 0.5f);
    }
}

// Views that already show lit surfaces keep their picture, pixel for pixel: within the room, and
// over an outdoor area lit from above (the ground's unlit underside is never seen).
TEST_F(ReportCoverTest, AViewThatShowsLitSurfacesKeepsItsPicture) {
    struct Case {
        const char *what;
        WizardKind kind;
        const char *lines;
        float eye[3], target[3];
    };
    const Case cases[] = {
        {"within the room",
         WizardKind::CIE,
         "length = 1000\nwidth = 600\nheight = 300\ncount = 10\nrows = 3\n",
         {0.2f, 0.3f, 0.5f},
         {0.9f, 0.8f, 0.2f}},
        {"over an outdoor area",
         WizardKind::Area,
         "length = 4000\nwidth = 2000\nmounting_height = 800\nlux = 20\ncount = 4\nrows = 2\n",
         {1.0f, -0.3f, 2.0f},
         {0.5f, 0.5f, 0.0f}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Build(c.kind, c.lines));
        ASSERT_NO_FATAL_FAILURE(
            Look(At(c.eye[0], c.eye[1], c.eye[2]), At(c.target[0], c.target[1], c.target[2])));
        const Port3D project = thePort3D;
        const platform::ImagePixels own = ProjectViewPicture();
        EXPECT_GT(SharesOf(own).model, 0.2) << "the view shows the model";
        EXPECT_TRUE(SamePort(ReportViewPort(), project));
        thePort3D = thePort3D3 = project;
        EXPECT_TRUE(SamePixels(CoverPicture(), own));
    }
}

} // namespace
