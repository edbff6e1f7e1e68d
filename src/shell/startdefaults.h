// Start-up defaults from the preferences: every setting and template record that the program
// fills from the preferences file before the windows exist, in reading order: the library folders,
// the unit system and the maker's web site; the currency factors; the place and the sun; the
// confirmations, the luminance multiplier, the print texts, the DXF settings, the grid and snap,
// the road colours; the templates (record 0) of faces, holes, luminaires (with a uniform candela
// table), objects, the reserved record, groups, lines, polylines and cameras with the values no
// key carries; the calculation switches, the offset distance, the extrusion vector and the grid
// extent; the six default layers; and the tunnel, road and outdoor-area definitions.
//
// A key missing from the preferences, or whose value is refused (not a number, out of range, a
// zero step), takes its own default, the value the shipped preferences hold.
#pragma once

#include "platform/qdtypes.h"
#include "shell/prefkeys.h"

#include <string>
#include <utility>
#include <vector>

// The face template (record 0 of the face table) as the preferences give it: its colours, grid
// steps, lanes, side bands and q0 from their keys, the use code, layer and outline of a plain face.
// The project wizards start from it, so that none builds on what another wizard left there (the
// road surface's use code and lanes after a road, for instance).
void Startup_ReadFaceTemplate();

// Reads every default. noErr, or memFullErr when the luminaire template's candela table cannot be
// had (the other settings are read all the same).
OSErr Startup_ReadDefaults();

// The keys that Startup_ReadDefaults reads through tables, in reading order.
const std::vector<PrefKey> &StartupPrefKeys();
// Every key it reads with the value it takes when the key is missing, the tunnel sections'
// "TUrnf0" .. "TUrnf20" included (tests, and the shipped preferences).
std::vector<std::pair<std::string, std::string>> StartupPrefDefaults();

// Parses one tunnel section's preference (catalogue, row, spacing, azimuth, tilt, row flags;
// tab-separated) into section s of TDEF, which is first cleared. A value without a tab leaves the
// section cleared; false when the value is refused (a field missing or not a number).
bool TunnelStepFromPref(int s, const std::string &value);
