// Test hooks of the stand-in keyboard state (keys_standin.cpp): nothing is held unless a test
// says so. Only tests include this header.
#pragma once

#include "support/keys.h"

#include <cstdint>

// The keys GetKeys reports from now on (a mask of word 1; 0 = none).
void Keys_SetHeld(uint32_t mask);
// Nothing held.
void Keys_StandinReset();
