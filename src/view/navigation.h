// View navigation: zoom, eye distance, rotation of the view frame, centring and the fixed drawing
// scales, applied to the current view port thePort3D. Each call makes one step and then, when the
// setting AutoRegen is on (always for a fixed scale and for the plan and result view turns),
// empties the element regions and redraws the view. The results are the event codes of the main
// loop: -4 the view changed, -6 a plan or result view was turned and redrawn, 0 nothing changed.
#pragma once

#include <cstdint>

// The perspective constant bounds DoZoom keeps in perspective projection.
inline constexpr float kZoomMin = 12.0f;
inline constexpr float kZoomMax = 100000.0f;
// The nearest the eye comes to the model.
inline constexpr float kEyeMin = 50.0f;

// Zoom by factor: in perspective projection zoom *= factor, kept within kZoomMin .. kZoomMax; in
// parallel projection the view frame is scaled by factor on its three axes. -4.
int32_t DoZoom(float factor);
// Moves the eye closer by step (farther for a negative step), never nearer than kEyeMin. In the
// plan or result view only the beep: 0.
int32_t DoEye(float step);
// Turns the view frame about its axis 1 (X), 2 (Y) or 3 (Z) by degrees; the frame is rebuilt from
// three points so that its axes stay orthonormal however many steps are taken; no saved view keeps
// its check mark. -4. In the plan or result view axis 3 toggles the quarter turn (View 0x80), any
// other axis the other side (0x10), and the view is redrawn: -6.
int32_t DoRot(int32_t axis, float degrees);
// Centres the view: no pan, both scroll bars at 0. -4.
int32_t DoCenter();
// The drawing scale 1 : scale: zoom = 41110 / scale, then the redraw. What DrawView returns.
int32_t DoFixedZoom(float scale);
