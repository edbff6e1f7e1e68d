// The lattice of luminaires the CIE room and the outdoor area wizards place: from a count of
// luminaires and a number of rows, the columns, enlarged until the lattice holds at least the
// count (of the two one-step enlargements, a column or a row, the one giving fewer luminaires,
// a tie adding a column).
#pragma once

#include <cstdint>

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
