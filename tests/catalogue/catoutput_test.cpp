// The catalogue manager's outputs: the IES file of a catalogue luminaire (line layout and read back
// through our reader), the PDF diagram page, the diagram pictures (file names, no file replaced,
// the picture read back) and the drawing routine of the pictures, and the printed data sheets
// (page numbering across luminaires, read from the printed PDF).
#include "catalogue/catexport.h"
#include "catalogue/datasheet.h"
#include "catalogue/diagpict.h"
#include "catalogue/mgrselection.h"
#include "catalogue/photoviews.h"
#include "shell/appinfo.h"

#include "../photometry/catalogue_testing.h"
#include "../photometry/phot_testing.h"
#include "../support/test_tempdir.h"

#include "dialogs/listdb.h"
#include "exchange/pict.h"
#include "photometry/catalogue.h"
#include "photometry/catalogue_import.h"
#include "support/unicode.h"
#include "photometry/catalogue_store.h"
#include "photometry/photfile.h"
#include "platform/canvas.h"
#include "platform/injector.h"
#include "platform/listselection.h"
#include "platform/print.h"
#include "shell/appinfo.h"
#include "shell/navdialogs_testhooks.h"
#include "shell/reset.h"
#include "support/paths.h"
#include "support/prefs.h"
#include "support/strings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using platform::controlID;
namespace fs = std::filesystem;

std::vector<std::string> crlfLines(const std::string &text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t end = text.find("\r\n", from);
        if (end == std::string::npos) {
            ADD_FAILURE() << "text after the last line end";
            break;
        }
        lines.push_back(text.substr(from, end - from));
        from = end + 2;
    }
    return lines;
}

std::string readAll(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeText(const fs::path &path, const std::string &text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A luminaire of the tests: a distribution that differs by plane and by angle, so that a plane or
// angle put in the wrong place shows.
void makeLuminaire(SORG *s, const char *name, float peak) {
    ASSERT_EQ(Sorg_Init(s), 1);
    CopyTextField(s->model, name, sizeof s->model);
    CopyTextField(s->Lmodel, "T5", sizeof s->Lmodel);
    CopyTextField(s->Lplug, "G5", sizeof s->Lplug);
    s->Lnum = 2;
    s->lumen = 2500;
    s->Ewatt = 28;
    s->Ewtot = 62;
    s->Ltcol = 4000;
    s->Lspet = 1;
    s->BsizeX = 120, s->BsizeY = 20, s->BsizeZ = 8;
    s->lsizeX = 110, s->lsizeY = 15, s->lsizeZ = 0;
    for (int c = 0; c < kCandPlanes; ++c)
        for (int g = 0; g < kCandGammas; ++g)
            Sorg_Row(s, c)[g] =
                g <= 90
                    ? peak * static_cast<float>(std::cos(g * 3.14159265358979 / 180.0) *
                                                (1.0 - 0.004 * c * std::sin(g * 3.14159265358979 / 180.0)))
                    : 0.0f;
}

class CatOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        NavTest_Reset();
        ASSERT_EQ(Sorg_Init(&smSorg), 1);
    }
    void TearDown() override {
        if (window_ != nullptr) platform::disposeWindow(window_);
        platform::clearInterfaceFolders();
        platform::inject::printToPdf("");
        for (SORG &s : records_)
            Sorg_Flush(&s);
        Sorg_Flush(&smSorg);
        NavTest_Reset();
        ResetProgramState();
    }
    // A catalogue of count luminaires "Lum 1" ... in the luminaire folder of a fresh application
    // folder; it becomes the manager's current catalogue.
    void makeCatalogue(int count) {
        fs::create_directories(dir_.path() / "app" / SorgDirC);
        ASSERT_EQ(SetPrefFolder((dir_.path() / "app").string()), noErr);
        records_.resize(static_cast<std::size_t>(count));
        std::vector<const SORG *> list;
        for (int i = 0; i < count; ++i) {
            makeLuminaire(&records_[static_cast<std::size_t>(i)], ("Lum " + std::to_string(i + 1)).c_str(),
                          100.0f * static_cast<float>(i + 1));
            list.push_back(&records_[static_cast<std::size_t>(i)]);
        }
        const fs::path cat = fs::path(MainDirC) / SorgDirC / "test.srg";
        catalogue_testing::writeCatalogue(cat, list);
        CopyTextField(FileIllum, cat.string().c_str(), sizeof FileIllum);
    }
    // The manager window with its list of count rows, rows selected.
    void openWindow(int count, const std::vector<int32_t> &rows) {
        if (!platform::windowsAvailable()) GTEST_SKIP() << "no windows";
        platform::addInterfaceFolder(std::string(QRV_TEST_DATA_DIR) + "/ui");
        window_ = platform::createWindow("sorgmgr");
        ASSERT_NE(window_, nullptr);
        const platform::ControlID list = controlID("list", 5);
        platform::setListData(window_, list, {platform::fourCharCode("name")}, count,
                              [](int32_t item, uint32_t, std::string *out) {
                                  *out = "Lum " + std::to_string(item);
                                  return 0;
                              });
        platform::setListMultipleSelection(window_, list, true);
        platform::selectListItems(window_, list, rows);
    }
    TestDir dir_{"catout"};
    std::vector<SORG> records_;
    platform::WindowRef window_ = nullptr;
};

TEST_F(CatOutputTest, TheIesFileLaysItsLinesOutAndReadsBack) {
    SORG s{};
    makeLuminaire(&s, "Batten 2x28", 300);
    // The lamp text alone (the name, which does not end with it, whole under the program's own
    // keyword), then the lamp power and the colour temperature that the input watts (62 W for two
    // lamps) and the lamp text do not give.
    struct Lamp {
        float watts;
        const char *model, *plug, *line, *power;
    } lamps[] = {
        {36.0f, "T8", "G13", "[LAMP]      T8", "[_LAMPWATTS] 36"},
        {35.5f, "T8", "G13", "[LAMP]      T8", "[_LAMPWATTS] 35.5"},
        {36.0f, "", "", "[LAMP]      ", "[_LAMPWATTS] 36"},
    };
    for (const Lamp &l : lamps) {
        s.Ewatt = l.watts;
        CopyTextField(s.Lmodel, l.model, sizeof s.Lmodel);
        CopyTextField(s.Lplug, l.plug, sizeof s.Lplug);
        std::string text, error;
        ASSERT_TRUE(CatExport_IESText(&s, &text, &error)) << error;
        const std::vector<std::string> lines = crlfLines(text);
        EXPECT_EQ(lines[6], l.line);
        const std::size_t own = *l.model ? 1 : 0;
        if (own) {
            EXPECT_EQ(lines[7], "[_NAME]     Batten 2x28");
        }
        EXPECT_EQ(lines[7 + own], l.power);
        EXPECT_EQ(lines[8 + own], "[_LAMPKELVIN] 4000");
    }
    s.Ewatt = 28.0f; // the lamps take 56 W of the 62 W
    // A zero plane: eight lines of 21 values and one of 13.
    for (int g = 0; g < kCandGammas; ++g)
        Sorg_Row(&s, 35)[g] = 0.0f;
    std::string text, error;
    ASSERT_TRUE(CatExport_IESText(&s, &text, &error)) << error;
    const std::vector<std::string> lines = crlfLines(text);
    ASSERT_GT(lines.size(), 30u);
    EXPECT_EQ(lines[0], "IESNA:LM-63-1995");
    EXPECT_EQ(lines[4], "[LUMINAIRE] Batten 2x28");
    // Two lamp keyword lines before the remarks (see above).
    const std::size_t h = 11;
    EXPECT_EQ(lines[h], "TILT=NONE");
    // The luminous opening, not the body, is the file's width, length and height.
    EXPECT_EQ(lines[h + 1], "     2 2500.0 5.0000    181     37      1      2  0.150  1.100  0.000");
    EXPECT_EQ(lines[h + 2], "   1.0    1.0   62.0");
    // 12 lines of vertical angles (the last holding 176 .. 180), 3 of horizontal angles.
    EXPECT_EQ(lines[h + 3].substr(0, 14), "     0      1 ");
    EXPECT_EQ(lines[h + 14], "   176    177    178    179    180 ");
    EXPECT_EQ(lines[h + 15].substr(0, 14), "     0     10 ");
    EXPECT_EQ(lines[h + 17], "   320    330    340    350    360 ");
    // The set closes at 360 with the 0 degree plane again: the file's last lines are its first
    // plane's, and the zero plane (C350) comes before them.
    std::string lastZero;
    for (int i = 0; i < 13; ++i)
        lastZero += "0.0  ";
    lastZero.pop_back();
    std::size_t closing = 0;
    while (closing < 20 && lines[lines.size() - 1 - closing] != lastZero)
        ++closing;
    ASSERT_LT(closing, 20u);
    ASSERT_GT(closing, 0u);
    for (std::size_t k = 0; k < closing; ++k)
        EXPECT_EQ(lines[lines.size() - closing + k], lines[h + 18 + k]);
    const std::size_t lastPlane = lines.size() - closing - 9;
    for (std::size_t k = lastPlane; k < lastPlane + 8; ++k) {
        std::string expected;
        for (int i = 0; i < 21; ++i)
            expected += "0.0  ";
        expected.pop_back();
        EXPECT_EQ(lines[k], expected);
    }

    // Our reader gets the same luminaire back: lamps, table in cd/klm, sizes.
    const fs::path path = dir_.path() / "batten.ies";
    ASSERT_EQ(CatExport_WriteIES(path.string(), &s, &error), noErr) << error;
    SORG back{};
    ASSERT_EQ(Sorg_Init(&back), 1);
    std::string format;
    ASSERT_EQ(PhotFile_Load(path.c_str(), &back, &format, &error), kPhotFileIES) << error;
    EXPECT_EQ(back.Lnum, 2);
    EXPECT_FLOAT_EQ(back.lumen, 2500.0f);
    EXPECT_NEAR(back.lsizeX, 110.0f, 0.01f);
    EXPECT_NEAR(back.lsizeY, 15.0f, 0.01f);
    EXPECT_NEAR(back.lsizeZ, 0.0f, 0.01f);
    EXPECT_NEAR(back.Ewatt, 28.0f, 0.01f);
    EXPECT_EQ(back.Ltcol, 4000);
    for (int c = 0; c < kCandPlanes - 1; ++c) // (C350 zeroed above: its pole is C0's on reading)
        for (int g = 0; g < kCandGammas; g += 5)
            ASSERT_NEAR(Sorg_Row(&back, c)[g], Sorg_Row(&s, c)[g], 0.06f) << "C" << 10 * c << " gamma " << g;
    Sorg_Flush(&back);
    Sorg_Flush(&s);
}

TEST_F(CatOutputTest, TheExportCommandWritesTheFirstSelectedRow) {
    makeCatalogue(3);
    openWindow(3, {3, 2});
    const fs::path ies = dir_.path() / "out.ies";
    NavTest_Queue("Nav_SMexport", ies.string(), FourCharCode("IES "));
    SorgMgr_Export();
    EXPECT_STREQ(smSorg.model, "Lum 2");
    const std::vector<std::string> lines = crlfLines(readAll(ies));
    ASSERT_GT(lines.size(), 5u);
    EXPECT_EQ(lines[4], "[LUMINAIRE] Lum 2");
    EXPECT_EQ(NavTest_LastProposedName(), "Lum 2");

    // The PDF page: title line and the legend's labels.
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "no pdftotext";
    const fs::path pdf = dir_.path() / "out.pdf";
    NavTest_Queue("Nav_SMexport", pdf.string(), FourCharCode("PDF "));
    SorgMgr_Export();
    ASSERT_TRUE(fs::exists(pdf));
    const fs::path txt = dir_.path() / "out.txt";
    ASSERT_EQ(std::system(("pdftotext -raw '" + pdf.string() + "' '" + txt.string() + "'").c_str()), 0);
    const std::string shown = readAll(txt);
    EXPECT_NE(shown.find("Luminaire Lum 2"), std::string::npos) << shown;
    EXPECT_NE(shown.find("170"), std::string::npos) << shown;

    // Cancelled: nothing written, nothing replaced.
    const std::string before = readAll(ies);
    NavTest_Queue("Nav_SMexport", "");
    SorgMgr_Export();
    EXPECT_EQ(readAll(ies), before);
}

TEST_F(CatOutputTest, PictureNamesNumberTheRowsAndReplaceNothing) {
    struct Case {
        const char *chosen;
        std::vector<int32_t> rows;
        std::vector<std::string> names;
    } cases[] = {
        {"Spot.pct", {4}, {"Spot.pct"}},
        {"Spot.pct", {2, 5, 9}, {"Spot002.pct", "Spot005.pct", "Spot009.pct"}},
        {"Spot", {2, 5, 9}, {"Spot002", "Spot005", "Spot009"}},
        {".pct", {1, 2}, {".pct001", ".pct002"}},
    };
    makeCatalogue(9);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.chosen);
        const fs::path folder = dir_.path() / ("out" + std::to_string(&c - cases));
        fs::create_directories(folder);
        std::string error;
        std::vector<std::string> written;
        ASSERT_EQ(SorgMgr_ExportPICTRows((folder / c.chosen).string(), c.rows, &error, &written), noErr)
            << error;
        ASSERT_EQ(written.size(), c.names.size());
        for (std::size_t k = 0; k < written.size(); ++k)
            EXPECT_EQ(fs::path(written[k]).filename().string(), c.names[k]);
    }
    // A numbered name already taken keeps its file; the picture gets the next free name.
    const fs::path folder = dir_.path() / "taken";
    fs::create_directories(folder);
    writeText(folder / "Spot005.pct", "mine");
    std::string error;
    std::vector<std::string> written;
    ASSERT_EQ(SorgMgr_ExportPICTRows((folder / "Spot.pct").string(), {2, 5}, &error, &written), noErr);
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(fs::path(written[1]).filename().string(), "Spot005 2.pct");
    EXPECT_EQ(readAll(folder / "Spot005.pct"), "mine");
    EXPECT_STREQ(smSorg.model, "Lum 5");

    // The file: 512 zero bytes, then a picture of frame 1000 x 1100 that plays to its end.
    const std::string bytes = readAll(written[1]);
    ASSERT_GT(bytes.size(), kPictFileHeader + 10);
    EXPECT_EQ(bytes.substr(0, kPictFileHeader), std::string(kPictFileHeader, '\0'));
    std::vector<uint8_t> picture;
    ASSERT_TRUE(OpenPICTFile(written[1], &picture));
    Rect frame{};
    ASSERT_TRUE(PictFrame(picture.data(), picture.size(), &frame));
    EXPECT_EQ(frame.right, 1000);
    EXPECT_EQ(frame.bottom, 1100);

    // A folder that cannot be written: the failure is reported and names the file.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    if (std::ofstream(folder / "probe").good()) {
        fs::permissions(folder, fs::perms::owner_all);
        return; // running with rights that ignore folder permissions
    }
    written.clear();
    EXPECT_NE(SorgMgr_ExportPICTRows((folder / "New.pct").string(), {1}, &error, &written), noErr);
    EXPECT_TRUE(written.empty());
    EXPECT_NE(error.find("New.pct"), std::string::npos) << error;
    fs::permissions(folder, fs::perms::owner_all);
}

// Lines of the display list's dump that start with prefix.
std::vector<std::string> dumpLines(const platform::DisplayList &d, const std::string &prefix) {
    std::vector<std::string> out;
    std::istringstream in(d.dump());
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}

TEST_F(CatOutputTest, TheDiagramRoutineDrawsPairsLegendsAndLabels) {
    makeLuminaire(&records_.emplace_back(), "Spot", 400);
    Sorg_CopyContents(&records_.back(), &smSorg);
    struct Case {
        int curves;
        int textSize;
        std::size_t polygons, legends;
    } cases[] = {{20, 14, 18, 18}, {21, 14, 2, 2}, {7, 14, 1, 1}, {21, 0, 2, 2}, {19, 14, 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.curves);
        SorgMgr_curvN = static_cast<int16_t>(c.curves);
        SorgMgr_textH = c.textSize;
        // The picture as written, and the same calls drawn into d to read them.
        ASSERT_GT(SorgMgr_DiagramPICT(400).size(), 40u);
        platform::DisplayList d(Rect{0, 0, 1100, 1000});
        platform::CurrentCanvasScope port(d);
        SMprintPagRect = Rect{0, 20, 1100, 980};
        if (c.curves == 20) {
            SorgMgr_PrintDrawCurve(17, 400, 1, smSorg);
            for (int p = 16; p >= 0; --p)
                SorgMgr_PrintDrawCurve(p, 400, 0, smSorg);
        } else if (c.curves == 21) {
            SorgMgr_PrintDrawCurve(0, 400, 1, smSorg);
            SorgMgr_PrintDrawCurve(9, 400, 0, smSorg);
        } else if (c.curves <= 18) {
            SorgMgr_PrintDrawCurve(c.curves - 1, 400, 1, smSorg);
        }
        EXPECT_EQ(dumpLines(d, "framePoly").size(), c.polygons);
        std::vector<std::string> legends = dumpLines(d, "drawText \"C = ");
        ASSERT_EQ(legends.size(), c.legends);
        // Each legend line 14 pixels below the one before.
        std::vector<int> ys;
        for (const platform::DrawOp &op : d.ops())
            if (op.kind == platform::OpKind::DrawText && op.text.rfind("C = ", 0) == 0) ys.push_back(op.i[1]);
        for (std::size_t k = 1; k < ys.size(); ++k)
            EXPECT_EQ(ys[k] - ys[k - 1], 14);
        const bool labels = !dumpLines(d, "drawText \"45\"").empty();
        EXPECT_EQ(labels, c.textSize != 0 && c.polygons > 0);
        if (c.polygons > 0) {
            EXPECT_EQ(dumpLines(d, "drawText \"[cd/klm]\"").size(), 1u);
            EXPECT_FALSE(dumpLines(d, "drawText \"Luminaire").empty());
        }
    }
}

TEST_F(CatOutputTest, DataSheetPagesAreNumberedAcrossLuminaires) {
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "no pdftotext";
    makeCatalogue(3);
    const fs::path pdf = dir_.path() / "sheets.pdf";
    platform::inject::printToPdf(pdf.string());
    Pr_NumFields = 1;
    Pr_Curves = 16;
    ASSERT_TRUE(platform::beginDocument("sheets"));
    ASSERT_EQ(SorgMgr_PrintSorgRows({1, 2, 3}), noErr);
    ASSERT_TRUE(platform::endDocument());
    EXPECT_STREQ(smSorg.model, "Lum 3");
    const int numbered = SMprintPag;
    // Each luminaire: one data page, its table pages, 18 diagram pages.
    ASSERT_EQ(numbered % 3, 0);
    const int tablePages = numbered / 3 - 1;
    EXPECT_GE(tablePages, 3);
    const fs::path txt = dir_.path() / "sheets.txt";
    ASSERT_EQ(std::system(("pdftotext -layout '" + pdf.string() + "' '" + txt.string() + "'").c_str()), 0);
    const std::string text = readAll(txt);
    std::vector<std::string> pages;
    std::size_t from = 0;
    for (std::size_t ff; (ff = text.find('\f', from)) != std::string::npos; from = ff + 1)
        pages.push_back(text.substr(from, ff - from));
    ASSERT_EQ(pages.size(), static_cast<std::size_t>(3 * (1 + tablePages + 18)));
    int expected = 0;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const std::size_t inLuminaire = p % static_cast<std::size_t>(1 + tablePages + 18);
        const bool numberedPage = inLuminaire <= static_cast<std::size_t>(tablePages);
        if (numberedPage) ++expected;
        // pdftotext may close up the blanks around the number.
        std::string page = pages[p];
        std::erase(page, ' ');
        const std::string mark = "-" + std::to_string(expected) + "-\n";
        EXPECT_EQ(page.find(mark) != std::string::npos, numberedPage) << "page " << p + 1 << ": " << pages[p];
    }
    EXPECT_NE(pages[0].find("Lum 1"), std::string::npos);
    EXPECT_NE(pages[0].find("test.srg"), std::string::npos);
    EXPECT_EQ(pages[0].find(MainDirC), std::string::npos) << "the catalogue's name stays relative";
    EXPECT_NE(pages[0].find("4000 K"), std::string::npos);
    EXPECT_EQ(pages[0].find("Shades"), std::string::npos);
    EXPECT_NE(pages[1].find("gamma|"), std::string::npos);
    EXPECT_NE(pages.back().find("C = 170-350"), std::string::npos);
}

TEST_F(CatOutputTest, TheDataSheetOptionsDialogAndAnEmptyJob) {
    makeCatalogue(2);
    openWindow(2, {});
    const fs::path pdf = dir_.path() / "none.pdf";
    platform::inject::printToPdf(pdf.string());
    platform::inject::choose("SMprint", controlID("curn", 4), 3);
    platform::inject::type("SMprint", controlID("fonh", 14), "1,5");
    platform::inject::command("SMprint", platform::kCommandOK);
    EXPECT_EQ(SorgMgr_PrintStuff(0), 0);
    EXPECT_EQ(Pr_Curves, 16);
    EXPECT_EQ(SorgMgr_textH, 14) << "a size below 2 becomes 14";
    EXPECT_EQ(SMprintPag, 0);
    EXPECT_EQ(platform::inject::printDialogsRun(), 1);
    EXPECT_EQ(platform::inject::pending(), 0);
    // Cancelled options: no job at all.
    platform::inject::command("SMprint", platform::kCommandCancel);
    EXPECT_EQ(SorgMgr_PrintStuff(0), 0);
    EXPECT_EQ(platform::inject::printDialogsRun(), 1);
}

} // namespace

namespace {

// A luminaire named in a photometric file with accented letters, in UTF-8 or in Latin-1, keeps
// them upper-cased as letters wherever its name is shown: the catalogue list of the manager and of
// the wizards, the title of the PDF diagram page and the data sheet.
TEST_F(CatOutputTest, AccentedNamesKeepTheirCaseOnEveryPath) {
    if (!platform::windowsAvailable()) GTEST_SKIP() << "no windows";
    const bool pdfText = std::system("command -v pdftotext >/dev/null 2>&1") == 0;
    struct Case {
        const char *file;
        const char *name; // UTF-8
    };
    const Case cases[] = {
        {"compact-accented.ies",
         "Lumi\u00e8re S.A. - LS-36 - Fa\u00e7ade r\u00f6hre - TC-L 36W/830"}, // UTF-8
        {"lm63-2002-absolute.ies",
         "Lumi\u00e8re S.A. - Fa\u00e7ade r\u00f6hre - LED module, TILT"}, // Latin-1
    };
    fs::create_directories(dir_.path() / "app" / SorgDirC);
    ASSERT_EQ(SetPrefFolder((dir_.path() / "app").string()), noErr);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path file = dir_.path() / c.file;
        fs::copy_file(std::string(QRV_TEST_DATA_DIR) + "/photometry/" + c.file, file,
                      fs::copy_options::overwrite_existing);
        SORG s{};
        ASSERT_EQ(Sorg_Init(&s), 1);
        std::string why;
        ASSERT_NE(SorgMgr_ImportFile(file.string().c_str(), 0, &s, &why), 0u) << why;
        const std::string name = MacRomanToUtf8(s.model);
        EXPECT_EQ(name.rfind(c.name, 0), 0u) << name;
        const fs::path cat = fs::path(MainDirC) / SorgDirC / "accents.srg";
        fs::remove(cat);
        catalogue_testing::writeCatalogue(cat, {&s});
        CopyTextField(FileIllum, cat.string().c_str(), sizeof FileIllum);
        Sorg_Flush(&s);

        // The list of the manager and the wizards.
        ASSERT_EQ(SorgCat_BuildList(FileIllum, nullptr), noErr);
        openWindow(1, {});
        const platform::ControlID list = controlID("list", 5);
        ListDB_InitControl(window_, list, {platform::fourCharCode("item"), platform::fourCharCode("name")},
                           SorgCat_DataCallback, nullptr);
        EXPECT_EQ(platform::listCellText(window_, list, 1, 1).rfind(c.name, 0), 0u);
        platform::selectListItems(window_, list, {1});
        if (!pdfText) continue;

        // The title of the PDF diagram page.
        const fs::path pdf = dir_.path() / "page.pdf", txt = dir_.path() / "page.txt";
        NavTest_Queue("Nav_SMexport", pdf.string(), FourCharCode("PDF "));
        SorgMgr_Export();
        ASSERT_EQ(std::system(("pdftotext -raw '" + pdf.string() + "' '" + txt.string() + "'").c_str()), 0);
        EXPECT_NE(readAll(txt).find(c.name), std::string::npos) << readAll(txt);

        // The data sheet.
        const fs::path sheet = dir_.path() / "sheet.pdf";
        platform::inject::printToPdf(sheet.string());
        ASSERT_TRUE(platform::beginDocument("sheet"));
        ASSERT_EQ(SorgMgr_PrintSorgRows({1}), noErr);
        ASSERT_TRUE(platform::endDocument());
        ASSERT_EQ(std::system(("pdftotext -layout '" + sheet.string() + "' '" + txt.string() + "'").c_str()),
                  0);
        const std::string text = readAll(txt);
        EXPECT_NE(text.substr(0, text.find('\f')).find("Lumi\u00e8re S.A."), std::string::npos) << text;
        platform::disposeWindow(window_);
        window_ = nullptr;
    }
}

} // namespace
