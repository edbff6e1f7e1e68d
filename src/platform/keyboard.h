// The keyboard state at the moment of the call: which modifier keys and whether Esc are held, as
// the bits of word 1 of the old key map (Shift 0x1, Option/Alt 0x4, Esc 0x2000, Command/Ctrl
// 0x8000). Long loops poll it to let the user cancel with Esc.
#pragma once

#include <cstdint>

namespace platform {

inline constexpr uint32_t kHeldShift = 0x1;
inline constexpr uint32_t kHeldOption = 0x4;
inline constexpr uint32_t kHeldEsc = 0x2000;
inline constexpr uint32_t kHeldCommand = 0x8000;

// The keys held now (0 without an application object).
uint32_t heldKeys();

// How many times Esc has gone down so far (a key's auto-repeat not counted). A long drawing notes
// the count when it starts and stops only for a press made after that: the Esc that asked for the
// drawing, often still held while it is made, does not cut it short.
uint64_t escPresses();

// True when Esc was pressed since escPresses() gave `count` (a long drawing asks this, and stops).
// Those presses are then spent: their key events, which the program handles once the drawing is
// over, reach no window, so that the Esc that stopped a drawing does not also leave the tool or
// the view the drawing was made for.
bool escPressedSince(uint64_t count);

namespace inject {
// From now on the keyboard reports exactly these keys held, whatever the real keyboard says (tests
// without anyone at the keyboard); reset() of the injector gives the real keyboard back. Esc held
// here where it was not held before counts as a press.
void holdKeys(uint32_t mask);
} // namespace inject

namespace detail {
// Gives the real keyboard back (the injector's reset calls it).
void releaseHeldKeys();
} // namespace detail

} // namespace platform
