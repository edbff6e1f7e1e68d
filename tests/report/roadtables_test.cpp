// Road-lighting reference tables: the section title's style, the cell definitions each row gets
// (exactly listed or one per cell, never more than the row's edges), the end of every table,
// balanced groups, and the texts of the tables (the M classes in English and Italian, and no row
// left showing its key).
#include "report/roadtables.h"

#include "platform/localized.h"

#include "report_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

class RoadTablesTest : public ReportTest {
protected:
    std::string write() {
        RTFStyles_Reset();
        rtfS[2] = "<slot2>";
        rtfS[3] = "<slot3>";
        ReportFile f;
        RTFroadExport(f, 1);
        return f;
    }
    struct Row {
        std::vector<std::string> cells; // the texts of the cells
        int definitions = 0;            // the \cellx of the row
        std::string bytes;
    };
    // Every table row written, in order.
    static std::vector<Row> rows(const std::string &all) {
        std::vector<Row> out;
        std::size_t from = 0;
        for (std::size_t end; (end = all.find("\\row }", from)) != std::string::npos; from = end + 1) {
            Row r;
            r.bytes = all.substr(from, end - from);
            r.definitions = count(r.bytes, "\\cellx");
            for (std::size_t at = 0; (at = r.bytes.find("\\intbl{", at)) != std::string::npos;) {
                at += 7;
                const std::size_t stop = r.bytes.find("\\cell}", at);
                r.cells.push_back(r.bytes.substr(at, stop - at));
                at = stop;
            }
            out.push_back(r);
        }
        return out;
    }
    // The first row whose first cell holds text.
    static Row rowOf(const std::string &all, const std::string &text) {
        for (const Row &r : rows(all))
            if (!r.cells.empty() && r.cells[0] == text) return r;
        return {};
    }
};

TEST_F(RoadTablesTest, TitleStyleFollowsTheHeadingShift) {
    FilterExpo[kExpoLowerHeadings] = 0;
    EXPECT_EQ(write().rfind("\\pard\\plain <slot2>Road lighting: classes and requirements\\par\r", 0), 0u);
    FilterExpo[kExpoLowerHeadings] = 1;
    EXPECT_EQ(write().rfind("\\pard\\plain <slot3>", 0), 0u);
    FilterExpo[kExpoLowerHeadings] = 0;
}

TEST_F(RoadTablesTest, RowsGetTheirLayoutsCellDefinitions) {
    const std::string all = write();
    // A row with a fixed layout: exactly its listed cells.
    const Row a0 = rowOf(all, "Type");
    EXPECT_EQ(a0.definitions, 4);
    EXPECT_NE(a0.bytes.find("\\cellx1722\r\\clvertalt \\clbrdrt\\brdrhair \\clbrdrr\\brdrhair "
                            "\\clbrdrl\\brdrhair\\cellx8611"),
              std::string::npos);
    // One cell definition per cell of the text: a text of two cells gets two.
    const Row note = rowOf(all, "n.d.");
    ASSERT_EQ(note.cells.size(), 2u);
    EXPECT_EQ(note.definitions, 2);
    EXPECT_NE(note.bytes.find(
                  "\\clvertalt \\clbrdrr\\brdrhair \\clbrdrb\\brdrhair \\clbrdrl\\brdrhair\\cellx1722\r"),
              std::string::npos);
    const std::vector<Row> all_rows = rows(all);
    int legend = 0;
    for (const char *symbol : {"Lm", "Uo", "Ul", "Uow", "fTI", "REI", "Em", "Emin", "Ehs", "Esc", "Ev"})
        for (const Row &r : all_rows)
            if (r.cells.size() == 3 && r.cells[1] == symbol) {
                EXPECT_EQ(r.definitions, 3) << symbol;
                ++legend;
            }
    EXPECT_EQ(legend, 11);
    // Eleven tables, each ending with \pard and a paragraph end; the groups balance.
    EXPECT_EQ(count(all, "\\row }\r\\pard\\par\r"), 11);
    EXPECT_EQ(braceDepth(all), 0);
    ReportFile none;
    RTFroadExport(none, 0);
    EXPECT_EQ(none, "");
}

// Every row has its text: no key is written in place of one, and every row has a cell definition
// for each of its cells.
TEST_F(RoadTablesTest, EveryRowHasItsText) {
    for (const platform::Language language : {platform::Language::English, platform::Language::Italian}) {
        platform::setLanguage(language);
        const std::vector<Row> all = rows(write());
        EXPECT_EQ(all.size(), 125u); // one row per text of the tables
        for (const Row &r : all) {
            ASSERT_FALSE(r.cells.empty());
            EXPECT_NE(r.cells[0].rfind("cs", 0), 0u) << r.cells[0];
            EXPECT_LE(static_cast<int>(r.cells.size()), std::max(r.definitions, 1)) << r.cells[0];
        }
    }
    platform::setLanguage(platform::Language::English);
}

// The lighting classes M: a heading, the titles of the columns and one row per class with its
// luminance, uniformities, threshold increment and edge illuminance ratio.
TEST_F(RoadTablesTest, TheTableOfTheClassesMHoldsTheirRequirements) {
    using Cells = std::vector<std::string>;
    const Cells english[] = {
        {"M1", "2.00", "cd/m2", "0.40", "0.70", "0.15", "10", "0.35"},
        {"M2", "1.50", "cd/m2", "0.40", "0.70", "0.15", "10", "0.35"},
        {"M3", "1.00", "cd/m2", "0.40", "0.60", "0.15", "15", "0.30"},
        {"M4", "0.75", "cd/m2", "0.40", "0.60", "0.15", "15", "0.30"},
        {"M5", "0.50", "cd/m2", "0.35", "0.40", "0.15", "15", "0.30"},
        {"M6", "0.30", "cd/m2", "0.35", "0.40", "0.15", "20", "0.30"},
    };
    const std::vector<Row> all = rows(write());
    std::size_t first = 0;
    while (first < all.size() && all[first].cells != english[0])
        ++first;
    ASSERT_LT(first + 6, all.size() + 1);
    ASSERT_GE(first, 4u);
    EXPECT_EQ(all[first - 4].cells[0], "F"); // the heading, then the three rows of column titles
    EXPECT_EQ(all[first - 3].cells[0], "Class");
    EXPECT_EQ(all[first - 1].cells.size(), 7u);
    EXPECT_EQ(all[first - 1].cells[1], "Lm minimum maintained");
    for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_EQ(all[first + k].cells, english[k]);
        EXPECT_EQ(all[first + k].definitions, 8);
    }
    // In Italian with the decimal comma.
    platform::setLanguage(platform::Language::Italian);
    const Row m5 = rowOf(write(), "M5");
    platform::setLanguage(platform::Language::English);
    EXPECT_EQ(m5.cells, (Cells{"M5", "0,50", "cd/m2", "0,35", "0,40", "0,15", "15", "0,30"}));
}

} // namespace
