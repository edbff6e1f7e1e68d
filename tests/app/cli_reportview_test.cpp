// The picture of the 3D view in a report made by quorvel-cli, as a word processor shows it: the
// office sample calculated and reported by the real executable; the RTF's picture of the 3D view
// holds the calculated light in the colours of the false-colour legend, and so does the page that
// LibreOffice makes of it (RTF to PDF, the page of the picture rasterised by poppler). Without
// LibreOffice or poppler the word processor's check is skipped with the reason.
#include "../elementi/model_fixture.h"
#include "../support/spectrum_pixels.h"
#include "../support/test_tempdir.h"
#include "cli_run.h"
#include "persist/projectopen.h"
#include "platform/image.h"
#include "results/modemap.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

bool haveTool(const char *name) {
    return RunCommandLine(std::string("command -v ") + name + " >/dev/null 2>&1").status == 0;
}

class CliReportViewTest : public ModelTest {
protected:
    CliRun cli(const std::string &args) {
        return RunCommandLine("QUORVEL_APP_DIR=" + quoted(appDir_.path().string()) + " " +
                              quoted(QRV_CLI_PATH) + " " + args + " 2>/dev/null");
    }
    TestDir appDir_{"cli_reportview_app"};
    TestDir dir_{"cli_reportview"};
};

// The PNG of the first picture of an RTF file, written to path.
bool writeFirstPicture(const std::filesystem::path &rtf, const std::filesystem::path &path) {
    std::ifstream in(rtf, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    const std::size_t at = text.find("{\\pict\\pngblip");
    const std::size_t data = text.find('\r', at);
    const std::size_t close = text.find('}', at);
    if (at == std::string::npos || close == std::string::npos || data > close) return false;
    std::string png, hex;
    for (std::size_t k = data; k < close; ++k)
        if (std::isxdigit(static_cast<unsigned char>(text[k]))) hex += text[k];
    for (std::size_t k = 0; k + 1 < hex.size(); k += 2)
        png += static_cast<char>(std::stoi(hex.substr(k, 2), nullptr, 16));
    std::ofstream(path, std::ios::binary) << png;
    return true;
}

TEST_F(CliReportViewTest, TheReportsViewShowsTheResultsInTheLegendsColoursInAWordProcessor) {
    const std::string sample = std::string(QRV_SOURCE_DIR) + "/resources/samples/office.txt";
    // The sample's colour map: false colours, which the legend gives (the spectrum of the
    // project, read here for the pixel checks).
    std::string why;
    ASSERT_EQ(OpenProjectFile(sample, &why), 1) << why;
    ASSERT_NE(ModeMap[kModeMapColour] & kMapFalseColour, 0u);
    const std::string lit = (dir_.path() / "office.qrv").string();
    ASSERT_EQ(cli("calc " + quoted(sample) + " --save " + quoted(lit)).status, 0);
    const std::filesystem::path rtf = dir_.path() / "office.rtf";
    ASSERT_EQ(cli("report " + quoted(lit) + " --out " + quoted(rtf.string())).status, 0);

    const std::filesystem::path png = dir_.path() / "view.png";
    ASSERT_TRUE(writeFirstPicture(rtf, png));
    platform::ImagePixels view;
    ASSERT_TRUE(platform::readImage(png.string(), view));
    EXPECT_GT(SpectrumShare(view), 0.3) << "the surfaces in the legend's colours";

    if (!haveTool("soffice") || !haveTool("pdfimages") || !haveTool("pdftoppm"))
        GTEST_SKIP() << "LibreOffice (soffice) or poppler (pdfimages, pdftoppm) is not installed";
    const std::string folder = dir_.path().string();
    const std::string profile = "file://" + (dir_.path() / "lo-profile").string();
    RunCommandLine("HOME=" + quoted(folder) + " soffice -env:UserInstallation=" + quoted(profile) +
                   " --headless --convert-to pdf --outdir " + quoted(folder) + " " + quoted(rtf.string()) +
                   " >/dev/null 2>&1");
    const std::filesystem::path pdf = dir_.path() / "office.pdf";
    ASSERT_TRUE(std::filesystem::exists(pdf)) << "LibreOffice made no PDF";
    // The page that holds the picture of the 3D view (the first picture, 900 x 600 pixels).
    const CliRun images = RunCommandLine("pdfimages -list " + quoted(pdf.string()));
    int page = 0;
    for (const std::string &line : images.lines) {
        std::istringstream row(line);
        int p = 0, number = 0, width = 0, height = 0;
        std::string type;
        if (row >> p >> number >> type >> width >> height && width == 900 && height == 600) {
            page = p;
            break;
        }
    }
    ASSERT_GT(page, 0) << "no 900 x 600 picture in the PDF";
    const std::string stem = (dir_.path() / "page").string();
    ASSERT_EQ(RunCommandLine("pdftoppm -png -r 60 -singlefile -f " + std::to_string(page) + " -l " +
                             std::to_string(page) + " " + quoted(pdf.string()) + " " + quoted(stem))
                  .status,
              0);
    platform::ImagePixels shown;
    ASSERT_TRUE(platform::readImage(stem + ".png", shown));
    // The picture fills a good part of the page, with the page's margins and text around it.
    EXPECT_GT(SpectrumShare(shown), 0.1);
}

} // namespace
