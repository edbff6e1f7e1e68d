// The view port: initialisation, derived fields, projection in both modes, mouse positions and
// a port stored byte for byte.
#include "fGraf3D/3d.h"

#include "geometry_testing.h"

#include <cstring>

namespace {

// The fixture's base class resets the global port before and after each test, so a test may
// overwrite thePort3D freely. InitGraf3D, ViewPort and Set3DSpace work on the port they are given,
// while Transform, Project and GetMouse3D read thePort3D, so a test has to copy its local port
// there first.
class PortTest : public Graf3DTest {
protected:
    // A 600 x 400 port with the eye 1000 away.
    static Port3D port600x400() {
        Port3D port{};
        // Set before InitGraf3D, which derives the eye and the system's origin from it.
        port.eyeIN = {0, 0, 1000};
        // Rect runs top, left, bottom, right: this is 600 wide and 400 high.
        const Rect r{0, 0, 400, 600};
        InitGraf3D(&port, &r);
        return port;
    }
};

TEST_F(PortTest, InitialisationDerivesTheWindow) {
    Port3D port{};
    // Filled with junk so that a field InitGraf3D fails to set can't pass as a zero.
    std::memset(&port, 0x5A, sizeof port);
    port.eyeIN = {0, 0, 1000};
    port.rot = {10, 20, 30};
    const Rect r{0, 0, 400, 600};
    InitGraf3D(&port, &r);
    EXPECT_EQ(port.viewH, 600);
    EXPECT_EQ(port.viewV, 400);
    EXPECT_EQ(port.centerX, 300);
    EXPECT_EQ(port.centerY, 200);
    // With zoom 1 a pixel at the eye's distance of 1000 covers 1000 units, so half the width gives
    // 300 * 1000.
    EXPECT_EQ(port.xLeft, -300000);
    EXPECT_EQ(port.xRight, 300000);
    EXPECT_EQ(port.yTop, -200000);
    EXPECT_EQ(port.yBottom, 200000);
    EXPECT_EQ(port.xDelta, 600000);
    EXPECT_EQ(port.yDelta, 400000);
    EXPECT_TRUE(PointNear(port.eye, {0, 0, -1000}, 0));
    EXPECT_TRUE(PointNear(port.pen, {0, 0, 0}, 0));
    EXPECT_TRUE(PointNear(port.rot, {10, 20, 30}, 0)); // left for the caller
    EXPECT_EQ(port.near, -32767);
    EXPECT_EQ(port._far, 32767);
    EXPECT_EQ(port.zoom, 1);
    EXPECT_EQ(port.parallel, 0);
    const Sys3D expected{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1000};
    EXPECT_EQ(std::memcmp(&port.sys, &expected, sizeof expected), 0);
}

TEST_F(PortTest, ViewPortKeepsTheHalfPixelOfAnOddSize) {
    Port3D port{};
    // Width 621 - 20 = 601, height 211 - 10 = 201. The centre is relative to the window: the
    // corner at (20, 10) doesn't enter it.
    const Rect r{10, 20, 211, 621};
    ViewPort(&port, &r);
    EXPECT_EQ(port.viewH, 601);
    EXPECT_EQ(port.viewV, 201);
    EXPECT_EQ(port.centerX, 300.5f);
    EXPECT_EQ(port.centerY, 100.5f);
}

TEST_F(PortTest, Set3DSpaceFollowsEyeShiftAndZoom) {
    Port3D port = port600x400();
    // New values for eyeIN and zoom reach the derived fields only through Set3DSpace.
    port.eyeIN = {50, -20, 2000};
    port.zoom = 500;
    Set3DSpace(&port);
    // k = 4 model units per pixel.
    EXPECT_EQ(port.xLeft, -1200 - 50);
    EXPECT_EQ(port.xRight, 1200 - 50);
    EXPECT_EQ(port.yTop, -800 + 20);
    EXPECT_EQ(port.yBottom, 800 + 20);
    // The sideways shift goes into the system's origin; port.eye holds just the negated distance.
    EXPECT_TRUE(PointNear({port.sys.OX, port.sys.OY, port.sys.OZ}, {50, -20, 2000}, 0));
    EXPECT_TRUE(PointNear(port.eye, {0, 0, -2000}, 0));
}

struct ProjectCase {
    uint8_t parallel;
    Point3D eye;
    Point3D pixel;
};

TEST_F(PortTest, ProjectInBothModes) {
    thePort3D = port600x400();
    thePort3D.zoom = 500;
    // Perspective gives centre + coordinate * zoom / z: 300 + 100 * 500 / 1000 = 350. Parallel
    // mode ignores both zoom and depth: 300 + 100 = 400. At z = -500 the quotient changes sign:
    // 300 - 10 = 290.
    const ProjectCase cases[] = {
        {0, {100, 50, 1000}, {350, 225, 0}}, {1, {100, 50, 1000}, {400, 250, 0}},
        {0, {-100, 0, 250}, {100, 200, 0}},  {0, {0, 0, -500}, {300, 200, 0}},
        {0, {10, 10, -500}, {290, 190, 0}}, // behind the eye: mirrored
        {1, {-300, -200, -7}, {0, 0, 0}},
    };
    for (const ProjectCase &c : cases) {
        thePort3D.parallel = c.parallel;
        // Starts at 9 so that the expected z of 0 must really be written.
        Point3D out{9, 9, 9};
        EXPECT_EQ(Project(&c.eye, &out), &out);
        EXPECT_TRUE(PointNear(out, c.pixel, 1e-4f)) << c.eye << " parallel " << int(c.parallel);
    }
}

TEST_F(PortTest, TransformUsesThePortSystem) {
    thePort3D = port600x400();
    // Clears the translation too; Set3DSpace below restores it from eyeIN and keeps the rotation
    // made in between.
    Identity();
    EXPECT_EQ(thePort3D.sys.OZ, 0.0f);
    Rotate(&thePort3D.sys, 0, 0, 90);
    Set3DSpace(&thePort3D);
    Point3D out;
    Transform(1, 2, 3, &out);
    // Rows X, Y, Z are the images of the model axes: x -> (0, -1, 0), y -> (1, 0, 0).
    EXPECT_TRUE(PointNear(out, {2, -1, 1003}, 1e-5f));
}

struct MouseCase {
    Point pt;
    Point3D expected;
};

TEST_F(PortTest, MousePositionsOnTheEyePlane) {
    thePort3D = port600x400();
    // Point holds v before h: {250, 450} is column 450, row 250, hence (450 - 300) * 1000 and (250
    // - 200) * 1000.
    const MouseCase cases[] = {
        {{200, 300}, {0, 0, 0}},         // the projection centre
        {{0, 0}, {-300000, -200000, 0}}, // top-left corner
        {{400, 600}, {300000, 200000, 0}},
        {{250, 450}, {150000, 50000, 0}},
    };
    for (const MouseCase &c : cases) {
        EXPECT_TRUE(PointNear(GetMouse3D(&c.pt), c.expected, 1e-2f)) << c.pt.h << "," << c.pt.v;
        Point3D out;
        GetMouse3D(&out, &c.pt);
        // The float pair runs h, v, the reverse of Point. All forms must agree exactly.
        const float f[2] = {static_cast<float>(c.pt.h), static_cast<float>(c.pt.v)};
        EXPECT_TRUE(PointNear(CGMouse3DGet(f), out, 0));
    }
    // An empty window gives the centre, not NaN.
    Port3D empty{};
    empty.eyeIN = {0, 0, 1000};
    const Rect none{0, 0, 0, 0};
    InitGraf3D(&empty, &none);
    thePort3D = empty;
    const Point somewhere{5, 5};
    EXPECT_TRUE(PointNear(GetMouse3D(&somewhere), {0, 0, 0}, 0));
}

TEST_F(PortTest, StoredPortProjectsTheSameAfterViewPortAndSet3DSpace) {
    Port3D port = port600x400();
    port.zoom = 800;
    port.eyeIN = {30, -40, 1500};
    Rotate(&port.sys, 30, 20, 10);
    Set3DSpace(&port);
    unsigned char bytes[sizeof(Port3D)];
    // Taken after Set3DSpace, so the bytes hold the rotated system and the derived fields.
    std::memcpy(bytes, &port, sizeof bytes);

    const Point3D model[] = {{0, 0, 0}, {100, 200, 300}, {-50, 10, 5}};
    Point3D before[3];
    thePort3D = port;
    for (int i = 0; i < 3; ++i) {
        Point3D eye;
        Transform(model[i].x, model[i].y, model[i].z, &eye);
        Project(&eye, &before[i]);
    }

    Port3D read;
    std::memcpy(&read, bytes, sizeof read);
    const Rect window{0, 0, 400, 600};
    ViewPort(&read, &window);
    // Deriving again from stored values must change nothing, rotation included: the pixels below
    // are compared with zero tolerance.
    Set3DSpace(&read);
    thePort3D = read;
    for (int i = 0; i < 3; ++i) {
        Point3D eye, after;
        Transform(model[i].x, model[i].y, model[i].z, &eye);
        Project(&eye, &after);
        EXPECT_TRUE(PointNear(after, before[i], 0)) << model[i];
    }
    EXPECT_EQ(bytes[offsetof(Port3D, parallel)], 0);
}

TEST_F(PortTest, ResetClearsThePort) {
    // The fixture has already reset the port, so it is filled first; otherwise a reset that did
    // nothing would pass.
    thePort3D = port600x400();
    ResetGraf3D();
    const Port3D zero{};
    EXPECT_EQ(std::memcmp(&thePort3D, &zero, sizeof zero), 0);
}

} // namespace
