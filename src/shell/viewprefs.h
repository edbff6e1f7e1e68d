// The 3D-view settings and the standard views, read once at start-up after the view ports were
// initialised and before the windows exist: the orientation, zoom, eye and section depth of the
// 3D view's port (thePort3D3) and of the plan and result port (thePort3D0), the display,
// navigation and OpenGL settings, and the six standard views with the 3D view at the head of
// ViewSet.
#pragma once

#include "shell/prefkeys.h"

#include <string>
#include <utility>
#include <vector>

// The perspective constant of drawing scale 1 : 1 (zoom = kZoomScale / s for the scale 1 : s).
inline constexpr float kZoomScale = 41110.0f;

// Reads the view settings and builds the standard views: ViewSet entries 0..5 "Top", "Sud",
// "West", "Bottom", "Nord", "Est" (orientation, eye and zoom of the 3D view), entry 6 "1" the 3D
// view itself, the other names emptied, NView = 7.
void GetSpc3DString();

// The view ports as start-up makes them: thePort3D initialised for a view rectangle of the given
// size, thePort3D0 and thePort3D3 copies of it, then GetSpc3DString; the 3D view's port is then
// made current (with the section depth ClipNear), as the program starts in the 3D view.
void Startup_ViewPorts(int16_t width, int16_t height);

// The keys GetSpc3DString reads, in reading order, and every key with its default.
const std::vector<PrefKey> &ViewPrefKeys();
std::vector<std::pair<std::string, std::string>> ViewPrefDefaults();
