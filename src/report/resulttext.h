// The results of one surface as a tab-separated plain-text table: the cell values of a face, or
// of the mini-faces of an object, on one side, for every quantity the value-label display asks for
// (word 2 of ModeMap). For the clipboard copy and the text export of the result view.
#pragma once

#include <cstdint>
#include <string>

// Pieces are appended only while the buffer stays below this many bytes.
inline constexpr std::size_t kResultTextLimit = 32000;

// Appends the table of face index (kind 1) or object index (any other kind), side 0 (upper) or
// other (lower), in report language language, to buffer. Returns 0.
int32_t IResult2String(int32_t kind, int32_t index, int32_t side, std::string &buffer, int32_t language);

// A localized title that may hold one integer conversion ("%d" or "%ld"): the conversion replaced
// by number, "%%" by '%'; the text is never used as a format.
std::string FillNumberConversion(const std::string &text, int32_t number);
