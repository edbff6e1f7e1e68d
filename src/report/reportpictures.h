// The pictures of the report: the cached pictures of the views (recorded display lists) drawn
// into PNG images that the report embeds, and the report command of the menu.
#pragma once

#include "report/rtf.h"

#include <cstdint>
#include <string>

namespace platform {
class DisplayList;
}

// Largest side of a view picture in the report, pixels.
inline constexpr int kReportPictureMaxSide = 2000;

// The recorded picture drawn on white from its frame's origin to its extent (cut to
// kReportPictureMaxSide), as PNG; empty
// when it drew nothing or cannot be encoded.
ReportPicture PictureOfDisplayList(const platform::DisplayList *picture);

struct ReportOptions;

// Selects every element that the plan drawing shows, the calculation grids first among the faces,
// so that the plan lies in the plane of the first one and shows its calculation points.
void SelectEverythingForPlan();

// Size of the plan and result pictures drawn for the report, pixels.
inline constexpr int kReportDrawnWidth = 1200;
inline constexpr int kReportDrawnHeight = 800;

// Draws the pictures of the report that no view has cached: for an RTF report the picture of the 3D
// view (ReportViewPicture) when options->view is empty, the plan drawing of the whole model
// (every element, the calculation grids first) when options->plan is empty, and, once the project
// holds results, the result view of the surface the quality section reports when options->result
// is empty. None of them shows the selection. Each is drawn at kReportDrawnWidth x
// kReportDrawnHeight through a temporary PNG file in folder, removed afterwards. The view mode, its ports, the selection, the display mode and the
// cached pictures are as they were afterwards. A picture that cannot be drawn stays empty.
void DrawMissingReportPictures(ReportOptions *options, const std::string &folder);

// The report of the current project written to path, with the picture of the 3D view drawn for it,
// the plan drawing of the model as it is, always drawn for the report, and the result view as last
// drawn (drawn for it when it has not been shown) (the export command's report format). Returns
// what ExportAllTEXT gives: 0 written, 1 the report options cancelled, else the failure (reported).
int32_t ExportReportTo(const std::string &path);
