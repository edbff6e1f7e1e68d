// Stand-in snap settings.
#include "input/inputsettings_standin.h"

float snap[2] = {10.0f, 100.0f};

void InputSettings_StandinReset() {
    snap[0] = 10.0f;
    snap[1] = 100.0f;
}
