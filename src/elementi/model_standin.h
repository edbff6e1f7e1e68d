// Stand-in for the reserved element record that project files carry unchanged, until the scene
// model defines it: 236 bytes whose last word is a screen region. Replace with the scene model's
// own definition; keep the names.
#pragma once

#include <cstddef>
#include <cstdint>

struct SPKR {
    uint8_t data[232]; // no meaning the program reads; kept byte for byte
    uint32_t rgn;      // screen region handle (memory only; 0 = none)
};
static_assert(sizeof(SPKR) == 236 && offsetof(SPKR, rgn) == 232);

extern SPKR Spkr;

// All zero.
void ModelStandin_Reset();
