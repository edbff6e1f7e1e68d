// The road model builder: turns the road definition RDEF into one span of a straight road, the
// road face with its grid and side-band holes (or, in the central layout, the median lines), the
// lane markings, the luminaire rows with their poles and the switched-off glare luminaires ahead
// of and behind the span, and the observers of the luminance and glare results.
//
// The builder assumes an empty model (it writes the corners as points 1 to 4 and names face 1 as
// the owner of its holes): its caller clears the project right before every call and prepares the
// face template with the road's use code, q0, lane count and lane width (Road_PrepareFaceTemplate).
// Model frame: centimetres, x along the road, y across, z up, the road surface at z = 0.
#pragma once

#include "wizards/lattice.h"
#include "wizards/rdef.h"

#include <cstdint>
#include <string>

// Offset of the observers before the start of the calculated span, cm, and their eye height.
inline constexpr double kRoadObserverBack = 6000.0;
inline constexpr float kRoadObserverEye = 150.0f;
// The forward glare luminaires continue up to this x, cm.
inline constexpr float kRoadGlareForwardEnd = 50000.0f;

// Builder results.
inline constexpr int32_t kRoadBuilt = 0;
inline constexpr int32_t kRoadNotBuilt = 1;

// Loads catalogue row rd->catRow of the catalogue the preference "F_sgnam" names into tSorg, then
// builds the road (Road_BuildModel). kRoadNotBuilt when the row does not load or the face or its
// four points cannot be allocated (the model is then untouched); kRoadBuilt otherwise, also when
// a later group of elements had to be left out for lack of memory.
int32_t BuildRoad(RoadDef *rd);

// The same with the luminaire tSorg already holds (the headless builder loads it from a file).
// A road whose luminaires and other points would pass the model's limits (Road_CheckSize with
// tSorg's points) is refused before anything is built.
int32_t Road_BuildModel(RoadDef *rd);

// What building rd on an empty model adds, its luminaires taking pointsEach points each
// (SorgBuildPoints): every placement the build walks, counted without building, and the other
// points. The count stops past kBuildCountLimit placements (`more` then set), so that a spacing
// of a few micrometres is answered at once.
BuildCount Road_CountModel(const RoadDef &rd, int32_t pointsEach);
// Whether the road of rd fits the model's limits with luminaires of pointsEach points; otherwise
// false with the refusal (Wizard_CheckBuildFits) in *why. A definition Road_CheckDefinition
// refuses is left to it (true).
bool Road_CheckSize(const RoadDef &rd, int32_t pointsEach, std::string *why);

// The face template (record 0 of Face) as every road face copies it: use code 16 for surface type
// 1, else 8; q0, lane count and lane width of the definition.
void Road_PrepareFaceTemplate(const RoadDef &rd);

// Whether the definition can be built: a lane count and lane width above 0, a spacing and a
// mounting height above 0, a layout 0..4, finite lengths. Otherwise false with the reason.
bool Road_CheckDefinition(const RoadDef &rd, const char **why);
