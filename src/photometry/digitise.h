// Digitising of drawn photometric diagrams: the coloured line work of a PICT picture or a DXF
// drawing is collected into one point list per colour (red C0/C180, blue C90/C270, cyan
// C10/C190, green C30/C210, magenta C60/C240; black lines mark the centre and axes), measured
// along rays (polar diagram) or along the angle axis (cartesian diagram) into a candela table,
// completed and scaled so that its peak equals the value written in the drawing or typed in the
// scale dialog.
#pragma once

#include "exchange/pict.h"
#include "fGraf3D/3d.h"
#include "photometry/sorg.h"
#include "platform/qdtypes.h"
#include "platform/windows.h"

#include <cstdint>
#include <string>
#include <vector>

// For a digitised diagram, the value in candela per 1000 lamp lumens the highest point of the
// curves gets (a number written in the drawing sets it); for the scale command, a factor.
// Always finite.
extern float photoScale;

// The point lists, used from index 1 (slot 0 holds no point), and their counts.
extern std::vector<Point3D> Rpts, Bpts, Cpts, Gpts, Mpts, Kpts;
extern int32_t NRpts, NBpts, NCpts, NGpts, NMpts, NKpts;
// Remembered rectangle of the scale dialog (never placed at first).
extern Rect SorgMgr_DlgPhotoScaleR;

// Colour classes of the line work.
enum class DigitiseClass { Red, Blue, Cyan, Green, Magenta, Black, Ignored };
// The class of a colour (lines), by its value and hue; polygons also need saturation above half,
// except black (polygon true).
DigitiseClass Digitise_ClassOf(const RGBColor &colour, bool polygon);

// Digitises the PICT file at path into s's candela table (the catalogue manager's working
// luminaire by default). 0 on success; 1 when the file is no picture, memory runs short or the
// diagram cannot be evaluated.
int32_t SorgMgr_ImportPICT(const std::string &path, SORG *s = nullptr);
// The same for a DXF drawing: 0 on success; fnfErr or ioErr when the file cannot be read (alert
// "Message27"), 1 when it has no entities section (alert "Message26") or the diagram cannot be
// evaluated.
int32_t SorgMgr_ImportDXF(const std::string &path, SORG *s = nullptr);
// Plays the picture through the capture: lines to PhLine, polygons to PhPoly, texts to the text
// capture (which sets photoScale), coordinates taken from the picture's centre, reversed.
void ImportPhotometryPICT(const std::vector<uint8_t> &picture);
// A line of the picture (its two ends in capture coordinates).
void PhLine(const PictPen &pen, Point to, Point from);
// A polygon of the picture with its drawing verb.
void PhPoly(const PictPen &pen, int verb, const std::vector<Point> &points);
// Evaluates the six lists into s's candela table (smSorg when null), asking for the scale when
// photoScale is not above 1. 0 when the table was filled, 1 otherwise (table unchanged).
int32_t SorgMgr_ImportDrawing(SORG *s = nullptr);
// Empties the six lists.
void Digitise_ClearLists();

// The scale dialog "SMphotoScale": mode 0 the peak of a digitised diagram, mode 1 the factor of
// the scale command. Shows photoScale x 100; OK stores the typed value x 0.01 when that is above
// 0. 0 when confirmed, non-zero when cancelled or not built.
int32_t SorgMgr_DlgPhotoScale(int32_t mode);
int32_t SorgMgr_DlgPhotoScale_EventHandle(platform::WindowRef w, const platform::WindowEvent &event);

// photoScale back to 1, the lists emptied, the dialog never placed.
void Digitise_Reset();
