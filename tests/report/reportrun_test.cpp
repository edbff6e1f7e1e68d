// The report run on small models: the order and gating of the sections, the built-in template,
// the luminaire list with its mirrored copies placed as the calculation places them, the bill of
// materials in both layouts with its totals checked by number, the cable choice, the summary
// record, and the faults the writer mends (escaped names, exact price lookup, missing prices and
// currency fields, a count b of 0, a floor area of 0, a failed save).
#include "report/reportrun.h"

#include "calc/site.h"

#include "calc/direct.h"
#include "dialogs/dialogsettings.h"
#include "elementi/faces.h"
#include "elementi/lines.h"
#include "elementi/sources.h"
#include "photometry/catalogue.h"
#include "photometry/photfile.h"
#include "photometry/sorg.h"
#include "report/cables.h"
#include "report/elemrows.h"
#include "report/pricefiles.h"
#include "report/projtexts.h"
#include "report_fixture.h"
#include "../wizards/road_fixture.h"
#include "rtf_columns.h"
#include "shell/alerts.h"
#include "shell/globals.h"
#include "support/savefile.h"
#include "wizards/roadbuild.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace {

class ReportRunTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        ElementRows_Reset();
        for (int k = 0; k <= kExpoRoadTables; ++k)
            FilterExpo[k] = 0;
        CurrencyConversion[0] = 2.0f;
        std::strcpy(Agent, "Studio");
        writeFile("data/products.txt", "Product\tPicture\tExport\tItaly\n"
                                       "Junction box\t\t10\t9\n"
                                       "Vargo clamp\t\t5,50\t5\n"
                                       "Broken price\t\tabc\t1\n");
        writeFile("cat/House.prz", "Luminaire\tEUR\tCHF\n"
                                   "Batten 1x58W long\t999\t999\n"
                                   "Downlight 2x26W\t85,50\t80\n"
                                   "Batten 1x58W\t64\t60\n"
                                   "Spot (2/0)\t40\n");
    }
    int32_t lamp(const char *model, float watts, int32_t sym = 0) {
        const int32_t s = MakeSorg(0);
        SORG &r = Sorg[s];
        std::strncpy(r.model, model, sizeof r.model - 1);
        r.on = 1;
        r.vis = 1;
        r.Ewtot = watts;
        r.sym = sym;
        r.Bucs = Sys3D{1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 500, 0, static_cast<float>(s)};
        return s;
    }
    // A room of 10 x 10 m, three luminaires of two types (one with both mirror copies), two cable
    // lines of one colour, and two chosen products.
    void billModel() {
        MakeSquareFace(0, 0, 1000);
        lamp("Downlight 2x26W", 60);
        lamp("Downlight 2x26W", 60);
        lamp("Batten 1x58W", 70, 3);
        IndexSorg();
        for (const float y : {100.0f, 200.0f}) {
            const int32_t l = MakeLine(Pt(0, y, 0), Pt(400, y, 0), 0, kLineTypeCable);
            Lin_[l].col = 1;
        }
        ComputoAltri[0] = 3;
        ComputoAltri[1] = 2;
        ComputoAltri[kComputoSize - 1] = 2;
        FilterExpo[kExpoBill] = 1;
    }
    std::string build(bool rtf = true) {
        ReportOptions o;
        o.rtf = rtf;
        return BuildProjectReport(o, dir_.string()).text;
    }
};

TEST_F(ReportRunTest, WithNoSectionsTheReportHoldsTemplateTitleSizeAndEnd) {
    MakeLine(Pt(0, 0, 0), Pt(500, 0, 0));
    const std::string r = build();
    EXPECT_EQ(r.rfind("{\\rtf1\\ansi", 0), 0u);
    EXPECT_NE(r.find("Lighting design report"), std::string::npos); // the shipped English template
    EXPECT_NE(r.find("Project data\\par\r"), std::string::npos);
    EXPECT_NE(r.find("Model size (X, Y, Z): 0.00 x 0.00 x 0.00 m\\par\r"), std::string::npos);
    EXPECT_EQ(r.back(), '}');
    EXPECT_EQ(braceDepth(r), 0);
    // The designer's and the customer's placeholders are filled.
    EXPECT_NE(r.find("Studio"), std::string::npos);
}

TEST_F(ReportRunTest, AnUnreadableTemplateGivesTheBuiltInOne) {
    writeFile("data/reports/report_us.rtf", "");
    MakeSquareFace(0, 0, 250);
    const std::string r = build();
    EXPECT_EQ(r.rfind("{\\rtf1\\ansi", 0), 0u);
    EXPECT_EQ(r.find("Lighting design report"), std::string::npos);
    // The styles still come from the built-in stylesheet.
    EXPECT_NE(r.find("\\pard\\plain \\s2\\ql"), std::string::npos);
    EXPECT_NE(r.find("(X, Y, Z): 2.50 x 2.50 x 0.00 m"), std::string::npos);
    EXPECT_EQ(braceDepth(r), 0);
}

TEST_F(ReportRunTest, DesignerDefaultIsTheReportFolder) {
    struct Case {
        const char *folder, *designer;
    };
    const Case cases[] = {{"7-Lake Shore", "Lake Shore"}, {"Lake-Shore", "Lake-Shore"}};
    for (const Case &c : cases) {
        std::strcpy(Agent, "-");
        ReportOptions o;
        BuildProjectReport(o, (dir_ / c.folder).string());
        EXPECT_STREQ(Agent, c.designer);
    }
}

TEST_F(ReportRunTest, NamesWithBracesAndAccentsAreEscaped) {
    FilterExpo[kExpoSorg] = 1;
    lamp("Spot {1}\\ Caf\x8E", 10);
    IndexSorg();
    std::strcpy(Customer, "Bar }{");
    const std::string r = build();
    EXPECT_NE(r.find("Spot \\{1\\}\\\\ Caf\\u233?"), std::string::npos);
    EXPECT_EQ(braceDepth(r), 0);
}

TEST_F(ReportRunTest, MirroredCopiesArePlacedAsTheCalculationPlacesThem) {
    FilterExpo[kExpoSorg] = 1;
    symbeamP[0] = Point3D{0, 1000, 0};
    symbeamP[1] = Point3D{2000, 0, 0};
    symbeamP[2] = Point3D{2000, 1000, 0};
    const int32_t s = lamp("Downlight", 50, 3);
    IndexSorg();
    const std::string r = build();
    for (int32_t k = 1; k <= 3; ++k) {
        Point3D o, aim, orientation;
        SorgCopyFrame(Sorg[s], k, &o, &aim, &orientation);
        const std::string label = std::string("1A") + "xyo"[k - 1];
        const std::string position = FormatFixed(o.x, 0) + ", " + FormatFixed(o.y, 0);
        EXPECT_NE(r.find(label + "\\tab "), std::string::npos) << label;
        EXPECT_NE(r.find("\\tab " + position + "\\tab "), std::string::npos) << position;
    }
    // Copy 1 mirrors y and moves by its offset: not through the origin.
    EXPECT_NE(r.find("\\tab 500, 1000\\tab "), std::string::npos);
    // The model is not touched: no working points, record 0 as it was.
    EXPECT_EQ(NPunt, 3);
}

// A luminaire of an IES file with 2 lamps, 100 W of input and a ballast factor of 0.9: the list
// gives 45 W a lamp and the luminaire's 100 W; the bill counts 100 W for each of the four, 400 W
// over the 100 m2 floor.
TEST_F(ReportRunTest, ALampsPowerFromTheBallastFactorGoesIntoTheListAndTheBill) {
    writeFile("ballast.ies", "IESNA:LM-63-2002\r\n[MANUFAC] Acme\r\n[LUMINAIRE] Twin\r\nTILT=NONE\r\n"
                             "2 1000 1 3 1 1 2 0.6 0.6 0\r\n0.9 1 100\r\n0 45 90\r\n0\r\n300 200 0\r\n");
    SORG file{};
    ASSERT_EQ(Sorg_Init(&file), 1);
    std::string format, error;
    ASSERT_EQ(PhotFile_Load((dir_ / "ballast.ies").c_str(), &file, &format, &error), kPhotFileIES) << error;
    MakeSquareFace(0, 0, 1000);
    for (int k = 0; k < 4; ++k) {
        SORG &r = Sorg[lamp("", 0)];
        std::memcpy(r.model, file.model, sizeof r.model);
        r.Lnum = file.Lnum;
        r.lumen = file.lumen;
        r.Ewatt = file.Ewatt;
        r.Ewtot = file.Ewtot;
    }
    Sorg_Flush(&file);
    IndexSorg();
    FilterExpo[kExpoSorg] = 1;
    FilterExpo[kExpoBill] = 1;
    const std::string r = build();
    // The power of one lamp, then its flux.
    EXPECT_NE(r.find("\\tab 45\\tab 1000\\tab "), std::string::npos) << r.substr(r.find("1A\\tab"), 120);
    EXPECT_NE(r.find("Total\\tab 400\\par"), std::string::npos);
    EXPECT_NE(r.find("W/m{\\super 2}\\tab 4.00"), std::string::npos);
}

TEST_F(ReportRunTest, BillInParagraphsAddsUpByNumber) {
    billModel();
    const std::string r = build();
    // Luminaires: 2 x 85.50 and 4 x 64 (both mirror copies), each type with its picture (the
    // polar diagram, as neither has a picture file); cables: the 10 m cable covers 8 m and 1 m of
    // allowance, 25.00; products 3 x 10 and 2 x 5.50.
    EXPECT_NE(r.find("A\\tab {\\pict\\pngblip"), std::string::npos);
    EXPECT_NE(r.find("}\\tab Downlight 2x26W\\tab 120\\tab 2\\tab 85.50\\tab 171.00\\tab "),
              std::string::npos);
    EXPECT_NE(r.find("B\\tab {\\pict\\pngblip"), std::string::npos);
    EXPECT_NE(r.find("}\\tab Batten 1x58W\\tab 280\\tab 4\\tab 64.00\\tab 256.00\\tab "), std::string::npos);
    EXPECT_NE(r.find("Cable 10 m\\tab 8.00\\tab 1\\tab 25.00\\tab 25.00"), std::string::npos);
    EXPECT_NE(r.find("Junction box\\tab \\tab 3\\tab 10.00\\tab 30.00"), std::string::npos);
    // The grand total as a number, no field for the word processor to compute.
    EXPECT_NE(r.find("EUR\\tab 493.00"), std::string::npos);
    EXPECT_EQ(r.find("fldinst"), std::string::npos);
    // Installed power 400 W over 100 m2 of floor.
    EXPECT_NE(r.find("Total\\tab 400\\par"), std::string::npos);
    EXPECT_NE(r.find("W/m{\\super 2}\\tab 4.00"), std::string::npos);
    EXPECT_EQ(braceDepth(r), 0);
}

// In the table layout every amount is the number computed, in its cell: the row totals, the
// luminaires' power, the installed power, the power per unit area and the grand total. A formula
// field over the rows (SUM(G2:G15)) shows 0 in a word processor that splits the rows into tables
// of its own.
TEST_F(ReportRunTest, BillAsTablesWritesTheComputedAmounts) {
    billModel();
    FilterExpo[kExpoBillTable] = 1;
    const std::string r = build();
    EXPECT_EQ(r.find("fldinst"), std::string::npos);
    const auto cell = [](const char *text) { return std::string("\\qr\\intbl{") + text + "\\cell}"; };
    // The installation's cable: 25.00 each and in total.
    EXPECT_EQ(count(r, cell("25.00")), 2);
    for (const char *amount : {"120", "171.00", "280", "256.00", "400", "4.00", "30.00", "11.00", "493.00"})
        EXPECT_NE(r.find(cell(amount)), std::string::npos) << amount;
    EXPECT_EQ(braceDepth(r), 0);
}

// A luminaire without a price in its catalogue's price file: "N.D." for its price and its total
// in both layouts, never a formula over the unknown price (which a word processor shows as 0.00).
TEST_F(ReportRunTest, AnUnknownPriceIsNotAvailableInBothLayouts) {
    billModel();
    lamp("Unpriced 1x10W", 10);
    IndexSorg();
    for (const bool table : {false, true}) {
        SCOPED_TRACE(table);
        FilterExpo[kExpoBillTable] = table ? 1 : 0;
        const std::string r = build();
        const std::size_t row = r.find("Unpriced 1x10W");
        ASSERT_NE(row, std::string::npos);
        const std::size_t next = r.find(table ? "\\row" : "\\par", row);
        const std::string cells = r.substr(row, next - row);
        EXPECT_EQ(count(cells, "N.D."), 2) << cells;
        EXPECT_EQ(cells.find("fldinst"), std::string::npos) << cells;
    }
}

// The power per unit of area is over the floor: the room's floor and a second room's beside it
// count; a ceiling drawn as a copy of the floor moved up (facing up as the floor does), a
// working plane and a wall do not.
TEST_F(ReportRunTest, ThePowerPerUnitAreaIsOverTheFloorAlone) {
    billModel();
    MakeSquareFace(1000, 0, 500); // a second room's floor of 25 m2
    const int32_t plane = MakeFace({Pt(0, 0, 85), Pt(1000, 0, 85), Pt(1000, 1000, 85), Pt(0, 1000, 85)});
    Face[plane].user = 1; // a working plane: measures, is no floor
    MakeFace({Pt(0, 0, 300), Pt(1000, 0, 300), Pt(1000, 1000, 300), Pt(0, 1000, 300)}); // the ceiling
    MakeFace({Pt(0, 0, 0), Pt(1000, 0, 0), Pt(1000, 0, 300), Pt(0, 0, 300)});           // a wall
    const std::string r = build();
    EXPECT_NE(r.find("W/m{\\super 2}\\tab 3.20"), std::string::npos) << "400 W over 125 m2";
}

// A split-level plan: two 5 x 4 m floors side by side, one 60 cm above the other, lit by four 40 W
// luminaires. Neither lies over the other, so both count: 160 W over 40 m2, whichever side the
// upper one stands on.
TEST_F(ReportRunTest, BothFloorsOfASplitLevelPlanCount) {
    struct Case {
        const char *plan;
        float dx, dy; // where the upper floor stands from the lower one, cm
    };
    for (const Case &c : {Case{"side by side along y", 0, 400}, Case{"side by side along x", 500, 0},
                          Case{"the upper floor first along x", -500, 0}}) {
        if (c.dx != 0 || c.dy != 400) { // each plan in a project of its own
            TearDown();
            SetUp();
        }
        FilterExpo[kExpoBill] = 1;
        MakeFace({Pt(0, 0, 0), Pt(500, 0, 0), Pt(500, 400, 0), Pt(0, 400, 0)});
        MakeFace({Pt(c.dx, c.dy, 60), Pt(c.dx + 500, c.dy, 60), Pt(c.dx + 500, c.dy + 400, 60),
                  Pt(c.dx, c.dy + 400, 60)});
        for (int k = 0; k < 4; ++k)
            lamp("Pendant 40W", 40);
        IndexSorg();
        const std::string r = build();
        EXPECT_NE(r.find("Total\\tab 160\\par"), std::string::npos) << c.plan;
        EXPECT_NE(r.find("W/m{\\super 2}\\tab 4.00"), std::string::npos) << c.plan << ": 160 W over 40 m2";
    }
}

// A road built by the wizard: one row of luminaires at the two ends of a 30 m span, and switched-off
// glare luminaires ahead of and behind it. The power per unit area is the switched-on luminaires'
// power over the calculated road surface: the two 3.5 m lanes of the span, the side bands cut out.
TEST_F(ReportRunTest, ARoadsPowerPerUnitAreaIsItsLitLuminairesOverTheRoadSurface) {
    FilterExpo[kExpoBill] = 1;
    RDEF = TwoLaneTestRoad();
    RDEF.glare = 1;
    tSorg.Ewtot = 100;
    Road_PrepareFaceTemplate(RDEF);
    ASSERT_EQ(Road_BuildModel(&RDEF), kRoadBuilt);
    IndexSorg();
    int32_t on = 0;
    for (int32_t s = 1; s <= NSorg; ++s)
        on += Sorg[s].on ? 1 : 0;
    ASSERT_EQ(on, 2);
    ASSERT_GT(NSorg, on);
    const std::string r = build();
    // By hand: 2 x 100 W over 30 m x 7 m = 0.95 W/m2.
    EXPECT_NE(r.find("W/m{\\super 2}\\tab 0.95}"), std::string::npos) << r.substr(r.find("W/m{"), 40);
}

// A new catalogue has no price file: its luminaires are priced "N.D." without a message. A price
// file that exists and cannot be read (here a link that points at itself) is reported once, however
// many types of its catalogue the bill lists.
TEST_F(ReportRunTest, OnlyAnUnreadablePriceFileIsReportedAndOnce) {
    FilterExpo[kExpoBill] = 1;
    const char *const models[4] = {"New A", "New B", "Locked A", "Locked B"};
    const char *const catalogues[4] = {"Acme.srg", "Acme.srg", "Locked.srg", "Locked.srg"};
    for (int k = 0; k < 4; ++k) {
        const int32_t s = lamp(models[k], 10);
        std::strcpy(Sorg[s].CATname, catalogues[k]);
    }
    IndexSorg();
    const std::string locked = SorgCat_Path("Locked.srg") + ".prz";
    ASSERT_FALSE(locked == ".prz");
    std::filesystem::create_directories(std::filesystem::path(locked).parent_path());
    std::filesystem::create_symlink(std::filesystem::path(locked).filename(), locked);
    const int alerts = AlertCount(), beeps = BeepCount();
    const std::string r = build();
    EXPECT_EQ(AlertCount(), alerts + 1);
    EXPECT_EQ(BeepCount(), beeps);
    EXPECT_NE(LastAlertText().find("'Locked.srg.prz'"), std::string::npos) << LastAlertText();
    for (const char *m : models) {
        const std::size_t row = r.find(m);
        ASSERT_NE(row, std::string::npos) << m;
        EXPECT_NE(r.substr(row, r.find("\\par", row) - row).find("N.D."), std::string::npos) << m;
    }
    // Without the unreadable file: no message at all.
    std::filesystem::remove(locked);
    build();
    EXPECT_EQ(AlertCount(), alerts + 1);
    EXPECT_EQ(BeepCount(), beeps);
}

// Prices are held in double precision: a unit price of 999999999 is written as it stands, and so
// is the total of two (single precision made them 1,000,000,000.00 and 2,000,000,000.00).
TEST_F(ReportRunTest, LargePricesKeepEveryDigit) {
    FilterExpo[kExpoBill] = 1;
    writeFile("cat/House.prz", "Luminaire\tEUR\tCHF\nCostly 1x10W\t999999999\t999999999\n");
    lamp("Costly 1x10W", 10);
    lamp("Costly 1x10W", 10);
    IndexSorg();
    const char thousands = thousandSeparator, point = decimalPoint;
    thousandSeparator = ',';
    decimalPoint = '.';
    const std::string r = build();
    thousandSeparator = thousands;
    decimalPoint = point;
    EXPECT_NE(r.find("999,999,999.00"), std::string::npos) << r.substr(r.find("Costly"), 200);
    EXPECT_NE(r.find("1,999,999,998.00"), std::string::npos) << r.substr(r.find("Costly"), 200);
}

TEST_F(ReportRunTest, SummaryRecordsHaveFiveOrEightFields) {
    billModel();
    std::strcpy(Reference, "Ref\twith tab\rand CR");
    std::string error;
    ASSERT_EQ(WriteProjectReport((dir_ / "r1.rtf").string(), ReportOptions{}, &error), 0) << error;
    FilterExpo[kExpoBill] = 0;
    ASSERT_EQ(WriteProjectReport((dir_ / "r2.rtf").string(), ReportOptions{}, &error), 0) << error;
    const std::string summary = readFile("summary.txt");
    ASSERT_EQ(summary.front(), '\r');
    EXPECT_NE(summary.back(), '\r');
    const std::size_t second = summary.find('\r', 1);
    ASSERT_NE(second, std::string::npos);
    const std::string first = summary.substr(1, second - 1), last = summary.substr(second + 1);
    EXPECT_EQ(count(first, "\t"), 7);
    EXPECT_EQ(count(last, "\t"), 4);
    EXPECT_NE(first.find("\tStudio\t-\tRef with tab and CR\t" + ReportDate() + "\tEUR\t493\t986"),
              std::string::npos)
        << first;
}

TEST_F(ReportRunTest, CablesAreChosenAtThreeLevels) {
    wirenum = 2;
    wirelen[0] = 10;
    wiretol[0] = 1;
    wirelen[1] = 25;
    wiretol[1] = 5;
    struct Case {
        float x;
        int32_t cable;
    };
    const Case cases[] = {{24.3f, 1},   {19.0f, -1}, {-12.0f, 1}, {-8.0f, 0},
                          {-30.0f, -1}, {0.0f, -1},  {10.0f, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(WireChoose(c.x), c.cable) << c.x;
    wirenum = 0;
    EXPECT_EQ(WireChoose(5), -1);
    // A polyline of five vertices: four segments, 2 m of allowance.
    const int32_t p = MakePlin({Pt(0, 0, 0), Pt(100, 0, 0), Pt(200, 0, 0), Pt(300, 0, 0), Pt(400, 0, 0)});
    Plin[p].type = kLineTypeCable;
    Plin[p].vis = 1;
    float allowance = 0;
    EXPECT_FLOAT_EQ(WireLength(-(NLin_ + p), &allowance), 4.0f);
    EXPECT_FLOAT_EQ(allowance, 2.0f);
}

TEST_F(ReportRunTest, PricesAreLookedUpExactlyAndNeverBorrowed) {
    FilterExpo[kExpoBill] = 1;
    MakeSquareFace(0, 0, 1000);
    lamp("Batten 1x58W", 70);
    lamp("Spot (2/0)", 10); // a count with b = 0 counts one item per placement
    IndexSorg();
    ComputoAltri[0] = 1;
    ComputoAltri[2] = 4; // its price is no number: 0, not the price of the row before
    ComputoAltri[kComputoSize - 1] = 3;
    const std::string r = build();
    // "Batten 1x58W long" stands first but is another model.
    EXPECT_NE(r.find("Batten 1x58W\\tab 70\\tab 1\\tab 64.00\\tab 64.00"), std::string::npos);
    EXPECT_NE(r.find("Spot \\tab 10\\tab 1\\tab 40.00\\tab 40.00"), std::string::npos);
    EXPECT_NE(r.find("Broken price\\tab \\tab 4\\tab 0.00\\tab 0.00"), std::string::npos);
    // Column 1 lacks in the Spot's line: no price, not the last field.
    writeFile(kPrefFileName, "L2val01\t1\nF_sgdir\tcat/\nF_sgnam\tHouse\n");
    const std::string r1 = build();
    EXPECT_NE(r1.find("Spot \\tab 10\\tab 1\\tab N.D.\\tab N.D."), std::string::npos);
    EXPECT_NE(r1.find("Batten 1x58W\\tab 70\\tab 1\\tab 60.00"), std::string::npos);
}

// A price file of nothing but line ends is as empty as one without a byte: not open, no lines (as
// the bill then says); a line of text among empty ones is the file's one line.
TEST_F(ReportRunTest, APriceFileOfLineEndsAloneIsEmpty) {
    for (const char *bytes : {"", "\n", "\r", "\r\n\r\n", "\n\r\r\n\n"}) {
        SCOPED_TRACE(::testing::PrintToString(std::string(bytes)));
        writeFile("cat/Empty.prz", bytes);
        const PriceFile file = ReadPriceFile((dir_ / "cat/Empty.prz").string());
        EXPECT_FALSE(file.open);
        EXPECT_TRUE(file.lines.empty());
    }
    writeFile("cat/One.prz", "\r\n\nLuminaire\tEUR\n\r");
    const PriceFile one = ReadPriceFile((dir_ / "cat/One.prz").string());
    EXPECT_TRUE(one.open);
    ASSERT_EQ(one.lines.size(), 1u);
    EXPECT_EQ(one.lines[0], (PriceLine{"Luminaire", "EUR"}));
}

TEST_F(ReportRunTest, OneCountingRuleForSwitchedOffLuminaires) {
    FilterExpo[kExpoBill] = 1;
    lamp("Batten 1x58W", 70);
    lamp("Batten 1x58W", 70);
    lamp("Batten 1x58W", 70);
    IndexSorg();
    Sorg[1].on = 0; // the type's first placement
    Sorg[3].on = 0; // a later one
    const std::string r = build();
    EXPECT_NE(r.find("Batten 1x58W\\tab 210\\tab 3\\tab "), std::string::npos);
    // Without faces there is no floor area: no power per area, no division.
    EXPECT_NE(r.find("W/m{\\super 2}\\tab -"), std::string::npos);
}

TEST_F(ReportRunTest, ACurrencyColumnWithoutAConversionFactorIsRefused) {
    writeFile(kPrefFileName, "L2val01\t15\n");
    const int beeps = BeepCount();
    EXPECT_EQ(ReportCurrencyColumn(0), 0);
    EXPECT_EQ(BeepCount(), beeps + 1);
    writeFile(kPrefFileName, "L2val02\t11\n");
    EXPECT_EQ(ReportCurrencyColumn(1), 11);
}

TEST_F(ReportRunTest, AFailedSaveLeavesNoHalfFile) {
    billModel();
    writeFile("old.rtf", "previous report");
    SaveFile_FailNextBegin(ENOSPC);
    std::string error;
    EXPECT_NE(WriteProjectReport((dir_ / "old.rtf").string(), ReportOptions{}, &error), 0);
    // In the words of every failed write of the command line.
    EXPECT_EQ(error, (dir_ / "old.rtf").string() +
                         " cannot be written: There is no space left on the disk (error -34)");
    EXPECT_EQ(readFile("old.rtf"), "previous report");
    SaveFile_FailNextBegin(0);
}

TEST_F(ReportRunTest, SiteRowWritesTheSolarHourInHoursAndMinutes) {
    FilterExpo[kExpoSite] = 1;
    std::strcpy(Place.Name, "Roma");
    Place.latitude = 41.9f;
    Place.day = 21;
    Place.month = 6;
    Place.hour = 10.5f;
    Place.albedo = 0.2f;
    Sun.powSun = 800;
    Sun.powSky = 100;
    const std::string r = build();
    EXPECT_NE(r.find("Roma\\tab 41.90\\tab 21\\tab 6\\tab 10.30\\tab 800\\tab 100\\tab 20\\par\r"),
              std::string::npos);
}

// A name or a figure wider than the template's fixed tab stops pushed every later figure of its row
// one column to the right. Every tabbed table of the report keeps each cell under its heading.
TEST_F(ReportRunTest, EveryTabbedTableKeepsEachFigureUnderItsHeading) {
    billModel();
    FilterExpo[kExpoSite] = FilterExpo[kExpoFaces] = FilterExpo[kExpoHoles] = FilterExpo[kExpoSorg] = 1;
    std::strcpy(Place.Name, "Amsterdam Schiphol Airport");
    Place.latitude = 52.37f;
    Place.day = 21;
    Place.month = 3;
    Place.hour = 12;
    Sun.powSun = 1000;
    Sun.powSky = 460;
    Place.albedo = 0.62f;
    const int32_t f = MakeSquareFace(2000, 0, 300);
    Face[f].vis = 1;
    MakeHole(f, {Pt(2010, 10, 0), Pt(2020, 10, 0), Pt(2020, 20, 0)});
    lamp("Recessed linear luminaire with microprismatic diffuser 2x54W", 120);
    IndexSorg();
    const std::string r = build();
    EXPECT_EQ(braceDepth(r), 0);
    // The site row: the long city name in its own column, each figure under its heading.
    const RtfTabTable site = ReadRtfTabTable(r, "Latitude");
    ASSERT_TRUE(site.found);
    ASSERT_EQ(site.rows.size(), 2u);
    EXPECT_EQ(site.rows[0].size(), site.rows[1].size());
    EXPECT_EQ(site.rows[1][0], "Amsterdam Schiphol Airport");
    EXPECT_EQ(site.rows[1][1], "52.37");
    ExpectEveryCellUnderItsHeading(site);
    // Every tabbed block after the template: site, faces, holes, luminaires, the bill's paragraphs.
    int tables = 0;
    for (std::size_t at = r.find("\\pard", r.find("Project data")); at != std::string::npos;
         at = r.find("\\pard", at + 5)) {
        const RtfTabTable t = ReadRtfTabTableAt(r, at);
        if (t.inTable || t.rows.empty()) continue;
        ++tables;
        SCOPED_TRACE(t.rows.front().front());
        ExpectEveryCellUnderItsHeading(t);
    }
    EXPECT_GE(tables, 5);
}

TEST_F(ReportRunTest, ListsHoldTheWholeModelWhateverIsSelected) {
    FilterExpo[kExpoFaces] = FilterExpo[kExpoHoles] = FilterExpo[kExpoSorg] = 1;
    const int32_t a = MakeSquareFace(0, 0, 100), b = MakeSquareFace(200, 0, 100),
                  c = MakeSquareFace(400, 0, 100);
    for (const int32_t f : {a, b, c})
        Face[f].vis = 1;
    MakeHole(a, {Pt(10, 10, 0), Pt(20, 10, 0), Pt(20, 20, 0)});
    Face[c].vis = 0;
    lamp("Downlight 2x26W", 60);
    lamp("Batten 1x58W", 70);
    IndexSorg();
    const std::string none = build();
    // The visible faces in table order, the holes of visible faces, every visible luminaire.
    const std::size_t first = none.find("\\par\r1\\tab Floors"), second = none.find("\\par\r2\\tab Floors");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
    EXPECT_EQ(none.find("\\par\r3\\tab Floors"), std::string::npos);
    EXPECT_NE(none.find("\\par\r1\\tab Face\\tab 1"), std::string::npos);
    EXPECT_NE(none.find("1A\\tab Downlight"), std::string::npos);
    EXPECT_NE(none.find("2B\\tab Batten"), std::string::npos);
    // A selection (a hidden face, a visible one, a luminaire) changes nothing in the lists.
    Select(kKindFace, {c, a});
    Select(kKindSorg, {2});
    EXPECT_EQ(build(), none);
}

TEST_F(ReportRunTest, RoadInstallationDataUseTheLocaleSeparatorInTheCrossSection) {
    FilterExpo[kExpoSorg] = FilterExpo[kExpoRoadData] = 1;
    const int32_t road = MakeSquareFace(0, 0, 2000);
    Face[road].user = 8;
    Face[road].laneN = 5;
    Face[road].laneW = 350;
    Face[road].walkL = 150;
    lamp("Street light", 100);
    IndexSorg();
    decimalPoint = ',';
    const std::string r = build();
    EXPECT_NE(r.find("Cross-section, m : (1,50)+3,50+3,50+3,50+3,50+3,50\\tab \\par\r"), std::string::npos);
    // No plan picture cached: the picture paragraph says so.
    EXPECT_NE(r.find(" \\qc PICTURE\\par\r"), std::string::npos);
    decimalPoint = '.';
    // Without a road face only the heading and the picture: no installation data.
    Face[road].user = 0;
    EXPECT_EQ(build().find("Cross-section"), std::string::npos);
}

TEST_F(ReportRunTest, PlainTextReportsHaveNoRtf) {
    billModel();
    FilterExpo[kExpoFaces] = 1;
    FilterExpo[kExpoBillTable] = 1; // tables exist only in RTF: paragraphs
    const std::string r = build(false);
    EXPECT_EQ(r.find('\\'), std::string::npos);
    EXPECT_EQ(r.find('\r'), std::string::npos);
    EXPECT_NE(r.find("Model size (X, Y, Z): 10.00 x 10.00 x 0.00 m\n"), std::string::npos);
    EXPECT_NE(r.find("1\tFloors\tReflecting surface\t100.0\t"), std::string::npos);
    EXPECT_NE(r.find("493.00"), std::string::npos);
}

// Every language the report options offer writes a report of its own texts: no string key and no
// unit placeholder is left in it, in RTF or plain text, with every section written; and no text
// had to be taken from English.
TEST_F(ReportRunTest, EveryOfferedLanguageWritesNoKeyAndNoPlaceholder) {
    ReportSettings_Reset(); // no text missing yet
    billModel();
    for (int k = 0; k <= kExpoRoadTables; ++k)
        FilterExpo[k] = k == kExpoLowerHeadings ? 0 : 1;
    const int32_t wall = MakeFace({Pt(0, 0, 0), Pt(500, 0, 0), Pt(500, 0, 300), Pt(0, 0, 300)}, 1);
    Face[wall].colUP = 20; // a named colour, not grey
    MakeHole(wall, {Pt(100, 0, 100), Pt(200, 0, 100), Pt(200, 0, 200)}, 3);
    MakeObjt(2, 2);
    MakeLine(Pt(0, 0, 0), Pt(0, 100, 0), 3);
    const std::vector<int32_t> offered = ReportLanguagesShipped();
    ASSERT_FALSE(offered.empty());
    EXPECT_EQ(offered.front(), 0); // English
    for (const int32_t language : offered) {
        for (const bool rtf : {true, false}) {
            SCOPED_TRACE("language " + std::to_string(language) + (rtf ? " RTF" : " text"));
            expLanguage = language;
            const std::string r = build(rtf);
            EXPECT_EQ(FirstStringKey(r), "");
            EXPECT_EQ(FirstUnitPlaceholder(r), "");
            EXPECT_NE(r.find(ExpoText(10)), std::string::npos); // the title, in its language
            EXPECT_TRUE(ReportMissingStrings().empty()) << ReportMissingStrings().front();
        }
    }
}

// A language whose texts do not ship is not written with raw keys: English stands in, and the
// gaps are logged.
TEST_F(ReportRunTest, ALanguageWithoutItsTextsFallsBackToEnglish) {
    ReportSettings_Reset();
    for (int k = 0; k <= kExpoRoadTables; ++k)
        FilterExpo[k] = 0;
    FilterExpo[kExpoFaces] = 1;
    MakeSquareFace(0, 0, 100);
    expLanguage = 2;
    const std::string r = build();
    EXPECT_EQ(FirstStringKey(r), "");
    EXPECT_NE(r.find("Model size (X, Y, Z)"), std::string::npos);
    const std::vector<std::string> &missing = ReportMissingStrings();
    EXPECT_NE(std::find(missing.begin(), missing.end(), "ExpoL2N10"), missing.end());
}

} // namespace
