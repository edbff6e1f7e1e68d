// Report options, the currency column and the report's localized texts (see reportsettings.h).
#include "report/reportsettings.h"

#include "platform/localized.h"
#include "shell/alerts.h"
#include "support/prefs.h"
#include "support/units.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

uint8_t FilterExpo[kFilterExpoSize] = {0, 1, 1, 1, 0, 1, 0, 1, 0, 1, 1, 0, 0, 0};
int32_t expLanguage = 1;
int32_t expCurrency = 2;
int32_t ComputoAltri[kComputoSize];
int32_t FariAttaComp[kComputoSize];
int32_t vargoOK = 0;

void ReportSettings_Reset() {
    static constexpr uint8_t kInitial[14] = {0, 1, 1, 1, 0, 1, 0, 1, 0, 1, 1, 0, 0, 0};
    std::fill(std::begin(FilterExpo), std::end(FilterExpo), uint8_t{0});
    std::copy(std::begin(kInitial), std::end(kInitial), FilterExpo);
    expLanguage = 1;
    expCurrency = 2;
    std::fill(std::begin(ComputoAltri), std::end(ComputoAltri), 0);
    std::fill(std::begin(FariAttaComp), std::end(FariAttaComp), 0);
    vargoOK = 0;
}

std::string ReportString(const std::string &key, bool units) {
    const std::string text = platform::localizedString(key);
    return units ? CFStringCorrectUnit(text, static_cast<int16_t>(unitActive)) : text;
}

std::string ExpoText(int32_t k) {
    return ReportString("ExpoL" + std::to_string(expLanguage) + "N" + std::to_string(k), true);
}

int32_t ReportCurrencyColumn(int32_t language) {
    char key[16];
    std::snprintf(key, sizeof key, "L2val%02d", static_cast<int>(language + 1));
    char value[kPrefValueSize] = "";
    if (GetPrefString(key, value) != noErr) return 0;
    const char *end = value + std::strlen(value);
    int32_t column = 0;
    const auto r = std::from_chars(value, end, column);
    if (r.ec != std::errc() || r.ptr == value) return 0;
    // The conversion table has totCurrency factors: a column beyond it has no factor.
    if (column < 0 || column >= totCurrency) {
        SysBeep();
        return 0;
    }
    return column;
}
