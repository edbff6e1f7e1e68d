// Pictures into the model: the extent a picture really draws on (LimitsPICT) and the explode of a
// picture into elements (ExplodePICT): lines become lines, framed rectangles and closed polygons
// faces, open polygons polylines, framed ovals elliptic polylines, in the XY plane of the user
// frame World, one picture point pict2qrvl centimetres, the picture's y axis turned upwards and
// its frame centred on World's origin.
#pragma once

#include "platform/qdtypes.h"

#include <cstdint>
#include <string>
#include <vector>

// Model centimetres per picture point.
inline constexpr float pict2qrvl = 0.3518058f;

// The drawn extent of the picture (its bytes without the file header), widened by margin on every
// side, into *out: lines, framed rectangles, polygons and texts count. 1 when nothing counted was
// drawn (the extent keeps its start value, an inverted rectangle), else 0. An empty picture gives
// (0, 0, 0, 0) and 0.
int32_t LimitsPICT(const std::vector<uint8_t> &picture, Rect *out, int16_t margin);

// What an explode made.
struct PictExplodeSummary {
    int32_t lines = 0, faces = 0, polylines = 0;
    int32_t split = 0; // polygons of more points than a polyline holds, split into several polylines
};

// Appends the picture's elements (the caller has taken the undo snapshot), then removes the lines
// that merely repeat a polyline's segment. A polygon of more than 95 points, open or closed, is
// split into polylines that meet end to end (counted in split) instead of being cut.
PictExplodeSummary ExplodePICT(const std::vector<uint8_t> &picture);

// Deletes every line whose ends lie within 2 cm of the ends of a polyline segment (either way).
void DeleteOverlappedLines();

// The text a drawn photometric diagram writes, read while its picture plays: single characters
// (a text drawn a letter at a time) collect one after the other, MyTextNChar counting them; a
// longer text replaces what was collected. At most 255 characters. After each text photoScale
// becomes the number the collected text forms (a decimal comma read as a point; 0 without a
// number or for a number too large for a float).
extern int32_t MyTextNChar;
void MyText(const std::string &text);
// Empties the collected text and sets MyTextNChar to 0 (before a picture plays).
void MyText_Start();
