// Saving a file the user named: every writer of a user's file (the project file, the plain-text
// project, the pictures of the view, a photometric file rewritten in place) goes through here, so
// all of them take the same care:
//
//  - the name is followed through symbolic links to the file it stands for, and only a regular
//    file (or a name not yet taken) is replaced: a folder, a device, a pipe or a socket is
//    refused, never turned into a regular file; so is a file or folder the user may not write
//    (a read-only file is not replaced behind the user's back, not even by the superuser);
//  - the bytes go into a temporary file beside the target, ".NAME.saving-PID-XXXXXX", which is
//    locked while it is written and renamed over the target only once all of it is on disk;
//  - a save interrupted by SIGINT or SIGTERM removes its temporary file before the process ends;
//    temporary files that a save killed outright left behind (ours: the same pattern and owner, a
//    process that no longer runs, no lock held) are removed at the next save or open of that
//    target;
//  - a failure is an OSErr that says what went wrong (no name, no folder, a file where a folder
//    should be, not a regular file, no permission, a read-only disk, no space), which
//    SaveFile_CauseKey turns into words.
#pragma once

#include "platform/qdtypes.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

// Why a save failed, beyond the general ioErr.
inline constexpr OSErr dskFulErr = -34;         // the disk is full
inline constexpr OSErr bdNamErr = -37;          // no file name was given
inline constexpr OSErr vLckdErr = -46;          // the disk is read-only
inline constexpr OSErr wrPermErr = -61;         // the folder or the file may not be written
inline constexpr OSErr dirNFErr = -120;         // the folder of the file does not exist
inline constexpr OSErr notAFileErr = -1302;     // the name is a folder, a device, a pipe or a socket
inline constexpr OSErr errFSNotAFolder = -1407; // a folder on the file's path is a file

// The file that saving to path replaces, symbolic links followed, in *target. noErr when it may be
// written: a regular file or a free name in an existing folder, the folder one the user may write
// in and the file one the user may replace. Otherwise bdNamErr, dirNFErr, errFSNotAFolder (a name
// on the path that should be a folder is a file), notAFileErr, wrPermErr (a
// folder or file the user may not write; for the superuser too, a folder or file with no write
// permission bit at all) or vLckdErr (a read-only disk), and *target is what the name leads to.
// Every save checks this first; a command checks it before long work, so that a target that
// cannot be written is refused with the words the save itself would give.
OSErr SaveFile_Target(const std::string &path, std::string *target);

// Whether the file system that holds target's folder (target as SaveFile_Target gave it) has room
// for a file of `bytes`: the temporary file is written whole beside the target before it replaces
// it, so the target's present size does not count. dskFulErr when fewer bytes are free for the
// user; noErr otherwise, and when the free space cannot be told. The bytes free go to *freeBytes
// when given (-1 when unknown). A command checks it with the target before long work, against the
// size it expects to write.
OSErr SaveFile_CheckSpace(const std::string &target, uint64_t bytes, int64_t *freeBytes = nullptr);

// Removes the temporary files that interrupted saves of target left in its folder (see above).
// Returns how many were removed.
int SaveFile_RemoveStale(const std::string &target);

// Begins a save of target (as SaveFile_Target gave it): removes stale temporary files, then
// creates and locks a new temporary file beside target with the permissions of the file it will
// replace (or those of a new file). Its path goes to *temp. nullptr with *status set when it cannot
// be made.
std::FILE *SaveFile_Begin(const std::string &target, std::string *temp, OSErr *status);
// Ends a save begun by SaveFile_Begin: the file is flushed, synced and closed, then, when status
// and all of this are noErr, renamed over target; otherwise removed, target untouched. Returns the
// final status.
OSErr SaveFile_Commit(std::FILE *file, const std::string &temp, const std::string &target, OSErr status);

// A save under way: SaveFile_Begin when made, SaveFile_Commit at commit(). One that goes without
// commit() (an exception on the way, such as an allocation that failed once memory ran out) closes
// and removes its temporary file: nothing of the save is left beside the target, which stays as it
// was. Every writer of a user's file holds its temporary file through one.
class SaveFileScope {
public:
    // Begins the save of target (as SaveFile_Target gave it).
    explicit SaveFileScope(const std::string &target);
    SaveFileScope(const SaveFileScope &) = delete;
    SaveFileScope &operator=(const SaveFileScope &) = delete;

    // The temporary file to write in; nullptr when it could not be made, status() saying why.
    std::FILE *file() const { return temp_.file; }
    OSErr status() const { return begun_; }
    const std::string &temp() const { return temp_.path; }
    // SaveFile_Commit of the file with the writer's status; the final status. Once only.
    OSErr commit(OSErr status);

private:
    // The temporary file, removed with its owner unless committed: a member, so that it goes
    // even when the owner's own making is cut short.
    struct Temp {
        std::string target, path;
        std::FILE *file = nullptr;
        ~Temp();
    };
    Temp temp_;
    OSErr begun_ = noErr;
};

// The whole save of bytes in memory to the file path names: SaveFile_Target, SaveFile_Begin, the
// write, SaveFile_Commit. noErr or the status of the failure.
OSErr SaveFile_WriteBytes(const std::string &path, const void *bytes, std::size_t size);

// The status of a write or a file creation that failed with the C library's error number err.
OSErr SaveFile_StatusOfErrno(int err);
// The key of the strings tables that says in words why a save failed with status ("SaveNoSpace",
// "SaveNoPermission" ...; "SaveFailed" for a status without a cause of its own).
const char *SaveFile_CauseKey(OSErr status);
// The cause of status in the current interface language and in English, followed by the status
// ("There is no space left on the disk (error -34)").
std::string SaveFile_Cause(OSErr status);
std::string SaveFile_CauseEnglish(OSErr status);
// A failed save of path in the words the command line gives for every file it writes (in English):
// "PATH cannot be written: " and the cause ("... (error -61)").
std::string SaveFile_FailureEnglish(const std::string &path, OSErr status);

// A temporary file written outside SaveFile_Begin (one whose name is fixed by its own rules) is
// removed, like the save's own, when SIGINT or SIGTERM ends the process while it is written:
// SaveFile_TrackTemp(path) before it is created, SaveFile_UntrackTemp(path) once it is renamed or
// removed. false when too many are being written at once to be tracked (the file is then simply
// not removed by the signal).
bool SaveFile_TrackTemp(const std::string &temp);
void SaveFile_UntrackTemp(const std::string &temp);
// Removes the temporary files of every save under way in this process, as SIGINT does: for a
// process about to end at once, its saves unfinished (memory ran out where nothing could catch it).
void SaveFile_RemoveTrackedTemps();

// ---- Test hook ----

// The next SaveFile_Begin fails as if creating its temporary file had failed with the error number
// err (ENOSPC, EACCES ...), as a full disk or a write-protected folder would make it fail; 0 takes
// the hook back.
void SaveFile_FailNextBegin(int err);
// Every save runs out of memory once its temporary file is made (true), as on a machine whose
// memory has run out: SaveFileScope throws std::bad_alloc where its writer would take its first
// memory. false takes the fault back.
void SaveFile_FailForMemory(bool fail);
// The free bytes SaveFile_CheckSpace takes for a folder, as a query of the test's own (a disk
// that is full, or nearly); an empty function restores the file system's answer. The query gives
// -1 when the free space cannot be told.
void SaveFile_SetFreeSpaceQuery(std::function<int64_t(const std::string &folder)> query);
