// The files the headless command reads and writes: an input that is a pipe or a folder is refused
// at once (never waited on), an output that is a pipe or a folder is refused and left as it was,
// and --save chooses the project's form by the name's extension.
#include "../support/test_tempdir.h"
#include "cli_run.h"
#include "photometry/catalogue.h"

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
    // quorvel-cli with arguments, ended after 300 s so that a command that waits on a pipe fails
    // the test (exit status 124) instead of holding it; the bound is generous because a sanitised
    // program can take a minute only to start on a heavily loaded machine.
    CliRun run(const std::string &args) {
        return RunCommandLine("QUORVEL_APP_DIR=" + quoted(appDir_.path().string()) + " timeout 300 " +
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
    static mode_t currentUmask() {
        const mode_t mask = umask(0);
        umask(mask);
        return mask;
    }
    static bool said(const CliRun &r, const std::string &text) {
        for (const std::string &l : r.lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }

    TestDir appDir_{"cli_files_app"};
    TestDir dir_{"cli_files"};
};

// Every command given a pipe (or a folder) as its input says so, in the one wording of every command
// ("NAME is not a regular file"), and ends with 1 at once.
TEST_F(CliFilesTest, APipeOrAFolderAsInputIsRefusedWithoutWaiting) {
    const std::string p = pipe("in.qrv");
    fs::create_directory(path("folder.qrv"));
    const std::string f = path("folder.qrv");
    const std::string out = quoted(path("out"));
    const struct {
        std::string args;
        std::string input; // the name refused
    } cases[] = {
        {"calc " + quoted(p), p},
        {"calc " + quoted(f), f},
        {"report " + quoted(p) + " --out " + out + ".txt", p},
        {"export " + quoted(p) + " --out " + out + ".dxf", p},
        {"render " + quoted(p) + " --out " + out + ".png", p},
        {"import - " + quoted(p), p},
        {"import " + quoted(p) + " " + quoted(std::string(QRV_TEST_DATA_DIR) + "/exchange/entities.dxf"), p},
        {"tunnel " + quoted(p), p},
        {"tunnel " + quoted(f), f},
        {"wizard room " + quoted(p) + " --save " + out + ".qrv", p},
        {"catalogue export " + quoted(p) + " --rows 1 --ies " + out + ".ies", p},
        {"info " + quoted(p), p},
        {"info " + quoted(f), f},
        {"photometry " + quoted(p), p},
        {"photometry " + quoted(f), f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args);
        const CliRun r = run(c.args);
        EXPECT_EQ(r.status, 1);
        // The line ends with the words ("error: " or the catalogue's "quorvel-cli catalogue: " before).
        const std::string words = c.input + " is not a regular file";
        bool told = false;
        for (const std::string &l : r.lines)
            told = told ||
                   (l.size() >= words.size() && l.compare(l.size() - words.size(), words.size(), words) == 0);
        EXPECT_TRUE(told);
    }
    EXPECT_TRUE(fs::is_fifo(p));
    EXPECT_TRUE(fs::is_directory(f));
    for (const char *ext : {".txt", ".dxf", ".png", ".qrv", ".ies"})
        EXPECT_FALSE(fs::exists(path("out") + ext)) << ext;
}

// An output that cannot be written (a pipe, a folder, a folder that is not there, a file where a
// folder should be, a read-only file, a file in a read-only folder) is refused before the command does its
// work, in the words the write itself would give: the command prints nothing else (no calculation, no
// summary), exits 1, and the target stays as it was. A read-only file is refused for the superuser too.
TEST_F(CliFilesTest, AnOutputThatCannotBeWrittenIsRefusedBeforeAnyWork) {
    const std::string tunnel = path("tunnel.txt");
    { std::ofstream(tunnel) << "speed = 80\n"; }
    const std::string room = std::string(QRV_TEST_DATA_DIR) + "/fuzz/room.par";
    const std::string box = scene("calc_closed_box.txt");
    fs::create_directory(path("folder.png"));
    fs::create_directory(path("locked"));
    { std::ofstream(path("locked/in.qrv")) << "old"; }
    ASSERT_EQ(chmod(path("locked").c_str(), 0555), 0);
    for (const char *name : {"ro.qrv", "ro.rtf", "ro.txt"}) {
        { std::ofstream(path(name)) << "old"; }
        ASSERT_EQ(chmod(path(name).c_str(), 0444), 0);
    }
    const std::string notAFile =
        "The name is that of a folder, a device or a pipe, not of a file; only a file "
        "is replaced (error -1302)";
    const std::string noPermission =
        "There is no permission to write in the folder or to replace the file (error -61)";
    const std::string noFolder = "The folder of the file does not exist (error -120)";
    // A file where the path wants a folder.
    { std::ofstream(path("afile")) << "kept"; }
    const std::string folderIsFile = "A folder on the path of the file is a file, not a folder (error -1407)";
    const struct {
        std::string command; // the arguments before the target
        std::string target;
        std::string cause;
        std::string file; // the "file:" line the command prints first ("" for none)
    } cases[] = {
        {"calc " + quoted(box) + " --save ", pipe("saved.qrv"), notAFile, box},
        {"calc " + quoted(box) + " --save ", path("folder.png"), notAFile, box},
        {"calc " + quoted(box) + " --save ", path("no/such.txt"), noFolder, box},
        {"calc " + quoted(box) + " --save ", path("afile/x.qrv"), folderIsFile, box},
        {"calc " + quoted(box) + " --save ", path("afile/sub/x.txt"), folderIsFile, box},
        {"calc " + quoted(box) + " --save ", path("ro.qrv"), noPermission, box},
        {"calc " + quoted(box) + " --save ", path("locked/in.qrv"), noPermission, box},
        {"calc " + quoted(box) + " --save ", path("locked/new.txt"), noPermission, box},
        {"report " + quoted(box) + " --out ", path("ro.rtf"), noPermission, box},
        {"render " + quoted(box) + " --out ", pipe("view.png"), notAFile, ""},
        {"export " + quoted(box) + " --out ", path("locked/model.dxf"), noPermission, box},
        {"import - " + quoted(std::string(QRV_TEST_DATA_DIR) + "/exchange/entities.dxf") + " --save ",
         path("no/model.qrv"), noFolder, std::string(QRV_TEST_DATA_DIR) + "/exchange/entities.dxf"},
        {"wizard room " + quoted(room) + " --save ", path("ro.qrv"), noPermission, path("ro.qrv")},
        {"tunnel " + quoted(tunnel) + " --report ", path("ro.txt"), noPermission, tunnel},
        {"tunnel " + quoted(tunnel) + " --report ", path("afile/r.txt"), folderIsFile, tunnel},
        {"render " + quoted(box) + " --out ", path("afile/view.png"), folderIsFile, ""},
        {"tunnel " + quoted(tunnel) + " --save ", pipe("model.qrv"), notAFile, tunnel},
        {"tunnel " + quoted(tunnel) + " --diagram ", path("folder.png"), notAFile, tunnel},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command + c.target);
        const CliRun r = run(c.command + quoted(c.target));
        EXPECT_EQ(r.status, 1);
        std::vector<std::string> want;
        if (!c.file.empty()) want.push_back("file: " + c.file);
        want.push_back("error: " + c.target + " cannot be written: " + c.cause);
        EXPECT_EQ(r.lines, want);
    }
    chmod(path("locked").c_str(), 0755);
    EXPECT_TRUE(fs::is_fifo(path("saved.qrv")) && fs::is_fifo(path("view.png")) &&
                fs::is_fifo(path("model.qrv")));
    EXPECT_TRUE(fs::is_directory(path("folder.png")));
    EXPECT_FALSE(fs::exists(path("no")));
    EXPECT_EQ(readAll(path("afile")), "kept");
    for (const char *name : {"ro.qrv", "ro.rtf", "ro.txt", "locked/in.qrv"}) {
        EXPECT_EQ(readAll(path(name)), "old") << name;
        struct stat st {};
        ASSERT_EQ(stat(path(name).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, std::string(name) == "locked/in.qrv" ? 0666u & ~currentUmask() : 0444u)
            << name;
    }
    // Nothing but what the test made is in the folders: no temporary file, no new file.
    int entries = 0;
    for ([[maybe_unused]] const auto &e : fs::recursive_directory_iterator(dir_.path()))
        ++entries;
    // The definition, three pipes, two folders, one file in one, three read-only, the file in the way.
    EXPECT_EQ(entries, 11);
}

// The catalogue import refuses a catalogue named by a pipe and leaves it.
TEST_F(CliFilesTest, APipeAsTheCatalogueIsRefusedAndLeftAsItWas) {
    const std::string target = pipe("cat.srg");
    const CliRun r = run("catalogue import " + quoted(std::string(QRV_TEST_DATA_DIR) + "/photometry") +
                         " --out " + quoted(target));
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(said(r, "not of a file"));
    EXPECT_TRUE(fs::is_fifo(target));
}

// A command makes no folder where it is run, nor an empty models folder anywhere: the models folder
// is made under the application folder only when the desktop's model-file menu needs it.
TEST_F(CliFilesTest, ACommandLeavesNoFolderBehind) {
    const fs::path cwd = dir_.path() / "here";
    fs::create_directories(cwd);
    const std::string lum = std::string(QRV_TEST_DATA_DIR) + "/photometry/lm63-1995-quadrant.ies";
    for (const std::string &args : {std::string("info /nonexistent"), "info " + quoted(scene("room.txt")),
                                    "photometry " + quoted(lum)}) {
        const CliRun r = RunCommandLine("cd " + quoted(cwd.string()) +
                                        " && QUORVEL_APP_DIR=" + quoted(appDir_.path().string()) + " " +
                                        quoted(QRV_CLI_PATH) + " " + args + " 2>/dev/null");
        EXPECT_NE(r.status, -1) << args;
        EXPECT_TRUE(fs::is_empty(cwd)) << args << ": " << fs::directory_iterator(cwd)->path();
        EXPECT_FALSE(fs::exists(appDir_.path() / "models")) << args;
    }
}

// Importing into a catalogue cut inside a record, with bytes after its last record, or with a
// record's length of zeros after it (a record that holds no luminaire) is refused as info refuses
// it (the file named with the reason) and leaves the file byte for byte as it was.
TEST_F(CliFilesTest, ImportIntoADamagedCatalogueIsRefusedAndLeavesIt) {
    const fs::path folder = dir_.path() / "lums";
    fs::create_directories(folder);
    fs::copy_file(std::string(QRV_TEST_DATA_DIR) + "/photometry/lm63-1995-quadrant.ies", folder / "a.ies");
    const std::string good = path("good.srg");
    const std::string import = "catalogue import " + quoted(folder.string()) + " --out ";
    ASSERT_EQ(run(import + quoted(good)).status, 0);
    ASSERT_EQ(run(import + quoted(good)).status, 0); // two records
    const std::string bytes = readAll(good);
    const struct {
        const char *name;
        std::string content;
        const char *says;
    } damaged[] = {
        {"cut.srg", bytes.substr(0, bytes.size() - 100), ": it is cut short"},
        {"appended.srg", bytes + "garbage", ": it is cut short"},
        {"zero-record.srg", bytes + std::string(kCatalogueRecordSize, '\0'),
         ": row 3 (from byte 54768) holds no luminaire: the lamp count 0, outside 1 to 1000000"},
    };
    for (const auto &[name, content, says] : damaged) {
        const std::string cat = path(name);
        std::ofstream(cat, std::ios::binary) << content;
        const CliRun r = run(import + quoted(cat));
        EXPECT_EQ(r.status, 1) << name;
        EXPECT_TRUE(said(r, cat + says)) << name;
        EXPECT_FALSE(said(r, "imported:")) << name;
        EXPECT_EQ(readAll(cat), content) << name;
    }
}

// An import that stores no luminaire (every file refused, a folder of folders, an empty folder)
// writes nothing: no empty catalogue is left where there was none, an existing catalogue is not
// rewritten, and the command says so and fails.
TEST_F(CliFilesTest, AnImportThatStoresNothingWritesNothing) {
    const fs::path refused = dir_.path() / "refused", folders = dir_.path() / "folders",
                   empty = dir_.path() / "empty";
    fs::create_directories(refused);
    fs::create_directories(folders / "sub");
    fs::create_directories(empty);
    fs::copy_file(std::string(QRV_TEST_DATA_DIR) + "/photometry/bad-truncated.ies", refused / "bad.ies");
    fs::copy_file(std::string(QRV_TEST_DATA_DIR) + "/photometry/lm63-1995-quadrant.ies",
                  folders / "sub" / "a.ies");
    const fs::path good = dir_.path() / "good";
    fs::create_directories(good);
    fs::copy_file(std::string(QRV_TEST_DATA_DIR) + "/photometry/lm63-1995-quadrant.ies", good / "a.ies");
    const std::string existing = path("existing.srg");
    ASSERT_EQ(run("catalogue import " + quoted(good.string()) + " --out " + quoted(existing)).status, 0);
    const std::string before = readAll(existing);
    const struct {
        fs::path folder;
        const char *failed;
    } cases[] = {{refused, "1"}, {folders, "0"}, {empty, "0"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.folder.string());
        const std::string fresh = path("fresh.srg");
        const CliRun r = run("catalogue import " + quoted(c.folder.string()) + " --out " + quoted(fresh));
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(CliValue(r, "imported"), "0");
        EXPECT_EQ(CliValue(r, "failed"), c.failed);
        EXPECT_TRUE(said(r, fresh + ": no luminaire was imported from " + c.folder.string() +
                                "; no catalogue was written"));
        EXPECT_FALSE(fs::exists(fresh));
        const CliRun into =
            run("catalogue import " + quoted(c.folder.string()) + " --out " + quoted(existing));
        EXPECT_EQ(into.status, 1);
        EXPECT_TRUE(said(into, existing + ": no luminaire was imported from " + c.folder.string() +
                                   "; the catalogue is left as it was"));
        EXPECT_EQ(readAll(existing), before);
    }
}

// A luminaire the readers refuse (a power below 0 W, a placed luminaire without flux) fails the
// command with the file, the line and the field, and nothing is written: no project saved, no IES
// file, no catalogue.
TEST_F(CliFilesTest, ALuminaireTheReadersRefuseWritesNothing) {
    std::string ies = readAll(std::string(QRV_TEST_DATA_DIR) + "/photometry/lm63-1995-quadrant.ies");
    ies.replace(ies.find("1.0 1.0 30"), 10, "1.0 1.0 -20");
    const fs::path folder = dir_.path() / "negative";
    fs::create_directories(folder);
    const std::string negative = (folder / "negative.ies").string();
    std::ofstream(negative, std::ios::binary) << ies;
    std::string office = readAll(std::string(QRV_SOURCE_DIR) + "/resources/samples/office.txt");
    const std::size_t lumen = office.find(" LUMEN            :\t2600", office.find("QS-LB-228"));
    ASSERT_NE(lumen, std::string::npos);
    office.replace(lumen, 24, " LUMEN            :\t0");
    const std::string dark = path("dark.txt");
    std::ofstream(dark, std::ios::binary) << office;
    const struct {
        std::string args;
        std::string says;
        std::string output;
    } cases[] = {
        {"photometry --ies " + quoted(path("out.ies")) + " " + quoted(negative),
         negative + ", line 14: input watts -20 out of range (0 or more)", path("out.ies")},
        {"catalogue import " + quoted(folder.string()) + " --out " + quoted(path("out.srg")),
         "input watts -20 out of range", path("out.srg")},
        {"calc " + quoted(dark) + " --save " + quoted(path("out.qrv")),
         "dark.txt, line 570: luminaire 1: the lamp flux 0 lm is out of range", path("out.qrv")},
        {"calc " + quoted(dark) + " --save " + quoted(path("out.txt")),
         "line 570: luminaire 1:", path("out.txt")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args);
        const CliRun r = run(c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(said(r, c.says));
        EXPECT_FALSE(fs::exists(c.output));
    }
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

// An import into a project that cannot hold its points (65532 of 65535 in use) exits 1 with one
// reason saying how many points were left, saves nothing and never repeats the point store's
// alert; a drawing whose points just fit is imported and saved.
TEST_F(CliFilesTest, AnImportPastThePointLimitSavesNothingAndOneThatFitsIsSaved) {
    auto lines = [](int count, int y) {
        std::string dxf = "0\nSECTION\n2\nENTITIES\n";
        for (int k = 0; k < count; ++k)
            dxf += "0\nLINE\n10\n" + std::to_string(k) + "\n20\n" + std::to_string(y) + "\n11\n" +
                   std::to_string(k) + "\n21\n" + std::to_string(y + 1) + "\n";
        return dxf + "0\nENDSEC\n0\nEOF\n";
    };
    { std::ofstream(path("full.dxf"), std::ios::binary) << lines(32766, 0); }
    const std::string near = path("near.qrv");
    const CliRun made = run("import - " + quoted(path("full.dxf")) + " --scale 1 --save " + quoted(near));
    ASSERT_EQ(made.status, 0);
    // Two lines need four points and room for a third beside the last; one line fits in three.
    { std::ofstream(path("two.dxf"), std::ios::binary) << lines(2, 1000); }
    { std::ofstream(path("one.dxf"), std::ios::binary) << lines(1, 1000); }
    struct Case {
        const char *file;
        int status;
        const char *says;
    } cases[] = {
        {"two.dxf", 1, "needs more than the 3 left; nothing was imported"},
        {"one.dxf", 0, "imported_lines: 1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const std::string out = path("out.qrv");
        fs::remove(out);
        const CliRun r =
            run("import " + quoted(near) + " " + quoted(path(c.file)) + " --scale 1 --save " + quoted(out));
        EXPECT_EQ(r.status, c.status);
        int told = 0, alerts = 0;
        for (const std::string &l : r.lines) {
            told += l.find(c.says) != std::string::npos ? 1 : 0;
            alerts += l.find("cannot hold more than 65535 points") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(told, 1);
        EXPECT_EQ(alerts, 0);
        EXPECT_EQ(fs::exists(out), c.status == 0);
    }
}

// The catalogue import says what became of each name: a name stored cut is listed as cut; a name
// built without a text of its file that would have made it too long is listed with the text left
// out, never as cut (a name of 16 characters was listed as "name cut"); a name that fits, of any
// length up to what a record keeps, is not listed.
TEST_F(CliFilesTest, TheCatalogueImportSaysWhatBecameOfEachName) {
    const fs::path folder = dir_.path() / "names";
    fs::create_directories(folder);
    const std::string ldt = readAll(std::string(QRV_TEST_DATA_DIR) + "/photometry/isym1.ldt");
    // The luminaire's name is its ninth line.
    const auto withName = [&ldt](const std::string &name) {
        std::string text = ldt;
        std::size_t at = 0;
        for (int line = 0; line < 8; ++line)
            at = text.find("\r\n", at) + 2;
        text.replace(at, text.find("\r\n", at) - at, name);
        return text;
    };
    const std::string tooLong = "Recessed square downlight with opal diffuser and emergency pack";
    std::ofstream(folder / "long.ldt", std::ios::binary) << withName(tooLong);
    std::ofstream(folder / "fits.ldt", std::ios::binary) << withName("Downlight, opal");
    const CliRun r =
        run("catalogue import " + quoted(folder.string()) + " --out " + quoted(path("names.srg")));
    ASSERT_EQ(r.status, 0);
    EXPECT_TRUE(said(r, "name without a part: " + (folder / "long.ldt").string() +
                            ": ACME Leuchten GmbH - LB-2-58 - T26 58W (left out, too long: \"" + tooLong +
                            "\")"));
    EXPECT_FALSE(said(r, "name cut"));
    EXPECT_FALSE(said(r, "fits.ldt"));
}

} // namespace
