// Saving a user's file: what a name may lead to, the temporary files that interrupted saves left,
// and the words a failure is told in.
#include "support/savefile.h"

#include "test_tempdir.h"

#include "platform/localized.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
void writeFile(const fs::path &p, const std::string &s) {
    std::ofstream(p, std::ios::binary) << s;
}

// The number of a process that has ended (a child that exited and was waited for).
long deadProcess() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return long(child);
}

class SaveFileTest : public ::testing::Test {
protected:
    void TearDown() override { SaveFile_FailNextBegin(0); }
    std::string path(const char *name) const { return (dir.path() / name).string(); }
    TestDir dir{"savefile"};
};

TEST_F(SaveFileTest, OnlyARegularFileOrAFreeNameInAFolderIsATarget) {
    writeFile(dir.path() / "plain.qrv", "old");
    fs::create_directory(dir.path() / "folder");
    ASSERT_EQ(mkfifo(path("pipe.qrv").c_str(), 0600), 0);
    fs::create_symlink(path("plain.qrv"), path("link.qrv"));
    fs::create_symlink(path("pipe.qrv"), path("linkToPipe.qrv"));
    fs::create_symlink(path("new.qrv"), path("dangling.qrv"));
    struct Case {
        std::string path;
        OSErr status;
        std::string target; // "" when it is not checked
    } cases[] = {
        {path("plain.qrv"), noErr, path("plain.qrv")},
        {path("new.qrv"), noErr, path("new.qrv")},
        {path("link.qrv"), noErr, path("plain.qrv")},   // the file the link stands for
        {path("dangling.qrv"), noErr, path("new.qrv")}, // a new file where the link points
        {"", bdNamErr, ""},                             // no name at all
        {path("folder"), notAFileErr, ""},              // a folder
        {path("folder") + "/", notAFileErr, ""},
        {path("pipe.qrv"), notAFileErr, ""},                     // a pipe
        {path("linkToPipe.qrv"), notAFileErr, ""},               // a link to one
        {"/dev/null", notAFileErr, ""},                          // a device
        {path("no/such/folder.qrv"), dirNFErr, ""},              // a folder that is not there
        {path("plain.qrv") + "/x.qrv", errFSNotAFolder, ""},     // a file where a folder should be
        {path("plain.qrv") + "/a/b/x.qrv", errFSNotAFolder, ""}, // further up the path
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        std::string target;
        EXPECT_EQ(SaveFile_Target(c.path, &target), c.status);
        if (!c.target.empty()) {
            EXPECT_EQ(target, c.target);
        }
    }
}

// Saving over what is not a regular file refuses and leaves it what it was; saving through a link
// replaces the linked file and keeps the link.
TEST_F(SaveFileTest, ASaveReplacesOnlyARegularFile) {
    ASSERT_EQ(mkfifo(path("pipe.qrv").c_str(), 0600), 0);
    fs::create_directory(dir.path() / "folder");
    EXPECT_EQ(SaveFile_WriteBytes(path("pipe.qrv"), "new", 3), notAFileErr);
    EXPECT_EQ(SaveFile_WriteBytes(path("folder"), "new", 3), notAFileErr);
    EXPECT_EQ(SaveFile_WriteBytes("", "new", 3), bdNamErr);
    EXPECT_TRUE(fs::is_fifo(path("pipe.qrv")));
    EXPECT_TRUE(fs::is_directory(path("folder")));

    writeFile(dir.path() / "plain.qrv", "old, and longer");
    fs::create_symlink(path("plain.qrv"), path("link.qrv"));
    EXPECT_EQ(SaveFile_WriteBytes(path("link.qrv"), "new", 3), noErr);
    EXPECT_TRUE(fs::is_symlink(path("link.qrv")));
    EXPECT_EQ(readFile(path("plain.qrv")), "new");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 4);
}

// A temporary file of the target is removed at the next save only when it is ours and abandoned:
// its writer has ended (or, in the older form without a process number, it has long been quiet)
// and holds no lock. Everything else stays.
TEST_F(SaveFileTest, TheNextSaveRemovesTheTemporaryFilesOfEndedSaves) {
    const std::string dead = std::to_string(deadProcess());
    const std::string prefix = path(".x.qrv.saving-");
    const std::string removed[] = {
        prefix + dead + "-a1B2c3", // its writer ended
        prefix + "Zq09xY",         // the older form, untouched for an hour
    };
    const std::string kept[] = {
        prefix + std::to_string(getpid()) + "-a1B2c3",  // this process writes it
        prefix + std::to_string(getppid()) + "-a1B2c3", // a running process writes it
        prefix + "Zq09xZ",                              // the older form, just written
        prefix + dead + "-locked",                      // a writer holds its lock
        prefix + dead + "-a1B2",                        // not a name of ours
        prefix + dead,                                  // nor this
        path(".y.qrv.saving-") + dead + "-a1B2c3",      // another file's
        path("x.qrv.saving-") + dead + "-a1B2c3",       // not hidden: not ours
    };
    for (const std::string &p : removed)
        writeFile(p, "partial");
    for (const std::string &p : kept)
        writeFile(p, "partial");
    fs::create_directory(prefix + dead + "-dir123"); // a folder of that name stays too
    fs::create_symlink(path("x.qrv"), prefix + dead + "-link12");
    const timespec hourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, removed[1].c_str(), hourAgo, 0), 0);
    const int lock = open((prefix + dead + "-locked").c_str(), O_RDONLY);
    ASSERT_EQ(flock(lock, LOCK_EX), 0);

    EXPECT_EQ(SaveFile_WriteBytes(path("x.qrv"), "saved", 5), noErr);
    close(lock);
    for (const std::string &p : removed)
        EXPECT_FALSE(fs::exists(p)) << p;
    for (const std::string &p : kept)
        EXPECT_TRUE(fs::exists(p)) << p;
    EXPECT_TRUE(fs::is_directory(prefix + dead + "-dir123"));
    EXPECT_TRUE(fs::is_symlink(prefix + dead + "-link12"));
    EXPECT_EQ(readFile(path("x.qrv")), "saved");
    // Only the saved file is new: the save's own temporary file is gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()),
              std::ptrdiff_t(std::size(kept)) + 3);
}

// Each cause is told in words, in English and in Italian, with the status; the failing step leaves
// the target whole and no temporary file behind.
TEST_F(SaveFileTest, AFailureSaysWhatFailed) {
    writeFile(dir.path() / "keep.qrv", "old");
    struct Case {
        int err;
        OSErr status;
        const char *says;
    } cases[] = {
        {ENOSPC, dskFulErr, "There is no space left on the disk (error -34)"},
        {EDQUOT, dskFulErr, "no space left"},
        {EACCES, wrPermErr,
         "There is no permission to write in the folder or to replace the file (error -61)"},
        {EROFS, vLckdErr, "The disk or file system is read-only: nothing can be written on it (error -46)"},
        {ENOENT, dirNFErr, "The folder of the file does not exist (error -120)"},
        {ENOTDIR, errFSNotAFolder, "A folder on the path of the file is a file, not a folder (error -1407)"},
        {EIO, ioErr, "The disk refused the write (error -36)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.says);
        SaveFile_FailNextBegin(c.err);
        const OSErr status = SaveFile_WriteBytes(path("keep.qrv"), "new", 3);
        EXPECT_EQ(status, c.status);
        EXPECT_NE(SaveFile_CauseEnglish(status).find(c.says), std::string::npos)
            << SaveFile_CauseEnglish(status);
        EXPECT_EQ(readFile(path("keep.qrv")), "old");
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    }
    EXPECT_EQ(SaveFile_CauseEnglish(notAFileErr),
              "The name is that of a folder, a device or a pipe, not of a file; only a file is replaced "
              "(error -1302)");
    EXPECT_EQ(SaveFile_CauseEnglish(bdNamErr), "No file name was given (error -37)");

    platform::setLanguage(platform::Language::Italian);
    EXPECT_EQ(SaveFile_Cause(dskFulErr), "Non c'\u00e8 pi\u00f9 spazio sul disco (errore -34)");
    EXPECT_EQ(SaveFile_CauseEnglish(dskFulErr), "There is no space left on the disk (error -34)");
    platform::resetLocalizedStrings();
}

// The words of every cause are in both tables.
TEST(SaveFileCauses, EveryCauseHasItsTextInEnglishAndItalian) {
    const fs::path root(QRV_SOURCE_DIR);
    const platform::StringsTable en =
        platform::parseStringsTable(readFile(root / "resources/strings/en.strings"));
    const platform::StringsTable it =
        platform::parseStringsTable(readFile(root / "resources/strings/it.strings"));
    for (OSErr status : {noErr, ioErr, bdNamErr, wrPermErr, vLckdErr, dirNFErr, errFSNotAFolder, notAFileErr,
                         dskFulErr, memFullErr}) {
        for (const char *key : {SaveFile_CauseKey(status), "SaveErrorNumber"}) {
            EXPECT_EQ(en.count(key), 1u) << key;
            EXPECT_EQ(it.count(key), 1u) << key;
        }
    }
}

// A file or folder the user may not write refuses the save with that cause and stays as it was,
// for the superuser too (whom the system would let write): a read-only file is not replaced.
TEST_F(SaveFileTest, ATargetTheUserMayNotWriteIsRefusedAndKept) {
    fs::create_directory(dir.path() / "ro");
    writeFile(dir.path() / "ro" / "in.qrv", "old");
    writeFile(dir.path() / "locked.qrv", "old");
    ASSERT_EQ(chmod(path("locked.qrv").c_str(), 0444), 0);
    ASSERT_EQ(chmod(path("ro").c_str(), 0555), 0);
    for (const char *name : {"locked.qrv", "ro/in.qrv", "ro/new.qrv"}) {
        SCOPED_TRACE(name);
        std::string target;
        EXPECT_EQ(SaveFile_Target(path(name), &target), wrPermErr);
        EXPECT_EQ(target, path(name));
        EXPECT_EQ(SaveFile_WriteBytes(path(name), "new", 3), wrPermErr);
    }
    chmod(path("ro").c_str(), 0755);
    EXPECT_EQ(readFile(path("locked.qrv")), "old");
    EXPECT_EQ(readFile(path("ro/in.qrv")), "old");
    EXPECT_FALSE(fs::exists(path("ro/new.qrv")));
    struct stat st {};
    ASSERT_EQ(stat(path("locked.qrv").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
    // A file only its owner may write is replaced by its owner, keeping its permissions.
    ASSERT_EQ(chmod(path("locked.qrv").c_str(), 0600), 0);
    EXPECT_EQ(SaveFile_WriteBytes(path("locked.qrv"), "new", 3), noErr);
    EXPECT_EQ(readFile(path("locked.qrv")), "new");
}

// SIGINT or SIGTERM in the middle of a save ends the process as the signal does, but first removes
// the save's temporary file; the file being replaced stays as it was.
TEST_F(SaveFileTest, ASignalDuringASaveRemovesItsTemporaryFile) {
    writeFile(dir.path() / "keep.qrv", "old");
    for (int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(sig);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::string target, temp;
            OSErr status = SaveFile_Target(path("keep.qrv"), &target);
            std::FILE *file = status == noErr ? SaveFile_Begin(target, &temp, &status) : nullptr;
            if (!file || std::fwrite("partial", 1, 7, file) != 7 || std::fflush(file) != 0) _exit(3);
            kill(getpid(), sig);
            _exit(4); // not reached: the signal ends the process
        }
        int wstatus = 0;
        ASSERT_EQ(waitpid(child, &wstatus, 0), child);
        EXPECT_TRUE(WIFSIGNALED(wstatus));
        if (WIFSIGNALED(wstatus)) {
            EXPECT_EQ(WTERMSIG(wstatus), sig);
        }
        EXPECT_EQ(readFile(path("keep.qrv")), "old");
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    }
}

} // namespace
