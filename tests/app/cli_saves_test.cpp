// A saved project holds the model and nothing of the process that saved it: the same model saved
// by two runs of the real quorvel-cli (each its own process, laid out elsewhere in memory) gives
// the same bytes, for the tunnel, each wizard, the sample office and a drawing imported with its
// layers.
#include "../support/test_tempdir.h"
#include "cli_run.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

class CliSavesTest : public ::testing::Test {
protected:
    // Runs a command line of the program.
    CliRun cli(const std::string &args) {
        const std::string command = "QUORVEL_APP_DIR=" + quoted(appDir_.path().string()) + " " +
                                    quoted(QRV_CLI_PATH) + " " + args + " 2>/dev/null";
        return RunCommandLine(command);
    }
    std::string file(const std::string &name, const std::string &text) {
        const std::string path = out(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::string out(const std::string &name) const { return (dir_.path() / name).string(); }
    static std::vector<char> bytes(const std::string &path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    TestDir appDir_{"cli_saves_app"};
    TestDir dir_{"cli_saves"};
};

struct SaveCase {
    const char *name;
    std::string command; // the command before its --save FILE, "PARAMS" standing for the parameter file
    std::string params;  // the text of the parameter file
};

TEST_F(CliSavesTest, TwoRunsSaveTheSameModelByteForByte) {
    const std::string data = QRV_TEST_DATA_DIR;
    const std::string ies = data + "/photometry/lm63-1995-quadrant.ies";
    std::string tunnel = "length = 120\n";
    for (int s = 0; s < 5; ++s)
        tunnel += "section_" + std::to_string(s) + "_luminaire = " + data +
                  "/../../resources/data/catalogues/Demonstration.srg\nsection_" + std::to_string(s) +
                  "_luminaire_row = 6\n";
    const SaveCase cases[] = {
        {"tunnel", "tunnel PARAMS", tunnel},
        {"road", "wizard road PARAMS",
         "layout = 0\nglare = 1\nlanes = 2\nlane_width = 350\nspacing = 3000\nheight = 1000\nluminaire = " +
             ies + "\n"},
        {"room", "wizard room PARAMS", "length=800\nwidth=600\nheight=450\nwall_height=300\nroof=5\n"},
        {"cie", "wizard cie PARAMS",
         "length=1000\nwidth=600\nheight=300\nmounting_height=270\ncount=10\nrows=3\nluminaire=" + ies +
             "\n"},
        {"area", "wizard area PARAMS",
         "length=4000\nwidth=2000\nmounting_height=800\nlux=20\ncount=4\nrows=2\nluminaire=" + ies + "\n"},
        {"office", "calc " + quoted(data + "/../../resources/samples/office.txt") + " --passes 1", ""},
        {"dxf", "import - " + quoted(data + "/exchange/layers-r2000.dxf"), ""},
    };
    for (const SaveCase &c : cases) {
        std::string command = c.command;
        if (const std::size_t at = command.find("PARAMS"); at != std::string::npos)
            command.replace(at, 6, quoted(file(std::string(c.name) + ".txt", c.params)));
        std::vector<char> saved[2];
        for (int run = 0; run < 2; ++run) {
            const std::string path = out(std::string(c.name) + std::to_string(run) + ".qrv");
            const CliRun r = cli(command + " --save " + quoted(path));
            ASSERT_EQ(r.status, 0) << c.name << ": " << (r.lines.empty() ? "" : r.lines.back());
            saved[run] = bytes(path);
        }
        ASSERT_EQ(saved[0].size(), saved[1].size()) << c.name;
        ASSERT_GT(saved[0].size(), 0u) << c.name;
        std::size_t differ = 0, first = 0;
        for (std::size_t k = saved[0].size(); k-- > 0;)
            if (saved[0][k] != saved[1][k]) {
                ++differ;
                first = k;
            }
        EXPECT_EQ(differ, 0u) << c.name << ": the two saves differ from byte " << first;
    }
}

} // namespace
