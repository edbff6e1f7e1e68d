// Icons on the items of a pop-up of the windows (platform/windows.h).
#pragma once

#include "platform/image.h"
#include "platform/windows.h"

#include <cstdint>
#include <vector>

namespace platform {

// Gives item i of a pop-up the picture icons[i] as its icon, white pixels left transparent (an
// empty picture: no icon); items beyond the pictures keep theirs.
void setPopupIcons(WindowRef w, ControlID c, const std::vector<ImagePixels> &icons);
// Whether item (1-based) of a pop-up shows an icon.
bool popupItemHasIcon(WindowRef w, ControlID c, int32_t item);

} // namespace platform
