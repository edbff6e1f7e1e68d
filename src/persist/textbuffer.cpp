// The text output buffer of the plain-text writers.
#include "persist/textbuffer.h"

#include "platform/qdtypes.h"
#include "support/savefile.h"
#include "support/strings.h"

#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstring>

namespace {

bool isFieldEnd(char c) {
    return c == '\t' || c == '\r' || c == '\n' || c == '\0';
}

bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// True when s[0..n) is a decimal number: sign, digits with one point, optional exponent.
bool isNumber(const char *s, std::size_t n) {
    std::size_t i = 0;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < n && isDigit(s[i]))
        ++i, ++digits;
    if (i < n && s[i] == '.') ++i;
    while (i < n && isDigit(s[i]))
        ++i, ++digits;
    if (digits == 0) return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t expDigits = 0;
        while (i < n && isDigit(s[i]))
            ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    return i == n;
}

OSErr writeBytes(const char *data, std::size_t n, std::FILE *fork) {
    if (n == 0) return noErr;
    if (!fork) return ioErr;
    return std::fwrite(data, 1, n, fork) == n ? noErr : SaveFile_StatusOfErrno(errno);
}

} // namespace

void TEXT_localiseNumbers(char *s, std::size_t n, char sep) {
    if (sep == '.') return;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= n; ++i) {
        if (i < n && !isFieldEnd(s[i])) continue;
        const std::size_t len = i - start;
        if (len > 0 && isNumber(s + start, len)) {
            char *point = static_cast<char *>(std::memchr(s + start, '.', len));
            if (point) *point = sep;
        }
        start = i + 1;
    }
}

namespace {

// Appends the text, or writes buffer and text out; the text is already in its final form.
int32_t saveText(int16_t flush, char *text, char *buffer, uint32_t *length, std::FILE *fork) {
    const std::size_t n = std::strlen(text);
    if (flush == 0 && *length + n <= kTextBufferSize - 1) {
        std::memcpy(buffer + *length, text, n + 1);
        *length += static_cast<uint32_t>(n);
        return noErr;
    }

    OSErr status = writeBytes(buffer, *length, fork);
    const OSErr textStatus = writeBytes(text, n, fork);
    if (status == noErr) status = textStatus;
    text[0] = '\0';
    buffer[0] = '\0';
    *length = 0;
    return status;
}

} // namespace

int32_t TEXT_saveToStringOrFile(int16_t flush, char *text, char *buffer, uint32_t *length, std::FILE *fork) {
    // Each text gets its separators as it comes in, so the buffer only ever holds finished bytes
    // and verbatim texts (names that look like numbers) can share it.
    TEXT_localiseNumbers(text, std::strlen(text), decimalPoint);
    return saveText(flush, text, buffer, length, fork);
}

int32_t TEXT_saveVerbatim(int16_t flush, char *text, char *buffer, uint32_t *length, std::FILE *fork) {
    return saveText(flush, text, buffer, length, fork);
}
