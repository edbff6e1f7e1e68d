// The mouse button held down: whether the press that sent the current command still lasts (the
// navigation buttons and scroll bars repeat their step while it does), and the wait for the next
// position of a drag in the view. Both serve the window system while they wait, so a held button
// costs a timer's wake-up and an idle program nothing.
#pragma once

#include "platform/qdtypes.h"

namespace platform {

// True while the mouse button is held down.
bool buttonStillDown();
// Waits for the mouse to move or its button to come up (a sixtieth of a second at most), serving
// the window system; the mouse in view coordinates. True while the button is held; false without
// main window.
bool trackViewButton(Point *mouse);

namespace inject {
// The next `polls` questions whether the button is still down answer yes, as a button held for
// that many repeats would; 0 releases it.
void holdButton(int polls);
} // namespace inject

} // namespace platform
