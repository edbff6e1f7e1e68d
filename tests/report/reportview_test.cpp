// The report's picture of the 3D view: a calculated project's picture shows its results in the
// colours its false-colour legend gives, whatever the main view showed last (the outlined result
// patches, white with a legend, among them), from the menu as from the command line's path; a
// project without results gets the line drawing, without colours and without a legend.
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
#include "results/modemap.h"
#include "shell/commands.h"
#include "shell/globals.h"
#include "shell/navdialogs_testhooks.h"
#include "view/view.h"

#include "../calc/calc_sample.h"
#include "../support/spectrum_pixels.h"

#include <cctype>
#include <utility>
#include <vector>

namespace {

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
    // The first picture of an RTF text (the template's picture of the 3D view).
    platform::ImagePixels FirstPicture(const std::string &rtf) {
        ReportPicture picture;
        const std::size_t at = rtf.find("{\\pict");
        const std::size_t data = rtf.find('\r', at);
        const std::size_t close = rtf.find('}', at);
        EXPECT_TRUE(at != std::string::npos && data < close && close != std::string::npos);
        if (at == std::string::npos || data > close || close == std::string::npos) return {};
        std::string hex;
        for (std::size_t k = data; k < close; ++k)
            if (std::isxdigit(static_cast<unsigned char>(rtf[k]))) hex += rtf[k];
        for (std::size_t k = 0; k + 1 < hex.size(); k += 2)
            picture.png += static_cast<char>(std::stoi(hex.substr(k, 2), nullptr, 16));
        return Pixels(picture);
    }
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

} // namespace
