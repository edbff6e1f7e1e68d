// The view as a one-page vector PDF for other programs: the plan drawing, the 3D line view or the
// result view of one surface, drawn on a PDF page of the view rectangle's size (one point a window
// pixel, the origin at the view's top-left corner, y downward as on the screen, text upright) and
// put on the clipboard as its PDF flavour. Used by the copy command (shell/clipboard.h).
#pragma once

#include <cstdint>
#include <string>

// The PDF of the current view: the plan drawing (View bit 0x01) with its axes icon, calculation
// points, elements, scale and rulers; otherwise, when nothing is selected, the 3D view's grid,
// sun and elements as lines (a painted view too; cameras and ray paths are left out); with a
// selection in the 3D view the page stays empty. False when no page could be made.
bool qzViewPdf(std::string *bytes);
// The PDF of the result view of surface element of kind (1 face, 4 object), side 1 mirrored.
bool qzResultPdf(int32_t kind, int32_t element, int32_t side, std::string *bytes);

// The same put on the clipboard as the PDF flavour (item 0, the only item, clears the clipboard
// first). When no PDF can be made the clipboard stays as it was.
void qzCopyToClipboard(int32_t item);
void qzCopyResultToClipboard(int32_t kind, int32_t element, int32_t side, int32_t item);
