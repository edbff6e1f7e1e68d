// Stand-in calculation settings.
#include "calc/calcsettings_standin.h"

int32_t Prec4Sorg[5] = {};
float Step4Sorg[3] = {};
int32_t NoShadows = 0;
float GRmult = 1;
int32_t DriverAge = 0;
float Qo[8] = {0.10f, 0.07f, 0.07f};

void CalcSettings_StandinReset() {
    for (int32_t &p : Prec4Sorg)
        p = 0;
    for (float &s : Step4Sorg)
        s = 0;
    NoShadows = 0;
    GRmult = 1;
    DriverAge = 0;
    const float q0[8] = {0.10f, 0.07f, 0.07f, 0, 0, 0, 0, 0};
    for (int k = 0; k < 8; ++k)
        Qo[k] = q0[k];
}
