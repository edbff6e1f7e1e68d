// Reads a tabbed table back out of a report's RTF: the block of paragraphs (from one \pard to the
// next) that holds a given text, its tab stops, its font size and the plain text of each
// tab-separated cell of each tabbed paragraph. Used to check that every figure of a report table
// stands under its own heading.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

struct RtfTabTable {
    bool found = false;
    bool inTable = false;    // the block holds RTF table rows
    std::vector<long> stops; // twips, in the order written
    int halfPoints = 24;
    std::vector<std::vector<std::string>> rows; // tabbed paragraphs only
};

// The block that starts at the \pard at or before byte at.
inline RtfTabTable ReadRtfTabTableAt(const std::string &rtf, std::size_t at) {
    RtfTabTable t;
    std::size_t from = rtf.rfind("\\pard", at);
    if (from == std::string::npos) return t;
    std::size_t to = rtf.find("\\pard", from + 5);
    if (to == std::string::npos) to = rtf.size();
    t.found = true;
    std::vector<std::string> row(1);
    bool tabbed = false;
    auto endRow = [&] {
        if (tabbed) t.rows.push_back(row);
        row.assign(1, std::string());
        tabbed = false;
    };
    for (std::size_t i = from + 5; i < to;) {
        const char c = rtf[i];
        if (rtf.compare(i, 6, "{\\pict") == 0) {
            // A picture takes no characters: skip its group.
            int depth = 0;
            for (; i < to; ++i) {
                if (rtf[i] == '\\') {
                    ++i;
                    continue;
                }
                if (rtf[i] == '{') ++depth;
                if (rtf[i] == '}' && --depth == 0) break;
            }
            ++i;
            continue;
        }
        if (c == '{' || c == '}' || c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c != '\\') {
            row.back() += c;
            ++i;
            continue;
        }
        if (!std::isalpha(static_cast<unsigned char>(rtf[i + 1]))) {
            row.back() += rtf[i + 1];
            i += 2;
            continue;
        }
        std::size_t j = i + 1;
        while (j < to && std::isalpha(static_cast<unsigned char>(rtf[j])))
            ++j;
        const std::string word = rtf.substr(i + 1, j - i - 1);
        std::size_t k = j;
        if (k < to && rtf[k] == '-') ++k;
        while (k < to && std::isdigit(static_cast<unsigned char>(rtf[k])))
            ++k;
        const long number = k > j ? std::atol(rtf.substr(j, k - j).c_str()) : 0;
        if (k < to && rtf[k] == ' ') ++k;
        i = k;
        if (word == "intbl") t.inTable = true;
        if (word == "tx") t.stops.push_back(number);
        if (word == "fs") t.halfPoints = static_cast<int>(number);
        if (word == "plain") t.halfPoints = 24;
        if (word == "u") {
            row.back() += '#';
            if (i < to && rtf[i] == '?') ++i;
        }
        if (word == "tab") {
            row.emplace_back();
            tabbed = true;
        }
        if (word == "par") endRow();
    }
    endRow();
    return t;
}

// The block that holds marker.
inline RtfTabTable ReadRtfTabTable(const std::string &rtf, const std::string &marker) {
    const std::size_t at = rtf.find(marker);
    return at == std::string::npos ? RtfTabTable() : ReadRtfTabTableAt(rtf, at);
}

// Checks that the stops of t leave each cell that a tab follows the room of its characters at
// 0.5 em a character (the average width of a sans-serif face's text), so that no
// figure runs into the next heading's column, and that each row has a stop for each of its tabs.
inline void ExpectEveryCellUnderItsHeading(const RtfTabTable &t) {
    ASSERT_TRUE(t.found);
    for (std::size_t k = 1; k < t.stops.size(); ++k)
        EXPECT_GT(t.stops[k], t.stops[k - 1]);
    const double em = t.halfPoints * 10.0;
    for (const auto &row : t.rows) {
        ASSERT_LE(row.size() - 1, t.stops.size()) << row.front();
        for (std::size_t k = 0; k + 1 < row.size(); ++k) {
            const long left = k == 0 ? 0 : t.stops[k - 1];
            EXPECT_GE(t.stops[k] - left, static_cast<long>(row[k].size() * 0.5 * em))
                << "cell " << k << " '" << row[k] << "' of the row starting '" << row.front() << "'";
        }
    }
}
