// The result drawing as DXF: the one surface the result view shows, laid flat in its own plane
// (a face in its plane coordinates, an object as the developed rectangle or ring sector on which
// its results are laid out), with its outline, holes, corner numbers and title, and, when the
// result display shows them, the value of each cell as a TEXT entity. The export dispatcher
// writes it in the result view.
//
// Side 1 draws the back of the surface: its back colour and every x negated (the drawing mirrored).
#pragma once

#include "fGraf3D/3d.h"
#include "platform/qdtypes.h"

#include <cstdint>
#include <string>
#include <vector>

// Appends the entities of the result drawing of surface `number` of kind 1 (face) or any other kind
// (object) on side 0 or 1. Returns 0.
int32_t IResult2DXF(int32_t kind, int32_t number, int32_t side, std::string *buf);

// Appends one TEXT per cell of the first selected face, or else of the first selected object, with
// the cell's value (value labels): centred on the cell, on layer "0", height DXFtx0; a face's in
// ValuColor, an object's in the layer's colour. Nothing without such a selection. Returns 1.
int32_t ValoriNumerici(std::string *buf);

// The whole file of the result drawing: the section's head, the drawing and the tail, written
// through a temporary file renamed over path. noErr or the status of the failure.
OSErr ExportResultDXF(const std::string &path, int32_t kind, int32_t number, int32_t side);

// The label points of object o's cells in the developed layout of its type, in the order of its
// mini-faces (a cell split into two triangles gives two points), before the side's mirroring: the
// quadric's grid of triangle pairs, the vaults' diagonal grids, the cylinder's and the free mesh's
// rectangles, and the rings of spheres, cones, annuli and domes. Empty for types without a layout.
std::vector<Point3D> DxfObjtLabelPoints(int32_t o);
