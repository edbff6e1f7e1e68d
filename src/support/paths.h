// Path strings and file names: the program keeps file locations as zero-terminated Mac OS Roman
// strings of at most 255 characters ('/' separators; ':' still accepted where names are split) and
// hands them to the file system as UTF-8 POSIX paths. Data paths inside the application folder are
// kept relative to it, with their case, since Linux file systems tell case apart. File kinds are
// four-character codes; on Linux a file's kind comes from its name's extension and its header,
// and the type and creator codes of the kind are kept only as a table.
#pragma once

#include "platform/qdtypes.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Room of a path string, terminating zero included.
inline constexpr std::size_t kPathSize = 256;

// A four-character code from the first four characters of a text.
constexpr uint32_t FourCharCodeOf(const char *s) {
    return (static_cast<uint32_t>(static_cast<unsigned char>(s[0])) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(s[1])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(s[2])) << 8) |
           static_cast<uint32_t>(static_cast<unsigned char>(s[3]));
}

// A four-character code from its printed form: FourCharCode("DXF ").
constexpr uint32_t FourCharCode(const char (&s)[5]) {
    return FourCharCodeOf(s);
}

// Drops everything before the first '/' (a volume name); a path without '/' is left unchanged.
char *CPath_SuppressRoot(char *path);
// Every ':' becomes '/', and back.
char *CPath_ColumnToSlash(char *path);
char *CPath_SlashToColumn(char *path);
// out (kPathSize bytes) = the text after the last '/' or ':' (the whole path when there is none).
void ParseNameC(const char *path, char *out);
// out (kPathSize bytes) = the path up to and including the last '/' or ':' (empty when none).
void ParseDirC(const char *path, char *out);

// When the file (a UTF-8 POSIX path; or, when file is null, the path string in path) lies inside
// the folder mainDir, path (kPathSize bytes) becomes its path relative to mainDir, with its case,
// and the result is 1; else 0 and path is unchanged. The comparison is exact (Linux file systems
// tell case apart) and stops at folder boundaries: "/a/app" does not contain "/a/apple/x".
int PathAfterMainDirC(const char *mainDir, const char *file, char *path);
// out (kPathSize bytes) = the name of the folder that holds the item at the UTF-8 POSIX path, in
// Mac OS Roman. noErr, or paramErr for an empty path.
[[nodiscard]] OSErr FolderNameFromFSRef(const char *item, char *out);

// Cuts the name at its last '.' (a '.' in the first position does not count).
char *fNameDelSuffix(char *name);
// Replaces the name's suffix by the one of the kind (".dxf", ".ies", ".ldt", ".pct", ".rtf",
// ".txt", ".tml"; other kinds add nothing). An empty name is left alone; the result is cut to
// size bytes.
char *fNameAddSuffix(char *name, uint32_t kind, std::size_t size = kPathSize);

// The historic type and creator codes of a file kind ('????' for kinds not in the table).
void FileTypeAndCreator(uint32_t kind, uint32_t *type, uint32_t *creator);
// Files carry no type or creator codes on Linux: these check that the file exists (noErr, else
// fnfErr) and change nothing; the kind is given by the name's extension.
OSErr SetFileInfoType(const char *file, uint32_t kind);
OSErr SetRefFileInfoType(const char *file, uint32_t type, uint32_t creator);

// The file kind given by a name's extension (case ignored), or 0.
uint32_t FileKindFromName(const char *name);
// The file kind given by the first bytes of the file at the UTF-8 POSIX path (JPEG, PICT, RTF,
// IES, DXF, PDF), or 0 when the header says nothing or the file cannot be read.
uint32_t FileKindFromHeader(const char *file);
// The kind by header, else by extension.
uint32_t FileKindOfFile(const char *file);

// The UTF-8 POSIX path of a path string (root part dropped, text converted).
std::string PosixPathFromPathC(const char *pathC);
// The UTF-8 POSIX path of a file that record text names: the folder path string folderC joined
// with the relative name nameC, both Mac OS Roman, ':' read as '/' (older records and folder
// strings use it) and the folder's volume part dropped. This is the one place where such text
// (catalogue, picture and body-model file names) becomes a path the file system understands, so a
// folder or file named with an accented letter opens. No length limit applies; the caller checks
// that the name stays inside its folder.
std::string PosixPathInFolder(const char *folderC, const char *nameC);
// A UTF-8 POSIX path as a path string in out (kPathSize bytes). paramErr when it is longer than
// 255 characters or holds characters that Mac OS Roman lacks (out is then unchanged).
[[nodiscard]] OSErr PathCFromPosixPath(const std::string &posix, char *out);
// The existing path that matches the UTF-8 POSIX path when the case of its letters is ignored
// (the path itself when it exists or nothing matches). Relative data paths written by older
// versions are upper case; this finds their files on a file system that tells case apart.
std::string ResolvePathIgnoringCase(const std::string &posix);
