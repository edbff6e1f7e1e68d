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
// most (kPhotMaxMagnitude unless told).
bool PhotScan_Number(std::string_view tok, double *out, double most = kPhotMaxMagnitude);
// A line that holds one number and nothing else (blanks around it allowed, a decimal comma read
// as a point); false for an empty line, a word, "nan", "inf" or a number followed by anything.
bool PhotScan_Line(const char *text, double *out, double most = kPhotMaxMagnitude);
