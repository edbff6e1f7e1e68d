// Stand-in for the view settings that start-up reads from the preferences, until the view
// rendering defines them: the navigation steps, the redraw after navigation, the enlargement of
// copied pictures and the construction grid. Replace with the view module's own definitions; keep
// the names.
#pragma once

#include <cstdint>

extern float DeltaZoom;   // zoom increment of one step
extern float Delta_Eye;   // eye-distance step
extern float Delta_Rot;   // rotation step, degrees
extern float DeltaTime;   // pause between live preview steps, ticks
extern float DeltaScrl;   // scroll step
extern int32_t AutoRegen; // full redraw after each navigation step
extern float scale4copy;  // enlargement of copied pictures
extern int32_t Grid;      // grid lines shown
extern float GridR[4];    // grid extent: smallest x, y, largest x, y, cm
extern int32_t GridColor; // palette index of the grid

// Zeros, scale4copy 1.
void ViewSettings_StandinReset();
