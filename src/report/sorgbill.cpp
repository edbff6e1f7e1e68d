// The luminaire table of the bill of materials: one row per luminaire type with its letter,
// picture, name, power, quantity and price, then the installed power and the power per unit of
// floor area.
#include "calc/calcsettings.h"
#include "calc/calcstate.h"
#include "elementi/faces.h"
#include "elementi/sources.h"
#include "input/regions.h"
#include "photometry/catalogue.h"
#include "report/exportdlg.h"
#include "report/pricefiles.h"
#include "report/reportrun.h"
#include "report/reportrun_internal.h"
#include "shell/alerts.h"
#include "shell/appinfo.h"
#include "support/paths.h"
#include "support/prefs.h"
#include "support/strings.h"
#include "support/unicode.h"
#include "support/units.h"

#include <cstring>

namespace {

// Edges of the two summary rows: columns C, D, F and G.
constexpr int32_t kSummaryEdges[4] = {8420, 9983, 11926, 13250};
constexpr const char *kNoBorders[4] = {"", "", "", ""};

// A face whose normal rises at least this much (cos 60 degrees) faces upwards: a floor, or a
// ramp, never a wall.
constexpr float kUpwardNormal = 0.5f;

// Floor area in the shown area unit: the reflecting faces of layer 0 that face upwards. Walls,
// ceilings and measuring planes of that layer are no floor: counting them would divide the
// installed power by several times the floor.
double floorArea() {
    double a = 0;
    for (int32_t i = 1; i <= NFace; ++i) {
        const FACE &f = Face[i];
        if (f.layer == 0 && f.user == kUseReflecting && f.ucs.ZZ >= kUpwardNormal)
            a += CalcArea(f.vertices, &f.ucs);
    }
    return a * mq2unit * 0.0001 * GScale * GScale;
}

std::string field(const char *text, std::size_t size) {
    return std::string(text, strnlen(text, size));
}

// The price file of the types, changed only when a type's catalogue differs from the last one.
struct PriceSource {
    bool chosen = false;
    std::string name;
    PriceFile file;
    void choose(const SORG &s) {
        const std::string cat = field(s.CATname, sizeof s.CATname);
        if (!cat.empty()) {
            if (chosen && cat == name) return;
            chosen = true;
            name = cat;
            const std::string path = SorgCat_Path(cat.c_str());
            file = path.empty() ? PriceFile{} : ReadPriceFile(path + ".prz");
            if (!file.open) NoteAlertKeyDetail("SMErr4", "'" + MacRomanToUtf8(cat) + ".prz'");
            return;
        }
        char sgnam[kPrefValueSize] = "";
        GetPrefString("F_sgnam", sgnam);
        chosen = true;
        name = sgnam;
        file = ReadPriceFile(DefaultPriceFilePath());
        if (!file.open) SysBeep();
    }
};

} // namespace

void WriteSorgBill(ReportRun &run) {
    const bool table = run.table();
    const std::string title = ExpoText(42);
    // The first type's row: after the title and the header rows.
    const int32_t firstRow = run.billRow + 3;
    WriteBillTitle(run, title);
    WriteBillHeader(run, ExpoText(24));
    PriceSource prices;
    double W = 0;
    int32_t types = 0;
    for (int32_t i = 1; i <= NSorg; ++i) {
        const SORG &s = Sorg[i];
        if (!s.vis || !(s.free1 < 0)) continue;
        prices.choose(s);
        // Every visible placement of the type counts, switched on or off, with its mirror copies:
        // the bill lists what is installed.
        int32_t count = 0;
        double wType = 0;
        for (int32_t j = i; j <= NSorg; ++j) {
            const SORG &m = Sorg[j];
            if (j != i && !(m.vis && m.free1 == static_cast<float>(i))) continue;
            int32_t items = 0;
            ExportDlg_AddBulb(m.sym, &items);
            count += items;
            wType += static_cast<double>(m.Ewtot) * items;
        }
        W += wType;
        ++types;
        int32_t a = 1, b = 1;
        char name[256] = "";
        Sorg_NameItemCount(s.model, &a, &b, name, sizeof name);
        // A count written (a/0) counts one item per placement.
        const double ratio = b > 0 && a > 0 ? static_cast<double>(a) / b : 1.0;
        const double quantity = count * ratio;
        ctraslate2ASCII(name, sizeof name);
        cutBetween(name, '[', ']');
        char priceName[256] = "";
        std::memcpy(priceName, s.model, std::min(sizeof priceName - 1, strnlen(s.model, sizeof s.model)));
        cutBetween(priceName, '[', ']');
        const PriceLine *line = FindPriceLine(prices.file, std::string(TrimTrailingBlanks(priceName)));
        const float price =
            line ? PriceField(*line, static_cast<std::size_t>(expCurrency) + 1).value_or(0.0f) : 0.0f;
        std::string picture, nameRtf;
        if (s.PICname[0] && run.rtf) {
            const std::string rel =
                std::string(SorgDirC) + PICT_SorgLibC + field(s.PICname, sizeof s.PICname);
            if (Sorg_LibraryNameOK(s.PICname))
                RTFWritePNG(picture, ReadReportPicture(PosixPathInFolder(MainDirC, rel.c_str())));
        }
        RTFAppendMacRoman(nameRtf, name, run.rtf);
        const std::string row = std::to_string(run.billRow + 1);
        const double perItem = quantity > 0 ? wType / quantity : 0.0;
        std::string power;
        if (table) {
            power = "{\\field\\flddirty{\\*\\fldinst{=" + FormatFixed(perItem, 0) + "*E" + row + " \\\\# 0" +
                    std::string(thousandSeparator ? 1 : 0, thousandSeparator) + "0}}{\\fldrslt " +
                    BillAmountWhole(wType) + "}}";
        } else {
            power = BillAmountWhole(wType);
        }
        const bool priced = price > 0;
        const std::string letter(1, static_cast<char>(64 + std::min(types, 62)));
        const BillCell cells[7] = {
            {'c', letter},
            {'c', picture},
            {'l', nameRtf},
            {'r', power},
            {'r', FormatFixed(quantity, 0)},
            {'r', priced ? BillAmount(price / ratio) : std::string("N.D.")},
            // Without a price the total is not known either: the text says so in both layouts (a
            // formula over the "N.D." of the price would show 0.00 in the word processor).
            {'r', !priced ? std::string("N.D.")
                  : table ? BillRowTotalFormula(run, count * static_cast<double>(price))
                          : BillAmount(count * static_cast<double>(price))}};
        static constexpr const char *kAll[7] = {"trbl", "trbl", "trbl", "trbl", "trbl", "trbl", "trbl"};
        WriteBillRow(run, cells, 7, rtfTBLcolW, kAll);
        if (!table) FSWriteCR(run.f, run.rtf);
        run.S3 += count * static_cast<double>(price);
    }

    const std::string n25 = ExpoText(25);
    const double area = floorArea();
    const std::string unit =
        run.rtf ? (unitActive ? "W/ft{\\super 2}" : "W/m{\\super 2}") : (unitActive ? "W/ft2" : "W/m2");
    if (table) {
        const std::size_t at = n25.find('@', 1);
        std::string label;
        RTFAppendText(
            label,
            (n25.size() > 1 ? n25.substr(1, at == std::string::npos ? std::string::npos : at - 1) : "") +
                " " + title,
            true);
        const BillCell total[4] = {
            {'l', label},
            {'r', BillFormula("SUM(D" + std::to_string(firstRow) + ":D" + std::to_string(run.billRow) + ")",
                              rtfTBLeq_2, BillAmountWhole(W))},
            {'l', ""},
            {'r', ""}};
        WriteBillRow(run, total, 4, kSummaryEdges, kNoBorders);
        const int32_t totalRow = run.billRow;
        std::string specific = "-";
        if (area > 0) {
            std::string expr = "B" + std::to_string(totalRow) + "/" + FormatFixed(area, 1);
            point2decimalPoint(expr.data(), decimalPoint);
            specific = BillFormula(expr, rtfTBLeq_3, BillAmount(W / area));
        }
        std::string n59;
        RTFAppendText(n59, ExpoText(59), true);
        const BillCell perArea[4] = {{'l', n59}, {'r', specific}, {'l', unit}, {'r', ""}};
        WriteBillRow(run, perArea, 4, kSummaryEdges, kNoBorders);
    } else {
        FSWriteFORMAToff(run.f, run.rtf);
        FSWriteNOTUNDERLINE(run.f, run.rtf);
        FSWriteTABcstr(run.f, run.rtf, n25);
        run.f += BillAmountWhole(W);
        FSWriteCR(run.f, run.rtf);
        FSWriteFORMAToff(run.f, run.rtf);
        FSWriteNOTUNDERLINE(run.f, run.rtf);
        FSWriteTAB(run.f, run.rtf);
        FSWriteTAB(run.f, run.rtf);
        RTFAppendText(run.f, ExpoText(59), run.rtf);
        run.f += " " + unit;
        FSWriteTAB(run.f, run.rtf);
        // Without a floor area there is no power per unit of area.
        run.f += area > 0 ? BillAmount(W / area) : std::string("-");
        FSWriteFORMAToff(run.f, run.rtf);
        FSWriteCR(run.f, run.rtf);
    }
    run.G += run.S3;
}
