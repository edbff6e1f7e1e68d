// The key map of the held keys and the test of a key in it, which the long loops use to stop on
// Esc and the tools to read the modifier keys.
#include "support/keys.h"

#include "platform/injector.h"
#include "platform/keyboard.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyControl, SaysWhetherAKeyOfTheMaskIsHeld) {
    const struct {
        uint32_t held, mask;
        int32_t expected;
    } cases[] = {
        {0, kKeyMaskEsc, 0},
        {platform::kHeldEsc, kKeyMaskEsc, 1},
        {platform::kHeldShift, kKeyMaskEsc, 0},
        {platform::kHeldShift | platform::kHeldCommand, kKeyMaskCommand, 1},
        {platform::kHeldOption, kKeyMaskShift | kKeyMaskOption, 1},
        {platform::kHeldEsc, kKeyMaskShift | kKeyMaskOption | kKeyMaskCommand, 0},
    };
    for (const auto &c : cases) {
        platform::inject::holdKeys(c.held);
        KeyMap keys;
        GetKeys(keys);
        EXPECT_EQ(KeyControl(keys, c.mask), c.expected) << std::hex << c.held << " " << c.mask;
    }
    platform::inject::reset();
}

} // namespace
