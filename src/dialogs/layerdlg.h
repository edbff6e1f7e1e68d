// The layer manager (window "layers", command 'LDLG'): the list of every layer, in which the user
// renames layers, chooses the active layer (double click), shows and hides layers, adds a layer,
// moves a layer up or down with its elements, and deletes layers together with every element on
// them. There is no OK or Cancel: every action takes effect at once and the close box ends it. The
// undo snapshot written when it opens gives the model back as it was before it.
//
// Deleting and moving layers renumber every layer reference the program keeps: the elements of
// every kind (cameras included), the templates of new elements, the visibility mask and the mask in
// force when the results were computed, so that no element ends up on another layer than its own.
#pragma once

#include "platform/windows.h"

#include <cstdint>
#include <string>

// The most layers the dialog lets exist.
inline constexpr int32_t kLayerDlgMaxLayers = 255;

// Runs the dialog, then applies what changed: when a layer's visibility differs from when it
// opened, or layers were deleted, shown or hidden, the selection is emptied, visibility refreshed
// from the layers, the document marked changed and the view redrawn.
void LayerDlg();
int32_t LayerDlg_EventHandle(platform::WindowRef w, const platform::WindowEvent &e);
// The list: 'flag' the mark of a row (lozenge for the active layer, check mark for a visible one,
// else a blank; Mac OS Roman), 'name' the layer's name; every name is editable.
int32_t LayerDlg_DataCallback(int32_t item, uint32_t property, std::string *out);
void LayerDlg_ItemNotification(platform::WindowRef w, platform::ControlID c, int32_t item,
                               platform::ListMessage message);

// Deletes layer L and every element on it; the layers above move down one place, their elements
// and references with them; the active layer follows its layer. Returns 0.
int32_t LayerDlg_Delete(int32_t layer);
// Every element (and template) on layer a goes to layer b and every one on b to a.
void LayerDlg_SwapElements(int32_t a, int32_t b);
