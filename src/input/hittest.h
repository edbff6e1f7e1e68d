// The select tool and the hit tests: one turn of the main loop reads the next event and picks or
// opens what the user clicked; a click or a rubber band is tested against the elements' screen
// regions in a fixed order of kinds, the hits toggle in the selection lists and their highlight is
// flipped in XOR mode (painting the same highlight twice restores the pixels).
#pragma once

#include "input/regions.h"
#include "platform/qdtypes.h"
#include "support/keys.h"

#include <cstdint>

// One turn of the select tool: follows the mouse with the 3D cursor until a click or a double
// click; a double click on the one selected element opens its property dialog (0), a click starts
// a rubber band that selects on release (-6). 0 when RUNNING was cleared meanwhile.
int32_t SelectElem();

// Selects with the rectangle (view pixels; an empty rectangle at one point is a click and is grown
// to the pixel up and to the left of it). Without Shift the selection is first cleared. 1 when a
// click selected an element or luminaires were switched on or off, else 0 (also when a list could
// not grow, keeping what was selected so far).
int32_t FindRgn(Rect *rect);

// 1 when the region is taken by the rectangle: with Command held any overlap (crossing); a
// one-pixel rectangle when that pixel belongs to the region; otherwise when the region's bounding
// box lies strictly inside the rectangle (window).
int32_t _FindRgnByRectAndKey(uint32_t region, const Rect *rect, const KeyMap keys);
// 1 when inner lies strictly inside outer on all four sides.
int32_t RectInRect(const Rect *inner, const Rect *outer);
// 1 when luminaire i is taken by the rectangle: one of its two first placing points or a vertex of
// its body lies in it, or the rectangle's top-left corner lies inside a face of its body.
int32_t _SorgInRect3(int32_t i, const FRect3 *r);

// Flips the highlight of one element (kind 1..9) or, with kind 0, of every selected element. 1.
int32_t SelectRgn(int32_t kind, int32_t index);
void SelectRgn_Face(int32_t i);
void SelectRgn_Objt(int32_t i);
void SelectRgn_Plin(int32_t i);
void SelectRgn_Lin_(int32_t i);

// The element hit by a click at pixel (h, v) among the elements of one kind that have screen
// regions (faces, holes, objects, lines, polylines), searching from the highest number down, with
// a spatial index of the region bounds kept beside the regions (rebuilt when a region, the element
// tables or their order change). `from` continues a search below element from (exclusive); 0
// starts at the highest. 0 when none.
int32_t HitRegionBelow(int32_t kind, int16_t h, int16_t v, int32_t from);
// The same by scanning every element (the reference the index must agree with).
int32_t HitRegionBelowScan(int32_t kind, int16_t h, int16_t v, int32_t from);
