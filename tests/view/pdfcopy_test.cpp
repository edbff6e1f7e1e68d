// The view as a vector PDF on the clipboard: a page of the view rectangle's size holding paths
// (no picture), the plan's labels as upright text, an empty page for a 3D view with a selection,
// the copy command's PDF flavour, and a clipboard left as it was when no page can be made.
#include "view/pdfcopy.h"

#include "../elementi/model_fixture.h"
#include "../support/test_tempdir.h"
#include "view_testing.h"

#include "input/visibility.h"
#include "platform/clipboard.h"
#include "platform/image.h"
#include "shell/clipboard.h"
#include "shell/clipboardpict.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Pages are checked by running poppler's command line tools on the bytes. Checks that need no tool
// come before the skip where possible, so they still run on a machine without poppler.
class PdfCopyTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // Starts each test with an empty clipboard, so a flavour found later was put there by the
        // test itself.
        platform::clearClipboard();
        // Only the exit status matters here; the output is thrown away. A tool that can't be run
        // gives a status other than 0.
        if (std::system("pdfinfo -v >/dev/null 2>&1") != 0 ||
            std::system("pdftocairo -v >/dev/null 2>&1") != 0)
            tools = false;
    }
    void TearDown() override {
        platform::clearClipboard();
        ModelTest::TearDown();
    }

    // A file that can't be opened reads as an empty string, not as an error.
    static std::string ReadAll(const fs::path &p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The output of a poppler tool run on the PDF bytes.
    std::string Run(const std::string &pdf, const std::string &tool, const char *suffix) {
        // The file names are the same on every call, so a later run overwrites the earlier one;
        // callers keep the returned string instead.
        const fs::path in = dir.path() / "copy.pdf";
        const fs::path out = dir.path() / (std::string("out") + suffix);
        { std::ofstream(in, std::ios::binary) << pdf; }
        // A suffix with a dot names an output file passed as second argument, as in pdftocairo
        // -svg 'copy.pdf' 'out.svg'. Any other suffix catches standard output: pdfinfo 'copy.pdf'
        // > 'outinfo'. The PDF stream above is a temporary, so the file is flushed and closed
        // before the tool reads it.
        const std::string cmd = tool + " '" + in.string() + "' " +
                                (suffix[0] == '.' ? "'" + out.string() + "'" : "> '" + out.string() + "'");
        // ASSERT_EQ can't be used in a function that returns a value, so a failed tool is reported
        // and whatever it wrote is still returned.
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        return ReadAll(out);
    }
    // Builds a face and a line seen in a view 500 pixels wide and 300 high. The elements, the mask
    // and the port are all set before PrepareView, which works from them.
    void ModelView() {
        MakeSquareFace(0, 0, 300);
        MakeLine(Pt(0, 0, 50), Pt(300, 300, 50));
        MaskLayerZone();
        thePort3D = PortLookingAt({150, -500, 400}, {150, 150, 0}, Rect{0, 0, 300, 500}, 400);
        View = 0;
        PrepareView();
    }

    TestDir dir{"pdfcopy"};
    bool tools = true;
};

TEST_F(PdfCopyTest, The3DViewIsOnePageOfPathsOfTheViewsSize) {
    ModelView();
    std::string pdf;
    ASSERT_TRUE(qzViewPdf(&pdf));
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    if (!tools) GTEST_SKIP() << "poppler's tools are not installed";
    const std::string info = Run(pdf, "pdfinfo", "info");
    const std::size_t pages = info.find("Pages:");
    ASSERT_NE(pages, std::string::npos) << info;
    // Takes the text from "Pages:" to the end of its line and looks at the last character, where
    // pdfinfo puts the count.
    EXPECT_EQ(info.substr(pages, info.find('\n', pages) - pages).back(), '1') << info;
    // Width comes first, one point to a pixel of vRect. The leading space stops a match inside a
    // longer number such as 1500.
    EXPECT_NE(info.find(" 500 x 300 pts"), std::string::npos) << info;
    const std::string svg = Run(pdf, "pdftocairo -svg", ".svg");
    EXPECT_NE(svg.find("<path"), std::string::npos) << "the elements are vector paths";
    EXPECT_EQ(svg.find("<image"), std::string::npos) << "no picture on the page";
}

// Every face of the view is on the page, not only the first: a second one in sight adds its paths.
TEST_F(PdfCopyTest, The3DPageHoldsEveryFace) {
    ModelView();
    if (!tools) GTEST_SKIP() << "poppler's tools are not installed";
    // Counts the paths of a fresh page. The mask and the view are prepared again on each call, so
    // that a face made since the last count is taken in.
    const auto paths = [this] {
        MaskLayerZone();
        PrepareView();
        std::string pdf;
        EXPECT_TRUE(qzViewPdf(&pdf));
        const std::string svg = Run(pdf, "pdftocairo -svg", ".svg");
        int n = 0;
        // Searching on from at + 1 steps past the match just counted, so the loop ends at npos.
        for (std::size_t at = svg.find("<path"); at != std::string::npos; at = svg.find("<path", at + 1))
            ++n;
        return n;
    };
    const int first = paths();
    MakeSquareFace(100, 100, 100);
    // Only a rise is asked for, since how many SVG paths a face turns into depends on the drawing
    // and the converter.
    EXPECT_GT(paths(), first);
}

TEST_F(PdfCopyTest, WithASelectionThe3DPageStaysEmpty) {
    ModelView();
    Select(1, {1});
    std::string pdf;
    // An empty page still counts as success: the call returns true and the page keeps its 500 x
    // 300 size, only without paths.
    ASSERT_TRUE(qzViewPdf(&pdf));
    if (!tools) GTEST_SKIP() << "poppler's tools are not installed";
    EXPECT_NE(Run(pdf, "pdfinfo", "info").find(" 500 x 300 pts"), std::string::npos);
    EXPECT_EQ(Run(pdf, "pdftocairo -svg", ".svg").find("<path"), std::string::npos);
}

// The page is 600 points wide, so only plan x from -300 to 300 falls on it; the three points of
// each element are moved 400 to the left to bring them there.
TEST_F(PdfCopyTest, ThePlanKeepsItsLabelsAsUprightText) {
    PlanPort();
    for (int k = 0; k < 2; ++k) {
        const int32_t s = MakeSorg(0);
        Sorg[s].vis = 1;
        Sorg[s].on = 1;
        // Within the page: plan point (x, y) lies at pixel (300 + x, 200 - y).
        for (const int32_t n : {Sorg[s].Bn0, Sorg[s].Bn1, Sorg[s].Bn2})
            PtWd[static_cast<std::size_t>(n)].x -= 400;
    }
    // Unlike in the 3D view, a selection doesn't empty the plan's page: both selected elements
    // must show their labels.
    Select(3, {1, 2});
    View = kViewPlan;
    std::string pdf;
    ASSERT_TRUE(qzViewPdf(&pdf));
    if (!tools) GTEST_SKIP() << "poppler's tools are not installed";
    EXPECT_NE(Run(pdf, "pdfinfo", "info").find(" 600 x 400 pts"), std::string::npos);
    // pdftotext finds only real text, so labels drawn as outlines would not turn up here.
    const std::string text = Run(pdf, "pdftotext", ".txt");
    EXPECT_NE(text.find("1A"), std::string::npos) << text;
    EXPECT_NE(text.find("2A"), std::string::npos) << text;
}

TEST_F(PdfCopyTest, TheCopyCommandPutsThePdfFlavour) {
    ModelView();
    ASSERT_EQ(Copy(nullptr, kCopyPdf), 0);
    std::string pdf;
    ASSERT_TRUE(platform::clipboardFlavourData(platform::kMimePdf, 1 << 24, &pdf));
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
}

// The image is decoded again from the clipboard's PNG, so its size is checked on what another
// program would paste.
TEST_F(PdfCopyTest, TheCopyAsPicturePutsTheDrawnPartAsAnImage) {
    ModelView();
    std::unique_ptr<platform::DisplayList> picture;
    ASSERT_EQ(Copy(&picture, kCopyPicture), 0);
    ASSERT_NE(picture, nullptr) << "the recorded picture goes to the caller";
    std::string png;
    ASSERT_TRUE(platform::clipboardFlavourData(platform::kMimePng, 1 << 24, &png));
    const fs::path file = dir.path() / "copy.png";
    { std::ofstream(file, std::ios::binary) << png; }
    platform::ImagePixels image;
    ASSERT_TRUE(platform::readImage(file.string(), image));
    // The drawn part with its margin: within the view, larger than nothing.
    const Rect drawn = picture->bounds();
    // Two pixels of margin on each side, cut at the edges of the 500 x 300 view. A drawing from 40
    // to 460 would give 462 - 38 = 424; one starting at 1 would begin at 0, not -1.
    EXPECT_EQ(image.width, std::min(drawn.right + 2, 500) - std::max(drawn.left - 2, 0));
    EXPECT_EQ(image.height, std::min(drawn.bottom + 2, 300) - std::max(drawn.top - 2, 0));
    EXPECT_FALSE(platform::clipboardFlavourData(platform::kMimePdf, 1 << 24, &png)) << "a picture only";
}

TEST_F(PdfCopyTest, NoPageLeavesTheClipboardAsItWas) {
    ModelView();
    // The text serves as a marker: a copy that cleared the clipboard before finding it had no page
    // would lose it.
    platform::setClipboardText("kept");
    // An empty view rectangle leaves no page to make, for the view copy and the result copy alike.
    thePort3D.vRect = Rect{0, 0, 0, 0};
    qzCopyToClipboard(0);
    EXPECT_EQ(platform::clipboardText(), "kept");
    qzCopyResultToClipboard(1, 1, 0, 0);
    EXPECT_EQ(platform::clipboardText(), "kept");
}

TEST_F(PdfCopyTest, APictureBecomesAPageOfItsFrame) {
    // The frame is 120 wide and 50 high, larger than the line from (10, 10) to (100, 40), so the
    // page size shows that the frame counts and not the drawn bounds.
    platform::DisplayList picture(Rect{0, 0, 50, 120});
    picture.moveTo(10, 10);
    picture.lineTo(100, 40);
    QDPictCopyToClipboard(0, picture);
    std::string pdf;
    ASSERT_TRUE(platform::clipboardFlavourData(platform::kMimePdf, 1 << 24, &pdf));
    if (!tools) GTEST_SKIP() << "poppler's tools are not installed";
    EXPECT_NE(Run(pdf, "pdfinfo", "info").find(" 120 x 50 pts"), std::string::npos);
}

} // namespace
