// The menu bar: refreshing the menus from the current state, enabling and checking commands,
// making a layer active, and the layer and saved-view submenus.
#pragma once

#include <cstdint>

// Enables, disables and checks every menu command from the current state.
void SetMenus();
// Makes layer n the active layer, shows it, and writes n into the layer field of the template
// record of every element kind.
void Update4Layer(int32_t n);

// Menu commands by four-character code.
void EnableCommand(uint32_t command, bool on);
void CheckCommand(uint32_t command, bool on);

void ClearLayerMenu();
void BuildLayerMenu();
void ClearViewMenu();
void BuildViewMenu();
