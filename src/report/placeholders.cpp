// Template placeholders (see placeholders.h).
#include "report/placeholders.h"

#include "elementi/sources.h"
#include "photometry/catalogue.h"
#include "platform/print.h"
#include "report/projtexts.h"
#include "shell/document.h"
#include "support/strings.h"
#include "support/unicode.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

std::time_t fixedClock = 0;

std::time_t now() {
    return fixedClock ? fixedClock : std::time(nullptr);
}

std::string macField(const char *field, std::size_t size) {
    return MacRomanToUtf8(std::string_view(field, strnlen(field, size)));
}

// The picture's scale in per cent: the picture fits 160 mm high (140 mm in a maker's template)
// and 260 mm wide; one point is 0.35461 mm.
int32_t pictureScale(const ReportPicture &pic, bool maker) {
    constexpr double kMmPerPoint = 0.35461;
    const double W = maker ? 14000.0 : 16000.0;
    const double s =
        std::min(W / (std::abs(pic.height) * kMmPerPoint), 26000.0 / (std::abs(pic.width) * kMmPerPoint));
    return static_cast<int32_t>(std::lround(static_cast<float>(s)));
}

bool makerTemplate(std::string_view text) {
    static constexpr std::string_view kMaker = "MERU&TALS";
    for (std::size_t i = 4; i + 5 <= text.size(); ++i) {
        if (text[i] != '&') continue;
        bool same = true;
        for (std::size_t k = 0; k < kMaker.size() && same; ++k) {
            char c = text[i - 4 + k];
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            same = c == kMaker[k];
        }
        if (same) return true;
    }
    return false;
}

} // namespace

void ReportClock_Set(std::time_t t) {
    fixedClock = t;
}

std::string ReportDate() {
    return platform::shortDateText(now());
}

std::string ReportTime() {
    return platform::shortTimeText(now());
}

bool IsPlaceholder(char c) {
    static constexpr std::string_view kPlaceholders = "AaCcRrDdhNnBHLWMO";
    return kPlaceholders.find(c) != std::string_view::npos;
}

std::string PlaceholderValue(char c) {
    switch (c) {
    case 'A':
    case 'a':
        return macField(Agent, sizeof Agent);
    case 'C':
    case 'c':
        return macField(Customer, sizeof Customer);
    case 'R':
    case 'r':
        return macField(Reference, sizeof Reference);
    case 'D':
    case 'd':
        return ReportDate();
    case 'h':
        return ReportTime();
    case 'N':
    case 'n':
        // The file the project came from: its project file, or the plain-text project it was
        // imported from.
        return Document_SourceName();
    default:
        break;
    }
    static constexpr std::string_view kLuminaire = "BHLWMO";
    if (kLuminaire.find(c) == std::string_view::npos) return {};
    if (NSorg < 1) return "-";
    const SORG &s = Sorg[1];
    char buf[256] = "";
    switch (c) {
    case 'B': {
        // Lamp model and socket joined by "-"; a text that is empty or the "-" of a lamp not
        // recognised is left out, so that no separator stands alone.
        std::string lamp;
        for (const std::string &part :
             {macField(s.Lmodel, sizeof s.Lmodel), macField(s.Lplug, sizeof s.Lplug)}) {
            if (part.empty() || part == "-") continue;
            lamp += (lamp.empty() ? "" : "-") + part;
        }
        return lamp.empty() ? std::string("-") : lamp;
    }
    case 'H':
        return FormatFixed(0.01 * s.Bucs.OZ, 2) + " m";
    case 'L':
        return FormatFixed(s.lumen, s.lumen == std::floor(s.lumen) ? 0 : 2) + " lm";
    case 'W':
        return FormatFixed(s.Ewatt, 0) + " W";
    case 'M':
        Sorg_NameGetFields(s.model, 1, 3, buf, sizeof buf);
        return MacRomanToUtf8(buf);
    default: // 'O'
        Sorg_NameGetFields(s.model, 0, 1, buf, sizeof buf);
        return MacRomanToUtf8(buf);
    }
}

void RTFTranslateCtrlChars(std::string_view text, ReportFile &f, const ReportPicture &picture) {
    const bool maker = makerTemplate(text);
    std::size_t from = 0; // start of the text not yet written
    for (std::size_t p = 0; p < text.size(); ++p) {
        if (text[p] != '#' || p + 1 >= text.size()) continue;
        const char c = text[p + 1];
        if (c == '1') {
            if (picture.empty()) continue;
            // The character just before the placeholder is dropped.
            if (p > from) f.append(text.substr(from, p - from - 1));
            RTFWritePNG(f, picture, pictureScale(picture, maker));
            from = p + 2;
            ++p;
            continue;
        }
        if (!IsPlaceholder(c)) continue;
        // A datum the project leaves empty (no designer, a luminaire name without the fields
        // asked for) prints nothing: the report never shows the placeholder itself.
        const std::string value = PlaceholderValue(c);
        f.append(text.substr(from, p - from));
        std::string escaped;
        RTFAppendText(escaped, value, true);
        if (escaped.size() == 1) f += ' ';
        f += escaped;
        from = p + 2;
        ++p;
    }
    f.append(text.substr(from));
}
