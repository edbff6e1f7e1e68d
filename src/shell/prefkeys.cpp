// Reading the preference-key tables (see prefkeys.h).
#include "shell/prefkeys.h"

#include "support/prefs.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

// Skips leading blanks and tabs, takes one optional sign, then accumulates digits; whatever
// follows the digits is ignored. The result is nothing, rather than 0, when no digit follows the
// sign, so PrefApply can tell a bad value from a real zero.
std::optional<long long> PrefParseInt(const char *text) {
    if (text == nullptr) return std::nullopt;
    const char *p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = false;
    if (*p == '-' || *p == '+') negative = *p++ == '-';
    if (*p < '0' || *p > '9') return std::nullopt;
    long long value = 0;
    constexpr long long kCap = 1LL << 40; // far beyond every range, never overflows
    // The cap is applied after each digit, so a very long number stays at 2^40 instead of wrapping
    // round into an accepted range.
    for (; *p >= '0' && *p <= '9'; ++p)
        value = std::min(value * 10 + (*p - '0'), kCap);
    return negative ? -value : value;
}

std::optional<double> PrefParseNumber(const char *text) {
    if (text == nullptr) return std::nullopt;
    const char *p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    // A decimal comma reads as a point; the C library's locale is never involved.
    char buf[kPrefValueSize];
    std::size_t n = 0;
    // Stops one byte short of the buffer to leave room for the terminator; longer text is cut
    // before parsing.
    while (p[n] != '\0' && n + 1 < sizeof buf) {
        buf[n] = p[n] == ',' ? '.' : p[n];
        ++n;
    }
    buf[n] = '\0';
    // std::from_chars accepts a minus sign but no leading plus, so the plus is stepped over here.
    const char *start = buf[0] == '+' ? buf + 1 : buf;
    double value = 0;
    const auto res = std::from_chars(start, buf + n, value);
    // std::from_chars also reads "inf" and "nan". A NaN would pass the range test in fieldValue,
    // since both of its comparisons are false, so it must be stopped here.
    if (res.ec != std::errc() || !std::isfinite(value)) return std::nullopt;
    return value;
}

namespace {

// One field parsed as the key's kind and checked against its range.
std::optional<double> fieldValue(const PrefKey &k, const char *field) {
    std::optional<double> v;
    switch (k.parse) {
    case PrefParse::Int32:
    case PrefParse::Int16:
    case PrefParse::Byte:
    case PrefParse::IntFloat:
        if (const auto i = PrefParseInt(field)) v = static_cast<double>(*i);
        break;
    case PrefParse::Float:
    case PrefParse::Hundredth:
    case PrefParse::Reciprocal:
        v = PrefParseNumber(field);
        break;
    case PrefParse::Text:
    case PrefParse::Path:
        return std::nullopt;
    }
    // The range applies to the number as written, before store scales it: a Hundredth of 50 is
    // checked as 50 and stored as 0.5.
    if (!v || *v < k.min || *v > k.max) return std::nullopt;
    if ((k.nonZero || k.parse == PrefParse::Reciprocal) && *v == 0) return std::nullopt;
    return v;
}

// Converts a checked number to the target's type. The integer kinds are clamped first because the
// default range of ±1e30 lets larger numbers through, and casting those directly would be
// undefined: 300 for a Byte is stored as 255.
void store(const PrefKey &k, void *target, double v) {
    switch (k.parse) {
    case PrefParse::Int32:
        *static_cast<int32_t *>(target) = static_cast<int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
        break;
    case PrefParse::Int16:
        *static_cast<int16_t *>(target) = static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0));
        break;
    case PrefParse::Byte:
        *static_cast<uint8_t *>(target) = static_cast<uint8_t>(std::clamp(v, 0.0, 255.0));
        break;
    case PrefParse::IntFloat:
    case PrefParse::Float:
        *static_cast<float *>(target) = static_cast<float>(v);
        break;
    case PrefParse::Hundredth:
        *static_cast<float *>(target) = static_cast<float>(0.01 * v);
        break;
    case PrefParse::Reciprocal:
        *static_cast<float *>(target) = static_cast<float>(1.0 / v);
        break;
    case PrefParse::Text:
    case PrefParse::Path:
        break;
    }
}

} // namespace

bool PrefApply(const PrefKey &k, const std::string &value) {
    auto *first = static_cast<unsigned char *>(k.target());
    if (k.parse == PrefParse::Text || k.parse == PrefParse::Path) {
        // Without this test, size - 1 would wrap round to a huge length.
        if (k.size == 0) return false;
        const std::size_t n = std::min(value.size(), k.size - 1);
        std::memcpy(first, value.data(), n);
        first[n] = '\0';
        if (k.parse == PrefParse::Path)
            for (std::size_t i = 0; i < n; ++i)
                if (first[i] == ':') first[i] = '/';
        return true;
    }
    const std::vector<std::string> fields = PrefSplitFields(value);
    // PrefSplitFields returns at least one field even for an empty value, so values[0] below
    // exists.
    const int n = static_cast<int>(fields.size());
    if (n > k.count) return false;
    // Every field checked before any target is written: a refused list changes nothing.
    std::vector<double> values;
    for (const std::string &f : fields) {
        const auto v = fieldValue(k, f.c_str());
        if (!v) return false;
        values.push_back(*v);
    }
    // From the end: field n-1 to the last target and so on; the first field to the first target.
    store(k, first, values[0]);
    for (int i = 1; i < n; ++i) {
        // With count 5 and three fields, field 1 goes to target 3 and field 2 to target 4, while
        // targets 1 and 2 are left alone.
        const int target = k.count - (n - i);
        store(k, first + static_cast<std::ptrdiff_t>(target) * k.stride, values[static_cast<std::size_t>(i)]);
    }
    return true;
}

void PrefRead(const PrefKey &k) {
    char value[kPrefValueSize];
    if (GetPrefString(k.key, value) == noErr && PrefApply(k, value)) return;
    // The fallback passes through the same checks, so it must itself satisfy the key's range and
    // count; otherwise the target keeps its earlier value.
    PrefApply(k, k.fallback);
}

void PrefReadAll(const std::vector<PrefKey> &table) {
    for (const PrefKey &k : table)
        PrefRead(k);
}

std::vector<std::pair<std::string, std::string>> PrefDefaults(const std::vector<PrefKey> &table) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const PrefKey &k : table)
        out.emplace_back(k.key, k.fallback);
    return out;
}

std::vector<std::string> PrefSplitFields(const std::string &value) {
    std::vector<std::string> fields;
    for (std::size_t start = 0;;) {
        const std::size_t tab = value.find('\t', start);
        // Adjacent tabs or a trailing tab give an empty field, which makes PrefApply refuse a
        // whole numeric list.
        fields.push_back(value.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}
