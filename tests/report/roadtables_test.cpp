// Road-lighting reference tables: the section title's style, the cell definitions each row gets
// (exactly listed or one per cell, never more than the row's edges), the end of every table, and
// balanced groups.
#include "report/roadtables.h"

#include "report_fixture.h"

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
    // The bytes of the table row whose first cell holds text.
    static std::string rowOf(const std::string &all, const std::string &text) {
        const std::size_t at = all.find("\\intbl{" + text + "\\cell}");
        if (at == std::string::npos) return {};
        return all.substr(at, all.find("\\row }", at) - at);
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
    // A row with a fixed layout: exactly its listed cells, whatever its text holds.
    const std::string a0 = rowOf(all, "csA0");
    EXPECT_EQ(count(a0, "\\cellx"), 4);
    EXPECT_NE(a0.find("\\cellx1722\r\\clvertalt \\clbrdrt\\brdrhair \\clbrdrr\\brdrhair "
                      "\\clbrdrl\\brdrhair\\cellx8611"),
              std::string::npos);
    // One cell definition per cell of the text: a text of one cell gets one.
    const std::string a2 = rowOf(all, "csA2");
    EXPECT_EQ(count(a2, "\\cellx"), 1);
    EXPECT_NE(a2.find("\\clvertalt \\clbrdrr\\brdrhair \\clbrdrb\\brdrhair \\clbrdrl\\brdrhair\\cellx1722\r"),
              std::string::npos);
    for (int n = 1; n <= 11; ++n)
        EXPECT_EQ(count(rowOf(all, "csL" + std::to_string(n)), "\\cellx"), 3) << n;
    // Eleven tables, each ending with \pard and a paragraph end; the groups balance.
    EXPECT_EQ(count(all, "\\row }\r\\pard\\par\r"), 11);
    EXPECT_EQ(braceDepth(all), 0);
    ReportFile none;
    RTFroadExport(none, 0);
    EXPECT_EQ(none, "");
}

} // namespace
