// Stand-in for a piece of the scene model that projects need and the model does not define yet:
// the reserved element record Spkr (stored in project files as it stands, its last word a screen
// region). Replace with the scene model's own; keep the names.
#pragma once

#include <cstddef>
#include <cstdint>

struct SPKR {
    uint8_t data[232]; // no meaning the program reads; kept byte for byte
    uint32_t rgn;      // screen region handle (memory only; 0 = none)
};
static_assert(sizeof(SPKR) == 236 && offsetof(SPKR, rgn) == 232);

extern SPKR Spkr;

void ModelStandin_Reset();
