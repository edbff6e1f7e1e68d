// quorvel-cli wizard as scripts use it: each wizard builds its project from a parameter file and
// saves it, the saved project opens again with what was built, and bad parameter files are
// refused with the file, the line and the reason, saving nothing.
#include "../elementi/model_fixture.h"
#include "../support/test_tempdir.h"
#include "cli_run.h"
#include "persist/projectfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

class CliWizardTest : public ModelTest {
protected:
    // Runs the wizard command; its standard error goes to the file `errors` when given.
    CliRun run(const std::string &args, const std::string &errors = "") {
        const std::string command = "QUORVEL_APP_DIR=" + quoted(appDir_.path().string()) + " " +
                                    quoted(QRV_CLI_PATH) + " wizard " + args + " 2>" +
                                    (errors.empty() ? std::string("/dev/null") : quoted(errors));
        return RunCommandLine(command);
    }
    static std::string value(const CliRun &r, const std::string &key) { return CliValue(r, key); }
    std::string params(const std::string &name, const std::string &text) {
        const std::string path = (dir_.path() / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::string out(const char *name) const { return (dir_.path() / name).string(); }
    static std::string luminaire() {
        return std::string(QRV_TEST_DATA_DIR) + "/photometry/lm63-1995-quadrant.ies";
    }

    TestDir appDir_{"cli_wizard_app"};
    TestDir dir_{"cli_wizard"};
};

TEST_F(CliWizardTest, RoadOfLayoutZeroWithGlare) {
    const std::string p = params("road.txt", "# one row on the +y side\n"
                                             "layout = 0\r\nglare = 1\nlanes = 2\nlane_width = 350\n"
                                             "spacing = 3000\nheight = 1000\ntilt = 5,5\n"
                                             "luminaire = " +
                                                 luminaire() + "\nreference = Via Roma\n");
    const CliRun r = run("road " + quoted(p) + " --save " + quoted(out("road.qrv")));
    ASSERT_EQ(r.status, 0) << (r.lines.empty() ? "" : r.lines.back());
    EXPECT_EQ(value(r, "file"), out("road.qrv"));
    EXPECT_EQ(value(r, "faces"), "1");
    EXPECT_EQ(value(r, "luminaires"), "20");
    EXPECT_EQ(value(r, "observers"), "2");
    ASSERT_EQ(DoOpen(out("road.qrv")), 1) << ProjectFile_LastError();
    EXPECT_EQ(NSorg, 20);
    EXPECT_EQ(NCamr, 2);
    EXPECT_FLOAT_EQ(RDEF.dist, 3000);
    EXPECT_FLOAT_EQ(RDEF.tilt, 5.5f);
    EXPECT_STREQ(Reference, "Via Roma");
    EXPECT_FLOAT_EQ(PtWd[static_cast<std::size_t>(Camr[1].eye)].x, -7500);
}

TEST_F(CliWizardTest, RoadSweepOverThreeSpacings) {
    const std::string p = params("sweep.txt", "spacing = 3000\nspacing_max = 5000\nspacing_step = 1000\n"
                                              "height = 1000\nluminaire = " +
                                                  luminaire() + "\n");
    const CliRun r = run("road " + quoted(p) + " --sweep " + quoted(out("sweep.txt")) +
                         " --threads 2 --save " + quoted(out("sweep.qrv")));
    ASSERT_EQ(r.status, 0) << (r.lines.empty() ? "" : r.lines.back());
    EXPECT_EQ(value(r, "combinations"), "3");
    EXPECT_EQ(value(r, "records"), "3");
    EXPECT_EQ(value(r, "not_built"), "0");
    std::ifstream in(out("sweep.txt"), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 3);
    // The project saved is the one the parameters describe, not the last combination swept.
    ASSERT_EQ(DoOpen(out("sweep.qrv")), 1) << ProjectFile_LastError();
    EXPECT_FLOAT_EQ(RDEF.dist, 3000);
    EXPECT_FLOAT_EQ(RDEF.distMax, 5000);
}

// A sweep of more combinations than one sweep runs is refused with the number it would take,
// before anything is built or written; a sweep says how far it has come on standard error, and
// its --threads takes any whole number above 0 as the calculation does.
TEST_F(CliWizardTest, ARoadSweepIsBoundedAndShowsItsProgress) {
    // 1 cm steps from 30 to 50 m and tilts of 0 to 10 degrees by 0.5: 2001 x 21 combinations.
    const std::string huge =
        params("huge-params.txt", "spacing = 3000\nspacing_max = 5000\nspacing_step = 1\n"
                                  "height = 1000\ntilt_max = 10\ntilt_step = 0.5\nluminaire = " +
                                      luminaire() + "\n");
    CliRun r = run("road " + quoted(huge) + " --sweep " + quoted(out("huge-sweep.txt")) + " --save " +
                   quoted(out("huge.qrv")));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(value(r, "error"), "the sweep would take 42021 combinations; at most 32767 can be swept");
    EXPECT_FALSE(std::filesystem::exists(out("huge-sweep.txt")));
    EXPECT_FALSE(std::filesystem::exists(out("huge.qrv")));

    const std::string p = params("six.txt", "spacing = 3000\nspacing_max = 5000\nspacing_step = 400\n"
                                            "height = 1000\nluminaire = " +
                                                luminaire() + "\n");
    const std::string errors = out("progress.txt");
    r = run("road " + quoted(p) + " --sweep " + quoted(out("six.txt")) + " --threads 100000 --save " +
                quoted(out("six.qrv")),
            errors);
    ASSERT_EQ(r.status, 0) << (r.lines.empty() ? "" : r.lines.back());
    EXPECT_EQ(value(r, "combinations"), "6");
    std::ifstream in(errors, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("sweep: ", 0) == 0) lines.push_back(line);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front(), "sweep: 1 of 6 combinations (16%)");
    EXPECT_EQ(lines.back(), "sweep: 6 of 6 combinations (100%)");
    for (const char *bad : {"0", "-3", "2x", "99999999999"})
        EXPECT_EQ(run("road " + quoted(p) + " --sweep " + quoted(out("bad.txt")) + " --threads " + bad +
                      " --save " + quoted(out("bad.qrv")))
                      .status,
                  2)
            << bad;
}

TEST_F(CliWizardTest, RoomWithABarrelVault) {
    const std::string p = params("room.txt", "length=800\nwidth=600\nheight=450\nwall_height=300\nroof=5\n");
    const CliRun r = run("room " + quoted(p) + " --save " + quoted(out("room.qrv")));
    ASSERT_EQ(r.status, 0) << (r.lines.empty() ? "" : r.lines.back());
    EXPECT_EQ(value(r, "objects"), "1");
    ASSERT_EQ(DoOpen(out("room.qrv")), 1) << ProjectFile_LastError();
    EXPECT_EQ(RoomShape, 5);
    EXPECT_EQ(NObjt, 1);
}

TEST_F(CliWizardTest, AreaAndCIERoomPlaceTheirLattices) {
    const std::string area = params("area.txt", "length=4000\nwidth=2000\nmounting_height=800\nlux=20\n"
                                                "count=4\nrows=2\nluminaire=" +
                                                    luminaire() + "\n");
    CliRun r = run("area " + quoted(area) + " --save " + quoted(out("area.qrv")));
    ASSERT_EQ(r.status, 0) << (r.lines.empty() ? "" : r.lines.back());
    EXPECT_EQ(value(r, "luminaires"), "4");
    EXPECT_EQ(value(r, "columns"), "2");
    const std::string cie = params("cie.txt", "length=1000\nwidth=600\nheight=300\nmounting_height=270\n"
                                              "count=10\nrows=3\nluminaire=" +
                                                  luminaire() + "\n");
    r = run("cie " + quoted(cie) + " --save " + quoted(out("cie.qrv")));
    ASSERT_EQ(r.status, 0) << (r.lines.empty() ? "" : r.lines.back());
    EXPECT_EQ(value(r, "luminaires"), "12");
    EXPECT_NE(value(r, "estimated_count"), "");
}

// A corridor 6 m by 1 m needs few luminaires: the row suggestion, which rounds sqrt(N W / L) to
// 0 there, is one row, and the luminaires the estimate names are placed in it instead of saving a
// room without any. The same room 2 m wide keeps its own rounding.
TEST_F(CliWizardTest, ACIECorridorGetsOneRowOfTheEstimatedLuminaires) {
    const std::string lum =
        "luminaire=" + std::string(QRV_SOURCE_DIR) + "/resources/samples/downlight-lambertian.ies\n";
    for (const char *width : {"100", "200"}) {
        const std::string p =
            params("cie.txt", "length=600\nwidth=" + std::string(width) + "\nheight=300\nlux=300\n" + lum);
        const CliRun r = run("cie " + quoted(p) + " --save " + quoted(out("cie.qrv")));
        ASSERT_EQ(r.status, 0) << (r.lines.empty() ? "" : r.lines.back());
        const int count = std::stoi(value(r, "estimated_count"));
        ASSERT_GE(count, 1) << width;
        EXPECT_EQ(value(r, "estimated_rows"), "1") << width;
        EXPECT_EQ(value(r, "luminaires"), std::to_string(count)) << width;
        ASSERT_EQ(DoOpen(out("cie.qrv")), 1) << ProjectFile_LastError();
        EXPECT_EQ(NSorg, count) << width;
    }
}

// The corridor's rule does not depend on which side is called the length: a room far wider than
// long stands its luminaires in one column, a row each, as the same room turned stands them in one
// row. Both are built, with the luminaires the estimate names (the lattice holds at least them),
// the same for both.
TEST_F(CliWizardTest, ACIERoomBuildsWhicheverSideIsCalledTheLength) {
    const std::string lum =
        "luminaire=" + std::string(QRV_SOURCE_DIR) + "/resources/samples/downlight-lambertian.ies\n";
    const std::pair<const char *, const char *> rooms[] = {{"600", "100"},  {"600", "50"},  {"1000", "100"},
                                                           {"5000", "100"}, {"600", "200"}, {"1000", "600"}};
    for (const auto &[longer, shorter] : rooms) {
        std::string counts[2], built[2];
        for (int turned = 0; turned < 2; ++turned) {
            const std::string length = turned ? shorter : longer, width = turned ? longer : shorter;
            const std::string what = length + " x " + width;
            const std::string p =
                params("cie.txt", "length=" + length + "\nwidth=" + width + "\nheight=300\nlux=300\n" + lum);
            const CliRun r = run("cie " + quoted(p) + " --save " + quoted(out("cie.qrv")));
            ASSERT_EQ(r.status, 0) << what << ": " << (r.lines.empty() ? "" : r.lines.back());
            counts[turned] = value(r, "estimated_count");
            built[turned] = value(r, "luminaires");
            ASSERT_FALSE(counts[turned].empty()) << what;
            EXPECT_GE(std::stoi(built[turned]), std::stoi(counts[turned])) << what;
        }
        EXPECT_EQ(counts[0], counts[1]) << longer << " x " << shorter;
        EXPECT_EQ(built[0], built[1]) << longer << " x " << shorter;
    }
}

// A lattice past the model's 65535 points is refused in one line before anything is built,
// instead of saving a project with a part of the luminaires asked for.
TEST_F(CliWizardTest, ALatticePastTheModelsPointsIsRefusedInOneLine) {
    const std::string lum = "luminaire=" + luminaire() + "\n";
    const std::pair<const char *, std::string> cases[] = {
        {"cie", "length=3000\nwidth=2000\nheight=300\ncount=40000\nrows=100\n" + lum},
        {"cie", "length=100000\nwidth=100000\nheight=1000\ncount=40000\nrows=200\n" + lum},
        {"area", "length=100000\nwidth=100000\nmounting_height=1000\nlux=10\ncount=40000\nrows=200\n" + lum},
    };
    int k = 0;
    for (const auto &[wizard, text] : cases) {
        const std::string p = params("big" + std::to_string(k) + ".txt", text);
        const std::string saved = out("big.qrv"), errors = out("big.err");
        const CliRun r = run(std::string(wizard) + " " + quoted(p) + " --save " + quoted(saved), errors);
        EXPECT_EQ(r.status, 1) << text;
        EXPECT_NE(value(r, "error").find("40000 luminaires need up to"), std::string::npos)
            << value(r, "error");
        EXPECT_NE(value(r, "error").find("at most 65535 points"), std::string::npos) << value(r, "error");
        EXPECT_FALSE(std::filesystem::exists(saved)) << text;
        EXPECT_EQ(std::filesystem::file_size(errors), 0u) << text;
        ++k;
    }
}

TEST_F(CliWizardTest, BadParameterFilesAreRefusedAndNothingIsSaved) {
    struct Case {
        const char *wizard;
        const char *text;
        const char *says;
    };
    const Case cases[] = {
        {"room", "length=800\nwidth=600\n", "height is missing"},
        {"room", "length=800\nwidth=abc\nheight=300\n", "line 2: width \"abc\" is not a number"},
        {"room", "length=800\nwidth=600\nheight=300\ncolour=3\n", "line 4: colour is not a parameter"},
        {"room", "length=800\nlength=600\n", "line 2: length is given twice"},
        {"room", "length=800\nwidth=600\nheight=300\nroof=5\nwall_height=300\n",
         "lower than the room height"},
        {"room", "length=-1\nwidth=600\nheight=300\n", "line 1: length must be above 0"},
        {"room", "just words\n", "line 1: a line is"},
        {"road", "spacing=3000\nheight=1000\nluminaire=nothing.ies\n", "nothing.ies"},
        {"road", "spacing=3000\nheight=1000\nlanes=0\nluminaire=x.ies\n", "line 3: lanes must be from 1"},
        {"area", "length=100\nwidth=100\nmounting_height=500\nlux=10\ncount=2\nrows=4\nluminaire=LUM\n",
         "more rows than luminaires"},
        {"road", "spacing=3000\nheight=1000\nagent=a\tb\nluminaire=x.ies\n",
         "agent holds a control character"},
        // Grid steps the calculation cannot lay out are refused, not truncated or replaced.
        {"room", "length=800\nwidth=600\nheight=300\ngrid=1\n",
         "line 4: grid must be 0 (the proposed step) or a whole number of cm from 4 to 32767"},
        {"room", "length=800\nwidth=600\nheight=300\ngrid=1,5\n", "line 4: grid must be 0"},
        {"room", "length=800\nwidth=600\nheight=300\ngrid=0.5\n", "line 4: grid must be 0"},
        {"cie", "length=800\nwidth=600\nheight=300\ngrid=0.001\nluminaire=LUM\n", "line 4: grid must be 0"},
        {"area", "length=100\nwidth=100\nmounting_height=500\nlux=10\ngrid=1\nluminaire=LUM\n",
         "line 5: grid must be 0 (the proposed step) or a whole number of cm from 2 to 32767"},
        // A CIE room with no luminaire is refused, whether asked for or left to an estimate that
        // gives none.
        {"cie", "length=800\nwidth=600\nheight=300\ncount=0\nluminaire=LUM\n",
         "line 4: count must be from 1"},
        {"cie", "length=800\nwidth=600\nheight=300\nmounting_height=100\nluminaire=LUM\n",
         "the estimate gives no luminaire count for this room (N.D.): give a count"},
        // A damaged catalogue is refused whole, as info and the export refuse it, even for a row
        // that lies whole before the damage.
        {"cie", "length=800\nwidth=600\nheight=300\ncount=4\nluminaire=CUT\nluminaire_row=1\n",
         "cut.srg: it is cut short"},
        {"cie", "length=800\nwidth=600\nheight=300\ncount=4\nluminaire=ZERO\nluminaire_row=1\n",
         "zero.srg: row 3 (from byte 54768) holds no luminaire: the lamp count 0, outside 1 to 1000000"},
    };
    // A catalogue of two luminaires cut inside its second record, and the same with a record's
    // length of zeros after them.
    std::ifstream whole(std::string(QRV_TEST_DATA_DIR) + "/dialogs/luminaires.srg", std::ios::binary);
    std::string two((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
    ASSERT_GE(two.size(), 256u + 2 * 27256u);
    two.resize(256 + 2 * 27256);
    const std::string cut = params("cut.srg", two.substr(0, 256 + 27256 + 5000));
    const std::string zero = params("zero.srg", two + std::string(27256, '\0'));
    const std::pair<const char *, std::string> files[] = {{"LUM", luminaire()}, {"CUT", cut}, {"ZERO", zero}};
    int k = 0;
    for (const Case &c : cases) {
        std::string text = c.text;
        for (const auto &[token, file] : files)
            if (const std::size_t at = text.find(token); at != std::string::npos)
                text.replace(at, std::strlen(token), file);
        const std::string p = params("bad" + std::to_string(k) + ".txt", text);
        const std::string saved = out("bad.qrv");
        const CliRun r = run(std::string(c.wizard) + " " + quoted(p) + " --save " + quoted(saved));
        EXPECT_EQ(r.status, 1) << c.text;
        EXPECT_NE(value(r, "error").find(c.says), std::string::npos) << value(r, "error");
        EXPECT_FALSE(std::filesystem::exists(saved)) << c.text;
        ++k;
    }
    EXPECT_EQ(run("tunnel x --save y").status, 2);
    EXPECT_EQ(run("room").status, 2);
}

} // namespace
