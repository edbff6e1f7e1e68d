// Test hooks of the stand-in menus (menus_standin.cpp): commands are recorded, not shown. Only
// tests include this header.
#pragma once

#include "shell/menus.h"

#include <cstdint>

bool CommandEnabled(uint32_t command);
bool CommandChecked(uint32_t command);
int LayerMenuBuilds(); // BuildLayerMenu calls since the reset
// Forgets the recorded commands and layer-menu builds.
void MenusStandin_Reset();
