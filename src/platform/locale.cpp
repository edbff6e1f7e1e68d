/*
 * Reduces the system locale's separators to one 8-bit character each: no-break and thin spaces
 * become a blank, and other non-ASCII characters become '.' for decimals or a blank for thousands.
 */
#include "platform/locale.h"

#include <QLocale>

namespace platform {
namespace {
char toEightBit(QChar c, char fallback) {
    const char16_t u = c.unicode();
    if (u == 0) return '\0';
    if (u < 0x80) return static_cast<char>(u);
    if (u == 0x00A0 || u == 0x202F || u == 0x2009) return ' ';
    return fallback;
}
} // namespace

char localeDecimalPoint() {
    const QString s = QLocale::system().decimalPoint();
    return s.isEmpty() ? '.' : toEightBit(s.at(0), '.');
}

char localeThousandSeparator() {
    const QString s = QLocale::system().groupSeparator();
    return s.isEmpty() ? '\0' : toEightBit(s.at(0), ' ');
}

} // namespace platform
