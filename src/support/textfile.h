// Text-file readers: every text format of the program is read through these few primitives.
// They read an open file one byte at a time, so line and field reads mix freely at the current
// position. CR and LF end lines; a control character (0-31, 127) ends a field. Every primitive
// returns the status of its last read: noErr, eofErr at the end of the file, or ioErr.
// Buffers are the caller's: a line or field longer than its buffer is cut at the buffer.
#pragma once

#include "platform/qdtypes.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Reads one line, without its line end, into buf (size bytes including the terminating zero).
OSErr FLineIn(std::FILE* file, char* buf, std::size_t size);
// Moves the position past the end of the current line.
OSErr FToEOL(std::FILE* file);
// Number fields: leading blanks skipped, decimal comma accepted.
OSErr FGetInt(std::FILE* file, int32_t* out);
OSErr FGetFloat(std::FILE* file, float* out);
// Reads a text field (up to the next control character) into buf.
OSErr FGetString(std::FILE* file, char* buf, std::size_t size);
// The number in a text, every ',' read as '.'.
float ChgVirgola(const char* text);
