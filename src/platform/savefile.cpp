// Saving a file the user named through a temporary file beside it (see savefile.h).
#include "platform/savefile.h"

#include "platform/localized.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <mutex>
#include <new>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const char *const kTempMark = ".saving-";
// A temporary file of the older form (no process number in its name, written by a version that
// took no lock) counts as abandoned only when nothing has written to it for this long: a save
// writes without pause, so a file this quiet has no writer any more.
constexpr std::time_t kOldFormQuietSeconds = 600;
// Links followed from a name before it counts as a loop (as the system's own limit).
constexpr int kMaxLinks = 40;
// The six characters that mkstemp puts in place of "XXXXXX".
constexpr std::size_t kUniqueChars = 6;

int failNextBegin = 0;
bool failForMemory = false;
std::function<int64_t(const std::string &)> freeSpaceQuery;

// The bytes free to the user on the file system of folder; -1 when it cannot be told.
int64_t freeSpaceOf(const std::string &folder) {
    if (freeSpaceQuery) return freeSpaceQuery(folder);
    struct statvfs fs {};
    if (statvfs(folder.c_str(), &fs) != 0) return -1;
    const unsigned __int128 bytes = static_cast<unsigned __int128>(fs.f_bavail) * fs.f_frsize;
    return bytes > static_cast<unsigned __int128>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(bytes);
}

// The temporary files being written, for the signal handler: a slot is free (0), being filled (1)
// or holds the path of a file to remove should SIGINT or SIGTERM end the process (2). Plain
// characters and lock-free atomics only, so the handler may read them.
constexpr int kTrackedTemps = 32;
constexpr std::size_t kTrackedPathBytes = 4096;
struct TrackedTemp {
    std::atomic<int> state{0};
    char path[kTrackedPathBytes];
};
TrackedTemp tracked[kTrackedTemps];
static_assert(std::atomic<int>::is_always_lock_free);

// The actions the handler took over, one per signal, and whether it was installed.
struct sigaction previousInt {
}, previousTerm{};
std::once_flag handlersInstalled;

extern "C" void removeTempsOnSignal(int sig, siginfo_t *info, void *context) {
    const int savedErrno = errno;
    for (TrackedTemp &t : tracked)
        if (t.state.load() == 2) unlink(t.path);
    errno = savedErrno;
    const struct sigaction &previous = sig == SIGINT ? previousInt : previousTerm;
    if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr) {
        previous.sa_sigaction(sig, info, context);
    } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN &&
               previous.sa_handler != nullptr) {
        previous.sa_handler(sig);
    } else {
        // The usual end of the process by this signal, as if the handler had never been there.
        sigaction(sig, &previous, nullptr);
        raise(sig); // delivered once the handler returns
    }
}

void installHandler(int sig, struct sigaction *previous) {
    if (sigaction(sig, nullptr, previous) != 0 || previous->sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_sigaction = removeTempsOnSignal;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    sigaction(sig, &action, nullptr);
}

// The folder of target ("." for a bare name) and the name's first part of its temporary files.
std::string folderOf(const std::string &target) {
    const fs::path t(target);
    return t.has_parent_path() ? t.parent_path().string() : std::string(".");
}
std::string tempPrefix(const std::string &target) {
    return "." + fs::path(target).filename().string() + kTempMark;
}

bool isUniqueChars(std::string_view s) {
    if (s.size() != kUniqueChars) return false;
    for (char c : s)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

// The process that writes a temporary file whose name ends in rest ("PID-XXXXXX"): its number,
// 0 for the older form ("XXXXXX"), -1 when rest is neither (not one of ours).
long writerOf(std::string_view rest) {
    if (isUniqueChars(rest)) return 0;
    const std::size_t dash = rest.find('-');
    if (dash == std::string_view::npos || !isUniqueChars(rest.substr(dash + 1))) return -1;
    long pid = 0;
    const auto r = std::from_chars(rest.data(), rest.data() + dash, pid);
    if (r.ec != std::errc() || r.ptr != rest.data() + dash || pid <= 0) return -1;
    return pid;
}

bool processRuns(long pid) {
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Whether the entry name of folder fd is a temporary file that no save is writing any more, by
// the rules of savefile.h; removes it when it is.
bool removeWhenStale(int folder, const char *name, long writer) {
    struct stat seen {};
    if (fstatat(folder, name, &seen, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (!S_ISREG(seen.st_mode) || seen.st_uid != geteuid()) return false;
    if (writer > 0 && (writer == long(getpid()) || processRuns(writer))) return false;
    if (writer == 0 && std::time(nullptr) - seen.st_mtime < kOldFormQuietSeconds) return false;

    const int fd = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat opened {};
    bool removed = false;
    // The same file still, and no writer holds its lock.
    if (fstat(fd, &opened) == 0 && opened.st_ino == seen.st_ino && opened.st_dev == seen.st_dev &&
        flock(fd, LOCK_EX | LOCK_NB) == 0)
        removed = unlinkat(folder, name, 0) == 0;
    close(fd);
    return removed;
}

} // namespace

OSErr SaveFile_StatusOfErrno(int err) {
    switch (err) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return dskFulErr;
    case EACCES:
    case EPERM:
        return wrPermErr;
    case EROFS:
        return vLckdErr;
    case ENOENT:
        return dirNFErr;
    case ENOTDIR:
        return errFSNotAFolder;
    case EISDIR:
        return notAFileErr;
    case ENOMEM:
        return memFullErr;
    default:
        return ioErr;
    }
}

namespace {

// Whether this process may write the file or folder at path, whose status is st: the system's own
// answer for the process's effective user (an access list included), and its mode bits. The
// superuser, whom the system lets write anything, is held to the bits too: a file (or folder) that
// nobody may write was made read-only on purpose. noErr, wrPermErr or vLckdErr (a read-only disk).
OSErr writableStatus(const std::string &path, const struct stat &st) {
    const int how = S_ISDIR(st.st_mode) ? W_OK | X_OK : W_OK;
    if (faccessat(AT_FDCWD, path.c_str(), how, AT_EACCESS) != 0)
        return errno == EROFS || errno == ENOENT || errno == ENOTDIR ? SaveFile_StatusOfErrno(errno)
                                                                     : wrPermErr;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ? wrPermErr : noErr;
}

} // namespace

OSErr SaveFile_Target(const std::string &path, std::string *target) {
    *target = path;
    if (path.empty()) return bdNamErr;
    // The links of the name itself, a link to a name not yet taken too, then those of its folders.
    fs::path followed(path);
    std::error_code ec;
    for (int hop = 0; hop < kMaxLinks && fs::is_symlink(followed, ec); ++hop) {
        const fs::path to = fs::read_symlink(followed, ec);
        if (ec) break;
        followed = to.is_absolute() ? to : followed.parent_path() / to;
    }
    const fs::path canonical = fs::weakly_canonical(followed, ec);
    *target = ec ? followed.string() : canonical.string();
    if (!fs::path(*target).has_filename()) return bdNamErr;

    // The name: a regular file the user may replace, or a free name.
    struct stat st {};
    if (lstat(target->c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return notAFileErr;
        if (const OSErr file = writableStatus(*target, st); file != noErr) return file;
    } else if (errno != ENOENT) {
        return SaveFile_StatusOfErrno(errno);
    }
    // Its folder: there, and one the user may write in (the temporary file is made there and
    // renamed over the name).
    const std::string folder = folderOf(*target);
    if (stat(folder.c_str(), &st) != 0) return SaveFile_StatusOfErrno(errno);
    if (!S_ISDIR(st.st_mode)) return errFSNotAFolder;
    return writableStatus(folder, st);
}

OSErr SaveFile_CheckSpace(const std::string &target, uint64_t bytes, int64_t *freeBytes) {
    const int64_t free = freeSpaceOf(folderOf(target));
    if (freeBytes) *freeBytes = free;
    return free >= 0 && static_cast<uint64_t>(free) < bytes ? dskFulErr : noErr;
}

int SaveFile_RemoveStale(const std::string &target) {
    const std::string prefix = tempPrefix(target);
    DIR *dir = opendir(folderOf(target).c_str());
    if (!dir) return 0;
    int removed = 0;
    while (const dirent *entry = readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name.substr(0, prefix.size()) != prefix) continue;
        const long writer = writerOf(name.substr(prefix.size()));
        if (writer >= 0 && removeWhenStale(dirfd(dir), entry->d_name, writer)) ++removed;
    }
    closedir(dir);
    return removed;
}

std::FILE *SaveFile_Begin(const std::string &target, std::string *temp, OSErr *status) {
    SaveFile_RemoveStale(target);
    *temp = folderOf(target) + "/" + tempPrefix(target) + std::to_string(getpid()) + "-XXXXXX";
    const int fd = failNextBegin ? (errno = failNextBegin, -1) : mkostemp(temp->data(), O_CLOEXEC);
    failNextBegin = 0;
    if (fd < 0) {
        *status = SaveFile_StatusOfErrno(errno);
        return nullptr;
    }
    SaveFile_TrackTemp(*temp);
    // Held until the file is closed: it tells a later save that this one is still being written.
    flock(fd, LOCK_EX | LOCK_NB);

    // The new file gets the permissions of the one it replaces (or the usual ones of a new file).
    struct stat old {};
    mode_t mode;
    if (stat(target.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    fchmod(fd, mode);

    std::FILE *file = fdopen(fd, "wb");
    if (!file) {
        *status = SaveFile_StatusOfErrno(errno);
        close(fd);
        unlink(temp->c_str());
        SaveFile_UntrackTemp(*temp);
    }
    return file;
}

OSErr SaveFile_Commit(std::FILE *file, const std::string &temp, const std::string &target, OSErr status) {
    if (std::fflush(file) != 0 && status == noErr) status = SaveFile_StatusOfErrno(errno);
    if (status == noErr && fsync(fileno(file)) != 0) status = SaveFile_StatusOfErrno(errno);
    if (std::fclose(file) != 0 && status == noErr) status = SaveFile_StatusOfErrno(errno);
    // What took the target's name meanwhile is replaced only when it is a regular file too.
    struct stat st {};
    if (status == noErr && lstat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) status = notAFileErr;
    if (status == noErr && std::rename(temp.c_str(), target.c_str()) != 0)
        status = SaveFile_StatusOfErrno(errno);
    if (status != noErr) unlink(temp.c_str());
    SaveFile_UntrackTemp(temp);
    return status;
}

bool SaveFile_TrackTemp(const std::string &temp) {
    std::call_once(handlersInstalled, [] {
        installHandler(SIGINT, &previousInt);
        installHandler(SIGTERM, &previousTerm);
    });
    if (temp.size() >= kTrackedPathBytes) return false;
    for (TrackedTemp &t : tracked) {
        int free = 0;
        if (!t.state.compare_exchange_strong(free, 1)) continue;
        std::memcpy(t.path, temp.c_str(), temp.size() + 1);
        t.state.store(2);
        return true;
    }
    return false;
}

void SaveFile_UntrackTemp(const std::string &temp) {
    for (TrackedTemp &t : tracked)
        if (t.state.load() == 2 && temp == t.path) {
            t.state.store(0);
            return;
        }
}

SaveFileScope::SaveFileScope(const std::string &target) {
    temp_.target = target;
    temp_.file = SaveFile_Begin(target, &temp_.path, &begun_);
    if (temp_.file && failForMemory) throw std::bad_alloc();
}

SaveFileScope::Temp::~Temp() {
    // Not committed: the file is closed and removed, the target left as it was.
    if (file) SaveFile_Commit(file, path, target, ioErr);
}

OSErr SaveFileScope::commit(OSErr status) {
    std::FILE *file = temp_.file;
    temp_.file = nullptr;
    return file ? SaveFile_Commit(file, temp_.path, temp_.target, status) : begun_;
}

void SaveFile_RemoveTrackedTemps() {
    for (TrackedTemp &t : tracked)
        if (t.state.load() == 2) unlink(t.path);
}

OSErr SaveFile_WriteBytes(const std::string &path, const void *bytes, std::size_t size) {
    // Memory that runs out is this save's failure like any other: no temporary file left, the
    // target as it was, and the cause said.
    try {
        std::string target;
        OSErr status = SaveFile_Target(path, &target);
        if (status != noErr) return status;
        SaveFileScope save(target);
        if (!save.file()) return save.status();
        if (size > 0 && std::fwrite(bytes, 1, size, save.file()) != size) status = SaveFile_StatusOfErrno(errno);
        return save.commit(status);
    } catch (const std::bad_alloc &) {
        return memFullErr;
    }
}

const char *SaveFile_CauseKey(OSErr status) {
    switch (status) {
    case bdNamErr:
        return "SaveNoName";
    case dirNFErr:
        return "SaveNoFolder";
    case errFSNotAFolder:
        return "SaveFolderIsFile";
    case notAFileErr:
        return "SaveNotAFile";
    case wrPermErr:
        return "SaveNoPermission";
    case vLckdErr:
        return "SaveReadOnly";
    case dskFulErr:
        return "SaveNoSpace";
    case memFullErr:
        return "SaveNoMemory";
    default:
        return "SaveFailed";
    }
}

namespace {
std::string cause(OSErr status, std::string (*text)(const char *)) {
    return text(SaveFile_CauseKey(status)) + " (" + text("SaveErrorNumber") + " " + std::to_string(status) +
           ")";
}
} // namespace

std::string SaveFile_Cause(OSErr status) {
    return cause(status, platform::localizedString);
}

std::string SaveFile_CauseEnglish(OSErr status) {
    return cause(status, platform::englishString);
}

std::string SaveFile_FailureEnglish(const std::string &path, OSErr status) {
    return path + " cannot be written: " + SaveFile_CauseEnglish(status);
}

void SaveFile_FailNextBegin(int err) {
    failNextBegin = err;
}

void SaveFile_FailForMemory(bool fail) {
    failForMemory = fail;
}

void SaveFile_SetFreeSpaceQuery(std::function<int64_t(const std::string &folder)> query) {
    freeSpaceQuery = std::move(query);
}
