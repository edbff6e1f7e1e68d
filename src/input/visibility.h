// The visibility pass: every element's visible flag from the layer mask, and the per-point marks
// PtON that say which world points the view projects and which the cursor may snap to.
#pragma once

// PtON values.
inline constexpr unsigned char kPtHidden = 0;
inline constexpr unsigned char kPtSnap = 1;   // point of a visible element, a snap target
inline constexpr unsigned char kPtNoSnap = 2; // point of a visible element, never a snap target

// Recomputes the visible flags of faces, objects, luminaires, lines, polylines and cameras from
// MLyer (only layers 0..NLyer - 1 decide whether any layer is hidden) and rebuilds PtON.
void MaskLayerZone();
