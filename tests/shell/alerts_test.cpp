// Tests of the alert service: alerts by key with their localized texts (on standard error here,
// where nobody can answer), answers given in advance, the photometric readers' shown alerts, and
// that every alert key the code uses has its text in English and Italian.
#include "shell/alerts.h"

#include "photometry/photalert.h"
#include "platform/localized.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

class AlertsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Alerts_Reset();
        PhotAlert_Reset();
        platform::setLanguage(platform::Language::English);
    }
    void TearDown() override {
        Alerts_Reset();
        PhotAlert_Reset();
        platform::resetLocalizedStrings();
    }
};

TEST_F(AlertsTest, HeadlessAlertsGoToStandardErrorInTheUsersLanguage) {
    ::testing::internal::CaptureStderr();
    StopAlertKey("Error3");
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(platform::localizedString("Error3")), std::string::npos) << err;
    EXPECT_STREQ(LastAlertKey(), "Error3");
    EXPECT_EQ(AlertCount(), 1);

    platform::setLanguage(platform::Language::Italian);
    ::testing::internal::CaptureStderr();
    StopAlertKeyDetail("SMErr4", "/tmp/a.ies");
    err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Non \u00e8 stato possibile leggere il file."), std::string::npos) << err;
    EXPECT_NE(err.find("/tmp/a.ies"), std::string::npos) << err;
    EXPECT_EQ(AlertCount(), 2);
}

TEST_F(AlertsTest, CautionAlertsTakeTheFirstButtonOrTheAnswerGiven) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(CautionAlertKey("Error2", "No"), 1); // nobody to ask: the default button
    EXPECT_FALSE(::testing::internal::GetCapturedStderr().empty());

    Alerts_SetCautionAnswer(2);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(CautionAlertKey("Error2", "No"), 2);
    EXPECT_TRUE(::testing::internal::GetCapturedStderr().empty()); // answered, not shown
    EXPECT_EQ(AlertCount(), 2);
    EXPECT_STREQ(LastAlertKey(), "Error2");

    Alerts_Reset();
    EXPECT_EQ(AlertCount(), 0);
    EXPECT_STREQ(LastAlertKey(), "");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(CautionAlertKey("Error2", "No"), 1);
    ::testing::internal::GetCapturedStderr();

    SysBeep();
    SysBeep();
    EXPECT_EQ(BeepCount(), 2);
}

// The questions about changes not saved name their buttons for what they do: the default one
// saves, the second (Esc) cancels, the third discards.
TEST_F(AlertsTest, TheSaveQuestionsButtonsSayWhatTheyDo) {
    struct Case {
        platform::Language language;
        std::vector<std::string> buttons;
    } cases[] = {
        {platform::Language::English, {"Save", "Cancel", "Don't Save"}},
        {platform::Language::Italian, {"Salva", "Annulla", "Non salvare"}},
    };
    for (const Case &c : cases) {
        platform::setLanguage(c.language);
        for (const char *key :
             {"NavSaveChanges", "SaveChangesQuit", "SaveChangesWizard", "NavSaveBeforeOpen"}) {
            Alerts_SetCautionAnswer(3);
            EXPECT_EQ(SaveChangesAlert(key), 3) << key;
            EXPECT_EQ(LastAlertButtons(), c.buttons) << key;
        }
    }
}

TEST_F(AlertsTest, ThePhotometricReadersShownAlertsReachTheService) {
    ::testing::internal::CaptureStderr();
    PhotAlert_Set("SMErr6", "'x.ldt' is not a valid EULUMDAT file.", 0); // silent: recorded only
    EXPECT_EQ(AlertCount(), 0);
    PhotAlert_Reset();
    PhotAlert_Set("SMErr6", "'x.ldt' is not a valid EULUMDAT file.", 1);
    PhotAlert_Set("SMErr1", "follow-on failure", 1); // the first record of a read wins
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(AlertCount(), 1);
    EXPECT_STREQ(LastAlertKey(), "SMErr6");
    EXPECT_NE(err.find("'x.ldt' is not a valid EULUMDAT file."), std::string::npos) << err;
    EXPECT_EQ(PhotLastAlert.key, "SMErr6"); // the record the command line prints stays
}

std::string readFile(const std::filesystem::path &p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The string literal that opens at text[pos] (after blanks), or "" when there is none.
std::string literalAt(const std::string &text, std::size_t pos) {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\n'))
        ++pos;
    if (pos >= text.size() || text[pos] != '"') return std::string();
    const std::size_t end = text.find('"', pos + 1);
    return end == std::string::npos ? std::string() : text.substr(pos + 1, end - pos - 1);
}

// Keys of alert calls with a literal key (and the cancel button's key of caution alerts), and
// of key constants named k...Alert.
void collectAlertKeys(const std::string &text, std::set<std::string> &keys) {
    for (const char *call : {"StopAlertKey(", "StopAlertKeyDetail(", "NoteAlertKey(", "CautionAlertKey(",
                             "PhotAlert_Set(", "SaveChangesAlert("}) {
        for (std::size_t at = text.find(call); at != std::string::npos; at = text.find(call, at + 1)) {
            const std::size_t open = at + std::string(call).size();
            const std::string key = literalAt(text, open);
            if (key.empty()) continue;
            keys.insert(key);
            if (std::string(call) != "CautionAlertKey(") continue;
            const std::size_t comma = text.find(',', open + key.size() + 2);
            if (comma != std::string::npos) {
                const std::string cancel = literalAt(text, comma + 1);
                if (!cancel.empty()) keys.insert(cancel);
            }
        }
    }
    const std::string marker = "constexpr const char *k";
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
        const std::size_t eq = text.find('=', at);
        const std::size_t name = at + marker.size();
        if (eq == std::string::npos || text.substr(name, eq - name).find("Alert") == std::string::npos)
            continue;
        const std::string key = literalAt(text, eq + 1);
        if (!key.empty()) keys.insert(key);
    }
}

TEST(AlertKeys, EveryKeyTheCodeUsesHasItsTextInEnglishAndItalian) {
    const std::filesystem::path root(QRV_SOURCE_DIR);
    const platform::StringsTable en =
        platform::parseStringsTable(readFile(root / "resources/strings/en.strings"));
    const platform::StringsTable it =
        platform::parseStringsTable(readFile(root / "resources/strings/it.strings"));
    std::set<std::string> keys;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(root / "src"))
        if (entry.is_regular_file()) collectAlertKeys(readFile(entry.path()), keys);
    EXPECT_GT(keys.size(), 5u);
    EXPECT_EQ(keys.count("PointLimit"), 1u); // a key constant
    EXPECT_EQ(keys.count("No"), 1u);         // a cancel button
    for (const std::string &key : keys) {
        EXPECT_EQ(en.count(key), 1u) << "no English text for " << key;
        EXPECT_EQ(it.count(key), 1u) << "no Italian text for " << key;
    }
}

} // namespace
