// The menu bar of the main window: setting it up from the interface description, the generated
// submenus (recent projects, model files, layers, saved views, palette colours) with the numeric
// command IDs the dispatcher expects (shell/commands.h), the option toggles and their check marks,
// and SetMenus, which enables, disables and checks every command from the current state.
#pragma once

#include "platform/qdtypes.h"

#include <cstdint>
#include <string>

// Generated command IDs: model file k (item k of its submenu) for k in 3..99, layer n made active
// 100 + n, layer n shown or hidden 200 + n, saved view n 300 + n, palette colour i 400 + i.
inline constexpr int32_t kModelFileFirstID = 3;
inline constexpr int32_t kModelFileLastID = 99; // at most 97 model files are listed
inline constexpr int32_t kLayerActiveBase = 100;
inline constexpr int32_t kLayerShowBase = 200;
inline constexpr int32_t kSavedViewBase = 300;
inline constexpr int32_t kPaletteColourBase = 400;
inline constexpr int32_t kPaletteColourCount = 256;
// Each range holds 100 IDs: the submenus list layers and saved views 0..99 only, so that no item
// takes an ID of the next range.
inline constexpr int32_t kRangeSize = 100;

// Builds the menu bar "MainMenuBar": recent projects, model files, layers, saved views (item 9
// checked), the 256 palette colours, the toggles' check marks, and the OpenGL view's menu (id 9)
// disabled. noErr, or the status of loading the description (nothing else is done then).
OSErr SetUpMenus();
// Fills `menu` with the project files of the model folder (MainDirC + preference "F_model"), in
// name order, with command IDs from firstID + 3; a folder that cannot be read adds nothing. The
// list stops at ID kModelFileLastID, so that no model file takes an ID of the layer range.
void SetUpMenuModel(int32_t menu, int32_t firstID);
// The folder of the model files: MainDirC + preference "F_model" ("models" without the key); ""
// while there is no application folder (MainDirC empty).
std::string ModelsFolder();
// Makes the folder of the model files when it is missing, only ever under the application folder:
// when the menu bar is set up, when the model-file menu opens and before the merge dialog starts
// in it. false when there is no application folder yet or the folder cannot be made.
bool MakeModelsFolder();
// The model files of `menu` listed anew from the folder (its items from kModelFileFirstID on are
// replaced); the menu runs it each time it opens.
void RefreshMenuModel(int32_t menu);

// Enables, disables and checks every menu command from the current state, and moves the Command-I
// key to the property command of a single selected element. Always 0.
int32_t SetMenus();
// Makes layer n the active layer, shows it, re-titles the window and writes n into the layer
// field of the template record of every element kind.
void Update4Layer(int32_t n);

// Menu commands by four-character code (every item that carries the code).
void EnableCommand(uint32_t command, bool on);
void CheckCommand(uint32_t command, bool on);
bool CommandEnabled(uint32_t command);
bool CommandChecked(uint32_t command);

// The two layer submenus ('LACT' items 100 + n, 'LSTA' items 200 + n) from the layer state,
// layers 0..99.
void ClearLayerMenu();
void BuildLayerMenu();
// Their check marks: the active layer, and every visible layer.
void UpdateLayerMenu();
// The saved-view submenu ('VSVW'): the standard views and the saved views up to view 99, 300 + n.
void ClearViewMenu();
void BuildViewMenu();

// The toggles: snap to the grid ('OGRD', snapON), snap to points ('OSNP', AutoSnap) and group
// mode ('OGRP', grupON); each inverts its flag, sets the check mark and the options palette's
// button. Group mode also decides whether Group and Ungroup are enabled: its toggle enables the
// menus again from the new state at once, as a change of the selection does. Always 0.
int32_t DoSnap2Grid();
int32_t DoSnap2Objects();
int32_t DoGrup();

// A fresh menu bar as start-up sets it up (tests, and a program without a display).
void Menus_Reset();
