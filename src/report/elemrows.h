// Element rows as text: one table row describing a face, hole, luminaire, object, line or
// polyline, for the report's element lists (RTF form) and the clipboard copy of a selected
// element (plain form). Names and texts are escaped in the RTF form (rtf.h).
#pragma once

#include "photometry/sorg.h"

#include <cstdint>
#include <string>

// Rows are not appended to a text that already holds more than this many characters.
inline constexpr std::size_t kElementTextLimit = 32000;

// Appends the row of element index of kind (1 face, 2 hole, 3 luminaire, 4 object, 6 line, 7
// polyline) to text; rtf selects the RTF form, language the report language of its texts. For kind
// 3, index -1, -2 or -3 describes luminaire record 0 under the label of the last luminaire row
// followed by "x", "y" or "o". Returns 1 when text already held more than kElementTextLimit
// characters (nothing appended), else 0; other kinds and indices outside their table append
// nothing.
int32_t Element2String(int32_t kind, int32_t index, std::string &text, int32_t rtf, int32_t language);

// The row of a luminaire record s whose first two aiming points are b0 and b1, labelled label
// (the report's mirrored copies; Element2String for the placed luminaires).
void SorgRow2String(const SORG &s, const Point3D &b0, const Point3D &b1, const std::string &label,
                    std::string &text, bool rtf, int32_t language);

// The label of luminaire i's row: its number and the letter of its model ("3B").
std::string SorgRowLabel(int32_t i);

// The name of layer n as the report shows it: the user's name when it differs from the default
// name of the layer in every language the program speaks, else the default name in the report
// language (a project made by the program in English reads "Pavimenti" in an Italian report). UTF-8.
std::string ReportLayerName(int32_t layer, int32_t language);

// The label of the last luminaire row (empty at start-up); for tests.
void ElementRows_Reset();
