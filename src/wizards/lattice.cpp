// The lattice of the CIE room and the outdoor area.
#include "wizards/lattice.h"

#include "elementi/worldpoints.h"

#include <algorithm>
#include <cstdint>

// Works out how many luminaires a wizard places and whether their points fit the model. The
// lattice arithmetic stands alone. The point budget runs from a BuildCount through
// Wizard_BuildPoints into a LatticePoints, which the text functions turn into a refusal. No state
// is kept, so the caller must pass the points in use.
Lattice Wizard_Lattice(int32_t count, int32_t rows, LatticeStart start) {
    // The rows are checked before they divide anything.
    if (count < 1 || rows < 1) return Lattice{LatticeResult::Empty, 0, rows < 1 ? 0 : rows};
    if (rows > count) return Lattice{LatticeResult::TooManyRows, 0, rows};
    const float share = static_cast<float>(count) / static_cast<float>(rows);
    // For 7 luminaires in 2 rows the share is 3.5: Rounded starts at 4 columns, Truncated at 3,
    // which the loop then enlarges.
    auto columns = static_cast<int64_t>(start == LatticeStart::Rounded ? 0.5f + share : share);
    if (columns < 1) columns = 1;
    int64_t r = rows;
    // One step at a time until the lattice holds every luminaire shown.
    while (columns * r < count) {
        // From 2 columns by 4 rows for 11 luminaires, a column would give 12 and a row 10, so rows
        // grow, twice, to 2 by 6.
        if ((columns + 1) * r > (r + 1) * columns)
            ++r;
        else
            ++columns;
    }
    return Lattice{LatticeResult::Placed, static_cast<int32_t>(columns), static_cast<int32_t>(r)};
}

LatticePoints Wizard_BuildPoints(const BuildCount &c, int64_t inUse) {
    LatticePoints p{};
    const int64_t each = c.pointsEach > 0 ? c.pointsEach : 1;
    const int64_t extra = std::max<int64_t>(c.points, 0);
    // Counts far beyond the limit saturate rather than overflow: they are refused all the same.
    const int64_t luminaires = std::clamp<int64_t>(c.luminaires, 0, int64_t{1} << 40);
    // A known total can only lower the estimate, never raise it above the worst case.
    const int64_t placed =
        c.luminairePoints >= 0 ? std::min<int64_t>(c.luminairePoints, luminaires * each) : luminaires * each;
    p.needed = placed + std::min<int64_t>(extra, int64_t{1} << 40);
    p.available = std::max<int64_t>(kMaxWorldPoints - std::max<int64_t>(inUse, 0), 0);
    // Uses the worst case per luminaire: 100 points left, 4 extra and 11 each give 96 / 11 = 8.
    p.mostLuminaires = std::max<int64_t>(p.available - extra, 0) / each;
    // A stopped count is only a lower bound, so it is refused even if its points would fit.
    p.fits = !c.more && p.needed <= p.available;
    return p;
}

LatticePoints Wizard_LatticePoints(int64_t luminaires, int32_t pointsEach, int64_t extra, int64_t inUse) {
    BuildCount c;
    c.luminaires = luminaires;
    c.pointsEach = pointsEach;
    c.points = extra;
    return Wizard_BuildPoints(c, inUse);
}

std::string Wizard_BuildPointsText(const BuildCount &c, const LatticePoints &p) {
    const std::string more = c.more ? "more than " : "";
    return more + std::to_string(c.luminaires) + " luminaires need " + (c.more ? more : "up to ") +
           std::to_string(p.needed) + " points, and the model holds at most " +
           std::to_string(kMaxWorldPoints) + " points (" + std::to_string(kMaxWorldPoints - p.available) +
           " already in use): at most " + std::to_string(p.mostLuminaires) + " luminaires fit";
}

std::string Wizard_LatticePointsText(int64_t luminaires, const LatticePoints &p) {
    BuildCount c;
    c.luminaires = luminaires;
    return Wizard_BuildPointsText(c, p);
}

bool Wizard_CheckBuildFits(const BuildCount &c, int64_t inUse, std::string *why) {
    const LatticePoints p = Wizard_BuildPoints(c, inUse);
    if (p.fits) return true;
    if (why) *why = Wizard_BuildPointsText(c, p);
    return false;
}
