// The reference grid of the 3D view: the construction grid on the plane of the current user
// coordinate system, the global axes at the global origin (or a small axes icon in the view's
// corner when the origin is out of sight) and the axes of a user coordinate system other than the
// world frame. Griglia draws in the pixel model on the current canvas (the window and the cached
// picture); qzDrawGrid is its vector twin for the PDF copy, on a canvas's path model.
//
// Both need the view prepared: thePort3D's 3D window derived (Set3DSpace) and ViewUCS current.
#pragma once

#include <cstdint>

namespace platform {
class Canvas;
}

// The construction grid's settings (start-up reads them, the grid dialog edits them, projects store
// them): grid lines shown, their extent on the user coordinate system's plane and their colour.
extern int32_t Grid;      // 0 no grid lines
extern float GridR[4];    // smallest x, smallest y, largest x, largest y, cm
extern int32_t GridColor; // palette index of the grid lines and of the sun symbol

// Most grid lines drawn in one direction; a grid that would need more (a spacing far finer than
// its extent) draws no lines in that direction, its axes still.
inline constexpr int32_t kMaxGridLines = 5000;

// grid 0: axes only; 1 or more: every line at the grid spacing snap[1]; -1 or less: every fifth
// line. The axes and icons are drawn in every case. ViewUCS is borrowed and restored.
void Griglia(int32_t grid);
void qzDrawGrid(platform::Canvas &context, int32_t grid);

// No grid lines, extent -1000 .. 1000 cm both ways, palette grey 250.
void Grid_Reset();
