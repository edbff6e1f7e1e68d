// The lamp database: reading the tab-separated lamp file into the table, choosing a lamp, and the
// catalogue manager's lamp list.
#include "catalogue/lampdb.h"

#include "catalogue/photoviews.h"
#include "catalogue/sorgmgr.h"
#include "persist/servfiles.h"
#include "photometry/catalogue_store.h"
#include "photometry/sorg.h"
#include "shell/alerts.h"
#include "support/colour.h"
#include "support/strings.h"
#include "support/unicode.h"
#include "support/units.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

std::vector<std::vector<std::string>> LampDB_name;
int32_t LampDB_items = 0;
int32_t LampDB_columns = 0;
int32_t LampDB_active = 1;
int16_t kcol_LBS = 0;
int16_t kcolWatt = -1;
int16_t kcolLumn = -1;
int16_t kcolKelv = -1;
int16_t kcolPlug = -1;
int16_t kcolLeng = -1;
int16_t kcolType = -1;

namespace {

constexpr char kTab = '\t';

// Upper bounds of the number columns, far beyond any real lamp; every number is also at least 0.
constexpr double kMaxWatt = 1.0e6;
constexpr double kMaxKelvin = 1.0e5;
constexpr double kMaxLengthMm = 1.0e6;

bool equalNoCase(const std::string &a, const char *b) {
    const std::size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

// The number a whole cell holds (blanks around it allowed, a decimal comma accepted); nothing for
// an empty cell, trailing text or a value that is not finite.
bool cellNumber(const std::string &cell, double &value) {
    std::size_t b = 0;
    std::size_t e = cell.size();
    while (b < e && cell[b] == ' ')
        ++b;
    while (e > b && cell[e - 1] == ' ')
        --e;
    if (b == e) return false;
    std::string text = cell.substr(b, e - b);
    for (char &c : text)
        if (c == ',') c = '.';
    const char *first = text.c_str();
    if (*first == '+') ++first;
    const char *last = text.c_str() + text.size();
    const auto [end, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && end == last && std::isfinite(value);
}

// The named columns: the name, the index it sets, and for a number column its upper bound (0 for
// a text column).
struct NamedColumn {
    const char *name;
    int16_t *index;
    double max;
};

const NamedColumn kNamed[] = {
    {"LBS", &kcol_LBS, 0.0},      {"Watt", &kcolWatt, kMaxWatt}, {"Lumen", &kcolLumn, kSorgMaxLampFlux},
    {"K", &kcolKelv, kMaxKelvin}, {"Plug", &kcolPlug, 0.0},      {"L(mm)", &kcolLeng, kMaxLengthMm},
    {"Type", &kcolType, 0.0},
};

// Splits the bytes into lines: CR, LF and CR LF end a line; a last line without a line end counts;
// empty lines are dropped. Each line keeps its number in the file (from 1).
std::vector<std::pair<std::size_t, std::string>> splitLines(const std::string &bytes) {
    std::vector<std::pair<std::size_t, std::string>> lines;
    std::size_t lineNo = 1;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i <= bytes.size()) {
        const bool atEnd = i == bytes.size();
        if (atEnd || bytes[i] == '\r' || bytes[i] == '\n') {
            if (i > start) lines.emplace_back(lineNo, bytes.substr(start, i - start));
            if (atEnd) break;
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            ++lineNo;
            start = i + 1;
        }
        ++i;
    }
    return lines;
}

// The cells of a line (TAB-separated), at most columns of them; false with the reason in error
// when a cell is too long or holds a control character, or the line has fewer cells.
bool splitCells(const std::string &line, std::size_t lineNo, std::size_t columns, const std::string &name,
                std::vector<std::string> &cells, ReadError *error) {
    cells.clear();
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find(kTab, start);
        const std::size_t end = tab == std::string::npos ? line.size() : tab;
        std::string cell = line.substr(start, end - start);
        for (char c : cell) {
            const auto u = static_cast<unsigned char>(c);
            if (u < 32 || u == 127) {
                if (error) *error = ReadError::AtLine(name, lineNo, "control character inside a cell");
                return false;
            }
        }
        if (cell.size() > kLampCellMax) {
            if (error)
                *error = ReadError::AtLine(name, lineNo,
                                           "cell " + std::to_string(cells.size() + 1) + " is longer than " +
                                               std::to_string(kLampCellMax) + " characters");
            return false;
        }
        cells.push_back(std::move(cell));
        if (cells.size() == columns || tab == std::string::npos) break;
        start = tab + 1;
    }
    if (cells.size() < columns) {
        if (error)
            *error = ReadError::AtLine(name, lineNo,
                                       std::to_string(cells.size()) + " cells where the names line has " +
                                           std::to_string(columns));
        return false;
    }
    return true;
}

// Reads the open file from its position into bytes, at most kLampDBMaxBytes.
OSErr readAll(std::FILE *file, std::string &bytes) {
    char buffer[8192];
    for (;;) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, file);
        bytes.append(buffer, n);
        if (bytes.size() > kLampDBMaxBytes) return ioErr;
        if (n < sizeof buffer) return std::ferror(file) ? ioErr : noErr;
    }
}

// Builds the table from the file's bytes into table, setting the column indexes in indexes (in
// kNamed order). 0, kLampDBDamaged (error says why).
uint32_t parseTable(const std::string &bytes, const std::string &name,
                    std::vector<std::vector<std::string>> &table, int16_t indexes[std::size(kNamed)],
                    ReadError *error) {
    const auto lines = splitLines(bytes);
    if (lines.empty()) {
        if (error) *error = ReadError::InFile(name, "no line of column names");
        return kLampDBDamaged;
    }
    const std::string &header = lines[0].second;
    std::size_t columns = 1;
    for (char c : header)
        columns += c == kTab ? 1 : 0;
    std::vector<std::string> names;
    if (!splitCells(header, lines[0].first, columns, name, names, error)) return kLampDBDamaged;
    indexes[0] = 0;
    for (std::size_t k = 1; k < std::size(kNamed); ++k)
        indexes[k] = -1;
    // The first column of a name counts (the first column's own name is never compared).
    bool found[std::size(kNamed)] = {};
    for (std::size_t col = 1; col < columns; ++col)
        for (std::size_t k = 0; k < std::size(kNamed); ++k)
            if (!found[k] && equalNoCase(names[col], kNamed[k].name)) {
                indexes[k] = static_cast<int16_t>(col);
                found[k] = true;
            }
    table.clear();
    table.reserve(lines.size());
    table.push_back(std::move(names));
    std::vector<std::string> cells;
    for (std::size_t r = 1; r < lines.size(); ++r) {
        const std::size_t lineNo = lines[r].first;
        if (!splitCells(lines[r].second, lineNo, columns, name, cells, error)) return kLampDBDamaged;
        for (std::size_t k = 0; k < std::size(kNamed); ++k) {
            if (kNamed[k].max <= 0.0 || indexes[k] < 0) continue;
            const auto col = static_cast<std::size_t>(indexes[k]);
            double v = 0.0;
            if (!cellNumber(cells[col], v) || v < 0.0 || v > kNamed[k].max) {
                if (error)
                    *error = ReadError::AtLine(name, lineNo,
                                               std::string(kNamed[k].name) + " \"" + cells[col] +
                                                   "\" is not a possible number");
                return kLampDBDamaged;
            }
            // The length is kept as it is shown, in the user's short unit.
            if (kNamed[k].index == &kcolLeng && v * cm2unit > 0.0)
                cells[col] = FormatFixed(v * static_cast<double>(cm2unit), 1);
        }
        table.push_back(cells);
    }
    return 0;
}

} // namespace

uint32_t Lamp_ReadDB(std::FILE *file, const std::string &name, ReadError *error) {
    Lamp_ReleaseDB();
    try {
        std::string bytes;
        if (readAll(file, bytes) != noErr) {
            if (error) *error = ReadError::InFile(name, "cannot be read or is too large");
            return static_cast<uint32_t>(static_cast<int32_t>(ioErr));
        }
        std::vector<std::vector<std::string>> table;
        int16_t indexes[std::size(kNamed)];
        const uint32_t status = parseTable(bytes, name, table, indexes, error);
        if (status != 0) return status;
        for (std::size_t k = 0; k < std::size(kNamed); ++k)
            *kNamed[k].index = indexes[k];
        LampDB_columns = static_cast<int32_t>(table[0].size());
        LampDB_items = static_cast<int32_t>(table.size());
        LampDB_name = std::move(table);
        LampDB_active = 1;
        return 0;
    } catch (const std::bad_alloc &) {
        Lamp_ReleaseDB();
        if (error) *error = ReadError::InFile(name, "out of memory");
        return 1;
    }
}

uint32_t Lamp_CFstrBuild(ReadError *error) {
    std::FILE *file = nullptr;
    const OSErr status = OpenServFile(kServBulbs, &file);
    if (status != noErr || file == nullptr) {
        Lamp_ReleaseDB();
        if (error) *error = ReadError::InFile("lamp database", "cannot be opened");
        return static_cast<uint32_t>(static_cast<int32_t>(status != noErr ? status : ioErr));
    }
    const uint32_t result = Lamp_ReadDB(file, ServFile_OpenedName(), error);
    std::fclose(file);
    return result;
}

void Lamp_ReleaseDB() {
    std::vector<std::vector<std::string>>().swap(LampDB_name);
    LampDB_items = 0;
    LampDB_columns = 0;
}

namespace {
constexpr const char *kSpetTypes[] = {"HALO", "FCOM", "FLIN", "INCA", "HGVA",
                                      "NAHP", "NALP", "JMET", "LED_", "XENO"};
} // namespace

int32_t Lamp_SpetCode(const char *type) {
    const std::string text = type != nullptr ? type : "";
    for (std::size_t i = 0; i < std::size(kSpetTypes); ++i)
        if (equalNoCase(text, kSpetTypes[i])) return static_cast<int32_t>(i) + 1;
    return 11;
}

const char *Lamp_SpetType(int32_t code) {
    return code >= 1 && code <= static_cast<int32_t>(std::size(kSpetTypes)) ? kSpetTypes[code - 1] : "";
}

namespace {

const std::string *cellOf(int32_t row, int16_t column) {
    if (column < 0 || column >= LampDB_columns) return nullptr;
    return &LampDB_name[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

double numberOf(const std::string &cell) {
    double v = 0.0;
    return cellNumber(cell, v) ? v : 0.0;
}

void copyText(char (&field)[64], const std::string &text) {
    const std::size_t n = std::min(text.size(), sizeof field - 1);
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

} // namespace

OSErr Lamp_ChooseLamp(int32_t row, SORG *s) {
    if (s == nullptr || row < 1 || row >= LampDB_items) return paramErr;
    const std::string *lumen = cellOf(row, kcolLumn);
    if (lumen != nullptr && !Sorg_LampFluxPossible(static_cast<double>(s->Lnum) * numberOf(*lumen)))
        return paramErr;
    const std::string *watts = cellOf(row, kcolWatt);
    if (watts != nullptr && numberOf(*watts) < 0) return paramErr; // no lamp takes a power below 0

    LampDB_active = row;
    if (const std::string *c = cellOf(row, kcol_LBS)) copyText(s->Lmodel, *c);
    if (watts != nullptr) s->Ewatt = static_cast<float>(numberOf(*watts));
    if (lumen != nullptr) s->lumen = static_cast<float>(numberOf(*lumen));
    if (const std::string *c = cellOf(row, kcolKelv)) {
        Sorg_SetLampKelvin(s, static_cast<int32_t>(numberOf(*c)));
    }
    if (const std::string *c = cellOf(row, kcolPlug)) copyText(s->Lplug, *c);
    if (const std::string *c = cellOf(row, kcolLeng))
        s->Llen = static_cast<int32_t>(std::lround(numberOf(*c) * static_cast<double>(unit2cm)));
    if (const std::string *c = cellOf(row, kcolType)) s->Lspet = Lamp_SpetCode(c->c_str());
    return noErr;
}

int32_t Lamp_FindType(const char *code) {
    if (code == nullptr || kcolType < 0 || kcolType >= LampDB_columns) return 0;
    for (int32_t r = 1; r < LampDB_items; ++r)
        if (equalNoCase(LampDB_name[static_cast<std::size_t>(r)][static_cast<std::size_t>(kcolType)], code)) {
            LampDB_active = r;
            return r;
        }
    return 0;
}

void LampDB_Reset() {
    Lamp_ReleaseDB();
    LampDB_active = 1;
    kcol_LBS = 0;
    kcolWatt = kcolLumn = kcolKelv = kcolPlug = kcolLeng = kcolType = -1;
}

// ---- the list in the catalogue manager ----

namespace {

const platform::ControlID kLampList = platform::controlID("lamp", 20);

// The list's properties: the first twelve columns of the database, each in its fixed place.
constexpr char kLampColumns[][5] = {"tlbs", "watt", "lumn", "kelv", "sokt", "leng",
                                    "aura", "phil", "gene", "sylv", "osrm", "type"};
constexpr int32_t kLampListColumns = 12;

// The database column a property shows; -1 for a property of no column.
int32_t columnOf(uint32_t property) {
    for (int32_t k = 0; k < kLampListColumns; ++k)
        if (property == platform::fourCharCode(kLampColumns[k])) return k;
    return -1;
}

} // namespace

OSErr Lamp_InitDBControl(platform::WindowRef w) {
    // The columns the database has, up to twelve, headed with the database's own column names.
    std::vector<uint32_t> columns;
    std::vector<std::string> titles;
    for (int32_t k = 0; k < std::min(LampDB_columns, kLampListColumns); ++k) {
        columns.push_back(platform::fourCharCode(kLampColumns[k]));
        titles.push_back(LampDB_items > 0 && static_cast<std::size_t>(k) < LampDB_name[0].size()
                             ? MacRomanToUtf8(LampDB_name[0][static_cast<std::size_t>(k)])
                             : std::string());
    }
    platform::setListData(
        w, kLampList, columns, std::max(LampDB_items - 1, 0),
        [](int32_t item, uint32_t property, std::string *out) {
            const int32_t column = columnOf(property);
            if (item < 1 || item >= LampDB_items || column < 0 || column >= LampDB_columns) return 1;
            const auto &row = LampDB_name[static_cast<std::size_t>(item)];
            if (static_cast<std::size_t>(column) >= row.size()) return 1;
            *out = MacRomanToUtf8(row[static_cast<std::size_t>(column)]);
            return 0;
        },
        [](platform::WindowRef win, platform::ControlID, int32_t item, platform::ListMessage message) {
            Lamp_ItemNotification(win, item, message);
        });
    platform::setListColumnTitles(w, kLampList, titles);
    if (LampDB_active > LampDB_items) LampDB_active = 0;
    // The lamp last chosen (or scrolled to) is brought into view, not selected.
    if (LampDB_active >= 1 && LampDB_active < LampDB_items) {
        platform::selectListItem(w, kLampList, LampDB_active);
        platform::selectListItem(w, kLampList, 0);
    }
    return noErr;
}

void Lamp_ItemNotification(platform::WindowRef w, int32_t row, platform::ListMessage message) {
    if (message != platform::ListMessage::DoubleClick) return;
    if (Lamp_ChooseLamp(row, &smSorg) != noErr) {
        SysBeep();
        return;
    }
    SorgMgr_UpdateFields();
    SorgMgr_UpdateColors(1);
    platform::invalidateControl(w, platform::controlID("sgmr", 25));
}

void ScrolLamp2Spet(const char *type) {
    if (sorgmgrWind == nullptr || type == nullptr || Lamp_FindType(type) == 0) return;
    // Revealed without staying selected.
    platform::selectListItem(sorgmgrWind, kLampList, LampDB_active);
    platform::selectListItem(sorgmgrWind, kLampList, 0);
}
