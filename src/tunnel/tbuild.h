// The tunnel model builder: turns the tunnel definition TDEF into the three-dimensional model of
// the tunnel (the cross-section as elliptic cylinder arcs or as wall and ceiling faces, the road
// face with its sidewalk panels and measurement plane, the section markers, the road markings,
// the luminaire rows of the permanent lighting and of every reinforcement section, one layer per
// section, and the observer cameras).
//
// Model frame: centimetres; x along the tunnel in the driving direction, the entrance portal at
// x = -L/2 and the exit at +L/2; y across, left positive; z up, the road surface at z = 0. The
// builder assumes an empty model: its caller clears the project right before every build.
#pragma once

#include "photometry/sorg.h"
#include "tunnel/tdef.h"
#include "wizards/lattice.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// Colours of the sections' luminaires and section markers, each the palette index plus one:
// entry 0 white, 1..18 the palette colours nearest the printing colours, 19 mid grey. Sections
// beyond the table take its last entry.
inline constexpr int kTunnelColours = 20;
extern int32_t TsorCol[kTunnelColours];
// Fills TsorCol from the current palette.
void Tunnel_FillColours();
// TsorCol's entry for section s (the last entry for s beyond the table).
int32_t Tunnel_SectionColour(int32_t s);

namespace tunnel {
// The tunnel's working luminaire record: every luminaire the builder and the optimiser place is a
// copy of it (distinct from the element dialogs' record of the same name).
extern SORG tSorg;
} // namespace tunnel

// Loads the luminaire of section s into *into; false when it cannot be loaded (the section then
// gets no luminaires). The default loads the section's catalogue row from the catalogue folder.
using TunnelSorgLoader = std::function<bool(int32_t s, SORG *into)>;

// Builder results.
inline constexpr int16_t kTunnelBuilt = 0;
inline constexpr int16_t kTunnelRefused = 1; // the definition cannot be built; model untouched
inline constexpr int16_t kTunnelNoMemory = -108;

// Luminaire positions per row beyond which a section is refused (a spacing far too small for the
// length).
inline constexpr double kTunnelMaxPerRow = 20000;

// The smallest maintenance factor a tunnel's luminaires take: the project's text form writes the
// factor with six decimals, and a smaller one would be written as 0 and refused on reading.
inline constexpr float kTunnelLeastMaintenance = 0.000001f;

// Tunnel_CheckBuild's field at fault when no one field of the record is.
inline constexpr std::size_t kTunnelNoField = static_cast<std::size_t>(-1);

// Whether t can be built: the indices valid, lengths finite, the road and the walls positive,
// the maintenance factor from kTunnelLeastMaintenance to 1, the road section narrower than the
// total width of a vaulted tunnel and its whitened zone inside the vault's ellipse, and a positive
// spacing in every section built and every row a section lights above the road. Otherwise false with the
// reason, and in *field (when given) the byte offset within the record of the field at fault, or
// kTunnelNoField.
bool Tunnel_CheckBuild(const TunnelDef &t, std::string *why, std::size_t *field = nullptr);

// Loads the luminaire of section s of TDEF (its catalogue row) into *into, as the build does;
// false, with the reason naming the section, its catalogue and row, when it cannot be read.
bool Tunnel_LoadSectionSorg(int32_t s, SORG *into, std::string *why);

// Whether every section that is built with luminaires (rows in use, a spacing) has a luminaire
// that load can give, and the tunnel with those luminaires fits the model's limits (the vault's
// arcs aside: Tunnel_CountBuild); otherwise false with the reason naming the first section that
// has none, or the section with the most luminaires (its spacing's offset in the record then in
// *field, when given).
bool Tunnel_CheckLuminaires(const TunnelSorgLoader &load, std::string *why, std::size_t *field = nullptr);
bool Tunnel_CheckLuminaires(std::string *why, std::size_t *field = nullptr);

// The luminaires the build of t places, counted without building: every position of every
// section with rows in use and a spacing, its luminaire taking pointsOf(s) points (0: the section
// has no luminaire and gets none). *most (when given) is the section with the most luminaires.
BuildCount Tunnel_CountLuminaires(const TunnelDef &t, const std::function<int32_t(int32_t s)> &pointsOf,
                                  int32_t *most = nullptr);
// The same with the points the faces, markers, road markings and lane observers take beside them
// (the vault's arcs, the object builder's, are not counted).
BuildCount Tunnel_CountBuild(const TunnelDef &t, const std::function<int32_t(int32_t s)> &pointsOf,
                             int32_t *most = nullptr);

// Builds TDEF into the (empty) model. kTunnelRefused (with the reason in *why when given) when
// Tunnel_CheckBuild refuses or the tunnel would pass the model's limits (Wizard_CheckBuildFits):
// counted with the sections' luminaires before anything is built, and again once the vault stands
// and before any luminaire is placed (the model is then cleared). kTunnelNoMemory when a table
// could not grow (what was made stays), else kTunnelBuilt.
int16_t Tunnel_Build(std::string *why = nullptr);
int16_t Tunnel_Build(const TunnelSorgLoader &load, std::string *why = nullptr);

// Places copies of tunnel::tSorg for section s of TDEF, one every sp cm from xStart to xEnd in
// every row the section uses, with its azimuth and tilt (staggered rows for the permanent
// lighting). Places nothing when sp is not a positive number or the range is not finite. Returns 0.
int16_t Tunnel_BuildSorgRinf(int16_t section, float xStart, float xEnd, float sp);
