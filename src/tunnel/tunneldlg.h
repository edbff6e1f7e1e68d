// The tunnel wizard's dialog: an app-modal window of five tabs over the tunnel definition TDEF
// (geometry; equivalent veiling luminance with its sector diagram; traffic, site and method
// parameters; the required-luminance diagram; luminaire rows and lighting sections), from which the
// user recalculates the luminances, optimises a section's spacing and finally builds the tunnel
// model. Opened by the command 'NTUN' (menu and start wizard).
//
// Unlike the other dialogs it edits TDEF in place: a tab's values move from its controls into
// TDEF when the tab is left, on update, optimise and OK, and through the immediate commands;
// Cancel restores nothing. A value the method cannot work with (a speed of 0, a transition end at
// or above 0.407 Lth, a number that is not finite) is refused where it is read: its text is
// selected, the system beeps, the dialog stays on that tab and TDEF keeps the tab's old values.
// OK checks that the tunnel can be built before the project is cleared, then builds it as one
// undo step.
#pragma once

#include "platform/qdtypes.h"
#include "platform/windows.h"
#include "support/colour.h"

#include <cstdint>

namespace platform {
class Canvas;
}

// The tab shown (1..5) and the section shown (0..stepCount); -1 before the first opening. Both
// keep their values between openings.
extern int16_t actTab;
extern int16_t actRnf;
// Latitude of the place popup's item k (k >= 2: the city k - 2 of the places file), degrees.
extern float TinLat[256];

// Runs the dialog; 1, or -108 when the working luminaire record cannot be made.
int32_t TunnelDlg();
// The window's handler: noErr for what it consumed, eventNotHandledErr for the rest.
int32_t TunnelDlg_EventHandle(platform::WindowRef w, const platform::WindowEvent &e);

// Status of a tab or section read whose value was refused (the field is selected, the dialog stays).
inline constexpr int16_t kTunnelDlgRefused = 1;

// Shows tab 1..5 of the tab control.
int16_t TunnelDlg_ShowTab(int16_t tab);
// Fills the tab's controls from TDEF; 0, or for tab 2 fnfErr when the picture file is not found.
int16_t TunnelDlg_SetTab(int16_t tab);
// Stores the tab's controls into TDEF (tab 5 ends with its section); 0, or kTunnelDlgRefused.
int16_t TunnelDlg_GetTab(int16_t tab);
// Fills the section controls from section k (its luminaire loaded into the tunnel's record).
int16_t TunnelDlg_SetRinf(int16_t k);
// Stores the section controls into section k; 0, or kTunnelDlgRefused.
int16_t TunnelDlg_GetRinf(int16_t k);

// Sets up the section's catalogue list 'tPRf' 35 (the luminaires of ListDB_name, ListDB_active
// selected); -30584 when the window has no such list.
int32_t TunnelDlg_InitDBControl(platform::WindowRef w);
// A luminaire chosen in the list: record item - 1 of the list's catalogue becomes the section's
// luminaire (a beep when it cannot be read).
void TunnelDlg_ItemNotification(int32_t item);

// The sector (0..11) and ring (0..8) of the veiling-luminance diagram under a click at (x, y) of a
// pane w x h points (y down), the diagram drawn at pictureScale with circles of radii TinRad
// (metres on the diagram); false between no two circles.
bool TunnelDlg_AdrianCell(float x, float y, float w, float h, float pictureScale, const float radii[10],
                          int *sector, int *ring);
// The sector code a click stores for item `item` of the sector-kind popup: items 1 and 2 clear
// the sector (255), items 3..9 give the kinds 0..6.
int16_t TunnelDlg_SectorCode(int32_t item);

// The cross-section of the geometry tab fitted whole into the pane `bounds` (y down), its
// proportions kept, centred across and standing on the pane's bottom.
void TunnelDlg_DrawGeometry(platform::Canvas &canvas, const Rect &bounds);
// The colour swatch of the geometry tab: the colour, a black frame and "r=<reflectance>%" in white
// on dark and black on light colours.
void TunnelDlg_DrawSwatch(platform::Canvas &canvas, const Rect &bounds, const CGDC &colour);

// Back to the start of the program: first tab, section 0.
void TunnelDlg_Reset();
