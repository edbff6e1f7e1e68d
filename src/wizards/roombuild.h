// The room model builder: a rectangular floor centred on the origin, four walls, a roof of one of
// nine shapes (flat ceiling, single pitch, gable, barrel vault, cross vault, dome), optionally a
// working plane used as a measurement grid, and optionally a lattice of luminaires of up to two
// types with the tension cables of a cable system. The room and CIE wizards call it on an empty
// model (it numbers faces, points and objects from 1).
#pragma once

#include "elementi/worldpoints.h"
#include "wizards/roadgrid.h"

#include <cstdint>
#include <string>

struct SORG;

// Roof shape codes.
enum RoomRoof : int32_t {
    kRoofFlat = 0,
    kRoofPitchFront = 1, // high over the front wall, low over the back wall
    kRoofPitchLeft = 2,  // high over the left wall, low over the right wall
    kRoofGableX = 3,     // ridge along x
    kRoofGableY = 4,     // ridge along y
    kRoofBarrelX = 5,    // barrel vault spanning the width, running along x
    kRoofBarrelY = 6,    // barrel vault spanning the length, running along y
    kRoofCross = 7,
    kRoofDome = 8,
};

// Layers of what the builder makes.
inline constexpr int32_t kRoomLayerFloor = 0, kRoomLayerWalls = 1, kRoomLayerCeiling = 2,
                         kRoomLayerWorkPlane = 3, kRoomLayerLuminaires = 4, kRoomLayerCables = 5;

// Whether a room can be built: sizes above 0 and finite, a roof code 0..8, walls no higher than the
// room (and lower than it for every roof but the flat ceiling, whose walls reach the room height):
// a roof needs a rise H - w above 0, the barrel vault's radius divides by it. Otherwise false with
// the reason in *why (English, for messages and the command line).
bool Room_CheckSize(int32_t shape, float X, float Y, float H, float w, const char **why);

// Builds the room. shape 0..8, grid the calculation step in cm (0: ChooseGrid's proposal), X, Y, H
// the length, width and height, hw the working-plane height (not above 0: none), hl the luminaires'
// mounting height, w the wall height, the three colours (palette indices as floats), pair two
// consecutive luminaire records (type A, type B) or nullptr, columns and rows of the lattice and
// its spacings sx, sy (cm). 1 when built; 0 when the size is refused (Room_CheckSize, nothing
// built), or memory ran out or the vaulted roof's subdivisions need more points than the model
// holds (the object builder's note; what was built stays).
// Why BuildRoom gave 0 for a size it accepts, in English for messages and the command line.
inline std::string Room_NotBuiltText() {
    return "its faces and roof need more points than the model holds (" + std::to_string(kMaxWorldPoints) +
           "), or memory ran short";
}
int32_t BuildRoom(int32_t shape, int32_t grid, float X, float Y, float H, float hw, float hl, float w,
                  float ceilingColour, float wallColour, float floorColour, SORG *pair, int32_t columns,
                  int32_t rows, float sx, float sy);

// Places the lattice of luminaires of BuildRoom: columns x rows placements of the pair at the
// mounting height hl, spaced sx and sy (with the cable system's wires when type A is a cable
// luminaire). Returns the placements made; fewer than columns x rows when points or memory ran out.
int32_t Room_PlaceLuminaires(SORG *pair, int32_t columns, int32_t rows, float X, float Y, float hl, float sx,
                             float sy);
// The most world points the lattice adds beside its placements: the cable system's wires, four
// a row, when type A is a cable luminaire; 0 otherwise.
int64_t Room_CablePoints(const SORG &typeA, int32_t rows);

// The smallest grid step of a room, cm: the working plane takes half the floor's steps and its
// fine step is half of that again (each truncated), so a smaller step leaves a face a step of 0,
// which no calculation can lay out.
inline constexpr int32_t kRoomMinGrid = 4;
// A room's grid step as typed: Wizard_CheckGridStep from kRoomMinGrid.
inline bool Room_CheckGrid(double grid, std::string *why) {
    return Wizard_CheckGridStep(grid, kRoomMinGrid, why);
}
