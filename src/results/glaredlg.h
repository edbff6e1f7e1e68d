// The glare table of a road: for every observer camera its veiling luminance and threshold
// increment TI, with the number of luminaire copies in the last observer's glare field and the
// road's average luminance estimated from its illuminance. Display only, closed with its close
// box; the list sorts by any column by value. The command 'IGLR' opens it; the figures it
// computes stay in the cameras (and so in the project).
#pragma once

#include "platform/qdtypes.h"
#include "platform/windows.h"

#include <cstdint>
#include <string>

// The remembered window rectangle, never placed at start.
extern Rect GlareDlgR;

// Runs the dialog; nothing without a camera or a road face.
void GlareDlg();

// Computes every camera's glare on road face `face` (CalGlareTI) and fills the list store with the
// texts of the rows: the camera number, the veiling luminance and TI with three decimals. Returns
// the contributions counted for the last camera.
int32_t GlareDlg_FillList(int32_t face);
// The list of the open dialog: ids 1..NCamr, columns 'camr', 'lumv', 'ixti' from the list store.
void GlareDlg_InitDBControl(platform::WindowRef w);
// The text of one cell (Mac OS Roman): 0, or kListPropertyNotFound; set requests change nothing.
int32_t GlareDlg_DataCallback(int32_t item, uint32_t property, std::string *out, bool setValue);
// True when item1 sorts before item2 by the column's value ('camr' as integers, 'lumv' and 'ixti'
// as decimal numbers); false for any other property.
bool GlareDlg_ItemComparison(int32_t item1, int32_t item2, uint32_t property);
// The close box ends the dialog (0); every other event is not handled.
int32_t GlareDlg_EventHandle(platform::WindowRef w, const platform::WindowEvent &event);

// Never placed (new session, tests).
void GlareDlg_Reset();
