// The report's tunnel section: written only when chosen, after the quality section, in the
// template's tunnel styles in RTF (balanced, ASCII) and as UTF-8 lines in a plain report.
#include "report/reportrun.h"

#include "report_fixture.h"
#include "support/strings.h"
#include "tunnel/tdef.h"

#include <algorithm>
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
    // The section table is written in the template's second tunnel style.
    ASSERT_FALSE(rtfS[21].empty());
    EXPECT_NE(r.find("\\pard\\plain " + rtfS[21] + "{\\ul Section"), std::string::npos);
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
