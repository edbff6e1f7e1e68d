// Shared pieces of the line, polyline and camera drawing: the standard pen colours, the palette
// entry of a stored colour number, and the text labels (lengths, element numbers) drawn beside a
// projected point. Everything draws on the platform's current canvas.
#pragma once

#include "fGraf3D/3d.h"
#include "platform/qdtypes.h"

#include <cstddef>
#include <cstdint>

// The standard pen colours of the element drawing.
inline constexpr RGBColor kPenRed{0xFFFF, 0, 0};
inline constexpr RGBColor kPenBlack{0, 0, 0};
inline constexpr RGBColor kPenWhite{0xFFFF, 0xFFFF, 0xFFFF};
inline constexpr RGBColor kPenMagenta{0xFFFF, 0, 0xFFFF};
inline constexpr RGBColor kPenCyan{0, 0xFFFF, 0xFFFF};

// Palette entry of a line's colour number: |col - 1|. Palette entry of a polyline's colour
// number: |col| - 1. Colour numbers read from DXF and other files may lie anywhere (0, negative,
// above 256); the entry is held to the palette's 0..255, so colour 0 of a polyline draws with
// entry 0 instead of reading before the palette.
int32_t LinePaletteIndex(int32_t col);
int32_t PlinPaletteIndex(int32_t col);
// The colour of palette entry index of PaletR, the index held to 0..255.
RGBColor PaletteEntry(int32_t index);

// Room for any label written by DimensionLabel or NumberLabel, terminating zero included.
inline constexpr std::size_t kLabelSize = 64;
// A length value for people: no decimals when the value is whole, else two, with the locale's
// decimal separator (decimalPoint); never through the C library's locale. out holds kLabelSize.
void DimensionLabel(float value, char *out);
// An element number as text. out holds kLabelSize.
void NumberLabel(int32_t n, char *out);

// The pixel of view-space point v when it projects inside the view and lies in front of the near
// section plane (the only places where labels and dots are drawn).
bool LabelPixel(const Point3D &v, Point *out);

// Draws text centred over the pixel point at: its left end at at.h - w/2 - 1 (w the text's width,
// cut towards zero) and its baseline 5 pixels below at.v. With opaque the text's box is first
// filled with the background colour, so the label stays readable over the lines below it.
void DrawElementLabel(const char *text, Point at, bool opaque);
