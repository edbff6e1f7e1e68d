// The preferences file "QRVLpref.txt" in the application folder: one setting per line, a key, a
// TAB and the value, lines ended by CR (LF and CR LF are read too), the file ending with one empty
// line. This module is the only code that reads or writes it.
//
// A line belongs to a key when the text before its first TAB is the key (case ignored); a key's
// text inside another line's value never matches. Every write keeps a copy of the previous file
// as "oldQRVLPref.txt" and puts the new file in place by renaming a completed temporary file, so
// a failed write leaves the preferences file as it was.
#pragma once

#include "platform/qdtypes.h"
#include "support/paths.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

inline constexpr const char *kPrefFileName = "QRVLpref.txt";
inline constexpr const char *kPrefBackupName = "oldQRVLPref.txt";
// Room for a value as callers of GetPrefString provide it, terminating zero included.
inline constexpr std::size_t kPrefValueSize = 256;

// The application folder as a path string ending in '/' (Mac OS Roman), and the full path of the
// preferences file in it. Start-up sets both through SetPrefFolder; empty until then.
extern char MainDirC[kPathSize];
extern char Prf_FNameC[kPathSize];

// Sets MainDirC and Prf_FNameC from the application folder (a UTF-8 POSIX path; a final '/' is
// added when missing). paramErr when the path is empty, does not fit a path string or has
// characters Mac OS Roman lacks; the globals are then unchanged.
[[nodiscard]] OSErr SetPrefFolder(const std::string &folder);
// Empties both paths; for tests.
void ResetPrefs();

// Copies the value of key (the text after the first TAB of its first line) into value, which
// holds kPrefValueSize bytes (or size bytes), cut to fit. Returns noErr when a line with the key
// and a TAB was found; otherwise fnfErr, ioErr or eofErr (no such line) with value untouched, so a
// default put there by the caller stands.
OSErr GetPrefString(const char *key, char *value);
OSErr GetPrefString(const char *key, char *value, std::size_t size);

// Sets every line of key to key TAB value; a key found in no line is added at the end. Other lines
// are kept byte for byte (line ends become CR). Returns noErr; fnfErr when there is no preferences
// file (nothing is created); paramErr for an empty key or a key or value holding a line end or
// (in the key) a TAB; ioErr when the backup or the new file cannot be written (the preferences
// file is then unchanged).
OSErr SetPrefString(const char *key, const char *value);
// Sets several keys in one rewrite of the file, as SetPrefString sets one: either every key is
// written or (on any error, a refused key or value included) the file is left as it was.
OSErr SetPrefStrings(const std::vector<std::pair<std::string, std::string>> &settings);
