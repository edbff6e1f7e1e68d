// The files the headless command reads and writes: an input that is a pipe or a folder is refused
// at once (never waited on), an output that is a pipe or a folder is refused and left as it was,
// and --save chooses the project's form by the name's extension.
#include "../support/test_tempdir.h"
#include "cli_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

class CliFilesTest : public ::testing::Test {
protected:
    // quorvel-cli with arguments, ended after 60 s so that a command that waits on a pipe fails
    // the test (exit status 124) instead of holding it.
    CliRun run(const std::string &args) {
        return RunCommandLine("QUORVEL_APP_DIR=" + quoted(appDir_.path().string()) + " timeout 60 " +
                              quoted(QRV_CLI_PATH) + " " + args + " 2>&1");
    }
    std::string path(const char *name) const { return (dir_.path() / name).string(); }
    std::string pipe(const char *name) const {
        const std::string p = path(name);
        EXPECT_EQ(mkfifo(p.c_str(), 0600), 0);
        return p;
    }
    static std::string scene(const char *name) { return std::string(QRV_TEST_DATA_DIR) + "/scenes/" + name; }
    static std::string readAll(const std::string &p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static bool said(const CliRun &r, const std::string &text) {
        for (const std::string &l : r.lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }

    TestDir appDir_{"cli_files_app"};
    TestDir dir_{"cli_files"};
};

// Every command given a pipe (or a folder) as its input says so and ends with 1 at once.
TEST_F(CliFilesTest, APipeOrAFolderAsInputIsRefusedWithoutWaiting) {
    const std::string p = quoted(pipe("in.qrv"));
    fs::create_directory(path("folder.qrv"));
    const std::string f = quoted(path("folder.qrv"));
    const std::string out = quoted(path("out"));
    const struct {
        std::string args;
        const char *says;
    } cases[] = {
        {"calc " + p, "is not a regular file"},
        {"calc " + f, "is not a regular file"},
        {"report " + p + " --out " + out + ".txt", "is not a regular file"},
        {"export " + p + " --out " + out + ".dxf", "is not a regular file"},
        {"render " + p + " --out " + out + ".png", "is not a regular file"},
        {"import - " + p, "is not a regular file"},
        {"import " + p + " " + quoted(std::string(QRV_TEST_DATA_DIR) + "/exchange/entities.dxf"),
         "is not a regular file"},
        {"tunnel " + p, "not a readable file"},
        {"wizard room " + p + " --save " + out + ".qrv", "not a readable file"},
        {"catalogue export " + p + " --rows 1 --ies " + out + ".ies", "is not a regular file"},
        {"info " + p, "error"},
        {"photometry " + p, "error"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args);
        const CliRun r = run(c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(said(r, c.says));
    }
    EXPECT_TRUE(fs::is_fifo(path("in.qrv")));
    EXPECT_TRUE(fs::is_directory(path("folder.qrv")));
    for (const char *ext : {".txt", ".dxf", ".png", ".qrv", ".ies"})
        EXPECT_FALSE(fs::exists(path("out") + ext)) << ext;
}

// A pipe or a folder named as the output is refused before anything is written into it, and stays.
TEST_F(CliFilesTest, APipeOrAFolderAsOutputIsRefusedAndLeftAsItWas) {
    const std::string tunnel = path("tunnel.txt");
    { std::ofstream(tunnel) << "speed = 80\n"; }
    const std::string box = quoted(scene("calc_closed_box.txt"));
    fs::create_directory(path("folder.png"));
    const struct {
        std::string args;
        std::string target;
    } cases[] = {
        {"tunnel " + quoted(tunnel) + " --diagram ", pipe("diagram.png")},
        {"tunnel " + quoted(tunnel) + " --diagram ", pipe("diagram.pdf")},
        {"tunnel " + quoted(tunnel) + " --diagram ", path("folder.png")},
        {"tunnel " + quoted(tunnel) + " --report ", pipe("report.txt")},
        {"tunnel " + quoted(tunnel) + " --save ", pipe("model.qrv")},
        {"render " + box + " --out ", pipe("view.png")},
        {"render " + box + " --out ", pipe("view.pdf")},
        {"report " + box + " --out ", pipe("report.rtf")},
        {"export " + box + " --out ", pipe("model.dxf")},
        {"calc " + box + " --passes 0 --save ", pipe("saved.qrv")},
        {"calc " + box + " --passes 0 --save ", pipe("saved.txt")},
        {"catalogue import " + quoted(std::string(QRV_TEST_DATA_DIR) + "/photometry") + " --out ",
         pipe("cat.srg")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args + c.target);
        const CliRun r = run(c.args + quoted(c.target));
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(said(r, "not of a file") || said(r, "not a regular file"))
            << (r.lines.empty() ? "" : r.lines.back());
        EXPECT_TRUE(fs::is_fifo(c.target) || fs::is_directory(c.target));
    }
    // Nothing but what the test made is in the folder: no temporary file was left.
    int entries = 0;
    for ([[maybe_unused]] const auto &e : fs::directory_iterator(dir_.path()))
        ++entries;
    EXPECT_EQ(entries, int(std::size(cases)) + 1); // and the tunnel definition
}

// --save FILE.txt writes the plain-text project, which reads back; any other name the binary file.
TEST_F(CliFilesTest, SaveChoosesTheFormByTheExtension) {
    const std::string box = quoted(scene("calc_closed_box.txt"));
    for (const char *name : {"box.txt", "box.TXT"}) {
        SCOPED_TRACE(name);
        const CliRun r = run("calc " + box + " --passes 0 --save " + quoted(path(name)));
        ASSERT_EQ(r.status, 0);
        EXPECT_EQ(readAll(path(name)).rfind("QRVLvers\t", 0), 0u);
        const CliRun back = run("calc " + quoted(path(name)) + " --passes 0");
        EXPECT_EQ(back.status, 0);
        EXPECT_EQ(CliValue(back, "faces"), CliValue(r, "faces"));
    }
    const CliRun r = run("calc " + box + " --passes 0 --save " + quoted(path("box.qrv")));
    ASSERT_EQ(r.status, 0);
    const std::string binary = readAll(path("box.qrv"));
    EXPECT_NE(binary.rfind("QRVLvers", 0), 0u);
    const CliRun info = run("info " + quoted(path("box.qrv")));
    EXPECT_NE(CliValue(info, "kind").find("binary"), std::string::npos);

    const std::string tunnel = path("tunnel.txt");
    { std::ofstream(tunnel) << "speed = 80\n"; }
    const CliRun t = run("tunnel " + quoted(tunnel) + " --save " + quoted(path("tunnel-model.txt")));
    ASSERT_EQ(t.status, 0);
    EXPECT_EQ(readAll(path("tunnel-model.txt")).rfind("QRVLvers\t", 0), 0u);
}

// Arguments and messages: a picture size out of range is a wrong argument (2); a catalogue that is
// not there is named with the reason; the shipped tunnel defaults pass their own check.
TEST_F(CliFilesTest, WrongArgumentsAndMissingFilesAreToldAsSuch) {
    const std::string box = quoted(scene("calc_closed_box.txt"));
    for (const char *size : {"0x100", "100x0", "8193x100", "100x9000", "-5x100"}) {
        SCOPED_TRACE(size);
        const CliRun r = run("render " + box + " --out " + quoted(path("v.png")) + " --size " + size);
        EXPECT_EQ(r.status, 2);
        EXPECT_FALSE(fs::exists(path("v.png")));
    }
    const CliRun missing =
        run("catalogue export " + quoted(path("none.srg")) + " --rows 1 --ies " + quoted(path("x.ies")));
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(said(missing, path("none.srg") + " does not exist"));

    const std::string empty = path("empty.txt");
    { std::ofstream(empty) << ""; }
    const CliRun t = run("tunnel " + quoted(empty));
    EXPECT_EQ(t.status, 0);
    EXPECT_FALSE(CliValue(t, "transition_length_m").empty());
}

// A DXF drawing cut short before its end marker: what was read is counted, the import says the file
// is incomplete, exits 1 and saves nothing; the whole drawing imports as before.
TEST_F(CliFilesTest, ADrawingCutShortIsReportedAndNotSaved) {
    const std::string whole =
        "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n0\n20\n0\n11\n100\n21\n0\n0\nENDSEC\n0\nEOF\n";
    for (std::size_t cut : {whole.size() - 4, whole.find("ENDSEC") + 7, whole.find("11\n100")}) {
        SCOPED_TRACE(cut);
        const std::string dxf = path("cut.dxf"), saved = path("cut.qrv");
        { std::ofstream(dxf, std::ios::binary) << whole.substr(0, cut); }
        const CliRun r = run("import - " + quoted(dxf) + " --save " + quoted(saved));
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(said(r, "incomplete"));
        EXPECT_FALSE(CliValue(r, "imported_lines").empty());
        EXPECT_FALSE(fs::exists(saved));
    }
    { std::ofstream(path("whole.dxf"), std::ios::binary) << whole; }
    const CliRun r = run("import - " + quoted(path("whole.dxf")) + " --save " + quoted(path("whole.qrv")));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(CliValue(r, "imported_lines"), "1");
    EXPECT_TRUE(fs::exists(path("whole.qrv")));
}

} // namespace
