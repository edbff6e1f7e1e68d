// quorvel-cli tunnel DEF --save FILE as scripts use it: the tunnel model built from a definition
// file with its sections' luminaires, saved and opened again; a tunnel that cannot be built is
// refused with the reason and nothing is saved. --diagram draws the luminance page as a picture or
// a PDF page.
#include "../elementi/model_fixture.h"
#include "../support/test_tempdir.h"
#include "cli_run.h"
#include "persist/projectfile.h"
#include "tunnel/tdef.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

class CliTunnelTest : public ModelTest {
protected:
    CliRun run(const std::string &args) {
        const std::string command = "QUORVEL_APP_DIR=" + quoted(appDir_.path().string()) + " " +
                                    quoted(QRV_CLI_PATH) + " tunnel " + args + " 2>/dev/null";
        return RunCommandLine(command);
    }
    std::string def(const std::string &extra) {
        const std::string path = (dir_.path() / "tunnel.txt").string();
        std::ofstream(path, std::ios::binary)
            << "speed = 80\nlatitude = 45\ntransition_end = 4\ninterior = 4\nsections = 2\n"
               "threshold_sections = 1\ntransition_exponent = 1\n"
               "height = 6\nwhite_wall_height = 0\npermanent_layout = 0\nlanes = 2\nlane_width "
               "= 3,5\n"
               "walk_left = 1\nwalk_right = 1\nq0 = 0.07\nmaintenance = 0.8\n"
               "row_3 = 2 5\nrow_5 = -2 5\n"
               "section_0_spacing = 10\nsection_0_rows = 3 5\nsection_0_luminaire = "
            << QRV_TEST_DATA_DIR << "/photometry/lm63-1995-quadrant.ies\n"
            << extra;
        return path;
    }
    std::string out(const char *name) const { return (dir_.path() / name).string(); }

    TestDir appDir_{"cli_tunnel_app"};
    TestDir dir_{"cli_tunnel"};
};

TEST_F(CliTunnelTest, PermanentLightingModelIsBuiltAndSaved) {
    const CliRun r = run(quoted(def("permanent_only = 1\ntunnel_type = 1\nlength = 100\n")) + " --save " +
                         quoted(out("t.qrv")));
    ASSERT_EQ(r.status, 0) << (r.lines.empty() ? "" : r.lines.back());
    // Walls, ceiling, road and measurement plane; two rows of 15 (k = 5 each side, two more
    // spacings beyond each portal); one observer per lane.
    EXPECT_EQ(CliValue(r, "faces"), "5");
    EXPECT_EQ(CliValue(r, "holes"), "4");
    EXPECT_EQ(CliValue(r, "markers"), "0");
    EXPECT_EQ(CliValue(r, "luminaires"), "30");
    EXPECT_EQ(CliValue(r, "cameras"), "2");
    ASSERT_EQ(DoOpen(out("t.qrv")), 1) << ProjectFile_LastError();
    EXPECT_EQ(NSorg, 30);
    EXPECT_FLOAT_EQ(TDEF.length, 100);
    EXPECT_EQ(TDEF.steps[0].rowsUsed, 2);
}

// Lth at the interior level, as the tunnel dialog sets it for the permanent lighting alone: the
// tunnel is calculated without a transition zone, only its interior section is listed, and its
// model is built.
TEST_F(CliTunnelTest, PermanentLightingAtTheInteriorLevelIsCalculated) {
    const CliRun r = run(quoted(def("permanent_only = 1\nkeep_lth = 1\nlth = 4\n"
                                    "tunnel_type = 1\nlength = 100\n")) +
                         " --save " + quoted(out("t.qrv")));
    ASSERT_EQ(r.status, 0) << (r.lines.empty() ? "" : r.lines.back());
    EXPECT_EQ(CliValue(r, "lth_cd_m2"), "4.00");
    EXPECT_EQ(CliValue(r, "transition_length_m"), "0.00");
    EXPECT_EQ(CliValue(r, "section 0"), "from 0.00 m required_cd_m2 4.00");
    EXPECT_EQ(CliValue(r, "section 1"), "");
    EXPECT_EQ(CliValue(r, "curve"), "");
    EXPECT_EQ(CliValue(r, "luminaires"), "30");
    EXPECT_EQ(CliValue(r, "markers"), "0");
    EXPECT_TRUE(std::filesystem::exists(out("t.qrv")));
}

TEST_F(CliTunnelTest, SectionsWithoutLuminaireAreNamed) {
    const CliRun r = run(quoted(def("tunnel_type = 1\nlength = 100\nsection_1_spacing = 5\nsection_2_spacing "
                                    "= 5\nsection_2_rows = 3\n")) +
                         " --save " + quoted(out("t.qrv")));
    ASSERT_EQ(r.status, 0) << (r.lines.empty() ? "" : r.lines.back());
    EXPECT_EQ(CliValue(r, "markers"), "2");
    EXPECT_EQ(CliValue(r, "luminaires"), "22");
    EXPECT_NE(CliValue(r, "skipped").find("section 1"), std::string::npos);
}

TEST_F(CliTunnelTest, OptimisedSpacingMeetsTheInteriorLuminanceAndIsBuilt) {
    const CliRun r =
        run(quoted(def("tunnel_type = 1\nlength = 200\n")) + " --optimise 0 --save " + quoted(out("t.qrv")));
    ASSERT_EQ(r.status, 0) << (r.lines.empty() ? "" : r.lines.back());
    // Accepted within +1 % of the 4 cd/m2 required, the spacing rounded down to 10 cm.
    const double l = std::stod(CliValue(r, "lcalc_cd_m2"));
    EXPECT_GE(l, 4.0);
    EXPECT_LE(l, 4.04 + 0.005);
    const double sp = std::stod(CliValue(r, "spacing_m"));
    EXPECT_NEAR(sp * 10, std::round(sp * 10), 1e-6);
    EXPECT_NE(sp, 10.0);
    ASSERT_EQ(DoOpen(out("t.qrv")), 1) << ProjectFile_LastError();
    EXPECT_FLOAT_EQ(TDEF.steps[0].spacing, static_cast<float>(sp));
}

// Sections optimised in the order given: section 0's computed luminance counts for a
// reinforcement section searched after it, as in the tunnel dialog, so section 1 needs fewer of its
// own luminaires (a longer spacing) than when it is searched alone. Lists the command cannot
// read are refused before anything is done.
TEST_F(CliTunnelTest, SectionsAreOptimisedInTheOrderGiven) {
    const std::string extra = "tunnel_type = 1\nlength = 200\nsection_1_rows = 3 5\nsection_1_luminaire = " +
                              std::string(QRV_TEST_DATA_DIR) + "/photometry/lm63-1995-quadrant.ies\n";
    const auto values = [](const CliRun &r, const std::string &key) {
        std::vector<std::string> out;
        for (const std::string &l : r.lines)
            if (l.rfind(key + ": ", 0) == 0) out.push_back(l.substr(key.size() + 2));
        return out;
    };
    const CliRun alone = run(quoted(def(extra)) + " --optimise 1");
    ASSERT_EQ(alone.status, 0) << (alone.lines.empty() ? "" : alone.lines.back());
    const CliRun both = run(quoted(def(extra)) + " --optimise 0,1");
    ASSERT_EQ(both.status, 0) << (both.lines.empty() ? "" : both.lines.back());
    EXPECT_EQ(values(both, "optimised_section"), (std::vector<std::string>{"0", "1"}));
    const std::vector<std::string> spacings = values(both, "spacing_m"), lcalc = values(both, "lcalc_cd_m2");
    ASSERT_EQ(spacings.size(), 2u);
    ASSERT_EQ(lcalc.size(), 2u);
    // Section 1 requires 6.12 cd/m2 here; section 0 gives about 4 of it.
    EXPECT_GE(std::stod(lcalc[0]), 4.0);
    EXPECT_GE(std::stod(lcalc[1]), 6.12);
    EXPECT_GT(std::stod(spacings[1]), 2 * std::stod(CliValue(alone, "spacing_m")));

    for (const char *list : {"0,", "0,,1", "1,a", "0,21", "123"}) {
        const CliRun r = run(quoted(def(extra)) + " --optimise " + quoted(list));
        EXPECT_EQ(r.status, 2) << list;
        EXPECT_EQ(CliValue(r, "optimised_section"), "") << list;
    }
}

TEST_F(CliTunnelTest, ImpossibleTargetIsReportedAsAFailure) {
    // The maintenance factor leaves a ten-thousandth of the light: no spacing reaches 4 cd/m2.
    std::string text;
    {
        std::ifstream in(def("tunnel_type = 1\nlength = 200\n"), std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    text.replace(text.find("maintenance = 0.8"), 17, "maintenance = 0.0001");
    std::ofstream((dir_.path() / "tunnel.txt").string(), std::ios::binary) << text;
    const CliRun r =
        run(quoted((dir_.path() / "tunnel.txt").string()) + " --optimise 0 --save " + quoted(out("t.qrv")));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(CliValue(r, "error").find("section 0: target not met"), std::string::npos)
        << CliValue(r, "error");
    EXPECT_EQ(CliValue(r, "iterations"), "20");
    EXPECT_FALSE(std::filesystem::exists(out("t.qrv")));
}

TEST_F(CliTunnelTest, ATransitionEndingBelowTheInteriorIsRefused) {
    // Transition end 2 cd/m2 under an interior of 4: the first section would require less than
    // the interior and the curve would jump back up to it.
    std::string text;
    {
        std::ifstream in(def("tunnel_type = 1\nlength = 200\n"), std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    text.replace(text.find("transition_end = 4"), 18, "transition_end = 2");
    std::ofstream((dir_.path() / "tunnel.txt").string(), std::ios::binary) << text;
    const CliRun r = run(quoted((dir_.path() / "tunnel.txt").string()) + " --save " + quoted(out("t.qrv")));
    EXPECT_NE(r.status, 0);
    EXPECT_NE(CliValue(r, "error")
                  .find("the luminance at the end of the transition (2 cd/m2) must not be below "
                        "the interior luminance (4 cd/m2)"),
              std::string::npos)
        << CliValue(r, "error");
    EXPECT_EQ(CliValue(r, "section 1"), "");
    EXPECT_FALSE(std::filesystem::exists(out("t.qrv")));
}

TEST_F(CliTunnelTest, UnbuildableTunnelsAreRefused) {
    const struct {
        const char *extra, *says;
    } cases[] = {
        {"permanent_only = 1\ntunnel_type = 0\nwidth = 8\n", "narrower than the tunnel width"},
        {"tunnel_type = 1\nsection_1_spacing = 0\n", "section_1_spacing must be above 0"},
        {"tunnel_type = 1\nrow_2 = 1\n", "row_2 needs"},
    };
    for (const auto &c : cases) {
        const CliRun r = run(quoted(def(c.extra)) + " --save " + quoted(out("bad.qrv")));
        EXPECT_EQ(r.status, 1) << c.extra;
        EXPECT_NE(CliValue(r, "error").find(c.says), std::string::npos) << CliValue(r, "error");
        EXPECT_FALSE(std::filesystem::exists(out("bad.qrv"))) << c.extra;
    }
}

// A value that does not keep its value as the definition stores it (a 32-bit float), a maintenance
// factor the saved project could not keep, or a tunnel whose model cannot be built are refused
// before anything is written, neither the report nor the project, naming the file and the line of
// the key; their legitimate neighbours are built and saved.
TEST_F(CliTunnelTest, DefinitionsThatCannotBeBuiltAreRefusedBeforeAnythingIsWritten) {
    const struct {
        const char *key, *value;
        const char *says; // after "tunnel.txt, line N: "; empty: built and saved
    } cases[] = {
        {"maintenance", "1e-40", "maintenance \"1e-40\" is too close to 0 to be stored"},
        {"maintenance", "1e-300", "maintenance \"1e-300\" is too close to 0 to be stored"},
        {"maintenance", "1e-7", "maintenance must be at least 0.000001 and at most 1"},
        {"lane_width", "1e-300", "lane_width \"1e-300\" is too close to 0 to be stored"},
        {"width", "1e-300", "width \"1e-300\" is too close to 0 to be stored"},
        {"section_0_spacing", "1e-300", "section_0_spacing \"1e-300\" is too close to 0 to be stored"},
        {"section_0_spacing", "1e-30",
         "section_0_spacing = 1e-30: section 0: the spacing is too small for the tunnel length"},
        {"width", "9", "width = 9: the road section (lanes, sidewalks and emergency lanes) must be narrower"},
        {"maintenance", "1", ""},
        {"maintenance", "0.000001", ""},
        {"lane_width", "0.01", ""},
        {"section_0_spacing", "0.5", ""},
        {"width", "9.01", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        std::string text;
        {
            std::ifstream in(
                def("tunnel_type = 0\nlength = 100\nsection_1_spacing = 5\nsection_2_spacing = 5\n"),
                std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        // The key's line given the value, or the key added at the end.
        const std::string head = "\n" + std::string(c.key) + " = ";
        std::size_t at = text.find(head);
        if (at == std::string::npos) {
            at = text.size() - 1;
            text += std::string(c.key) + " = " + c.value + "\n";
        } else {
            text.replace(at + head.size(), text.find('\n', at + 1) - at - head.size(), c.value);
        }
        const auto line =
            std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at) + 1, '\n') + 1;
        const std::string path = (dir_.path() / "tunnel.txt").string();
        std::ofstream(path, std::ios::binary) << text;
        std::filesystem::remove(out("t.qrv"));
        std::filesystem::remove(out("t-report.txt"));
        const CliRun r = run(quoted(path) + " --report " + quoted(out("t-report.txt")) + " --save " +
                             quoted(out("t.qrv")));
        if (*c.says == 0) {
            EXPECT_EQ(r.status, 0) << CliValue(r, "error");
            EXPECT_TRUE(std::filesystem::exists(out("t.qrv")));
            EXPECT_TRUE(std::filesystem::exists(out("t-report.txt")));
            continue;
        }
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(CliValue(r, "error").rfind(path + ", line " + std::to_string(line) + ": " + c.says, 0), 0u)
            << CliValue(r, "error");
        EXPECT_FALSE(std::filesystem::exists(out("t.qrv")));
        EXPECT_FALSE(std::filesystem::exists(out("t-report.txt")));
    }
}

TEST_F(CliTunnelTest, DiagramIsDrawnAsPictureOrPdfPage) {
    const CliRun png = run(quoted(def("")) + " --diagram " + quoted(out("d.png")));
    ASSERT_EQ(png.status, 0);
    EXPECT_EQ(CliValue(png, "diagram"), out("d.png"));
    std::ifstream in(out("d.png"), std::ios::binary);
    std::string magic(8, '\0');
    in.read(magic.data(), 8);
    EXPECT_EQ(magic, "\x89PNG\r\n\x1a\n");

    const CliRun pdf = run(quoted(def("")) + " --diagram " + quoted(out("d.pdf")));
    ASSERT_EQ(pdf.status, 0);
    if (std::system("command -v pdftotext >/dev/null 2>&1") == 0) {
        const std::string txt = out("d.txt");
        ASSERT_EQ(std::system(("pdftotext -raw " + quoted(out("d.pdf")) + " " + quoted(txt)).c_str()), 0);
        std::ifstream t(txt);
        const std::string text((std::istreambuf_iterator<char>(t)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("cd/m2"), std::string::npos) << text;
        EXPECT_NE(text.find("10 20 30"), std::string::npos) << text;
    }

    // A folder that does not exist: the error, and status 1.
    const CliRun bad = run(quoted(def("")) + " --diagram " + quoted(out("none/d.png")));
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(CliValue(bad, "error"),
              out("none/d.png") + " cannot be written: The folder of the file does not exist (error -120)");
}

} // namespace

TEST_F(CliTunnelTest, ReportIsWrittenAsUtf8Text) {
    const std::string report = out("report.txt");
    const CliRun r = RunCommandLine(
        "LC_ALL=C.UTF-8 QUORVEL_APP_DIR=" + quoted(appDir_.path().string()) + " " + quoted(QRV_CLI_PATH) +
        " tunnel " +
        quoted(def("tunnel_type = 1\nlength = 100\nsection_2_luminaire = " + std::string(QRV_TEST_DATA_DIR) +
                   "/photometry/lm63-1995-quadrant.ies\n")) +
        " --report " + quoted(report) + " 2>/dev/null");
    ASSERT_EQ(r.status, 0) << (r.lines.empty() ? "" : r.lines.back());
    EXPECT_EQ(CliValue(r, "report"), report);
    std::ifstream in(report, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(text.rfind("Tunnel lighting\nGEOMETRY\n", 0), 0u) << text.substr(0, 80);
    EXPECT_NE(text.find("\nLatitude [°]\t45.00\n"), std::string::npos);
    // Sections 0 and 2 share the luminaire file and row: one letter, one installed line.
    EXPECT_NE(text.find("\nInstalled luminaires type A\t"), std::string::npos);
    EXPECT_EQ(text.find("\nInstalled luminaires type B"), std::string::npos);
    EXPECT_NE(text.find("\nPerman.\t0.00\tA\t4, 6\t"), std::string::npos) << text;
    EXPECT_NE(text.find("\nReinf. 1\t"), std::string::npos);
    EXPECT_NE(text.find("\nReinf. 2\t"), std::string::npos);
    // Section 1 has no luminaire file: its letter is its own, with no installed line.
    EXPECT_NE(text.find("\tB\t"), std::string::npos);
}
