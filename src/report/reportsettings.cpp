// Report options, the currency column and the report's localized texts (see reportsettings.h).
#include "report/reportsettings.h"

#include "persist/servfiles.h"
#include "platform/localized.h"
#include "platform/localizedin.h"
#include "shell/alerts.h"
#include "support/prefs.h"
#include "support/units.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>

uint8_t FilterExpo[kFilterExpoSize] = {0, 1, 1, 1, 0, 1, 0, 1, 0, 1, 1, 0, 0, 0};
int32_t expLanguage = 1;
int32_t expCurrency = 2;
int32_t ComputoAltri[kComputoSize];
int32_t FariAttaComp[kComputoSize];
int32_t vargoOK = 0;

namespace {
std::vector<std::string> missingStrings;
} // namespace

void ReportSettings_Reset() {
    static constexpr uint8_t kInitial[14] = {0, 1, 1, 1, 0, 1, 0, 1, 0, 1, 1, 0, 0, 0};
    std::fill(std::begin(FilterExpo), std::end(FilterExpo), uint8_t{0});
    std::copy(std::begin(kInitial), std::end(kInitial), FilterExpo);
    expLanguage = 1;
    expCurrency = 2;
    std::fill(std::begin(ComputoAltri), std::end(ComputoAltri), 0);
    std::fill(std::begin(FariAttaComp), std::end(FariAttaComp), 0);
    vargoOK = 0;
    missingStrings.clear();
}

std::string ReportString(const std::string &key, bool units) {
    const std::string text = platform::localizedString(key);
    return units ? CFStringCorrectUnit(text, static_cast<int16_t>(unitActive)) : text;
}

namespace {
std::string numberedKey(const char *stem, int32_t language, int32_t n) {
    return std::string(stem) + "L" + std::to_string(language) + "N" + std::to_string(n);
}

// Logs a numbered text a language lacks, once per key.
void noteMissing(const std::string &key, const std::string &instead) {
    if (std::find(missingStrings.begin(), missingStrings.end(), key) != missingStrings.end()) return;
    missingStrings.push_back(key);
    std::fprintf(stderr, "Quorvel: the report text %s is missing; %s\n", key.c_str(),
                 instead.empty() ? "left empty" : ("the English text " + instead + " is used").c_str());
    std::fflush(stderr);
}
} // namespace

std::string ReportLanguageString(const char *stem, int32_t language, int32_t n) {
    const std::string key = numberedKey(stem, language, n);
    // A language the program speaks: its texts as the program shows them in that language (the
    // default layer names above all, which must read in the report as the program names them).
    if (language == 0 || language == 1) {
        const auto l = language == 1 ? platform::Language::Italian : platform::Language::English;
        if (std::optional<std::string> text = platform::localizedStringIn(l, key.c_str())) return *text;
    } else if (platform::hasLocalizedString(key.c_str())) {
        return platform::localizedString(key);
    }
    const std::string english = numberedKey(stem, 0, n);
    if (language != 0 && platform::hasLocalizedString(english.c_str())) {
        noteMissing(key, english);
        return platform::localizedString(english);
    }
    noteMissing(key, std::string());
    return std::string();
}

const std::vector<std::string> &ReportMissingStrings() {
    return missingStrings;
}

std::vector<int32_t> ReportLanguagesShipped() {
    // The report's title is the first text every language has.
    constexpr int32_t kTitle = 10;
    std::vector<int32_t> languages;
    for (int32_t l = 0; l < kReportLanguages; ++l)
        if (platform::hasLocalizedString(numberedKey("Expo", l, kTitle).c_str())) languages.push_back(l);
    return languages;
}

namespace {
// The language of the program's windows while a report is made in another; -1 outside.
int32_t windowsLanguage = -1;

platform::Language programLanguage(int32_t language) {
    return language == 1 ? platform::Language::Italian : platform::Language::English;
}
} // namespace

int32_t ProgramReportLanguage() {
    if (windowsLanguage >= 0) return windowsLanguage;
    return platform::currentLanguage() == platform::Language::Italian ? 1 : 0;
}

ReportLanguageScope::ReportLanguageScope()
    : previousWindows_(windowsLanguage), previous_(platform::currentLanguage()) {
    if (windowsLanguage < 0) windowsLanguage = ProgramReportLanguage();
    platform::setLanguage(programLanguage(expLanguage));
}

ReportLanguageScope::~ReportLanguageScope() {
    windowsLanguage = previousWindows_;
    platform::setLanguage(previous_);
}

std::string ReportStringIn(int32_t language, const std::string &key) {
    return platform::localizedStringIn(programLanguage(language), key.c_str()).value_or(std::string());
}

std::string ExpoText(int32_t k) {
    return CFStringCorrectUnit(ReportLanguageString("Expo", expLanguage, k),
                               static_cast<int16_t>(unitActive));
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
