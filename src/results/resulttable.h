// The result table: the statistics of the cells the result probe gathered, as a few monospaced
// lines stacked in the prompt strip at the bottom of the view (captions in black, values in red)
// and as tab-separated text with units for the clipboard. One layout for calculation grids, one for
// road surfaces (a line pair for every two observer cameras) and one for ordinary surfaces; and the
// whole-road table of a road face's road figures.
//
// The lines and the text are built first (BuildResultTable, BuildWholeRoadTable) and then drawn and
// copied (DrawResultTable); both grow as needed, whatever the number of observers and the length of
// the localized texts.
#pragma once

#include "results/road.h"
#include "results/statistics.h"

#include <cstdint>
#include <string>
#include <vector>

struct ResultTableLine {
    std::string text; // UTF-8
    bool red = false; // a value line; captions are black
};

struct ResultTable {
    // lines[n] is line n of the prompt strip: line 0 at the bottom, each further line 12 pixels up;
    // a line with no text is not drawn (a road without observers leaves line 0 alone).
    std::vector<ResultTableLine> lines;
    // The clipboard text (UTF-8), lines separated by "\r", numbers with the user's decimal separator.
    std::string clipboard;
};

// The table of a record filled with `cells` cells of a surface of face use `use`; reflectance is
// that of the evaluated side (ordinary surfaces), axes the lane-axis list of the picked rectangle
// (road surfaces; null or empty: the longitudinal figure comes from the cells themselves). Sets
// LumMed, LumMin, LumMax for road and ordinary surfaces and, on a road, every observer camera's TI
// on the first selected face. Nothing is built with fewer than one cell.
void BuildResultTable(int32_t use, const ResultArray &stats, int32_t cells, float reflectance,
                      const std::vector<RoadLaneAxis> *axes, ResultTable *out);

// The whole-road table of road face `face` from its road figures (ResultValue_RoadCalc), under a
// caption naming the cells they are of; false (nothing built) when the face has none.
bool BuildWholeRoadTable(int32_t face, ResultTable *out);

// Puts a caption line (black) above the table's lines and before its clipboard text, saying what
// the figures are of.
void AddResultTableCaption(ResultTable *table, const std::string &caption);
// The caption of a pick of part of a road: which cells its figures are of (`cells` of them, the
// side bands' among them), that they are not the road figures, and how to get those.
std::string RoadPickCaption(int32_t cells);

// Draws the lines in the prompt strip of the current canvas (the band of line n: 13 pixels high,
// its bottom one pixel below the view rectangle's bottom, raised 12 pixels per line; erased to
// white, framed, the text left-aligned in the condensed monospaced font), replays the cached
// result picture first when there is one, and puts the clipboard text on the clipboard. The
// canvas's font and pen colour are left as the view's.
void DrawResultTable(const ResultTable &table);
// Draws one line of text (UTF-8) in the bottom band of the prompt strip as the tables draw theirs,
// over what the current canvas shows (no picture replayed, nothing put on the clipboard): the
// probe's prompt, which says how to pick.
void DrawResultPrompt(const std::string &text);

// A value with the decimals of the tables' number format (0 above 10, 1 above 1, else 2) right
// aligned in width characters.
std::string ResultTableNumber(float v, int width);
// The user's decimal separator put into every decimal number of text (a point between two
// digits); other points are left alone.
std::string ResultTableDecimalSeparator(std::string text, char separator);
