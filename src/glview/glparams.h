// The OpenGL viewer's display settings: the four display bytes and the light and fog settings
// saved with the project. Byte 0 of myGLparam is the body-model switch: 0 draws the luminaires'
// body model files (and no aiming symbols) in the main views, non-zero draws the body box
// outlines with aiming symbols and no model files.
#pragma once

#include <cstdint>

extern uint8_t myGLparam[4];

// Light intensities and fog of the viewer.
extern float myGLdiffLight, myGLdirLight, myGLptLight, myGLspotLight, myGLdecayLight;
extern float myGLfogDensity, myGLfogStart;
extern int32_t myGLfogMode;

// Body boxes with aiming symbols (byte 0 = 1), the other bytes 0; the lights and fog at their
// start-up values.
void GLParams_Reset();
