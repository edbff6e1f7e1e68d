// Stand-in view settings.
#include "view/viewsettings_standin.h"

float DeltaZoom = 0;
float Delta_Eye = 0;
float Delta_Rot = 0;
float DeltaTime = 0;
float DeltaScrl = 0;
int32_t AutoRegen = 0;
float scale4copy = 1;
int32_t Grid = 0;
float GridR[4] = {};
int32_t GridColor = 0;

void ViewSettings_StandinReset() {
    DeltaZoom = Delta_Eye = Delta_Rot = DeltaTime = DeltaScrl = 0;
    AutoRegen = 0;
    scale4copy = 1;
    Grid = 0;
    for (float &g : GridR)
        g = 0;
    GridColor = 0;
}
