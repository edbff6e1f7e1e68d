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

bool PhotScan_Number(std::string_view tok, double *out, double most) {
    const char *b = tok.data();
    const char *e = b + tok.size();
    if (b != e && *b == '+') ++b;
    if (b == e) return false;
    // from_chars accepts "inf" and "nan"; photometric values are plain decimals.
    if (!(std::isdigit(static_cast<unsigned char>(*b)) || *b == '.' || *b == '-')) return false;
    double v = 0;
    const auto r = std::from_chars(b, e, v, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != e || !(std::fabs(v) <= most)) return false;
    *out = v;
    return true;
}

bool PhotScan_Line(const char *text, double *out, double most) {
    std::string_view t(text);
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t'))
        t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t'))
        t.remove_suffix(1);
    char buf[64];
    if (t.empty() || t.size() >= sizeof buf) return false;
    for (std::size_t i = 0; i < t.size(); ++i)
        buf[i] = t[i] == ',' ? '.' : t[i];
    return PhotScan_Number(std::string_view(buf, t.size()), out, most);
}
