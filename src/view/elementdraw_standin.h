// Stand-in for the element drawing that the object and luminaire modules own, until they land: the
// drawing of objects and luminaire placements as plain wireframes of their mini-faces (objects in
// the colour of the side facing the eye, luminaires in their body colour with the aiming line in
// the aiming colour), and the numbering of luminaire models (here: nothing). Replace with the
// modules' own; keep the names.
#pragma once

#include <cstdint>

// Draws object i, or every visible object when i is 0, on the current canvas.
void DrawObjt(int32_t i);
// Draws luminaire placement i, or every visible placement when i is 0, on the current canvas.
void DrawSorg(int32_t i);
// Numbers the luminaire models in the free1 field of each placement.
void IndexSorg();
