// Stand-in result display settings.
#include "results/display_standin.h"

float Saturation = 1;
float Treshold = 0;
int32_t TrshColor = 0;
int32_t EyeFilter = 0;
int32_t curveNume = 0;
float curveMin = 0;
float curveMax = 0;
int16_t CurvSpOrd = 0;
int16_t CurvSpPts = 0;
int32_t CurvColor = 0;
int32_t ValuColor = 0;

void ResultDisplay_StandinReset() {
    Saturation = 1;
    Treshold = 0;
    TrshColor = EyeFilter = curveNume = 0;
    curveMin = curveMax = 0;
    CurvSpOrd = CurvSpPts = 0;
    CurvColor = ValuColor = 0;
}
