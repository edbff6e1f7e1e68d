// The saved-view dialog (window "views", command 'VSST'): the list of the saved views, in which the
// user renames the user views, stores the current 3D view as a new saved view and deletes user
// views. It does not apply a view (the saved-view submenu does, commands 300 + n). There is no OK
// or Cancel: every action takes effect at once and the close box ends it. The six standard views
// (0..5) keep their names and cannot be deleted, nor can the last user view.
//
// The saved views belong to the project: adding, renaming and deleting one marks the document
// changed, so that the views are not lost at the next quit without the question about saving.
#pragma once

#include "platform/windows.h"

#include <cstdint>
#include <string>

// The most saved views the dialog lets exist.
inline constexpr int32_t kViewDlgMaxViews = 255;

void ViewDlg();
int32_t ViewDlg_EventHandle(platform::WindowRef w, const platform::WindowEvent &e);
// The list: 'name' the view's name.
int32_t ViewDlg_DataCallback(int32_t item, uint32_t property, std::string *out);
void ViewDlg_ItemNotification(platform::WindowRef w, platform::ControlID c, int32_t item,
                              platform::ListMessage message);
