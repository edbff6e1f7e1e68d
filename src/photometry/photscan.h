// The number scanner shared by the photometric readers: numbers separated by blanks, tabs,
// commas or line ends, from the current position of a PhotText. A line that starts with a NUL or
// a non-ASCII byte is passed over, as the header readers do.
#pragma once

#include "photometry/phottext.h"

#include <string_view>

// Largest magnitude of a number in a photometric file; anything larger is taken for damage.
inline constexpr double kPhotMaxMagnitude = 1.0e12;

// The next token of the value stream; false at the end of the text.
bool PhotScan_Token(PhotText *t, std::string_view *tok);
// The token as a number: optional sign, digits, '.', exponent; nothing else, and not beyond
// kPhotMaxMagnitude.
bool PhotScan_Number(std::string_view tok, double *out);
// A number at the start of a text (leading blanks skipped, a decimal comma accepted, anything
// after the number ignored); 0 when the text starts with no number. EULUMDAT lines hold one
// value each and are read this way.
double PhotScan_Leading(const char *text);
