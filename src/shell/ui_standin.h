// Stand-in for the shell's interface services that loading and saving a project drive, until the
// shell builds them: the progress dialog, the palettes and menus switched off during a load, menu
// commands enabled and checked by four-character code, the options palette's toggles, the layer
// and saved-view submenus and the coordinate drawer. Nothing is shown; the state is recorded so
// that callers and tests can see it. Replace with the shell's own; keep the names.
#pragma once

#include "platform/qdtypes.h"

#include <cstdint>

// The progress dialog: opened with a total and a title, advanced by deltas, showing a stage
// count; ProgDlgEvent returns -6 when the user cancelled, else 0.
OSErr ProgDlgOpen(int64_t total, const char *title);
void ProgDlgUpdate(int64_t delta, int32_t count);
int32_t ProgDlgEvent();
void ProgDlgClose(const char *text, int32_t wait);

void ShowHideFloaters(int32_t on);
void ShowHideMenus(int32_t on);

// Menu commands by four-character code.
void EnableCommand(uint32_t command, bool on);
void CheckCommand(uint32_t command, bool on);

// The options palette's toggles by control number (71 'fmod' ... 76 'fgrs').
void SetPaletteToggle(int32_t number, int16_t value);

void ClearLayerMenu();
void BuildLayerMenu();
void ClearViewMenu();
void BuildViewMenu();
// Sets the coordinate drawer's result-map controls from ModeMap.
void UpdateDrawer();

// ---- Test hooks ----
bool CommandEnabled(uint32_t command);
bool CommandChecked(uint32_t command);
int16_t PaletteToggle(int32_t number);
bool ProgDlgIsOpen();
int64_t ProgDlgTotal();
int64_t ProgDlgPosition(); // sum of the deltas since the dialog opened
int32_t ProgDlgLastCount();
bool FloatersShown();
bool MenusShown();
int LayerMenuBuilds(); // BuildLayerMenu calls since the reset
void UiStandin_Reset();
