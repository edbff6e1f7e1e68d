// The floor of the model as the bill of materials reads it for the power per unit area.
//
// Faces are two-sided, so which way a face's normal points says nothing about floor or ceiling:
// a ceiling drawn as a copy of the floor faces up as the floor does. A face is floor when it is a
// surface one walks or drives on (use ordinary, playing field or road), lies horizontal (its plane
// within kFloorMostTiltDegrees of level, either side up), and no other such face lies lower under
// any part of it (their outlines seen from above overlap). So the lowest horizontal surface of each
// space counts, and the ceilings, roofs, table tops and raised decks drawn above a floor do not;
// calculation grids, mirrors and translucent panes never do. Openings are not subtracted.
#pragma once

#include <cstdint>
#include <vector>

// Largest tilt of a floor from level, degrees (a ramp counts, a pitched roof over nothing does).
inline constexpr double kFloorMostTiltDegrees = 30.0;
// A face counts as lower than another when its mean height is lower by more than this, cm.
inline constexpr double kFloorLevelTolerance = 1.0;

// The numbers of the floor faces, ascending.
std::vector<int32_t> FloorFaces();
// Their area, cm2 (each face's outline in its plane).
double FloorAreaCm2();
// The calculated road surface among the floor faces: each road face (either reflection table) less
// its openings (the side bands a road model cuts out of its face), cm2; 0 without a road face.
double RoadSurfaceAreaCm2();
