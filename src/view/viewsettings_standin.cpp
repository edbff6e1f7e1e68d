// Stand-in view settings with their start-up values.
#include "view/viewsettings.h"

// Defines the view settings as globals and fills them during static initialisation through a
// file-scope object; calling the reset again restores the same values.
float DeltaScrl, Delta_Rot, DeltaZoom, Delta_Eye, DeltaTime;
int32_t AutoRegen;
float scale4copy;

namespace {
struct Init {
    Init() { ViewSettings_Reset(); }
} init;
} // namespace

void ViewSettings_Reset() {
    DeltaScrl = 20.0f;
    Delta_Rot = 15.0f;
    DeltaZoom = 1.25f;
    Delta_Eye = 100.0f;
    DeltaTime = 0.0f;
    AutoRegen = 1;
    scale4copy = 1.0f;
}
