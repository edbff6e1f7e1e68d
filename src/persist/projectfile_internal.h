// What the project file's writer, reader and merge share and nobody else needs.
#pragma once

#include "persist/elemio.h"
#include "support/readerror.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The bytes of the project file at path, read only once its header, its counts and the size the
// counts give the element tables have been checked against the file's size: a file that is no
// project, or that is too short for what it counts, is refused after its first 296 bytes, and one
// larger than memory allows for lack of memory. False after the one alert of the refusal (for a
// file that cannot be read, without an alert: the caller tells), with the message set.
bool ProjectFile_ReadChecked(const std::string &path, std::vector<uint8_t> *bytes);
// The status of a save (Save) whose written file would not read back: every save reads its
// temporary file again and checks it as the reader checks a file it opens; one that would be
// refused (a model out of step with itself) is removed after the "Message15" alert, the file on
// disk kept, and the reason in ProjectFile_LastError.
inline constexpr OSErr kSaveUnreadable = -1320;
// Checks a project file this program has just written (its bytes, this machine's byte order) as
// the reader checks a file before it opens it, without an alert: false with the reason in *why and
// the byte where the refused part begins in *offset when the reader would refuse it.
bool ProjectFile_CheckWritten(const std::vector<uint8_t> &bytes, std::string *why, uint64_t *offset);
// Sets the message that ProjectFile_LastError returns.
void ProjectFile_SetError(const std::string &message);
// The name of a file (the part of the path after its last '/').
std::string ProjectFile_Name(const std::string &path);
// The title of the progress window while a file loads: "Loading 'name' (a.b.c.d)…".
std::string ProjectFile_ProgressTitle(const std::string &path, const uint8_t version[5]);
// A byte count as steps of the progress dialog: whole kibibytes, rounded up, at most INT32_MAX.
inline int32_t ProjectFile_ProgressSteps(uint64_t bytes) {
    const uint64_t kib = (bytes + 1023) / 1024;
    return kib > uint64_t(INT32_MAX) ? INT32_MAX : int32_t(kib);
}
// The main window's scroll bars from the current port's eye offset and its section slider from the
// section depths, after a document was loaded.
void ProjectFile_AlignScrollers();
// Refuses a damaged file: records "The project file cannot be opened: name, byte N: why." (without
// the byte when offset is kNoOffset) and shows the stop alert "ProjDamaged".
void ProjectFile_Damaged(const std::string &path, const std::string &why,
                         uint64_t offset = ReadError::kNoOffset);

// The count region of a file (40 bytes at offset 256), converted; the reserved word is dropped.
ModelCounts ProjectFile_Counts(const uint8_t *countRegion);
// The format level of an accepted header (version byte d).
inline int32_t ProjectFile_Level(const uint8_t version[5]) {
    return version[3];
}
