// Stand-in for the view settings that projects store and start-up reads, until view navigation
// defines them: the navigation steps, the redraw after navigation and the enlargement of copied
// pictures. Replace with the view module's own definitions; keep the names.
#pragma once

#include <cstdint>

extern float DeltaScrl;   // scroll step, pixels
extern float Delta_Rot;   // rotation step, degrees
extern float DeltaZoom;   // zoom factor of one step
extern float Delta_Eye;   // eye-distance step
extern float DeltaTime;   // pause between live preview steps
extern int32_t AutoRegen; // full redraw after each navigation step
extern float scale4copy;  // enlargement of copied pictures

void ViewSettings_StandinReset();
