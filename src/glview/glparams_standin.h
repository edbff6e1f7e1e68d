// Stand-in for the OpenGL viewer's display settings until the viewer exists: the four display
// bytes saved with the project, and the light and fog settings start-up reads from the
// preferences. Byte 0 is the body-model switch: 0 draws the luminaires' body
// model files (and no aiming symbols) in the main views, non-zero draws the body box outlines
// with aiming symbols and no model files. Replace with the viewer's own definition; keep the name.
#pragma once

#include <cstdint>

extern uint8_t myGLparam[4];

extern float myGLdiffLight;  // diffuse light
extern float myGLdirLight;   // directional light
extern float myGLptLight;    // point lights
extern float myGLspotLight;  // spot lights
extern float myGLdecayLight; // decay of the spot lights
extern float myGLfogDensity;
extern float myGLfogStart;
extern int32_t myGLfogMode;

// Body boxes with aiming symbols (byte 0 = 1), the other bytes 0; lights and fog 0.
void GLParams_StandinReset();
