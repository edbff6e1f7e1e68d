// Every command of the headless program when memory runs out: it says "not enough memory" and
// ends with 1 (or, where it needed none of what ran out, does its work and ends with 0), never by
// a signal, and leaves no temporary file of a save and the file it would have replaced whole. The
// sanitised program cannot start under an address-space limit, so the test builds' faults make
// memory run out where the test chooses (QUORVEL_TEST_FAULT, read by the program's main): in
// every save once its temporary file is made, in the free-memory check the engine makes before it
// grows, or as an allocation nothing in the command catches.
#include "../support/test_tempdir.h"
#include "cli_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class CliMemoryTest : public ::testing::Test {
protected:
    // quorvel-cli with the fault and the arguments; standard error with standard output.
    CliRun run(const std::string &fault, const std::string &args) {
        return RunCommandLine("QUORVEL_APP_DIR=" + quoted(appDir_.path().string()) +
                              " QUORVEL_TEST_FAULT=" + fault + " timeout 300 " + quoted(QRV_CLI_PATH) + " " +
                              args + " 2>&1");
    }
    std::string path(const std::string &name) const { return (dir_.path() / name).string(); }
    std::string write(const std::string &name, const std::string &text) const {
        std::ofstream(path(name), std::ios::binary) << text;
        return path(name);
    }
    std::string read(const std::string &name) const {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The names of the test's folder that a save left: its temporary files.
    std::vector<std::string> temporaryFiles() const {
        std::vector<std::string> left;
        for (const auto &e : fs::recursive_directory_iterator(dir_.path()))
            if (e.path().filename().string().find(".saving-") != std::string::npos)
                left.push_back(e.path().filename().string());
        return left;
    }
    static bool said(const CliRun &r, const std::string &text) {
        for (const std::string &l : r.lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    static std::string last(const CliRun &r) { return r.lines.empty() ? "" : r.lines.back(); }

    TestDir appDir_{"cli_memory_app"};
    TestDir dir_{"cli_memory"};
};

TEST_F(CliMemoryTest, EveryCommandSaysNotEnoughMemoryAndLeavesNoTemporaryFile) {
    const std::string data = QRV_TEST_DATA_DIR;
    const std::string samples = data + "/../../resources/samples/";
    const std::string office = quoted(samples + "office.txt");
    const std::string ies = data + "/photometry/lm63-1995-quadrant.ies";
    const std::string catalogue = data + "/../../resources/data/catalogues/Demonstration.srg";
    fs::create_directory(path("lamps"));
    fs::copy_file(ies, path("lamps/a.ies"));
    const std::string room = quoted(write("room.txt", "length=800\nwidth=600\nheight=450\nwall_height=300\nroof=5\n"));
    const std::string tunnel = quoted(write("tunnel.txt", "length = 120\nsection_0_luminaire = " + catalogue +
                                                              "\nsection_0_luminaire_row = 6\n"));
    // Each command with the file it writes, already there ("" for none): it holds "old", or for
    // the catalogue's import (which adds to it) a catalogue.
    struct Command {
        std::string args; // "OUT" stands for the output's path
        std::string out;
        std::string before = "old";
    };
    std::ifstream in(catalogue, std::ios::binary);
    const std::string catalogueBytes{std::istreambuf_iterator<char>(in), {}};
    const Command commands[] = {
        {"info " + office, ""},
        {"photometry --ies OUT " + quoted(ies), "out.ies"},
        {"render " + office + " --out OUT --size 64x48", "out.png"},
        {"calc " + office + " --passes 1 --save OUT", "out.qrv"},
        {"calc " + office + " --passes 1 --save OUT", "out.txt"},
        {"report " + office + " --out OUT", "out.txt"},
        {"export " + office + " --out OUT", "out.dxf"},
        {"import - " + quoted(data + "/exchange/shapes.dxf") + " --save OUT", "out.qrv"},
        {"wizard room " + room + " --save OUT", "out.qrv"},
        {"tunnel " + tunnel + " --save OUT", "out.qrv"},
        {"tunnel " + tunnel + " --report OUT", "out.txt"},
        {"catalogue import " + quoted(path("lamps")) + " --out OUT", "out.srg", catalogueBytes},
        {"catalogue export " + quoted(catalogue) + " --rows 1 --ies OUT", "out.ies"},
    };
    // Where memory runs out; whether the command must fail then (a command may need none of the
    // memory the engine's check refuses).
    struct Fault {
        const char *name;
        bool fails;
    };
    const Fault faults[] = {{"throw", true}, {"save", true}, {"memory", false}};
    for (const Command &c : commands) {
        for (const Fault &f : faults) {
            if (std::string(f.name) == "save" && c.out.empty()) continue; // it saves nothing
            std::string args = c.args;
            if (const std::size_t at = args.find("OUT"); at != std::string::npos)
                args.replace(at, 3, quoted(path(c.out)));
            SCOPED_TRACE(std::string(f.name) + ": " + args);
            if (!c.out.empty()) write(c.out, c.before);
            const CliRun r = run(f.name, args);
            if (f.fails || r.status != 0) {
                EXPECT_EQ(r.status, 1) << last(r);
                EXPECT_TRUE(said(r, "not enough memory")) << last(r);
                if (!c.out.empty()) {
                    EXPECT_TRUE(read(c.out) == c.before);
                }
            }
            EXPECT_EQ(temporaryFiles(), std::vector<std::string>{});
            if (std::string(f.name) == "throw") {
                EXPECT_EQ(last(r), "error: not enough memory");
            }
        }
    }
}

} // namespace
