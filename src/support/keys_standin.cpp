// Stand-in keyboard state: the held keys come from the test hook.
#include "support/keys.h"
#include "support/keys_testhooks.h"

namespace {
uint32_t heldMask = 0;
} // namespace

void GetKeys(KeyMap keys) {
    keys[0] = 0;
    keys[1] = heldMask;
    keys[2] = 0;
    keys[3] = 0;
}

int32_t KeyControl(const KeyMap keys, uint32_t mask) {
    return (keys[1] & mask) != 0 ? 1 : 0;
}

void Keys_SetHeld(uint32_t mask) {
    heldMask = mask;
}

void Keys_StandinReset() {
    heldMask = 0;
}
