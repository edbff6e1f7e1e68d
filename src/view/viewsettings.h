// The view settings that projects store and start-up reads: the navigation steps, the redraw after
// navigation and the enlargement of copied pictures.
#pragma once

#include <cstdint>

extern float DeltaScrl;   // scroll step, pixels
extern float Delta_Rot;   // rotation step, degrees
extern float DeltaZoom;   // zoom step: zoom in by 1 + DeltaZoom, out by 1 - DeltaZoom
extern float Delta_Eye;   // eye-distance step
extern float DeltaTime;   // pause after a thumb move, ticks (1/60 s)
extern int32_t AutoRegen; // full redraw after each navigation step
extern float scale4copy;  // enlargement of copied pictures

// Defined with the other 3D-view settings that start-up reads (shell/viewprefs.cpp).
// Scroll 20 pixels, rotate 15 degrees, zoom step 1.25, eye step 100, no pause, full redraw,
// copies 1:1.
void ViewSettings_Reset();
