// The Qt side of the menu bar, for the platform layer's own windows: the main window takes the
// bar with QMainWindow::setMenuBar and owns it from then on.
#pragma once

class QMenuBar;
class QWidget;

namespace platform {

// The menu bar widget mirroring the menu model (menubar.h), made on first call; nullptr when no
// widget application exists. Changes to the model after the call are shown in it.
QMenuBar *menuBarWidget();

// Lets the keys of the menus' items work while the window (a palette, a window of its own beside
// the main window) is the active one, as they work in the main window: its items' actions, those
// of now and those made later, are the window's too. A modal dialog over both still holds the keys
// back, and a text field that has the keyboard keeps its own editing keys.
void shareMenuKeysWith(QWidget *window);

} // namespace platform
