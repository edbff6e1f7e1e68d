// The OpenGL view's camera maths, wheel, overlay texts and row flip: no drawing context needed.
#include "glview/glcamera.h"
#include "glview/gldraw.h"
#include "glview/glparams.h"
#include "glview/glwindow.h"
#include "results/modemap.h"
#include "support/paths.h"

#include "../elementi/model_fixture.h"
#include "../view/view_testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

class GLCameraTest : public ModelTest {
protected:
    GLWindowInfo record;
};

// The rotation matrix of an angle-axis rotation (degrees).
void matrixOf(const float r[4], double m[3][3]) {
    const double len = std::sqrt(double(r[1]) * r[1] + double(r[2]) * r[2] + double(r[3]) * r[3]);
    const double x = r[1] / len, y = r[2] / len, z = r[3] / len;
    const double a = r[0] * 3.14159265358979 / 180.0, c = std::cos(a), s = std::sin(a), t = 1 - c;
    const double v[3][3] = {{t * x * x + c, t * x * y - s * z, t * x * z + s * y},
                            {t * x * y + s * z, t * y * y + c, t * y * z - s * x},
                            {t * x * z - s * y, t * y * z + s * x, t * z * z + c}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = v[i][j];
}

TEST_F(GLCameraTest, TheTrackballKeepsAnOrthonormalFrameOverAThousandSteps) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<long> pos(0, 799);
    float world[4] = {0, 0, 0, 0};
    for (int step = 0; step < 1000; ++step) {
        startTrackball(pos(rng), pos(rng), 0, 0, 800, 600);
        float live[4] = {0, 0, 0, 0};
        rollToTrackball(pos(rng), pos(rng), live);
        addToRotationTrackball(live, world);
    }
    const double axis =
        std::sqrt(double(world[1]) * world[1] + double(world[2]) * world[2] + double(world[3]) * world[3]);
    EXPECT_NEAR(axis, 1.0, 1e-5);
    double m[3][3];
    matrixOf(world, m);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double dot = 0;
            for (int k = 0; k < 3; ++k)
                dot += m[k][i] * m[k][j];
            EXPECT_NEAR(dot, i == j ? 1.0 : 0.0, 1e-5) << i << "," << j;
        }
}

TEST_F(GLCameraTest, TrackballDragsComposeAndAClickWithoutMotionChangesNothing) {
    record.camera.viewWidth = 400;
    record.camera.viewHeight = 400;
    // A click without motion: nothing composed.
    glTrackballStart(200, 200, &record);
    rollToTrackball(200, 200, gTrackBallRotation);
    glTrackballEnd(&record);
    EXPECT_EQ(record.worldRotation[0], 0.0f);
    EXPECT_EQ(gTrackball, 0);
    // A drag to the right turns about the vertical axis.
    glTrackballStart(200, 200, &record);
    rollToTrackball(260, 200, gTrackBallRotation);
    EXPECT_GT(gTrackBallRotation[0], 5.0f);
    EXPECT_NEAR(std::fabs(gTrackBallRotation[2]), 1.0f, 1e-5f);
    glTrackballEnd(&record);
    EXPECT_GT(record.worldRotation[0], 5.0f);
    EXPECT_EQ(gTrackBallRotation[0], 0.0f);
}

// Where the model view (without the look-at turn and the port's frame, alike in both) carries a
// model point x: x - p moved by the live turn D about the eye p when `live`, after the model's turn
// W = world x object about the point looked at, c = p + v.
void carried(const GLCamera &c, const float world[4], const float object[4], const float *live,
             const double x[3], double out[3]) {
    double w[3][3], o[3][3], d[3][3];
    matrixOf(world, w);
    matrixOf(object, o);
    const double centre[3] = {c.viewPos[0] + c.viewDir[0], c.viewPos[1] + c.viewDir[1],
                              c.viewPos[2] + c.viewDir[2]};
    double a[3], b[3];
    for (int i = 0; i < 3; ++i)
        a[i] = x[i] - centre[i];
    for (int i = 0; i < 3; ++i)
        b[i] = o[i][0] * a[0] + o[i][1] * a[1] + o[i][2] * a[2];
    for (int i = 0; i < 3; ++i)
        a[i] = w[i][0] * b[0] + w[i][1] * b[1] + w[i][2] * b[2] + centre[i] - c.viewPos[i];
    if (live == nullptr) {
        for (int i = 0; i < 3; ++i)
            out[i] = a[i];
        return;
    }
    matrixOf(live, d);
    for (int i = 0; i < 3; ++i)
        out[i] = d[i][0] * a[0] + d[i][1] * a[1] + d[i][2] * a[2];
}

// A drag begun with the eye within the model turns the model about the eye; when it ends, the turn
// is composed into the model's turn about the point looked at and the eye moved so that every
// point of the model stays where the drag left it (the picture does not jump at the release).
TEST_F(GLCameraTest, ATurnAboutTheEyeEndsWithoutAJump) {
    GLCamera &c = record.camera;
    c.viewPos[0] = 0.3;
    c.viewPos[1] = -0.2;
    c.viewPos[2] = -0.26;
    c.viewDir[2] = 0.9;
    const float world[4] = {25.0f, 0.0f, 0.6f, 0.8f};
    const float object[4] = {10.0f, 1.0f, 0.0f, 0.0f};
    const float live[4] = {3.0f, 0.48f, 0.6f, -0.64f};
    std::copy(world, world + 4, record.worldRotation);
    std::copy(object, object + 4, record.objectRotation);
    std::copy(live, live + 4, gTrackBallRotation);
    const double points[][3] = {{0, 0, 0}, {0.3, -0.2, -0.26}, {1, 2, 3}, {-1.5, 0.4, 0.7}};
    double during[4][3];
    for (int k = 0; k < 4; ++k)
        carried(c, world, object, live, points[k], during[k]);
    gTrackingWindowInfo = &record;
    gTrackball = 1;
    gTrackAboutEye = 1;
    glTrackballEnd(&record);
    EXPECT_EQ(gTrackAboutEye, 0);
    EXPECT_EQ(gTrackBallRotation[0], 0.0f);
    for (int k = 0; k < 4; ++k) {
        double after[3];
        carried(c, record.worldRotation, record.objectRotation, nullptr, points[k], after);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(after[i], during[k][i], 1e-5) << "point " << k << ", axis " << i;
    }
    gTrackingWindowInfo = nullptr;
}

TEST_F(GLCameraTest, WheelStepsChangeTheTargetWithinItsLimits) {
    record.camera.aperture = 40.0;
    glWheelTarget(&record, FourCharCode("glzo"), 1);
    EXPECT_NEAR(record.camera.aperture, 39.8, 1e-6);
    glWheelTarget(&record, FourCharCode("glzo"), 100000);
    EXPECT_NEAR(record.camera.aperture, 0.1, 1e-9);
    glWheelTarget(&record, FourCharCode("glzo"), -10000000);
    EXPECT_NEAR(record.camera.aperture, 179.9, 1e-9);

    myGLdiffLight = 0.99f;
    glWheelTarget(&record, FourCharCode("glam"), 10);
    EXPECT_EQ(myGLdiffLight, 1.0f);
    glWheelTarget(&record, FourCharCode("glam"), -1000);
    EXPECT_EQ(myGLdiffLight, 0.0f);

    // Distances step by a fiftieth of the model's size, the near clip never past the eye, and the
    // results mesh stays as it is.
    record.extent = 4.0f;
    record.modelSize = 2.0f;
    record.farClip = 2.0f;
    record.camera.viewPos[2] = -10.0;
    record.nearClip = 1.0f;
    myGLparam[3] = 1;
    glWheelTarget(&record, FourCharCode("glcn"), -1);
    EXPECT_FLOAT_EQ(record.nearClip, 1.04f);
    glWheelTarget(&record, FourCharCode("glcn"), -1000);
    EXPECT_FLOAT_EQ(record.nearClip, 3.9f);
    EXPECT_EQ(myGLparam[3], 1) << "the results mesh stays on";
    record.camera.viewPos[2] = -2.0;
    glWheelTarget(&record, FourCharCode("glcn"), -1000);
    EXPECT_NEAR(record.nearClip, glNearClipMost(record), 1e-6) << "the near plane stops at the eye";
    EXPECT_GT(record.nearClip, 1.99f);
    glWheelTarget(&record, FourCharCode("glcn"), 1);
    EXPECT_NEAR(record.nearClip, glNearClipMost(record) - 0.04f, 1e-5) << "and the next step counts";
    glWheelTarget(&record, FourCharCode("glcf"), 1);
    EXPECT_FLOAT_EQ(record.farClip, 2.04f);
    glWheelTarget(&record, FourCharCode("glfs"), 2);
    EXPECT_FLOAT_EQ(myGLfogStart, 0.08f);
    myGLfogDensity = 0.0f;
    glWheelTarget(&record, FourCharCode("glfd"), 1);
    EXPECT_FLOAT_EQ(myGLfogDensity, 0.01f) << "a fiftieth of the inverse of the model's size";

    Saturation = 100.0f;
    Treshold = 10.0f;
    // Four steps of the saturation make a factor of ten.
    glWheelTarget(&record, FourCharCode("glsa"), 1);
    EXPECT_NEAR(Saturation, 177.828f, 0.01f);
    glWheelTarget(&record, FourCharCode("glsa"), 3);
    EXPECT_FLOAT_EQ(Saturation, 1000.0f);
    glWheelTarget(&record, FourCharCode("glsa"), -4);
    EXPECT_FLOAT_EQ(Saturation, 100.0f) << "steps up and down come back";
    glWheelTarget(&record, FourCharCode("gltr"), 1);
    EXPECT_FLOAT_EQ(Treshold, 12.0f);
    glWheelTarget(&record, FourCharCode("gltr"), 5000);
    EXPECT_FLOAT_EQ(Treshold, 99.9f);
    glWheelTarget(&record, FourCharCode("glsa"), -5000);
    EXPECT_FLOAT_EQ(Saturation, 100.0f) << "Saturation falls below Treshold and comes back above it";
    EXPECT_EQ(myGLparam[3], 1);
}

TEST_F(GLCameraTest, TheWorldScaleStepsAboutThePointTheCameraLooksAt) {
    record.worldScale = 0.01f;
    record.extent = 8.0f;
    record.modelSize = 4.0f;
    record.farClip = 4.0f;
    record.nearClip = 1.0f;
    GLCamera &c = record.camera;
    c.viewPos[0] = 0.5;
    c.viewPos[1] = -0.25;
    c.viewPos[2] = -3.0;
    c.viewDir[0] = c.viewDir[1] = 0.0;
    c.viewDir[2] = 3.0;
    const double target[3] = {0.5, -0.25, 0.0};
    const double nearFromEye = -c.viewPos[2] - record.nearClip;
    glWheelTarget(&record, FourCharCode("glap"), -5); // nearer: the model grows
    const double f = std::pow(1.05, 5);
    EXPECT_NEAR(record.worldScale, 0.01 * f, 1e-7);
    // The model point looked at stays straight ahead, as far from the eye in view units; the
    // model's measures grow with it.
    for (int i = 0; i < 2; ++i)
        EXPECT_NEAR(c.viewPos[i] + c.viewDir[i], f * target[i], 1e-6);
    EXPECT_NEAR(c.viewPos[2] + c.viewDir[2], 0.0, 1e-6);
    EXPECT_NEAR(c.viewDir[2], 3.0, 1e-12);
    EXPECT_NEAR(record.modelSize, 4.0 * f, 1e-5);
    EXPECT_NEAR(record.extent, 8.0 * f, 1e-5);
    EXPECT_NEAR(-c.viewPos[2] - record.nearClip, nearFromEye * f, 1e-5)
        << "the near plane, as far in the model";
    glWheelTarget(&record, FourCharCode("glap"), 5);
    EXPECT_NEAR(record.worldScale, 0.01, 1e-8) << "five steps back come back";
    EXPECT_NEAR(c.viewPos[0], 0.5, 1e-6);
    EXPECT_NEAR(c.viewPos[2], -3.0, 1e-6);
    glWheelTarget(&record, FourCharCode("glap"), 100000);
    EXPECT_FLOAT_EQ(record.worldScale, 0.00001f) << "the least scale";
}

TEST_F(GLCameraTest, PortScaleZoomAndProjection) {
    EXPECT_NEAR(glPortScale(12.0f), 0.01, 1e-12);
    EXPECT_NEAR(glPortScale(100000.0f), 100.0, 1e-9);

    record.camera.aperture = 40.0;
    record.camera.viewPos[2] = -10.0;
    record.nearClip = 1.0f;
    record.farClip = 3.0f;
    double f[6];
    for (const auto &[w, h] : {std::pair{800, 400}, std::pair{400, 800}}) {
        record.camera.viewWidth = w;
        record.camera.viewHeight = h;
        glProjectionFrustum(record, f);
        EXPECT_DOUBLE_EQ(f[4], 9.0);
        EXPECT_DOUBLE_EQ(f[5], 13.0);
        // The aperture spans the smaller side, the larger one as much more as the port is wider
        // (or taller), and the eye looks through the middle of both.
        const double half = std::tan(20.0 * 0.0174532925) * 9.0;
        EXPECT_NEAR(std::min(f[1], f[3]), half, 1e-9);
        EXPECT_NEAR(std::max(f[1], f[3]), 2.0 * half, 1e-9);
        EXPECT_DOUBLE_EQ(f[0], -f[1]) << w << " x " << h;
        EXPECT_DOUBLE_EQ(f[2], -f[3]) << w << " x " << h;
    }
}

// A new view's camera stands where the main view's eye stands, looking its way, whichever side of
// the plane of the model's origin the eye is on: within a room of 600 x 500 x 300 cm whose origin
// corner lies behind the eye it looks at the depth of the room's middle ahead; an eye that looks
// away from the whole model stays where it is too (the main view shows nothing there either).
TEST_F(GLCameraTest, TheCameraStandsWhereThePortsEyeStandsOnEitherSideOfTheOrigin) {
    const Point3D lo{0, 0, 0}, hi{600, 500, 300};
    const float s = 0.002f;
    struct Case {
        const char *name;
        Point3D eye, target;
        double ahead; // expected distance to the point looked at, model cm
    };
    const Case cases[] = {
        {"within, origin behind", {20, 250, 165}, {600, 250, 165}, 280.0},
        {"within, origin ahead", {580, 250, 165}, {0, 250, 165}, 580.0},
        {"corner, under the ceiling", {2, 2, 280}, {520, 420, 40}, -1.0},
        {"outside, looking away",
         {1400, 250, 165},
         {2000, 250, 165},
         0.5 * std::sqrt(600.0 * 600 + 500 * 500 + 300 * 300)},
    };
    for (const Case &c : cases) {
        thePort3D = PortLookingAt(c.eye, c.target, Rect{0, 0, 600, 900}, 420.0f);
        const Point3D &e = thePort3D.eyeIN;
        GLCamera camera{};
        camera.aperture = 40.0;
        glFrameCamera(&camera, s, lo, hi);
        EXPECT_NEAR(camera.viewPos[0], s * e.x, 1e-5) << c.name;
        EXPECT_NEAR(camera.viewPos[1], s * e.y, 1e-5) << c.name;
        EXPECT_NEAR(camera.viewPos[2], -s * e.z, 1e-5) << c.name;
        EXPECT_EQ(camera.viewDir[0], 0.0) << c.name;
        EXPECT_EQ(camera.viewDir[1], 0.0) << c.name;
        EXPECT_GT(camera.viewDir[2], 0.0) << c.name << ": it looks ahead";
        const double ahead = c.ahead > 0 ? c.ahead : e.z;
        EXPECT_NEAR(camera.viewDir[2], s * ahead, 1e-3) << c.name;
    }
}

TEST_F(GLCameraTest, DollyPanAndAnimationSteps) {
    record.camera.viewPos[2] = -3.0;
    gDollyPanStartPoint[0] = 0;
    gDollyPanStartPoint[1] = 100;
    glMouseDolly(0.0f, 0.0f, &record); // d = 100 x 3 / 300 = 1
    EXPECT_NEAR(record.camera.viewPos[2], -2.0, 1e-6);
    record.camera.viewPos[2] = -3.0;
    gDollyPanStartPoint[1] = 400;
    glMouseDolly(0.0f, 100.0f, &record); // exactly to depth 0
    EXPECT_EQ(record.camera.viewPos[2], 0.0001);
    // At the plane of the origin and beyond it the eye keeps moving the same way, by a tenth of the
    // model's size over 300 pixels at least.
    record.modelSize = 30.0f;
    gDollyPanStartPoint[1] = 100;
    glMouseDolly(0.0f, 0.0f, &record); // d = 100 x 3 / 300
    EXPECT_NEAR(record.camera.viewPos[2], 1.0001, 1e-6);
    gDollyPanStartPoint[1] = 100;
    glMouseDolly(0.0f, 0.0f, &record);
    EXPECT_NEAR(record.camera.viewPos[2], 2.0001, 1e-6);
    gDollyPanStartPoint[0] = 900;
    gDollyPanStartPoint[1] = 0;
    glMousePan(0.0f, 0.0f, &record); // 900 pixels: the pan distance, 3
    EXPECT_NEAR(record.camera.viewPos[0], -3.0, 1e-6);

    // A velocity reaching 2 turns back.
    float rotation[3] = {0, 0, 0}, velocity[3] = {1.99f, 0, 0}, acceleration[3] = {0.1f, 0, 0},
          object[4] = {0, 0, 0, 0};
    glUpdateRotation(1.0, rotation, velocity, acceleration, object);
    EXPECT_EQ(velocity[0], 2.0f);
    EXPECT_LT(acceleration[0], 0.0f);
    EXPECT_NE(object[0], 0.0f);
}

// An animation step of 90 degrees about one axis turns the model by a quarter turn about that axis
// (about x: y to z; about y: z to x; about z: x to y); the three increments of one step are taken
// about x, then y, then z, so that 90 degrees about each in turn is a quarter turn about y.
TEST_F(GLCameraTest, AnAnimationStepTurnsAboutEachAxisByItsIncrement) {
    struct Case {
        float degrees[3];
        double turned[3][3]; // where x, y and z go
    } const cases[] = {
        {{90, 0, 0}, {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}},
        {{0, 90, 0}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}},
        {{0, 0, 90}, {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}},
        {{90, 90, 90}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.degrees[0]) + " " + std::to_string(c.degrees[1]) + " " +
                     std::to_string(c.degrees[2]));
        // Increment = 30 x velocity x dt: velocities of 1.5 over 2 seconds turn by 90 degrees.
        float rotation[3] = {0, 0, 0}, acceleration[3] = {0, 0, 0}, object[4] = {0, 0, 0, 0};
        float velocity[3];
        for (int i = 0; i < 3; ++i)
            velocity[i] = c.degrees[i] / 60.0f;
        glUpdateRotation(2.0, rotation, velocity, acceleration, object);
        double m[3][3];
        matrixOf(object, m);
        for (int axis = 0; axis < 3; ++axis)
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(m[i][axis], c.turned[axis][i], 1e-5) << "axis " << axis << " component " << i;
    }
}

TEST_F(GLCameraTest, AFlatModelKeepsADepthExtent) {
    // All points at height 0: the extent comes from the whole bounding box.
    const float e = glSceneExtent(Point3D{-2, -1, 0}, Point3D{2, 1, 0});
    EXPECT_NEAR(e, 4.0f * std::sqrt(5.0f), 1e-5f);
    EXPECT_GT(e * 0.5f - 0.001f, 1.0f) << "the far clip of a flat model lies beyond the model";
    EXPECT_EQ(glSceneExtent(Point3D{1, 1, 1}, Point3D{0, 0, 0}), 1.0f) << "no points";
}

TEST_F(GLCameraTest, ColourScaleLabelsAndInfoText) {
    Treshold = 0.0f;
    Saturation = 600.0f;
    spectreMap = 0;
    auto width = [](const std::string &s) { return static_cast<int32_t>(6 * s.size()); };
    auto labels = glColorScaleLabels(+width);
    ASSERT_EQ(labels.size(), 8u);
    EXPECT_EQ(labels[0].text, "\xB2"
                              "0 |");
    EXPECT_EQ(labels[1].text, "1-100 |");
    EXPECT_EQ(labels[6].text, "501-600 |");
    EXPECT_EQ(labels[7].text, ">600 lux");
    const int32_t c = width("501-600 |") + 1;
    EXPECT_EQ(labels[0].x, 200 + c);
    EXPECT_EQ(labels[7].x, 200 + 8 * c);
    EXPECT_EQ(labels[7].colourEntry, 21);
    spectreMap = 22;
    labels = glColorScaleLabels(+width);
    ASSERT_EQ(labels.size(), 7u);
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(labels[std::size_t(i)].colourEntry, 22 + 4 * i);

    record.camera.aperture = 39.8;
    glACTIVE_COMMAND = FourCharCode("glzo");
    EXPECT_EQ(glInfoText(record), "zoom 39.800000");
    record.worldScale = 0.5f;
    glACTIVE_COMMAND = FourCharCode("glap");
    EXPECT_EQ(glInfoText(record), "aperture 0.500000");
    Treshold = 25.0f;
    glACTIVE_COMMAND = FourCharCode("gltr");
    EXPECT_EQ(glInfoText(record), "threshold 25.000000");
}

TEST_F(GLCameraTest, RowFlipExchangesRowsAndKeepsTheMiddleOne) {
    const std::size_t w = 300, h = 201, rowBytes = 4 * w;
    std::vector<uint8_t> buffer(rowBytes * h);
    for (std::size_t r = 0; r < h; ++r)
        std::fill_n(buffer.begin() + std::ptrdiff_t(r * rowBytes), rowBytes, static_cast<uint8_t>(r));
    InvertGLImage(buffer.data(), buffer.size(), rowBytes);
    EXPECT_EQ(buffer[0], 200);
    EXPECT_EQ(buffer[200 * rowBytes], 0);
    EXPECT_EQ(buffer[100 * rowBytes + 5], 100);
}

TEST_F(GLCameraTest, TheColourScaleIsDrawnOnlyOverResults) {
    ModeMap[0] |= kMapFalseColour;
    NReflex = 0;
    EXPECT_FALSE(glColourScaleShown()) << "a project without results: unlit surfaces, no scale";
    NReflex = 2;
    EXPECT_TRUE(glColourScaleShown());
    ModeMap[0] &= ~kMapFalseColour;
    EXPECT_FALSE(glColourScaleShown()) << "true colours have no scale";
}

} // namespace
