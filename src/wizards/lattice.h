// The lattice of luminaires the CIE room and the outdoor area wizards place: from a count of
// luminaires and a number of rows, the columns, enlarged until the lattice holds at least the
// count (of the two one-step enlargements, a column or a row, the one giving fewer luminaires,
// a tie adding a column).
#pragma once

#include <cstdint>
#include <string>

enum class LatticeResult {
    Placed,      // columns x rows luminaires, at least the count asked for
    Empty,       // no luminaires: the count or the rows below 1
    TooManyRows, // more rows than luminaires: refused, nothing is placed
};

// The CIE room rounds the first column count (trunc(0.5 + n / rows)); the area truncates it.
enum class LatticeStart { Rounded, Truncated };

struct Lattice {
    LatticeResult result;
    int32_t columns;
    int32_t rows;
};

Lattice Wizard_Lattice(int32_t count, int32_t rows, LatticeStart start);

// The one rule every builder of luminaires (the room, CIE room, area, road and tunnel wizards)
// follows before it builds: what the build will add is counted first and set against the model's
// limits. The binding limit is the world points (kMaxWorldPoints, since vertex lists hold 16-bit
// point numbers): every placement takes points of its own, so it bounds the luminaires too, while
// the element tables themselves are bounded only by memory. A build that would pass the limit is
// refused with one message saying how many luminaires fit, before anything is built.
struct BuildCount {
    int64_t luminaires = 0;       // placements the build makes (at least this many when `more`)
    int32_t pointsEach = 0;       // points one placement takes at most (SorgBuildPoints)
    int64_t luminairePoints = -1; // their points when placements differ; -1: luminaires x pointsEach
    int64_t points = 0;           // the points the build adds beside the placements
    bool more = false;            // counting stopped once past the limit: more than `luminaires`
};

// The fewest and the most points one placement takes (SorgBuildPoints: its three defining points
// and the corners of its body, 4 flat or 8 with a depth): a check made before the luminaires are
// known counts with one of them.
inline constexpr int32_t kPlacementLeastPoints = 3 + 4;
inline constexpr int32_t kPlacementMostPoints = 3 + 8;

// Placements a builder counts at the most before it stops counting: far past every limit, so that
// the count of a spacing a few times too small is told exactly and one of a few micrometres ends
// at once.
inline constexpr int64_t kBuildCountLimit = 1000000;

// The world points a build needs, against the model's limit, in a model that already holds
// `inUse` points.
struct LatticePoints {
    bool fits;
    int64_t needed;         // points the luminaires and the extra points need at most
    int64_t available;      // points the model has left
    int64_t mostLuminaires; // luminaires that fit in the points left
};
LatticePoints Wizard_BuildPoints(const BuildCount &c, int64_t inUse);
// The same for `luminaires` placements of at most `pointsEach` points each, plus `extra` points.
LatticePoints Wizard_LatticePoints(int64_t luminaires, int32_t pointsEach, int64_t extra, int64_t inUse);
// The refusal of a build that does not fit, in English for the command line: the luminaires
// asked for, the points they need, the limit and the points in use, and how many would fit.
std::string Wizard_LatticePointsText(int64_t luminaires, const LatticePoints &p);
std::string Wizard_BuildPointsText(const BuildCount &c, const LatticePoints &p);
// The rule itself: true when the build fits; otherwise false with the refusal in *why.
bool Wizard_CheckBuildFits(const BuildCount &c, int64_t inUse, std::string *why);
