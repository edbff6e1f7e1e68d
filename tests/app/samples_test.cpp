// The sample projects shipped in resources/samples/: an office with a work plane and four
// battens, and a room with a window and two downlights. The models are built here from the
// photometric samples beside them and written as plain-text projects; run with QRV_WRITE_SAMPLES
// set to write them afresh. Every run checks that the shipped files open to what they should hold.
#include "../elementi/model_fixture.h"
#include "../view/view_testing.h"

#include "calc/calcsettings.h"
#include "elementi/holes.h"
#include "input/inputsettings.h"
#include "input/visibility.h"
#include "persist/projectopen.h"
#include "persist/textproject.h"
#include "photometry/photfile.h"
#include "results/modemap.h"
#include "view/grid.h"
#include "shell/startdefaults.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

const std::string kSamples = std::string(QRV_SOURCE_DIR) + "/resources/samples/";

// Palette entries of the room's surfaces and of the window glass.
constexpr int32_t kFloorColour = 40, kWallColour = 20, kCeilingColour = 10, kGlassColour = 150;
// Palette entry of the luminaires' symbols in the plan drawing.
constexpr int32_t kSymbolColour = 215;

struct Sample {
    const char *file;
    bool workPlane, window;
    const char *photometry;
    std::vector<Point3D> luminaires; // positions; each aimed straight down
    bool falseColour;
    float saturation; // lux shown at full colour
};

const Sample kOffice{"office.txt",
                     true,
                     false,
                     "office-louvre-batten.ldt",
                     {{150, 125, 290}, {450, 125, 290}, {150, 375, 290}, {450, 375, 290}},
                     true,
                     600};
const Sample kRoom{"room-window.txt",
                   false,
                   true,
                   "downlight-lambertian.ies",
                   {{200, 250, 290}, {400, 250, 290}},
                   false,
                   150};

class SamplesTest : public ModelTest {
protected:
    // A quadrilateral face whose normal points along `inward`, in palette colour col.
    static int32_t Quad(Point3D a, Point3D b, Point3D c, Point3D d, Point3D inward, int32_t col,
                        int32_t use = 0) {
        const Point3D u{b.x - a.x, b.y - a.y, b.z - a.z}, v{c.x - a.x, c.y - a.y, c.z - a.z};
        const Point3D n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
        if (n.x * inward.x + n.y * inward.y + n.z * inward.z < 0) std::swap(b, d);
        FACE f{};
        f.vertices[0] = 4;
        int k = 1;
        for (const Point3D &p : {a, b, c, d})
            f.vertices[k++] = static_cast<uint16_t>(AddPt3D2List(p));
        f.user = use;
        f.colUP = f.colDN = col;
        f.grid0 = f.grid1 = 50;
        EXPECT_EQ(AddFace2List(&f), kFaceAdded);
        return NFace;
    }

    // A room 600 x 500 x 300 cm seen from inside, from high up in one corner.
    static void Build(const Sample &s) {
        constexpr float X = 600, Y = 500, Z = 300;
        Quad({0, 0, 0}, {X, 0, 0}, {X, Y, 0}, {0, Y, 0}, {0, 0, 1}, kFloorColour);
        Quad({0, 0, Z}, {X, 0, Z}, {X, Y, Z}, {0, Y, Z}, {0, 0, -1}, kCeilingColour);
        Quad({0, 0, 0}, {X, 0, 0}, {X, 0, Z}, {0, 0, Z}, {0, 1, 0}, kWallColour);
        const int32_t right = Quad({X, 0, 0}, {X, Y, 0}, {X, Y, Z}, {X, 0, Z}, {-1, 0, 0}, kWallColour);
        Quad({0, Y, 0}, {X, Y, 0}, {X, Y, Z}, {0, Y, Z}, {0, -1, 0}, kWallColour);
        Quad({0, 0, 0}, {0, Y, 0}, {0, Y, Z}, {0, 0, Z}, {1, 0, 0}, kWallColour);
        if (s.workPlane)
            Quad({50, 50, 80}, {X - 50, 50, 80}, {X - 50, Y - 50, 80}, {50, Y - 50, 80}, {0, 0, 1}, 0, 1);
        if (s.window) {
            HOLE h{};
            h.col = kGlassColour + 1;
            h.trsp = 0.8f;
            h.thic = 1;
            h.vertices[0] = 4;
            const Point3D corners[4] = {{X, 100, 90}, {X, 400, 90}, {X, 400, 240}, {X, 100, 240}};
            for (int k = 0; k < 4; ++k)
                h.vertices[k + 1] = static_cast<uint16_t>(AddPt3D2List(corners[k]));
            ASSERT_GT(AddHole2Face(&h, right), 0);
        }

        SORG record{};
        ASSERT_EQ(Sorg_Init(&record), 1);
        std::string format, error;
        ASSERT_NE(PhotFile_Load((kSamples + s.photometry).c_str(), &record, &format, &error),
                  kPhotFileUnknown)
            << error;
        record.on = 1;
        record.Bc1 = kSymbolColour;
        for (const Point3D &p : s.luminaires) {
            const Point3D pts[3] = {p, {p.x, p.y, 0}, {p.x + 100, p.y, p.z}};
            ASSERT_EQ(BuildSorg(record, pts), 1);
        }
        Sorg_Flush(&record);

        SorgON[kSorgONLuminaires] = kSourceOn;
        MaxNReflex = 3;
        Saturation = s.saturation;
        Treshold = 0;
        spectreMap = 22;
        ModeMap[kModeMapColour] = kModeMapOn | (s.falseColour ? kMapFalseColour : 0);
        View = kViewPaintedResults;
        thePort3D3 = thePort3D = PortLookingAt({2, 2, 280}, {X - 80, Y - 80, 40}, Rect{0, 0, 600, 900}, 420);
        MaskLayerZone();
    }
};

TEST_F(SamplesTest, ShippedSamplesOpenToTheirRooms) {
    for (const Sample *s : {&kOffice, &kRoom}) {
        const std::string path = kSamples + s->file;
        if (std::getenv("QRV_WRITE_SAMPLES")) {
            ResetAllModelState();
            // The templates and settings a fresh start of the program has (the shipped
            // preferences' values), so that the tools draw new elements in the samples too.
            // The grid lines and the snap of the 3D cursor stay off, as the views of the samples
            // are drawn without them, and the luminaires are point sources, as the samples'
            // results were first calculated.
            ASSERT_EQ(Startup_ReadDefaults(), noErr);
            Grid = 0;
            InputSettings_Reset();
            Prec4Sorg[0] = 0;
            Build(*s);
            ASSERT_EQ(TEXT_Export(path), noErr) << path;
        }
        ResetAllModelState();
        std::string error;
        ASSERT_EQ(OpenProjectFile(path, &error), 1) << path << ": " << error;
        EXPECT_EQ(NFace, s->workPlane ? 7 : 6) << s->file;
        EXPECT_EQ(NHole, s->window ? 1 : 0) << s->file;
        EXPECT_EQ(NSorg, static_cast<int32_t>(s->luminaires.size())) << s->file;
        if (s->workPlane) {
            EXPECT_EQ(Face[7].user, 1);
        }
        EXPECT_EQ((ModeMap[kModeMapColour] & kMapFalseColour) != 0, s->falseColour);
        // The face template has grid steps, so that the Face tool can make faces in the sample.
        EXPECT_GT(Face[0].grid0, 0) << s->file;
        EXPECT_NE(Face[0].grid1, 0) << s->file;
        // The object template's extent along y (its third radius) reaches over a grid step, so
        // that the Object tool makes a quadric surface from it in the sample, as after a fresh
        // start.
        EXPECT_GE(Objt[0].Rz, static_cast<float>(Objt[0].g0)) << s->file;
    }
}

} // namespace
