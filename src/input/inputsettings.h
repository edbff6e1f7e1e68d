// The input settings that projects store: the 3D cursor's snap settings, group mode and the zone
// mask.
#pragma once

#include <cstdint>

extern int32_t snapON;    // which snap step the 3D cursor uses
extern float snap[2];     // fine snap step and grid spacing, cm
extern int32_t AutoSnap;  // snap to points
extern int32_t grupON;    // group mode
extern uint8_t MZone[32]; // zone visibility mask, 256 bits, the form of MLyer

// Snap step 0 of 1 cm on a 100 cm grid, snap to points, no group mode, every zone visible.
void InputSettings_Reset();
