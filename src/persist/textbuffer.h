// The text output buffer of the plain-text writers. Writers format every line with '.' as the
// decimal point and hand it to TEXT_saveToStringOrFile, which collects the lines in a 32768-byte
// buffer owned by the caller and writes them to the open file in large pieces. As a line comes
// in, the decimal points of its numbers become the locale's separator (decimalPoint).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Size of the caller's buffer in bytes, the terminating zero included.
inline constexpr uint32_t kTextBufferSize = 32768;

// Hands one text (usually one finished line) to the buffer.
//   flush 0: the text is appended when the buffer can hold it; otherwise, or
//   flush 1: the buffer's contents and then the text are written to the file now.
// After a write-out the buffer, its length and the text are empty. The result is 0 when the text
// was only appended, else the status of the write-out: 0, or ioErr when a byte did not reach the
// file (the bytes are not retried).
// Only numbers change their decimal point: a field (text between tabs, carriage returns and line
// feeds) that is a whole number in '.' form gets the locale's separator; names, file names and
// labels keep their points. Texts should therefore hand whole fields.
int32_t TEXT_saveToStringOrFile(int16_t flush, char *text, char *buffer, uint32_t *length, std::FILE *fork);

// The same for a text that must reach the file byte for byte: a line whose value is a name (a
// name such as "1.5" would otherwise be taken for a number and get the locale's separator).
int32_t TEXT_saveVerbatim(int16_t flush, char *text, char *buffer, uint32_t *length, std::FILE *fork);

// Replaces, in the n bytes at s, the '.' of every field that is a number by sep.
void TEXT_localiseNumbers(char *s, std::size_t n, char sep);
