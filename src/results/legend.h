// The false-colour legend: a row of framed boxes, one per colour of the chosen spectrum that the
// colour map uses, each labelled with the range of values it stands for, from the box of the
// values at or below Treshold to the box of those above Saturation. The painted 3D view draws it
// at the top left of the view; the result view of one surface under its drawing.
#pragma once

#include "fGraf3D/3d.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class Canvas;
}

// One box of the legend: its text and its entry in the spectrum tables (spectreMap included).
struct LegendBox {
    std::string text;
    int32_t colourEntry;
};

// The boxes in drawing order: "≤ T", the n range boxes "a-b" (5 for the spectrum at 22, else 6),
// "> S", with Treshold and Saturation as they are stored, cut towards zero. The numbers are whole
// while a range box spans one unit or more; a narrower scale (a road lit to about 1 lux) shows as
// many decimals as its step needs, each range starting one unit of the last decimal above the end
// of the one before, so that the boxes still say their ranges (0.1-0.2, 0.3-0.4 ... > 1.3).
std::vector<LegendBox> FalseColorLegendBoxes();

// The decimals the legends show for the scale Treshold..Saturation cut into `boxes` ranges: 0
// for a step of one unit or more (or none), else the fewest that make the step at least one unit
// of the last decimal (at most 4).
int32_t LegendDecimals(int32_t boxes);
// A value of the legends with `decimals` decimals, cut towards zero (a value that is not a
// number shows 0).
std::string LegendNumber(float value, int32_t decimals);

// Draws the legend on the current canvas; nothing without results (NReflex 0). bounds, when not
// null, are the minimum and maximum corner of what the calling view drew (in the frame of the
// view port): the row then starts under the drawing's left edge, five pixels below the line of
// its scale text; without bounds it starts at the top left corner of the view (LeftEdge, 0). With
// the OpenGL viewer open (View bit 0x40) the boxes stand in a column from the window's left edge.
void FalseColorMap(const Point3D *bounds);
// The window rectangle the legend of the last result view took (FalseColorMap with bounds), so
// that what is drawn over the view later (the probe's table) can stand beside it; empty when that
// view drew no legend.
Rect ResultLegendFrame();
// Forgets the frame: a result view about to be drawn has no legend yet.
void ForgetResultLegendFrame();
// The note that the results cover only the elements that were selected when they were calculated
// (CalcResults_Partial): the others show no light because they were not calculated. Empty without
// results or when they cover the model.
std::string PartialResultsNote();
// Draws the note of partial results at the top left of the painted 3D view, black on a white
// box, under the false-colour legend row when belowLegend; nothing without partial results.
void DrawPartialResultsNote(bool belowLegend);

// The same legend on the path model of a canvas (the vector page): unfilled boxes half a box right
// of and below those of FalseColorMap, each text in its spectrum colour in the small font of the
// vector drawing, centred in its box, the box stroked in black; the canvas's path state is saved
// and restored.
void qzFalseColorMap(platform::Canvas &context, const Point3D *bounds);
