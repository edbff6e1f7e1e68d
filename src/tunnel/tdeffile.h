// Tunnel definition files of the headless `tunnel` command: "key = value" lines (the parameter
// files of the headless wizards: '#' comments, numbers with a decimal point or comma whatever the
// locale, every key known and given once). Keys not given keep the values of the definition the
// file is applied to. The keys are listed in the README.
#pragma once

#include "tunnel/tdef.h"
#include "wizards/wizardparams.h"

#include <cstddef>
#include <string>
#include <vector>

// Applies the parameters to *t and runs the luminance calculation on it. A value out of its range,
// a section count out of range, or a definition the calculation refuses (a transition end at or
// above 0.407 Lth, a speed of 0) gives false with the reason and leaves *t unchanged.
// The luminaire files of the sections ("section_S_luminaire", relative to the file's folder) go
// into *luminaires (kTunnelSteps entries, empty where none is given) when it is given.
bool TunnelDef_ReadParams(const WizardParams &p, TunnelDef *t, std::string *error,
                          std::vector<std::string> *luminaires = nullptr);

// Whether the model of t can be built (Tunnel_CheckBuild), checked before anything is written:
// false with the reason, naming the file and the line of the key at fault when the file gives it.
bool TunnelDef_CheckBuild(const WizardParams &p, const TunnelDef &t, std::string *error);

// The key of the field at byte `offset` of a TunnelDef ("lane_width", "section_2_spacing"), empty
// when no key sets it.
std::string TunnelDef_KeyAt(std::size_t offset);

// The definition's figures, zones, sections and required luminance curve as "key: value" lines.
std::string TunnelDef_Summary(const TunnelDef &t);
