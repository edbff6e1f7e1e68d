// Stand-in for the menu bar until the shell's menus exist: refreshing the menus from the current
// state does nothing, and making a layer active only sets the layer state and the templates.
// Replace with the shell's menus; keep the names.
#pragma once

#include <cstdint>

// Enables, disables and checks every menu command from the current state.
void SetMenus();
// Makes layer n the active layer, shows it, and writes n into the layer field of the template
// record of every element kind.
void Update4Layer(int32_t n);
