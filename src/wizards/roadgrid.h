// The two services every wizard that builds a model from parameters shares: the road markings of a
// straight carriageway (Road_BuildAxes) and the calculation-grid spacings of a face chosen from a
// lighting standard, a lane count and the size of the space (ChooseGrid). Both work on the global
// element tables and keep nothing of their own. Called by the road, room, CIE and area builders
// (and by the tunnel builder).
#pragma once

#include <cstdint>
#include <string>

struct FACE;

// Palette entries the builders colour their elements with.
inline constexpr int32_t whitePalCol = 0;
inline constexpr int32_t yellowPalCol = 6;
inline constexpr int32_t cyanPalCol = 181;
inline constexpr int32_t redPalCol = 215;
inline constexpr int32_t greenPalCol = 225;
inline constexpr int32_t bluePalCol = 235;
inline constexpr int32_t blackPalCol = 255;

// Appends the markings of a carriageway of `lanes` lanes of `laneW` cm along the world x axis,
// centred on y = 0, over x = -length/2 .. length/2, one centimetre above the road plane: from the
// -y side an edge line when bandLow > 0, then for each lane its axis (type 3, yellow) and the
// separation to the next lane (black), and an edge line when bandHigh > 0 (cyan). Each line has two
// new points of its own. Nothing is added when the line or point table cannot grow. A lane count
// below 1 draws nothing.
void Road_BuildAxes(int16_t lanes, float laneW, float length, float bandHigh, float bandLow);

// Sets face->grid0 and face->grid1 (cm) for a face of the given length (along its x axis), width
// and height: standard 1 (five points across each lane, at most 5000 / 9 cm along), standards 2
// and 3 (three across a lane, at most 3000 / 10 along), otherwise square cells from the largest
// dimension. For a standard of 1 or more the grid is rectangular (grid1 negated) and with an odd
// lane count the face frame's origin moves half a cross step toward -y, so that a row of cell
// centres runs on the road axis. Both steps are at least 1 cm in size.
void ChooseGrid(float length, float width, float height, int32_t standard, int32_t lanes, FACE *face);

// Fits the grid ChooseGrid gave a road face to the calculated span and the carriageway, so that
// the cells the road figures count cover both. The steps in force (the rectangular pair, or the
// square step GridRes selects) are the guide: along the face's x axis whole cells of about that
// step tile `length` (Road_CellsAlong, a centimetre of overrun allowed, which keeps the end cells
// whole for the coverage test), centred on the face frame's origin x as the span is; across, as
// many rows as the cross step asks for (rounded: three or five a lane for the standards) tile
// `across`, centred on `centreY`. With `banded` (side bands as opaque holes beyond the
// carriageway) the rows stay inside the carriageway, half a centimetre or more from each edge,
// since a cell with a corner on a side band is a cell of the band and drops out of the road
// figures; otherwise they tile `across` as the cells along do. The face gets the rectangular grid
// (grid1 negated) and the frame origin that puts cell boundaries on the ends of both extents (a
// square cell cannot fit both).
void Road_FitGrid(FACE *face, float length, float across, float centreY, bool banded);

// The count and the whole-centimetre step of cells tiling `extent` cm with cells of about
// `wanted` cm: the fewest cells, from extent / wanted rounded to three times as many, whose steps
// rounded up to whole centimetres overrun the extent by at most `overrun` cm in all; without one,
// that first count with its step rounded up. Both at least 1.
struct RoadCells {
    int32_t count;
    int32_t step;
};
RoadCells Road_CellsAlong(double extent, int32_t wanted, double overrun);

// The coarse step (grid0, cm) ChooseGrid gives a space of that size without a standard or lanes:
// what the room, CIE and area dialogs propose in their grid field.
int32_t ChooseGrid_Proposal(float length, float width, float height);

// A grid step typed for a wizard's faces, cm: 0 (the step ChooseGrid proposes) or a whole number
// from least to kMaxGridStep, least being the step below which a face the wizard derives from it
// would get a step of 0. Otherwise false with "must be ..." and the bounds in *why.
bool Wizard_CheckGridStep(double grid, int32_t least, std::string *why);
