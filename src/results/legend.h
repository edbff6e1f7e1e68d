// The false-colour legend: a row of framed boxes, one per colour of the chosen spectrum that the
// colour map uses, each labelled with the range of values it stands for, from the box of the
// values at or below Treshold to the box of those above Saturation. The painted 3D view draws it
// at the top left of the view; the result view of one surface under its drawing.
#pragma once

#include "fGraf3D/3d.h"

#include <string>
#include <vector>

// One box of the legend: its text and its entry in the spectrum tables (spectreMap included).
struct LegendBox {
    std::string text;
    int32_t colourEntry;
};

// The boxes in drawing order: "≤ T", the n range boxes "a-b" (5 for the spectrum at 22, else 6),
// "> S", with Treshold and Saturation as they are stored (whole numbers, cut towards zero).
std::vector<LegendBox> FalseColorLegendBoxes();

// Draws the legend on the current canvas; nothing without results (NReflex 0). bounds, when not
// null, are the minimum and maximum corner of what the calling view drew (in the frame of the
// view port): the row then starts under the drawing's left edge, five pixels below the line of
// its scale text; without bounds it starts at the top left corner of the view (LeftEdge, 0). With
// the OpenGL viewer open (View bit 0x40) the boxes stand in a column from the window's left edge.
void FalseColorMap(const Point3D *bounds);
