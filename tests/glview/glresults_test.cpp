// The OpenGL view of a calculated project on a real context (a display is needed; without one
// the tests skip): the office sample, calculated, shows the light it received, in true and in
// false colour, and a second opening of the view shows it again.
#include "fGraf3D/3d.h"
#include "glview/glcamera.h"
#include "glview/gldraw.h"
#include "glview/glparams.h"
#include "glview/glwindow.h"
#include "platform/glview.h"
#include "results/cellcolour.h"
#include "results/modemap.h"
#include "support/paths.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "../calc/calc_sample.h"
#include "../elementi/model_fixture.h"
#include "../support/spectrum_pixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

namespace {

class GLResultsTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        std::string why;
        if (!platform::glViewsAvailable(&why)) GTEST_SKIP() << "no OpenGL display: " << why;
        ASSERT_TRUE(OpenSample("office"));
        ASSERT_TRUE(CalculateOpenProject(3));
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

} // namespace
