// Face intersections: fitting other elements to a face. IntersectFace2Objt fits the outline of a
// face to a vault-like object standing on it: where an edge of the outline is the chord of one of
// the object's end arches (a barrel vault, a cone segment, a sphere or dome, a cross vault), the
// edge is replaced by the arch's points, so that an end wall follows the vault. The click of the
// line tool (IntersectLine2FaceAt) moves the picked end of a line or polyline, or a luminaire's
// aiming point, onto the plane of a face.
#pragma once

#include "platform/qdtypes.h"

#include <cstdint>

// Fits face f to object o. The arches are read from the object's run of mini-faces, in an order
// fixed by its type: the first and last ring of a sphere, barrel vault, cone or dome (types 6, 7,
// 8, 16; the last ring only for a barrel vault or an object with a top opening), the four side
// arches of a cross vault (type 10), the arch on the closed side of a half vault (type 11). The
// first arch whose chord is an edge of the outline (its ends equal to two neighbouring vertices,
// the last and the first included) has its interior points inserted between them, in the order
// that runs from the arch's first end to its second. 1 when the face was rewritten, also unchanged
// when no arch matched (types 6, 7, 8, 16 and 10); 0 after the system beep, with the face unchanged,
// for another type, an outline that would pass 95 vertices, no match on a half vault, a rewritten
// outline with a vertex more than 2 cm off the face's plane, or numbers or records out of range.
int32_t IntersectFace2Objt(int32_t f, int32_t o);

// The fitting command: exactly one object and at least one face selected (otherwise 0, nothing
// done). Discards the results (a refusal ends the command), writes the undo snapshot, fits every
// selected face in selection order, collects the unreferenced points, refreshes visibility, marks
// the document changed and redraws. Returns the number of faces rewritten.
int32_t FitSelectedFaces2Objt();

// One click of the line-to-face tool at pixel `pick`, with face f's plane as the target (the
// screen positions of the points must be current):
//  - the visible line of the highest number whose screen segment passes within 2 pixels: its end
//    nearer the pick on the screen (the second end on a tie) moves to where the line meets the
//    plane;
//  - the visible polyline of the highest number whose first segment, else whose last segment,
//    passes within 2 pixels: its first, or last, vertex moves along that segment onto the plane;
//  - the visible luminaire placement of the highest number whose aiming line passes within 2
//    pixels: it is re-aimed at the point where that line meets the plane (ReaimSorg), after the
//    results are discarded (the results name the mini-faces that the rebuild renumbers; a refusal
//    leaves the luminaire).
// A moving end stays when the new point would be the segment's other end (or the luminaire's
// position or orientation point), or when the line runs parallel to the plane. Then visibility,
// the changed mark and the view follow. 1: the tool goes on; 0: it ends (no room for a point).
int32_t IntersectLine2FaceAt(int32_t f, Point pick);
