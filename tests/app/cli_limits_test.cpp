// Every builder the command line drives (the road wizard and its sweep, the tunnel, the room, the
// CIE room and the area) counts what it will build before it builds: a model that would pass the
// model's limits is refused with exit 1 and one message saying how many luminaires fit, printed
// once, and no project, report, diagram or export is written; its neighbours just inside the
// limits still build. A value that cannot be stored is refused on its line.
#include "../support/test_tempdir.h"
#include "cli_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The luminaire every case is built with.
std::string luminaire() {
    return std::string(QRV_TEST_DATA_DIR) + "/photometry/lm63-1995-quadrant.ies";
}

// The road of the issue: two staggered rows over two lanes, 10 m high; `spacing` in cm.
std::string road(const std::string &spacing) {
    return "layout = 2\nlanes = 2\nheight = 1000\ntilt = 5\nspacing = " + spacing +
           "\nluminaire = " + luminaire() + "\n";
}

// A 120 m box tunnel of two sections, section 0 of two rows `spacing` m apart.
std::string tunnel(const std::string &spacing) {
    return "speed = 80\nlatitude = 45\ntransition_end = 4\ninterior = 4\nsections = 2\n"
           "threshold_sections = 1\ntransition_exponent = 1\ntunnel_type = 1\nlength = 120\n"
           "height = 6\nwhite_wall_height = 0\npermanent_layout = 0\nlanes = 2\nlane_width = 3.5\n"
           "walk_left = 1\nwalk_right = 1\nq0 = 0.07\nmaintenance = 0.8\nrow_3 = 2 5\nrow_5 = -2 5\n"
           "section_0_rows = 3 5\nsection_0_spacing = " +
           spacing + "\nsection_0_luminaire = " + luminaire() + "\n";
}

// A room of `length` x `width` cm, 3 m high.
std::string room(const std::string &length, const std::string &width) {
    return "length = " + length + "\nwidth = " + width + "\nheight = 300\n";
}

std::string cie(const std::string &count) {
    return room("2000", "1000") + "luminaire = " + luminaire() + "\ncount = " + count + "\nrows = 10\n";
}

std::string area(const std::string &count) {
    return "length = 10000\nwidth = 5000\nmounting_height = 800\nlux = 20\ncount = " + count +
           "\nrows = 10\nluminaire = " + luminaire() + "\n";
}

struct LimitCase {
    const char *name;
    const char *command; // "wizard road", "tunnel" ...
    std::string params;  // the parameter or definition file
    const char *extra;   // the outputs asked for besides the project
    int status;
    const char *message; // what the one error line says; "" when built
};

class CliLimitsTest : public ::testing::Test {
protected:
    std::string path(const char *name) const { return (dir_.path() / name).string(); }
    bool exists(const char *name) const { return std::filesystem::exists(dir_.path() / name); }
    std::string read(const char *name) const {
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    CliRun run(const LimitCase &c) {
        std::ofstream(path("params.txt"), std::ios::binary) << c.params;
        std::string extra;
        for (const char *p = c.extra; *p; ++p)
            extra += *p == '@' ? dir_.path().string() + "/" : std::string(1, *p);
        const std::string command = "QUORVEL_APP_DIR=" + quoted(appDir_.path().string()) + " " +
                                    quoted(QRV_CLI_PATH) + " " + c.command + " " +
                                    quoted(path("params.txt")) + " " + extra + " --save " +
                                    quoted(path("p.qrv")) + " 2>" + quoted(path("stderr.txt"));
        return RunCommandLine(command);
    }

    TestDir appDir_{"cli_limits_app"};
    TestDir dir_{"cli_limits"};
};

TEST_F(CliLimitsTest, EveryBuilderRefusesAModelPastTheLimitsBeforeBuildingIt) {
    const char *const sweep = "--sweep @sweep.txt";
    const char *const outputs = "--report @report.txt --diagram @diagram.png";
    const LimitCase cases[] = {
        // A spacing in centimetres where metres were meant, and ever smaller ones: refused at once.
        {"road 10 cm", "wizard road", road("10"), "", 1, "11202 luminaires need up to"},
        {"road 0.01 cm", "wizard road", road("0.01"), "", 1, "more than 1000000 luminaires need more than"},
        {"road 0.001 cm", "wizard road", road("0.001"), "", 1, "at most 5955 luminaires fit"},
        {"road 1e-30 cm", "wizard road", road("1e-30"), "", 1, "at most 5955 luminaires fit"},
        {"road just past", "wizard road", road("18.5"), "", 1, "6057 luminaires need up to"},
        {"road just inside", "wizard road", road("19"), "", 0, ""},
        {"road sweep past", "wizard road", road("10") + "spacing_max = 3000\nspacing_step = 500\n", sweep, 1,
         "at most 5955 luminaires fit"},
        {"road sweep inside", "wizard road", road("2000") + "spacing_max = 3000\nspacing_step = 500\n", sweep,
         0, ""},
        // The tunnel's spacing in metres: the report and the diagram are not written either.
        {"tunnel 0.02 m", "tunnel", tunnel("0.02"), outputs, 1, "section 0: 12002 luminaires need up to"},
        {"tunnel 0.01 m", "tunnel", tunnel("0.01"), outputs, 1, "section 0: 24002 luminaires need up to"},
        {"tunnel just past", "tunnel", tunnel("0.04"), outputs, 1, "6002 luminaires need up to"},
        {"tunnel just inside", "tunnel", tunnel("0.042"), outputs, 0, ""},
        {"cie past", "wizard cie", cie("10000"), "", 1, "10000 luminaires need up to"},
        {"cie just past", "wizard cie", cie("5960"), "", 1, "at most 5956 luminaires fit"},
        {"cie just inside", "wizard cie", cie("5950"), "", 0, ""},
        {"area past", "wizard area", area("10000"), "", 1, "10000 luminaires need up to"},
        {"area just past", "wizard area", area("5960"), "", 1, "at most 5957 luminaires fit"},
        {"area just inside", "wizard area", area("5950"), "", 0, ""},
        {"room", "wizard room", room("2000", "1000"), "", 0, ""},
        // A vault over 10 km by 10 km on a 10 cm grid: the roof's subdivisions pass the points.
        {"room vault past", "wizard room",
         "length = 1000000\nwidth = 1000000\nheight = 100000\nwall_height = 300\nroof = 5\ngrid = 10\n", "",
         1, "its faces and roof need more points than the model holds (65535)"},
        {"room vault inside", "wizard room",
         "length = 2000\nwidth = 1000\nheight = 600\nwall_height = 300\nroof = 5\ngrid = 10\n", "", 0, ""},
    };
    for (const LimitCase &c : cases) {
        for (const char *f : {"p.qrv", "sweep.txt", "report.txt", "diagram.png"})
            std::filesystem::remove(dir_.path() / f);
        const CliRun r = run(c);
        EXPECT_EQ(r.status, c.status) << c.name << ": " << (r.lines.empty() ? "" : r.lines.back());
        const std::string errors = read("stderr.txt");
        // The model's point alert is never reached: nothing was built past the limit (the object
        // builder's note on the room's vault, once, is its refusal).
        if (std::string(c.command) != "wizard room") {
            EXPECT_EQ(errors.find("points"), std::string::npos) << c.name << ": " << errors.substr(0, 300);
        }
        // No line of standard error is repeated.
        std::vector<std::string> lines;
        for (std::size_t at = 0; at < errors.size();) {
            const std::size_t end = std::min(errors.find('\n', at), errors.size());
            lines.push_back(errors.substr(at, end - at));
            at = end + 1;
        }
        std::sort(lines.begin(), lines.end());
        EXPECT_EQ(std::adjacent_find(lines.begin(), lines.end()), lines.end())
            << c.name << ": " << errors.substr(0, 300);
        int errorLines = 0;
        std::string error;
        for (const std::string &l : r.lines)
            if (l.rfind("error: ", 0) == 0) ++errorLines, error = l;
        if (c.status == 0) {
            EXPECT_EQ(errorLines, 0) << c.name << ": " << error;
            EXPECT_TRUE(exists("p.qrv")) << c.name;
            continue;
        }
        EXPECT_EQ(errorLines, 1) << c.name;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
        if (std::string(c.command) != "wizard room") {
            EXPECT_NE(error.find("luminaires fit"), std::string::npos) << c.name << ": " << error;
        }
        for (const char *f : {"p.qrv", "sweep.txt", "report.txt", "diagram.png"})
            EXPECT_FALSE(exists(f)) << c.name << ": " << f;
    }
}

// A value that a 32-bit float would hold as 0 or below its normal range is refused on its line,
// in every wizard as in the tunnel definition; a luminaire row at or below the road is refused on
// its line too.
TEST_F(CliLimitsTest, ValuesThatCannotBeStoredAreRefusedOnTheirLine) {
    const LimitCase cases[] = {
        {"road spacing", "wizard road", road("1e-40"), "", 1, "line 5: spacing \"1e-40\" is too close to 0"},
        {"room length", "wizard room", room("1e-40", "1000"), "", 1,
         "line 1: length \"1e-40\" is too close to 0"},
        {"cie width", "wizard cie", room("2000", "1e-300") + "luminaire = " + luminaire() + "\n", "", 1,
         "line 2: width \"1e-300\" is too close to 0"},
        {"area length", "wizard area", "length = 1e-40\n" + area("10").substr(area("10").find('\n') + 1), "",
         1, "line 1: length \"1e-40\" is too close to 0"},
        {"tunnel spacing", "tunnel", tunnel("1e-40"), "", 1, "section_0_spacing \"1e-40\" is too close to 0"},
        {"tunnel row below the road", "tunnel", tunnel("10") + "row_4 = 2 -5\n", "", 1,
         "row_4 has a height of -5 m: a luminaire row must stand above the road"},
        {"tunnel row on the road", "tunnel", tunnel("10") + "row_4 = 2 0\n", "", 1,
         "row_4 has a height of 0 m"},
    };
    for (const LimitCase &c : cases) {
        std::filesystem::remove(dir_.path() / "p.qrv");
        const CliRun r = run(c);
        EXPECT_EQ(r.status, c.status) << c.name;
        std::string error;
        for (const std::string &l : r.lines)
            if (l.rfind("error: ", 0) == 0) error = l;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
        EXPECT_FALSE(exists("p.qrv")) << c.name;
    }
}

} // namespace
