// The OpenGL view of a calculated project on a real context (a display is needed; without one
// the tests skip): the office sample, calculated, shows the light it received, in true and in
// false colour, and a second opening of the view shows it again.
#include "calc/calcclose.h"
#include "calc/calcsettings.h"
#include "calc/callight.h"
#include "glview/gldraw.h"
#include "glview/glparams.h"
#include "glview/glwindow.h"
#include "input/visibility.h"
#include "persist/projectopen.h"
#include "platform/glview.h"
#include "results/cellcolour.h"
#include "results/modemap.h"
#include "support/paths.h"

#include "../elementi/model_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

namespace {

class SilentMonitor final : public CalcMonitor {
public:
    void Report(double, const std::string &) override {}
    bool StopRequested() override { return false; }
    int32_t StopChoice() override { return kCalcGoOn; }
    void Close(const std::string &, bool) override {}
};

class GLResultsTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        std::string why;
        if (!platform::glViewsAvailable(&why)) GTEST_SKIP() << "no OpenGL display: " << why;
        const std::string office = std::string(QRV_SOURCE_DIR) + "/resources/samples/office.txt";
        ASSERT_EQ(OpenProjectFile(office, &why), 1) << why;
        MaskLayerZone();
        SilentMonitor monitor;
        CalcRunOptions options;
        options.passes = 3;
        options.allowSave = false;
        ASSERT_EQ(CalLight(monitor, options).status, CalcRunStatus::kDone);
        ASSERT_GT(NReflex, 0);
    }
    void TearDown() override {
        OPGL_disposeWindow();
        ModelTest::TearDown();
    }

    static platform::ImagePixels Frame(const char *name) {
        handleWindowUpdate(GLActiveWindow());
        platform::ImagePixels picture;
        EXPECT_EQ(CompositeGLBufferIntoWindow(&picture), 0);
        if (const char *dir = std::getenv("QRV_GL_FRAMES"))
            glWriteFrame(picture, std::string(dir) + "/" + name + ".png");
        return picture;
    }
    // Distinct colours among the pixels of the middle of the frame (the overlays stay out).
    static std::size_t Colours(const platform::ImagePixels &p) {
        std::set<uint32_t> seen;
        for (int v = p.height / 8; v < p.height * 7 / 8; ++v)
            for (int h = p.width / 8; h < p.width * 7 / 8; ++h) {
                const RGBColor c = p.at(h, v);
                seen.insert(uint32_t(c.red >> 10) << 12 | uint32_t(c.green >> 10) << 6 |
                            uint32_t(c.blue >> 10));
            }
        return seen.size();
    }
    static std::size_t Differing(const platform::ImagePixels &a, const platform::ImagePixels &b) {
        std::size_t n = 0;
        for (std::size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i)
            if (std::abs(a.pixels[i].red / 257 - b.pixels[i].red / 257) > 24 ||
                std::abs(a.pixels[i].green / 257 - b.pixels[i].green / 257) > 24 ||
                std::abs(a.pixels[i].blue / 257 - b.pixels[i].blue / 257) > 24)
                ++n;
        return n;
    }
};

TEST_F(GLResultsTest, TheCalculatedOfficeShowsItsLightInTrueAndFalseColour) {
    ModeMap[kModeMapColour] &= ~kMapFalseColour;
    myGLparam[1] = 0;
    myGLparam[3] = 0;
    // A fog set to start beyond its end would cover every surface in its grey.
    myGLfogDensity = 0.0005f;
    myGLfogMode = 0;
    myGLfogStart = 2000.0f;
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(OPGL_openWindow(), 0);
    const std::string messages = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(messages.find("OpenGL error"), std::string::npos) << messages;
    platform::GLViewRef w = GLActiveWindow();
    platform::resizeGLView(w, 480, 360);
    const platform::ImagePixels plain = Frame("plain");
    platform::GLViewEvent e;
    e.kind = platform::GLViewEventKind::Command;
    e.command = FourCharCode("glms");
    platform::sendGLViewEvent(w, e);
    const platform::ImagePixels mesh = Frame("mesh");
    e.command = FourCharCode("glsc");
    platform::sendGLViewEvent(w, e);
    const platform::ImagePixels falseColour = Frame("false");
    // The surfaces differ from each other, and the light varies over each of them.
    EXPECT_GE(Colours(plain), 2u);
    EXPECT_GT(Colours(mesh), 12u);
    EXPECT_GT(Colours(falseColour), 6u);
    EXPECT_GT(Differing(mesh, falseColour), std::size_t(mesh.pixels.size() / 4));

    // Closed and opened again, the view shows the same lit room.
    glCloseView(w);
    OPGL_disposeWindow();
    ASSERT_EQ(OPGL_openWindow(), 0);
    platform::resizeGLView(GLActiveWindow(), 480, 360);
    const platform::ImagePixels again = Frame("again");
    EXPECT_LT(Differing(falseColour, again), std::size_t(again.pixels.size() / 50));
}

} // namespace
