// The tunnel definition TDEF: the whole state of a road-tunnel lighting project (geometry and
// colours, traffic and site, the luminances of the method, the veiling-luminance diagram with its
// reference picture, the luminaire rows and 21 lighting sections). One global record of 7648
// bytes, stored whole in the project file's tunnel block and converted by the maps below when the
// file comes from a host of the other byte order.
#pragma once

#include "fGraf3D/3d.h"
#include "persist/endian.h"
#include "support/colour.h"

#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr int kTunnelSteps = 21; // section 0 (interior) and up to 20 reinforcement sections
inline constexpr int kTunnelRows = 10;  // luminaire rows 0..8 used, entry 9 reserved

// One lighting section.
struct TunnelStep {
    float lReq;          // required luminance, cd/m2 (section 0: the interior luminance)
    float lCalc;         // average luminance found by the optimiser, cd/m2
    float uo;            // overall uniformity found, fraction
    float ul;            // longitudinal uniformity found, fraction
    float xEnd;          // distance from the portal where the section ends, m (0 for section 0)
    char catalogue[256]; // luminaire catalogue relative to the catalogue folder, zero-terminated
    int16_t row;         // 1-based record of that catalogue
    uint8_t pad278[2];
    float azimuth;    // rotation of the section's luminaires about the vertical, degrees
    float tilt;       // inclination of the section's luminaires, degrees
    float spacing;    // spacing along the road, m
    int16_t rowsUsed; // number of set rowOn entries
    int16_t rowOn[9]; // luminaire row i carries luminaires in this section (0/1)
};
static_assert(sizeof(TunnelStep) == 312);
static_assert(offsetof(TunnelStep, catalogue) == 20 && offsetof(TunnelStep, row) == 276);
static_assert(offsetof(TunnelStep, azimuth) == 280 && offsetof(TunnelStep, rowsUsed) == 292 &&
              offsetof(TunnelStep, rowOn) == 294);

struct TunnelDef {
    int16_t roadCondition;  // 0 dry friction row, else wet
    int16_t tunnelType;     // cross-section type
    int16_t standard;       // calculation standard
    int16_t pavement;       // road-surface class, index into Qo
    int16_t direction;      // driving direction, row of the sector luminance table
    int16_t visibility;     // visibility class 0..3
    int16_t placeIndex;     // 0 latitude typed; k >= 2 a city of the places file
    int16_t lightingSystem; // 0..2
    float latitude;         // degrees
    float qc;               // contrast revealing coefficient, cd/m2 per lx
    float q0;               // average luminance coefficient of the road surface
    float uoRequired;       // fraction
    float ulRequired;       // fraction
    float gradient;         // road gradient, fraction
    float stoppingDistance; // m
    float speed;            // km/h
    float transitionLength; // m (computed)
    CGDC vaultColour;
    CGDC wallColour;
    float length;          // m
    float width;           // m
    float height;          // m
    float whiteWallHeight; // m
    float walkLeft;        // m
    float walkRight;       // m
    int16_t lanes;
    uint8_t pad102[2];
    float laneWidth;           // m
    float emergencyLeft;       // m
    float emergencyRight;      // m
    float minSpacing;          // m
    Point3D rows[kTunnelRows]; // luminaire rows: x 0, y lateral position, z mounting height, m
    float maintenance;         // fraction
    int16_t permanentLayout;   // 1 staggered, else opposite
    uint8_t pad246[2];
    float reinfOffsetX; // m
    int16_t stepCount;  // reinforcement sections 1..20
    uint8_t pad254[2];
    TunnelStep steps[kTunnelSteps];
    int16_t thresholdSteps; // sections in the threshold zone
    uint8_t pad6810[2];
    float thresholdSlope;     // cd/m2 per m (computed)
    float transitionExponent; // a
    float firstStepExponent;  // b
    uint8_t pictureRef[80];   // file reference of the portal picture; kept byte for byte
    float pictureShiftX;      // picture widths
    float pictureShiftY;      // picture heights
    float pictureScale;       // reciprocal of the diagram zoom
    int16_t adrian[12][12];   // sector codes [sector][ring]: 0..6 a sector kind, 255 not assigned
    float lth, lin, ltrEnd, lseq, latm, lws, lv; // luminances, cd/m2
    int16_t keepLth, keepLatm, keepQ0, keepSd, keepLseq, keepQc;
    int16_t reserved7244;
    uint8_t pad7246[2];
    CGDC adrianColour;
    int16_t permanentOnly; // only the permanent lighting is designed (0/1)
    uint8_t pad7262[2];
    float reserved7264[96];
};
static_assert(sizeof(TunnelDef) == 7648);
static_assert(offsetof(TunnelDef, latitude) == 16 && offsetof(TunnelDef, vaultColour) == 52 &&
              offsetof(TunnelDef, wallColour) == 64);
static_assert(offsetof(TunnelDef, length) == 76 && offsetof(TunnelDef, lanes) == 100 &&
              offsetof(TunnelDef, laneWidth) == 104);
static_assert(offsetof(TunnelDef, rows) == 120 && offsetof(TunnelDef, maintenance) == 240 &&
              offsetof(TunnelDef, permanentLayout) == 244);
static_assert(offsetof(TunnelDef, reinfOffsetX) == 248 && offsetof(TunnelDef, stepCount) == 252 &&
              offsetof(TunnelDef, steps) == 256);
static_assert(offsetof(TunnelDef, thresholdSteps) == 6808 && offsetof(TunnelDef, thresholdSlope) == 6812 &&
              offsetof(TunnelDef, pictureRef) == 6824);
static_assert(offsetof(TunnelDef, pictureShiftX) == 6904 && offsetof(TunnelDef, adrian) == 6916 &&
              offsetof(TunnelDef, lth) == 7204);
static_assert(offsetof(TunnelDef, keepLth) == 7232 && offsetof(TunnelDef, reserved7244) == 7244 &&
              offsetof(TunnelDef, adrianColour) == 7248);
static_assert(offsetof(TunnelDef, permanentOnly) == 7260 && offsetof(TunnelDef, reserved7264) == 7264);

// One section's numeric fields; the catalogue name and the padding are kept.
inline constexpr EndianRun kTunnelStepEndianMap[] = {
    endian_map::F32(0, 5),   // lReq, lCalc, uo, ul, xEnd
    endian_map::I16(276),    // row
    endian_map::F32(280, 3), // azimuth, tilt, spacing
    endian_map::I16(292),    // rowsUsed
    endian_map::I16(294, 9), // rowOn
};
static_assert(EndianMapValid(kTunnelStepEndianMap, sizeof(TunnelStep)));

// The fields before the sections.
inline constexpr EndianRun kTunnelHeadEndianMap[] = {
    endian_map::I16(0, 8),    // roadCondition .. lightingSystem
    endian_map::F32(16, 9),   // latitude .. transitionLength
    endian_map::FCL(52, 2),   // vaultColour, wallColour
    endian_map::F32(76, 6),   // length .. walkRight
    endian_map::I16(100),     // lanes
    endian_map::F32(104, 4),  // laneWidth .. minSpacing
    endian_map::P3D(120, 10), // rows
    endian_map::F32(240),     // maintenance
    endian_map::I16(244),     // permanentLayout
    endian_map::F32(248),     // reinfOffsetX
    endian_map::I16(252),     // stepCount
};
static_assert(EndianMapValid(kTunnelHeadEndianMap, offsetof(TunnelDef, steps)));

// The fields after the sections; the picture reference and the padding are kept. permanentOnly is
// a number like the other flags and is converted with them.
inline constexpr EndianRun kTunnelTailEndianMap[] = {
    endian_map::I16(6808),      // thresholdSteps
    endian_map::F32(6812, 3),   // thresholdSlope, transitionExponent, firstStepExponent
    endian_map::F32(6904, 3),   // pictureShiftX, pictureShiftY, pictureScale
    endian_map::I16(6916, 144), // adrian
    endian_map::F32(7204, 7),   // lth .. lv
    endian_map::I16(7232, 7),   // keepLth .. keepQc, reserved
    endian_map::FCL(7248),      // adrianColour
    endian_map::I16(7260),      // permanentOnly
    endian_map::F32(7264, 96),  // reserved
};
static_assert(EndianMapValid(kTunnelTailEndianMap, sizeof(TunnelDef)) &&
              kTunnelTailEndianMap[0].offset >=
                  offsetof(TunnelDef, steps) + sizeof(TunnelStep) * kTunnelSteps);

extern TunnelDef TDEF;

// Constant tables of the tunnel method.
inline constexpr int kSpeedClasses = 7; // V < 40, < 60, < 80, < 100, < 120, < 140, >= 140 km/h
inline constexpr int kDirections = 3;
inline constexpr int kSectorKinds = 7;
inline constexpr int kVisibilityClasses = 4;
inline constexpr int kLightingSystems = 3;
inline constexpr int kPavements = 8;      // entries of the road-surface table Qo
inline constexpr int kAdrianSectors = 12; // sectors of 30 degrees
inline constexpr int kAdrianRings = 9;    // ring slots read of the 12 stored
inline constexpr int16_t kAdrianUnassigned = 255;
// Braking friction by road condition (dry, wet) and speed class.
extern const float Tfi[2][kSpeedClasses];
// Contrast revealing coefficient per lighting system, cd/m2 per lx.
extern const float Tqc[kLightingSystems];
// Luminance of each sector kind of the approach-view diagram per driving direction, thousands of cd/m2.
extern const float TinLum[kDirections][kSectorKinds];
// Visibility per visibility class.
extern const float TinVis[kVisibilityClasses];
// Angles of the diagram's ten circles, degrees.
extern const float TinTan[10];

// Checks every field of t that is used as an index or a count: stepCount 0..20 (0 only in a
// record never designed), thresholdSteps 0..stepCount - 1, direction, visibility, lightingSystem,
// pavement and placeIndex within their tables, every sector code 0..6 or 255, and in the sections
// in use a catalogue row from 1, rowsUsed 0..9 and rowOn flags 0/1. false with the reason.
bool TunnelDef_CheckIndices(const TunnelDef &t, std::string *why);

// Converts a section read from a file.
void EndianCheck_TSP(TunnelStep *s);
// Converts the whole record read from a file, its sections one after the other.
void EndianCheck_TNL(TunnelDef *t);

// The record as start-up leaves it before the preferences are applied: everything 0, every
// section on catalogue row 1, every sector of the diagram unassigned (255).
void TunnelDef_StartupValues(TunnelDef *t);
// Remembers the current TDEF as the tunnel of a document that stores none: start-up calls it once
// the preferences have filled TDEF. Until then the start-up values serve.
void TDEF_KeepAsDefault();
// TDEF back to the remembered default (an opened project without a tunnel block, tests).
void TDEF_Reset();
