// The report's picture of the project's 3D view: the view as the designer framed it, painted with
// the calculated light once the project holds results (with the false-colour legend when the
// colour map shows false colours), so that the picture shows what its legend gives.
#pragma once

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

// Draws the picture of the 3D view through a temporary PNG file in folder, removed afterwards: seen
// from the 3D view's port (the current port when the main window shows the 3D view, else the
// port kept for it), or from standard view 0 when that port cannot be drawn; empty when nothing of
// the model can be drawn. The view ports and the cached pictures change: the caller keeps them.
ReportPicture ReportViewPicture(const std::string &folder);
