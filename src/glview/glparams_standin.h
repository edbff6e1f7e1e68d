// Stand-in for the OpenGL viewer's display settings until the viewer exists: the four display
// bytes saved with the project. Byte 0 is the body-model switch: 0 draws the luminaires' body
// model files (and no aiming symbols) in the main views, non-zero draws the body box outlines
// with aiming symbols and no model files. Replace with the viewer's own definition; keep the name.
#pragma once

#include <cstdint>

extern uint8_t myGLparam[4];

// Body boxes with aiming symbols (byte 0 = 1), the other bytes 0.
void GLParams_StandinReset();
