// The DXF entity writers: each appends the text of one entity (3DFACE, POLYLINE with its VERTEX
// and SEQEND records, ARC, CIRCLE, LINE, TEXT) to a growing text in memory, which the caller owns
// and writes to its file. Used by the whole-model export (dxfexport.h), the result drawing and the
// value labels (dxfresult.h).
//
// The text written: every line ends with a carriage return and a line feed; a group is its code line, right-
// aligned in 4 columns (3 in TEXT), and its value line; reals are written with six decimals and a
// '.' whatever the locale, never with an exponent. Each entity begins with its type name and ends
// with the group code 0 line that introduces the next thing. Coordinates, radii and text heights
// are multiplied by `scale` (drawing units per model centimetre); angles, thickness, width factor
// and oblique angle are not.
//
// Layer and linetype strings have their blanks turned into '_' in place (the caller's string
// changes too). A negative colour writes no group 62 (the layer's colour); linetype "BYLAYER"
// writes no group 6.
#pragma once

#include "fGraf3D/3d.h"

#include <cstdint>
#include <string>

// A triangle or quadrilateral face; a triangle repeats its third corner as the fourth.
void DXFFace(std::string *buf, float scale, int32_t count, const Point3D *corners, int32_t colour,
             char *layer);
// A polyline of count points: its header, the flags (a 3D polyline, so that each vertex keeps its
// height: 70 = 9 when closed is non-zero, else 8), a VERTEX per point and the SEQEND. thickness is
// not written.
void DXFPoly(std::string *buf, float scale, int32_t count, const Point3D *points, int32_t colour, char *layer,
             char *linetype, float thickness, int32_t closed);
// "POLYLINE" with its layer, linetype and colour; the caller writes the flags and the group 0.
void DXFPolyHeader(std::string *buf, int32_t colour, char *layer, char *linetype);
void DXFPolyVertex(std::string *buf, float scale, const Point3D *point);
void DXFPolyEnd(std::string *buf, const char *layer);
// An arc about centre from the start to the end angle (degrees, counter-clockwise).
void DXFArc(std::string *buf, float scale, const Point3D *centre, float radius, float startAngle,
            float endAngle, int32_t colour, char *layer, char *linetype, float thickness);
void DXFCircle(std::string *buf, float scale, const Point3D *centre, float radius, int32_t colour,
               char *layer, char *linetype, float thickness);
void DXFLine(std::string *buf, float scale, const Point3D *start, const Point3D *end, int32_t colour,
             char *layer, char *linetype, float thickness);

// Alignments of DXFText: left on the baseline, centred on the middle, right on the middle, centred
// on the top.
inline constexpr int32_t kDxfAlignLeft = 0;
inline constexpr int32_t kDxfAlignCentre = 1;
inline constexpr int32_t kDxfAlignRight = 2;
inline constexpr int32_t kDxfAlignTop = 3;

// A TEXT at position; its line breaks are written as blanks, so the entity stays whole.
void DXFText(std::string *buf, float scale, const Point3D *position, const char *text, int32_t colour,
             int32_t alignment, char *layer, float height, float rotation, float widthFactor, float oblique);

// The line end of every line written.
inline constexpr const char *kDxfEol = "\r\n";
// The frame of a DXF text holding one ENTITIES section: what comes before the first entity and
// after the last. Before the entities a HEADER section declares the version (R12, AC1009), the code
// page its names are written in (ANSI_1252, DxfExportName) and the drawing's unit ($INSUNITS: the
// unit whose length is 1 / scale centimetres, 0 "unitless" when the scale is no unit's), so that
// readers take them as meant. scale: drawing units per model centimetre.
std::string DxfSectionHead(float scale);
inline constexpr const char *kDxfSectionTail = "ENDSEC\r\n   0\r\nEOF\r\n";

// A name of the program's (Mac OS Roman) in the code page the header declares (ANSI_1252): each
// character that code page has is written as its code, any other as '_' (a sign a layer name
// may hold). Returns s.
char *DxfExportName(char *s);
// The linetype that writes no group 6.
inline constexpr const char *kDxfByLayer = "BYLAYER";
