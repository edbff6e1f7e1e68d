// The site and sun dialog (window "citta"): the city from the places file, the month, day and
// solar hour, the latitude, the ground albedo and the direct and diffuse irradiance, with the sun's
// azimuth and zenith and a small plan of its place in the sky. It works on the working copies
// tPlace and tSun, recomputed after every change, and writes them into Place and Sun on OK only. A
// change so made is an edit of the project: it is undoable, marks the document changed and
// discards results that hold daylight (asking first, as every edit does; kept results keep the old
// site).
#pragma once

#include "calc/site.h"
#include "platform/qdtypes.h"
#include "platform/windows.h"

#include <cstdint>

namespace platform {
class Canvas;
}

extern PlaceRecord tPlace;
extern SunRecord tSun;
// The remembered window rectangle, never placed at start.
extern Rect CityDlgR;

// Runs the dialog: 0 when the site has no city and the places file is not available (nothing
// shown), 1 otherwise.
int32_t CityDlg();
// Fills the open window from the working copies and builds the city list.
void CityDlg_Fill(platform::WindowRef w);
// The window's command handler.
int32_t CityDlg_EventHandle(platform::WindowRef w, const platform::WindowEvent &event);
// Reads the fields into the two records: an impossible day becomes 15 (with a beep), an hour
// outside 0 .. 24 is held to it; the month is not read here. False when the day was replaced.
bool CityDlg_GetControls(platform::WindowRef w, PlaceRecord *place, SunRecord *sun);
// The sun-path view: three circles, the two axes, the sun (when it shines) and "N" at the top
// (-y), "S" there south of the equator, where +y, the noon sun's side, is north.
void CityDlg_DrawHVSun(platform::Canvas &canvas, const Rect &bounds);

// Never placed (new session, tests).
void CityDlg_Reset();
