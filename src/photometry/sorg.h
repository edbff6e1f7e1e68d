// The luminaire record SORG and its candela table CAND.
//
// One 1200-byte layout serves the luminaire template, the placed luminaires, the working records
// of dialogs and the catalogue records. Bytes 0..1191 are stored in files as they stand; the last
// 8 bytes hold two 32-bit handles of ours (the candela table and the screen region), which have
// no meaning in a file and are never trusted when read.
#pragma once

#include "fGraf3D/3d.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// Candela table dimensions: C-planes 0, 10 ... 350 degrees by gamma 0 ... 180 degrees.
inline constexpr int kCandPlanes = 36;
inline constexpr int kCandGammas = 181;

struct SORG {
    char model[64];   // luminaire name (Mac OS Roman, NUL-terminated)
    char PICname[64]; // picture file, relative to the picture folder
    uint8_t reserved[192];
    int32_t on; // 1 switched on, 0 off
    int32_t layer;
    int32_t zone;
    int32_t vis;   // visibility from layers and zones
    int32_t Lnum;  // number of lamps
    float lumen;   // flux of one lamp, lm
    int32_t Lspet; // lamp spectrum code 1..11
    int32_t Ltcol; // colour temperature, K (0 = not given)
    uint16_t Lred, Lgreen, Lblue;
    uint8_t pad358[2];
    int32_t Llen;                 // lamp length
    char Lplug[64];               // lamp socket text
    char Lmodel[64];              // lamp type text
    float BsizeX, BsizeY, BsizeZ; // body size, cm
    int32_t Bc0;                  // body colour, palette index
    int32_t Bc1;                  // group number
    int32_t Bn0, Bn1, Bn2;        // defining points (world-point numbers)
    int32_t Bmini;                // first mini-face of the placement
    int32_t Bmend;                // last mini-face of the placement
    Sys3D Bucs;                   // the luminaire's own coordinate system
    float Ewtot;                  // total input power, W
    float Ewatt;                  // power of one lamp, W
    char f3Dname[256];            // 3D body model file, relative to the model folder
    float lsizeX, lsizeY, lsizeZ; // luminous opening, cm
    float manut;                  // maintenance factor
    float free1;
    float free2;
    char CATname[256]; // catalogue the luminaire comes from
    int32_t sym;       // mirror mask: 1 in x, 2 in y
    float Sleft[3];    // left shade: x, y, angle
    float Stop[3];     // top shade
    float Srigh[3];    // right shade
    float Sbot[3];     // bottom shade
    float Sgrid[3];    // louvre grid: cell widths x, y and blade height, cm
    uint32_t CAND;     // handle of the candela table (memory only; 0 = none)
    uint32_t rgn;      // handle of the screen region (memory only; 0 = none)
};
static_assert(sizeof(SORG) == 1200);
static_assert(offsetof(SORG, reserved) == 128 && offsetof(SORG, on) == 320 && offsetof(SORG, Lnum) == 336);
static_assert(offsetof(SORG, Lred) == 352 && offsetof(SORG, Llen) == 360 && offsetof(SORG, Lplug) == 364);
static_assert(offsetof(SORG, Lmodel) == 428 && offsetof(SORG, BsizeX) == 492 && offsetof(SORG, Bc0) == 504);
static_assert(offsetof(SORG, Bn0) == 512 && offsetof(SORG, Bmini) == 524 && offsetof(SORG, Bucs) == 532);
static_assert(offsetof(SORG, Ewtot) == 584 && offsetof(SORG, f3Dname) == 592 &&
              offsetof(SORG, lsizeX) == 848);
static_assert(offsetof(SORG, manut) == 860 && offsetof(SORG, CATname) == 872 && offsetof(SORG, sym) == 1128);
static_assert(offsetof(SORG, Sleft) == 1132 && offsetof(SORG, Sgrid) == 1180 && offsetof(SORG, CAND) == 1192);
static_assert(offsetof(SORG, rgn) == 1196);

// Bytes of a record that files hold.
inline constexpr std::size_t kSorgStoredSize = 1192;
// Bytes of one candela row (one C-plane) as files hold it.
inline constexpr std::size_t kCandRowBytes = sizeof(float) * kCandGammas; // 724

// Allocates the candela table (36 rows of 181 zeroed values) and writes the defaults; 1 on
// success, 0 when memory ran out (nothing written, no table).
int Sorg_Init(SORG *s);
// Releases the candela table and the screen region; the record may be initialised again.
void Sorg_Flush(SORG *s);
// Copies every stored byte and every candela value of src into dst, which keeps its own table and
// region handles. Candela values are copied only when both records have a table.
void Sorg_CopyContents(const SORG *src, SORG *dst);
// Colour temperatures a lamp may be given, kelvin: a typed one outside them is not taken.
inline constexpr int32_t kSorgKelvinLowest = 1000;
inline constexpr int32_t kSorgKelvinHighest = 9300;
// Gives the lamp the colour temperature (Ltcol) and the lamp colour of that temperature (CT2RGB).
void Sorg_SetLampKelvin(SORG *s, int32_t kelvin);
// Row c (C-plane 10*c degrees, 0 <= c < 36) of the record's candela table: 181 values in
// candela per 1000 lamp lumens, gamma 0..180 degrees. nullptr when the record has no table.
float *Sorg_Row(const SORG *s, int c);

// --- Physically possible numbers --------------------------------------------------------------
// Every record a reader accepts holds only finite numbers within these bounds, so the summary and
// the calculation never meet an infinity, a NaN or a product that overflows. The bounds lie far
// outside any real luminaire and far inside what floats hold.
inline constexpr double kSorgMaxIntensity = 1.0e9; // cd per 1000 lamp lumens (all of 1000 lm in a
                                                   // 0.1-degree beam gives about 1e8)
inline constexpr double kSorgMinLampFlux = 1.0e-3; // lm, all lamps together (an indicator LED gives 0.1)
inline constexpr double kSorgMaxLampFlux = 1.0e9;  // lm, all lamps together (stadium floods: 1e5)
inline constexpr int32_t kSorgMaxLamps = 1000000;
// cm, each of the three luminous sizes: twice the farthest a model's point may lie from the origin
// (1e7 cm), so that no luminous surface is larger than the widest model it can light.
inline constexpr double kSorgMaxLuminousSize = 2.0e7;

inline bool Sorg_LampCountPossible(int64_t n) {
    return n >= 1 && n <= kSorgMaxLamps;
}
inline bool Sorg_LampFluxPossible(double lumens) {
    return lumens >= kSorgMinLampFlux && lumens <= kSorgMaxLampFlux; // false for NaN
}
inline bool Sorg_IntensityPossible(double cdPerKlm) {
    return cdPerKlm >= 0.0 && cdPerKlm <= kSorgMaxIntensity; // false for NaN
}

// Whether a luminous size (lsizeX, lsizeY, lsizeZ) is one this program can hold. Sizes of 0 or
// more always are. A negative size is the shape of an opening that an IES file gives by the signs
// of its width, length and height (round, elliptic, cylindrical, spherical), kept as the import
// turns them into the three sizes, perhaps with the width and depth then switched in the
// catalogue. These are, with z the height:
// - z of 0 or more, and at most one of x and y negative;
// - z negative, with x and y both positive;
// - z negative and equal to a negative x (y not 0) or to a negative y (x not 0).
// Any other negative size comes from no import and stands for no opening: false, as for a value
// that is not finite.
bool Sorg_LuminousSizeKnown(float x, float y, float z);

// The solid a luminous size stands for, with its extents in cm (all 0 or more). Sizes of 0 or more
// are a box (x along C0, y along C90, z the height of its luminous sides; a flat opening when z is
// 0). A negative size marks a round section, as the IES import gives them:
// - z of 0 or more and x or y negative: an elliptic opening |x| by |y| (round when they are equal;
//   a 0 beside the negative size takes its value); with a height, an elliptic cylinder standing
//   on it when x or y was 0, else an ellipsoid (a sphere when all three are equal);
// - z negative and equal to a negative x: a cylinder lying along y, of diameter |z| and length y;
//   equal to a negative y: one lying along x, of length x;
// - any other negative size: the box of the sizes' magnitudes.
struct LuminousShape {
    enum Form { kBox, kEllipse, kUprightCylinder, kEllipsoid, kCylinderAlongX, kCylinderAlongY };
    Form form = kBox;
    double x = 0, y = 0, z = 0;
};
LuminousShape Sorg_LuminousShape(float x, float y, float z);

// The luminous area in cm2 of shape seen along the unit direction (cx, cy, cz), given in the
// luminaire's frame (z towards gamma 0): the area of its outline on a plane across the direction.
// The flat opening of a box, an ellipse or an upright cylinder faces gamma 0; with frontOnly it
// counts only seen from that side (the light it sends goes that way), otherwise from either.
double Sorg_LuminousAreaSeen(const LuminousShape &shape, double cx, double cy, double cz, bool frontOnly);

// What a record stands for, which decides whether it must have lamps and a maintenance factor.
enum class SorgUse {
    kLuminaire, // a placed luminaire, a catalogue record, a copied luminaire
    kTemplate,  // the template of new luminaires: it may be left without lamps (a count and a flux
                // of 0) until it is given its photometry, and its maintenance factor is only a
                // proposal that the luminaire dialog checks when a luminaire is made from it
};

// The one set of checks on a luminaire's values, which every reader of luminaires (projects in
// text and binary, catalogues in text and binary, the clipboard, the undo snapshots) applies:
// every number finite; a lamp count, a flux of all lamps together (Lnum x lumen) and candela
// values that the tests above accept; powers (Ewtot, Ewatt) of 0 W or more; luminous sizes of a
// known shape and at most kSorgMaxLuminousSize a side; for a luminaire, a maintenance factor above
// 0 and at most 1. The candela values are checked when the record has a table. Empty when the
// values are possible; otherwise the first fault, naming the field and the value as a phrase that
// follows "luminaire 3 has " ("the maintenance factor 5, which is not above 0 and at most 1").
std::optional<std::string> Sorg_ValuesProblem(const SORG &s, SorgUse use = SorgUse::kLuminaire);

// Whether the record is a luminaire (SorgUse::kLuminaire) with a candela table whose values
// Sorg_ValuesProblem accepts. When not, why (if given) names the first fault: "no candela table",
// or Sorg_ValuesProblem's phrase.
[[nodiscard]] bool Sorg_CheckPhotometry(const SORG *s, std::string *why = nullptr);

// --- Candela side table --------------------------------------------------------------------
// A handle packs a slot number (low 22 bits, 1-based) and the slot's generation (high 10 bits),
// so a handle left in a copied or stale record stops resolving once its table is released.

// Number of candela tables alive (for leak checks in tests).
int Sorg_LiveTables();
// Releases every candela table (new project, test fixtures). Records still holding handles
// become bare as far as Sorg_Row is concerned.
void Sorg_ResetTables();
// Test hook: the next n table allocations fail as if memory ran out (0 = none fail).
void Sorg_FailAllocations(int n);
