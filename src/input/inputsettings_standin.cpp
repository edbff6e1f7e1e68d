// Stand-in snap settings.
#include "input/inputsettings_standin.h"

float snap[2] = {};
int32_t snapON = 0;
int32_t AutoSnap = 0;

void InputSettings_StandinReset() {
    snap[0] = snap[1] = 0;
    snapON = 0;
    AutoSnap = 0;
}
