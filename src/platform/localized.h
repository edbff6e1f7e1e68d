// The interface texts by key, from the strings tables compiled into the program
// (resources/strings/en.strings and it.strings). The language is chosen once, at start-up or on
// first use: Italian when the user's locale language is Italian, English otherwise.
#pragma once

#include <map>
#include <string>

namespace platform {

enum class Language {
    English,
    Italian,
};

// The language of the user's locale (Italian or, for any other language, English).
Language languageFromLocale();
// The language whose table is in use.
Language currentLanguage();
// Selects the table (tests, or a language preference).
void setLanguage(Language language);
// Back to the locale's language; the tables are read again on next use.
void resetLocalizedStrings();

// The UTF-8 text of a key in the current language; a key missing there is looked up in English;
// a key missing in both (or nullptr) gives the key itself (nullptr gives "").
std::string localizedString(const char *key);
inline std::string localizedString(const std::string &key) {
    return localizedString(key.c_str());
}
// The English text of a key whatever the language (messages of the command line, which are
// English); a missing key gives the key itself.
std::string englishString(const char *key);
// True when the current language's table (or the English one) has the key.
bool hasLocalizedString(const char *key);
// A count with its noun in the form the number takes: the text of stem + "One" for 1 ("1 face"),
// of stem + "Many" with "^0" replaced by the number for every other count ("0 faces", "3 faces").
std::string localizedCount(const char *stem, long count);

// Parses one strings table: one "key = text" a line (lines end in LF, CR LF or CR); blank lines and lines
// starting with '#' or
// "//" are skipped; the text after '=' is trimmed of blanks at both ends and may hold the escapes
// \n, \t, \\ and \"; a line without '=' or with an empty key is skipped. Later lines win.
// Exposed for tests and for tables read from files.
using StringsTable = std::map<std::string, std::string>;
StringsTable parseStringsTable(const std::string &content);

} // namespace platform
