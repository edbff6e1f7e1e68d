// Road glare from the results of a finished calculation: the threshold increment TI that the
// luminaires cause to a driver at an observer camera on a road face, with the glare constant that
// grows with the driver's age, and the average road luminance estimated from the road's
// illuminance. The road results, the glare table and the result table read them; neither changes
// the result grids.
#pragma once

#include "elementi/maincam.h"

#include <cstdint>

// The driver's age of road glare, years (the road wizard and the start-up preferences set it).
extern int32_t DriverAge;

// Angular band of the luminaires that count, degrees above the driver's line of sight.
inline constexpr double kTILowerDeg = 1.0;
inline constexpr double kTIUpperDeg = 20.0;

// The age factor of the veiling luminance: 9.86 (1 + (age / 66.4)^4).
double GlareAgeFactor(int32_t age);

// The mean road luminance of face `face` estimated from its illuminance, cd/m2: 0.2 / pi times
// the mean illuminance (Lux0 + Lux1) of the cells inside the face (FaceMask above 0). 0 for a
// face that is not a road (use 8 or 16), has no cell inside, or does not fit the result grids.
float CalAvgLuminanceFromE(int32_t face);

// The veiling luminance Lv (cd/m2) and threshold increment TI (percent) of observer camera cam
// on road face `face`, written into the camera; LumMed becomes CalAvgLuminanceFromE(face).
// Every visible luminaire and its mirror copies whose elevation above the eye, looking along +x,
// lies within 1 .. 20 degrees adds k E_v / theta^2 (E_v = I cos(theta) / d^2, I the intensity
// towards the eye without the maintenance factor, d in metres, at least 0.01). TI is
// 95 Lv / LumMed^1.05 when LumMed > 5, else 65 Lv / LumMed^0.8; 0 when LumMed is 0 (no road
// luminance to be veiled). Positions are taken at the graphic scale GScale. Returns the number of
// luminaire copies that contributed.
int32_t CalGlareTI(int32_t face, CAMR *cam);

// The start-up value of the driver's age, 23 years.
void RoadGlare_Reset();
