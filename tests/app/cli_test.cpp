// The headless command as scripts use it: its output format (one block of "key: value" lines per
// file, '.' as the decimal point whatever the user's locale) and its exit codes (0 all read, 1 some
// file failed, 2 usage). The real executable runs in a child process, with its own application
// folder, so what Qt does to the locale at start-up is part of what is tested.
#include "../elementi/model_fixture.h"
#include "../support/comma_locale.h"
#include "../support/test_tempdir.h"
#include "../support/script_output.h"
#include "input/visibility.h"
#include "persist/projectfile.h"
#include "photometry/catalogue.h"
#include "photometry/catalogue_store.h"
#include "photometry/photfile.h"
#include "photometry/sorgtext.h"
#include "platform/image.h"
#include "shell/appinfo.h"
#include "shell/document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <tuple>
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
    // Runs quorvel-cli with the arguments, under the environment assignments env ("A=b C=d"), its
    // standard error into the file errors.
    CliRun run(const std::string &args, const std::string &env = "",
               const std::string &errors = "/dev/null") {
        const std::string command = "QUORVEL_APP_DIR=" + quoted(appDir_.path().string()) + " " + env + " " +
                                    quoted(QRV_CLI_PATH) + " " + args + " 2>" + quoted(errors);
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
TEST_F(CliTest, NumbersKeepTheirPointAndTextIsUtf8UnderACommaLocale) {
    CommaLocale comma;
    if (!comma.available()) GTEST_SKIP() << comma.why();
    std::string env = "LC_ALL=" + comma.name();
    if (!comma.locPath().empty()) env += " LOCPATH=" + quoted(comma.locPath());
    // The summary, and the text block of a luminaire named with a degree sign (which the record
    // keeps as a Mac OS Roman byte).
    const std::string degrees = quoted(std::string(QRV_TEST_DATA_DIR) + "/info/degree-sign.ies");
    for (const std::string &args :
         {"photometry " + sample("downlight-lambertian.ies"), "photometry --text " + degrees}) {
        SCOPED_TRACE(args);
        const CliRun plain = run(args, "LC_ALL=C");
        const CliRun italian = run(args, env);
        EXPECT_EQ(italian.status, 0);
        EXPECT_EQ(italian.out, plain.out);
        EXPECT_TRUE(IsValidUtf8(italian.out));
        EXPECT_FALSE(HasDecimalMark(italian.out, ',')) << italian.out.substr(0, 300);
        // The summary holds no comma at all (the text block has them in names).
        if (args.find("--text") == std::string::npos) {
            EXPECT_EQ(italian.out.find(','), std::string::npos) << italian.out;
        }
    }
    // The name keeps the case the file gives it.
    EXPECT_NE(run("photometry --text " + degrees, env).out.find("30\u00B0 beam"), std::string::npos);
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

// A command that draws nothing (info, photometry, the wizards, the tunnel without its diagram, the
// catalogue's import and IES export), refusing or not, never loads the font database, not even at
// its end: the toolkit's teardown loaded it just to free it, and under an address-space limit that
// load crashed a command that had already said "not enough memory". fontconfig is made to say
// which configuration it loads (FC_DEBUG), from a configuration of the test's own whose cache lies
// in the test's folder, so that no cache of the machine is touched. A command that draws (render;
// calc, whose end redraws the view) loads it: the proof that the check sees a load.
TEST_F(CliTest, ACommandThatDrawsNothingLoadsNoFonts) {
    const std::filesystem::path dir = appDir_.path() / "fonts";
    std::filesystem::create_directories(dir / "cache");
    std::filesystem::create_directories(dir / "home");
    {
        std::ofstream conf(dir / "fonts.conf");
        conf << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
             << "<fontconfig>\n  <dir>/usr/share/fonts</dir>\n  <cachedir>" << (dir / "cache").string()
             << "</cachedir>\n</fontconfig>\n";
    }
    const std::string env = "HOME=" + quoted((dir / "home").string()) +
                            " XDG_CACHE_HOME=" + quoted((dir / "cache").string()) +
                            " FONTCONFIG_FILE=" + quoted((dir / "fonts.conf").string()) + " FC_DEBUG=1024";
    const std::string out = (appDir_.path() / "out").string();
    const std::string catalogue =
        quoted(std::string(QRV_SOURCE_DIR) + "/resources/data/catalogues/Demonstration.srg");
    {
        std::ofstream(out + "-room.txt") << "length=800\nwidth=600\nheight=450\nwall_height=300\nroof=5\n";
        std::ofstream(out + "-tunnel.txt") << "length = 120\n";
        std::filesystem::create_directories(dir / "lamps");
        std::filesystem::copy_file(std::string(QRV_SOURCE_DIR) + "/resources/samples/downlight-lambertian.ies",
                                   dir / "lamps" / "a.ies");
    }
    const struct {
        std::string args;
        int status;
        bool fonts;
    } cases[] = {
        {"info " + sample("office.txt") + " " + sample("office-louvre-batten.ldt"), 0, false},
        {"info " + quoted(out + "-missing.qrv"), 1, false},
        {"photometry " + sample("downlight-lambertian.ies"), 0, false},
        {"photometry --ies " + quoted(out + ".ies") + " " + sample("office-louvre-batten.ldt"), 0, false},
        {"wizard room " + quoted(out + "-room.txt") + " --save " + quoted(out + "-room.qrv"), 0, false},
        {"tunnel " + quoted(out + "-tunnel.txt") + " --save " + quoted(out + "-tunnel.qrv"), 0, false},
        {"catalogue import " + quoted((dir / "lamps").string()) + " --out " + quoted(out + ".srg"), 0, false},
        {"catalogue export " + catalogue + " --rows 1 --ies " + quoted(out + "-row.ies"), 0, false},
        {"render " + sample("office.txt") + " --out " + quoted(out + ".png") + " --size 64x48", 0, true},
        {"calc " + sample("office.txt") + " --passes 1", 0, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args);
        const CliRun r = run(c.args, env);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out.find("Loading config file") != std::string::npos, c.fonts);
    }
}

TEST_F(CliTest, PhotometryWritesAnIesFileAndRefusesABadInput) {
    TestDir dir("cli_ies");
    const std::string out = (dir.path() / "out.ies").string();
    CliRun r = run("photometry --ies " + quoted(out) + " " + sample("office-louvre-batten.ldt"));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    // The file reads back with the figures of the file it was written from.
    const std::vector<Block> from = blocksOf(run("photometry " + sample("office-louvre-batten.ldt")).out);
    const std::vector<Block> back = blocksOf(run("photometry " + quoted(out)).out);
    ASSERT_EQ(from.size(), 1u);
    ASSERT_EQ(back.size(), 1u);
    for (const char *key : {"lamps", "luminaire_flux_lm", "cie_flux_class"}) {
        auto value = [&](const Block &b) {
            for (const auto &kv : b)
                if (kv.first == key) return kv.second;
            return std::string("missing");
        };
        EXPECT_EQ(value(back[0]), value(from[0])) << key;
    }

    // A damaged input: exit 1, nothing written, an old file kept.
    const std::string bad = (dir.path() / "damaged.ies").string();
    if (std::FILE *f = std::fopen(bad.c_str(), "wb")) {
        std::fputs("IESNA:LM-63-2002\nTILT=NONE\n1 1000 1 2 1 1 2 0 0 0\n", f);
        std::fclose(f);
    }
    const std::string kept = (dir.path() / "kept.ies").string();
    if (std::FILE *f = std::fopen(kept.c_str(), "wb")) {
        std::fputs("old", f);
        std::fclose(f);
    }
    const std::string log = (dir.path() / "err.txt").string();
    r = run("photometry --ies " + quoted(kept) + " " + quoted(bad), "", log);
    EXPECT_EQ(r.status, 1);
    // One line, in the other commands' form, naming the input once.
    std::ifstream errIn(log);
    std::string err((std::istreambuf_iterator<char>(errIn)), std::istreambuf_iterator<char>());
    const std::size_t named = err.find(bad);
    EXPECT_EQ(err.rfind("error: ", 0), 0u) << err;
    ASSERT_NE(named, std::string::npos) << err;
    EXPECT_EQ(err.find(bad, named + 1), std::string::npos) << err;
    std::ifstream in(kept);
    std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(contents, "old");
    // An output that cannot be written (its folder does not exist) is a failure too.
    EXPECT_EQ(run("photometry --ies " + quoted((dir.path() / "no" / "out.ies").string()) + " " +
                  sample("office-louvre-batten.ldt"))
                  .status,
              1);
}

TEST_F(CliTest, UsageErrorsExitWithTwo) {
    struct Case {
        std::string args;
        int status;
    };
    const Case cases[] = {
        {"", 2},             // no command
        {"frobnicate x", 2}, // unknown command
        {"photometry", 2},   // no file
        {"info", 2},
        {"--help", 0}, // usage asked for
        {"--version", 0},
        {"--frobnicate", 2}, // unknown options, before the command and in it
        {"photometry --frobnicate " + sample("downlight-lambertian.ies"), 2},
        {"photometry -x " + sample("downlight-lambertian.ies"), 2},
        {"photometry --ies", 2}, // --ies needs an output and exactly one input
        {"photometry --ies out.ies", 2},
        {"photometry --ies out.ies " + sample("downlight-lambertian.ies") + " " +
             sample("downlight-lambertian.ies"),
         2},
        {"photometry --text --ies out.ies " + sample("downlight-lambertian.ies"), 2},
        {"info --frobnicate " + sample("downlight-lambertian.ies"), 2},
        {"calc --frobnicate", 2},
        {"render --frobnicate", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(run(c.args).status, c.status);
    }
    // The message names what it did not understand.
    const std::string errors = (appDir_.path() / "errors.txt").string();
    for (const auto &[args, says] :
         {std::pair{"frobnicate x", "quorvel-cli: unknown command 'frobnicate'"},
          std::pair{"--frobnicate", "quorvel-cli: unknown option '--frobnicate'"}}) {
        run(args, "", errors);
        std::ifstream in(errors);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text.rfind(says, 0), 0u) << text;
    }
    // The overall help: after its header, each command's line indented by two, then its
    // description indented by six under it.
    const std::string help = run("--help").out;
    EXPECT_EQ(help.rfind("usage: quorvel-cli", 0), 0u) << help;
    const std::size_t list = help.find("commands (each answers --help):\n");
    ASSERT_NE(list, std::string::npos) << help;
    std::istringstream lines(help.substr(list));
    std::string line;
    std::getline(lines, line);
    int commands = 0, described = 0;
    while (std::getline(lines, line)) {
        const std::size_t indent = line.find_first_not_of(' ');
        EXPECT_TRUE(indent == 2 || indent == 6) << "\"" << line << "\"";
        (indent == 2 ? commands : described) += 1;
    }
    EXPECT_GE(commands, 9);
    EXPECT_GT(described, commands);
    EXPECT_EQ(run("--version").out, std::string("quorvel-cli ") + QuorvelVersionString() + "\n");
    // Every command answers --help with its own usage on standard output, whatever else is given.
    for (const char *command : {"info", "photometry", "render", "calc"}) {
        for (const std::string &rest :
             {std::string(" --help"), " " + sample("downlight-lambertian.ies") + " --help"}) {
            SCOPED_TRACE(command + rest);
            const CliRun r = run(command + rest);
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.out.rfind(std::string("usage: quorvel-cli ") + command + " ", 0), 0u) << r.out;
        }
    }
}

// Arguments a command cannot take are named with what is wrong with them before the usage (they
// gave the usage alone): an output of a kind the command does not write, a language it does not
// speak, a row counted from 0.
TEST_F(CliTest, UsageErrorsSayWhatIsWrong) {
    TestDir dir("cli_usage");
    const std::string errors = (dir.path() / "errors.txt").string();
    const std::string office = sample("office.txt");
    const std::string catalogue = quoted(std::string(QRV_TEST_DATA_DIR) + "/dialogs/luminaires.srg");
    const struct {
        std::string args, said;
    } cases[] = {
        {"report " + office + " --out x.doc",
         "quorvel-cli report: the report file x.doc must end in .rtf (a report with its pictures) or .txt"},
        {"report " + office + " --out x.rtf --lang fr",
         "quorvel-cli report: no report language 'fr' (en or it)"},
        {"report " + office, "quorvel-cli report: no report file given"},
        {"report --out x.rtf", "quorvel-cli report: no project given"},
        {"report " + office + " --lang", "quorvel-cli report: --lang needs a value"},
        {"catalogue export " + catalogue + " --rows 0 --ies x.ies",
         "quorvel-cli catalogue: rows are counted from 1: there is no row 0"},
        {"catalogue export " + catalogue + " --rows 1,x --ies x.ies",
         "quorvel-cli catalogue: 'x' in --rows 1,x is no row number"},
        {"catalogue export " + catalogue + " --rows 1 --ies x.ies --pdf x.pdf",
         "quorvel-cli catalogue: one export at a time: --ies and --pdf"},
        {"catalogue export " + catalogue + " --ies x.ies", "quorvel-cli catalogue: no rows given"},
        {"catalogue export " + catalogue + " --rows 1", "quorvel-cli catalogue: no export given"},
        {"catalogue import", "quorvel-cli catalogue: no folder given"},
        {"catalogue frobnicate", "quorvel-cli catalogue: no such action 'frobnicate' (import or export)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(run(c.args, "", errors).status, 2);
        std::ifstream in(errors);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text.rfind(c.said, 0), 0u) << text;
        EXPECT_NE(text.find("usage: quorvel-cli "), std::string::npos) << text;
    }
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

// The value of key in a block, or "(none)".
std::string valueOf(const Block &b, const std::string &key) {
    for (const auto &[k, v] : b)
        if (k == key) return v;
    return "(none)";
}

void WriteBytes(const std::filesystem::path &path, const std::string &bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST_F(CliTest, InfoNamesTheKindByContentWithItsKeyFigures) {
    TestDir dir("cli_info");
    const std::filesystem::path d = dir.path();
    const std::string data = std::string(QRV_TEST_DATA_DIR);
    const std::string samples = std::string(QRV_SOURCE_DIR) + "/resources/samples/";
    const std::string project = SaveFloorProject(d);

    // A plain-text catalogue of two luminaires and a binary one of two records, as the catalogue
    // manager writes them.
    SORG s{};
    ASSERT_TRUE(Sorg_Init(&s));
    std::string format, error;
    ASSERT_NE(PhotFile_Load((samples + "downlight-lambertian.ies").c_str(), &s, &format, &error),
              kPhotFileUnknown);
    const std::string block = Sorg_TXTstring(&s);
    WriteBytes(d / "two.txc", "QRVLvers\t29" + block + block);
    std::vector<CatalogueRecord> records;
    std::strcpy(s.model, "Downlight");
    postoN = uniqueN = 0;
    ASSERT_TRUE(SorgCat_Place(&records, &s, 1));
    ASSERT_TRUE(SorgCat_Place(&records, &s, 1));
    Sorg_Flush(&s);
    ASSERT_EQ(SorgCat_WriteAll((d / "two.srg").c_str(), records), noErr);
    WriteBytes(d / "empty.dat", "");
    // Content, not the name, tells: a project named as a photometric file.
    std::filesystem::copy_file(data + "/scenes/room.txt", d / "room.ies");

    struct Case {
        std::string path;
        std::vector<std::pair<std::string, std::string>> want; // kind first
    } cases[] = {
        {samples + "downlight-lambertian.ies",
         {{"kind", "photometry"},
          {"format", "IES IESNA:LM-63-2002"},
          {"lamps", "1"},
          {"lamp_flux_lm", "2000.0"}}},
        {samples + "office-louvre-batten.ldt", {{"kind", "photometry"}, {"format", "EULUMDAT"}}},
        // Without results: the reflection passes a calculation of it runs, as its header asks.
        {samples + "office.txt",
         {{"kind", "project (plain text)"}, {"reflection_passes", "3"}, {"results", "no"}}},
        {data + "/photometry/batten.tml", {{"kind", "photometry"}, {"format", "CIBSE TM14"}}},
        {data + "/photometry/lm63-1986.ies", {{"kind", "photometry"}, {"format", "IES LM-63-1986"}}},
        {(d / "room.ies").string(),
         {{"kind", "project (plain text)"},
          {"format_level", "29"},
          {"faces", "6"},
          {"holes", "1"},
          {"luminaires", "2"},
          {"objects", "1"}}},
        {project,
         {{"kind", "project (binary)"},
          {"format_level", "29"},
          {"faces", "1"},
          {"luminaires", "0"},
          {"results", "no"}}},
        {(d / "two.txc").string(),
         {{"kind", "catalogue (plain text)"}, {"format_level", "29"}, {"luminaires", "2"}}},
        {(d / "two.srg").string(),
         {{"kind", "catalogue (binary)"}, {"format_level", "29"}, {"luminaires", "2"}}},
        {data + "/info/three-entities.dxf",
         {{"kind", "DXF"}, {"entities", "3"}, {"body_model_entities", "2"}}},
        {data + "/info/binary.dxf", {{"kind", "DXF (binary)"}}},
        {data + "/info/two-cities.txt",
         {{"kind", "places"}, {"cities", "2"}, {"first_city", "Default site (Rome, Italy)"}}},
        {(d / "empty.dat").string(), {{"kind", "empty"}}},
        {std::string(QRV_SOURCE_DIR) + "/README.md", {{"kind", "unknown"}}},
    };
    std::string args = "info";
    for (const Case &c : cases)
        args += " " + quoted(c.path);
    const CliRun r = run(args);
    EXPECT_EQ(r.status, 0) << r.out;
    const std::vector<Block> blocks = blocksOf(r.out);
    ASSERT_EQ(blocks.size(), std::size(cases)) << r.out;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        SCOPED_TRACE(cases[i].path);
        EXPECT_EQ(valueOf(blocks[i], "file"), cases[i].path);
        EXPECT_EQ(valueOf(blocks[i], "error"), "(none)");
        for (const auto &[key, value] : cases[i].want)
            EXPECT_EQ(valueOf(blocks[i], key), value) << key;
    }
}

TEST_F(CliTest, InfoOnDamagedFilesSaysSoAndGoesOn) {
    TestDir dir("cli_info_bad");
    const std::filesystem::path d = dir.path();
    const std::string project = SaveFloorProject(d);
    std::string bytes;
    {
        std::ifstream in(project, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    WriteBytes(d / "cut.qrv", bytes.substr(0, 300));
    WriteBytes(d / "star", "*" + std::string(100, '\xff'));
    WriteBytes(d / "damaged.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\nten\n1\n");
    std::string noise(5000, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919u + 13u) % 251u);
    WriteBytes(d / "noise.bin", noise);
    WriteBytes(d / "version-only.txc", "QRVLvers\t29");
    WriteBytes(d / "noise.ies", noise); // a name does not make a photometric file
    // Photometric files cut short (named as nothing in particular: their start tells) and one with a
    // damaged header.
    const std::string samples = std::string(QRV_SOURCE_DIR) + "/resources/samples/";
    std::vector<std::string> cut;
    for (const char *sample : {"downlight-lambertian.ies", "office-louvre-batten.ldt"}) {
        std::ifstream in(samples + sample, std::ios::binary);
        const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const std::size_t tenths : {2u, 5u, 9u}) {
            cut.push_back(std::string(sample) + "." + std::to_string(tenths) + ".cut");
            WriteBytes(d / cut.back(), whole.substr(0, whole.size() * tenths / 10));
        }
    }
    std::filesystem::copy_file(std::string(QRV_TEST_DATA_DIR) + "/photometry/bad-isym5.ldt", d / "isym5.dat");
    // A places file cut inside its first city, and one cut inside its second (a record is 38 lines).
    {
        std::ifstream in(std::string(QRV_TEST_DATA_DIR) + "/info/two-cities.txt", std::ios::binary);
        std::string lines, line;
        for (int n = 0; n < 48 && std::getline(in, line); ++n) {
            lines += line + "\n";
            if (n == 9) WriteBytes(d / "cut-first-city.txt", lines);
        }
        WriteBytes(d / "cut-second-city.txt", lines);
    }
    std::filesystem::create_directory(d / "folder");
    // Text catalogues whose second block has a power below 0 W or one that is no number: the block
    // is refused, named with its line, as the catalogue window's Open refuses it.
    std::vector<std::pair<std::string, std::string>> refusedBlocks;
    {
        SORG s{};
        ASSERT_TRUE(Sorg_Init(&s));
        std::string format, error;
        ASSERT_NE(PhotFile_Load((samples + "downlight-lambertian.ies").c_str(), &s, &format, &error),
                  kPhotFileUnknown);
        const std::string head = "QRVLvers\t29" + Sorg_TXTstring(&s);
        for (const auto &[name, watts, says] :
             {std::tuple{"negative-power.txc", -20.0f, "the total power -20 W is out of range"},
              std::tuple{"nan-power.txc", std::nanf(""), "\"nan\" is not a finite number"}}) {
            s.Ewtot = watts;
            const std::string text = head + Sorg_TXTstring(&s);
            const std::size_t line =
                std::size_t(std::count(text.begin(), text.begin() + long(text.rfind("WTOT")), '\r')) + 1;
            WriteBytes(d / name, text);
            refusedBlocks.emplace_back(name, std::string(name) + ", line " + std::to_string(line) +
                                                 ": luminaire block 2: " + says);
        }
        Sorg_Flush(&s);
    }
    struct Case {
        std::string name, kind;
        std::string error; // a part of the error line, "" for none
    };
    std::vector<Case> cases = {
        {"cut.qrv", "project (binary)", "cut.qrv"},
        {"star", "project (binary)", "not a project file"},
        {"damaged.dxf", "DXF", "ENTITIES"},
        {"noise.bin", "unknown", ""},
        {"noise.ies", "unknown", ""},
        {"version-only.txc", "catalogue (plain text)", ""},
        {"isym5.dat", "photometry", "isym5.dat, line 3: symmetry indicator 5"},
        {"cut-first-city.txt", "places", "it is cut short inside city 1: its record has 10 of its 38 lines"},
        {"cut-second-city.txt", "places", "it is cut short inside city 2: its record has 10 of its 38 lines"},
    };
    for (const std::string &c : cut)
        cases.push_back({c, "photometry", c + ", line "});
    for (const auto &[name, says] : refusedBlocks)
        cases.push_back({name, "catalogue (plain text)", says});
    std::string args = "info";
    for (const auto &c : cases)
        args += " " + quoted((d / c.name).string());
    args += " " + quoted((d / "missing").string()) + " " + quoted((d / "folder").string());
    const CliRun r = run(args);
    EXPECT_EQ(r.status, 1);
    const std::vector<Block> blocks = blocksOf(r.out);
    ASSERT_EQ(blocks.size(), cases.size() + 2) << r.out;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(valueOf(blocks[i], "kind"), cases[i].kind);
        const std::string error = valueOf(blocks[i], "error");
        if (cases[i].error.empty()) {
            EXPECT_EQ(error, "(none)");
        } else {
            EXPECT_NE(error.find(cases[i].error), std::string::npos) << error;
        }
        // The refused blocks are counted as refused, not as luminaires.
        if (cases[i].name.find("power.txc") != std::string::npos) {
            EXPECT_EQ(valueOf(blocks[i], "luminaires"), "1");
            EXPECT_EQ(valueOf(blocks[i], "refused"), "1");
        }
    }
    // A name that is no file is named as every command names it.
    EXPECT_EQ(valueOf(blocks[cases.size()], "error"), (d / "missing").string() + " does not exist");
    EXPECT_EQ(valueOf(blocks[cases.size() + 1], "error"), (d / "folder").string() + " is not a regular file");
}

// A binary catalogue or a DXF drawing cut short cannot be read whole: info says so with error: and
// exits 1, and the catalogue export refuses it even for a row that lies whole before the cut.
TEST_F(CliTest, InfoAndTheCatalogueExportRefuseFilesCutShort) {
    TestDir dir("cli_info_cut");
    const std::filesystem::path d = dir.path();
    const auto readAll = [](const std::string &path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::string catalogue = readAll(std::string(QRV_TEST_DATA_DIR) + "/dialogs/luminaires.srg");
    ASSERT_EQ((catalogue.size() - kCatalogueHeaderSize) % kCatalogueRecordSize, 0u);
    ASSERT_GE(catalogue.size(), kCatalogueHeaderSize + 2 * kCatalogueRecordSize);
    // Within the header, within the first record, within the second (the first whole), one byte short.
    for (const std::size_t cut : {std::size_t{100}, std::size_t{4978},
                                  kCatalogueHeaderSize + kCatalogueRecordSize + 100, catalogue.size() - 1}) {
        SCOPED_TRACE(cut);
        const std::filesystem::path srg = d / "cut.srg", ies = d / "row1.ies";
        WriteBytes(srg, catalogue.substr(0, cut));
        if (cut >= kCatalogueHeaderSize) { // a shorter start is no catalogue at all
            const CliRun info = run("info " + quoted(srg.string()));
            EXPECT_EQ(info.status, 1) << info.out;
            EXPECT_NE(info.out.find("kind: catalogue (binary)\n"), std::string::npos) << info.out;
            EXPECT_NE(info.out.find("error: it is cut short"), std::string::npos) << info.out;
        }
        const CliRun exported =
            run("catalogue export " + quoted(srg.string()) + " --rows 1 --ies " + quoted(ies.string()));
        EXPECT_EQ(exported.status, 1) << exported.out;
        EXPECT_FALSE(std::filesystem::exists(ies));
    }
    // A whole record's length appended, of zeros or of random bytes, is a record that holds no
    // luminaire: the catalogue is damaged, not one luminaire longer, and the export refuses it too.
    std::string noise(kCatalogueRecordSize, '\0');
    uint32_t x = 12345;
    for (char &c : noise)
        c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
    const std::pair<std::string, std::string> appended[] = {
        {std::string(kCatalogueRecordSize, '\0'), "the lamp count 0, outside 1 to 1000000"},
        {noise, "holds no luminaire"}};
    const std::string lastRow =
        std::to_string((catalogue.size() - kCatalogueHeaderSize) / kCatalogueRecordSize + 1);
    for (const auto &[tail, why] : appended) {
        const std::filesystem::path srg = d / "appended.srg", ies = d / "appended.ies";
        WriteBytes(srg, catalogue + tail);
        const CliRun info = run("info " + quoted(srg.string()));
        EXPECT_EQ(info.status, 1) << info.out;
        EXPECT_NE(info.out.find("error: row " + lastRow + " (from byte " + std::to_string(catalogue.size()) +
                                ") holds no luminaire"),
                  std::string::npos)
            << info.out;
        EXPECT_NE(info.out.find(why), std::string::npos) << info.out;
        const CliRun exported = run("catalogue export " + quoted(srg.string()) + " --rows " + lastRow +
                                    " --ies " + quoted(ies.string()));
        EXPECT_EQ(exported.status, 1) << exported.out;
        EXPECT_FALSE(std::filesystem::exists(ies));
    }
    // The whole catalogue is read and exported as before.
    WriteBytes(d / "whole.srg", catalogue);
    EXPECT_EQ(run("info " + quoted((d / "whole.srg").string())).status, 0);
    EXPECT_EQ(run("catalogue export " + quoted((d / "whole.srg").string()) + " --rows 1 --ies " +
                  quoted((d / "whole.ies").string()))
                  .status,
              0);

    // A drawing cut after its entities, inside them, and before its EOF line.
    const std::string dxf = readAll(std::string(QRV_TEST_DATA_DIR) + "/info/three-entities.dxf");
    for (const std::size_t cut : {dxf.rfind("0\nENDSEC"), dxf.rfind("0\nEOF"), dxf.rfind("EOF"),
                                  dxf.find("0\n", dxf.find("ENTITIES") + 10)}) {
        SCOPED_TRACE(cut);
        ASSERT_NE(cut, std::string::npos);
        WriteBytes(d / "cut.dxf", dxf.substr(0, cut));
        const CliRun info = run("info " + quoted((d / "cut.dxf").string()));
        EXPECT_EQ(info.status, 1) << info.out;
        EXPECT_NE(info.out.find("kind: DXF\n"), std::string::npos) << info.out;
        EXPECT_NE(info.out.find("error: the drawing ends before its end marker"), std::string::npos)
            << info.out;
    }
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
    // The view's framing at half its size: the floor's far edge (y = 300 cm, 150 cm from the
    // middle at 1000 cm) runs across the picture at row 100 + 150 x 250 / 1000.
    const RGBColor edge = picture.at(150, 137);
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
        {"render " + quoted(project) + " --out " + quoted(refused + ".png") + " --size 0x20", 2},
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
    // A project without a view of its own (the calculation scenes store none): the import keeps the
    // start-up view in place of a port that cannot be drawn, and every standard view, taken whole
    // from the 3D-view settings, shows the box.
    const std::string box = quoted(std::string(QRV_TEST_DATA_DIR) + "/scenes/calc_closed_box.txt");
    EXPECT_EQ(run("render " + box + " --out " + quoted(png) + " --size 320x200").status, 0);
    EXPECT_GT(DrawnPixels(png), 100);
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

// The columns of a picture holding the colour (first, last); (-1, -1) when none does.
std::pair<int, int> ColumnsIn(const std::string &path, const RGBColor &c) {
    platform::ImagePixels picture;
    std::pair<int, int> span{-1, -1};
    if (!platform::readImage(path, picture)) return span;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const RGBColor p = picture.at(x, y);
            if (p.red != c.red || p.green != c.green || p.blue != c.blue) continue;
            if (span.first < 0 || x < span.first) span.first = x;
            span.second = std::max(span.second, x);
        }
    return span;
}

std::string PdfText(const std::string &pdf, const std::string &txt) {
    if (std::system(("pdftotext -raw '" + pdf + "' '" + txt + "'").c_str()) != 0) return "(pdftotext failed)";
    std::ifstream in(txt);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(CliTest, RenderKeepsTheFramingAtALargerSize) {
    TestDir dir("cli_render_size");
    const std::string project = SaveFloorProject(dir.path());
    const std::string own = (dir.path() / "own.png").string(), twice = (dir.path() / "twice.png").string();
    ASSERT_EQ(run("render " + quoted(project) + " --out " + quoted(own)).status, 0);
    ASSERT_EQ(run("render " + quoted(project) + " --out " + quoted(twice) + " --size 1200x800").status, 0);
    // The floor's outline (palette yellow) spans 200 pixels in the 600 x 400 view, 400 at twice the size.
    const RGBColor yellow{0xFFFF, 0xFFFF, 0};
    const std::pair<int, int> a = ColumnsIn(own, yellow), b = ColumnsIn(twice, yellow);
    EXPECT_NEAR(a.second - a.first, 200, 2);
    EXPECT_NEAR(b.second - b.first, 400, 2);
    EXPECT_NEAR(b.first, 2 * a.first, 2);
}

TEST_F(CliTest, RenderShowsTheResultsPaintedOrThePlanOfTheSample) {
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftotext is not installed";
    TestDir dir("cli_render_results");
    const std::string office = std::string(QRV_SOURCE_DIR) + "/resources/samples/office.txt";
    const std::string saved = (dir.path() / "office.qrv").string();
    ASSERT_EQ(run("calc " + quoted(office) + " --save " + quoted(saved)).status, 0);

    // After the calculation the painted view with its false-colour legend is the default picture.
    // Its scale is that of the results (the sample brings 600 lux): its top S lies at or above the
    // brightest surface (the work plane, 575 lux), and the six boxes run 1-S/6 ... up to S.
    const std::string painted = (dir.path() / "painted.pdf").string();
    ASSERT_EQ(run("render " + quoted(saved) + " --out " + quoted(painted)).status, 0);
    const std::string legend = PdfText(painted, (dir.path() / "painted.txt").string());
    const std::size_t top = legend.find(">");
    ASSERT_NE(top, std::string::npos) << legend;
    const int S = std::atoi(legend.c_str() + legend.find_first_of("0123456789", top));
    EXPECT_GE(S, 575) << legend;
    EXPECT_LT(S, 1000) << legend;
    const std::string first = "1-" + std::to_string(static_cast<int>(static_cast<float>(S) / 6.0f));
    const std::string last = "-" + std::to_string(S);
    for (const std::string &box : {first, last})
        EXPECT_NE(legend.find(box), std::string::npos) << box << " in " << legend;
    const std::string lines = (dir.path() / "lines.pdf").string();
    ASSERT_EQ(run("render " + quoted(saved) + " --picture lines --out " + quoted(lines)).status, 0);
    EXPECT_EQ(PdfText(lines, (dir.path() / "lines.txt").string()).find(first), std::string::npos);

    // The plan of everything in the plane of the work plane (face 7), fitted to its drawing:
    // luminaire labels, ruler and scale stay text.
    const std::string plan = (dir.path() / "plan.pdf").string();
    CliRun r =
        run("render " + quoted(saved) + " --picture plan --view 0 --out " + quoted(plan) + " --size 800x600");
    ASSERT_EQ(r.status, 0);
    const std::string text = PdfText(plan, (dir.path() / "plan.txt").string());
    for (const char *label : {"1A", "4A", "f#7-sc.1:", "550"})
        EXPECT_NE(text.find(label), std::string::npos) << label << " in " << text;
    EXPECT_EQ(run("render " + quoted(saved) + " --picture shaded --out " + quoted(plan)).status, 2);
}

} // namespace

namespace {

// A calculation that lights nothing (a room built without luminaires) says so on standard error,
// and a lit one does not.
TEST_F(CliTest, ACalculationThatLightsNothingSaysSoOnStandardError) {
    const std::string params = (appDir_.path() / "room.params").string();
    const std::string project = (appDir_.path() / "dark.qrv").string();
    { std::ofstream(params) << "length = 500\nwidth = 400\nheight = 300\n"; }
    ASSERT_EQ(run("wizard room " + quoted(params) + " --save " + quoted(project)).status, 0);
    const auto stderrOf = [&](const std::string &file) {
        const std::string log = (appDir_.path() / "calc.err").string();
        run("calc " + quoted(file) + " --passes 1", "", log);
        std::ifstream in(log);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    EXPECT_NE(stderrOf(project).find("no light reached any surface"), std::string::npos);
    EXPECT_EQ(
        stderrOf(std::string(QRV_SOURCE_DIR) + "/resources/samples/office.txt").find("no light reached"),
        std::string::npos);
}

} // namespace
