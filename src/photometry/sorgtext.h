// The readable text form of a luminaire record: a block of labelled lines, one field or field
// group per line, followed by the whole candela table, as the plain-text project format and the
// plain-text luminaire catalogue hold it. Lines end with a carriage return; numbers are written
// with the locale's decimal separator and read with either '.' or ','.
#pragma once

#include "photometry/sorg.h"
#include "platform/qdtypes.h"
#include "support/readerror.h"

#include <cstdint>
#include <cstdio>
#include <string>

// Appends the block of the record to the shared text buffer (see persist/textbuffer.h: buffer of
// kTextBufferSize bytes and its length) and writes buffer and block out to the file.
// noErr, or ioErr when any byte could not be written.
[[nodiscard]] OSErr Sorg_TXTsave(const SORG *s, char *buffer, uint32_t *length, std::FILE *fork);

// Reads one block into an initialised record. The result is the status of the last line read:
// noErr while more text follows, eofErr after the last block (or when the block was cut short),
// another read error, or memFullErr. Fields of lines that were not read, or that hold no tab,
// keep their values. When complete is given it tells whether the block was read to its closing
// "=====" line, which tells a whole last block from a cut one. A value read that is not finite, or
// that no luminaire can have (a lamp count, lamp flux or intensity that sorg.h's tests refuse),
// reads as 0, as text that is no number does. With strict given (a project's blocks, which must
// not lose a luminaire's light silently) each such value, a line with fewer or more values than
// its fields and a value line without a value are faults: the first goes into *strict, placed at
// the byte offset in the stream where its line begins (no file name), and the block is still read
// to its end. The strict form also refuses a power below 0 W and a luminous size beyond
// kSorgMaxLuminousSize; with placed (a luminaire of the model, not its template, which may be
// left without lamps) it refuses no lamps, no lamp flux and a maintenance factor outside (0, 1]
// too. A whole number may be written with a zero fraction ("2.0", "2.", "2,0").
[[nodiscard]] OSErr Sorg_TXTload(SORG *s, std::FILE *fork, bool *complete = nullptr,
                                 ReadError *strict = nullptr, bool placed = false);

// Writes the three header lines of the luminaire section of the plain-text project format
// (column names, no line end after the last line). noErr or ioErr.
[[nodiscard]] OSErr Sorg_TXTsaveHeader(std::FILE *fork);

// The block of the record as text, its line ends as written to files; status (when given) is
// noErr or the write error.
std::string Sorg_TXTstring(const SORG *s, OSErr *status = nullptr);

// The headless command's text form of one photometric file: "file: <path>", the block of the
// luminaire it converts into (line feeds for line ends, '.' as the decimal point whatever
// decimalPoint holds, its texts in UTF-8) and a blank line; or "file: <path>", "error: <message>"
// and a blank line, with ok set to 0.
std::string Sorg_TXTreport(const char *path, int *ok);
