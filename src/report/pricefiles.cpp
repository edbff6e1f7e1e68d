// Price files of the bill (see pricefiles.h).
#include "report/pricefiles.h"

#include "persist/servfiles.h"
#include "platform/qdtypes.h"
#include "report/reportsettings.h"
#include "support/paths.h"
#include "support/prefs.h"
#include "support/textfile.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// A price list larger than this is not a price list.
constexpr std::size_t kMaxPriceFileBytes = 16u << 20;
// Largest unit price accepted.
constexpr double kMaxPrice = 1e9;

PriceFile parse(const std::string &bytes) {
    PriceFile file;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t end = bytes.find_first_of("\r\n", i);
        const std::size_t stop = end == std::string::npos ? bytes.size() : end;
        if (stop > i) {
            PriceLine line;
            std::string field;
            for (std::size_t k = i; k < stop; ++k) {
                const auto c = static_cast<unsigned char>(bytes[k]);
                if (c < 32 || c == 127) {
                    line.push_back(field);
                    field.clear();
                } else {
                    field += static_cast<char>(c);
                }
            }
            line.push_back(field);
            file.lines.push_back(std::move(line));
        }
        i = stop + 1;
    }
    // A file of nothing but line ends holds no line: it is as empty as one without a byte.
    file.open = !file.lines.empty();
    return file;
}

// The number at the start of a price field, read as ChgVirgola reads it (leading blanks and one
// '+' skipped, a decimal comma as a point) but in double precision; NaN when there is none.
double priceNumber(const std::string &text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i < text.size() && text[i] == '+') ++i;
    std::string number = text.substr(i);
    for (char &c : number)
        if (c == ',') c = '.';
    double value = 0;
    const auto r =
        std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) return HUGE_VAL;
    return r.ec == std::errc() ? value : std::nan("");
}

} // namespace

PriceFile ReadPriceFile(const std::string &path) {
    std::string bytes;
    if (path.empty()) return {};
    const OSErr read = ReadWholeFile(path, bytes, kMaxPriceFileBytes);
    if (read != noErr) {
        PriceFile none;
        none.unreadable = read != fnfErr;
        return none;
    }
    return parse(bytes);
}

std::string ReadServiceFileBytes(int32_t kind, std::size_t maxBytes) {
    std::FILE *fork = nullptr;
    if (OpenServFile(kind, &fork) != noErr || !fork) return {};
    std::string bytes;
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, fork)) > 0 && bytes.size() <= maxBytes)
        bytes.append(buf, n);
    const bool bad = std::ferror(fork) != 0 || bytes.size() > maxBytes;
    std::fclose(fork);
    return bad ? std::string() : bytes;
}

PriceFile ReadServicePriceFile(int32_t kind) {
    return parse(ReadServiceFileBytes(kind, kMaxPriceFileBytes));
}

std::optional<double> PriceField(const PriceLine &line, std::size_t index) {
    if (index >= line.size()) return std::nullopt;
    const std::string &t = line[index];
    bool digit = false;
    for (const char c : t)
        digit = digit || std::isdigit(static_cast<unsigned char>(c));
    if (!digit) return std::nullopt;
    const double v = priceNumber(t);
    if (!std::isfinite(v) || v < 0 || v > kMaxPrice) return std::nullopt;
    return v;
}

const PriceLine *FindPriceLine(const PriceFile &file, const std::string &name) {
    for (std::size_t k = 1; k < file.lines.size(); ++k)
        if (!file.lines[k].empty() && file.lines[k][0] == name) return &file.lines[k];
    return nullptr;
}

std::string DefaultPriceFilePath() {
    char dir[kPrefValueSize] = "", name[kPrefValueSize] = "";
    GetPrefString("F_sgdir", dir);
    if (GetPrefString("F_sgnam", name) != noErr || name[0] == 0) return {};
    return PosixPathInFolder((std::string(MainDirC) + dir).c_str(), (std::string(name) + ".prz").c_str());
}

std::string CurrencyName() {
    const PriceFile file = ReadPriceFile(DefaultPriceFilePath());
    if (file.lines.empty()) return {};
    const std::size_t field = static_cast<std::size_t>(expCurrency) + 1;
    return field < file.lines[0].size() ? file.lines[0][field] : std::string();
}
