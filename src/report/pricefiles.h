// The plain-text price files of the bill of materials, read whole and checked: the product list
// (service file 2), the cable price file (service file 1) and the per-catalogue price files
// ("<catalogue>.prz"). Lines end with CR, LF or CR LF; empty lines are skipped; a field ends at
// any control character. A price is a finite number of at least 0 (a decimal comma accepted);
// anything else, or a missing field, is no price.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using PriceLine = std::vector<std::string>; // the fields of one line (Mac OS Roman)

struct PriceFile {
    bool open = false;
    bool unreadable = false;      // the file exists but could not be read (a missing one is not reported)
    std::vector<PriceLine> lines; // every non-empty line, the header first
};

// The file at a UTF-8 path; open false when it is missing, empty (no line holds anything: line ends
// alone are empty too) or unreadable, unreadable set only in the last case.
PriceFile ReadPriceFile(const std::string &path);
// The bytes of the service file of kind (it may ask the user to locate it); empty when it cannot
// be opened or read, or holds more than maxBytes.
std::string ReadServiceFileBytes(int32_t kind, std::size_t maxBytes);
// The service file of kind (it may ask the user to locate it); open false when it cannot be read or
// is empty.
PriceFile ReadServicePriceFile(int32_t kind);

// The price in field index of a line, in double precision (a price of 999999999 stays exact);
// nothing when the field is missing or holds no valid price.
std::optional<double> PriceField(const PriceLine &line, std::size_t index);

// The line whose first field is exactly name (not a longer name that begins with it), after the
// header; nullptr when there is none.
const PriceLine *FindPriceLine(const PriceFile &file, const std::string &name);

// The path of the default catalogue's price file: application folder + "F_sgdir" + "F_sgnam" +
// ".prz"; empty when the preferences lack the catalogue's name.
std::string DefaultPriceFilePath();
// The currency name of column expCurrency: field expCurrency + 1 of the default price file's
// header; empty when the file or the field is missing.
std::string CurrencyName();
