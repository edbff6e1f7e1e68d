// The headless command as scripts use it: its output format (one block of "key: value" lines per
// file, '.' as the decimal point whatever the user's locale) and its exit codes (0 all read, 1 some
// file failed, 2 usage). The real executable runs in a child process, with its own application
// folder, so what Qt does to the locale at start-up is part of what is tested.
#include "../elementi/model_fixture.h"
#include "../support/comma_locale.h"
#include "../support/test_tempdir.h"
#include "input/visibility.h"
#include "persist/projectfile.h"
#include "platform/image.h"
#include "shell/document_standin.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <vector>
#include <string>
#include <sys/wait.h>

namespace {

struct CliRun {
    std::string out; // standard output (standard error is dropped)
    int status = -1; // exit code
};

// The blocks of an output: each a list of (key, value) lines; a blank line ends a block.
using Block = std::vector<std::pair<std::string, std::string>>;
std::vector<Block> blocksOf(const std::string &out) {
    std::vector<Block> blocks(1);
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) {
            blocks.emplace_back();
            continue;
        }
        const std::size_t colon = line.find(": ");
        blocks.back().emplace_back(line.substr(0, colon),
                                   colon == std::string::npos ? "" : line.substr(colon + 2));
    }
    if (blocks.back().empty()) blocks.pop_back();
    return blocks;
}

// Digits, a '.', one digit: the form of every figure the command prints.
bool oneDecimal(const std::string &v) {
    const std::size_t dot = v.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 2 != v.size()) return false;
    for (std::size_t i = 0; i < v.size(); ++i)
        if (i != dot && !std::isdigit(static_cast<unsigned char>(v[i]))) return false;
    return true;
}

std::string quoted(const std::string &s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

class CliTest : public ::testing::Test {
protected:
    // Runs quorvel-cli with the arguments, under the environment assignments env ("A=b C=d").
    CliRun run(const std::string &args, const std::string &env = "") {
        const std::string command = "QUORVEL_APP_DIR=" + quoted(appDir_.path().string()) + " " + env + " " +
                                    quoted(QRV_CLI_PATH) + " " + args + " 2>/dev/null";
        CliRun r;
        std::FILE *p = popen(command.c_str(), "r");
        if (!p) return r;
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            r.out.append(buf, n);
        const int st = pclose(p);
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        return r;
    }
    static std::string sample(const char *name) {
        return quoted(std::string(QRV_SOURCE_DIR) + "/resources/samples/" + name);
    }

    TestDir appDir_{"cli"};
};

TEST_F(CliTest, PhotometryPrintsOneBlockOfKeysPerFile) {
    const CliRun r =
        run("photometry " + sample("downlight-lambertian.ies") + " " + sample("office-louvre-batten.ldt"));
    EXPECT_EQ(r.status, 0);
    // Key order, number forms and the blank line after each block are what scripts parse.
    const char *keys[] = {
        "file",           "format",      "lamps",         "lamp_flux_lm", "luminaire_flux_lm",
        "max_cd_per_klm", "lor_percent", "cie_flux_class"};
    const std::vector<Block> blocks = blocksOf(r.out);
    ASSERT_EQ(blocks.size(), 2u) << r.out;
    EXPECT_EQ(r.out.substr(r.out.size() - 2), "\n\n");
    for (const Block &b : blocks) {
        ASSERT_EQ(b.size(), std::size(keys)) << r.out;
        for (std::size_t i = 0; i < b.size(); ++i)
            EXPECT_EQ(b[i].first, keys[i]);
        for (std::size_t i = 3; i <= 6; ++i)
            EXPECT_TRUE(oneDecimal(b[i].second)) << b[i].first << ": " << b[i].second;
    }
    EXPECT_EQ(blocks[1][1].second, "EULUMDAT");
}
TEST_F(CliTest, NumbersKeepTheirPointUnderACommaLocale) {
    CommaLocale comma;
    if (!comma.available()) GTEST_SKIP() << comma.why();
    const std::string args = "photometry " + sample("downlight-lambertian.ies");
    const CliRun plain = run(args, "LC_ALL=C");
    std::string env = "LC_ALL=" + comma.name();
    if (!comma.locPath().empty()) env += " LOCPATH=" + quoted(comma.locPath());
    const CliRun italian = run(args, env);
    EXPECT_EQ(italian.status, 0);
    EXPECT_EQ(italian.out, plain.out);
    EXPECT_EQ(italian.out.find(','), std::string::npos) << italian.out;
}

TEST_F(CliTest, AFileThatFailsIsReportedAndTheRestStillRead) {
    TestDir dir("cli_bad");
    const std::string bad = (dir.path() / "damaged.ies").string();
    if (std::FILE *f = std::fopen(bad.c_str(), "wb")) {
        std::fputs("IESNA:LM-63-2002\nTILT=NONE\n1 1000 1 2 1 1 2 0 0 0\n", f);
        std::fclose(f);
    }
    const CliRun r = run("photometry " + quoted(bad) + " " + sample("downlight-lambertian.ies"));
    EXPECT_EQ(r.status, 1);
    const std::vector<Block> blocks = blocksOf(r.out);
    ASSERT_EQ(blocks.size(), 2u) << r.out;
    ASSERT_EQ(blocks[0].size(), 2u) << r.out;
    EXPECT_EQ(blocks[0][0].second, bad);
    EXPECT_EQ(blocks[0][1].first, "error");
    EXPECT_FALSE(blocks[0][1].second.empty());
    EXPECT_EQ(blocks[1].back().first, "cie_flux_class");
}

TEST_F(CliTest, UsageErrorsExitWithTwo) {
    struct Case {
        const char *args;
        int status;
    };
    const Case cases[] = {
        {"", 2},             // no command
        {"frobnicate x", 2}, // unknown command
        {"photometry", 2},   // no file
        {"--help", 0},       // usage asked for
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(run(c.args).status, c.status);
    }
    EXPECT_NE(run("--help").out.find("usage: quorvel-cli"), std::string::npos);
}

// The pixels of a picture file that differ from its top left corner (the background); -1 when the
// file cannot be read.
int DrawnPixels(const std::string &path) {
    platform::ImagePixels picture;
    if (!platform::readImage(path, picture)) return -1;
    const RGBColor corner = picture.at(0, 0);
    int drawn = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const RGBColor c = picture.at(x, y);
            drawn += c.red != corner.red || c.green != corner.green || c.blue != corner.blue;
        }
    return drawn;
}

// A project of one yellow floor seen from above, saved for the render command; `pan` moves the
// view sideways (cm).
std::string SaveFloorProject(const std::filesystem::path &folder, float pan = 0.0f) {
    ResetAllModelState();
    const int32_t a = AddPt3D2List({0, 0, 0}), b = AddPt3D2List({400, 0, 0});
    const int32_t c = AddPt3D2List({400, 300, 0}), d = AddPt3D2List({0, 300, 0});
    FACE f{};
    f.vertices[0] = 4;
    f.vertices[1] = uint16_t(a), f.vertices[2] = uint16_t(b), f.vertices[3] = uint16_t(c),
    f.vertices[4] = uint16_t(d);
    f.colUP = f.colDN = 5;
    EXPECT_EQ(AddFace2List(&f), kFaceAdded);
    const Rect frame{0, 0, 400, 600};
    thePort3D3.eyeIN = Point3D{-200 + pan, -150, 1000};
    InitGraf3D(&thePort3D3, &frame);
    thePort3D3.zoom = 500;
    Set3DSpace(&thePort3D3);
    thePort3D = thePort3D3;
    MaskLayerZone();
    OpnFileRef = (folder / "floor.qrv").string();
    EXPECT_EQ(Save(), noErr) << ProjectFile_LastError();
    ResetAllModelState();
    return (folder / "floor.qrv").string();
}

TEST_F(CliTest, RenderWritesThePictureOfTheProjectsView) {
    TestDir dir("cli_render");
    const std::string project = SaveFloorProject(dir.path());
    const std::string png = (dir.path() / "floor.png").string();
    CliRun r = run("render " + quoted(project) + " --out " + quoted(png) + " --size 300x200");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "picture: " + png + "\nsize: 300x200\n");
    platform::ImagePixels picture;
    ASSERT_TRUE(platform::readImage(png, picture));
    ASSERT_TRUE(picture.width == 300 && picture.height == 200);
    // The floor's far edge (y = 300 cm) runs across the picture at row 100 + 150 / 2.
    const RGBColor edge = picture.at(150, 175);
    EXPECT_TRUE(edge.red == 0xFFFF && edge.green == 0xFFFF && edge.blue == 0) << edge.red << " " << edge.blue;

    // The view's own size without --size; a PDF page; a standard view.
    r = run("render " + quoted(project) + " --out " + quoted((dir.path() / "floor.pdf").string()));
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("size: 600x400"), std::string::npos) << r.out;
    EXPECT_EQ(run("render --view 0 " + quoted(project) + " --out " + quoted(png)).status, 0);

    // A plain-text project opens too: the room scene's picture holds more than the background.
    const std::string room = std::string(QRV_TEST_DATA_DIR) + "/scenes/room.txt";
    r = run("render " + quoted(room) + " --out " + quoted(png) + " --size 320x200");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_GT(DrawnPixels(png), 200);

    struct Case {
        std::string args;
        int status;
    };
    // Every refusal is aimed at a file in the test's own folder, and none of them writes it.
    const std::string refused = (dir.path() / "refused").string();
    const Case cases[] = {
        {"render", 2},
        {"render " + quoted(project), 2},
        {"render " + quoted(project) + " --out " + quoted(refused + ".jpg"), 2},
        {"render " + quoted(project) + " --out " + quoted(refused + ".png") + " --size 30y20", 2},
        {"render " + quoted(project) + " --out " + quoted(refused + ".png") + " --view 6", 2},
        {"render " + quoted(project) + " --out " + quoted(refused + ".png") + " --size 0x20", 1},
        {"render " + quoted((dir.path() / "none.qrv").string()) + " --out " + quoted(refused + ".png"), 1},
        {"render " + quoted(sample("downlight-lambertian.ies")) + " --out " + quoted(refused + ".png"), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(run(c.args).status, c.status);
    }
    EXPECT_FALSE(std::filesystem::exists(refused + ".png"));
    EXPECT_FALSE(std::filesystem::exists(refused + ".jpg"));
}

TEST_F(CliTest, RenderDrawsTheModelOrRefuses) {
    TestDir dir("cli_render_view");
    const std::string png = (dir.path() / "view.png").string();
    // A project without a view of its own (the calculation scenes store none): its port cannot be
    // drawn, and every standard view, taken whole from the 3D-view settings, shows the box.
    const std::string box = quoted(std::string(QRV_TEST_DATA_DIR) + "/scenes/calc_closed_box.txt");
    EXPECT_EQ(run("render " + box + " --out " + quoted(png)).status, 1);
    EXPECT_FALSE(std::filesystem::exists(png));
    for (int view = 0; view < 6; ++view) {
        SCOPED_TRACE(view);
        std::filesystem::remove(png);
        const CliRun r = run("render " + box + " --view " + std::to_string(view) + " --out " + quoted(png) +
                             " --size 320x200");
        EXPECT_EQ(r.status, 0);
        EXPECT_GT(DrawnPixels(png), 100);
    }
    // No standard view below 0 either.
    std::filesystem::remove(png);
    EXPECT_EQ(run("render " + box + " --view -1 --out " + quoted(png)).status, 2);
    // A view that looks past the model (panned 2 km aside) gives no picture.
    const std::string aside = SaveFloorProject(dir.path(), 200000.0f);
    EXPECT_EQ(run("render " + quoted(aside) + " --out " + quoted(png) + " --size 300x200").status, 1);
    EXPECT_FALSE(std::filesystem::exists(png));
}

} // namespace
