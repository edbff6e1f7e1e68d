// RTF fragments, the style table and the writers of the report (see rtf.h).
#include "report/rtf.h"

#include "support/strings.h"
#include "support/unicode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

std::string rtfH, rtfR, rtfT, rtfD, rtfN, rtfP;
std::string rtfIMAGopen, rtfIMAGclos, rtfPICTopen, rtfPICTclos;
std::string rtfTBLrow0, rtfTBLrow1, rtfTBLcelv, rtfTBLclb1, rtfTBLcelx, rtfTBLcel0, rtfTBLcel1;
std::string rtfTBLeq_0, rtfTBLeq_1, rtfTBLeq_2, rtfTBLeq_3;
std::string rtfS[kRTFStyleSlots];

namespace {

// A separator as text: nothing for '\0' (a locale that groups no digits).
std::string sep(char c) {
    return c ? std::string(1, c) : std::string();
}

// The code point of the UTF-8 sequence at s[i], advancing i; a byte that starts no valid sequence
// is taken as a Latin-1 character.
char32_t nextCodePoint(std::string_view s, std::size_t &i) {
    const auto b = static_cast<unsigned char>(s[i]);
    const int extra = b >= 0xC2 && b <= 0xDF   ? 1
                      : b >= 0xE0 && b <= 0xEF ? 2
                      : b >= 0xF0 && b <= 0xF4 ? 3
                                               : 0;
    if (extra == 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return b;
    }
    char32_t c = b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const auto t = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((t & 0xC0) != 0x80) {
            ++i;
            return b;
        }
        c = (c << 6) | (t & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return c;
}

void appendUnicodeEscape(ReportFile &f, char32_t c) {
    auto one = [&f](uint32_t unit) {
        char buf[24];
        std::snprintf(buf, sizeof buf, "\\u%d?", static_cast<int>(static_cast<int16_t>(unit)));
        f += buf;
    };
    if (c > 0xFFFF) {
        const uint32_t v = static_cast<uint32_t>(c) - 0x10000;
        one(0xD800 + (v >> 10));
        one(0xDC00 + (v & 0x3FF));
    } else {
        one(static_cast<uint32_t>(c));
    }
}

// Calls cell(text, k) for the '@'-separated parts of s in order; returns their number.
template <class F> std::size_t eachCell(std::string_view s, F cell) {
    std::size_t from = 0, k = 0;
    for (;; ++k) {
        const std::size_t at = s.find('@', from);
        cell(s.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from), k);
        if (at == std::string_view::npos) return k + 1;
        from = at + 1;
    }
}

} // namespace

void RTFStyles_Reset() {
    for (std::string &s : rtfS)
        s.clear();
}

void RTFfragmentsInit() {
    const std::string CR = "\r";
    rtfH = "{\\rtf1\\mac" + CR;
    rtfR = "\\par" + CR;
    rtfT = "\\tab ";
    rtfD = "\\pard";
    rtfN = "\\plain ";
    rtfP = "\\page" + CR;
    rtfIMAGopen = "{\\field{\\*\\fldinst  INCLUDEPICTURE \"";
    rtfIMAGclos = "\" \\\\d }{\\ {}}}";
    rtfPICTopen = "{\\pict\\macpict{\\picscalex100\\picscaley100}";
    rtfPICTclos = "}";
    rtfTBLrow0 = "{\\trowd \\trgaph%ld\\trleft-%ld \\trrh%ld" + CR;
    rtfTBLrow1 = "\\row }" + CR;
    rtfTBLcelv = "\\clvertal%c";
    rtfTBLclb1 = " \\clbrdr%c\\brdrhair";
    rtfTBLcelx = "\\cellx%ld" + CR;
    rtfTBLcel0 = "\\q%c\\intbl{";
    rtfTBLcel1 = "\\cell}" + CR;
    rtfTBLeq_0 = "{\\field{\\fldinst{=";
    const std::string T = sep(thousandSeparator), D = sep(decimalPoint);
    rtfTBLeq_1 = "\\\\# " + T + "0" + D + "00}}}";
    rtfTBLeq_2 = "\\\\# 0" + T + "0}}}";
    rtfTBLeq_3 = "\\\\# " + T + "0" + D + "000}}}";
}

void RTFAppendText(ReportFile &f, std::string_view s, bool rtf) {
    if (!rtf) {
        f.append(s);
        return;
    }
    std::size_t i = 0;
    while (i < s.size()) {
        const char32_t c = nextCodePoint(s, i);
        if (c == '\\' || c == '{' || c == '}') {
            f += '\\';
            f += static_cast<char>(c);
        } else if (c == '\t') {
            f += "\\tab ";
        } else if (c == '\r' || c == '\n') {
            f += "\\line ";
        } else if (c < 0x20 || c == 0x7F) {
            // Other control characters have no place in a report.
        } else if (c < 0x80) {
            f += static_cast<char>(c);
        } else {
            appendUnicodeEscape(f, c);
        }
    }
}

void RTFAppendMacRoman(ReportFile &f, std::string_view macRoman, bool rtf) {
    RTFAppendText(f, MacRomanToUtf8(macRoman), rtf);
}

void FSWriteSTYLE(ReportFile &f, int slot, bool rtf) {
    if (!rtf) return;
    f += rtfD;
    f += rtfN;
    if (slot >= 0 && slot < kRTFStyleSlots) f += rtfS[slot];
}

void FSWriteNOSTYLE(ReportFile &f, bool rtf) {
    if (!rtf) return;
    f += rtfD;
    f += rtfN;
}

void FSWriteUNDERLINE(ReportFile &f, bool rtf) {
    if (rtf) f += "{\\ul ";
}

void FSWriteNOTUNDERLINE(ReportFile &f, bool rtf) {
    if (rtf) f += "{\\ulnone ";
}

void FSWriteBOLD(ReportFile &f, bool rtf) {
    if (rtf) f += "{\\b ";
}

void FSWriteFORMAToff(ReportFile &f, bool rtf) {
    if (rtf) f += "}";
}

void FSWriteTAB(ReportFile &f, bool rtf) {
    f += rtf ? rtfT : std::string("\t");
}

void FSWriteCR(ReportFile &f, bool rtf) {
    f += rtf ? rtfR : std::string("\r");
}

void FSWriteTABcstr(ReportFile &f, bool rtf, std::string_view s) {
    eachCell(s, [&](std::string_view cell, std::size_t k) {
        if (k) FSWriteTAB(f, rtf);
        RTFAppendText(f, cell, rtf);
    });
}

void RTFWriteRow0(ReportFile &f, int32_t gap, int32_t indent, int32_t height) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "{\\trowd \\trgaph%ld\\trleft-%ld \\trrh%ld\r", static_cast<long>(gap),
                  static_cast<long>(indent), static_cast<long>(height));
    f += buf;
}

void RTFWriteCelv(ReportFile &f, char letter) {
    f += "\\clvertal";
    f += letter;
}

void RTFWriteClb1(ReportFile &f, char side) {
    f += " \\clbrdr";
    f += side;
    f += "\\brdrhair";
}

void RTFWriteCelx(ReportFile &f, int32_t edge) {
    f += "\\cellx" + std::to_string(edge) + "\r";
}

void RTFWriteCel0(ReportFile &f, char align) {
    f += "\\q";
    f += align;
    f += "\\intbl{";
}

int32_t FSWriteTABcstrInTBL(ReportFile &f, std::string_view s, std::string_view alignments) {
    if (!s.empty() && s.back() == '@') s.remove_suffix(1);
    const std::size_t cells = eachCell(s, [&](std::string_view cell, std::size_t k) {
        if (k) f += rtfTBLcel1;
        RTFWriteCel0(f, k < alignments.size() ? alignments[k] : 'l');
        RTFAppendText(f, cell, true);
    });
    f += rtfTBLcel1;
    return static_cast<int32_t>(cells) - 1;
}

void RTFtableCellBorderDraw(ReportFile &f, int16_t rightEdge, std::string_view code) {
    static constexpr char kCapital[4] = {'T', 'R', 'B', 'L'};
    static constexpr char kSide[4] = {'t', 'r', 'b', 'l'};
    RTFWriteCelv(f, 't');
    for (std::size_t k = 0; k < 4; ++k)
        if (k < code.size() && code[k] == kCapital[k]) RTFWriteClb1(f, kSide[k]);
    RTFWriteCelx(f, rightEdge);
}

void RTFfillStyles(std::string_view text, int slot, std::string_view name, std::size_t limit) {
    if (slot < 0 || slot >= kRTFStyleSlots) return;
    std::string &out = rtfS[slot];
    out.clear();
    if (name.empty()) return;
    const std::size_t end = std::min(limit, text.size());
    std::size_t i = std::string_view::npos;
    for (std::size_t p = 0; p < end && p + name.size() <= text.size(); ++p)
        if (text.compare(p, name.size(), name) == 0) {
            i = p;
            break;
        }
    // The seven characters just before the name are not examined: the walk starts at i - 8.
    if (i == std::string_view::npos || i < 8) return;
    int depth = 1;
    for (std::size_t j = i - 8 + 1; j-- > 0;) {
        if (text[j] == '{') --depth;
        if (text[j] == '}') ++depth;
        if (depth == 0) {
            out.assign(text.substr(j + 1, i - j - 1));
            return;
        }
    }
}

void RTFWritePNG(ReportFile &f, const ReportPicture &pic, int32_t scale) {
    if (pic.empty()) return;
    constexpr int32_t kTwipsPerPoint = 20;
    f += "{\\pict\\pngblip\\picw" + std::to_string(pic.width) + "\\pich" + std::to_string(pic.height) +
         "\\picwgoal" + std::to_string(pic.width * kTwipsPerPoint) + "\\pichgoal" +
         std::to_string(pic.height * kTwipsPerPoint) + "\\picscalex" + std::to_string(scale) + "\\picscaley" +
         std::to_string(scale) + "\r";
    SaveHexPICTFile(&f, pic.png);
    f += rtfPICTclos;
}

namespace {

// The width of a character in ems, on the generous side of a sans-serif face, so that a column
// measured with it never runs into the next one.
double charEm(char32_t c) {
    if (c == ' ') return 0.30;
    if (c < 0x80) {
        const char a = static_cast<char>(c);
        if (std::strchr("iljI.,:;'!|/", a)) return 0.32;
        if (std::strchr("ftr()[]-", a)) return 0.40;
        if (a == 'm' || a == 'w' || a == '%' || a == '@') return 0.92;
        if (a == 'M' || a == 'W') return 0.95;
        if (a >= 'A' && a <= 'Z') return 0.74;
        return 0.58;
    }
    return 0.80;
}

// One block of paragraphs that share their paragraph settings: where its stops go, the stops it
// had, and the widths of the tab-separated texts of each tabbed paragraph, twips.
struct TabBlock {
    std::size_t insertAt = 0;
    std::vector<std::pair<std::size_t, std::size_t>> oldStops; // [from, to) of each tab control word
    std::vector<std::vector<double>> rows;
    int32_t fontHalfPoints = 24;
    bool inTable = false;
};

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The value of control word word (such as "\\picwgoal") in the head of a group; fallback without it.
long wordValue(std::string_view head, std::string_view word, long fallback) {
    for (std::size_t at = head.find(word); at != std::string_view::npos; at = head.find(word, at + 1)) {
        std::size_t k = at + word.size();
        if (k < head.size() && isLetter(head[k])) continue;
        long v = 0;
        bool digits = false;
        for (; k < head.size() && head[k] >= '0' && head[k] <= '9'; ++k) {
            v = v * 10 + (head[k] - '0');
            digits = true;
            if (v > 100000000) break;
        }
        if (digits) return v;
    }
    return fallback;
}

// The width of a picture group on the page, twips: its goal width at its horizontal scale.
double pictureWidth(std::string_view head) {
    return static_cast<double>(wordValue(head, "\\picwgoal", 0)) *
           static_cast<double>(wordValue(head, "\\picscalex", 100)) / 100.0;
}

} // namespace

void RTFTabStopsFromWidest(ReportFile &f, std::size_t from) {
    std::vector<TabBlock> blocks;
    int32_t fontHalfPoints = 24;
    std::vector<double> segments;
    double run = 0, widest = 0;
    bool tabbed = false;
    auto endSegment = [&] {
        segments.push_back(std::max(run, widest));
        run = widest = 0;
    };
    auto endParagraph = [&] {
        endSegment();
        if (tabbed && !blocks.empty()) blocks.back().rows.push_back(segments);
        segments.clear();
        tabbed = false;
    };
    auto addChar = [&](char32_t c) { run += charEm(c) * fontHalfPoints * 10.0; };
    std::size_t i = from;
    while (i < f.size()) {
        const char c = f[i];
        if (c == '{') {
            // Destinations that are not shown (pictures, fields' instructions, ignorable groups)
            // take no room on the line.
            const std::string_view rest = std::string_view(f).substr(i + 1, 9);
            if (rest.substr(0, 2) == "\\*" || rest.substr(0, 5) == "\\pict" ||
                rest.substr(0, 8) == "\\fldinst") {
                if (rest.substr(0, 5) == "\\pict") run += pictureWidth(std::string_view(f).substr(i, 200));
                int depth = 0;
                for (; i < f.size(); ++i) {
                    if (f[i] == '\\') {
                        ++i;
                        continue;
                    }
                    if (f[i] == '{') ++depth;
                    if (f[i] == '}' && --depth == 0) break;
                }
            }
            ++i;
            continue;
        }
        if (c == '}' || c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c != '\\') {
            std::size_t at = i;
            addChar(nextCodePoint(f, at));
            i = at;
            continue;
        }
        if (i + 1 >= f.size()) break;
        if (!isLetter(f[i + 1])) {
            // A control symbol: an escaped character, a hex byte or a special space.
            if (f[i + 1] == '\'') {
                addChar(0x80);
                i += 4;
            } else {
                if (f[i + 1] != '*') addChar(static_cast<unsigned char>(f[i + 1]));
                i += 2;
            }
            continue;
        }
        const std::size_t start = i;
        std::size_t j = i + 1;
        while (j < f.size() && isLetter(f[j]))
            ++j;
        const std::string word = f.substr(i + 1, j - i - 1);
        std::size_t k = j;
        if (k < f.size() && f[k] == '-') ++k;
        while (k < f.size() && f[k] >= '0' && f[k] <= '9')
            ++k;
        const std::string number = f.substr(j, k - j);
        if (k < f.size() && f[k] == ' ') ++k;
        i = k;
        if (word == "pard") {
            if (!segments.empty() || run > 0 || tabbed) endParagraph();
            blocks.emplace_back();
            blocks.back().insertAt = start + 5;
            blocks.back().fontHalfPoints = fontHalfPoints;
        } else if (word == "par") {
            endParagraph();
        } else if (word == "tab") {
            endSegment();
            tabbed = true;
        } else if (word == "line") {
            widest = std::max(widest, run);
            run = 0;
        } else if (word == "tx" || word == "tqr" || word == "tqc" || word == "tqdec" || word == "tb" ||
                   word == "tldot" || word == "tlhyph" || word == "tlul" || word == "tlth" ||
                   word == "tleq") {
            if (!blocks.empty()) blocks.back().oldStops.emplace_back(start, i);
        } else if (word == "fs" && !number.empty()) {
            fontHalfPoints = std::clamp(std::atoi(number.c_str()), 2, 400);
            if (!blocks.empty() && blocks.back().rows.empty()) blocks.back().fontHalfPoints = fontHalfPoints;
        } else if (word == "plain") {
            fontHalfPoints = 24;
            if (!blocks.empty() && blocks.back().rows.empty()) blocks.back().fontHalfPoints = fontHalfPoints;
        } else if (word == "intbl" || word == "cell" || word == "row" || word == "trowd") {
            if (!blocks.empty()) blocks.back().inTable = true;
        } else if (word == "u" && !number.empty()) {
            addChar(0x80);
            if (i < f.size() && f[i] == '?') ++i;
        } else if (word == "emdash" || word == "endash" || word == "bullet" || word == "lquote" ||
                   word == "rquote" || word == "ldblquote" || word == "rdblquote") {
            addChar(0x80);
        }
    }
    endParagraph();

    // The edits, in the order of their places in f.
    struct Edit {
        std::size_t at, erase;
        std::string insert;
    };
    std::vector<Edit> edits;
    for (const TabBlock &b : blocks) {
        if (b.inTable || b.rows.empty()) continue;
        std::size_t columns = 0;
        for (const auto &r : b.rows)
            columns = std::max(columns, r.size());
        std::vector<double> width(columns, 0.0);
        for (const auto &r : b.rows)
            for (std::size_t k = 0; k + 1 < r.size(); ++k)
                width[k] = std::max(width[k], r[k]);
        const double gap = std::max(200.0, b.fontHalfPoints * 10.0);
        std::string stops;
        double at = 0;
        for (std::size_t k = 0; k + 1 < columns; ++k) {
            at += width[k] + gap;
            stops += "\\tx" + std::to_string(static_cast<long>(std::ceil(at)));
        }
        edits.push_back({b.insertAt, 0, stops});
        for (const auto &[a, z] : b.oldStops)
            edits.push_back({a, z - a, std::string()});
    }
    if (edits.empty()) return;
    std::stable_sort(edits.begin(), edits.end(), [](const Edit &a, const Edit &b) { return a.at < b.at; });
    ReportFile out;
    out.reserve(f.size() + edits.size() * 16);
    std::size_t pos = 0;
    for (const Edit &e : edits) {
        out.append(f, pos, e.at - pos);
        out += e.insert;
        pos = e.at + e.erase;
    }
    out.append(f, pos, std::string::npos);
    f = std::move(out);
}
