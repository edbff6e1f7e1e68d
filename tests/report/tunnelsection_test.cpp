// The report's tunnel section: written only when chosen, after the quality section, in the
// template's tunnel styles in RTF (balanced, ASCII) and as UTF-8 lines in a plain report.
#include "report/reportrun.h"

#include "report_fixture.h"
#include "rtf_columns.h"
#include "support/strings.h"
#include "tunnel/tdef.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

class TunnelSectionTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        for (int k = 0; k <= kExpoRoadTables; ++k)
            FilterExpo[k] = 0;
        TDEF.stepCount = 1;
        TDEF.length = 800;
        TDEF.lanes = 2;
    }
    std::string build(bool rtf) {
        ReportOptions o;
        o.rtf = rtf;
        return BuildProjectReport(o, dir_.string()).text;
    }
};

TEST_F(TunnelSectionTest, WrittenOnlyWhenChosen) {
    MakeSquareFace(0, 0, 100);
    EXPECT_EQ(build(true).find("GEOMETRY"), std::string::npos);
    FilterExpo[kExpoTunnel] = 1;
    EXPECT_NE(build(true).find("GEOMETRY"), std::string::npos);
}

TEST_F(TunnelSectionTest, RtfInTheTemplatesStyles) {
    MakeSquareFace(0, 0, 100);
    FilterExpo[kExpoTunnel] = 1;
    const std::string r = build(true);
    EXPECT_EQ(RtfBraceDepth(r), 0);
    EXPECT_EQ(r.back(), '}');
    EXPECT_NE(r.find("Tunnel lighting\\par\r"), std::string::npos);
    EXPECT_NE(r.find("Total length of the tunnel [m]\\tab 800.00\\par\r"), std::string::npos);
    // The section table is written in the template's second tunnel style, its tab stops set from
    // its columns' widest texts in place of the style's.
    ASSERT_FALSE(rtfS[21].empty());
    std::string style = rtfS[21];
    for (std::size_t at = style.find("\\tx"); at != std::string::npos; at = style.find("\\tx", at)) {
        std::size_t end = at + 3;
        while (end < style.size() && std::isdigit(static_cast<unsigned char>(style[end])))
            ++end;
        style.erase(at, end - at);
    }
    EXPECT_NE(r.find("\\plain " + style + "{\\ul Section"), std::string::npos) << style;
    // Every tabbed table of the tunnel report keeps each figure under its heading.
    int tables = 0;
    for (std::size_t at = r.find("\\pard", r.find("Tunnel lighting")); at != std::string::npos;
         at = r.find("\\pard", at + 5)) {
        const RtfTabTable t = ReadRtfTabTableAt(r, at);
        if (t.inTable || t.rows.empty()) continue;
        ++tables;
        SCOPED_TRACE(t.rows.front().front());
        ExpectEveryCellUnderItsHeading(t);
    }
    EXPECT_GE(tables, 3);
}

TEST_F(TunnelSectionTest, PlainReportGetsUtf8Lines) {
    MakeSquareFace(0, 0, 100);
    FilterExpo[kExpoTunnel] = 1;
    const std::string r = build(false);
    EXPECT_EQ(r.find('\r'), std::string::npos);
    EXPECT_NE(r.find("\nTunnel lighting\nGEOMETRY\n"), std::string::npos);
    EXPECT_NE(r.find("Latitude [°]\t"), std::string::npos);
    EXPECT_NE(r.find("\nNumber of lanes\t2\n"), std::string::npos);
    EXPECT_NE(r.find("\nReinf. 1\t"), std::string::npos);
}

} // namespace
