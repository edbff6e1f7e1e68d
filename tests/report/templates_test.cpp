// The list styles of the report templates (the built-in one and the shipped English and Italian
// ones): every column of the surfaces, openings, objects, lines, luminaires and screens lists has
// room up to its tab stop for its header and for the longest texts its rows can hold, so that no
// cell pushes the rest of its row one column to the right. Widths are estimated for the
// templates' sans-serif font at 0.6 em a character (what a word processor's Helvetica or its
// substitute takes for mixed text, with room to spare).
#include "report/reportrun.h"
#include "report_fixture.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Width of the text area of the templates' landscape A4 page within its margins, twips.
constexpr int32_t kTextWidth = 16838 - 2 * 680;
// Room kept between a cell's text and the next tab stop, twips.
constexpr int32_t kGap = 60;

struct ListStyle {
    int32_t stops = 0;          // the number of tab stops
    std::vector<int32_t> edges; // the tab stops, then the right edge of the text area
    int32_t halfPoints = 0;     // the font size
};

int32_t number(const std::string &text, std::size_t at) {
    int32_t v = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])))
        v = v * 10 + (text[at++] - '0');
    return v;
}

// The stylesheet entry of a style name: its tab stops and font size.
ListStyle styleOf(const std::string &templ, const std::string &name) {
    ListStyle s;
    const std::size_t end = templ.find(" " + name + ";}");
    if (end == std::string::npos) return s;
    const std::size_t begin = templ.rfind('{', end);
    const std::string entry = templ.substr(begin, end - begin);
    for (std::size_t at = entry.find("\\tx"); at != std::string::npos; at = entry.find("\\tx", at + 1))
        s.edges.push_back(number(entry, at + 3));
    s.stops = static_cast<int32_t>(s.edges.size());
    s.edges.push_back(kTextWidth);
    if (const std::size_t fs = entry.find("\\fs"); fs != std::string::npos)
        s.halfPoints = number(entry, fs + 3);
    return s;
}

std::vector<std::string> cells(const std::string &text) {
    std::vector<std::string> out(1);
    for (const char c : text)
        if (c == '@')
            out.emplace_back();
        else
            out.back() += c;
    // A header may end in '@' (so that a unit at its end is written out); the tables drop the
    // empty cell after it.
    if (out.size() > 1 && out.back().empty()) out.pop_back();
    return out;
}

// Estimated width of a text in twips: 0.6 em a character (characters, not UTF-8 bytes); an em of
// a font of h half-points is 10 h twips.
int32_t width(const std::string &utf8, int32_t halfPoints) {
    int32_t chars = 0;
    for (const char c : utf8)
        chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return chars * halfPoints * 6;
}

std::string readSource(const std::string &relative) {
    std::ifstream in(std::string(QRV_SOURCE_DIR) + "/" + relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class TemplatesTest : public ReportTest {
protected:
    // Texts that column `column` of a list may hold besides its header.
    void add(std::vector<std::vector<std::string>> &columns, std::size_t column, const std::string &text) {
        if (columns.size() <= column) columns.resize(column + 1);
        columns[column].push_back(text);
    }
    void expectFits(const std::string &templ, const std::string &which, const std::string &style,
                    int32_t header, std::vector<std::vector<std::string>> columns) {
        const ListStyle s = styleOf(templ, style);
        ASSERT_GT(s.halfPoints, 0) << which << " " << style;
        for (int32_t language : {0, 1}) {
            expLanguage = language;
            const std::vector<std::string> head = cells(ExpoText(header));
            ASSERT_EQ(s.stops + 1, static_cast<int32_t>(head.size())) << which << " " << style;
            for (std::size_t k = 0; k < head.size(); ++k)
                add(columns, k, head[k]);
        }
        for (std::size_t k = 0; k < columns.size() && k < s.edges.size(); ++k) {
            const int32_t room = s.edges[k] - (k == 0 ? 0 : s.edges[k - 1]);
            for (const std::string &text : columns[k])
                EXPECT_LE(width(text, s.halfPoints) + kGap, room)
                    << which << " " << style << " column " << k + 1 << ": \"" << text << "\"";
        }
    }
};

TEST_F(TemplatesTest, EveryListColumnHoldsItsLongestTexts) {
    const std::pair<std::string, std::string> templates[] = {
        {"built-in", kBuiltinReportTemplate},
        {"report_us.rtf", readSource("resources/data/reports/report_us.rtf")},
        {"report_it.rtf", readSource("resources/data/reports/report_it.rtf")}};
    for (const auto &[which, templ] : templates) {
        ASSERT_FALSE(templ.empty()) << which;
        // Surfaces: number, layer, use, area, one or two colours, grid.
        std::vector<std::vector<std::string>> surfaces;
        for (int32_t language : {0, 1})
            for (int32_t use : {17, 18, 49, 50, 51}) {
                expLanguage = language;
                add(surfaces, 2, ExpoText(use));
            }
        add(surfaces, 0, "9999");
        add(surfaces, 1, "Livello 99");
        add(surfaces, 3, "99999.9");
        add(surfaces, 4, "yellow green 85% - yellow green 85%");
        add(surfaces, 5, "100x100");
        expectFits(templ, which, "SUPERFICI", 2, surfaces);

        // Luminaires: label, name cut to 34 characters and "..." (and " (off)"), spectrum, lamp
        // and socket cut to 9 characters and "...", positions of four digits a coordinate.
        std::vector<std::vector<std::string>> sorg;
        add(sorg, 0, "999AB");
        add(sorg, 1, std::string(34, 'n') + "... (off)");
        for (int32_t language : {0, 1})
            for (int32_t k = 1; k <= 11; ++k) {
                const std::string key = "SpettroL" + std::to_string(language) + "N" + std::to_string(k);
                const std::string name = ReportString(key, false);
                if (name != key) add(sorg, 3, name);
            }
        add(sorg, 4, std::string(9, 'n') + "...");
        add(sorg, 5, std::string(9, 'n') + "...");
        add(sorg, 11, "-1500, -1250");
        add(sorg, 13, "-1500,-1250,850");
        expectFits(templ, which, "SORGENTI", 53, sorg);

        expectFits(templ, which, "APERTURE", 6, {});
        expectFits(templ, which, "OGGETTI", 13, {});
        expectFits(templ, which, "LINEE", 54, {});
        expectFits(templ, which, "SCHERMI", 47, {});
    }
}

} // namespace
