// Text-file readers: lines, number fields and text fields read one byte at a time from an open
// file, with bounded buffers; and the CR LF conversion of a whole file.
#include "support/textfile.h"

#include "support/savefile.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <new>
#include <system_error>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h> // ftruncate

namespace {

constexpr int kCR = 13;
constexpr int kLF = 10;
constexpr int kBlank = 32;
constexpr int kDEL = 127;

bool isLineEnd(int c) {
    return c == kCR || c == kLF;
}
bool isControl(int c) {
    return c < 32 || c == kDEL;
}
// White space as the C library's number conversions skip it in the "C" locale.
bool isCSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// One byte from the file: noErr and the byte, eofErr at the end, ioErr on a read failure.
OSErr readByte(std::FILE *file, int &c) {
    c = std::getc(file);
    if (c != EOF) return noErr;
    return std::ferror(file) ? ioErr : eofErr;
}

// Reads a number field into text (kFieldBufferSize bytes): blanks are skipped, then the first byte,
// whatever it is, starts the field, which runs to a control character (consumed) or the end of the
// file. Characters beyond the buffer are read and dropped. got is set when a field was read.
OSErr readNumberField(std::FILE *file, char *text, bool &got) {
    got = false;
    int c = 0;
    OSErr status;
    do {
        status = readByte(file, c);
        if (status != noErr) return status;
    } while (c == kBlank);
    std::size_t n = 0;
    text[n++] = static_cast<char>(c);
    for (;;) {
        status = readByte(file, c);
        if (status != noErr || isControl(c)) break;
        if (n + 1 < kFieldBufferSize) text[n++] = static_cast<char>(c);
    }
    text[n] = '\0';
    got = true;
    return status;
}

// The integer at the start of text as atol reads it (white space, an optional sign, digits),
// clamped to [lo, hi] instead of overflowing; 0 when there are no digits.
long long parseInteger(const char *text, long long lo, long long hi) {
    while (isCSpace(*text))
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = (*text++ == '-');
    long long v = 0;
    constexpr long long kLimit = std::numeric_limits<long long>::max() / 10 - 1;
    for (; *text >= '0' && *text <= '9'; ++text) {
        if (v < kLimit) v = v * 10 + (*text - '0');
    }
    if (negative) v = -v;
    return v < lo ? lo : (v > hi ? hi : v);
}

// Reads a number field and stores convert(text) in *out; *out is untouched when no field was read.
template <typename T, typename Convert> OSErr readNumber(std::FILE *file, T *out, Convert convert) {
    if (file == nullptr || out == nullptr) return paramErr;
    char text[kFieldBufferSize];
    bool got = false;
    const OSErr status = readNumberField(file, text, got);
    if (got) *out = convert(text);
    return status;
}

} // namespace

OSErr FLineIn(std::FILE *file, char *buf, std::size_t size) {
    if (file == nullptr || buf == nullptr || size == 0) return paramErr;
    buf[0] = '\0';
    std::size_t n = 0;
    int c = 0;
    OSErr status = readByte(file, c);
    if (status != noErr) return status;
    // A line end here is the second half of a CR LF pair or an empty line: both are absorbed.
    if (!isLineEnd(c) && n + 1 < size) buf[n++] = static_cast<char>(c);
    for (;;) {
        status = readByte(file, c);
        if (status != noErr || isLineEnd(c)) break;
        if (n + 1 < size) buf[n++] = static_cast<char>(c);
    }
    buf[n] = '\0';
    return status;
}

OSErr FToEOL(std::FILE *file) {
    if (file == nullptr) return paramErr;
    // Step back one byte so that a line end just consumed by the previous reader ends the search
    // at once. At the start of the file (or on a stream that cannot seek) there is nothing to
    // step back over.
    const long pos = std::ftell(file);
    if (pos > 0) std::fseek(file, -1, SEEK_CUR);
    int c = 0;
    OSErr status;
    do {
        status = readByte(file, c);
    } while (status == noErr && !isLineEnd(c));
    return status;
}

OSErr FGetInt(std::FILE *file, int32_t *out) {
    return readNumber(file, out, [](const char *text) {
        return static_cast<int32_t>(
            parseInteger(text, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    });
}

OSErr fGetShort(std::FILE *file, int16_t *out) {
    return readNumber(file, out, [](const char *text) {
        return static_cast<int16_t>(
            parseInteger(text, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
    });
}

OSErr fGetUShort(std::FILE *file, uint16_t *out) {
    return readNumber(file, out, [](const char *text) {
        return static_cast<uint16_t>(parseInteger(text, 0, std::numeric_limits<uint16_t>::max()));
    });
}

OSErr FGetFloat(std::FILE *file, float *out) {
    return readNumber(file, out, [](const char *text) { return ChgVirgola(text); });
}

OSErr fGetDouble(std::FILE *file, double *out) {
    return readNumber(file, out, [](const char *text) { return static_cast<double>(ChgVirgola(text)); });
}

OSErr FGetString(std::FILE *file, char *buf, std::size_t size) {
    if (file == nullptr || buf == nullptr || size == 0) return paramErr;
    std::size_t n = 0;
    int c = 0;
    OSErr status;
    for (;;) {
        status = readByte(file, c);
        if (status != noErr || isControl(c)) break;
        if (n + 1 < size) buf[n++] = static_cast<char>(c);
    }
    buf[n] = '\0';
    return status;
}

float ChgVirgola(const char *text) {
    if (text == nullptr) return 0.0f;
    while (isCSpace(*text))
        ++text;
    // The number's characters, with ',' read as '.'; from_chars takes no '+' sign.
    std::string number;
    if (*text == '+') {
        ++text;
        if (*text == '-' || *text == '+') return 0.0f;
    }
    for (const char *p = text; *p != '\0'; ++p)
        number.push_back(*p == ',' ? '.' : *p);
    double value = 0.0;
    const char *first = number.data();
    const char *last = first + number.size();
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large gives an infinity of the right sign, too small a zero, as strtod does. The
        // decimal magnitude decides: digits before the point (or zeros after it) plus the exponent.
        const char *p = first;
        const bool negative = (*p == '-');
        if (negative) ++p;
        long long magnitude = 0;
        while (*p == '0')
            ++p;
        if (*p >= '1' && *p <= '9') {
            while (*p >= '0' && *p <= '9')
                ++magnitude, ++p;
            if (*p == '.') ++p;
            while (*p >= '0' && *p <= '9')
                ++p;
        } else {
            if (*p == '.') ++p;
            while (*p == '0')
                --magnitude, ++p;
            while (*p >= '0' && *p <= '9')
                ++p;
        }
        if (*p == 'e' || *p == 'E') magnitude += parseInteger(p + 1, -1000000000LL, 1000000000LL);
        value = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        if (negative) value = -value;
    } else if (result.ec != std::errc()) {
        value = 0.0;
    }
    // Values beyond the float range become infinities explicitly rather than by an undefined cast.
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())
        return value > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

int PrFile(std::FILE *file, const char *text, long *length) {
    if (file == nullptr || text == nullptr) return 0;
    const std::size_t n = std::strlen(text);
    if (std::fwrite(text, 1, n, file) != n) return 0;
    // The file ends where the text ends: a shorter rewrite of an existing file leaves none of the
    // old bytes behind it.
    if (std::fflush(file) != 0) return 0;
    const off_t end = ftello(file);
    if (end < 0 || ftruncate(fileno(file), end) != 0) return 0;
    if (length != nullptr) *length += static_cast<long>(n);
    return 1;
}

std::FILE *OpenRegularFile(const std::string &path, OSErr *status) {
    OSErr result = noErr;
    std::FILE *file = nullptr;
    // Opened without waiting, so that a pipe with no writer does not hold the open; then looked at.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (fd < 0) {
        result = errno == ENOENT || errno == ENOTDIR ? fnfErr : errno == EISDIR ? notAFileErr : ioErr;
    } else if (fstat(fd, &st) != 0) {
        result = ioErr;
    } else if (!S_ISREG(st.st_mode)) {
        result = notAFileErr;
    } else {
        const int flags = fcntl(fd, F_GETFL);
        if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        file = fdopen(fd, "rb");
        if (file == nullptr) result = ioErr;
    }
    if (file == nullptr && fd >= 0) close(fd);
    if (status != nullptr) *status = result;
    return file;
}

std::string NotReadableReason(const std::string &path, OSErr status) {
    switch (status) {
    case fnfErr:
        return path + " does not exist";
    case notAFileErr:
        return path + " is not a regular file";
    default:
        return path + " cannot be read";
    }
}

OSErr ReadWholeFile(const std::string &path, std::string &bytes, std::size_t maxBytes) {
    bytes.clear();
    OSErr opened = noErr;
    std::FILE *in = OpenRegularFile(path, &opened);
    if (in == nullptr) return opened == notAFileErr || opened == fnfErr ? fnfErr : ioErr;
    OSErr err = noErr;
    try {
        char chunk[65536];
        std::size_t got;
        while (err == noErr && (got = std::fread(chunk, 1, sizeof chunk, in)) > 0) {
            if (got > maxBytes - bytes.size())
                err = ioErr;
            else
                bytes.append(chunk, got);
        }
        if (err == noErr && std::ferror(in) != 0) err = ioErr;
    } catch (const std::bad_alloc &) {
        err = memFullErr;
    }
    std::fclose(in);
    if (err != noErr) bytes.clear();
    return err;
}

OSErr ReplaceFileThroughTemp(const std::string &target, const std::string &temp, const std::string &bytes) {
    // Only a regular file (or a new name) is replaced, never a folder, a device or a pipe.
    std::string followed;
    OSErr status = SaveFile_Target(target, &followed);
    if (status != noErr) return status == notAFileErr ? notAFileErr : ioErr;
    // The temporary file is made new, never through a link or into a pipe; a regular file an
    // earlier attempt left under its name is removed first.
    int fd = -1;
    for (int attempt = 0; attempt < 2 && fd < 0; ++attempt) {
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        struct stat st {};
        if (fd < 0 && errno == EEXIST && lstat(temp.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            unlink(temp.c_str());
        else if (fd < 0)
            break;
    }
    if (fd < 0) return ioErr;
    SaveFile_TrackTemp(temp);
    std::FILE *out = fdopen(fd, "wb");
    if (out == nullptr) close(fd);
    bool ok = out != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (out != nullptr) ok = (std::fclose(out) == 0) && ok;
    // What took the target's name meanwhile is replaced only when it is a regular file too.
    if (ok && SaveFile_Target(target, &followed) != noErr) ok = false;
    if (ok) ok = std::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) unlink(temp.c_str());
    SaveFile_UntrackTemp(temp);
    return ok ? noErr : ioErr;
}

OSErr EOL2DosFile(const std::string &path) {
    namespace fs = std::filesystem;
    // The file a link stands for is the one rewritten (the link stays); only a regular file is.
    std::string file;
    if (SaveFile_Target(path, &file) != noErr) return fnfErr;
    std::string text;
    const OSErr status = ReadWholeFile(file, text);
    if (status != noErr) return status;
    if (text.empty()) return noErr;

    std::string converted;
    converted.reserve(text.size() * 2);
    bool changed = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            converted += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            else
                changed = true;
        } else if (c == '\n') {
            converted += "\r\n";
            changed = true;
        } else {
            converted.push_back(c);
        }
    }
    if (!changed) return noErr;

    // A temporary file in the same folder, named after the current time, then renamed over the
    // original: the original stays whole until the converted text is safely on disk.
    const fs::path target(file);
    const long long seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    std::error_code ec;
    fs::path temp;
    for (int attempt = 0;; ++attempt) {
        temp = target.parent_path() /
               ("__" + std::to_string(seconds) + "_" + std::to_string(attempt) + "__##__");
        if (!fs::exists(temp, ec)) break;
        if (attempt > 1000) return ioErr;
    }
    return ReplaceFileThroughTemp(file, temp.string(), converted);
}
