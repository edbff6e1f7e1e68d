// The OpenGL view of a calculated project on a real context (a display is needed; without one
// the tests skip): the office sample, calculated, shows the light it received, in true and in
// false colour, and a second opening of the view shows it again; the room-window sample's glazed
// window shows its glass from outside and from within.
#include "fGraf3D/3d.h"
#include "glview/glcamera.h"
#include "glview/gldraw.h"
#include "glview/glparams.h"
#include "glview/glwindow.h"
#include "platform/glview.h"
#include "persist/projectfile.h"
#include "results/cellcolour.h"
#include "results/modemap.h"
#include "support/paths.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "../calc/calc_sample.h"
#include "../elementi/model_fixture.h"
#include "../support/spectrum_pixels.h"
#include "../support/test_tempdir.h"
#include "../view/view_testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

// A sample opened and calculated with the given number of passes, for the 3D view's tests; Frame
// draws the active 3D window and reads its picture back (written as a PNG into $QRV_GL_FRAMES when
// set, to look at).
class CalculatedSampleGLTest : public ModelTest {
protected:
    CalculatedSampleGLTest(const char *sample, int passes) : sample_(sample), passes_(passes) {}

    void SetUp() override {
        ModelTest::SetUp();
        std::string why;
        if (!platform::glViewsAvailable(&why)) GTEST_SKIP() << "no OpenGL display: " << why;
        ASSERT_TRUE(OpenSample(sample_));
        ASSERT_TRUE(CalculateOpenProject(passes_));
    }
    void TearDown() override {
        OPGL_disposeWindow();
        ModelTest::TearDown();
    }

    static platform::ImagePixels Frame(const std::string &name) {
        handleWindowUpdate(GLActiveWindow());
        platform::ImagePixels picture;
        EXPECT_EQ(CompositeGLBufferIntoWindow(&picture), 0);
        if (const char *dir = std::getenv("QRV_GL_FRAMES"))
            glWriteFrame(picture, std::string(dir) + "/" + name + ".png");
        return picture;
    }

private:
    const char *sample_;
    int passes_;
};

class GLResultsTest : public CalculatedSampleGLTest {
protected:
    GLResultsTest() : CalculatedSampleGLTest("office", 3) {}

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
    EXPECT_EQ(myGLparam[3], 1) << "a project with results opens with the results mesh";
    platform::GLViewRef w = GLActiveWindow();
    platform::resizeGLView(w, 480, 360);
    const platform::ImagePixels mesh = Frame("mesh");
    platform::GLViewEvent e;
    e.kind = platform::GLViewEventKind::Command;
    e.command = FourCharCode("glsc");
    platform::sendGLViewEvent(w, e);
    const platform::ImagePixels falseColour = Frame("false");
    e.command = FourCharCode("glms");
    platform::sendGLViewEvent(w, e);
    const platform::ImagePixels plain = Frame("plain");
    EXPECT_EQ(myGLparam[3], 0);
    // The surfaces differ from each other, and the light varies over each of them.
    EXPECT_GE(Colours(plain), 2u);
    EXPECT_GT(Colours(mesh), 12u);
    EXPECT_GT(Colours(falseColour), 6u);
    EXPECT_GT(Differing(mesh, falseColour), std::size_t(mesh.pixels.size() / 4));
    // False colours are shown as the legend gives them, not shaded by the view's lights.
    EXPECT_GT(SpectrumShare(falseColour, 2, falseColour.width / 8, falseColour.height / 8,
                            falseColour.width * 7 / 8, falseColour.height * 7 / 8),
              0.15);

    // Closed and opened again, the view shows the same lit room.
    glCloseView(w);
    OPGL_disposeWindow();
    ASSERT_EQ(OPGL_openWindow(), 0);
    platform::resizeGLView(GLActiveWindow(), 480, 360);
    const platform::ImagePixels again = Frame("again");
    EXPECT_LT(Differing(falseColour, again), std::size_t(again.pixels.size() / 50));
}

// The window pixel, y downwards, of model point p (centimetres) through the view's matrices.
Point3D WindowPixel(GLWindowInfo *record, const Point3D &p) {
    EXPECT_TRUE(platform::makeGLViewCurrent(record->window));
    GLdouble model[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble x = 0, y = 0, z = 0;
    const double s = record->worldScale;
    gluProject(p.x * s, p.y * s, p.z * s, model, projection, viewport, &x, &y, &z);
    return Point3D{float(x), float(viewport[3] - y), float(z)};
}

TEST_F(GLResultsTest, TheViewOpensFromTheMainViewsEyeTargetAndLens) {
    // The project's own view looks from a corner of the room, under its ceiling; the same view
    // with its eye 20 m further back looks at the room from outside.
    Port3D outside = thePort3D;
    outside.eyeIN.z += 2000.0f;
    Set3DSpace(&outside);
    const Port3D ports[2] = {thePort3D, outside};
    for (int k = 0; k < 2; ++k) {
        const Port3D &port = ports[k];
        thePort3D = port;
        ASSERT_EQ(port.parallel, 0);
        ASSERT_EQ(OPGL_openWindow(), 0);
        GLWindowInfo *record = GLRecordOf(GLActiveWindow());
        ASSERT_NE(record, nullptr);
        const GLCamera &c = record->camera;
        const double t = std::tan(c.aperture * 0.0174532925 / 2.0);
        const double half = std::min(c.viewWidth, c.viewHeight) / 2.0;
        EXPECT_NEAR(c.aperture, glPortAperture(port, c.viewWidth, c.viewHeight), 1e-9)
            << "the main view's lens";
        EXPECT_LE(record->nearClip, glNearClipMost(*record)) << "the near plane in front of the eye";
        // Every corner of the room and the middle of its floor in front of the main view's eye
        // lands where the main view draws it: the same direction from the eye, through the lens.
        const Point3D points[] = {{0, 0, 0},   {600, 0, 0},   {600, 500, 0},   {0, 500, 0},  {300, 250, 0},
                                  {0, 0, 300}, {600, 0, 300}, {600, 500, 300}, {0, 500, 300}};
        int seen = 0;
        for (const Point3D &p : points) {
            Point3D q;
            Sys3DApply(&port.sys, p.x, p.y, p.z, &q);
            if (!(q.z > 1.0f)) continue;
            ++seen;
            const Point3D g = WindowPixel(record, p);
            EXPECT_NEAR((g.x - c.viewWidth / 2.0) / half * t, q.x / q.z, 2e-3)
                << p.x << " " << p.y << " " << p.z;
            EXPECT_NEAR((g.y - c.viewHeight / 2.0) / half * t, q.y / q.z, 2e-3)
                << p.x << " " << p.y << " " << p.z;
        }
        EXPECT_GE(seen, 4);
        if (k == 1) break;
        // From within, the floor's middle lies below the middle of the picture.
        EXPECT_GT(WindowPixel(record, Point3D{300, 250, 0}).y, c.viewHeight / 2.0);
        glCloseView(GLActiveWindow());
        OPGL_disposeWindow();
    }
    // The view from outside stays open.
    GLWindowInfo *record = GLRecordOf(GLActiveWindow());
    ASSERT_NE(record, nullptr);
    const GLCamera &c = record->camera;
    const Port3D &port = thePort3D;

    // Turned with the trackball, the model turns about the point the camera looks at: it stays
    // in the middle of the picture.
    const Point3D &e = port.eyeIN;
    const Point3D v{-e.x, -e.y, 0.0f}; // the target less the port's offset, in the eye frame
    const Sys3D &m = port.sys;
    const Point3D target{m.XX * v.x + m.XY * v.y + m.XZ * v.z, m.YX * v.x + m.YY * v.y + m.YZ * v.z,
                         m.ZX * v.x + m.ZY * v.y + m.ZZ * v.z};
    const Point3D before = WindowPixel(record, target);
    EXPECT_NEAR(before.x, c.viewWidth / 2.0, 0.5);
    EXPECT_NEAR(before.y, c.viewHeight / 2.0, 0.5);
    record->worldRotation[0] = 35.0f;
    record->worldRotation[1] = 0.3f;
    record->worldRotation[2] = 0.9f;
    record->worldRotation[3] = 0.3f;
    glUpdateModelView(record);
    const Point3D after = WindowPixel(record, target);
    EXPECT_NEAR(after.x, before.x, 0.5);
    EXPECT_NEAR(after.y, before.y, 0.5);
}

// The room-window sample's glazed window in the wall x = 600 (100..400 across, 90..240 high), seen
// from outside the room and from within it (the eye past the plane of the model's origin, which
// lies behind it), plain and with the results mesh, as opened and after saving and reopening: the
// window's middle shows the glass colour and the wall under it does not.
class GLWindowOpeningTest : public CalculatedSampleGLTest {
protected:
    GLWindowOpeningTest() : CalculatedSampleGLTest("room-window", 2) {}

    // A colour's channels over its largest one: the same for a colour however brightly it is lit.
    static std::array<double, 3> Shade(double r, double g, double b) {
        const double top = std::max({r, g, b, 1e-6});
        return {r / top, g / top, b / top};
    }
    static bool LooksLike(const RGBColor &c, const CGDC &e) {
        const auto a = Shade(c.red / 257.0, c.green / 257.0, c.blue / 257.0), b = Shade(e.r, e.g, e.b);
        if (std::max({c.red, c.green, c.blue}) / 257 < 24) return false; // black shows no colour
        for (int k = 0; k < 3; ++k)
            if (std::abs(a[size_t(k)] - b[size_t(k)]) > 0.15) return false;
        return true;
    }
    static std::string Text(const RGBColor &c) {
        return std::to_string(c.red / 257) + " " + std::to_string(c.green / 257) + " " +
               std::to_string(c.blue / 257);
    }
    // The view opened from eye towards the window's middle, plain or with the results mesh: the
    // pixels of the window's middle and of the wall under it.
    struct Look {
        RGBColor middle, wall;
    };
    static Look LookAtTheWindow(const std::string &name, const Point3D &eye, bool results) {
        Look look{};
        myGLparam[1] = results ? 0 : 2; // plain: the palette colours as they are
        thePort3D = PortLookingAt(eye, Point3D{600, 250, 165}, Rect{0, 0, 360, 480}, 300.0f);
        thePort3D3 = thePort3D;
        EXPECT_EQ(OPGL_openWindow(), 0) << name;
        platform::GLViewRef w = GLActiveWindow();
        GLWindowInfo *record = GLRecordOf(w);
        if (record == nullptr) {
            ADD_FAILURE() << name << ": no view";
            return look;
        }
        platform::resizeGLView(w, 480, 360);
        if (myGLparam[3] != (results ? 1 : 0)) {
            platform::GLViewEvent e;
            e.kind = platform::GLViewEventKind::Command;
            e.command = FourCharCode("glms");
            platform::sendGLViewEvent(w, e);
        }
        EXPECT_EQ(myGLparam[3], results ? 1 : 0) << name;
        const platform::ImagePixels frame = Frame(name);
        // The middle of the window and a point of the wall under it, both in the picture.
        const Point3D mid = WindowPixel(record, Point3D{600, 250, 165});
        const Point3D wall = WindowPixel(record, Point3D{600, 250, 45});
        const auto inside = [&frame](const Point3D &p) {
            return p.x >= 0 && p.x < frame.width && p.y >= 0 && p.y < frame.height;
        };
        EXPECT_TRUE(inside(mid) && inside(wall)) << name;
        if (inside(mid) && inside(wall)) {
            look.middle = frame.at(int(mid.x), int(mid.y));
            look.wall = frame.at(int(wall.x), int(wall.y));
        }
        glCloseView(w);
        OPGL_disposeWindow();
        return look;
    }
};

TEST_F(GLWindowOpeningTest, TheGlazedWindowShowsItsGlassFromOutsideAndFromWithin) {
    ASSERT_GE(NHole, 1);
    ASSERT_GT(Hole[1].col, 0) << "the sample's window is glazed";
    const CGDC glass = PaletteColourf(Hole[1].col - 1);
    ModeMap[kModeMapColour] &= ~kMapFalseColour;
    myGLfogDensity = 0.0f;
    struct Case {
        const char *name;
        Point3D eye;
        bool results;
    };
    const Case cases[] = {{"outside", {1400, 250, 165}, false},
                          {"inside", {20, 250, 165}, false},
                          {"outside-results", {1400, 250, 165}, true},
                          {"inside-results", {20, 250, 165}, true}};
    TestDir dir("glwindow");
    for (const bool reopened : {false, true}) {
        if (reopened) {
            // Saved and opened again.
            std::vector<uint8_t> bytes;
            ASSERT_EQ(ProjectFile_WriteBytes(&bytes), 0);
            const std::string path = (dir.path() / "room.qrv").string();
            std::FILE *out = std::fopen(path.c_str(), "wb");
            ASSERT_NE(out, nullptr);
            ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), out), bytes.size());
            ASSERT_EQ(std::fclose(out), 0);
            std::string why;
            ASSERT_EQ(OpenProjectFile(path, &why), 1) << why;
            MaskLayerZone();
            ASSERT_GT(NReflex, 0) << "the results were saved";
            ASSERT_GT(Hole[1].col, 0);
        }
        for (const Case &c : cases) {
            const std::string name = std::string(c.name) + (reopened ? "-reopened" : "");
            const Look look = LookAtTheWindow(name, c.eye, c.results);
            EXPECT_TRUE(LooksLike(look.middle, glass))
                << name << ": the window's middle " << Text(look.middle) << ", the wall under it "
                << Text(look.wall) << ", glass " << int(glass.r * 255) << " " << int(glass.g * 255) << " "
                << int(glass.b * 255);
            EXPECT_FALSE(LooksLike(look.wall, glass))
                << name << ": the wall under the window " << Text(look.wall);
        }
    }
}

// The same window made a void opening: from within the room, plain and with the results mesh, its
// middle shows what lies beyond it (nothing: the background) and the wall under it does not.
TEST_F(GLWindowOpeningTest, AVoidWindowSeenFromWithinShowsWhatLiesBeyondIt) {
    ASSERT_GE(NHole, 1);
    Hole[1].col = 0;
    const CGDC background = PaletteColourf(BckgColor);
    ModeMap[kModeMapColour] &= ~kMapFalseColour;
    myGLfogDensity = 0.0f;
    const auto isBackground = [&background](const RGBColor &c) {
        return std::abs(c.red / 257 - int(std::lround(background.r * 255))) <= 3 &&
               std::abs(c.green / 257 - int(std::lround(background.g * 255))) <= 3 &&
               std::abs(c.blue / 257 - int(std::lround(background.b * 255))) <= 3;
    };
    for (const bool results : {false, true}) {
        const std::string name = results ? "void-inside-results" : "void-inside";
        const Look look = LookAtTheWindow(name, Point3D{20, 250, 165}, results);
        EXPECT_TRUE(isBackground(look.middle)) << name << ": the window's middle " << Text(look.middle)
                                               << ", the wall under it " << Text(look.wall);
        EXPECT_FALSE(isBackground(look.wall)) << name << ": the wall under the window " << Text(look.wall);
    }
}

} // namespace
