// The OpenGL view on a real context (a display is needed; without one the tests skip): frames,
// captures, the two sides of a face, the axes, and the nested loop with its restoration.
#include "calc/resultgrids.h"
#include "elementi/holes.h"
#include "fGraf3D/3d.h"
#include "glview/glcamera.h"
#include "glview/gldraw.h"
#include "glview/glparams.h"
#include "glview/glwindow.h"
#include "persist/undo.h"
#include "platform/glview.h"
#include "platform/mainwindow.h"
#include "results/cellcolour.h"
#include "results/modemap.h"
#include "shell/startup.h"
#include "support/colour.h"
#include "support/paths.h"

#include "../elementi/model_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int32_t kUp = 20, kDown = 40, kBackground = 0;

class GLWindowTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        std::string why;
        if (!platform::glViewsAvailable(&why)) GTEST_SKIP() << "no OpenGL display: " << why;
        LookAtPlaneZ0(1000.0f);
        Grid = 1;
        myGLparam[1] = 2; // without lighting: the palette colours as they are
        BckgColor = kBackground;
        FACE f{};
        f.vertices[0] = 4;
        const Point3D corners[4] = {{-300, -300, 0}, {300, -300, 0}, {300, 300, 0}, {-300, 300, 0}};
        for (int k = 0; k < 4; ++k)
            f.vertices[k + 1] = static_cast<uint16_t>(AppendPt3D(corners[k]));
        f.colUP = kUp;
        f.colDN = kDown;
        f.vis = 1;
        ASSERT_EQ(AddFace2List(&f), kFaceAdded);
        for (int32_t i = 1; i <= NPunt; ++i)
            PtON[std::size_t(i)] = 2;
    }
    void TearDown() override {
        OPGL_disposeWindow();
        ModelTest::TearDown();
    }

    static platform::ImagePixels Frame() {
        handleWindowUpdate(GLActiveWindow());
        platform::ImagePixels picture;
        EXPECT_EQ(CompositeGLBufferIntoWindow(&picture), 0);
        return picture;
    }
    static bool Near(const RGBColor &c, const CGDC &e, int tol = 14) {
        return std::abs(c.red / 257 - int(e.r * 255)) <= tol &&
               std::abs(c.green / 257 - int(e.g * 255)) <= tol &&
               std::abs(c.blue / 257 - int(e.b * 255)) <= tol;
    }
    static bool Has(const platform::ImagePixels &p, const CGDC &e) {
        for (const RGBColor &c : p.pixels)
            if (Near(c, e, 40)) return true;
        return false;
    }
};

TEST_F(GLWindowTest, FramesShowBothSidesTheAxesAndTheBackgroundTopLeft) {
    ASSERT_EQ(OPGL_openWindow(), 0);
    platform::GLViewRef w = GLActiveWindow();
    GLWindowInfo *record = GLRecordOf(w);
    ASSERT_NE(record, nullptr);
    platform::resizeGLView(w, 400, 300);
    EXPECT_GT(record->extent, 1.0f) << "a flat model keeps a depth extent";

    platform::ImagePixels a = Frame();
    const Rect port = platform::glViewPortBounds(w);
    ASSERT_EQ(a.width, port.right - port.left);
    ASSERT_EQ(a.height, port.bottom - port.top);
    EXPECT_TRUE(Near(a.at(0, 0), PaletteColourf(kBackground))) << "top-left pixel is the background";
    // A probe off both diagonals of the face, near the middle of the window.
    const int px = a.width / 2 + a.width / 10, py = a.height / 2 + a.height / 40;
    const RGBColor sideA = a.at(px, py);
    EXPECT_TRUE(Has(a, CGDC{1, 0, 0})) << "the x axis in red";
    EXPECT_TRUE(Has(a, CGDC{0, 1, 0})) << "the y axis in green";

    // Turned half round, the other side shows.
    record->worldRotation[0] = 180.0f;
    record->worldRotation[2] = 1.0f;
    glUpdateModelView(record);
    platform::ImagePixels b = Frame();
    const RGBColor sideB = b.at(px, py);
    const CGDC up = PaletteColourf(kUp), down = PaletteColourf(kDown);
    EXPECT_TRUE((Near(sideA, up) && Near(sideB, down)) || (Near(sideA, down) && Near(sideB, up)))
        << sideA.red << " " << sideA.green << " " << sideA.blue << " / " << sideB.red << " " << sideB.green
        << " " << sideB.blue;

    // A capture written as PNG reads back with the same top-left pixel.
    const std::string path = ::testing::TempDir() + "glframe.png";
    ASSERT_TRUE(glWriteFrame(b, path));
    platform::ImagePixels back;
    ASSERT_TRUE(platform::readImage(path, back));
    EXPECT_EQ(back.width, b.width);
    EXPECT_TRUE(Near(back.at(0, 0), PaletteColourf(kBackground)));
}

TEST_F(GLWindowTest, RenderingFromThePortAndDisplayChanges) {
    ASSERT_EQ(OPGL_openWindow(), 0);
    platform::GLViewRef w = GLActiveWindow();
    GLWindowInfo *record = GLRecordOf(w);
    ASSERT_NE(record, nullptr);
    View |= kViewOutlined;
    myGLparam[1] = 1;
    EXPECT_EQ(OPGL_update(), 1);
    EXPECT_EQ(myGLparam[1], 0) << "outlined patches switch blending on";
    EXPECT_EQ(record->camera.aperture, 40.0);
    EXPECT_NEAR(record->camera.viewPos[2], 1000.0 / -32717.0, 1e-9);

    handleWindowDMEvent(w, 1);
    EXPECT_EQ(record->message[0], 0) << "only a change of the configuration counts";
    handleWindowDMEvent(w, 2);
    EXPECT_EQ(std::string(record->message).rfind("Event: Display Change at ", 0), 0u) << record->message;
    EXPECT_LE(record->messageTime, getElapsedTime());
}

TEST_F(GLWindowTest, TheNestedLoopEndsOnCloseAndRestoresTheSwitches) {
    int ticks = 0;
    double opened = 0.0;
    platform::TimerRef timer = nullptr;
    timer = platform::installTimer(50, 20, [&] {
        platform::GLViewRef w = GLActiveWindow();
        if (w == nullptr) return;
        platform::GLViewEvent e;
        e.kind = platform::GLViewEventKind::Command;
        if (++ticks == 1) {
            opened = GLRecordOf(w)->camera.aperture;
            e.command = FourCharCode("glin");
            platform::sendGLViewEvent(w, e);
            e.kind = platform::GLViewEventKind::Wheel;
            e.wheelDelta = 1;
            platform::sendGLViewEvent(w, e);
        } else {
            EXPECT_TRUE(platform::glMenuChecked(w, FourCharCode("glin")));
            platform::GLViewEvent close;
            close.kind = platform::GLViewEventKind::Close;
            platform::sendGLViewEvent(w, close);
        }
    });
    OPGL_start();
    platform::removeTimer(timer);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(View & kViewOpenGL, 0);
    EXPECT_EQ(GLActiveWindow(), nullptr);
    EXPECT_EQ(INFOON, 1) << "the info switch is carried to the next opening";
    EXPECT_FLOAT_EQ(APERTURE, static_cast<float>(opened - opened / 200.0)) << "and so is the aperture";

    // Opened again on the same main view, the view comes back with the aperture it was left at;
    // once the main view has changed its lens, with the new lens.
    ASSERT_EQ(OPGL_openWindow(), 0);
    GLWindowInfo *record = GLRecordOf(GLActiveWindow());
    EXPECT_FLOAT_EQ(static_cast<float>(record->camera.aperture), APERTURE);
    glCloseView(GLActiveWindow());
    OPGL_disposeWindow();
    thePort3D.zoom *= 2.0f;
    Set3DSpace(&thePort3D);
    ASSERT_EQ(OPGL_openWindow(), 0);
    record = GLRecordOf(GLActiveWindow());
    EXPECT_NEAR(record->camera.aperture,
                glPortAperture(thePort3D, record->camera.viewWidth, record->camera.viewHeight), 1e-9);
    EXPECT_LT(record->camera.aperture, opened);
}

// The quit key typed in the view quits as the main window's Quit does: the view closes, its loop
// ends and the main loop is told to end (nothing to save here, so no question comes first); the
// close box closes the view alone. Either request may come while the window is still being shown
// (showing it serves events: a busy machine, a person quick on the keys), and the view then closes
// as well, without its record being used once it is gone.
TEST_F(GLWindowTest, AQuitOrACloseEndsTheViewAlsoWhileItIsBeingShown) {
    struct Case {
        platform::GLViewEventKind request;
        bool whileShown;
    } const cases[] = {
        {platform::GLViewEventKind::Quit, true},
        {platform::GLViewEventKind::Close, true},
        {platform::GLViewEventKind::Quit, false},
        {platform::GLViewEventKind::Close, false},
    };
    for (const Case &c : cases) {
        const bool quit = c.request == platform::GLViewEventKind::Quit;
        SCOPED_TRACE(std::string(quit ? "quit" : "close") + (c.whileShown ? " while shown" : " in the loop"));
        Changed = 0;
        RUNNING = 1;
        int requests = 0;
        bool seenShowing = false;
        // A timer due at once ticks in the first events served after it was installed: those the
        // window serves while it is shown. The other cases wait for the view's loop.
        platform::TimerRef timer = platform::installTimer(c.whileShown ? 0 : 50, 1, [&] {
            platform::GLViewRef w = GLActiveWindow();
            if (w == nullptr || requests > 0 || (!c.whileShown && !platform::inGLViewLoop(w))) return;
            seenShowing = GLRecordOf(w) != nullptr && !platform::inGLViewLoop(w);
            ++requests;
            platform::GLViewEvent e;
            e.kind = c.request;
            platform::sendGLViewEvent(w, e);
        });
        OPGL_start();
        platform::removeTimer(timer);
        EXPECT_EQ(requests, 1);
        EXPECT_EQ(seenShowing, c.whileShown) << "the request came while the window was being shown";
        EXPECT_EQ(RUNNING, quit ? 0 : 1);
        EXPECT_EQ(View & kViewOpenGL, 0);
        EXPECT_EQ(GLActiveWindow(), nullptr);
        RUNNING = 1;
    }
}

// The end of the desktop session while the view shows, in its loop or while it is being shown,
// ends the program as the view's quit key does: the view closes and the main loop is told to end.
TEST_F(GLWindowTest, TheEndOfTheSessionClosesTheViewAndQuits) {
    for (const bool whileShown : {true, false}) {
        SCOPED_TRACE(whileShown ? "while shown" : "in the loop");
        Changed = 0;
        RUNNING = 1;
        int asked = 0, ticksAfter = 0;
        platform::TimerRef timer = platform::installTimer(whileShown ? 0 : 50, 1, [&] {
            platform::GLViewRef w = GLActiveWindow();
            if (w == nullptr) return;
            if (asked > 0) {
                // Still open two thousand turns of the loop later: closed, so that the test ends.
                if (++ticksAfter == 2000) {
                    platform::GLViewEvent close;
                    close.kind = platform::GLViewEventKind::Close;
                    platform::sendGLViewEvent(w, close);
                }
                return;
            }
            if (!platform::glViewVisible(w) || (!whileShown && !platform::inGLViewLoop(w))) return;
            asked += platform::quitGLViewLater() ? 1 : 100;
        });
        OPGL_start();
        platform::removeTimer(timer);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(RUNNING, 0);
        EXPECT_EQ(View & kViewOpenGL, 0);
        EXPECT_EQ(GLActiveWindow(), nullptr);
        EXPECT_FALSE(platform::quitGLViewLater()) << "no view left to hear it";
        RUNNING = 1;
    }
}

// True colour shows at full intensity twice the light the view's eye sees (the median over the
// picture), not the brightest light of the project: a room seen from within is not black because
// the daylight outside is a hundred times brighter. The fixture's face (600 x 600 cm under the eye)
// fills most of what the view shows with results; a second face beside it (3000 x 600 cm, the rest
// of it out of sight) a third of it. False colour keeps the scale of all results, as the main
// view's legend gives it, and a scale set by hand stays.
TEST_F(GLWindowTest, TrueColourIsScaledToTheLightTheEyeSees) {
    FACE f{};
    f.vertices[0] = 4;
    const Point3D corners[4] = {{300, -300, 0}, {3300, -300, 0}, {3300, 300, 0}, {300, 300, 0}};
    for (int k = 0; k < 4; ++k)
        f.vertices[k + 1] = static_cast<uint16_t>(AppendPt3D(corners[k]));
    f.colUP = f.colDN = kUp;
    f.vis = 1;
    ASSERT_EQ(AddFace2List(&f), kFaceAdded);
    for (int32_t i = 1; i <= NPunt; ++i)
        PtON[std::size_t(i)] = 2;
    for (int32_t i = 1; i <= NFace; ++i) {
        Face[i].grid0 = 100;
        Face[i].grid1 = -100;
    }
    ASSERT_EQ(DimVectors(0), 1);
    NReflex = 1;
    myGLparam[1] = 0; // results are shown under the lights' modes 0 and 1
    Treshold = 0.0f;
    EyeFilter = 0;
    struct Case {
        const char *what;
        float under, beside; // lux on the face under the eye and on the one beside it
        bool falseColour, automatic;
        float lo, hi;
    } const cases[] = {
        {"the room seen", 500, 54000, false, true, 1000, 1250},
        {"the daylight seen", 54000, 500, false, true, 100000, 130000},
        {"false colour", 500, 54000, true, true, 54000, 70000},
        {"set by hand", 500, 54000, false, false, 150, 150},
    };
    const int32_t down = LuxDownOffset();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (int32_t i = 1; i <= NFace; ++i) {
            const float light = i == 1 ? c.under : c.beside;
            for (int32_t cell = Face[i].offset + 1; cell <= Face[i].offset + Face[i].columns * Face[i].rows;
                 ++cell)
                Lux0[std::size_t(cell)] = Lux0[std::size_t(cell + down)] = CGDC{light, light, light};
        }
        ModeMap[0] = c.falseColour ? kMapFalseColour : 0;
        // As the main view leaves it: the scale of all results, or one set by hand.
        SaturationAuto = c.automatic;
        Saturation = 150.0f;
        FitSaturationToResults();
        ASSERT_EQ(OPGL_openWindow(), 0);
        EXPECT_GE(Saturation, c.lo);
        EXPECT_LE(Saturation, c.hi);
        if (c.automatic && !c.falseColour) {
            // False colour chosen in the view: the scale of all results; true colour again: the
            // light seen.
            const float seen = Saturation;
            platform::GLViewEvent e;
            e.kind = platform::GLViewEventKind::Command;
            e.command = FourCharCode("glsc");
            platform::sendGLViewEvent(GLActiveWindow(), e);
            EXPECT_GE(Saturation, 54000.0f);
            EXPECT_LE(Saturation, 70000.0f);
            platform::sendGLViewEvent(GLActiveWindow(), e);
            EXPECT_FLOAT_EQ(Saturation, seen);
        }
        glCloseView(GLActiveWindow());
        OPGL_disposeWindow();
    }
}

// Only the items of the switches carry a check mark; the captures, closing and the wheel targets
// are commands, not states.
TEST_F(GLWindowTest, OnlyTheSwitchesOfTheViewsMenuCarryAMark) {
    ASSERT_EQ(OPGL_openWindow(), 0);
    platform::GLViewRef w = GLActiveWindow();
    for (const char *code : {"glex", "glcp", "glqt", "glwm", "glam", "glsp", "glco", "glat", "glde", "glfd",
                             "glfs", "glcn", "glcf", "glap", "glzo", "glsa", "gltr"})
        EXPECT_FALSE(platform::glMenuCheckable(w, FourCharCodeOf(code))) << code;
    for (const char *code : {"glsc", "glin", "glms", "gl3d", "glar"})
        EXPECT_TRUE(platform::glMenuCheckable(w, FourCharCodeOf(code))) << code;
}

// Count of the pixels of the rectangle darker than 64 and lighter than 192 in every channel.
std::pair<int, int> DarkAndLight(const platform::ImagePixels &p, int left, int top, int right, int bottom) {
    int dark = 0, light = 0;
    for (int v = std::max(top, 0); v < std::min(bottom, p.height); ++v)
        for (int h = std::max(left, 0); h < std::min(right, p.width); ++h) {
            const RGBColor c = p.at(h, v);
            const int r = c.red / 257, g = c.green / 257, b = c.blue / 257;
            dark += r < 64 && g < 64 && b < 64;
            light += r > 192 && g > 192 && b > 192;
        }
    return {dark, light};
}

TEST_F(GLWindowTest, TheInfoLineAndTheColourScaleReadOnWhateverLiesBehindThem) {
    // A light background; a floor that fills the whole view, dark and then light.
    const auto paletteEntry = [](bool wantDark) {
        for (int32_t i = 1; i < 255; ++i) {
            const CGDC c = PaletteColourf(i);
            if (wantDark ? c.r < 0.2f && c.g < 0.2f && c.b < 0.2f : c.r > 0.85f && c.g > 0.85f && c.b > 0.85f)
                return i;
        }
        return int32_t{255};
    };
    const int32_t dark = paletteEntry(true), light = paletteEntry(false);
    ASSERT_LT(dark, 255) << "no dark colour in the palette";
    ASSERT_LT(light, 255) << "no light colour in the palette";
    const CGDC back = PaletteColourf(kBackground);
    ASSERT_GT(CGDCLuminance(back.r, back.g, back.b), 0.5f);
    Face[1].colUP = Face[1].colDN = static_cast<int16_t>(dark);
    for (int32_t i = 1; i <= NPunt; ++i)
        PtWd[std::size_t(i)] = Point3D{PtWd[std::size_t(i)].x * 100, PtWd[std::size_t(i)].y * 100, 0};
    Grid = 0;
    INFOON = 1;
    ModeMap[0] |= kMapFalseColour;
    // Results there: the scale is drawn only then.
    NReflex = 1;
    Treshold = 0.0f;
    Saturation = 1179.0f;
    spectreMap = 0;
    ASSERT_EQ(OPGL_openWindow(), 0);
    // The view opens on results with their mesh; the floor is shown flat in its own colour here
    // (the fixture has no calculation grids to paint).
    glSetResultsMesh(0);
    platform::GLViewRef w = GLActiveWindow();
    platform::resizeGLView(w, 800, 300);
    GLWindowInfo *record = GLRecordOf(w);
    const std::vector<GLScaleLabel> labels = glColorScaleLabels(glOverlayTextWidth);
    ASSERT_EQ(labels.back().text, ">1179 lux");
    // The whole scale lies inside the view, the last box among it.
    ASSERT_LT(labels.back().x + glOverlayTextWidth(labels.back().text), 800);

    for (const int32_t floor : {dark, light}) {
        SCOPED_TRACE(floor == dark ? "over a dark floor" : "over a light floor");
        Face[1].colUP = Face[1].colDN = static_cast<int16_t>(floor);
        glScenePass(record);
        const platform::ImagePixels p = Frame();
        // The scene's floor lies behind the overlays' row.
        const auto [floorDark, floorLight] = DarkAndLight(p, 0, 30, p.width, p.height);
        EXPECT_GT(floor == dark ? floorDark : floorLight, p.width * (p.height - 30) * 9 / 10);

        // The info line: black letters on a panel of the light background.
        const int infoRight = 10 + glOverlayTextWidth(glInfoText(*record));
        const auto [infoDark, infoLight] = DarkAndLight(p, 10, 3, infoRight, 14);
        EXPECT_GT(infoLight, (infoRight - 10) * 11 / 3) << "the panel";
        EXPECT_GT(infoDark, 20) << "the letters";

        // Every box of the colour scale holds letters that stand out on its colour, the white box
        // of the values above the saturation ("> 1179 lux") among them.
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const GLScaleLabel &l = labels[i];
            const RGBColor &fill = spectreC[std::size_t(l.colourEntry)];
            const CGDC f{fill.red / 65535.0f, fill.green / 65535.0f, fill.blue / 65535.0f};
            const bool lightBox = CGDCLuminance(f.r, f.g, f.b) > 0.5f;
            // The letters, inside the box's frame.
            const int right =
                i + 1 < labels.size() ? labels[i + 1].x - 3 : l.x + glOverlayTextWidth(l.text) - 4;
            int letters = 0;
            for (int v = 3; v < 14; ++v)
                for (int h = l.x; h < right; ++h) {
                    const RGBColor c = p.at(h, v);
                    const CGDC seen{c.red / 65535.0f, c.green / 65535.0f, c.blue / 65535.0f};
                    const float lum = CGDCLuminance(seen.r, seen.g, seen.b);
                    letters += lightBox ? lum < 0.25f : lum > 0.75f;
                }
            EXPECT_GT(letters, 10) << l.text;
        }
    }
}

TEST_F(GLWindowTest, ALongDollyKeepsTheModelWithinReachAndHShowsItWhole) {
    ASSERT_EQ(OPGL_openWindow(), 0);
    platform::GLViewRef w = GLActiveWindow();
    GLWindowInfo *record = GLRecordOf(w);
    ASSERT_NE(record, nullptr);
    platform::resizeGLView(w, 400, 300);
    const CGDC up = PaletteColourf(kUp), down = PaletteColourf(kDown);
    const auto facePixels = [&](const platform::ImagePixels &p) {
        int n = 0;
        for (const RGBColor &c : p.pixels)
            n += Near(c, up) || Near(c, down);
        return n;
    };
    const int opened = facePixels(Frame());
    ASSERT_GT(opened, 400 * 300 / 20);

    // A middle-button drag of `pixels` (upward when negative), in steps of 5 pixels.
    const auto drag = [w](int pixels) {
        platform::GLViewEvent e;
        e.kind = platform::GLViewEventKind::MouseDown;
        e.button = 3;
        e.x = 200.0f;
        e.y = pixels < 0 ? 290.0f : 10.0f;
        platform::sendGLViewEvent(w, e);
        e.kind = platform::GLViewEventKind::MouseDragged;
        for (int k = 0; k < std::abs(pixels) / 5; ++k) {
            e.y += pixels < 0 ? -5.0f : 5.0f;
            platform::sendGLViewEvent(w, e);
        }
        e.kind = platform::GLViewEventKind::MouseUp;
        platform::sendGLViewEvent(w, e);
    };
    // Far up (the eye towards the model and past it), then half as far back: the model is in
    // front of the eye again.
    for (int k = 0; k < 10; ++k)
        drag(-280);
    for (int k = 0; k < 5; ++k)
        drag(280);
    EXPECT_GT(facePixels(Frame()), 400 * 300 / 20) << "the model back in sight";

    // Lost once more and turned, H brings the whole model back as the view opened.
    for (int k = 0; k < 10; ++k)
        drag(-280);
    record->worldRotation[0] = 60.0f;
    record->worldRotation[1] = 1.0f;
    glUpdateModelView(record);
    platform::GLViewEvent h;
    h.kind = platform::GLViewEventKind::Key;
    h.character = 'h';
    platform::sendGLViewEvent(w, h);
    EXPECT_NEAR(facePixels(Frame()), opened, opened / 50);
}

// A drag turns the model about the eye only when the eye stands within the model's box: the eye
// found within a box about everything, not within one beside it, nor within no box at all.
TEST_F(GLWindowTest, TheEyeIsWithinTheModelOnlyWhenItsBoxHoldsIt) {
    ASSERT_EQ(OPGL_openWindow(), 0);
    GLWindowInfo *record = GLRecordOf(GLActiveWindow());
    ASSERT_NE(record, nullptr);
    const struct {
        Point3D lo, hi;
        bool within;
    } cases[] = {{{-1e6f, -1e6f, -1e6f}, {1e6f, 1e6f, 1e6f}, true},
                 {{1e5f, 1e5f, 1e5f}, {2e5f, 2e5f, 2e5f}, false},
                 {{1, 1, 1}, {0, 0, 0}, false}};
    for (const auto &c : cases) {
        record->modelLo = c.lo;
        record->modelHi = c.hi;
        EXPECT_EQ(glEyeWithinModel(*record), c.within) << "box from " << c.lo.x << " to " << c.hi.x;
    }
}

TEST_F(GLWindowTest, OpeningsShowWhatLiesBehindThemAndGlassInItsColour) {
    // A glass colour unlike the face's sides and the background.
    const CGDC up = PaletteColourf(kUp), down = PaletteColourf(kDown), back = PaletteColourf(kBackground);
    const auto apart = [](const CGDC &a, const CGDC &b) {
        return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) > 0.6f;
    };
    int32_t glass = 1;
    while (glass < 255 && !(apart(PaletteColourf(glass), up) && apart(PaletteColourf(glass), down) &&
                            apart(PaletteColourf(glass), back)))
        ++glass;
    ASSERT_LT(glass, 255);
    const CGDC glassColour = PaletteColourf(glass);

    ASSERT_EQ(OPGL_openWindow(), 0);
    platform::GLViewRef w = GLActiveWindow();
    GLWindowInfo *record = GLRecordOf(w);
    ASSERT_NE(record, nullptr);
    platform::resizeGLView(w, 400, 300);
    const auto count = [](const platform::ImagePixels &p, const CGDC &e) {
        int n = 0;
        for (const RGBColor &c : p.pixels)
            n += Near(c, e);
        return n;
    };
    const platform::ImagePixels solid = Frame();
    const int faceBefore = count(solid, up) + count(solid, down);
    ASSERT_GT(faceBefore, 400 * 300 / 10);

    // A void opening and a glazed one, each a ninth of the face.
    const auto addHole = [](float x0, float x1, int32_t col) {
        HOLE h = Hole[0];
        h.col = col;
        const Point3D corners[4] = {{x0, -100, 0}, {x1, -100, 0}, {x1, 100, 0}, {x0, 100, 0}};
        h.vertices[0] = 4;
        for (int k = 0; k < 4; ++k) {
            h.vertices[k + 1] = static_cast<uint16_t>(AppendPt3D(corners[k]));
            PtON[std::size_t(h.vertices[k + 1])] = 2;
        }
        return AddHole2Face(&h, 1);
    };
    ASSERT_NE(addHole(-250, -50, 0), 0);
    ASSERT_NE(addHole(50, 250, glass + 1), 0);
    glScenePass(record);
    const platform::ImagePixels open = Frame();
    const int faceAfter = count(open, up) + count(open, down);
    // Each opening takes its share of the face's pixels; the glazed one shows its glass.
    EXPECT_LT(faceAfter, faceBefore * 8 / 10) << "the openings are cut out of the face";
    EXPECT_GT(count(open, back), count(solid, back) + faceBefore / 20) << "the void opening shows the background";
    EXPECT_GT(count(open, glassColour), faceBefore / 20) << "the glazed opening in its glass colour";
}

TEST_F(GLWindowTest, TheViewTakesTheHiddenMainWindowsPlace) {
    platform::showMainWindow("");
    // Inside the display (the offscreen platform's is 800 x 600), so that nothing moves it.
    const Rect screen = platform::mainScreenBounds();
    const Rect placed{static_cast<int16_t>(screen.top + 40), static_cast<int16_t>(screen.left + 30),
                      static_cast<int16_t>(screen.top + 340), static_cast<int16_t>(screen.left + 430)};
    platform::setMainWindowFrame(placed);
    Rect main{};
    ASSERT_TRUE(platform::mainWindowFrame(&main));
    Rect seen{0, 0, 0, 0};
    bool mainShown = true;
    platform::TimerRef timer = platform::installTimer(50, 20, [&] {
        platform::GLViewRef w = GLActiveWindow();
        if (w == nullptr || !platform::inGLViewLoop(w)) return;
        seen = platform::glViewBounds(w);
        mainShown = platform::mainWindowVisible();
        platform::GLViewEvent close;
        close.kind = platform::GLViewEventKind::Close;
        platform::sendGLViewEvent(w, close);
    });
    OPGL_start();
    platform::removeTimer(timer);
    EXPECT_FALSE(mainShown) << "the main window is hidden while the view is open";
    EXPECT_EQ(seen.top, main.top);
    EXPECT_EQ(seen.left, main.left);
    EXPECT_EQ(seen.bottom, main.bottom);
    EXPECT_EQ(seen.right, main.right);
    Rect after{};
    EXPECT_TRUE(platform::mainWindowFrame(&after)) << "the main window is back";
    platform::destroyMainWindow();
}

// The view's frame is the main window's, kept whole on the display's free area.
TEST(GLWindowFrameTest, TheMainWindowsFrameMovedAndShrunkOntoTheDisplay) {
    const Rect screen{24, 0, 1000, 1600};
    struct Case {
        Rect main, expected;
    } const cases[] = {
        {{100, 200, 700, 1000}, {100, 200, 700, 1000}},     // on the display: unchanged
        {{0, -30, 600, 770}, {24, 0, 624, 800}},            // above and left of it: moved in
        {{600, 1200, 1200, 1800}, {400, 1000, 1000, 1600}}, // below and right of it: moved in
        {{10, -50, 1100, 1700}, {24, 0, 1000, 1600}},       // larger than the display: its size
    };
    for (const Case &c : cases) {
        const Rect r = GLWindowFrame(c.main, screen);
        EXPECT_EQ(r.top, c.expected.top) << c.main.top << "," << c.main.left;
        EXPECT_EQ(r.left, c.expected.left) << c.main.top << "," << c.main.left;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.main.top << "," << c.main.left;
        EXPECT_EQ(r.right, c.expected.right) << c.main.top << "," << c.main.left;
    }
}

} // namespace
