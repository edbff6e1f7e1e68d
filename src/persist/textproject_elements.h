// The element sections that close a plain-text project: world points, faces, holes, objects,
// mini-faces, lines and polylines (a tag line, a label line, then one record line per element
// from record 0, the template, up to the count) and the luminaires (a tag line, three header
// lines and one readable luminaire block each, photometry/sorgtext.h).
//
// The reader builds the tables as a project file's element region holds them and checks them
// with the project file's own checks (persist/elemio.h) before anything of the open document is
// touched; the record of a refusal is named by its line. What the format does not carry is
// rebuilt as the binary document would have it: a face's plane system from its outline (the rule
// of AddFace2List, SetUCSfromPts), new screen regions (and, once the settings are in, its limits,
// grid counts and cell offsets as the calculation grid lays them out, LayOutFaceGrids); the other
// fields a record does not carry come from the template (record 0) as an element made from the
// template has them.
//
// Used by textproject_write.cpp and textproject_read.cpp.
#pragma once

#include "persist/elemio.h"
#include "persist/textproject_format.h"

#include <cstdint>
#include <vector>

// Record formats of the element sections, bound to one record.
TextRecord TEXTout_Point(Point3D &p); // x, y, z in cm
TextRecord TEXTout16(FACE &f);
TextRecord TEXTout17(HOLE &h);
TextRecord TEXTout18(OBJT &o);
TextRecord TEXTout19(MINI &m);
TextRecord TEXTout20(LINE &l);
TextRecord TEXTout21(PLIN &p);

// Writes the element sections of the current model through out. The luminaire tag line writes
// out what the buffer holds, the luminaire header goes straight to the file, and each luminaire
// block is written out whole, so the file is complete when this returns.
void TEXT_WriteElements(TextOut &out);

// The world points the text form writes, 0..count: the model's points, then, unless they are so
// already, the positions of cameras 1..NCamr as their last points in camera order. The text has
// a field for camera 1's position only; the reader finds every camera's position again from the
// last points when the first of them is camera 1's.
std::vector<Point3D> TEXT_PointsToWrite();

// The element sections of a file, read and checked, not yet the model's: the tables as a project
// file's element region (this host's byte order, the program's format level).
struct TextElements {
    std::vector<uint8_t> image;
    ElementSpan span;
};

// Reads the element sections at the cursor for the counts n of the file (its group count is not
// taken: the format carries no groups). Besides the project file's checks, the values a
// calculation could not use or would turn into nonsense are refused: a grid step out of range
// (its line named; 0 stays, a face without a grid yet), a colour outside the palette, a negative size of an
// object whose sizes are its extents, a luminaire's maintenance factor not above 0 or above 1 (the template,
// record 0, is not checked: nothing is calculated with it). False with the cursor's error naming the line of
// the first record that cannot be taken.
bool TEXT_ReadElements(TextCursor &in, const ModelCounts &n, TextElements *out);

// Replaces the model's tables by the read ones (the caller has released the model's resources):
// noErr, or memFullErr when a table cannot grow (the counts then describe only what was loaded).
OSErr TEXT_LoadElements(const TextElements &e);
