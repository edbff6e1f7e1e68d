// The report's picture of the project's 3D view: the view as the designer framed it, painted with
// the calculated light once the project holds results (with the false-colour legend when the
// colour map shows false colours), so that the picture shows what its legend gives. A view that
// would show mostly the dark outside of a room lit from within is replaced by a view from inside.
#pragma once

#include "fGraf3D/3d.h"
#include "report/rtf.h"

#include <cstdint>
#include <string>

// Size of the report's picture of the 3D view, pixels.
inline constexpr int kReportViewWidth = 900;
inline constexpr int kReportViewHeight = 600;

// The View bits the picture is drawn with: the 3D view with the display bits of the current View
// (other side, quarter turn), its result patches painted when the project holds results (NReflex
// above 0) and none otherwise.
int32_t ReportViewFlags();

// The port the picture is seen from. The project's 3D view: its port (the current port when the
// main window shows the 3D view, else the port kept for it), or standard view 0 when that port
// cannot be drawn. When the project holds results and more than half of what that view shows of
// the model is surfaces seen from their dark side (the outside of a closed room lit from within,
// see CountPaintedSides), the picture is seen from inside the box of the visible model instead:
// from each of its four upper corners (in by 5% of each side, at 72% of its height) looking at
// the opposite lower corner, through the project's lens; the one that shows the least of dark
// sides, among equals the one nearest the project's eye, provided it shows less than the
// project's view and the model fills at least half of the picture. Otherwise the project's view.
// The view ports and the cached pictures change: the caller keeps them.
Port3D ReportViewPort();

// Draws the picture of the 3D view through a temporary PNG file in folder, removed afterwards,
// seen from ReportViewPort(); empty when nothing of the model can be drawn. The view ports and the
// cached pictures change: the caller keeps them.
ReportPicture ReportViewPicture(const std::string &folder);
