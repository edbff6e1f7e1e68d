// Stand-in for the shell's interface services that loading and saving a project drive, until the
// shell builds them: menu commands enabled and checked by four-character code, the options palette's toggles,
// the layer and saved-view submenus and the coordinate drawer. Nothing is shown; the state is recorded so
// that callers and tests can see it. Replace with the shell's own; keep the names.
#pragma once

#include "platform/qdtypes.h"

#include <cstdint>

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
int LayerMenuBuilds(); // BuildLayerMenu calls since the reset
void UiStandin_Reset();
