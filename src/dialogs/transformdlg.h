// The rotate, scale and mirror dialogs: the selected elements turned about an axis, scaled about
// a base point picked in the view, or reflected across a plane given by three picked points. Each
// works through World, the frame of the current user coordinate system (the element transforms
// turn about its Z axis, scale about its origin along its axes and mirror across its XZ plane):
// it sets World to the frame the user chose, runs the transforms and gives World back its value
// from before the dialog on every way out. The command that opens them clears the axis locks,
// discards the results, writes the undo snapshot and, when the dialog returns non-zero, tidies up
// and redraws.
#pragma once

#include "fGraf3D/3d.h"
#include "platform/qdtypes.h"
#include "platform/windows.h"

#include <cstdint>

extern Rect RotateDlgR;
extern Rect ScaleDlgR;
extern Rect MirrorDlgR;

// Rotate: -4 when the whole selection turned; 0 when cancelled, when the angle is 0, when three
// picked points are collinear, or at the first transform that fails (the elements done so far
// stay turned).
int32_t RotateDlg();
// Scale: -4 when applied (a refused element is left as it was), 0 when cancelled.
int32_t ScaleDlg();
// Mirror: -4 when the mirroring ran (also when it stopped at a failing element), 0 when cancelled,
// when fewer than three points were picked or when they are collinear.
int32_t MirrorDlg();

// World set for a rotation about one of an element's own axes: mode 0 nothing, 3 its Z axis
// (World = the element's frame), 1 its X axis, 2 its Y axis.
void RotateDlg_LocalRotation(const Sys3D *frame, int32_t mode);

int32_t RotateDlg_EventHandle(platform::WindowRef w, const platform::WindowEvent &e);
int32_t ScaleDlg_EventHandle(platform::WindowRef w, const platform::WindowEvent &e);
int32_t MirrorDlg_EventHandle(platform::WindowRef w, const platform::WindowEvent &e);

// The frame of three points picked in the view (cursor 14 rotate and polar array, 15 mirror):
// the number of points the pick gave (3 when three were given, the last not by a double click);
// with 3, the points are projected onto the plane of a UCS that follows an element, *frame gets
// the frame with origin p0, X towards p1 and p2 on the positive Y side, and *built is 1, or 0 when
// the points are collinear.
int32_t DlgThreePointFrame(int32_t cursor, Sys3D *frame, Point3D pts[3], int32_t *built);

// Never placed.
void TransformDlg_Reset();
