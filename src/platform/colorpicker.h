// The desktop's colour picker: the user picks one colour, starting from the colour given. When no
// person can answer (the offscreen and minimal platforms of tests and headless runs) the picker
// answers as if the user cancelled, unless a test has queued an answer.
#pragma once

#include "platform/qdtypes.h"

#include <string>

namespace platform {

// Opens the picker application-modal, centred on the main screen, titled prompt (none when
// empty), showing current. true with the colour chosen in *picked (16 bits a channel); false when
// the user cancelled.
bool pickColour(const std::string &prompt, const RGBColor &current, RGBColor *picked);

// Test hooks: queues the answer of the next picker (chosen false cancels), which is then taken
// without showing anything.
void ColourPickerTest_Queue(bool chosen, const RGBColor &colour);
// The colour the last picker opened with.
RGBColor ColourPickerTest_LastShown();
// Empties the queue.
void ColourPickerTest_Reset();

} // namespace platform
