// Joining and extending lines and polylines. The join command chains selected lines and
// polylines that meet end to end into one polyline, or makes a face of a single selected
// polyline; the extend command moves the picked end of a line, or of a polyline's first or last
// segment, onto the extension of a reference line. Ends are compared by their coordinates (every
// coordinate within 0.01 cm, EqualPt3D), not by their point numbers.
#pragma once

#include "fGraf3D/3d.h"
#include "platform/qdtypes.h"

#include <cstdint>

struct LINE;
struct PLIN;

// One step of the join command on the current selection (polylines actP, lines actL):
//  - no polyline: exactly two lines that touch become one new polyline (JoinLine); both lines are
//    deleted, the polyline selection holds the new polyline and the line selection is emptied;
//  - one polyline and no line: after the results are discarded (EraseVectors; a refusal ends the
//    step) the polyline becomes a face (JoinFace); it is then deleted and the face selection holds
//    the new face;
//  - one polyline and lines: the last selected line that touches an end of the polyline is added
//    to that end and deleted (the arc values rx, ry and ang become 0);
//  - two or more polylines: the second is appended to the first where they touch and deleted.
// Returns 1 when the caller should make another step (lines remain to be added), else 0. The join
// command writes the undo snapshot before the first step and tidies up after the last.
int32_t Join();

// A new polyline (from the polyline template: rx, ry, ang 0) through the second line's ends, with
// its colour, type and layer, extended by the first line: 1; 0 with nothing made when no end of
// the one touches an end of the other or the polyline table cannot grow.
int32_t JoinLine(const LINE *first, const LINE *second);
// Extends polyline p by the far end of line l where l touches an end of p (p's first vertex
// tested before its last, l's first end before its second): 1; 0 when nothing touches or p
// already has 95 vertices.
int32_t JoinPlin(PLIN *p, const LINE *l);
// Appends polyline b to polyline a where they touch (a's first, then a's last vertex, each against
// b's first, then b's last), reversing a or b as needed; the shared vertex takes b's point number
// and a keeps its other fields: 1; 0 when nothing touches or the result would pass 95 vertices.
int32_t JoinPlinPlin(PLIN *a, const PLIN *b);

// What the extend command picked: the segment of a line or the first or last segment of a
// polyline, and which end of it moves.
struct ExtendPick {
    int32_t kind;   // kKindLine or kKindPlin
    int32_t num;    // element number
    int32_t slot;   // the moving end: 0 (n0) or 1 (n1) of a line; vertex position 1 or n of a polyline
    int32_t moving; // point number of the moving end
    int32_t fixed;  // point number of the other end of the segment
};

// Hit test of the extend command at pixel `mouse` (screen positions Pt2D current): the visible
// lines from the last to the first, except the reference line `ref`, whose screen segment passes
// within 2 pixels; the moving end is the end nearer the mouse (the second on a tie). Without such
// a line, the visible polylines from the last to the first: the first segment (vertex 1 moves),
// then the last segment (vertex n moves). 1 when something was picked, else 0.
int32_t ExtendPickAt(int32_t ref, Point mouse, ExtendPick *out);

// The edit of the extend command: the moving end of the picked segment takes the crossing of the
// reference line r0-r1 with the segment's line (an equal existing point or a new one), whether the
// crossing lies within the segments or beyond them; then visibility, the changed mark and the view
// follow. 1 when the end moved; 0 with nothing changed when the lines are parallel, share an end,
// or the crossing is already the end or the fixed point; -1 when the point reserve was refused
// (the command ends).
int32_t ExtendToLine(const Point3D *r0, const Point3D *r1, const ExtendPick *pick);
