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

// The report of the current project written to path, with the pictures of the 3D view, the plan
// drawing and the result view as last drawn (the export command's report format). Returns what
// ExportAllTEXT gives: 0 written, 1 the report options cancelled, else the failure (reported).
int32_t ExportReportTo(const std::string &path);
