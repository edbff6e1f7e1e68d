// Strings tables read from the program's resources, by language.
#include "platform/localized.h"
#include "platform/localizedin.h"

#include "support/strings.h"

#include <QFile>
#include <QLocale>
#include <QString>

#include <optional>
#include <utility>

namespace platform {
namespace {
const char *const kEnglishTable = ":/quorvel/strings/en.strings";
const char *const kItalianTable = ":/quorvel/strings/it.strings";

std::optional<Language> theLanguage; // unset until first use or setLanguage
// An unset table has not been read yet; an empty one has been read and gave nothing, so a failed
// load is not tried again until resetLocalizedStrings().
std::optional<StringsTable> theEnglish;
std::optional<StringsTable> theItalian;

// A resource that cannot be opened gives an empty table, so lookups fall through to English and
// finally to the key itself.
StringsTable loadTable(const char *resource) {
    QFile file(QString::fromUtf8(resource));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    return parseStringsTable(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// The reference holds until resetLocalizedStrings() drops the table; callers here copy the text
// out at once.
const StringsTable &english() {
    if (!theEnglish) theEnglish = loadTable(kEnglishTable);
    return *theEnglish;
}
const StringsTable &italian() {
    if (!theItalian) theItalian = loadTable(kItalianTable);
    return *theItalian;
}

std::string unescape(const std::string &s) {
    std::string out;
    for (std::size_t k = 0; k < s.size(); ++k) {
        // A backslash that ends the text has nothing to escape and is kept.
        if (s[k] != '\\' || k + 1 == s.size()) {
            out += s[k];
            continue;
        }
        // Takes both characters of the escape in one pass, so an escaped backslash followed by n
        // gives a backslash and an n, not a line feed.
        const char c = s[++k];
        switch (c) {
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case '\\':
            out += '\\';
            break;
        case '"':
            out += '"';
            break;
        default: // an unknown escape stays as written
            out += '\\';
            out += c;
        }
    }
    return out;
}
} // namespace

StringsTable parseStringsTable(const std::string &content) {
    StringsTable table;
    std::size_t start = 0;
    // A byte order mark at the start of the file is not part of the first key.
    if (content.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;
    while (start < content.size()) {
        // Lines end in LF, CR LF or a lone CR (classic Mac OS text files).
        std::size_t end = content.find_first_of("\r\n", start);
        if (end == std::string::npos) end = content.size();
        const std::string_view line = TrimBlanks(std::string_view(content).substr(start, end - start));
        // A CR LF pair ends the line at the CR; the LF then makes an empty line, which is skipped.
        start = end + 1;
        if (line.empty() || line[0] == '#' || line.compare(0, 2, "//") == 0) continue;
        // Only the first '=' separates: "a = b = c" gives key "a" and text "b = c".
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key(TrimBlanks(line.substr(0, eq)));
        if (key.empty()) continue;
        // Trimmed before unescaping, so a \t or \n written at either end survives. Nothing after
        // the '=' stores an empty text, which counts as found and stops the fallback to English.
        table[key] = unescape(std::string(TrimBlanks(line.substr(eq + 1))));
    }
    return table;
}

Language languageFromLocale() {
    return QLocale::system().language() == QLocale::Italian ? Language::Italian : Language::English;
}

Language currentLanguage() {
    if (!theLanguage) theLanguage = languageFromLocale();
    return *theLanguage;
}

void setLanguage(Language language) {
    theLanguage = language;
}

void resetLocalizedStrings() {
    theLanguage.reset();
    theEnglish.reset();
    theItalian.reset();
}

std::string localizedString(const char *key) {
    if (key == nullptr) return std::string();
    std::optional<std::string> text = localizedStringIn(currentLanguage(), key);
    return text ? std::move(*text) : std::string(key);
}

// Reads the English table directly, so it neither depends on the current language nor settles it.
std::string englishString(const char *key) {
    if (key == nullptr) return std::string();
    const auto it = english().find(key);
    return it != english().end() ? it->second : std::string(key);
}

std::string localizedCount(const char *stem, long count) {
    const std::string base = stem != nullptr ? stem : "";
    // Only exactly 1 takes "One"; 0 and negative counts take "Many".
    std::string text = localizedString(base + (count == 1 ? "One" : "Many"));
    // Replaces the first "^0" only, in either form: "^0 faces" with 3 gives "3 faces", and a text
    // without the mark stays as it is.
    if (const auto at = text.find("^0"); at != std::string::npos) text.replace(at, 2, std::to_string(count));
    return text;
}

// Leaves the current language untouched. The nullopt lets a caller tell a missing key from an
// empty text; localizedString() turns it into the key.
std::optional<std::string> localizedStringIn(Language language, const char *key) {
    if (key == nullptr) return std::nullopt;
    if (language == Language::Italian) {
        const auto it = italian().find(key);
        if (it != italian().end()) return it->second;
    }
    const auto it = english().find(key);
    if (it != english().end()) return it->second;
    return std::nullopt;
}

bool hasLocalizedString(const char *key) {
    if (key == nullptr) return false;
    if (currentLanguage() == Language::Italian && italian().count(key) != 0) return true;
    return english().count(key) != 0;
}

} // namespace platform
