// Pictures of the view that leave the program (the exported JPEG picture, the printed page and the
// rendered picture file) show the view without the selection, which the 3D view draws in inverted
// colours over the model and its results, whatever is selected; the selection and the menus that
// follow it stay as they were.
#include "exchange/exportdispatch.h"
#include "input/selection.h"
#include "platform/canvas.h"
#include "platform/image.h"
#include "shell/globals.h"
#include "shell/menus.h"
#include "shell/print.h"
#include "view/view.h"
#include "view/viewexport.h"

#include "../calc/calc_sample.h"
#include "../report/report_fixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

class ViewPictureTest : public ReportDesktopTest {
protected:
    void SetUp() override {
        ReportDesktopTest::SetUp();
        ASSERT_TRUE(OpenSample("office"));
        ASSERT_TRUE(CalculateOpenProject(2));
        PrHeader[0] = PrFooter[0] = '\0'; // no date or time that could change between two pages
    }
    // File > Export as JPEG, read back.
    platform::ImagePixels ExportedJpeg() {
        const std::string path = (dir_ / "view.jpg").string();
        EXPECT_EQ(ExportTo(path, kFormatJPEG), noErr);
        platform::ImagePixels image;
        EXPECT_TRUE(platform::readImage(path, image));
        return image;
    }
    // The picture file of the command line's render, read back.
    platform::ImagePixels RenderedPng() {
        const std::string path = (dir_ / "view.png").string();
        std::string error;
        EXPECT_TRUE(WriteViewPicture(path, thePort3D, 400, 300, View, &error)) << error;
        platform::ImagePixels image;
        EXPECT_TRUE(platform::readImage(path, image));
        return image;
    }
    // The printed page.
    static platform::ImagePixels PrintedPage() {
        const Rect page{0, 0, 800, 600};
        platform::RasterCanvas canvas(page.right, page.bottom);
        {
            platform::CurrentCanvasScope scope(canvas);
            PrintStuff_Do(page);
        }
        return canvas.pixels();
    }
};

std::size_t DifferingPixels(const platform::ImagePixels &a, const platform::ImagePixels &b) {
    if (a.pixels.size() != b.pixels.size()) return a.pixels.size() + b.pixels.size();
    std::size_t differing = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        differing += a.pixels[i].red != b.pixels[i].red || a.pixels[i].green != b.pixels[i].green ||
                     a.pixels[i].blue != b.pixels[i].blue;
    return differing;
}

TEST_F(ViewPictureTest, ExportedAndPrintedPicturesAreTheSameWithElementsSelected) {
    const struct {
        const char *what;
        std::function<platform::ImagePixels()> picture;
    } outputs[] = {
        {"the exported JPEG picture", [this] { return ExportedJpeg(); }},
        {"the printed page", [] { return PrintedPage(); }},
        {"the rendered PNG picture", [this] { return RenderedPng(); }},
    };
    const struct {
        const char *what;
        int32_t view;
    } views[] = {{"lines", 0}, {"painted results", kViewPaintedResults}};
    for (const auto &v : views)
        for (const auto &out : outputs) {
            ClearSelection();
            ShowMainView(v.view);
            const platform::ImagePixels plain = out.picture();
            ASSERT_GT(plain.pixels.size(), 0u) << out.what << ", " << v.what;

            // Every face and every luminaire selected, and the view drawn with them.
            ASSERT_EQ(ResizeActiveH(kKindFace, NFace), 0);
            for (int32_t f = 1; f <= NFace; ++f)
                actF[static_cast<std::size_t>(f)] = f;
            ASSERT_EQ(ResizeActiveH(kKindSorg, NSorg), 0);
            for (int32_t s = 1; s <= NSorg; ++s)
                actS[static_cast<std::size_t>(s)] = s;
            ShowMainView(v.view);
            ASSERT_TRUE(CommandEnabled(FourCharCode("MKIL")));

            EXPECT_EQ(DifferingPixels(out.picture(), plain), 0u) << out.what << ", " << v.what;
            EXPECT_EQ(ActiveCount(kKindFace), NFace) << "the selection is kept";
            EXPECT_EQ(ActiveCount(kKindSorg), NSorg) << "the selection is kept";
            EXPECT_TRUE(CommandEnabled(FourCharCode("MKIL"))) << "the menus follow the selection";
        }
}

} // namespace
