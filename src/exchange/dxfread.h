// DXF reading of in-memory text: the line reader and the entity readers that take a luminaire's
// body model apart entity by entity ("LINE", "POLYLINE" with its vertices, "3DFACE"), returning
// the points in world coordinates through the luminaire's aiming frame.
//
// A DXF text is a sequence of group-code / value line pairs; an entity starts at a pair with group
// code 0 whose value is its name. An entity reader is called just after that pair and reads the
// entity's pairs up to the next group code 0, which it leaves unread, so the caller takes the next
// entity's name with DxfNextEntity. Lines end with CR, LF or CR LF and hold at most kDxfLineMax
// characters.
//
// The text is outside input (a file that came with a luminaire catalogue): every number is parsed
// without the C library's locale, must be a whole number where DXF has an integer and a finite
// coordinate within kDxfMaxCoordinate, and a line too long for the buffer is never taken for a
// number. A reader that meets such a value returns kDxfDamaged, with what and where in the text
// (DxfDamage), and the caller stops reading.
#pragma once

#include "fGraf3D/3d.h"
#include "support/readerror.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct SORG;

// Characters of one line, and the room of a line buffer (with the terminating zero).
inline constexpr std::size_t kDxfLineMax = 256;
inline constexpr std::size_t kDxfLineSize = kDxfLineMax + 1;
// Points a polyline reader stores: indices 0..kDxfPolyMaxIndex.
inline constexpr int32_t kDxfPolyMaxIndex = 100;
inline constexpr int32_t kDxfPolyPoints = kDxfPolyMaxIndex + 1;
// Largest coordinate a body model may hold, cm (a luminaire body is far smaller).
inline constexpr double kDxfMaxCoordinate = 1.0e6;

// Results of the line and entity readers.
inline constexpr int32_t kDxfLineTaken = 0;  // sLineIn: a whole line was taken
inline constexpr int32_t kDxfTextEnd = 1;    // the text ended (the entity being read is incomplete)
inline constexpr int32_t kDxfLineCut = 2;    // sLineIn: a line longer than kDxfLineMax, cut
inline constexpr int32_t kDxfEntityEnd = 10; // the entity ended at its next group code 0
inline constexpr int32_t kDxfEntitiesFound = 10;
inline constexpr int32_t kDxfDamaged = -1; // a value that is no number or out of range

// Polyline flag (group 70) of a closed polyline.
inline constexpr int32_t kDxfPolyClosedBit = 1;

// The part of an in-memory text not read yet, and where it lies: the lines taken so far and,
// after a reader returned kDxfDamaged, what it refused and on which line (from 1).
struct DxfText {
    const char *p;
    std::size_t length;
    std::size_t line = 0;
    const char *damage = nullptr;
    std::size_t damageLine = 0;
};

// One group-code / value pair. A value line longer than kDxfLineMax is kept cut and marked, so
// that it is never taken for a number.
struct DxfPair {
    int32_t code = 0;
    bool cut = false;
    char value[kDxfLineSize] = {};
};

// The next pair: kDxfLineTaken, kDxfTextEnd, or kDxfDamaged when the code line is no whole number
// or too long.
int32_t DxfReadPair(DxfText *text, DxfPair *pair);
// The next pair of the entity being read: as DxfReadPair, but kDxfEntityEnd at a group code 0,
// which is left unread (it starts the next entity).
int32_t DxfReadEntityPair(DxfText *text, DxfPair *pair);
// The pair's value as a whole number, or as a finite real number; false for anything else (a cut
// line, no number, text after it).
bool DxfPairInt(const DxfPair &pair, int32_t *out);
bool DxfPairReal(const DxfPair &pair, double *out);
// kDxfDamaged, with what is wrong with the line last taken recorded in the text.
int32_t DxfDamaged(DxfText *text, const char *what);
// The plane frame of an entity with the extrusion direction n (groups 210, 220, 230), by the DXF
// arbitrary-axis rule: X = (0, 1, 0) x N when N lies within 1/64 of the Z axis, else (0, 0, 1) x N;
// Y = N x X. The identity for a zero direction.
Sys3D DxfExtrusionPlane(Point3D n);

// The damage a reader returned kDxfDamaged for, as the readers' error of the file named file.
ReadError DxfDamage(const DxfText &text, const std::string &file);

// Takes the first line off the front of the text into line (kDxfLineSize bytes, terminated):
// kDxfLineTaken, kDxfLineCut when the line was longer than kDxfLineMax (the rest of it is dropped),
// or kDxfTextEnd when nothing is left (line empty). A CR LF pair ends one line.
int32_t sLineIn(DxfText *text, char *line);

// kDxfEntitiesFound when the text holds "ENTITIES" (matched as written: callers upper-case the
// text first); the text then starts at the line after it. kDxfTextEnd (text unchanged) when not.
int32_t STRLook4Entities(DxfText *text);

// Skips pairs up to the next group code 0 and takes its value, the name of the next entity, into
// name (kDxfLineSize bytes; blanks around it dropped; empty when the line was too long):
// kDxfLineTaken, kDxfTextEnd or kDxfDamaged.
int32_t DxfNextEntity(DxfText *text, char *name);

// A "LINE": start 10/20/30 and end 11/21/31 into out[0..5] (world cm, through the aiming frame of
// s), colour 62 into *colour; other groups skipped. kDxfEntityEnd, kDxfTextEnd or kDxfDamaged.
int32_t STRLoadLine4Sorg(DxfText *text, const SORG *s, float out[6], int32_t *colour);

// A "3DFACE": corners 10/20/30 .. 13/23/33 into out[0..11] (world cm); a fourth corner not given
// repeats the third (a triangle). kDxfEntityEnd, kDxfTextEnd or kDxfDamaged.
int32_t STRLoad3DFace4Sorg(DxfText *text, const SORG *s, float out[12], int32_t *colour);

// A "POLYLINE": its header (70 flags: *closed 1 when the closed bit 1 is set; 71 mesh count into
// *mesh; 62 colour; 210/220/230 extrusion direction) and, unless it is a mesh (71 non-zero), its
// "VERTEX" entities (10/20/30) up to "SEQEND". Each vertex goes from the polyline's plane (the
// DXF arbitrary-axis frame of the extrusion direction) into the luminaire frame and through the
// aiming frame to world cm into out (kDxfPolyPoints entries); *last is the index of the last vertex
// stored (-1 for none), at most kDxfPolyMaxIndex: later vertices overwrite that last place.
// kDxfEntityEnd, kDxfTextEnd or kDxfDamaged.
int32_t STRLoadPLine4Sorg(DxfText *text, const SORG *s, Point3D out[kDxfPolyPoints], int32_t *last,
                          int32_t *closed, int32_t *mesh, int32_t *colour);

// The end of a DXF text's drawing: the offset just after its end-of-file marker, the first line "0"
// followed by a line "EOF" (any case, blanks around them), line end included; kDxfNoEofMarker when
// the text has none (it is cut short somewhere before it). Whatever follows the marker is no part
// of the drawing, as CAD programs read it: readers take the text up to this offset only.
inline constexpr std::size_t kDxfNoEofMarker = static_cast<std::size_t>(-1);
std::size_t DxfEofMarkerEnd(const char *bytes, std::size_t size);
// Whether anything but blanks, line ends, zero bytes and an end-of-file character (26) lies in
// bytes[from, size): what an ASCII file may carry after its end.
bool DxfHoldsMoreThanBlanks(const char *bytes, std::size_t from, std::size_t size);
