// The report made from the program's menu (the export command, the report options dialog driven
// by the test injector, a face selected as a user selects one to see its results) against the
// report made on the command line for the same calculated project: the same lists, results and
// bill, and the plan and result pictures embedded as PNG images of the size drawn, with no
// "PICTURE" paragraph left.
#include "report/reportpictures.h"

#include "calc/calcclose.h"
#include "calc/callight.h"
#include "dialogs/dialogframe.h"
#include "elementi/sources.h"
#include "exchange/exportdispatch.h"
#include "input/selection.h"
#include "input/visibility.h"
#include "persist/projectopen.h"
#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/injector.h"
#include "report/reportrun.h"
#include "report_fixture.h"
#include "shell/alerts.h"
#include "shell/commands.h"
#include "shell/globals.h"
#include "shell/navdialogs_testhooks.h"
#include "view/view.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <cstring>
#include <cctype>

namespace {

using platform::controlID;

class SilentMonitor final : public CalcMonitor {
public:
    void Report(double, const std::string &) override {}
    bool StopRequested() override { return false; }
    int32_t StopChoice() override { return kCalcGoOn; }
    void Close(const std::string &, bool) override {}
};

// One embedded picture: the size its control words give and the PNG its hexadecimal digits hold.
struct EmbeddedPicture {
    bool pngblip = false;
    int32_t picw = 0, pich = 0, picwgoal = 0, pichgoal = 0;
    std::string png;
};

// The number after control word `word` in text, -1 without one.
int32_t controlNumber(const std::string &text, const std::string &word) {
    const std::size_t at = text.find("\\" + word);
    if (at == std::string::npos) return -1;
    std::size_t end = at + word.size() + 1;
    std::string digits;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
        digits += text[end++];
    return digits.empty() ? -1 : std::stoi(digits);
}

std::vector<EmbeddedPicture> embeddedPictures(const std::string &rtf) {
    std::vector<EmbeddedPicture> out;
    for (std::size_t at = rtf.find("{\\pict"); at != std::string::npos; at = rtf.find("{\\pict", at + 1)) {
        const std::size_t close = rtf.find('}', at);
        const std::size_t dataStart = rtf.find('\r', at);
        if (close == std::string::npos || dataStart == std::string::npos || dataStart > close) break;
        const std::string words = rtf.substr(at, dataStart - at);
        EmbeddedPicture p;
        p.pngblip = words.find("\\pngblip") != std::string::npos;
        p.picw = controlNumber(words, "picw");
        p.pich = controlNumber(words, "pich");
        p.picwgoal = controlNumber(words, "picwgoal");
        p.pichgoal = controlNumber(words, "pichgoal");
        std::string hex;
        for (std::size_t k = dataStart; k < close; ++k)
            if (std::isxdigit(static_cast<unsigned char>(rtf[k]))) hex += rtf[k];
        for (std::size_t k = 0; k + 1 < hex.size(); k += 2)
            p.png += static_cast<char>(std::stoi(hex.substr(k, 2), nullptr, 16));
        out.push_back(std::move(p));
    }
    return out;
}

// The report from its title on (the template before it holds the picture of the 3D view, which
// each path draws from its own view), with the picture data left out.
std::string body(const std::string &rtf) {
    const std::size_t title = rtf.find("Project data");
    if (title == std::string::npos) return {};
    std::string out = rtf.substr(title);
    for (std::size_t at = out.find("{\\pict"); at != std::string::npos; at = out.find("{\\pict", at + 1)) {
        const std::size_t close = out.find('}', at);
        if (close == std::string::npos) break;
        out.replace(at, close - at + 1, "{PICT}");
    }
    return out;
}

// The plan selects every element it draws, each kind to its last, the calculation grids first
// among the faces so that the plan lies in the plane of the first grid.
TEST_F(ReportTest, ThePlanSelectsEveryElementTheGridsFirst) {
    MakeSquareFace(0, 0, 100);
    MakeSquareFace(0, 0, 50);
    Face[MakeSquareFace(0, 0, 20)].user = 1;
    MakeObjt(2);
    MakeObjt(2);
    MakeSorg(0);
    MakeSorg(0);
    MakeLine(Pt(0, 0, 0), Pt(1, 0, 0));
    MakeLine(Pt(0, 0, 0), Pt(0, 1, 0));
    MakePlin({Pt(0, 0, 0), Pt(1, 1, 0), Pt(2, 0, 0)});
    MakeCamr(Pt(0, 0, 100));
    MakeCamr(Pt(0, 0, 200));
    SelectEverythingForPlan();
    EXPECT_EQ(Selected(kKindFace), (std::vector<int32_t>{3, 1, 2}));
    for (const int32_t kind : {kKindObjt, kKindSorg, kKindLine, kKindCamr})
        EXPECT_EQ(Selected(kind), (std::vector<int32_t>{1, 2})) << kind;
    EXPECT_EQ(Selected(kKindPlin), std::vector<int32_t>{1});
}

// A cached view picture goes into the report at the size it was drawn, cut to the largest side
// the report takes.
TEST_F(ReportTest, AViewPictureKeepsItsSizeUpToTheLargestSide) {
    const struct {
        int16_t right, bottom;
        int width, height;
    } cases[] = {{300, 200, 300, 200}, {2500, 150, kReportPictureMaxSide, 150}};
    for (const auto &c : cases) {
        platform::DisplayList picture(Rect{0, 0, c.bottom, c.right});
        picture.moveTo(0, 0);
        picture.lineTo(static_cast<int16_t>(c.right - 1), static_cast<int16_t>(c.bottom - 1));
        const ReportPicture png = PictureOfDisplayList(&picture);
        EXPECT_EQ(png.width, c.width) << c.right;
        EXPECT_EQ(png.height, c.height) << c.right;
        EXPECT_FALSE(png.empty());
    }
    EXPECT_TRUE(PictureOfDisplayList(nullptr).empty());
}

class ReportPicturesTest : public ReportDesktopTest {
protected:
    // The share of an embedded picture's pixels that differ from its first.
    double drawnShare(const EmbeddedPicture &p) {
        writeFile("embedded.png", p.png);
        platform::ImagePixels image;
        EXPECT_TRUE(platform::readImage((dir_ / "embedded.png").string(), image));
        EXPECT_EQ(image.width, p.picw);
        EXPECT_EQ(image.height, p.pich);
        if (image.pixels.empty()) return 0;
        std::size_t differing = 0;
        for (const RGBColor &c : image.pixels)
            differing += c.red != image.pixels[0].red || c.green != image.pixels[0].green ||
                         c.blue != image.pixels[0].blue;
        return static_cast<double>(differing) / static_cast<double>(image.pixels.size());
    }

protected:
    void SetUp() override {
        ReportDesktopTest::SetUp();
        expLanguage = 0;
        std::strcpy(Agent, "Studio");
        std::string why;
        const std::string office = std::string(QRV_SOURCE_DIR) + "/resources/samples/office.txt";
        ASSERT_EQ(OpenProjectFile(office, &why), 1) << why;
        MaskLayerZone();
        SilentMonitor monitor;
        CalcRunOptions options;
        options.passes = 2;
        options.allowSave = false;
        ASSERT_EQ(CalLight(monitor, options).status, CalcRunStatus::kDone);
        ASSERT_GT(NReflex, 0);
    }
    // The report as the command line makes it.
    std::string headless() {
        ReportOptions options;
        DrawMissingReportPictures(&options, dir_.string());
        return BuildProjectReport(options, dir_.string()).text;
    }
    // The report as the program's menu makes it: File > Export in the report format, the report
    // options dialog with "Quality of the lighting" ticked, OK.
    std::string fromTheMenu(const std::string &name) {
        NavTest_QueueExport((dir_ / name).string(), kFormatRTF);
        platform::inject::choose("export", controlID("expd", 4 + kExpoQuality), 1);
        platform::inject::command("export", platform::kCommandOK);
        AppCommandHandler(platform::fourCharCode("EXPO"), 0, 0);
        EXPECT_EQ(platform::inject::starved(), 0);
        return readFile(name);
    }
};

TEST_F(ReportPicturesTest, TheReportFromTheMenuEqualsTheHeadlessOneWithAFaceSelected) {
    const std::string expected = headless();
    // The floor selected, as a user selects a face to see its results.
    Select(kKindFace, {1});
    const int32_t view = View;
    const std::string report = fromTheMenu("office.rtf");
    ASSERT_FALSE(report.empty());
    const std::string b = body(report);
    EXPECT_EQ(b, body(expected));
    // Every surface, every luminaire and the illuminance line of the working plane.
    for (int32_t f = 1; f <= NFace; ++f)
        EXPECT_NE(b.find("\\par\r" + std::to_string(f) + "\\tab Layer 0"), std::string::npos) << f;
    for (const char *label : {"1A\\tab ", "2A\\tab ", "3A\\tab ", "4A\\tab "})
        EXPECT_NE(b.find(std::string("\\par\r") + label), std::string::npos) << label;
    EXPECT_NE(b.find("\r7\\tab "), std::string::npos);
    EXPECT_EQ(count(b, " lux\\tab "), 3);
    // The report changed neither the selection nor the view mode.
    EXPECT_EQ(Selected(kKindFace), std::vector<int32_t>{1});
    EXPECT_EQ(ActiveCount(kKindSorg), 0);
    EXPECT_EQ(View, view);
}

TEST_F(ReportPicturesTest, PlanAndResultPicturesAreEmbeddedAsPngOfTheirSize) {
    const std::string report = fromTheMenu("pictures.rtf");
    EXPECT_EQ(report.find("PICTURE"), std::string::npos);
    // After the template (which holds the 3D view's picture): the plan drawing (installation page)
    // and the result view (quality section).
    const std::size_t title = report.find("Project data");
    ASSERT_NE(title, std::string::npos);
    // Then the picture of the bill's one luminaire type, its polar diagram.
    const std::vector<EmbeddedPicture> pictures = embeddedPictures(report.substr(title));
    ASSERT_EQ(pictures.size(), 3u);
    for (const EmbeddedPicture &p : pictures) {
        const bool bill = &p == &pictures.back();
        EXPECT_TRUE(p.pngblip);
        EXPECT_EQ(p.picw, bill ? 80 : kReportDrawnWidth);
        EXPECT_EQ(p.pich, bill ? 80 : kReportDrawnHeight);
        EXPECT_EQ(p.picwgoal, 20 * p.picw);
        EXPECT_EQ(p.pichgoal, 20 * p.pich);
        EXPECT_GT(drawnShare(p), 0.01);
    }
}

// The plan view's picture shows the model as it was when that view was last drawn; the report
// draws the plan of the model it reports. Here the plan view's picture was drawn of an empty
// model (a new project shown as a plan drawing before the office was opened): the report's plan
// is still the office's.
TEST_F(ReportPicturesTest, ThePlanIsDrawnOfTheModelReportedNotTakenFromThePlanView) {
    // The empty model's plan: the axis mark in a corner.
    WPic1 = std::make_unique<platform::DisplayList>(Rect{0, 0, 800, 1200});
    WPic1->moveTo(10, 790);
    WPic1->lineTo(40, 790);
    WPic1->moveTo(10, 790);
    WPic1->lineTo(10, 760);
    const std::string report = fromTheMenu("stale.rtf");
    const std::size_t title = report.find("Project data");
    ASSERT_NE(title, std::string::npos);
    const std::vector<EmbeddedPicture> pictures = embeddedPictures(report.substr(title));
    ASSERT_FALSE(pictures.empty());
    EXPECT_GT(drawnShare(pictures.front()), 0.01);
}

// The plan is drawn for a project of one luminaire as for one of several.
TEST_F(ReportPicturesTest, APlanIsDrawnForOneLuminaireAsForSeveral) {
    FilterExpo[kExpoSorg] = 1;
    FilterExpo[kExpoQuality] = 0;
    for (const int32_t luminaires : {4, 1}) {
        SCOPED_TRACE(luminaires);
        while (NSorg > luminaires)
            KillSorg(NSorg);
        ASSERT_EQ(NSorg, luminaires);
        ReportOptions options;
        options.rtf = false;
        DrawMissingReportPictures(&options, dir_.string());
        EXPECT_EQ(options.plan.width, kReportDrawnWidth);
        EXPECT_FALSE(options.plan.empty());
    }
}

// The result view as the designer last saw it (here a small picture of one line) speaks the language
// of the windows: a report in that language embeds it, a report in another draws its own.
TEST_F(ReportPicturesTest, AReportInAnotherLanguageDrawsItsOwnResultPicture) {
    for (const int32_t language : {0, 1}) {
        SCOPED_TRACE(language);
        WPic2 = std::make_unique<platform::DisplayList>(Rect{0, 0, 200, 300});
        WPic2->moveTo(10, 10);
        WPic2->lineTo(250, 150);
        expLanguage = language;
        const std::vector<EmbeddedPicture> pictures =
            embeddedPictures(fromTheMenu("language" + std::to_string(language) + ".rtf"));
        const auto drawn = [&pictures](int32_t width, int32_t height) {
            return std::count_if(pictures.begin(), pictures.end(), [&](const EmbeddedPicture &p) {
                return p.picw == width && p.pich == height;
            });
        };
        // The 3D view, the plan, the result view and the bill's polar diagram; drawn for the report
        // at its size: the plan, and in the other language the result view.
        EXPECT_EQ(pictures.size(), 4u);
        EXPECT_EQ(drawn(kReportDrawnWidth, kReportDrawnHeight), language == 0 ? 1 : 2);
    }
}

// The report options cancelled: no report, and no alert of a failed one.
TEST_F(ReportPicturesTest, ACancelledReportIsNoFailure) {
    NavTest_QueueExport((dir_ / "cancelled.rtf").string(), kFormatRTF);
    platform::inject::command("export", platform::kCommandCancel);
    Alerts_Reset();
    AppCommandHandler(platform::fourCharCode("EXPO"), 0, 0);
    EXPECT_EQ(platform::inject::starved(), 0);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "cancelled.rtf"));
    const char *key = LastAlertKey();
    EXPECT_EQ(AlertCount(), 0) << (key ? key : "");
}

} // namespace
