// View navigation: zoom, zoom to a rubber band, eye distance, rotation of the view frame, centring,
// the fixed drawing scales, the scroll bars and the section slider, applied to the current view
// port thePort3D. Each step is shown at once as the wireframe preview (view/previews.h). A step
// sent by a button or scroll-bar part that is still held is one of a repeated sequence: the
// platform repeats the press on a timer and the step returns after its preview; the step that
// finds the button up (a menu command, a click, the release) ends the sequence: it empties the
// element regions and, when the setting AutoRegen is on (always for a rubber band, a fixed scale
// and the plan and result view turns), redraws the view. The results are the event codes of the
// main loop: -4 the view changed, -6 cancelled or a plan or result view was turned and redrawn,
// 0 nothing changed.
#pragma once

#include <cstdint>

struct ScrollControl;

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
// Zoom to a rubber band: waits for a click in the view (Esc: -6, nothing changed), follows the
// band while the button is held, then centres the band and fits it into the view by its width or
// its height, whichever fits; redraws. A band of no size changes nothing. 0.
int32_t DoZoomWindow();

// Part codes of the scroll bars and the slider, as the platform reports a press on them.
inline constexpr int32_t kPartReleased = 0; // the button came up after arrow or page steps
inline constexpr int32_t kPartUpArrow = 20; // up or left arrow
inline constexpr int32_t kPartDownArrow = 21;
inline constexpr int32_t kPartPageUp = 22;
inline constexpr int32_t kPartPageDown = 23;
inline constexpr int32_t kPartThumb = 129;
inline constexpr int32_t kPartThumb2 = 130;

// A press on a part of Hscr, Vscr or Sscr. Arrows step by DeltaScrl, pages by 10 DeltaScrl (cut
// toward zero), one step per call with its preview (the platform repeats the call while the part
// is held); the thumb moved to thumbValue applies the move once, previews it and pauses
// DeltaTime ticks. The release (kPartReleased) and the thumb end the sequence: regions emptied,
// the full redraw when AutoRegen is on and the result view is not shown. -4.
int32_t DoScroll(ScrollControl &control, int32_t part, int32_t thumbValue);
// One step d of a control: nothing at all when value + d is not strictly inside the control's
// range; else the scroll bars pan the view (by -d when the eye distance is positive, +d
// otherwise; Hscr eyeIN x, Vscr eyeIN y), the slider places the section plane
// (ClipNear = SezMax - (SezMax - SezMin) (value - minimum) / (maximum - minimum)), the control
// takes the new value, and the preview shows it.
void UpdateMyControls(ScrollControl &control, int32_t d);
