// Small services of the user interface: waiting a number of ticks while the window system goes on,
// telling whether a second click follows within the double-click time, flipping a two-state
// button, keeping a rectangle inside limits, and the pixel hit geometry of a drawn line segment
// (the band around it and the test whether a point lies on it).
#pragma once

#include "platform/qdtypes.h"
#include "platform/region.h"
#include "platform/windows.h"

#include <cstdint>

// Returns after at least `ticks` sixtieths of a second, serving the window system's events
// meanwhile (what the user does is queued for the event pump, never lost); no busy wait.
void Wait(int32_t ticks);
// Waits the whole double-click time from the call, consuming the events of the main window read
// meanwhile; 1 when one of them was a click, else 0.
int32_t isDoubleClick();
// A two-state button holds 1 (on) or 2 (off): 2 becomes 1, any other value 2. Returns 1 when the
// new value is 2, 0 when it is 1 or the button does not exist.
int32_t ToggleCtrlButton(platform::WindowRef w, platform::ControlID c);
// Orders the rectangle (left <= right, top <= bottom, swapping when needed), then moves its left
// edge up to minLeft, its right edge down to maxRight, its top up to minTop and its bottom down to
// maxBottom.
void LimitRect(Rect *r, int16_t minLeft, int16_t maxRight, int16_t minTop, int16_t maxBottom);
// The hit band of a drawn line: the quadrilateral 4 pixels wide around the segment p0-p1 (a
// segment of one point is taken one pixel long, down and right).
platform::Region RgnLine(Point p0, Point p1);
// 1 when pt lies on the segment p0-p1: within 6 pixels across a nearly vertical or horizontal
// segment (at most 5 pixels of run) and strictly between its ends along it; otherwise within the
// segment's horizontal range and within 5 pixels vertically of the line (steep lines are thus
// harder to hit than flat ones). Else 0.
int32_t PtInLine(Point pt, Point p0, Point p1);
