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

// The world points a lattice of luminaires needs, against the model's limit (kMaxWorldPoints):
// `luminaires` placements of at most `pointsEach` points each (SorgBuildPoints), plus `extra`
// points the build adds beside them, in a model that already holds `inUse` points.
struct LatticePoints {
    bool fits;
    int64_t needed;         // points the luminaires and the extra points need at most
    int64_t available;      // points the model has left
    int64_t mostLuminaires; // luminaires that fit in the points left
};
LatticePoints Wizard_LatticePoints(int64_t luminaires, int32_t pointsEach, int64_t extra, int64_t inUse);
// The refusal of a lattice that does not fit, in English for the command line: the luminaires
// asked for, the points they need, the limit and the points in use, and how many would fit.
std::string Wizard_LatticePointsText(int64_t luminaires, const LatticePoints &p);
