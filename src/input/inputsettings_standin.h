// Stand-in for the snap settings of the 3D cursor, until interactive input defines them. Replace
// with the input module's own definitions; keep the names.
#pragma once

extern float snap[2]; // [0] fine snap step, [1] grid spacing, cm

// Snap step 10 cm, grid spacing 100 cm.
void InputSettings_StandinReset();
