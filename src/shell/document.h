// The document state that the shell keeps and that projects store: the current document's file,
// the main window's geometry on the display and the window title.
#pragma once

#include "platform/qdtypes.h"
#include "shell/globals.h"
#include "shell/layers.h"

#include <cstdint>
#include <string>

inline constexpr int kMaxViews = 256;
inline constexpr int kNameSize = 64;

// The saved views (NView, ViewName) and FloatSnap are the shell's (shell/globals.h), the layer
// names its layer state (shell/layers.h).

// The current document's file (a UTF-8 POSIX path); empty for a document tied to no file.
extern std::string OpnFileRef;

// Smallest main-window content height and width accepted when a stored size is restored, pixels.
inline constexpr int32_t wind_Vmin = 480;
inline constexpr int32_t wind_Hmin = 300;
// The main display: x, y, width, height in pixels.
extern float ScrBound[4];
// Height of the menu bar, pixels.
int16_t GetMBarHeight();

// The main window's content: height, width and top-left corner in global coordinates.
struct MainWindowContent {
    int32_t height;
    int32_t width;
    Point topLeft;
};
MainWindowContent MainWindow_Content();
// Moves the main window's content to topLeft (in front) and sizes it (GrowMainWindow); the
// palettes follow the displacement of the window when their new corner stays on the display.
void MainWindow_Place(Point topLeft, int32_t height, int32_t width);

// Titles the main window with the name, "-" and the active layer's name (Mac OS Roman).
void SetWindTitle(const char *name);
// The title last set.
const char *WindTitle();

// The main window's geometry and title are kept by the main window (shell/mainwindow.h,
// MainWindow_Reset).

// A document tied to no file.
void Document_Reset();
