// quorvel-cli calc as scripts use it: a closed box saved here as a project file is calculated by
// the real executable, whose lines give the passes, every face and the surfaces' mean (which must
// meet the box's inter-reflection invariant); the results it saves open again; and what it
// refuses exits with an error line or a usage error.
#include "../calc/scene_build.h"
#include "cli_run.h"
#include "../elementi/model_fixture.h"
#include "../support/test_tempdir.h"
#include "calc/calcclose.h"
#include "calc/calcsettings.h"
#include "calc/callight.h"
#include "calc/resultgrids.h"
#include "persist/projectfile.h"
#include "persist/textproject.h"
#include "shell/layers.h"
#include "platform/localized.h"
#include "platform/savefile.h"
#include "results/modemap.h"

#include <gtest/gtest.h>

#include <fstream>

#include <cctype>
#include <charconv>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <utility>
#include <vector>

namespace {

class CliCalcTest : public ModelTest {
protected:
    // Runs the calc command; its standard error (the progress) goes to the file `progress` when
    // given.
    CliRun run(const std::string &args, const std::string &progress = "") {
        return cli("calc " + args, progress);
    }
    // Runs any command line of the program.
    CliRun cli(const std::string &args, const std::string &progress = "") {
        const std::string command = "QUORVEL_APP_DIR=" + quoted(appDir_.path().string()) + " " +
                                    quoted(QRV_CLI_PATH) + " " + args + " 2>" +
                                    (progress.empty() ? std::string("/dev/null") : quoted(progress));
        return RunCommandLine(command);
    }

    static std::string value(const CliRun &r, const std::string &key) { return CliValue(r, key); }
    static double number(const std::string &text) {
        double v = -1.0;
        std::from_chars(text.data(), text.data() + text.size(), v);
        return v;
    }

    // The closed box of the calculation tests as a project file: 6 x 4 x 3 m in 50 cm cells,
    // reflectance 0.5, 10,000 lm isotropic, the luminaires switched on.
    std::string saveBox() {
        scene::Box(600, 400, 300, 50, 50, 50, 157);
        scene::Luminaire({300, 200, 250}, 10000.0f);
        SorgON[kSorgONLuminaires] = kSourceOn;
        const std::string path = (dir_.path() / "box.qrv").string();
        OpnFileRef = path;
        EXPECT_EQ(Save(), 0) << ProjectFile_LastError();
        return path;
    }

    TestDir appDir_{"cli_calc_app"};
    TestDir dir_{"cli_calc"};
};

TEST_F(CliCalcTest, CalculatesAProjectAndPrintsItsFaces) {
    const std::string box = saveBox();
    const std::string saved = (dir_.path() / "lit.qrv").string();
    const CliRun r = run(quoted(box) + " --passes 11 --threads 2 --save " + quoted(saved));
    ASSERT_EQ(r.status, 0);
    const char *keys[] = {"file",   "faces",    "cells",   "minifaces",
                          "passes", "residual", "threads", "elapsed_s"};
    ASSERT_GE(r.lines.size(), std::size(keys) + 7);
    for (std::size_t i = 0; i < std::size(keys); ++i)
        EXPECT_EQ(r.lines[i].substr(0, r.lines[i].find(':')), keys[i]);
    EXPECT_EQ(value(r, "faces"), "6");
    EXPECT_EQ(value(r, "cells"), "432");
    EXPECT_EQ(value(r, "passes"), "11");
    EXPECT_EQ(value(r, "threads"), "2");
    // Six faces of 12 x 8, 12 x 6 or 8 x 6 cells, each line with its figures.
    int faces = 0;
    for (const std::string &l : r.lines)
        if (l.rfind("face ", 0) == 0) {
            ++faces;
            EXPECT_NE(l.find(": use 0 cells "), std::string::npos) << l;
            EXPECT_NE(l.find(" mean_lx "), std::string::npos) << l;
        }
    EXPECT_EQ(faces, 6);
    const double invariant = 10000 / (2.0 * (6 * 4 + 6 * 3 + 4 * 3) * (1 - scene::Reflectance(157)));
    EXPECT_NEAR(number(value(r, "surfaces_mean_lx")), invariant, invariant * 0.01);

    // The saved project holds the results.
    ASSERT_EQ(DoOpen(saved), 1) << ProjectFile_LastError();
    EXPECT_EQ(NReflex, 12);
    EXPECT_GE(FaceMaskDim, 432);

    // Calculating the finished project again adds no pass: its stored pass count is where its
    // last run was to stop.
    const CliRun again = run(quoted(saved));
    ASSERT_EQ(again.status, 0);
    EXPECT_EQ(value(again, "passes"), "11");
    EXPECT_EQ(value(again, "surfaces_mean_lx"), value(r, "surfaces_mean_lx"));

    // Saved by that run, as text or as a project, it keeps its pass count: the text copy
    // calculates its ten reflection passes again, and the project copy differs in no field.
    const std::string text = (dir_.path() / "copy.txt").string();
    const std::string copy = (dir_.path() / "copy.qrv").string();
    ASSERT_EQ(run(quoted(saved) + " --save " + quoted(text)).status, 0);
    ASSERT_EQ(run(quoted(saved) + " --save " + quoted(copy)).status, 0);
    const CliRun fromText = run(quoted(text));
    ASSERT_EQ(fromText.status, 0);
    EXPECT_EQ(value(fromText, "passes"), "11");
    ResetAllModelState();
    ASSERT_EQ(DoOpen(copy), 1) << ProjectFile_LastError();
    EXPECT_EQ(NReflex, 12);
    EXPECT_EQ(MaxNReflex, 12);
}

// A project calculated with a face selected holds results of that face alone: info says they are
// partial, and a bare calc calculates the whole project again with the passes it asked for, to
// the figures of a project that was never calculated.
TEST_F(CliCalcTest, PartialResultsAreSaidSoAndCalculatedAgain) {
    const std::string box = saveBox();
    const CliRun fresh = run(quoted(box) + " --passes 3");
    ASSERT_EQ(fresh.status, 0);
    Select(kKindFace, {1});
    CalcRunOptions options;
    options.passes = 3;
    options.allowSave = false;
    ASSERT_EQ(CalLight(SilentCalcMonitor(), options).status, CalcRunStatus::kDone);
    ASSERT_TRUE(CalcResults_Partial());
    const std::string partial = (dir_.path() / "partial.qrv").string();
    OpnFileRef = partial;
    ASSERT_EQ(Save(), 0) << ProjectFile_LastError();

    const CliRun info = cli("info " + quoted(partial));
    ASSERT_EQ(info.status, 0);
    EXPECT_EQ(value(info, "results"), "partial");
    EXPECT_EQ(value(info, "reflection_passes"), "3");
    const std::string whole = (dir_.path() / "whole.qrv").string();
    const CliRun again = run(quoted(partial) + " --save " + quoted(whole));
    ASSERT_EQ(again.status, 0) << value(again, "error");
    EXPECT_EQ(value(again, "passes"), "3");
    EXPECT_EQ(value(again, "surfaces_mean_lx"), value(fresh, "surfaces_mean_lx"));
    int faces = 0;
    for (const std::string &l : again.lines) {
        if (l.rfind("face ", 0) != 0) continue;
        ++faces;
        const std::size_t at = l.find(" mean_lx ");
        ASSERT_NE(at, std::string::npos) << l;
        EXPECT_GT(number(l.substr(at + 9, l.find(' ', at + 9) - at - 9)), 0.0) << l;
    }
    EXPECT_EQ(faces, 6);
    EXPECT_EQ(value(cli("info " + quoted(whole)), "results"), "yes");
}

// A calculated project changed from the command line (a drawing imported into it, a project
// merged into it) or saved changed with its results kept (the desktop's Option key): its results
// go with the change, and it asks for the passes it was calculated with. info says so, the report
// has no figures to give, and a bare calc gives the figures of a fresh calculation of the changed
// model (before: the old results were kept, and a bare calc ran no reflection pass at all).
TEST_F(CliCalcTest, AChangedCalculatedProjectDiscardsItsResultsAndKeepsItsPasses) {
    const auto at = [this](const std::string &name) { return (dir_.path() / name).string(); };
    // The panels of a project to merge: ten 50 x 60 cm faces hanging at 150 cm.
    for (int k = 0; k < 10; ++k)
        scene::Rect({20.0f + 58.0f * k, 170, 150}, {50, 0, 0}, {0, 60, 0}, 25, 25, 157);
    OpnFileRef = at("part.qrv");
    ASSERT_EQ(Save(), 0) << ProjectFile_LastError();
    ResetAllModelState();
    // New faces, those a drawing makes too, take 25 cm cells.
    Face[0].grid0 = Face[0].grid1 = 25;
    const std::string box = saveBox();
    ASSERT_EQ(run(quoted(box) + " --passes 3 --save " + quoted(at("lit.qrv"))).status, 0);
    // The same panels as a drawing of ten closed polylines, one unit a centimetre.
    {
        std::ofstream dxf(at("panels.dxf"));
        dxf << "0\nSECTION\n2\nENTITIES\n";
        for (int k = 0; k < 10; ++k) {
            const int x = 20 + 58 * k, y = 170;
            dxf << "0\nPOLYLINE\n8\npanels\n66\n1\n70\n1\n";
            for (const auto &[px, py] : {std::pair{x, y}, {x + 50, y}, {x + 50, y + 60}, {x, y + 60}})
                dxf << "0\nVERTEX\n8\npanels\n10\n" << px << "\n20\n" << py << "\n30\n150\n";
            dxf << "0\nSEQEND\n";
        }
        dxf << "0\nENDSEC\n0\nEOF\n";
    }
    const std::string panels = quoted(at("panels.dxf")) + " --scale 1";

    // The desktop's Option key keeps results over an edit: a face added to the calculated box and
    // saved with its results; and the same model saved without them.
    ResetAllModelState();
    ASSERT_EQ(DoOpen(at("lit.qrv")), 1) << ProjectFile_LastError();
    ASSERT_EQ(NReflex, 4);
    scene::Rect({20, 170, 150}, {50, 0, 0}, {0, 60, 0}, 25, 25, 157);
    OpnFileRef = at("kept.qrv");
    ASSERT_EQ(Save(), 0) << ProjectFile_LastError();
    EraseVectors();
    OpnFileRef = at("kept-fresh.qrv");
    ASSERT_EQ(Save(), 0) << ProjectFile_LastError();

    const auto faceLines = [](const CliRun &r) {
        std::vector<std::string> lines;
        for (const std::string &l : r.lines)
            if (l.rfind("face ", 0) == 0) lines.push_back(l);
        return lines;
    };
    // Each change of the calculated box (BOX: the box without results, LIT: calculated), the
    // first made by the command on LIT, the second on BOX (the fresh model).
    struct Change {
        std::string name, command;
    };
    for (const Change &c : {
             Change{"imported", "import BOX " + panels + " --save OUT"},
             Change{"merged", "import BOX " + quoted(at("part.qrv")) + " --save OUT"},
             Change{"kept", ""},
         }) {
        SCOPED_TRACE(c.name);
        const std::string out = at(c.name + ".qrv"), fresh = at(c.name + "-fresh.qrv");
        if (!c.command.empty()) {
            for (const auto &[from, to] : {std::pair{at("lit.qrv"), out}, {box, fresh}}) {
                std::string command = c.command;
                command.replace(command.find("BOX"), 3, quoted(from));
                command.replace(command.find("OUT"), 3, quoted(to));
                const CliRun changed = cli(command);
                ASSERT_EQ(changed.status, 0);
                EXPECT_EQ(value(changed, "faces"), "16");
                if (from != box) {
                    EXPECT_EQ(value(changed, "results").rfind("discarded", 0), 0u)
                        << value(changed, "results");
                }
            }
            // The file holds the changed model without results, asking for three passes.
            ResetAllModelState();
            ASSERT_EQ(DoOpen(out), 1) << ProjectFile_LastError();
            EXPECT_EQ(NReflex, 0);
            EXPECT_EQ(FaceMaskDim, -1);
            EXPECT_EQ(MaxNReflex, 3);
        }
        const CliRun info = cli("info " + quoted(out));
        EXPECT_EQ(value(info, "results"), "no");
        EXPECT_EQ(value(info, "reflection_passes"), "3");
        const std::string report = at(c.name + ".txt");
        ASSERT_EQ(cli("report " + quoted(out) + " --out " + quoted(report)).status, 0);
        std::ifstream in(report);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text.find("Quality of the lighting"), std::string::npos);
        EXPECT_EQ(text.find(" lux"), std::string::npos);
        // A bare calc runs the three passes and gives the figures of the fresh model's.
        const CliRun calc = run(quoted(out)), expected = run(quoted(fresh) + " --passes 3");
        ASSERT_EQ(calc.status, 0) << value(calc, "error");
        ASSERT_EQ(expected.status, 0) << value(expected, "error");
        EXPECT_EQ(value(calc, "passes"), "3");
        EXPECT_FALSE(faceLines(expected).empty());
        EXPECT_EQ(faceLines(calc), faceLines(expected));
    }
}

// The disk that is to take the results must hold the project with its result grids, not the
// project as it was opened: the check runs once the grids stand, before the direct component and
// the passes, and a disk one byte short ends the run before any light is calculated.
TEST_F(CliCalcTest, TheRoomCheckCountsTheResultGridsBeforeThePasses) {
    const std::string box = saveBox();
    const std::string target = (dir_.path() / "lit.qrv").string();
    const uint64_t bare = ProjectFile_Size();
    // The size with results, as the run makes them (the grids' size does not depend on the passes).
    CalcRunOptions options;
    options.passes = 1;
    options.allowSave = false;
    ASSERT_EQ(CalLight(SilentCalcMonitor(), options).status, CalcRunStatus::kDone);
    const uint64_t withResults = ProjectFile_Size();
    ASSERT_GT(withResults, bare + 10000) << "432 cells of results";
    const struct {
        int64_t free;
        CalcRunStatus status;
    } cases[] = {
        {int64_t(bare), CalcRunStatus::kNoRoom}, // room for the project as opened: not enough
        {int64_t(withResults) - 1, CalcRunStatus::kNoRoom},
        {int64_t(withResults), CalcRunStatus::kDone},
    };
    options.roomFor = target;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.free);
        ASSERT_EQ(DoOpen(box), 1) << ProjectFile_LastError();
        ASSERT_EQ(NReflex, 0);
        SaveFile_SetFreeSpaceQuery([&](const std::string &) { return c.free; });
        const CalcRunResult r = CalLight(SilentCalcMonitor(), options);
        SaveFile_SetFreeSpaceQuery(nullptr);
        EXPECT_EQ(r.status, c.status) << r.message;
        if (c.status == CalcRunStatus::kNoRoom) {
            EXPECT_EQ(NReflex, 0) << "no light calculated";
            EXPECT_NE(r.message.find(target + " cannot be written"), std::string::npos) << r.message;
            EXPECT_NE(r.message.find("the project needs at least " + std::to_string(withResults) +
                                     " bytes and " + std::to_string(c.free) + " are free"),
                      std::string::npos)
                << r.message;
        } else {
            EXPECT_EQ(NReflex, 2);
        }
    }
}

TEST_F(CliCalcTest, ADirectOnlyRunSaysWhatItDidAndEndsItsProgress) {
    const std::string box = saveBox();
    const std::string progress = (dir_.path() / "progress.txt").string();
    const CliRun r = run(quoted(box) + " --passes 0 --threads 100000", progress);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(value(r, "passes"), "0");
    // All the light is still unshot before the first reflection pass: no residual yet.
    EXPECT_EQ(value(r, "residual"), "none (no reflection pass)");
    // The workers that ran, not the number asked for: no more than there are receiver tiles.
    const double threads = number(value(r, "threads"));
    EXPECT_GE(threads, 1.0);
    EXPECT_LT(threads, 1000.0);
    // The direct stage's progress reaches its end, and a closing line follows.
    std::vector<std::string> lines;
    std::FILE *f = std::fopen(progress.c_str(), "r");
    ASSERT_NE(f, nullptr);
    char buf[512];
    while (std::fgets(buf, sizeof buf, f) != nullptr)
        lines.emplace_back(buf);
    std::fclose(f);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "Direct light: 100%\n");
    EXPECT_EQ(lines.back().rfind("Calculation completed in ", 0), 0u) << lines.back();
}

// A project calculated and saved as plain text (which carries no results) comes back as it went
// out: read back, it asks for the reflection passes it was calculated with, no more, and gives the
// same figures; saved again as text it still does.
TEST_F(CliCalcTest, APlainTextProjectSavedAfterItsCalculationCalculatesAlikeWhenReadBack) {
    const std::string box = std::string(QRV_TEST_DATA_DIR) + "/scenes/calc_closed_box.txt";
    const std::string text = (dir_.path() / "box.txt").string();
    const CliRun first = run(quoted(box) + " --passes 3 --save " + quoted(text));
    ASSERT_EQ(first.status, 0);
    EXPECT_EQ(value(first, "passes"), "3");
    const auto faceLines = [](const CliRun &r) {
        std::vector<std::string> lines;
        for (const std::string &l : r.lines)
            if (l.rfind("face ", 0) == 0 || l.rfind("surfaces_mean_lx", 0) == 0) lines.push_back(l);
        return lines;
    };
    const std::string again = (dir_.path() / "again.txt").string();
    const CliRun back = run(quoted(text) + " --save " + quoted(again));
    ASSERT_EQ(back.status, 0) << value(back, "error");
    EXPECT_EQ(value(back, "passes"), "3");
    EXPECT_EQ(faceLines(back), faceLines(first));
    EXPECT_EQ(faceLines(back).size(), 7u);
    const CliRun third = run(quoted(again));
    ASSERT_EQ(third.status, 0);
    EXPECT_EQ(value(third, "passes"), "3");
    EXPECT_EQ(faceLines(third), faceLines(first));
}

// The plain-text form lays out the cells of the binary form. A face's plane origin has no field in
// the text, and builders put it elsewhere than the outline's first corner (the room wizard at the
// centroid, the road wizard half a cell beside the road's centre): the same project calculated
// from its .qrv and from the .txt written of it gives the same cells, faces and road figures, for
// the samples and the room and road wizards' projects.
TEST_F(CliCalcTest, TheTextFormGivesTheCellsAndFiguresOfTheBinaryForm) {
    const auto params = [this](const char *name, const std::string &text) {
        const std::string path = (dir_.path() / name).string();
        std::FILE *f = std::fopen(path.c_str(), "wb");
        std::fputs(text.c_str(), f);
        std::fclose(f);
        return path;
    };
    const std::string samples = std::string(QRV_SOURCE_DIR) + "/resources/samples/";
    const std::string room = params("room.par", "length=800\nwidth=600\nheight=300\n");
    const std::string road =
        params("road.par", "layout = 0\nlanes = 2\nlane_width = 350\nspacing = 2500\n"
                           "height = 1000\nluminaire = " +
                               std::string(QRV_TEST_DATA_DIR) + "/photometry/lm63-1995-quadrant.ies\n");
    const struct {
        const char *what;
        std::string make; // writes the project `made`
    } cases[] = {
        {"office sample", "calc " + quoted(samples + "office.txt") + " --passes 0 --save "},
        {"room with a window sample", "calc " + quoted(samples + "room-window.txt") + " --passes 0 --save "},
        {"room wizard", "wizard room " + quoted(room) + " --save "},
        {"road wizard", "wizard road " + quoted(road) + " --save "},
    };
    // Every line but the file's name and what depends on the machine.
    const auto figures = [](const CliRun &r) {
        std::vector<std::string> lines;
        for (const std::string &l : r.lines)
            if (l.rfind("file:", 0) != 0 && l.rfind("elapsed_s:", 0) != 0 && l.rfind("threads:", 0) != 0)
                lines.push_back(l);
        return lines;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string made = (dir_.path() / "made.qrv").string();
        const std::string text = (dir_.path() / "made.txt").string();
        ASSERT_EQ(cli(c.make + quoted(made)).status, 0);
        const CliRun binary = run(quoted(made) + " --passes 1 --threads 2 --save " + quoted(text));
        ASSERT_EQ(binary.status, 0) << value(binary, "error");
        const CliRun fromText = run(quoted(text) + " --threads 2");
        ASSERT_EQ(fromText.status, 0) << value(fromText, "error");
        EXPECT_EQ(value(fromText, "passes"), "1");
        EXPECT_EQ(figures(fromText), figures(binary));
        EXPECT_GT(figures(binary).size(), 6u);
    }
}

// A face without a grid in the resolution in force (its step 0) is read from either form, and its
// calculation is refused with a message naming the file and the face with its layer; the same
// face with a step in force calculates.
TEST_F(CliCalcTest, AFaceWithoutAGridIsRefusedNamingTheFileAndTheFace) {
    scene::Box(600, 400, 300, 50, 50, 50, 157);
    scene::Luminaire({300, 200, 250}, 10000.0f);
    SorgON[kSorgONLuminaires] = kSourceOn;
    std::strcpy(LyerName[1], "Walls");
    Face[3].layer = 1;
    Face[3].grid0 = 0;
    Face[3].grid1 = 0;
    const std::string project = (dir_.path() / "box.qrv").string();
    const std::string text = (dir_.path() / "box.txt").string();
    OpnFileRef = project;
    ASSERT_EQ(Save(), 0) << ProjectFile_LastError();
    ASSERT_EQ(TEXT_Export(text), noErr);
    for (const std::string &file : {project, text}) {
        SCOPED_TRACE(file);
        const CliRun r = run(quoted(file));
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(value(r, "error"),
                  "The calculation was not run: " + std::filesystem::path(file).filename().string() +
                      ": face 3 (layer \"Walls\") has no calculation grid: its grid step grid0 "
                      "is 0 cm; give it a step between 1 and 32767 cm.");
    }
    Face[3].grid0 = 50;
    ASSERT_EQ(Save(), 0) << ProjectFile_LastError();
    ASSERT_EQ(TEXT_Export(text), noErr);
    EXPECT_EQ(run(quoted(project) + " --passes 0").status, 0);
    EXPECT_EQ(run(quoted(text) + " --passes 0").status, 0);
}

// A scene in the plain-text format: the closed box of the calculation tests.
TEST_F(CliCalcTest, CalculatesAPlainTextProject) {
    const CliRun r = run(quoted(std::string(QRV_TEST_DATA_DIR) + "/scenes/calc_closed_box.txt"));
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(value(r, "passes"), "11"); // the project's own number
    const double invariant = scene::kBoxFlux / (scene::kBoxArea * (1 - scene::Reflectance(scene::kHalfGrey)));
    EXPECT_NEAR(number(value(r, "surfaces_mean_lx")), invariant, invariant * 0.005);
}

// The figures after each name of a "key: name value name value ..." line.
std::map<std::string, double> figures(const std::string &text) {
    std::map<std::string, double> out;
    std::string name;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t end = std::min(text.find(' ', i), text.size());
        const std::string word = text.substr(i, end - i);
        if (name.empty()) {
            name = word;
        } else {
            double v = 0.0;
            std::from_chars(word.data(), word.data() + word.size(), v);
            out[name] = v;
            name.clear();
        }
        i = end + 1;
    }
    return out;
}

TEST_F(CliCalcTest, ARoadProjectPrintsItsRoadAndObserverFigures) {
    // A 10 m road face under a luminaire 3 m high, one observer 6 m before it at 1.5 m.
    CliRun r = run(quoted(std::string(QRV_TEST_DATA_DIR) + "/scenes/calc_road.txt"));
    ASSERT_EQ(r.status, 0);
    std::map<std::string, double> road = figures(value(r, "road"));
    EXPECT_EQ(road["face"], 1.0);
    EXPECT_GT(road["mean_cd_m2"], 0.0);
    EXPECT_LE(road["min_lx"], road["mean_lx"]);
    EXPECT_LE(road["mean_lx"], road["max_lx"]);
    EXPECT_NEAR(road["uo_percent"], 100.0 * road["min_cd_m2"] / road["mean_cd_m2"], 0.2);
    EXPECT_GT(road["ul_percent"], 0.0);
    EXPECT_LE(road["ul_percent"], 100.0);
    std::map<std::string, double> observer = figures(value(r, "observer 1"));
    EXPECT_GT(observer["veil_cd_m2"], 0.0);
    EXPECT_GT(observer["ti_percent"], 0.0);
    EXPECT_GT(observer["mean_cd_m2"], 0.0);
    // A project without a road prints none.
    r = run(quoted(std::string(QRV_TEST_DATA_DIR) + "/scenes/calc_point_source.txt"));
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(value(r, "road"), "");
    EXPECT_EQ(value(r, "observer 1"), "");
}

TEST_F(CliCalcTest, RefusalsReportAnErrorOrTheUsage) {
    const std::string box = saveBox();
    // A pipe is not replaced by the saved project: the save is refused and the pipe stays.
    const std::string pipe = (dir_.path() / "pipe.qrv").string();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    struct Case {
        std::string args;
        int status;
        const char *says = ""; // a part of the error line
    };
    const Case cases[] = {
        {quoted((dir_.path() / "missing.qrv").string()), 1},
        {quoted(box) + " --save " + quoted((dir_.path() / "no" / "such" / "folder.qrv").string()), 1,
         "folder of the file does not exist (error -120)"},
        {quoted(box) + " --save " + quoted(pipe), 1, "not of a file"},
        {quoted(box) + " --save ''", 2},
        {"", 2},
        {quoted(box) + " --passes", 2},
        {quoted(box) + " --passes -1", 2},
        {quoted(box) + " --threads 0", 2},
        {quoted(box) + " --frobnicate", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args);
        const CliRun r = run(c.args);
        EXPECT_EQ(r.status, c.status);
        if (c.status == 1) {
            EXPECT_NE(value(r, "error").find(c.says), std::string::npos) << value(r, "error");
        }
    }
    struct stat st {};
    ASSERT_EQ(lstat(pipe.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A count past what the option takes says the bounds, whether it is a word, too small or too large
// for any count.
TEST_F(CliCalcTest, ACountOutOfItsBoundsSaysTheBounds) {
    const std::string box = saveBox();
    const std::string errors = (dir_.path() / "errors.txt").string();
    const std::pair<const char *, const char *> cases[] = {
        {"--threads 99999999999", "--threads needs a whole number from 1 to 2147483647, not '99999999999'"},
        {"--threads 0", "--threads needs a whole number from 1 to 2147483647, not '0'"},
        {"--passes x", "--passes needs a whole number from 0 to 1000, not 'x'"},
    };
    for (const auto &[args, says] : cases) {
        EXPECT_EQ(run(quoted(box) + " " + args, errors).status, 2) << args;
        std::ifstream in(errors);
        std::string first;
        std::getline(in, first);
        EXPECT_EQ(first, std::string("quorvel-cli calc: ") + says);
    }
}

} // namespace

namespace {

// Calculations that must not run: a pass count beyond the bound (exit 2, as for any wrong
// argument), a project whose settings cannot be calculated, and result grids beyond the memory
// the preferences allow (an error line and exit 1, quickly, nothing written).
TEST_F(CliCalcTest, PassBoundSettingsAndMemoryLimitAreRefused) {
    const std::string box = saveBox();
    for (const char *passes : {"1001", "2147483647", "2147483648"}) {
        SCOPED_TRACE(passes);
        EXPECT_EQ(run(quoted(box) + " --passes " + passes).status, 2);
    }

    // Save refuses to write a project that would not open again, so the file is written from the
    // model's bytes directly, as another program or an older version could have left it.
    precSkyStep = 9;
    const std::string sky = (dir_.path() / "sky.qrv").string();
    std::vector<uint8_t> bytes;
    ASSERT_EQ(ProjectFile_WriteBytes(&bytes), 0);
    precSkyStep = 0;
    {
        std::FILE *out = std::fopen(sky.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), out), bytes.size());
        ASSERT_EQ(std::fclose(out), 0);
    }
    CliRun r = run(quoted(sky));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(value(r, "error").find("precSkyStep"), std::string::npos) << value(r, "error");

    // 2 cm cells in a 6 x 4 x 3 m box: some 270,000 cells, 50 MB of grids, against 1 MB allowed.
    ResetAllModelState();
    scene::Box(600, 400, 300, 2, 2, 2, 157);
    scene::Luminaire({300, 200, 250}, 10000.0f);
    const std::string fine = (dir_.path() / "fine.qrv").string();
    OpnFileRef = fine;
    ASSERT_EQ(Save(), 0) << ProjectFile_LastError();
    std::FILE *prefs = std::fopen((appDir_.path() / "QRVLpref.txt").string().c_str(), "wb");
    ASSERT_NE(prefs, nullptr);
    std::fputs("G_memMB\t1\n", prefs);
    std::fclose(prefs);
    const std::string saved = (dir_.path() / "out.qrv").string();
    r = run(quoted(fine) + " --passes 1 --save " + quoted(saved));
    EXPECT_EQ(r.status, 1);
    // The amount needed and the bound it passes: the preference's megabyte.
    const std::string error = value(r, "error");
    EXPECT_NE(error.find(" MB needed; the memory preference (G_memMB) allows 1.0 MB)"), std::string::npos)
        << error;
    const double needed = std::atof(error.substr(error.find('(') + 1).c_str());
    EXPECT_GT(needed, 20.0) << error; // some 270,000 cells of grids alone
    EXPECT_FALSE(std::filesystem::exists(saved));
}

} // namespace

namespace {

// A calculation whose grids and buffers do not fit under the process's address-space limit ends
// with the memory message and exit 1, and the file it was to save is not written; with the room it
// needs it runs. The sanitizers reserve more address space than any such limit leaves, so a build
// with them runs the program built without them (the release build's, when there is one) and is
// skipped otherwise.
TEST_F(CliCalcTest, AnAddressSpaceLimitEndsTheCalculationWithTheMemoryMessage) {
#if defined(__SANITIZE_ADDRESS__)
    const std::string program = std::string(QRV_SOURCE_DIR) + "/build/release/bin/quorvel-cli";
    if (!std::filesystem::exists(program)) GTEST_SKIP() << "no program built without the sanitizers";
#else
    const std::string program = QRV_CLI_PATH;
#endif
    if (std::system("command -v prlimit >/dev/null 2>&1") != 0) GTEST_SKIP() << "no prlimit";
    // An area of 40 x 40 m in 4 cm cells: a million cells, some hundreds of megabytes to run.
    scene::Rect({0, 0, 0}, {4000, 0, 0}, {0, 4000, 0}, 4, 4, 157);
    scene::Luminaire({2000, 2000, 800}, 20000.0f);
    SorgON[kSorgONLuminaires] = kSourceOn;
    const std::string area = (dir_.path() / "area.qrv").string();
    OpnFileRef = area;
    ASSERT_EQ(Save(), 0) << ProjectFile_LastError();
    const std::string saved = (dir_.path() / "area-lit.qrv").string();
    const auto calc = [&](const char *limit) {
        return RunCommandLine("QUORVEL_APP_DIR=" + quoted(appDir_.path().string()) +
                              " prlimit --as=" + limit + " " + quoted(program) + " calc " + quoted(area) +
                              " --passes 0 --threads 2 --save " + quoted(saved) + " 2>/dev/null");
    };
    for (const char *limit : {"400000000", "600000000"}) {
        SCOPED_TRACE(limit);
        const CliRun r = calc(limit);
        EXPECT_EQ(r.status, 1);
        // The memory message, with what the run needs and what the system can give.
        const std::string error = value(r, "error");
        EXPECT_EQ(error.rfind(platform::englishString("Error3"), 0), 0u) << error;
        EXPECT_NE(error.find(" MB needed; the system can give "), std::string::npos) << error;
        EXPECT_FALSE(std::filesystem::exists(saved));
    }
    const CliRun r = calc("8000000000");
    EXPECT_EQ(r.status, 0) << value(r, "error");
    EXPECT_GE(std::atoi(value(r, "cells").c_str()), 990000);
    EXPECT_TRUE(std::filesystem::exists(saved));
}

// The result view of a calculated face as the render command writes it: the PDF carries the
// legend line and the value labels as text, the PNG is written too; a face the project does not
// have, a project without results and a face without the result picture are refused.
TEST_F(CliCalcTest, RendersTheResultViewOfACalculatedFace) {
    ModeMap[kModeMapColour] = kModeMapOn | kMapFalseColour;
    ModeMap[kModeMapIsolines] = kModeMapOn | kQtyHorizontal | kIsoAutoRange;
    ModeMap[kModeMapLabels] = kModeMapOn | kQtyHorizontal;
    const std::string box = saveBox();
    const std::string lit = (dir_.path() / "lit.qrv").string();
    ASSERT_EQ(run(quoted(box) + " --passes 2 --save " + quoted(lit)).status, 0);

    const std::string pdf = (dir_.path() / "floor.pdf").string();
    const std::string text = (dir_.path() / "floor.txt").string();
    ASSERT_EQ(cli("render " + quoted(lit) + " --picture result --face 1 --size 800x600 --out " + quoted(pdf))
                  .status,
              0);
    ASSERT_EQ(std::system(("pdftotext -layout " + quoted(pdf) + " " + quoted(text)).c_str()), 0);
    std::FILE *f = std::fopen(text.c_str(), "r");
    ASSERT_NE(f, nullptr);
    std::string words;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        words.append(buf, n);
    std::fclose(f);
    EXPECT_NE(words.find(platform::englishString("VidLab4").substr(0, 10)), std::string::npos) << words;
    EXPECT_NE(words.find("lux"), std::string::npos) << words;
    EXPECT_NE(words.find(", H lux"), std::string::npos) << words;
    // The value labels: whole lux numbers over the floor.
    int numbers = 0;
    for (std::size_t k = 0; k + 1 < words.size(); ++k)
        numbers += std::isdigit(static_cast<unsigned char>(words[k])) &&
                   !std::isdigit(static_cast<unsigned char>(words[k + 1]));
    EXPECT_GE(numbers, 12) << words;

    const std::string png = (dir_.path() / "floor.png").string();
    EXPECT_EQ(cli("render " + quoted(lit) + " --out " + quoted(png) + " --picture result --face 2").status,
              0);
    EXPECT_GT(std::filesystem::file_size(png), 1000u);

    struct Case {
        std::string args;
        int status;
    };
    const std::string refused = quoted((dir_.path() / "refused.png").string());
    const Case cases[] = {
        {"render " + quoted(lit) + " --picture result --face 7 --out " + refused, 1},
        {"render " + quoted(box) + " --picture result --face 1 --out " + refused, 1},
        {"render " + quoted(lit) + " --picture result --out " + refused, 2},
        {"render " + quoted(lit) + " --face 1 --out " + refused, 2},
        {"render " + quoted(lit) + " --picture nonsense --face 1 --out " + refused, 2},
        {"render " + quoted(lit) + " --picture result --face x --out " + refused, 2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cli(c.args).status, c.status) << c.args;
    EXPECT_FALSE(std::filesystem::exists((dir_.path() / "refused.png")));
}

} // namespace
