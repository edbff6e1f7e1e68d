// The user coordinate system dialog: turns the frame of the UCS about its axes, flips the frame of
// the face the UCS follows, turns the frames of an object's mini-faces, or hands over to placing
// the UCS on three points picked in the view.
#pragma once

#include "platform/qdtypes.h"
#include "platform/windows.h"

#include <cstdint>

// The remembered position of the dialog.
extern Rect UcsDlgR;

// Opens the dialog "ucs". OK applies its fields (UcsDlg_Rotate) and redraws; the pick button
// closes it and runs UcsDlg_Move. When the UCS follows a face or an object, OK and the pick button
// first ask to discard the calculation results ("No" cancels). -4 after OK or the pick button,
// else 0.
int32_t UcsDlg();
// Applies the open dialog's fields to what the UCS follows:
// - a face: the flip boxes turn the face's frame over about its X or Y axis, 'edtZ' turns it about
//   its Z axis (one undo snapshot before the first change, the document marked changed); World
//   takes the face's frame and the face's grid extent is recomputed ("Error18" when it leaves the
//   16-bit range);
// - an object: 'edtZ' (a whole number of degrees, made non-negative) goes into the high half of
//   the object's user word and turns the frame of every mini-face of the object about its own Z
//   axis; World is kept;
// - anything else: 'edtX', 'edtY', 'edtZ', each when not empty, turn World about its own axes in
//   that order and make it a free frame (ucsN -1); no undo snapshot.
// Then the view UCS and the menus are brought up to date. A face or object number that names no
// element (the flying UCS) counts as anything else: no record is touched.
void UcsDlg_Rotate(platform::WindowRef w);
// Places the UCS on points picked in the view (three-point input, cursor 12): the origin on the
// first, the X axis towards the second and the XY plane through the third when three were given.
// A UCS that follows a face stays in the face's plane (the points are projected onto it) and the
// face takes the new frame (undo snapshot, document changed, grid extent recomputed); any other
// UCS becomes free. The view is redrawn. The three-point input's result (0 cancelled).
int32_t UcsDlg_Move();
// The dialog's handler.
int32_t UcsDlg_EventHandle(platform::WindowRef w, const platform::WindowEvent &e);

// The remembered position back to never placed.
void UcsDlg_Reset();
