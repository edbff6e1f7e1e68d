// Stand-in result display settings with their start-up values.
#include "results/display_standin.h"

// Defines the display settings as plain globals; a file-scope object fills them through the reset
// during static initialisation, and calling the reset again puts the same values back, overwriting
// any changes.
uint32_t ModeMap[3];
int16_t CurvSpOrd, CurvSpPts;
float curveMin, curveMax;
int32_t curveNume;
float Saturation, Treshold;
int32_t TrshColor, CurvColor, ValuColor;

namespace {
struct Init {
    Init() { ResultDisplay_StandinReset(); }
} init;
} // namespace

void ResultDisplay_StandinReset() {
    ModeMap[0] = 1;
    ModeMap[1] = ModeMap[2] = 16;
    CurvSpOrd = 4;
    CurvSpPts = 5;
    curveMin = 0.0f;
    curveMax = 1000.0f;
    curveNume = 10;
    Saturation = 1.0f;
    Treshold = 0.0f;
    TrshColor = 0;
    CurvColor = 255;
    ValuColor = 255;
}
