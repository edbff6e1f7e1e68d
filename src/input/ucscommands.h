// The coordinate-system commands carried out around the UCS engine: the quarter and half turns of
// the UCS and the move of the model origin to a picked point.
#pragma once

#include <cstdint>

// Turns the UCS about its axis 0 X, 1 Y or 2 Z:
// - following a face: the face's own frame is turned over about X or Y, or turned a quarter turn
//   about Z (the new X the old -Y), and World takes it (undo snapshot, document changed);
// - following an object: Z turns the object's frame a quarter turn (undo snapshot, document
//   changed; World is kept); X and Y change nothing;
// - otherwise World itself turns a quarter turn about the axis and becomes a free frame (ucsN -1),
//   with no snapshot.
// Then the view UCS and the menus are brought up to date and the view is redrawn.
void UcsQuarterTurn(int32_t axis);

// Moves the model origin to a point picked in the view (click, Return for the typed coordinates,
// Esc cancels): the point is subtracted from every world point and from the origin of every face,
// object, mini-face, luminaire and camera frame (undo snapshot, document changed, results kept);
// the UCS stays where it is. The view is redrawn. 1 when moved, 0 when cancelled.
int32_t MoveModelOrigin();
