// Float colour: light accumulated per channel. Sums above 1 stand for accumulated light; the
// scalar value of a colour is its luminance.
#pragma once

// Three 32-bit floats r, g, b (12 bytes, written raw into result grids and files).
struct CGDC {
    float r;
    float g;
    float b;
};
static_assert(sizeof(CGDC) == 12);
