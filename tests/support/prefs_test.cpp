// Tests of the preferences file: reading one setting, rewriting it through a backup and a
// renamed temporary file, and what happens with damaged files and failed writes.
#include "support/prefs.h"

#include "test_tempdir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

// Fixture that gives each test its own temporary folder and points the preferences code at it. No
// preferences file exists at the start: a test writes the bytes it wants with writePrefs(), runs
// the code under test, then looks at the raw result with read() or prefs(), or goes through
// GetPrefString with get(), which leaves the status in status_.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        temp_ = std::make_unique<TestDir>("prefs");
        dir_ = temp_->path();
        // The folder is set through a free function and so outlives the fixture object; the reset
        // here and in TearDown() keeps one test's state out of the next.
        ResetPrefs();
        ASSERT_EQ(SetPrefFolder(dir_.string()), noErr);
    }
    void TearDown() override {
        ResetPrefs();
        temp_.reset();
    }
    // The temporary stream is closed at the end of the statement, so the bytes are in the file
    // before the next call reads it. Binary mode keeps CR and LF as given.
    void writePrefs(const std::string &bytes) {
        std::ofstream(dir_ / kPrefFileName, std::ios::binary) << bytes;
    }
    // A missing file reads as "", just like an empty one; tests that care about the difference ask
    // fs::exists.
    std::string read(const char *name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string prefs() const { return read(kPrefFileName); }
    std::string get(const char *key, const char *fallback = "default") {
        char value[kPrefValueSize];
        // The buffer is filled beforehand, so getting the fallback back shows that a failed lookup
        // left the caller's value alone.
        std::strcpy(value, fallback);
        status_ = GetPrefString(key, value);
        return value;
    }
    std::unique_ptr<TestDir> temp_;
    fs::path dir_;
    OSErr status_ = noErr;
};

TEST_F(PrefsTest, FolderPaths) {
    EXPECT_STREQ(MainDirC, (dir_.string() + "/").c_str());
    EXPECT_STREQ(Prf_FNameC, (dir_.string() + "/QRVLpref.txt").c_str());
    // The UTF-8 è comes out as the single byte 0x8F, its Mac Roman code, and the slash already at
    // the end is not doubled.
    ASSERT_EQ(SetPrefFolder("/home/u/Caff\u00e8/"), noErr);
    EXPECT_STREQ(MainDirC, "/home/u/Caff\x8f/");
    // This character has no Mac Roman code, so the folder is refused.
    EXPECT_EQ(SetPrefFolder("/home/\u4e2d"), paramErr);
    // 251 characters of folder, a slash and the 12 of QRVLpref.txt would make 264.
    EXPECT_EQ(SetPrefFolder("/" + std::string(250, 'a')), paramErr); // no room for the file name
    EXPECT_EQ(SetPrefFolder(""), paramErr);                          // not the root folder
    // The three refusals left the last accepted folder in force.
    EXPECT_STREQ(MainDirC, "/home/u/Caff\x8f/");
}

TEST_F(PrefsTest, GetPrefString) {
    writePrefs("G_unLen\t1\rg_unlen\t0\r"
               "F_rtfdr\tTemplates\tRTF\tEN\r"
               "F_other\tG_grids is mentioned here\r"
               "G_grids\r"           // no TAB: not a setting
               "  3_zoomv \t2,5\r\n" // blanks around a key
               "G_empty\t\r"
               "TUleng\t120\r\r");
    struct Case {
        const char *key;
        const char *value;
        OSErr status;
    };
    const Case cases[] = {
        {"G_unLen", "1", noErr}, // the first line of the key wins
        {"g_UNLEN", "1", noErr},
        {"F_rtfdr", "Templates\tRTF\tEN", noErr}, // the whole value after the first TAB
        {"G_grids", "default", eofErr},           // only in a value, or without a TAB
        {"3_zoomv", "2,5", noErr},
        {"G_empty", "", noErr},
        {"TUleng", "120", noErr},
        {"TUlen", "default", eofErr}, // a key's beginning is not the key
        {"G_absnt", "default", eofErr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(get(c.key), c.value);
        EXPECT_EQ(status_, c.status);
    }
    char value[4] = "x";
    EXPECT_EQ(GetPrefString("", value), paramErr);
    // Four bytes hold "Tem" and the closing zero; a value cut to fit still counts as success.
    EXPECT_EQ(GetPrefString("F_rtfdr", value, sizeof value), noErr);
    EXPECT_STREQ(value, "Tem");
}

TEST_F(PrefsTest, EmptyAndTruncatedFiles) {
    struct Case {
        const char *bytes;
        const char *value;
        OSErr status;
    };
    const Case cases[] = {
        {"", "default", eofErr},        {"G_unL", "default", eofErr}, // cut inside the key
        {"G_unLen", "default", eofErr},                               // cut before the TAB
        {"G_unLen\t", "", noErr},                                     // cut after the TAB: an empty value
        {"G_unLen\t1", "1", noErr},                                   // no line end
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes);
        writePrefs(c.bytes);
        EXPECT_EQ(get("G_unLen"), c.value);
        EXPECT_EQ(status_, c.status);
        // Setting works even where reading gave eofErr: a cut key or an empty file still ends up
        // with a readable setting.
        EXPECT_EQ(SetPrefString("G_unLen", "2"), noErr);
        EXPECT_EQ(get("G_unLen"), "2");
        // From the second case on a backup already exists, so this also checks that it is
        // replaced.
        EXPECT_EQ(read(kPrefBackupName), c.bytes);
    }
}

TEST_F(PrefsTest, LineEndsOfEveryKind) {
    const char *files[] = {"A_first\t1\rA_secnd\t2\r", "A_first\t1\nA_secnd\t2\n",
                           "A_first\t1\r\nA_secnd\t2\r\n", "A_first\t1\rA_secnd\t2"};
    for (const char *f : files) {
        SCOPED_TRACE(f);
        writePrefs(f);
        EXPECT_EQ(get("A_first"), "1");
        EXPECT_EQ(get("A_secnd"), "2");
        EXPECT_EQ(SetPrefString("A_first", "9"), noErr);
        // Whatever the line ends were, the rewrite uses CR throughout and closes with one empty
        // line.
        EXPECT_EQ(prefs(), "A_first\t9\rA_secnd\t2\r\r");
    }
}

TEST_F(PrefsTest, SetPrefStringRewritesEveryLineOfTheKeyOnly) {
    const std::string before = "G_unLen\t1\r"
                               "F_rtfdr\tG_unLen\r" // the key's text in another line's value
                               "g_unlen\t0\r"
                               "\r"
                               "# a line that is no setting\r"
                               "G_unLen\r\r";
    writePrefs(before);
    EXPECT_EQ(SetPrefString("G_unLen", "0"), noErr);
    EXPECT_EQ(prefs(), "G_unLen\t0\r"
                       "F_rtfdr\tG_unLen\r"
                       "G_unLen\t0\r"
                       "\r"
                       "# a line that is no setting\r"
                       "G_unLen\t0\r\r");
    EXPECT_EQ(read(kPrefBackupName), before); // the previous file, byte for byte
    EXPECT_EQ(get("G_unLen"), "0");
    EXPECT_EQ(get("F_rtfdr"), "G_unLen");
}

TEST_F(PrefsTest, RewritesAreStable) {
    writePrefs("A_one__\t1\r\r\rA_two__\t2\r\r\r\r");
    ASSERT_EQ(SetPrefString("A_one__", "1"), noErr);
    const std::string once = prefs();
    EXPECT_EQ(once, "A_one__\t1\r\r\rA_two__\t2\r\r"); // inner blank lines kept, one final empty line
    // Setting the value already there still rewrites the file and renews the backup, which now
    // equals the first rewrite.
    ASSERT_EQ(SetPrefString("A_one__", "1"), noErr);
    EXPECT_EQ(prefs(), once);
    EXPECT_EQ(read(kPrefBackupName), once);
}

TEST_F(PrefsTest, MissingKeyIsAdded) {
    writePrefs("A_one__\t1\r\r");
    EXPECT_EQ(SetPrefString("B_new__", "x y\tz"), noErr);
    // The new line goes before the final empty line, not after it.
    EXPECT_EQ(prefs(), "A_one__\t1\rB_new__\tx y\tz\r\r");
    EXPECT_EQ(get("B_new__"), "x y\tz");
    writePrefs("");
    EXPECT_EQ(SetPrefString("B_new__", ""), noErr);
    EXPECT_EQ(prefs(), "B_new__\t\r\r");
}

TEST_F(PrefsTest, SeveralKeysInOneRewrite) {
    writePrefs("A_one__\t1\rB_two__\t2\r\r");
    // Known keys keep their place in the file whatever the order of the list; only C_new__ is
    // added at the end.
    EXPECT_EQ(SetPrefStrings({{"B_two__", "20"}, {"C_new__", "3"}, {"A_one__", "10"}}), noErr);
    EXPECT_EQ(prefs(), "A_one__\t10\rB_two__\t20\rC_new__\t3\r\r");
    EXPECT_EQ(read(kPrefBackupName), "A_one__\t1\rB_two__\t2\r\r"); // one backup: the file before all
    // One refused value refuses the whole set: nothing is written.
    const std::string before = prefs();
    // The good value comes first, so writing pair by pair would already have changed A_one__
    // before the bad one was met.
    EXPECT_EQ(SetPrefStrings({{"A_one__", "5"}, {"B_two__", "5\r6"}}), paramErr);
    EXPECT_EQ(prefs(), before);
}

TEST_F(PrefsTest, MissingFileChangesNothing) {
    EXPECT_EQ(get("G_unLen"), "default");
    // fnfErr tells a missing file from a missing key, which gives eofErr. Setting does not create
    // the file either.
    EXPECT_EQ(status_, fnfErr);
    EXPECT_EQ(SetPrefString("G_unLen", "1"), fnfErr);
    EXPECT_FALSE(fs::exists(dir_ / kPrefFileName));
    EXPECT_FALSE(fs::exists(dir_ / kPrefBackupName));
    ResetPrefs();
    EXPECT_EQ(get("G_unLen"), "default");
    EXPECT_EQ(status_, fnfErr);
}

TEST_F(PrefsTest, BadArgumentsChangeNothing) {
    const std::string before = "G_unLen\t1\r\r";
    writePrefs(before);
    // A line end inside a value would split the setting into two lines.
    const char *badValues[] = {"1\r2", "1\n"};
    for (const char *v : badValues)
        EXPECT_EQ(SetPrefString("G_unLen", v), paramErr);
    EXPECT_EQ(SetPrefString("", "1"), paramErr);
    // Written out, this key would read back as G_un, since the key ends at the first TAB.
    EXPECT_EQ(SetPrefString("G_un\tLen", "1"), paramErr);
    EXPECT_EQ(SetPrefString(nullptr, "1"), paramErr);
    EXPECT_EQ(prefs(), before);
    // Arguments are refused before the backup is made.
    EXPECT_FALSE(fs::exists(dir_ / kPrefBackupName));
}

TEST_F(PrefsTest, FailedWritesLeaveThePreferencesFileWhole) {
    const std::string before = "G_unLen\t1\rF_libdr\tLib/\r\r";
    writePrefs(before);
    {
        SCOPED_TRACE("the backup cannot be written");
        // A folder that is not empty, standing under the backup's name, blocks the write whatever
        // the user's permissions.
        fs::create_directories(dir_ / kPrefBackupName / "occupied");
        EXPECT_EQ(SetPrefString("G_unLen", "0"), ioErr);
        EXPECT_EQ(prefs(), before);
        fs::remove_all(dir_ / kPrefBackupName);
    }
    {
        SCOPED_TRACE("the new file cannot be written");
        fs::create_directories(dir_ / (std::string(kPrefFileName) + ".new") / "occupied");
        EXPECT_EQ(SetPrefString("G_unLen", "0"), ioErr);
        EXPECT_EQ(prefs(), before);
        // The backup is made before the new file, so it is already there when the second step
        // fails.
        EXPECT_EQ(read(kPrefBackupName), before);
        fs::remove_all(dir_ / (std::string(kPrefFileName) + ".new"));
    }
    // With both obstacles gone the same call succeeds, leaving just the preferences file and its
    // backup.
    EXPECT_EQ(SetPrefString("G_unLen", "0"), noErr);
    EXPECT_EQ(get("G_unLen"), "0");
    // No temporary file stays behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 2);
}

TEST_F(PrefsTest, LongLinesAndGarbage) {
    const std::string longValue(1 << 20, 'v');
    writePrefs("F_long_\t" + longValue + "\rG_unLen\t1\r\r");
    EXPECT_EQ(get("F_long_"), longValue.substr(0, kPrefValueSize - 1)); // cut at the buffer
    EXPECT_EQ(SetPrefString("G_unLen", "0"), noErr);
    EXPECT_EQ(prefs(), "F_long_\t" + longValue + "\rG_unLen\t0\r\r"); // kept whole on a rewrite

    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string garbage(1 << 16, '\0');
    for (auto &ch : garbage)
        ch = static_cast<char>(random() & 0xFF);
    writePrefs(garbage);
    get("G_unLen");
    // What the read before this returns is not checked, as random bytes might hold anything; the
    // rewrite must still add a setting that can be read back.
    EXPECT_EQ(SetPrefString("G_unLen", "1"), noErr);
    EXPECT_EQ(get("G_unLen"), "1");
    EXPECT_EQ(read(kPrefBackupName), garbage);
}

// Reads the shipped file directly, without the preferences code: every line checked that is not
// empty needs a TAB after a key of 6 or 7 bytes.
TEST(ShippedPreferences, EveryLineIsASetting) {
    std::ifstream in(std::string(QRV_SOURCE_DIR) + "/resources/QRVLpref.txt", std::ios::binary);
    ASSERT_TRUE(in.good());
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(text.empty());
    std::size_t start = 0;
    int settings = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        const std::string line = text.substr(start, i - start);
        // CR LF counts as one line end. In "TUleng\t120\r\n" the CR is at 10, i moves on to 11 and
        // the next line starts at 12.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
        if (line.empty()) continue;
        SCOPED_TRACE(line);
        const std::size_t tab = line.find('\t');
        // Stops the test here, since npos would make the two length checks meaningless.
        ASSERT_NE(tab, std::string::npos);
        EXPECT_GE(tab, 6u);
        EXPECT_LE(tab, 7u);
        ++settings;
    }
    // Keeps a file of nothing but blank lines from passing.
    EXPECT_GT(settings, 0);
}

} // namespace
