// Checks of output that scripts and terminals read: well-formed UTF-8, and numbers written with a
// decimal comma.
#pragma once

#include <cstddef>
#include <string_view>

// A digit, the mark and a digit: a number written with that decimal separator (',' or '.').
inline bool HasDecimalMark(std::string_view s, char mark) {
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    for (std::size_t i = 1; i + 1 < s.size(); ++i)
        if (s[i] == mark && digit(s[i - 1]) && digit(s[i + 1])) return true;
    return false;
}

// Whether bytes are well-formed UTF-8 (shortest forms, no surrogates, nothing above U+10FFFF).
inline bool IsValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t n = 0;
        char32_t cp = 0, least = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            n = 1, cp = c & 0x1F, least = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2, cp = c & 0x0F, least = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            n = 3, cp = c & 0x07, least = 0x10000;
        } else {
            return false;
        }
        if (i + n >= s.size()) return false; // cut off by the end
        for (std::size_t k = 1; k <= n; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += n + 1;
    }
    return true;
}
