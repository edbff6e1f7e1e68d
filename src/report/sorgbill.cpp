// The luminaire table of the bill of materials: one row per luminaire type with its letter,
// picture, name, power, quantity and price, then the installed power and the power per unit of
// floor area.
#include "calc/calcsettings.h"
#include "elementi/sources.h"
#include "photometry/catalogue.h"
#include "photometry/sorgpreview.h"
#include "platform/canvas.h"
#include "report/exportdlg.h"
#include "report/floorarea.h"
#include "report/pricefiles.h"
#include "report/reportrun.h"
#include "report/reportrun_internal.h"
#include "shell/alerts.h"
#include "support/prefs.h"
#include "support/strings.h"
#include "support/unicode.h"
#include "support/units.h"

#include <cstring>
#include <set>

namespace {

// Edges of the two summary rows: columns C, D, F and G.
constexpr int32_t kSummaryEdges[4] = {8420, 9983, 11926, 13250};
constexpr const char *kNoBorders[4] = {"", "", "", ""};

// The area the power per unit area is taken over, in the shown area unit: the calculated road
// surface when the floor holds a road (a road model's face is one span, its side bands cut out),
// else the floor faces of floorarea.h.
double floorArea() {
    const double road = RoadSurfaceAreaCm2();
    return (road > 0 ? road : FloorAreaCm2()) * mq2unit * 0.0001 * GScale * GScale;
}

std::string field(const char *text, std::size_t size) {
    return std::string(text, strnlen(text, size));
}

// The price file of the types, changed only when a type's catalogue differs from the last one.
// A catalogue without a price file is normal (its prices are not available, "N.D."); a price
// file that exists and cannot be read is reported, once a report.
struct PriceSource {
    bool chosen = false;
    std::string name;
    PriceFile file;
    std::set<std::string> reported;
    void choose(const SORG &s) {
        const std::string cat = field(s.CATname, sizeof s.CATname);
        if (!cat.empty()) {
            if (chosen && cat == name) return;
            chosen = true;
            name = cat;
            const std::string path = SorgCat_Path(cat.c_str());
            file = path.empty() ? PriceFile{} : ReadPriceFile(path + ".prz");
            if (file.unreadable && reported.insert(cat).second)
                NoteAlertKeyDetail("SMErr4", "'" + MacRomanToUtf8(cat) + ".prz'");
            return;
        }
        char sgnam[kPrefValueSize] = "";
        GetPrefString("F_sgnam", sgnam);
        chosen = true;
        name = sgnam;
        file = ReadPriceFile(DefaultPriceFilePath());
        if (file.unreadable && reported.insert(std::string()).second) SysBeep();
    }
};

// The picture of a type's row: the luminaire's picture when it has one that can be read, else its
// polar candela diagram, so that every row shows what it lists.
ReportPicture luminairePicture(const SORG &s) {
    return BillPicture([&s](platform::Canvas &c, int side) {
        if (!Sorg_PictDraw(&s, c, 0, 0, side, side)) Sorg_PhotometryDraw(&s, c, 0, 0, side, side);
        return true;
    });
}

} // namespace

void WriteSorgBill(ReportRun &run) {
    const bool table = run.table();
    const std::string title = ExpoText(42);
    WriteBillTitle(run, title);
    WriteBillHeader(run, ExpoText(24));
    PriceSource prices;
    double W = 0;
    // The power of the luminaires switched on: what lights the floor (a road model's glare
    // luminaires ahead of and behind the span are installed but off).
    double Won = 0;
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
            if (m.on) Won += static_cast<double>(m.Ewtot) * items;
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
        const double price =
            line ? PriceField(*line, static_cast<std::size_t>(expCurrency) + 1).value_or(0.0) : 0.0;
        std::string picture, nameRtf;
        if (run.rtf) RTFWritePNG(picture, luminairePicture(s));
        RTFAppendMacRoman(nameRtf, name, run.rtf);
        const std::string power = BillAmountWhole(wType);
        const bool priced = price > 0;
        const std::string letter(1, static_cast<char>(64 + std::min(types, 62)));
        const BillCell cells[7] = {{'c', letter},
                                   {'c', picture},
                                   {'l', nameRtf},
                                   {'r', power},
                                   {'r', FormatFixed(quantity, 0)},
                                   {'r', priced ? BillAmount(price / ratio) : std::string("N.D.")},
                                   // Without a price the total is not known either.
                                   {'r', priced ? BillAmount(count * price) : std::string("N.D.")}};
        static constexpr const char *kAll[7] = {"trbl", "trbl", "trbl", "trbl", "trbl", "trbl", "trbl"};
        WriteBillRow(run, cells, 7, rtfTBLcolW, kAll);
        if (!table) FSWriteCR(run.f, run.rtf);
        run.S3 += count * price;
    }

    const std::string n25 = ExpoText(25);
    const double area = floorArea();
    // Without a floor area there is no power per unit of area.
    const std::string specific = area > 0 ? BillAmount(Won / area) : std::string("-");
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
        const BillCell total[4] = {{'l', label}, {'r', BillAmountWhole(W)}, {'l', ""}, {'r', ""}};
        WriteBillRow(run, total, 4, kSummaryEdges, kNoBorders);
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
        run.f += specific;
        FSWriteFORMAToff(run.f, run.rtf);
        FSWriteCR(run.f, run.rtf);
    }
    run.G += run.S3;
}
