// The pictures of the object types on the object dialog's type pop-up: a small line drawing of
// each type (table, chair, box, bed, armchair, sphere, barrel vault, cone, annulus, the two cross
// vaults, quadric, free mesh, dish, pendentive, dome).
#pragma once

#include "platform/image.h"

#include <cstdint>
#include <vector>

// Side of an icon in pixels.
inline constexpr int kObjtIconSize = 24;

// The icon of object type (1 .. 16); a blank icon for any other type.
platform::ImagePixels ObjtDlg_TypeIcon(int32_t type);
// The icons of types 1 .. count, in pop-up order.
std::vector<platform::ImagePixels> ObjtDlg_TypeIcons(int32_t count);
