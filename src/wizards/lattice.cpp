// The lattice of the CIE room and the outdoor area.
#include "wizards/lattice.h"

#include "elementi/worldpoints.h"

#include <algorithm>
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

LatticePoints Wizard_LatticePoints(int64_t luminaires, int32_t pointsEach, int64_t extra, int64_t inUse) {
    LatticePoints p{};
    const int64_t each = pointsEach > 0 ? pointsEach : 1;
    p.needed = std::max<int64_t>(luminaires, 0) * each + std::max<int64_t>(extra, 0);
    p.available = std::max<int64_t>(kMaxWorldPoints - inUse, 0);
    p.mostLuminaires = std::max<int64_t>(p.available - std::max<int64_t>(extra, 0), 0) / each;
    p.fits = p.needed <= p.available;
    return p;
}

std::string Wizard_LatticePointsText(int64_t luminaires, const LatticePoints &p) {
    return std::to_string(luminaires) + " luminaires need up to " + std::to_string(p.needed) +
           " points, and the model holds at most " + std::to_string(kMaxWorldPoints) + " points (" +
           std::to_string(kMaxWorldPoints - p.available) + " already in use): at most " +
           std::to_string(p.mostLuminaires) + " luminaires fit";
}
