// Stand-in for the snap settings of the 3D cursor, until interactive input defines them. Replace
// with the input module's own definitions; keep the names.
#pragma once

#include <cstdint>

extern float snap[2];    // [0] fine snap step, [1] grid spacing, cm
extern int32_t snapON;   // which snap entry the cursor uses
extern int32_t AutoSnap; // snap to points

// Zeros.
void InputSettings_StandinReset();
