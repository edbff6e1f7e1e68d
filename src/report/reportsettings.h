// The report options that stay between reports until the program quits (the sections chosen, the
// report language, the bill's quantities and the cable-system flag), the currency column of the
// price files that projects store, and the localized texts of the report by number.
#pragma once

#include "platform/localized.h"
#include "report/projtexts.h"

#include <cstdint>
#include <string>
#include <vector>

// Section flags 0..13 of the report options dialog; 14..27 are never set.
inline constexpr int kFilterExpoSize = 28;
extern uint8_t FilterExpo[kFilterExpoSize];
// The entries of FilterExpo.
enum FilterExpoEntry : int {
    kExpoSite = 0,
    kExpoFaces = 1,
    kExpoHoles = 2,
    kExpoSorg = 3,
    kExpoScreens = 4,
    kExpoObjects = 5,
    kExpoLines = 6,
    kExpoQuality = 7,
    kExpoRoadData = 8,
    kExpoBill = 9,
    kExpoBillTable = 10,
    kExpoLowerHeadings = 11,
    kExpoTunnel = 12,
    kExpoRoadTables = 13,
};

// Report language 0..14 (0 English, 1 Italian ...).
extern int32_t expLanguage;
// Number of currency columns of the price files: expCurrency runs 0..totCurrency - 1. The
// conversion table CurrencyConversion has one factor per column.
inline constexpr int32_t totCurrency = 12;

// Bill quantities: entry k for product row k of the product file; entry 511 the number of rows
// the report looks at.
inline constexpr int kComputoSize = 512;
extern int32_t ComputoAltri[kComputoSize];
extern int32_t FariAttaComp[kComputoSize];
// The cable system found among the luminaires: 0 none, 1 the main system, 2 the small one.
extern int32_t vargoOK;

// Start-up values.
void ReportSettings_Reset();

// Text N k of the report language: the text of "ExpoL<language>N<k>" with its unit placeholders
// written for the active units (a text the language lacks taken from English, see below). UTF-8.
std::string ExpoText(int32_t k);
// A numbered text of report language `language`: the text of "<stem>L<language>N<n>" (stems
// "Expo", "Color", "Layer", "Spettro"), unit placeholders as they stand; for a language the program
// speaks (0 English, 1 Italian) as the program shows it in that language, whatever the language it
// speaks now, so that default layer names read as the program names them. A language without the
// text takes the English one ("<stem>L0N<n>"), a text English lacks too is empty: a key is never
// written as text. Every text taken so is logged once on standard error. UTF-8.
std::string ReportLanguageString(const char *stem, int32_t language, int32_t n);
// The keys of the numbered texts asked for and missing (in the report language, or in English too),
// each once, in the order first asked; for tests. ReportSettings_Reset forgets them.
const std::vector<std::string> &ReportMissingStrings();
// The report languages whose texts ship with the program (their templates ship with them), in
// language order: the languages the report options offer.
std::vector<int32_t> ReportLanguagesShipped();
// The language of the program's own texts as a report language (0 English, 1 Italian): the
// language of what is copied for other programs. The language of its windows, also while a report
// is made in another (ReportLanguageScope).
int32_t ProgramReportLanguage();
// While it lives, the program speaks the report language expLanguage (English for a language it
// does not speak): every text taken by key (the report's rows and states, the road and tunnel
// texts, the captions drawn into the report's pictures) reads in the report's language, whatever
// language the program's windows speak. It gives the windows' language back when it goes. Scopes
// nest.
class ReportLanguageScope {
public:
    ReportLanguageScope();
    ~ReportLanguageScope();
    ReportLanguageScope(const ReportLanguageScope &) = delete;
    ReportLanguageScope &operator=(const ReportLanguageScope &) = delete;

private:
    int32_t previousWindows_;
    platform::Language previous_;
};
// Text of key in report language language (0 English, 1 Italian; any other English), as the
// program shows it in that language; "" when no table has the key. UTF-8.
std::string ReportStringIn(int32_t language, const std::string &key);
// Any localized text by key in UTF-8, unit placeholders written out when units is set.
std::string ReportString(const std::string &key, bool units);
// The currency column that the report language's preference "L2val<nn>" names (nn the language
// index + 1, two digits): 0 when the preference is missing, not a whole number or outside
// 0..totCurrency - 1 (the last with a beep).
int32_t ReportCurrencyColumn(int32_t language);
