// Luminaire body models: a drawing of a luminaire's real shape (DXF text; its "LINE", "POLYLINE" and
// "3DFACE" entities after "ENTITIES", in the luminaire's own frame), which the views draw in place
// of the body box's outline, placed and aimed by the placement's aiming frame, with each mirror
// copy. DrawSorg (sources.h) calls DrawSorg_Model.
//
// The file name comes from a luminaire record (a catalogue's or a project's), so it is outside
// input: it only ever names a regular file inside the body-model folder (MainDirC + SorgDirC +
// QD3D_SorgLibC), no larger than kSorgModelMaxBytes. A file that cannot be used is drawn as the box
// and reported once; so is a file that holds nothing to draw (once per file); drawing never asks
// the user anything.
#pragma once

#include "fGraf3D/3d.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Results of DrawSorg_Model.
inline constexpr int32_t kSorgModelNone = 0;     // no model named, or no body-model folder set
inline constexpr int32_t kSorgModelFound = 1;    // the file was found (and drawn when it is DXF text)
inline constexpr int32_t kSorgModelMissing = 11; // not found, not allowed, too large, damaged or
                                                 // nothing in it to draw

// Largest body-model file read, bytes.
inline constexpr std::size_t kSorgModelMaxBytes = std::size_t{4} << 20;
// Localized key of the note that some body model could not be drawn.
inline constexpr const char *kSorgModelMissingAlert = "SorgModelMissing";
// Localized key of the note that a body-model file holds nothing to draw (its path the detail).
inline constexpr const char *kSorgModelUndrawableAlert = "SorgModelUndrawable";

// A body model taken apart: the entities to draw, each a chain of points in the luminaire's own
// frame (x and y along the aiming frame's X and Y axes, z along the aiming direction, origin at the
// position; cm), open or closed back to its first point.
struct SorgBodyModel {
    struct Entity {
        uint32_t first; // index of its first point
        uint32_t count; // 2 or more
        bool closed;
    };
    std::vector<Point3D> points;
    std::vector<Entity> entities;
};

// Takes a body-model file's bytes apart into *model: kSorgModelFound (the model may be empty: a
// file holding a NUL byte is not text, and a text without "ENTITIES" has nothing to draw; entity
// names are matched in any case; "EOF" ends the text), or kSorgModelMissing when the text is
// damaged (a value that is no number or out of range) or memory runs out. An entity cut off by the
// end of the text is dropped; a mesh polyline has no outline of its own.
int32_t ReadSorgBodyModel(std::string text, SorgBodyModel *model);

// The UTF-8 path of the body-model file f3Dname (Mac OS Roman; ':' or '/' separate folders, a
// leading ':' marks it relative as old names have it) inside the body-model folder, found also
// when the case of its letters differs; "" when no body-model folder is set, the name is absolute
// or holds a "." or ".." part, or it names no regular file inside the folder (links followed).
std::string SorgModelPath(const char *f3Dname);

// Draws the body model of placement i and of its mirror copies: kSorgModelNone (nothing drawn),
// kSorgModelFound, or kSorgModelMissing (nothing drawn; the caller draws the body box). The first
// model that cannot be used after a reset or a change of the body-model folder shows the
// kSorgModelMissingAlert note; a file read that holds nothing to draw (no entity the views draw:
// a binary DXF, only meshes, light-weight polylines, arcs or circles, an empty file) shows the
// kSorgModelUndrawableAlert note with its path, once per file until the reset.
int32_t DrawSorg_Model(int32_t i);
// Draws the model for placement i's copy (0 the placement itself, 1..3 a mirror copy): the points
// through the aiming frame to world coordinates, scaled by 1 / GScale about the position, then
// (copies) mirrored and moved by symbeamP[copy - 1], and drawn in the current view with near-plane
// clipping in the current foreground colour. Esc held down ends the drawing at once.
void DrawSorg_Model_do(int32_t i, int32_t copy, const SorgBodyModel &model);

// While a pass is open, each body-model file is looked up, read and taken apart once, however many
// placements name it; the pass forgets them when it closes. DrawSorg opens one for its call.
class SorgModelPass {
public:
    SorgModelPass();
    ~SorgModelPass();
    SorgModelPass(const SorgModelPass &) = delete;
    SorgModelPass &operator=(const SorgModelPass &) = delete;
};

// Forgets the reports of missing and undrawable models (tests).
void SorgModel_Reset();
