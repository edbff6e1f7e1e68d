// Road-lighting reference tables (see roadtables.h). Each row is described once in a table: its
// key (or numbered key and the range of its numbers), whether it is bold, its cell alignments, the
// right edges of its cells and their border codes.
#include "report/roadtables.h"

#include "report/reportsettings.h"

#include <string>
#include <vector>

namespace {

// How the border codes of a row apply to its cells.
enum class Codes {
    Exact, // exactly the listed cells are defined
    Every, // the one code for every cell of the row's text
    Then,  // the listed codes, then the last one for every further cell
};

struct RoadRow {
    const char *key; // a key, or a format with one %d
    int from, to;    // numbers of a numbered key (0, 0: the key itself)
    bool bold;
    bool units; // unit placeholders written for the active units
    const char *align;
    std::vector<int> edges;
    std::vector<const char *> codes;
    Codes mode;
};

const std::vector<int> kTitleEdges = {1000, 15500};
const std::vector<int> kA0 = {1722, 8611, 12055, 15500};
const std::vector<int> kA1 = {1722, 8611, 10333, 12055, 15500};
const std::vector<int> kB0 = {1722, 3444, 5167, 6889, 8611, 10333, 12055, 13778, 15500};
const std::vector<int> kC0 = {5167, 6295, 7743, 8591, 9739, 10888, 12036, 13184, 14332, 15500};
const std::vector<int> kD0 = {1722, 15500};
const std::vector<int> kE0 = {1722, 8611, 11000, 15500};
const std::vector<int> kE1 = {1722, 5167, 6889, 8611, 11000, 15500};
const std::vector<int> kE2 = {1722, 3444, 5167, 6889, 8611, 11000, 15500};
const std::vector<int> kF0 = {1722, 10333, 12055, 15500};
const std::vector<int> kF1 = {1722, 8611, 10333, 12055, 15500};
const std::vector<int> kF2 = {1722, 5167, 6889, 8611, 10333, 12055, 15500};
const std::vector<int> kF3 = {1722, 3444, 5167, 6889, 8611, 10333, 12055, 15500};
const std::vector<int> kG0 = {1722, 15500};
const std::vector<int> kG1 = {1722, 8611, 15500};
const std::vector<int> kL0 = {6889, 11000, 15500};

constexpr const char *k11c = "ccccccccccc";
constexpr const char *k19c = "ccccccccccccccccccc";

RoadRow title(const char *key) {
    return {key, 0, 0, true, false, "ll", kTitleEdges, {"trbl"}, Codes::Every};
}

// Tables G to J share one layout.
void observerTable(std::vector<std::vector<RoadRow>> &t, const char *h, const char *k, const char *zero,
                   const char *rows, int last, const std::vector<int> &rowEdges) {
    t.push_back({title(h),
                 {k, 0, 0, false, false, "ll", kTitleEdges, {"trbl"}, Codes::Every},
                 {zero, 0, 0, true, false, "cccc", kG0, {"TRBL"}, Codes::Every},
                 {rows, 1, last, false, false, "cccc", rowEdges, {"-RBL"}, Codes::Every}});
}

const std::vector<std::vector<RoadRow>> &roadTables() {
    static const std::vector<std::vector<RoadRow>> tables = [] {
        std::vector<std::vector<RoadRow>> t;
        t.push_back(
            {title("csAh"),
             {"csA0", 0, 0, true, false, "clccc", kA0, {"TR-L", "TR-L", "TRBL", "TR-L"}, Codes::Exact},
             {"csA1",
              0,
              0,
              false,
              false,
              "clccc",
              kA1,
              {"-RBL", "-RBL", "TRBL", "TRBL", "-RBL"},
              Codes::Exact},
             {"csA%d", 2, 26, false, false, "clccc", kA1, {"-RBL"}, Codes::Every}});
        t.push_back({title("csBh"),
                     {"csB0", 0, 0, true, false, k11c, kB0, {"TRBL"}, Codes::Every},
                     {"csB%d", 1, 2, false, false, k11c, kB0, {"-RBL"}, Codes::Every}});
        t.push_back({title("csCh"),
                     {"csC0", 0, 0, true, false, "lcccccccccc", kC0, {"TRBL"}, Codes::Every},
                     {"csC%d", 1, 2, false, false, "lcccccccccc", kC0, {"-RBL"}, Codes::Every}});
        t.push_back(
            {title("csDh"),
             {"csD0", 0, 0, true, false, k11c, kD0, {"TR-L", "TRBL"}, Codes::Exact},
             {"csD1", 0, 0, false, false, k11c, kB0, {"-RBL"}, Codes::Every},
             {"csD2", 0, 0, false, false, k11c, kB0, {"-RBL", "-R-L", "TR-L", "-R-L", "-R-L"}, Codes::Then},
             {"csD3", 0, 0, false, false, k11c, kB0, {"-RBL", "-R-L", "TR-L", "-RBL", "-R-L"}, Codes::Then},
             {"csD4", 0, 0, false, false, k11c, kB0, {"-RBL", "-R-L", "-RBL", "TR-L", "-R-L"}, Codes::Then},
             {"csD5", 0, 0, false, false, k11c, kB0, {"-RBL", "-R-L", "TR-L", "-R-L"}, Codes::Then},
             {"csD%d", 6, 7, false, false, k11c, kB0, {"RRBL", "-R-L"}, Codes::Then},
             {"csD8",
              0,
              0,
              false,
              false,
              k11c,
              kB0,
              {"-RBL", "-R-L", "TRBL", "-RBL", "TRBL", "TRBL", "-RBL"},
              Codes::Then},
             {"csD9", 0, 0, false, false, k11c, kB0, {"-RBL"}, Codes::Every}});
        t.push_back({title("csEh"),
                     {"csE0", 0, 0, true, false, k19c, kE0, {"TR-L", "TRBL"}, Codes::Then},
                     {"csE1", 0, 0, false, false, k19c, kE1, {"-R-L", "TRBL"}, Codes::Then},
                     {"csE%d", 2, 11, false, true, k19c, kE2, {"-RBL"}, Codes::Every}});
        t.push_back({title("csFh"),
                     {"csF0", 0, 0, true, false, k11c, kF0, {"TR-L"}, Codes::Every},
                     {"csF1", 0, 0, true, false, k11c, kF1, {"-R-L", "TRBL", "TRBL", "-R-L"}, Codes::Then},
                     {"csF2", 0, 0, false, false, k11c, kF2, {"-R-L", "TRBL"}, Codes::Then},
                     {"csF%d", 3, 8, false, true, k11c, kF3, {"-RBL"}, Codes::Every}});
        observerTable(t, "csGh", "csGk", "csG0", "csG%d", 7, kG1);
        observerTable(t, "csHh", "csHk", "csH0", "csH%d", 7, kG1);
        observerTable(t, "csIh", "csIk", "csI0", "csI%d", 7, kG1);
        observerTable(t, "csJh", "csJk", "csJ0", "csJ%d", 9, kG0);
        t.push_back({title("csLh"),
                     {"csL0", 0, 0, true, false, "lcc", kL0, {"TRBL"}, Codes::Every},
                     {"csL%d", 1, 3, false, false, "lcc", kL0, {"-RBL", "-R-L", "-R-L"}, Codes::Exact},
                     {"csL4", 0, 0, false, false, "lcc", kL0, {"-RBL", "TRBL", "-RBL"}, Codes::Exact},
                     {"csL5", 0, 0, false, false, "lcc", kL0, {"-RBL", "-RBL", "-R-L"}, Codes::Exact},
                     {"csL6", 0, 0, false, false, "lcc", kL0, {"-RBL", "TRBL", "-R-L"}, Codes::Exact},
                     {"csL7", 0, 0, false, false, "lcc", kL0, {"-RBL", "TR-L", "-R-L"}, Codes::Exact},
                     {"csL%d", 8, 10, false, false, "lcc", kL0, {"-RBL", "-R-L", "-R-L"}, Codes::Exact},
                     {"csL11", 0, 0, false, false, "lcc", kL0, {"-RBL", "-RBL", "-RBL"}, Codes::Exact}});
        return t;
    }();
    return tables;
}

std::string keyOf(const char *format, int n) {
    std::string key(format);
    const std::size_t at = key.find("%d");
    if (at != std::string::npos) key.replace(at, 2, std::to_string(n));
    return key;
}

void writeRow(ReportFile &f, const RoadRow &row, const std::string &key) {
    const std::string text = ReportString(key, row.units);
    const int32_t separators = FSWriteTABcstrInTBL(f, text, row.align);
    RTFWriteRow0(f, 0, 0, kRTFRowHeight);
    // One definition per cell, never more than the row has edges: a text with more cells than its
    // layout gives its extra cells no definition of their own.
    const std::size_t cells =
        row.mode == Codes::Exact ? row.codes.size() : static_cast<std::size_t>(separators) + 1;
    for (std::size_t k = 0; k < cells && k < row.edges.size(); ++k) {
        const char *code =
            row.mode == Codes::Every ? row.codes[0] : row.codes[std::min(k, row.codes.size() - 1)];
        RTFtableCellBorderDraw(f, static_cast<int16_t>(row.edges[k]), code);
    }
    f += rtfTBLrow1;
}

} // namespace

void RTFroadExport(ReportFile &f, int16_t rtf) {
    if (!rtf) return;
    FSWriteSTYLE(f, FilterExpo[kExpoLowerHeadings] ? 3 : 2, true);
    RTFAppendText(f, ReportString("NORMATIVA", false), true);
    FSWriteCR(f, true);
    FSWriteNOSTYLE(f, true);
    for (const std::vector<RoadRow> &table : roadTables()) {
        FSWriteSTYLE(f, 15, true);
        FSWriteBOLD(f, true);
        bool bold = true;
        for (const RoadRow &row : table) {
            if (bold && !row.bold) FSWriteFORMAToff(f, true);
            if (!bold && row.bold) FSWriteBOLD(f, true);
            bold = row.bold;
            if (row.from == 0 && row.to == 0) {
                writeRow(f, row, row.key);
            } else {
                for (int n = row.from; n <= row.to; ++n)
                    writeRow(f, row, keyOf(row.key, n));
            }
        }
        if (bold) FSWriteFORMAToff(f, true);
        f += rtfD;
        FSWriteCR(f, true);
    }
}
