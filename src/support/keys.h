// The keyboard state: which modifier keys are held at the moment of the call.
#pragma once

#include <cstdint>

// The held keys: four 32-bit words; the modifier and Esc bits live in word 1.
using KeyMap = uint32_t[4];

// Masks of KeyControl (bits of word 1 of the key map).
inline constexpr uint32_t kKeyMaskShift = 0x1;
inline constexpr uint32_t kKeyMaskOption = 0x4;
inline constexpr uint32_t kKeyMaskEsc = 0x2000;
inline constexpr uint32_t kKeyMaskCommand = 0x8000;

// Fills keys with the keys held now.
void GetKeys(KeyMap keys);
// Nonzero when a key selected by mask is held in keys.
int32_t KeyControl(const KeyMap keys, uint32_t mask);
