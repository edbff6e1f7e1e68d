// The lattice of the CIE room and the outdoor area.
#include "wizards/lattice.h"

#include <cstdint>

Lattice Wizard_Lattice(int32_t count, int32_t rows, LatticeStart start) {
    // The rows are checked before they divide anything.
    if (count < 1 || rows < 1) return Lattice{LatticeResult::Empty, 0, rows < 1 ? 0 : rows};
    if (rows > count) return Lattice{LatticeResult::TooManyRows, 0, rows};
    const float share = static_cast<float>(count) / static_cast<float>(rows);
    auto columns = static_cast<int64_t>(start == LatticeStart::Rounded ? 0.5f + share : share);
    if (columns < 1) columns = 1;
    int64_t r = rows;
    // One step at a time until the lattice holds every luminaire shown.
    while (columns * r < count) {
        if ((columns + 1) * r > (r + 1) * columns)
            ++r;
        else
            ++columns;
    }
    return Lattice{LatticeResult::Placed, static_cast<int32_t>(columns), static_cast<int32_t>(r)};
}
