// Text-file readers: every text format of the program is read through these few primitives.
// They read an open file one byte at a time, so line and field reads mix freely at the current
// position. CR and LF end lines; a control character (0-31, 127) ends a field. Every primitive
// returns the status of its last read: noErr, eofErr at the end of the file, or ioErr.
//
// Buffers are the caller's and are never written past: a line or text field longer than its
// buffer is cut at the buffer (size - 1 characters and the terminating zero), and the rest of
// that line or field is read and dropped, so the next read starts at the next line or field.
// Number fields are read through a 256-byte internal buffer with the same rule.
//
// Numbers are parsed independently of the C library's locale: '.' and ',' both act as the
// decimal point, whatever LC_NUMERIC the process runs under.
//
// The lower-case names are the same readers under the names some file formats' code uses.
#pragma once

#include "platform/qdtypes.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// Size of the field readers' internal buffer, terminating zero included.
inline constexpr std::size_t kFieldBufferSize = 256;

// Reads one line, without its line end, into buf (size bytes including the terminating zero).
// A line end directly at the current position (the LF of a CR LF pair, or an empty line) is
// skipped first. Returns noErr when a line end stopped the line, eofErr when the file ended first
// (buf then holds the last, unterminated line, which is still valid). size 0 gives paramErr.
OSErr FLineIn(std::FILE *file, char *buf, std::size_t size);
// Moves the position past the end of the current line. Right after a reader that consumed a line
// end it leaves the position where it is (at the start of the next line).
OSErr FToEOL(std::FILE *file);
// Number fields: leading blanks skipped; the first other byte (even a TAB or CR) starts the field,
// which runs to the next control character (consumed). The value is stored also when the file ends
// right after the field; when nothing could be read the output is left untouched.
OSErr FGetInt(std::FILE *file, int32_t *out);
// A float field; a decimal comma is accepted.
OSErr FGetFloat(std::FILE *file, float *out);
// Reads a text field (up to the next control character, which is consumed) into buf; no blanks
// are skipped, so an empty field gives an empty string.
OSErr FGetString(std::FILE *file, char *buf, std::size_t size);
// The number in a text, every ',' read as '.', rounded to single precision; 0 when the text
// holds no number. Leading white space is skipped and the number ends at its first bad character.
float ChgVirgola(const char *text);

// A 16-bit integer field; values beyond the 16-bit range are clamped to it.
OSErr fGetShort(std::FILE *file, int16_t *out);
// An unsigned 16-bit field: values of 65535 and more become 65535, negative values 0.
OSErr fGetUShort(std::FILE *file, uint16_t *out);
// A float field stored in a double (with single-precision value).
OSErr fGetDouble(std::FILE *file, double *out);

inline OSErr fLineIn(std::FILE *file, char *buf, std::size_t size) {
    return FLineIn(file, buf, size);
}
inline OSErr fToEOL(std::FILE *file) {
    return FToEOL(file);
}
inline OSErr fGetInt(std::FILE *file, int32_t *out) {
    return FGetInt(file, out);
}
inline OSErr fGetFloat(std::FILE *file, float *out) {
    return FGetFloat(file, out);
}
inline OSErr fGetString(std::FILE *file, char *buf, std::size_t size) {
    return FGetString(file, buf, size);
}

// Writes text at the current position, adds its length to *length and sets the file's end right
// after it (a shorter rewrite of an existing file keeps none of its old bytes). Returns 1 when the
// whole text was written and the end set, 0 when the write or the truncation failed.
int PrFile(std::FILE *file, const char *text, long *length);

// The whole content of the file at path (a UTF-8 POSIX path) into bytes. noErr; fnfErr when there
// is no such regular file; ioErr when it cannot be read or holds more than maxBytes; memFullErr
// when memory runs out. bytes is empty after a failure.
[[nodiscard]] OSErr ReadWholeFile(const std::string &path, std::string &bytes, std::size_t maxBytes = SIZE_MAX);
// Opens the file at path for reading only when it is a regular file (links followed): a folder, a
// device or a pipe is refused without waiting for a writer. *status (when given) gets noErr,
// fnfErr (no such file), notAFileErr (not a regular file) or ioErr; nullptr on failure.
std::FILE *OpenRegularFile(const std::string &path, OSErr *status = nullptr);
// Words for a failure of OpenRegularFile, the same for every reader: "PATH does not exist", "PATH is
// not a regular file" (a folder, a device or a pipe), "PATH cannot be read".
std::string NotReadableReason(const std::string &path, OSErr status);
// Writes bytes to the file temp, which lies in target's folder, and renames it over target, so
// target is never left half written. Only a regular file or a new name is replaced (links
// followed): a folder, a device or a pipe is refused with notAFileErr. On failure temp is removed
// and target is unchanged. noErr, notAFileErr or ioErr.
[[nodiscard]] OSErr ReplaceFileThroughTemp(const std::string &target, const std::string &temp, const std::string &bytes);

// Converts the line ends of the file at path to CR LF: every CR not followed by LF and every LF
// not preceded by CR becomes the pair. A file that needs no change (or is empty) is not touched.
// The converted text is written to a temporary file in the same folder and renamed over the
// original, so a failure leaves the original whole. Returns noErr, fnfErr or ioErr.
[[nodiscard]] OSErr EOL2DosFile(const std::string &path);
