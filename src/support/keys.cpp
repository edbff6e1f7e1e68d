// The keyboard state from the platform's keyboard: the held modifier keys and Esc, in the bits of
// word 1 of the key map.
#include "support/keys.h"

#include "platform/keyboard.h"

void GetKeys(KeyMap keys) {
    keys[0] = 0;
    keys[1] = platform::heldKeys();
    keys[2] = 0;
    keys[3] = 0;
}

int32_t KeyControl(const KeyMap keys, uint32_t mask) {
    return (keys[1] & mask) != 0 ? 1 : 0;
}
