// Printing of the view: the placeholders of the header and footer (a file name holding a
// placeholder is inserted once, not expanded again), the picture's place and size on the page,
// the header's and footer's parts, and whole print jobs sent to a PDF file through the print
// preferences, page set-up and print dialogs.
#include "shell/print.h"

#include "../elementi/model_fixture.h"
#include "../support/test_tempdir.h"
#include "platform/canvas.h"
#include "platform/injector.h"
#include "platform/print.h"
#include "shell/document.h"
#include "shell/globals.h"
#include "support/unicode.h"
#include "view/view.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

const platform::ControlID kHeader = platform::controlID("head", 3);
const platform::ControlID kFit = platform::controlID("adpt", 5);

class PrintTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        platform::inject::reset();
        dir = std::make_unique<TestDir>("print");
        pdf = (dir->path() / "page.pdf").string();
        platform::inject::printToPdf(pdf);
        OpnFileRef.clear();
        std::strcpy(PrHeader, "");
        std::strcpy(PrFooter, "");
    }
    void TearDown() override {
        platform::inject::printToPdf("");
        platform::inject::reset();
        ModelTest::TearDown();
        dir.reset();
    }

    // The page drawn into a display list of a US letter page less no margin.
    static std::unique_ptr<platform::DisplayList> Page() {
        const Rect page{0, 0, 792, 612};
        auto list = std::make_unique<platform::DisplayList>(page);
        platform::CurrentCanvasScope scope(*list);
        PrintStuff_Do(page);
        return list;
    }
    static const platform::DrawOp *Image(const platform::DisplayList &list) {
        for (const platform::DrawOp &op : list.ops())
            if (op.kind == platform::OpKind::DrawImage) return &op;
        return nullptr;
    }
    static std::vector<std::string> Texts(const platform::DisplayList &list) {
        std::vector<std::string> texts;
        for (const platform::DrawOp &op : list.ops())
            if (op.kind == platform::OpKind::DrawText) texts.push_back(op.text);
        return texts;
    }
    // A 3D-view picture of 200 x 100 pixels with a black square in it.
    static void SmallPicture() {
        WPic0 = std::make_unique<platform::DisplayList>(Rect{0, 0, 100, 200});
        WPic0->paintRect(Rect{10, 10, 50, 50});
    }
    std::string PdfText() const {
        const std::string txt = (dir->path() / "page.txt").string();
        if (std::system(("pdftotext -raw '" + pdf + "' '" + txt + "'").c_str()) != 0) return "";
        std::ifstream in(txt);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::unique_ptr<TestDir> dir;
    std::string pdf;
};

TEST_F(PrintTest, PlaceholdersAreReplacedOnce) {
    OpnFileRef = "/projects/hall #N 2.qrv";
    const std::string date = Utf8ToMacRoman(platform::shortDateText());
    const std::string time = Utf8ToMacRoman(platform::shortTimeText());
    const struct {
        const char *text;
        std::string expected;
    } cases[] = {
        {"Date:#D", "Date: " + date},
        {"#d at #h", " " + date + " at  " + time},
        {"#N", " hall #N 2.qrv"},
        {"#n#n", " hall #N 2.qrv hall #N 2.qrv"},
        {"a#Hb #x", "a b  "},
        {"end#", "end "},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TranslateCtrlChars(c.text), c.expected) << c.text;
    // A full buffer of placeholders with a long name grows once, never without end.
    OpnFileRef = "/" + std::string(200, '#') + "N";
    const std::string many(255, '#');
    EXPECT_LT(TranslateCtrlChars(many + "N").size(), 1000u);
}

TEST_F(PrintTest, APictureIsShrunkOrFittedIntoTheFrameAndCentred) {
    SmallPicture();
    PrCenter = 0;
    PrAdjust = 0;
    auto page = Page();
    const platform::DrawOp *image = Image(*page);
    ASSERT_NE(image, nullptr);
    // Its own size at the frame's corner (15, 30).
    EXPECT_FLOAT_EQ(image->f[0], 15);
    EXPECT_FLOAT_EQ(image->f[1], 30);
    EXPECT_FLOAT_EQ(image->f[2], 200);
    EXPECT_FLOAT_EQ(image->f[3], 100);
    // Fitted: the frame (582 x 732) is filled by the picture's width.
    PrAdjust = 1;
    page = Page();
    image = Image(*page);
    ASSERT_NE(image, nullptr);
    EXPECT_FLOAT_EQ(image->f[2], 582);
    EXPECT_FLOAT_EQ(image->f[3], 291);
    // Centred in the frame.
    PrCenter = 1;
    page = Page();
    image = Image(*page);
    ASSERT_NE(image, nullptr);
    EXPECT_FLOAT_EQ(image->f[0], 15);
    EXPECT_FLOAT_EQ(image->f[1], 30 + (732 - 291) / 2);
    // Without a cached picture the page has its frame and texts only.
    WPic0.reset();
    EXPECT_EQ(Image(*Page()), nullptr);
}

TEST_F(PrintTest, TheHeaderHasThreePartsAndTheFooterTwo) {
    OpnFileRef = "/projects/hall.qrv";
    std::strcpy(PrHeader, "#N@Page@#D");
    std::strcpy(PrFooter, "left@centre@never");
    const std::vector<std::string> texts = Texts(*Page());
    const std::string date = " " + platform::shortDateText();
    EXPECT_EQ(texts, (std::vector<std::string>{" hall.qrv", "Page", date, "left", "centre"}));
    // One "@": no right part.
    std::strcpy(PrHeader, "a@b");
    EXPECT_EQ(Texts(*Page()).size(), 2u + 2u);
}

TEST_F(PrintTest, APrintedPageCarriesTheHeaderTyped) {
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftotext is not installed";
    SmallPicture();
    platform::inject::type("printPref", kHeader, "Lighting of hall B");
    platform::inject::choose("printPref", kFit, 1);
    platform::inject::command("printPref", platform::kCommandOK);
    PrintStuff();
    EXPECT_EQ(PrAdjust, 1);
    EXPECT_STREQ(PrHeader, "Lighting of hall B");
    // No page set-up was made: it came before the print dialog.
    EXPECT_EQ(platform::inject::pageSetupsRun(), 1);
    EXPECT_EQ(platform::inject::printDialogsRun(), 1);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_NE(PdfText().find("Lighting of hall B"), std::string::npos);
    // The second print needs no page set-up.
    platform::inject::command("printPref", platform::kCommandOK);
    PrintStuff();
    EXPECT_EQ(platform::inject::pageSetupsRun(), 1);
    EXPECT_EQ(platform::inject::printDialogsRun(), 2);
}

TEST_F(PrintTest, ACancelledDialogPrintsNothing) {
    // The preferences cancelled: nothing else runs and nothing changes.
    std::strcpy(PrHeader, "kept");
    platform::inject::type("printPref", kHeader, "not kept");
    platform::inject::command("printPref", platform::kCommandCancel);
    PrintStuff();
    EXPECT_STREQ(PrHeader, "kept");
    EXPECT_EQ(platform::inject::pageSetupsRun() + platform::inject::printDialogsRun(), 0);
    // The first page set-up cancelled: no print dialog, no page.
    platform::inject::printToPdf(pdf, false, true);
    platform::inject::command("printPref", platform::kCommandOK);
    PrintStuff();
    EXPECT_EQ(platform::inject::pageSetupsRun(), 1);
    EXPECT_EQ(platform::inject::printDialogsRun(), 0);
    // The print dialog cancelled.
    platform::inject::printToPdf(pdf, true, false);
    platform::inject::command("printPref", platform::kCommandOK);
    PrintStuff();
    EXPECT_EQ(platform::inject::printDialogsRun(), 1);
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

} // namespace
