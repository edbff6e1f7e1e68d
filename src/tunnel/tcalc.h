// The tunnel luminance calculation: from the traffic, site and tunnel parameters of a tunnel
// definition, the stopping distance, the veiling luminances, the threshold luminance, the length of
// the transition zone and the staircase of required luminances of the lighting sections. The
// dialog, the optimiser, the reports and the headless `tunnel` command call it; results go into
// the definition. Inputs outside the method's domain (a speed of 0, a transition end at or above
// the start of the transition curve or below the interior luminance, sections out of range) are
// refused and change nothing, so a definition never holds an infinite or undefined luminance or
// distance, nor a required curve that dips under the interior level. A tunnel lit by its permanent
// lighting alone needs no transition: it is calculated with an empty transition zone (length 0)
// when its luminances give none, and then only its interior section is filled.
#pragma once

#include "tunnel/tdef.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

inline constexpr int32_t kTunnelCalcRefused = 1;

// The start of the transition curve relative to Lth: 1.9^-1.4.
inline constexpr double kTransitionStart = 0.40714;

// Computes stoppingDistance, lseq, lws, latm, lv, qc, lth, transitionLength and thresholdSlope of
// TDEF (the values whose keep flag is set are left as they are). 0, or kTunnelCalcRefused with TDEF
// unchanged when its inputs are out of range (the reason in *why when given).
int32_t Tunnel_CalcParameters(std::string *why = nullptr);
// The same on any record.
int32_t Tunnel_CalcParametersOf(TunnelDef *t, std::string *why);
// Stores direction (a row of TinLum) in TDEF and recomputes lseq from its sector diagram; a
// direction out of range is ignored.
void Tunnel_CalcLseq(int16_t direction);
void Tunnel_CalcLseqOf(TunnelDef *t, int16_t direction);
// Fills lReq and xEnd of the sections 0..stepCount of TDEF (section 0 alone when the tunnel is lit by
// its permanent lighting only and has no transition zone). 0, or kTunnelCalcRefused with TDEF
// unchanged when its sections, stopping distance or transition are out of range.
int32_t Tunnel_CalcSteps(std::string *why = nullptr);
int32_t Tunnel_CalcStepsOf(TunnelDef *t, std::string *why);

// The required luminance along the tunnel as the diagram draws it: (distance from the portal in m,
// luminance in cd/m2) from the portal to the end of the transition zone, then the interior level.
// Empty when the tunnel is lit by its permanent lighting only.
std::vector<std::pair<float, float>> Tunnel_LimitCurve(const TunnelDef &t);
