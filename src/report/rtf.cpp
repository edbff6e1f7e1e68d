// RTF fragments, the style table and the writers of the report (see rtf.h).
#include "report/rtf.h"

#include "support/strings.h"
#include "support/unicode.h"

#include <algorithm>
#include <cstdio>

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
