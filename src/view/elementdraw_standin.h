// Stand-in for the luminaire drawing that the luminaire placement module owns, until it lands: the
// drawing of placements as plain wireframes of their body mini-faces in the body colour with the
// aiming line in the aiming colour. Replace with the module's own; keep the name.
#pragma once

#include <cstdint>

// Draws luminaire placement i, or every visible placement when i is 0, on the current canvas.
void DrawSorg(int32_t i);
