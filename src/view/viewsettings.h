// The view settings that projects store and start-up reads: the navigation steps, the redraw after
// navigation and the enlargement of copied pictures.
#pragma once

#include <cstdint>

extern float DeltaScrl;   // scroll step, pixels
extern float Delta_Rot;   // rotation step, degrees
extern float DeltaZoom;   // zoom factor of one step
extern float Delta_Eye;   // eye-distance step
extern float DeltaTime;   // pause between live preview steps
extern int32_t AutoRegen; // full redraw after each navigation step
extern float scale4copy;  // enlargement of copied pictures

// Scroll 20 pixels, rotate 15 degrees, zoom 1.25, eye step 100, no pause, full redraw, copies 1:1.
void ViewSettings_Reset();
