// The line dialog (LineDlg) and the polyline dialog (PlinDlg), one window "line": the layer, line
// type, pen thickness and colour of one line or polyline, or of the template of its kind (record
// 0) when none is selected. Neither asks to discard calculation results. The element's number and
// length, and the tail of the OK path, are shared with the polygon dialog.
#pragma once

#include "elementi/plines.h"
#include "platform/qdtypes.h"
#include "platform/windows.h"

#include <cstdint>
#include <functional>
#include <string>

// The remembered position of both dialogs; never placed at start-up.
extern Rect LineDlgR;

// Run the dialogs on the first selected line (polyline) or on the template and apply the result.
// Return dlg_Exit (1 OK, 2 cancel).
int32_t LineDlg();
int32_t PlinDlg();

// The dialogs' event handlers; Cancel and the close box are left to the dialog frame.
int32_t LineDlg_EventHandle(platform::WindowRef w, const platform::WindowEvent &e);
int32_t PlinDlg_EventHandle(platform::WindowRef w, const platform::WindowEvent &e);

// The sum of the distances between consecutive vertices of p, cm (a closed polyline repeats its
// first vertex, so its closing segment counts).
double PlinLength(const PLIN &p);
// The number and length label of the line dialogs: "12 - L = 250.0 cm".
std::string DlgElementLengthText(int32_t number, double cm);
// The OK path of the line, polyline and polygon dialogs, which never ask about results. Element n
// (n > 0): the undo snapshot, copyBack, the document changed and the menus re-enabled. The
// template (n = 0): copyBack, and templateLayer becomes the active layer, counted as a layer change
// when the active layer was hidden. Then, when the layer changed, the selection of kind is emptied
// and visibility refreshed; when the layer or the look changed the view is redrawn.
void DlgLineApply(int32_t kind, int32_t n, bool layerChanged, bool lookChanged, int32_t templateLayer,
                  const std::function<void()> &copyBack);

// Back to the start of the program: never placed.
void LineDlg_Reset();
