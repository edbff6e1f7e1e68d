// The Qt side of the menu bar, for the platform layer's own windows: the main window takes the
// bar with QMainWindow::setMenuBar and owns it from then on.
#pragma once

class QMenuBar;

namespace platform {

// The menu bar widget mirroring the menu model (menubar.h), made on first call; nullptr when no
// widget application exists. Changes to the model after the call are shown in it.
QMenuBar *menuBarWidget();

} // namespace platform
