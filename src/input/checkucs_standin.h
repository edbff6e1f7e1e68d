// Stand-in for the check of the faces against their own planes that the calculate command makes
// first, until the selection and input subsystem builds it: every face's points are tested against
// the face's plane and, when some lie off it, the user is asked (caution alert "Error19" with a
// "No" button). The stand-in only asks; it does not move the stray points onto the planes. Replace
// with the real check; keep the name.
#pragma once

#include <cstdint>

// Distance from its face's plane beyond which a point counts as stray, cm.
inline constexpr float kStrayPointTolerance = 1.0f;

// 2 when some face has stray points and the user answered "No"; otherwise 1.
int32_t CheckElementsUCS();
