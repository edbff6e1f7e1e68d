// Interface texts by key: table parsing, language choice and the missing-key fallback.
#include "platform/localized.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

// Covers the path from strings-table text to the text the interface shows. The chosen language is
// state shared by the whole process, so the fixture resets it before and after each of its tests,
// and lookups follow a setLanguage call. The StringsTable tests need no fixture: they hand content
// straight to parseStringsTable and inspect the returned map. The last one does this with the
// shipped English and Italian files, counting their entries independently of the parser.
class Localized : public ::testing::Test {
protected:
    void SetUp() override { platform::resetLocalizedStrings(); }
    void TearDown() override { platform::resetLocalizedStrings(); }
};

TEST_F(Localized, LookupByLanguageWithFallbacks) {
    struct Case {
        platform::Language language;
        const char *key;
        const char *text;
    } cases[] = {
        {platform::Language::English, "Localization", "English"},
        {platform::Language::Italian, "Localization", "Italiano"},
        {platform::Language::English, "Cancel", "Cancel"},
        {platform::Language::Italian, "Cancel", "Annulla"},
        {platform::Language::English, "AppName", "Quorvel"},
        {platform::Language::English, "NoSuchKey42", "NoSuchKey42"}, // a missing key is the key itself
        {platform::Language::Italian, "NoSuchKey42", "NoSuchKey42"},
        {platform::Language::English, "", ""},
    };
    for (const Case &c : cases) {
        platform::setLanguage(c.language);
        // The same key must give another text once the language changes, as Cancel becomes
        // Annulla, so a lookup may not keep an answer from the previous language.
        EXPECT_EQ(platform::localizedString(c.key), c.text) << c.key;
    }
    // The cast gives the null a C string type; it must yield an empty text, not a crash.
    EXPECT_EQ(platform::localizedString(static_cast<const char *>(nullptr)), "");
    // A missing key is returned as its own text, so only this query tells it apart from an entry
    // whose text equals its key, such as Cancel in English.
    EXPECT_FALSE(platform::hasLocalizedString("NoSuchKey42"));
    EXPECT_TRUE(platform::hasLocalizedString("OK"));
}

// A count takes the noun's singular for 1 only, in both languages.
TEST_F(Localized, CountsTakeTheFormOfTheirNumber) {
    struct Case {
        platform::Language language;
        const char *stem;
        long count;
        const char *text;
    } cases[] = {
        {platform::Language::English, "CountFace", 1, "1 face"},
        {platform::Language::English, "CountFace", 0, "0 faces"},
        {platform::Language::English, "CountObject", 1, "1 object"},
        {platform::Language::English, "CountLine", 2, "2 lines"},
        {platform::Language::Italian, "CountFace", 1, "1 faccia"},
        {platform::Language::Italian, "CountFace", 12, "12 facce"},
        {platform::Language::Italian, "CountObject", 1, "1 oggetto"},
        {platform::Language::Italian, "CountLine", 0, "0 linee"},
    };
    for (const Case &c : cases) {
        platform::setLanguage(c.language);
        // The stem is not a full key by itself: the count picks the form, so CountFace gives "1
        // face" for 1 and "0 faces" for 0.
        EXPECT_EQ(platform::localizedCount(c.stem, c.count), c.text);
    }
}

TEST_F(Localized, StartsInTheLocaleLanguage) {
    // Relies on SetUp having just reset the strings, and must come before setLanguage, which
    // overrides the locale's choice.
    EXPECT_EQ(platform::currentLanguage(), platform::languageFromLocale());
    platform::setLanguage(platform::Language::Italian);
    EXPECT_EQ(platform::currentLanguage(), platform::Language::Italian);
}

TEST(StringsTable, ParsesLinesEscapesAndJunk) {
    // The byte order mark needs a literal of its own: the F of First is a hex digit and would be
    // read as part of the \xBF escape.
    const std::string content = "\xEF\xBB\xBF"
                                "First = one\n"
                                "# a comment = not a key\n"
                                "// another = comment\n"
                                "\n"
                                "  Spaced\t=\t text with  inner  blanks  \r\n"
                                "Escapes = a\\nb\\tc\\\\d\\\"e\\q\n"
                                "NoEquals\n"
                                " = no key\n"
                                "Equals = a = b\n"
                                "Empty =\n"
                                "First = replaced\n"
                                "Last = no newline at the end";
    // The first '=' splits a line, so Equals keeps "a = b"; blanks around the key and the text go,
    // inner ones stay. An unknown escape such as \q keeps its backslash, and a repeated key takes
    // the later text.
    const platform::StringsTable t = platform::parseStringsTable(content);
    struct Case {
        const char *key;
        const char *text;
    } cases[] = {
        {"First", "replaced"},
        {"Spaced", "text with  inner  blanks"},
        {"Escapes", "a\nb\tc\\d\"e\\q"},
        {"Equals", "a = b"},
        {"Empty", ""},
        {"Last", "no newline at the end"},
    };
    for (const Case &c : cases) {
        // An ASSERT, because at() would throw on a missing key.
        ASSERT_EQ(t.count(c.key), 1u) << c.key;
        EXPECT_EQ(t.at(c.key), c.text) << c.key;
    }
    // Shows that nothing else got in: comments, NoEquals and the line without a key give no entry.
    // A byte order mark left on the first key would add a seventh, as First is defined again
    // further down.
    EXPECT_EQ(t.size(), std::size(cases));
    EXPECT_TRUE(platform::parseStringsTable("").empty());
    EXPECT_TRUE(platform::parseStringsTable("\\").empty());
    // A backslash at the very end has nothing to escape, so it is kept and the parser must not
    // read past the end.
    EXPECT_EQ(platform::parseStringsTable("K = trailing\\").at("K"), "trailing\\");
}

// Whatever the line ends, each line is one entry: a file with CR line ends must not give its
// first key the rest of the file as text.
TEST(StringsTable, LineEndsOfEveryKind) {
    for (const char *eol : {"\n", "\r\n", "\r"}) {
        const std::string content = std::string("A = one") + eol + "B = two" + eol + eol + "C=three" + eol;
        const platform::StringsTable t = platform::parseStringsTable(content);
        EXPECT_EQ(t.size(), 3u) << int(eol[0]);
        // The "?" stands in for a missing key, so a bad split is reported as a failed comparison
        // and not as an exception from at().
        EXPECT_EQ(t.count("A") ? t.at("A") : "?", "one") << int(eol[0]);
        EXPECT_EQ(t.count("C") ? t.at("C") : "?", "three") << int(eol[0]);
    }
}

// Binary junk, stray NULs and very long lines are parsed without a fault; only well-formed lines
// give entries.
TEST(StringsTable, BinaryAndOversizedInput) {
    std::string junk;
    for (int k = 0; k < 4096; ++k)
        junk += static_cast<char>((k * 131 + 7) & 0xFF);
    // The newline before Good ends whatever line the junk left open. The explicit length 4 keeps
    // the NULs, at which a plain C string would stop. The junk holds every byte value, '=' and
    // line ends included, and may form entries itself, so the table's size is not checked.
    const std::string content = junk + "\nGood = yes\n" + std::string("\0\0=\0", 4) + "\n" +
                                std::string(1 << 20, 'k') + " = " + std::string(1 << 16, 'v') + "\\";
    const platform::StringsTable t = platform::parseStringsTable(content);
    ASSERT_EQ(t.count("Good"), 1u);
    EXPECT_EQ(t.at("Good"), "yes");
    EXPECT_EQ(t.count(std::string(1 << 20, 'k')), 1u);
}

// The shipped tables: every line that is not blank or a comment is a well-formed entry with a key
// of its own (a malformed or repeated line would be dropped or hide another without a word).
TEST(StringsTable, ShippedTablesAreWellFormed) {
    for (const char *name : {"en.strings", "it.strings"}) {
        std::ifstream in(std::string(QRV_SOURCE_DIR) + "/resources/strings/" + name, std::ios::binary);
        ASSERT_TRUE(in) << name;
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::size_t entries = 0, start = 0;
        while (start < content.size()) {
            std::size_t end = content.find('\n', start);
            if (end == std::string::npos) end = content.size();
            const std::string line = content.substr(start, end - start);
            // For a last line without a newline, end is the content's size, so this steps beyond
            // it and ends the loop.
            start = end + 1;
            const std::size_t first = line.find_first_not_of(" \t\r");
            // The npos test has to come first, since a blank line has no character at first to
            // look at.
            if (first == std::string::npos || line[first] == '#' || line.compare(first, 2, "//") == 0)
                continue;
            ++entries;
            EXPECT_NE(line.find('='), std::string::npos) << name << ": " << line;
        }
        // The parser merges repeated keys and drops malformed lines, so either makes its table
        // smaller than the count: two lines with one key count 2 here but give 1 entry.
        EXPECT_EQ(platform::parseStringsTable(content).size(), entries) << name << ": a key repeats";
    }
}
