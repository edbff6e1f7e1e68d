// The per-user application folder: its location and first-run seeding that never overwrites a
// user's file.
#include "platform/appfolder.h"

#include "platform/qdtypes.h"

#include "../support/test_tempdir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {
std::string readAll(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
void writeAll(const fs::path &p, const std::string &text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}
} // namespace

class AppFolder : public ::testing::Test {
protected:
    void SetUp() override {
        temp_ = std::make_unique<TestDir>("appfolder");
        dir_ = temp_->path();
        const char *old = std::getenv(platform::kAppFolderVariable);
        if (old != nullptr) saved_ = old;
        hadVariable_ = old != nullptr;
    }
    void TearDown() override {
        if (hadVariable_)
            setenv(platform::kAppFolderVariable, saved_.c_str(), 1);
        else
            unsetenv(platform::kAppFolderVariable);
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        temp_.reset();
    }
    const fs::path source_ = fs::path(QRV_TEST_DATA_DIR) / "platform" / "seed";
    std::unique_ptr<TestDir> temp_;
    fs::path dir_;
    std::string saved_;
    bool hadVariable_ = false;
};

TEST_F(AppFolder, VariableOverridesTheFolder) {
    setenv(platform::kAppFolderVariable, (dir_ / "app").c_str(), 1);
    EXPECT_EQ(platform::applicationFolder(), (dir_ / "app").string() + "/");
    setenv(platform::kAppFolderVariable, (dir_.string() + "/app2/").c_str(), 1);
    EXPECT_EQ(platform::applicationFolder(), (dir_ / "app2").string() + "/");
    unsetenv(platform::kAppFolderVariable);
    const std::string folder = platform::applicationFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_EQ(folder.front(), '/');
}

TEST_F(AppFolder, SeedsMissingFilesAndKeepsTheUsersOwn) {
    const fs::path target = dir_ / "Quorvel";
    // First run: everything is copied, the folder is created.
    EXPECT_EQ(platform::seedFolder(source_.string(), target.string()), 3);
    EXPECT_EQ(readAll(target / "QRVLpref.txt"), readAll(source_ / "QRVLpref.txt"));
    EXPECT_EQ(readAll(target / "data" / "places" / "places.txt"),
              readAll(source_ / "data" / "places" / "places.txt"));
    EXPECT_TRUE(fs::exists(target / "data" / "readme.txt"));
    // The copies are the user's to change.
    EXPECT_NE(fs::status(target / "QRVLpref.txt").permissions() & fs::perms::owner_write, fs::perms::none);

    // The user edits the preferences and deletes one data file: only the deleted file comes back.
    writeAll(target / "QRVLpref.txt", "G_unLen\t1\n");
    fs::remove(target / "data" / "readme.txt");
    EXPECT_EQ(platform::seedFolder(source_.string(), target.string() + "/"), 1);
    EXPECT_EQ(readAll(target / "QRVLpref.txt"), "G_unLen\t1\n");
    EXPECT_TRUE(fs::exists(target / "data" / "readme.txt"));
    EXPECT_EQ(platform::seedFolder(source_.string(), target.string()), 0);
    // No temporary files are left behind.
    int entries = 0;
    for (const auto &e : fs::recursive_directory_iterator(target))
        entries += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(entries, 3);
}

TEST_F(AppFolder, SeedingFromTheProgramsResources) {
    setenv(platform::kAppFolderVariable, (dir_ / "fromResources").c_str(), 1);
    const int copied = platform::seedApplicationFolder();
    EXPECT_GE(copied, 0);
    EXPECT_TRUE(fs::is_directory(dir_ / "fromResources"));
    EXPECT_FALSE(fs::exists(dir_ / "fromResources" / "data" / ".keep")); // placeholders stay out
    // The compiled-in preferences are the repository's resources/QRVLpref.txt.
    const fs::path prefs = fs::path(QRV_SOURCE_DIR) / "resources" / "QRVLpref.txt";
    if (fs::exists(prefs)) {
        EXPECT_GE(copied, 1);
        EXPECT_EQ(readAll(dir_ / "fromResources" / "QRVLpref.txt"), readAll(prefs));
    }
    EXPECT_EQ(platform::seedApplicationFolder(), 0);
}

// A user's entry that is not a plain file (a link, even a dangling one, or a folder) is the
// user's too: seeding leaves it as it is and copies the rest.
TEST_F(AppFolder, LinksAndFoldersOfTheUserAreKept) {
    const fs::path target = dir_ / "linked";
    fs::create_directories(target / "data" / "readme.txt"); // a folder where a file would go
    fs::create_symlink(dir_ / "missing-prefs.txt", target / "QRVLpref.txt");
    EXPECT_EQ(platform::seedFolder(source_.string(), target.string()), 1); // places.txt only
    EXPECT_TRUE(fs::is_symlink(target / "QRVLpref.txt"));
    EXPECT_FALSE(fs::exists(dir_ / "missing-prefs.txt"));
    EXPECT_TRUE(fs::is_directory(target / "data" / "readme.txt"));
    EXPECT_TRUE(fs::exists(target / "data" / "places" / "places.txt"));
    // Nothing else is left in the folders: no temporary files.
    int entries = 0;
    for (const auto &e : fs::recursive_directory_iterator(target))
        entries += e.is_directory() ? 0 : 1;
    EXPECT_EQ(entries, 2);
}

TEST_F(AppFolder, UnwritableTargetIsReported) {
    // A folder that cannot be made: its parent is a file (this binds the superuser too).
    writeAll(dir_ / "plain-file", "x");
    EXPECT_EQ(platform::seedFolder(source_.string(), (dir_ / "plain-file" / "Quorvel").string()), ioErr);
    // Service data cannot be written when a file named "data" takes the folder's place; the
    // preferences copied before stay whole and the file is left alone.
    const fs::path target = dir_ / "blocked";
    fs::create_directories(target);
    writeAll(target / "data", "user's file");
    EXPECT_EQ(platform::seedFolder(source_.string(), target.string()), ioErr);
    EXPECT_EQ(readAll(target / "QRVLpref.txt"), readAll(source_ / "QRVLpref.txt"));
    EXPECT_EQ(readAll(target / "data"), "user's file");
}

TEST_F(AppFolder, MissingSourceCopiesNothing) {
    EXPECT_EQ(platform::seedFolder((dir_ / "nowhere").string(), (dir_ / "t").string()), 0);
    EXPECT_TRUE(fs::is_directory(dir_ / "t"));
}
