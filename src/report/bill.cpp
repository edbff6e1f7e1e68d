// The bill of materials: its opening, the two table layouts, the cable-system and other product
// tables, and the grand total with its currency (the cable and luminaire tables are in
// cablebill.cpp and sorgbill.cpp).
#include "elementi/lines.h"
#include "elementi/plines.h"
#include "elementi/sources.h"
#include "persist/servfiles.h"
#include "platform/canvas.h"
#include "platform/image.h"
#include "photometry/catalogue.h"
#include "report/pricefiles.h"
#include "report/reportrun.h"
#include "report/reportrun_internal.h"
#include "support/paths.h"
#include "support/prefs.h"
#include "support/strings.h"
#include "support/textfile.h"
#include "support/unicode.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The word that marks the products of the cable system, compared without regard to case.
constexpr const char *kCableSystemWord = "vargo";

bool isCableSystemProduct(const std::string &description) {
    std::string lower = description;
    lowercase(lower.data());
    return lower.find(kCableSystemWord) != std::string::npos;
}

int32_t productRowsInUse() {
    return std::clamp(ComputoAltri[kComputoSize - 1], 0, kComputoSize - 1);
}

// One product table: cable-system products (cableSystem) or the others.
void productTable(ReportRun &run, const PriceFile &products, bool cableSystem) {
    const bool table = run.table();
    const std::string title = ExpoText(cableSystem ? 57 : 61);
    if (table && !cableSystem) FSWriteSTYLE(run.f, 15, true);
    WriteBillTitle(run, title);
    WriteBillHeader(run, ExpoText(58));
    double &subtotal = cableSystem ? run.S1 : run.S4;
    int32_t number = 0;
    for (int32_t k = 0; k < productRowsInUse(); ++k) {
        const int32_t quantity = ComputoAltri[k];
        if (quantity == 0) continue;
        const std::size_t line = static_cast<std::size_t>(k) + 1;
        if (line >= products.lines.size()) continue;
        const PriceLine &fields = products.lines[line];
        const std::string description = fields.empty() ? std::string() : fields[0];
        const bool marked = isCableSystemProduct(description);
        if (cableSystem && !marked) continue;
        if (!cableSystem && marked && run.vargoRows > 0) continue;
        if (cableSystem) ++run.vargoRows;
        // A price that cannot be read is no price: the row shows 0, never another product's price.
        const double price = PriceField(fields, static_cast<std::size_t>(expCurrency) + 2).value_or(0.0);
        const double total = static_cast<double>(quantity) * price;
        std::string picture, descriptionRtf;
        if (run.rtf && fields.size() > 1 && Sorg_LibraryNameOK(fields[1].c_str()))
            RTFWritePNG(picture, BillPictureFile(PosixPathInFolder(MainDirC, fields[1].c_str())));
        RTFAppendMacRoman(descriptionRtf, description, run.rtf);
        const BillCell cells[7] = {{'c', std::to_string(++number)}, {picture.empty() ? 'l' : 'c', picture},
                                   {'l', descriptionRtf},           {'l', ""},
                                   {'r', std::to_string(quantity)}, {'r', BillAmount(price)},
                                   {'r', BillAmount(total)}};
        static constexpr const char *kAll[7] = {"trbl", "trbl", "trbl", "trbl", "trbl", "trbl", "trbl"};
        static constexpr const char *kNoTop[7] = {"rbl", "rbl", "rbl", "rbl", "rbl", "rbl", "rbl"};
        WriteBillRow(run, cells, 7, rtfTBLcolW, cableSystem ? kAll : kNoTop);
        if (!table) FSWriteCR(run.f, run.rtf);
        subtotal += total;
    }
    if (!table) FSWriteFORMAToff(run.f, run.rtf);
    run.G += subtotal;
}

void totals(ReportRun &run) {
    run.currencyName.clear();
    if (run.G > 0) {
        run.currencyName = CurrencyName();
        const std::string n55 = ExpoText(55);
        if (run.table()) {
            std::string label, currency;
            RTFAppendText(label, n55, true);
            RTFAppendText(currency, run.currencyName, true);
            const std::string sum = BillAmount(run.G);
            const BillCell cells[3] = {{'l', label}, {'r', currency}, {'r', sum}};
            static constexpr int32_t kEdges[3] = {10824, 11926, 13250};
            static constexpr const char *kBorders[3] = {"", "", "ltrb"};
            WriteBillRow(run, cells, 3, kEdges, kBorders);
            run.f += rtfD;
        } else {
            run.headingLine(2, n55);
            FSWriteSTYLE(run.f, 8, run.rtf);
            FSWriteNOTUNDERLINE(run.f, run.rtf);
            FSWriteBOLD(run.f, run.rtf);
            FSWriteTABcstr(run.f, run.rtf, ExpoText(25));
            FSWriteTAB(run.f, run.rtf);
            FSWriteTAB(run.f, run.rtf);
            RTFAppendText(run.f, run.currencyName, run.rtf);
            FSWriteTAB(run.f, run.rtf);
            run.f += BillAmount(run.G);
            FSWriteFORMAToff(run.f, run.rtf);
            FSWriteFORMAToff(run.f, run.rtf);
            FSWriteCR(run.f, run.rtf);
            FSWriteNOSTYLE(run.f, run.rtf);
        }
    }
    if (vargoOK) {
        run.headingLine(1, ExpoText(19));
        FSWriteNOSTYLE(run.f, run.rtf);
    }
}

} // namespace

namespace {

// An amount in double precision with the locale's separators: groups of three integer digits,
// and two rounded decimals unless decimal is '\0' (then the integer part is truncated).
std::string groupedAmount(double v, char decimal) {
    if (!std::isfinite(v) || std::fabs(v) >= 1e18) {
        char out[kThousandsFormatSize];
        ThousandsFormat(static_cast<float>(v), out, thousandSeparator, decimal);
        return out;
    }
    const std::string digits =
        FormatFixed(decimal ? std::fabs(v) : std::trunc(std::fabs(v)), decimal ? 2 : 0);
    const std::size_t point = digits.find('.');
    const std::size_t whole = point == std::string::npos ? digits.size() : point;
    std::string out;
    if (v < 0 && digits.find_first_of("123456789") != std::string::npos) out += '-';
    for (std::size_t i = 0; i < whole; ++i) {
        if (i > 0 && (whole - i) % 3 == 0 && thousandSeparator != '\0') out += thousandSeparator;
        out += digits[i];
    }
    if (decimal && point != std::string::npos) out += decimal + digits.substr(point + 1);
    return out;
}

} // namespace

std::string BillAmount(double v) {
    return groupedAmount(v, decimalPoint);
}

std::string BillAmountWhole(double v) {
    return groupedAmount(v, '\0');
}

ReportPicture BillPicture(const std::function<bool(platform::Canvas &, int side)> &draw) {
    platform::RasterCanvas canvas(kBillPictureSide, kBillPictureSide);
    ReportPicture pic;
    if (!draw(canvas, kBillPictureSide) || !canvas.encodePng(&pic.png)) return ReportPicture{};
    pic.width = pic.height = kBillPictureSide;
    return pic;
}

ReportPicture BillPictureFile(const std::string &path) {
    auto image = std::make_shared<platform::ImagePixels>();
    if (path.empty() || !platform::readImage(path, *image) || !platform::imageDrawable(image.get()))
        return ReportPicture{};
    return BillPicture([&image](platform::Canvas &c, int side) {
        const double scale =
            std::min(static_cast<double>(side) / image->width, static_cast<double>(side) / image->height);
        const double w = image->width * scale, h = image->height * scale;
        c.drawImage(image, (side - w) / 2, (side - h) / 2, w, h);
        return true;
    });
}

void WriteBillRow(ReportRun &run, const BillCell *cells, int n, const int32_t *edges,
                  const char *const *borders) {
    ReportFile &f = run.f;
    if (!run.table()) {
        for (int k = 0; k < n; ++k) {
            f += cells[k].text;
            FSWriteTAB(f, run.rtf);
        }
        return;
    }
    for (int k = 0; k < n; ++k) {
        RTFWriteCel0(f, cells[k].align);
        f += cells[k].text;
        f += rtfTBLcel1;
    }
    ++run.billRow;
    RTFWriteRow0(f, 0, 0, kRTFRowHeight);
    for (int k = 0; k < n; ++k) {
        RTFWriteCelv(f, 'b');
        for (const char *side = borders[k]; *side; ++side)
            RTFWriteClb1(f, *side);
        RTFWriteCelx(f, edges[k]);
    }
    f += rtfTBLrow1;
}

void WriteBillTitle(ReportRun &run, const std::string &title) {
    if (!run.table()) {
        run.headingLine(2, title);
        FSWriteSTYLE(run.f, 8, run.rtf);
        FSWriteUNDERLINE(run.f, run.rtf);
        return;
    }
    std::string text;
    RTFAppendText(text, title, true);
    const BillCell cell{'l', text};
    static constexpr int32_t kEdge[1] = {rtfTBLcolW[6]};
    static constexpr const char *kNone[1] = {""};
    WriteBillRow(run, &cell, 1, kEdge, kNone);
}

void WriteBillHeader(ReportRun &run, const std::string &header) {
    if (!run.table()) {
        FSWriteTABcstr(run.f, run.rtf, header);
        FSWriteCR(run.f, run.rtf);
        return;
    }
    const int32_t separators = FSWriteTABcstrInTBL(run.f, header, "ccccccccccccccccccccccccccccccc");
    ++run.billRow;
    RTFWriteRow0(run.f, 0, 0, kRTFRowHeight);
    // Cells beyond the grid's seven columns share the last edge.
    for (int32_t k = 0; k <= separators; ++k) {
        RTFWriteCelv(run.f, 'b');
        for (const char side : {'r', 'b', 'l'})
            RTFWriteClb1(run.f, side);
        RTFWriteCelx(run.f, rtfTBLcolW[std::min(k, 6)]);
    }
    run.f += rtfTBLrow1;
}

void WriteBill(ReportRun &run) {
    if (!FilterExpo[kExpoBill]) return;
    if (NSorg + NLin_ + NPlin + productRowsInUse() <= 0) return;
    if (run.rtf) run.f += rtfP;
    run.headingLine(1, ExpoText(23));
    run.S1 = run.S2 = run.S3 = run.S4 = run.G = 0;
    run.billRow = 0;
    run.vargoRows = 0;
    if (run.table()) FSWriteSTYLE(run.f, 15, true);
    const PriceFile products = productRowsInUse() > 0 ? ReadServicePriceFile(kServProducts) : PriceFile{};
    if (vargoOK && products.open) productTable(run, products, true);
    WriteCableBill(run);
    if (NSorg > 0) WriteSorgBill(run);
    int32_t chosen = 0;
    for (int32_t k = 0; k < productRowsInUse(); ++k)
        chosen += ComputoAltri[k] != 0 ? 1 : 0;
    if (chosen > run.vargoRows && products.open) productTable(run, products, false);
    totals(run);
}
