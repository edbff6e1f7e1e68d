// quorvel-cli report as scripts use it, and the report as a word processor reads it: a small lit
// project (one isotropic source of 795.8 cd at 2.5 m above a calculation grid of one 20 cm cell,
// giving 795.8 / 2.5^2 = 127.3 lx, the source mirrored to far away) is calculated by the real
// executable, reported, and the RTF converted to PDF by LibreOffice: the title, the model size,
// the luminaire rows with their mirrored copies, the lux values, a name with braces, a backslash
// and accents, and the embedded picture come through. One conversion serves every check (it is
// slow); without LibreOffice or poppler the conversion's checks are skipped with the reason.
#include "../calc/scene_build.h"
#include "../elementi/model_fixture.h"
#include "../report/report_fixture.h"
#include "../support/test_tempdir.h"
#include "calc/calcsettings.h"
#include "dialogs/dialogsettings.h"
#include "platform/canvas.h"
#include "persist/projectfile.h"
#include "persist/textproject.h"
#include "report/projtexts.h"
#include "shell/document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>
#include <string>
#include <sys/wait.h>

namespace {

std::string quoted(const std::string &s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs a shell command; its standard output, and its exit status in *status.
std::string shell(const std::string &command, int *status) {
    std::string out;
    std::FILE *p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    const int st = pclose(p);
    *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return out;
}

bool haveTool(const char *name) {
    int status = 0;
    shell(std::string("command -v ") + name + " >/dev/null 2>&1", &status);
    return status == 0;
}

// A line holds the pieces one after the other.
bool lineHas(const std::string &line, const std::vector<std::string> &pieces) {
    std::size_t at = 0;
    for (const std::string &piece : pieces) {
        at = line.find(piece, at);
        if (at == std::string::npos) return false;
        at += piece.size();
    }
    return true;
}

bool hasLineWith(const std::string &text, const std::vector<std::string> &pieces) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (lineHas(line, pieces)) return true;
    return false;
}

int countLinesWith(const std::string &text, const std::vector<std::string> &pieces) {
    std::istringstream in(text);
    int n = 0;
    for (std::string line; std::getline(in, line);)
        n += lineHas(line, pieces) ? 1 : 0;
    return n;
}

std::string readAll(const std::filesystem::path &p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class CliReportTest : public ModelTest {
protected:
    std::string cli(const std::string &args, int *status) {
        return shell("QUORVEL_APP_DIR=" + quoted(appDir_.path().string()) + " " + quoted(QRV_CLI_PATH) + " " +
                         args + " 2>/dev/null",
                     status);
    }
    // The lit project: saved, then calculated (direct light only) by the command line.
    std::string litProject() {
        scene::Rect({-10, -10, 0}, {20, 0, 0}, {0, 20, 0}, 20, 20, 255, 1);
        const int32_t s = scene::Luminaire({0, 0, 250}, 10000.0f);
        std::strcpy(Sorg[s].model, "Spot {Bar}\\ Caff\x8F");
        Sorg[s].sym = 3;
        for (Point3D &p : symbeamP)
            p = Point3D{100000, 100000, 0};
        SorgON[kSorgONLuminaires] = kSourceOn;
        std::strcpy(Agent, "Studio \x86"); // Mac OS Roman U umlaut
        const std::string path = (dir_.path() / "point.qrv").string();
        OpnFileRef = path;
        EXPECT_EQ(Save(), 0) << ProjectFile_LastError();
        const std::string lit = (dir_.path() / "lit.qrv").string();
        int status = -1;
        cli("calc " + quoted(path) + " --passes 0 --save " + quoted(lit), &status);
        EXPECT_EQ(status, 0);
        return lit;
    }
    // The bill's project: a room of 8 x 5 x 3 m whose ceiling was drawn as a copy of the floor moved
    // up (facing up as the floor does), four walls, and six luminaires of 62 W (372 W) of two types
    // of the catalogue "House", priced in its price file: four "Downlight 2x26W" at 85.00 and two
    // "Batten 1x58W" at 64.00 with a picture file (the downlights have none). Saved, not calculated.
    std::string billProject() {
        scene::Rect({0, 0, 0}, {800, 0, 0}, {0, 500, 0}, 100, 100, 255);   // floor
        scene::Rect({0, 0, 300}, {800, 0, 0}, {0, 500, 0}, 100, 100, 255); // ceiling, facing up
        scene::Rect({0, 0, 0}, {800, 0, 0}, {0, 0, 300}, 100, 100, 255);
        scene::Rect({0, 500, 0}, {800, 0, 0}, {0, 0, 300}, 100, 100, 255);
        scene::Rect({0, 0, 0}, {0, 500, 0}, {0, 0, 300}, 100, 100, 255);
        scene::Rect({800, 0, 0}, {0, 500, 0}, {0, 0, 300}, 100, 100, 255);
        for (int k = 0; k < 6; ++k) {
            const int32_t s =
                scene::Luminaire({150.0f + 250.0f * (k % 3), 125.0f + 250.0f * (k / 3), 290}, 2600);
            SORG &r = Sorg[s];
            r.Ewtot = 62;
            std::strcpy(r.model, k < 4 ? "Downlight 2x26W" : "Batten 1x58W");
            std::strcpy(r.CATname, "House");
            if (k >= 4) std::strcpy(r.PICname, "batten.png");
        }
        const std::filesystem::path catalogues = appDir_.path() / "data" / "catalogues";
        std::filesystem::create_directories(catalogues / "pictures");
        std::ofstream(catalogues / "House.prz")
            << "Luminaire\tEUR\nDownlight 2x26W\t85.00\nBatten 1x58W\t64,00\n";
        platform::RasterCanvas picture(40, 20, RGBColor{0, 0, 0xFFFF});
        EXPECT_TRUE(picture.savePng((catalogues / "pictures" / "batten.png").string()));
        const std::string path = (dir_.path() / "bill.qrv").string();
        OpnFileRef = path;
        EXPECT_EQ(Save(), 0) << ProjectFile_LastError();
        return path;
    }
    TestDir appDir_{"cli_report_app"};
    TestDir dir_{"cli_report"};
};

TEST_F(CliReportTest, ARtfReportOpensInAWordProcessor) {
    const std::string lit = litProject();
    ResetAllModelState();
    const std::string billed = billProject();
    const std::filesystem::path rtf = dir_.path() / "report.rtf", bill = dir_.path() / "bill.rtf";
    int status = -1;
    cli("report " + quoted(billed) + " --out " + quoted(bill.string()), &status);
    ASSERT_EQ(status, 0);
    const std::string out = cli("report " + quoted(lit) + " --out " + quoted(rtf.string()), &status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("report: " + rtf.string()), std::string::npos) << out;
    const std::string bytes = readAll(rtf);
    EXPECT_EQ(bytes.rfind("{\\rtf1", 0), 0u);
    EXPECT_EQ(RtfBraceDepth(bytes), 0);
    EXPECT_NE(bytes.find("1\\tab 127 lux\\tab 127 lux\\tab 127 lux\\tab 100.0%"), std::string::npos);
    EXPECT_NE(bytes.find("\\pngblip"), std::string::npos);

    if (!haveTool("soffice") || !haveTool("pdftotext"))
        GTEST_SKIP() << "LibreOffice (soffice) or pdftotext is not installed";
    const std::string profile = "file://" + (dir_.path() / "lo-profile").string();
    // One conversion of both reports (LibreOffice is slow to start).
    shell("HOME=" + quoted(dir_.path().string()) + " soffice -env:UserInstallation=" + quoted(profile) +
              " --headless --convert-to pdf --outdir " + quoted(dir_.path().string()) + " " +
              quoted(rtf.string()) + " " + quoted(bill.string()) + " >/dev/null 2>&1",
          &status);
    const std::filesystem::path pdf = dir_.path() / "report.pdf", billPdf = dir_.path() / "bill.pdf";
    ASSERT_TRUE(std::filesystem::exists(pdf)) << "LibreOffice made no PDF";
    ASSERT_TRUE(std::filesystem::exists(billPdf)) << "LibreOffice made no PDF of the bill";

    // The bill as the word processor shows it: the row totals 4 x 85.00 and 2 x 64.00, the
    // installed power 372 W, the power per unit area over the floor's 40 m2 (the ceiling drawn as
    // a copy of the floor is none), and the grand total, all as the program computed them.
    const std::string billText = shell("pdftotext -layout " + quoted(billPdf.string()) + " -", &status);
    const std::vector<std::vector<std::string>> rows = {
        {"A", "Downlight 2x26W", "248", "4", "85.00", "340.00"},
        {"B", "Batten 1x58W", "124", "2", "64.00", "128.00"},
        {"Total Luminaires", "372"},
        {"Power per unit area", "9.30", "W/m2"},
        {"Grand total", "468.00"}};
    for (const std::vector<std::string> &row : rows)
        EXPECT_TRUE(hasLineWith(billText, row)) << row[0] << "\n" << billText;
    // Each type's row has its picture: the batten's file and the downlight's polar diagram.
    if (haveTool("pdfimages")) {
        const std::string images = shell("pdfimages -list " + quoted(billPdf.string()), &status);
        EXPECT_EQ(countLinesWith(images, {"image", " 80 ", " 80 "}), 2) << images;
    }
    const std::string text = shell("pdftotext -layout " + quoted(pdf.string()) + " -", &status);
    for (const char *piece : {"Lighting design report", "Model size (X, Y, Z): 0.20 x 0.20 x 0.00 m", "1A ",
                              "1Ax", "1Ay", "1Ao", "127 lux", "Spot {Bar}\\ Caff\xC3\xA8", "Studio \xC3\x9C"})
        EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
    if (haveTool("pdfimages")) {
        const std::string images = shell("pdfimages -list " + quoted(pdf.string()), &status);
        EXPECT_GE(std::count(images.begin(), images.end(), '\n'), 3)
            << images; // two header lines and a picture
    }
}

TEST_F(CliReportTest, PlainTextAndRefusals) {
    const std::string lit = litProject();
    const std::filesystem::path txt = dir_.path() / "report.txt";
    int status = -1;
    cli("report " + quoted(lit) + " --out " + quoted(txt.string()) + " --lang it", &status);
    ASSERT_EQ(status, 0);
    const std::string text = readAll(txt);
    EXPECT_NE(text.find("Dimensioni del modello (X, Y, Z): 0.20 x 0.20 x 0.00 m\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("1\t127 lux\t127 lux\t127 lux\t"), std::string::npos) << text;
    // Plain text: no RTF, the names as they are.
    EXPECT_EQ(text.find("\\par"), std::string::npos);
    EXPECT_NE(text.find("Spot {Bar}\\ Caff\xC3\xA8"), std::string::npos);
    struct Case {
        std::string args;
        int status;
    };
    const Case cases[] = {
        {"report " + quoted(lit), 2},
        {"report " + quoted(lit) + " --out x.doc", 2},
        {"report " + quoted(lit) + " --out x.rtf --lang fr", 2},
        {"report " + quoted((dir_.path() / "missing.qrv").string()) + " --out " +
             quoted((dir_.path() / "m.rtf").string()),
         1},
        {"report " + quoted(lit) + " --out " + quoted((dir_.path() / "no" / "folder" / "r.rtf").string()), 1},
    };
    for (const Case &c : cases) {
        cli(c.args, &status);
        EXPECT_EQ(status, c.status) << c.args;
    }
}

// The office sample's luminaire bill: four luminaires of 248 W together over the floor's 30 m2
// (8.27 W/m2; its walls, ceiling and working plane are no floor), the total's label and figure
// in cells of their own ("Total" TAB "248"), and no price known: "N.D." in both layouts, never a
// formula that the word processor would show as 0.00.
TEST_F(CliReportTest, TheOfficeBillGivesThePowerPerFloorAreaAndNoPriceItDoesNotKnow) {
    const std::string office = quoted(std::string(QRV_SOURCE_DIR) + "/resources/samples/office.txt");
    const std::filesystem::path txt = dir_.path() / "office.txt", rtf = dir_.path() / "office.rtf";
    int status = -1;
    cli("report " + office + " --out " + quoted(txt.string()), &status);
    ASSERT_EQ(status, 0);
    const std::string text = readAll(txt);
    EXPECT_NE(text.find("Total\t248"), std::string::npos) << text;
    EXPECT_EQ(text.find("Total248"), std::string::npos) << text;
    EXPECT_NE(text.find("Power per unit area W/m2\t8.27"), std::string::npos) << text;
    EXPECT_NE(text.find("N.D."), std::string::npos) << text;
    cli("report " + office + " --out " + quoted(rtf.string()), &status);
    ASSERT_EQ(status, 0);
    const std::string bytes = readAll(rtf);
    EXPECT_NE(bytes.find("N.D."), std::string::npos);
    EXPECT_NE(bytes.find("8.27"), std::string::npos);
}

// A project reports alike from its project file and from its plain text: the road wizard's side
// bands are opaque openings ("Opaque", never glass of a negative transmittance) and the office
// sample's grid is listed in the same colour from both. Every line is compared but those that
// name the file.
TEST_F(CliReportTest, TheTwoFileFormsOfAProjectGiveTheSameReport) {
    const std::filesystem::path params = dir_.path() / "road.par";
    std::ofstream(params) << "layout = 0\nlanes = 2\nlane_width = 350\nspacing = 2500\nheight = 1000\n"
                             "luminaire = "
                          << QRV_TEST_DATA_DIR << "/photometry/lm63-1995-quadrant.ies\n";
    const std::string road = (dir_.path() / "road").string();
    int status = -1;
    for (const char *form : {".qrv", ".txt"}) {
        cli("wizard road " + quoted(params.string()) + " --save " + quoted(road + form), &status);
        ASSERT_EQ(status, 0) << form;
    }
    ASSERT_EQ(TEXT_Import(std::string(QRV_SOURCE_DIR) + "/resources/samples/office.txt"), 1) << TEXT_LastError();
    const std::string office = (dir_.path() / "office").string();
    OpnFileRef = office + ".qrv";
    ASSERT_EQ(Save(), 0) << ProjectFile_LastError();
    std::filesystem::copy_file(std::string(QRV_SOURCE_DIR) + "/resources/samples/office.txt", office + ".txt");

    // The report's lines but those that name the project's file.
    const auto report = [&](const std::string &project) {
        const std::filesystem::path out = dir_.path() / "report.txt";
        cli("report " + quoted(project) + " --out " + quoted(out.string()), &status);
        EXPECT_EQ(status, 0) << project;
        const std::string name = std::filesystem::path(project).filename().string();
        std::vector<std::string> lines;
        std::istringstream in(readAll(out));
        for (std::string line; std::getline(in, line);)
            if (line.find(name) == std::string::npos) lines.push_back(line);
        return lines;
    };
    for (const std::string &project : {road, office}) {
        SCOPED_TRACE(project);
        const std::vector<std::string> binary = report(project + ".qrv"), text = report(project + ".txt");
        EXPECT_GT(binary.size(), 20u);
        EXPECT_EQ(binary, text);
        std::ostringstream all;
        for (const std::string &line : binary)
            all << line << '\n';
        EXPECT_EQ(all.str().find("-100%"), std::string::npos) << all.str();
        if (project == road) {
            EXPECT_GE(countLinesWith(all.str(), {"Opaque"}), 2) << all.str();
        }
    }
}

// A luminaire of a fraction of a watt a lamp (144 LEDs of 74.1 W in all: 0.5146 W each) keeps its
// watts in both file forms of its project: the plain-text project wrote 0.5 W a lamp, so that its
// report said "0" W a lamp where the project file's said "1". The two forms give the same report
// line for line, and the RTF report names the project's file in both (the text project's was
// empty).
TEST_F(CliReportTest, AFractionOfAWattALampReadsTheSameFromBothForms) {
    std::ifstream quadrant(std::string(QRV_TEST_DATA_DIR) + "/photometry/lm63-1995-quadrant.ies",
                           std::ios::binary);
    std::string ies((std::istreambuf_iterator<char>(quadrant)), std::istreambuf_iterator<char>());
    const auto replace = [&ies](const std::string &line, const std::string &by) {
        const std::size_t at = ies.find(line);
        ASSERT_NE(at, std::string::npos) << line;
        ies.replace(at, line.size(), by);
    };
    replace("1 1800 1.0 19 5 1 2 0.2 0.3 0.05\n", "144 5.25 0.756 19 5 1 2 0.2 0.3 0.05\n");
    replace("1.0 1.0 30\n", "1.0 1.0 74.1\n");
    const std::filesystem::path led = dir_.path() / "flood.ies", params = dir_.path() / "road.par";
    std::ofstream(led, std::ios::binary) << ies;
    std::ofstream(params) << "layout = 0\nlanes = 2\nlane_width = 350\nspacing = 2500\nheight = 1000\n"
                             "luminaire = "
                          << led.string() << "\n";
    const std::string road = (dir_.path() / "flood").string();
    int status = -1;
    for (const char *form : {".qrv", ".txt"}) {
        cli("wizard road " + quoted(params.string()) + " --save " + quoted(road + form), &status);
        ASSERT_EQ(status, 0) << form;
    }
    // The report of each form, its file's name (and the form's extension) put out of the way.
    const auto report = [&](const std::string &project, const char *out) {
        const std::filesystem::path path = dir_.path() / out;
        cli("report " + quoted(project) + " --out " + quoted(path.string()), &status);
        EXPECT_EQ(status, 0) << project;
        std::string text = readAll(path);
        const std::string name = std::filesystem::path(project).filename().string();
        const std::size_t at = text.find(name);
        if (path.extension() == ".rtf") {
            EXPECT_NE(at, std::string::npos) << "the report names " << name;
        }
        for (std::size_t k = at; k != std::string::npos; k = text.find(name, k))
            text.replace(k, name.size(), "PROJECT");
        return text;
    };
    const std::string binary = report(road + ".qrv", "qrv.txt"), text = report(road + ".txt", "txt.txt");
    EXPECT_EQ(binary, text);
    // Lamps, spectrum, lamp, socket, then the watts of one lamp.
    EXPECT_TRUE(hasLineWith(binary, {"\t144\t", "\t1\t5\t"})) << binary;
    // The RTF reports from their title on (the template before it holds the time of the report),
    // their pictures left out (each is drawn anew from the views the form keeps).
    const auto withoutPictures = [](std::string rtf) {
        rtf.erase(0, rtf.find("Project data"));
        for (std::size_t at = rtf.find("{\\pict"); at != std::string::npos; at = rtf.find("{\\pict", at + 1))
            rtf.replace(at, rtf.find('}', at) - at + 1, "{PICT}");
        return rtf;
    };
    const std::string binaryRtf = withoutPictures(report(road + ".qrv", "qrv.rtf")),
                      textRtf = withoutPictures(report(road + ".txt", "txt.rtf"));
    EXPECT_EQ(binaryRtf.size(), textRtf.size());
    std::size_t at = 0;
    while (at < binaryRtf.size() && at < textRtf.size() && binaryRtf[at] == textRtf[at])
        ++at;
    EXPECT_EQ(at, binaryRtf.size()) << binaryRtf.substr(at > 100 ? at - 100 : 0, 200) << "\n---\n"
                                    << textRtf.substr(at > 100 ? at - 100 : 0, 200);
}

} // namespace
