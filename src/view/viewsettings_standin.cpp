// Stand-in view settings with their start-up values.
#include "view/viewsettings_standin.h"

float SezMax, SezMin, DeltaScrl, Delta_Rot, DeltaZoom, Delta_Eye, DeltaTime;
int32_t AutoRegen, Grid, GridColor;
float GridR[4];
float scale4copy;
int32_t beamViewNref;
uint32_t beamViewFlag;
Rect beamViewRect;
int16_t beamViewStep[2], beamViewElem[2], beamViewAngle[2];
ScrollControl Hscr, Vscr, Sscr;

namespace {
struct Init {
    Init() { ViewSettings_StandinReset(); }
} init;
} // namespace

void ViewSettings_StandinReset() {
    SezMax = 32767.0f;
    SezMin = -32767.0f;
    DeltaScrl = 20.0f;
    Delta_Rot = 15.0f;
    DeltaZoom = 1.25f;
    Delta_Eye = 100.0f;
    DeltaTime = 0.0f;
    AutoRegen = 1;
    Grid = 0;
    scale4copy = 1.0f;
    GridColor = 250;
    GridR[0] = GridR[1] = -1000.0f;
    GridR[2] = GridR[3] = 1000.0f;
    beamViewNref = 0;
    beamViewFlag = 0;
    beamViewRect = Rect{0, 0, 180, 360};
    beamViewStep[0] = beamViewStep[1] = 1;
    beamViewElem[0] = beamViewElem[1] = 0;
    beamViewAngle[0] = 180;
    beamViewAngle[1] = 0;
    Hscr = ScrollControl{0, -32767, 32767};
    Vscr = ScrollControl{0, -32767, 32767};
    Sscr = ScrollControl{0, 0, 1000};
}
