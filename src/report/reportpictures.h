// The pictures of the report: the cached pictures of the views (recorded display lists) drawn
// into PNG images that the report embeds, and the report command of the menu.
#pragma once

#include "report/rtf.h"

namespace platform {
class DisplayList;
}

// Largest side of a view picture in the report, pixels.
inline constexpr int kReportPictureMaxSide = 2000;

// The recorded picture drawn on white from its frame's origin to its extent (cut to
// kReportPictureMaxSide), as PNG; empty
// when it drew nothing or cannot be encoded.
ReportPicture PictureOfDisplayList(const platform::DisplayList *picture);

// The report command: the report of the current project, beside its file (its name with ".rtf";
// "untitled.rtf" in the application folder for a project never saved), with the pictures of the
// 3D view, the plan drawing and the result view as last drawn. Returns what ExportAllTEXT gives.
int32_t DoExportReport();
