// The coordinate drawer's side of point input: the typed UCS coordinates, the position relative to
// a base point, the axis locks, and the prompt strip at the bottom of the view.
#pragma once

#include "fGraf3D/3d.h"

#include <cstdint>
#include <string>

// Locked axes: bit 1 X, bit 2 Y, bit 4 Z.
extern int32_t XYZLock;
// The UCS coordinates (cm) at which locked axes are held.
extern float XYZfix[3];

// Axis 1, 2 or 4 toggles that lock and sets its check box to match; any other value clears every
// lock and unchecks the three boxes. 0.
int32_t XYZ_Lock(int32_t axis);
// The point typed in the drawer's fields 1, 2, 3 in UCS centimetres (decimal commas accepted, text
// that is not a number reads as 0); opens the drawer when it is closed. also, when given, receives
// the same values.
Point3D *XYZ_Get(Point3D *p, Point3D *also = nullptr);
// Fills the relative fields (dx, dy, distance, azimuth) with the drawer's point relative to the
// base point (world coordinates). 1.
int32_t XYZ_DrawOthers(const Point3D *base);
// Writes one coordinate field (1, 2, 3) and selects its text; missing fields are skipped, and so is
// the z field while points are taken on the plane.
void XYZ_SetField(int32_t field, const std::string &text);

// While a tool takes its points on the plane of the user coordinate system (the drawer's z is not
// taken), the z field shows 0, takes no typing and says why when the mouse rests on it; XYZ_Get
// then reads z as 0 whatever the field holds. Off again: the field takes typing as before.
void Drawer_PlaneOnly(bool on);
bool Drawer_IsPlaneOnly();

// Draws prompt line `line` (0 the bottom one, each further line 12 pixels higher) with the text,
// or with the text of "Help1" when the text is empty.
void DrawCommandMessage(int32_t line, const char *text);
// The same for a text held as a platform string (UTF-8): at most 255 bytes of it are drawn, cut
// before a character that would not fit whole.
void DrawCommandMessageCF(int32_t line, const std::string &text);
// The same for a localized key ("Help2" ...).
void DrawCommandMessageKey(int32_t line, const char *key);
// The band of prompt line `line` in view coordinates.
Rect CommandMessageRect(int32_t line);

// Makes the drawer the window that takes the keys (its field that had the keyboard last, or its
// first field); nothing when there is no drawer or it is closed. Dialogs call it when they close.
void Drawer_Focus();

// No locks (start-up, tests).
void Drawer_Reset();
