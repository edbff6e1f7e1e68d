// A photometric text file held in memory (see phottext.h).
#include "photometry/phottext.h"

#include "support/textfile.h"

#include <cstring>
#include <filesystem>
#include <system_error>

namespace {
constexpr char kDosEndOfFile = 26; // Ctrl-Z, left at the end of files by old DOS editors
}

OSErr PhotText_Load(PhotText *t, const char *path) {
    t->data.clear();
    t->pos = 0;
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(st)) return fnfErr;
    if (!std::filesystem::is_regular_file(st)) return ioErr;
    const OSErr err = ReadWholeFile(path, t->data, kPhotMaxFileBytes);
    // A UTF-8 byte-order mark left by some editors would hide the first line.
    if (t->data.compare(0, 3, "\xEF\xBB\xBF") == 0) t->data.erase(0, 3);
    for (char &c : t->data)
        if (c == kDosEndOfFile) c = ' ';
    return err;
}

OSErr PhotText_Line(PhotText *t, char *buf, std::size_t size) {
    const std::size_t n = t->data.size();
    if (t->pos >= n) {
        if (size > 0) buf[0] = '\0';
        return eofErr;
    }
    const char *d = t->data.data();
    std::size_t end = t->pos;
    const std::size_t limit = size > 0 ? size - 1 : 0;
    while (end < n && d[end] != '\r' && d[end] != '\n' && end - t->pos < limit)
        ++end;
    const std::size_t len = end - t->pos;
    if (size > 0) {
        std::memcpy(buf, d + t->pos, len);
        buf[len] = '\0';
    }
    t->pos = end;
    if (end < n && d[end] == '\r') {
        ++t->pos;
        if (t->pos < n && d[t->pos] == '\n') ++t->pos;
    } else if (end < n && d[end] == '\n') {
        ++t->pos;
    }
    return noErr;
}

int PhotText_LineAt(const PhotText *t, std::size_t pos) {
    const std::size_t end = pos < t->data.size() ? pos : t->data.size();
    int line = 1;
    for (std::size_t i = 0; i < end; ++i) {
        const char c = t->data[i];
        if (c == '\n' || (c == '\r' && (i + 1 >= t->data.size() || t->data[i + 1] != '\n'))) ++line;
    }
    return line;
}
