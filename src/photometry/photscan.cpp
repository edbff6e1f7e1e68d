// The number scanner of the photometric readers (see photscan.h).
#include "photometry/photscan.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

bool isSeparator(char c) {
    return c == ' ' || c == '\t' || c == ',' || c == '"' || c == '\v' || c == '\f';
}
bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}
bool isNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == ',' || c == '-' || c == '+' || c == 'e' || c == 'E';
}

} // namespace

bool PhotScan_Token(PhotText *t, std::string_view *tok) {
    const char *d = t->data.data();
    const std::size_t n = t->data.size();
    std::size_t p = t->pos;
    bool lineStart = p == 0 || isLineEnd(d[p - 1]);
    while (p < n) {
        const char c = d[p];
        if (isLineEnd(c)) {
            ++p;
            lineStart = true;
            continue;
        }
        if (lineStart && (c == '\0' || static_cast<unsigned char>(c) >= 0x80)) {
            while (p < n && !isLineEnd(d[p]))
                ++p;
            continue;
        }
        lineStart = false;
        if (!isSeparator(c)) break;
        ++p;
    }
    if (p >= n) {
        t->pos = n;
        return false;
    }
    const std::size_t b = p;
    while (p < n && !isSeparator(d[p]) && !isLineEnd(d[p]))
        ++p;
    *tok = std::string_view(d + b, p - b);
    t->pos = p;
    return true;
}

bool PhotScan_Number(std::string_view tok, double *out) {
    const char *b = tok.data();
    const char *e = b + tok.size();
    if (b != e && *b == '+') ++b;
    if (b == e) return false;
    // from_chars accepts "inf" and "nan"; photometric values are plain decimals.
    if (!(std::isdigit(static_cast<unsigned char>(*b)) || *b == '.' || *b == '-')) return false;
    double v = 0;
    const auto r = std::from_chars(b, e, v, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != e || !(std::fabs(v) <= kPhotMaxMagnitude)) return false;
    *out = v;
    return true;
}

double PhotScan_Leading(const char *text) {
    while (*text == ' ' || *text == '\t')
        ++text;
    char buf[64];
    std::size_t n = 0;
    while (n < sizeof buf - 1 && text[n] && (isNumberChar(text[n]))) {
        buf[n] = text[n] == ',' ? '.' : text[n];
        ++n;
    }
    buf[n] = '\0';
    const char *b = buf;
    if (*b == '+') ++b;
    double v = 0;
    // Parse the longest prefix that is a number ("12.5e" gives 12.5).
    const auto r = std::from_chars(b, buf + n, v, std::chars_format::general);
    if (r.ec != std::errc() || !std::isfinite(v)) return 0.0;
    return v;
}
