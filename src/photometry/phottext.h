// A photometric text file held in memory, read line by line. Photometric files are small (a few
// hundred kilobytes at most), so each is read whole with one call; the readers then scan it
// without further system calls. CR, LF and CR LF all end a line; an end-of-file byte (26) is
// treated as a blank and a UTF-8 byte-order mark at the start is dropped.
#pragma once

#include "platform/qdtypes.h"

#include <cstddef>
#include <string>

// Largest photometric file accepted, bytes.
inline constexpr std::size_t kPhotMaxFileBytes = 16u * 1024u * 1024u;

struct PhotText {
    std::string data;
    std::size_t pos = 0;
};

// Reads the whole file; fnfErr when it cannot be opened, ioErr on a read error or a file larger
// than kPhotMaxFileBytes (or not a regular file).
[[nodiscard]] OSErr PhotText_Load(PhotText *t, const char *path);
// The line (counted from 1) that holds the byte at pos; CR, LF and CR LF each end one line. For
// the line numbers of the readers' messages.
int PhotText_LineAt(const PhotText *t, std::size_t pos);
// The next line without its line end, cut to size - 1 bytes (the rest of a longer line is the
// next line); eofErr when nothing is left. An empty line reads as "".
[[nodiscard]] OSErr PhotText_Line(PhotText *t, char *buf, std::size_t size);
