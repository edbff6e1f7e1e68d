// The document settings of a project file: the settings region between the count region and the
// element region (saved views, layers, display, navigation and OpenGL settings, the wizards'
// parameters, site and sun, window geometry, project texts, result display), and the 80-byte
// trailer after the element region (result display, calculation state and the size of the
// result grids). Each field is a global of its owner module; this module moves it to and from
// the file, converting it from the file's byte order and correcting it as read.
//
// Reading is in two steps so that an open document is replaced only by a file that is whole:
// the Check functions look at the bytes and touch no global; the Apply functions then move the
// values into their globals.
#pragma once

#include "elementi/maincam.h"
#include "persist/bytestream.h"

#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr std::size_t kSettingsOffset = 296; // from the start of the file
inline constexpr std::size_t kSettingsSize = 93620; // up to offset 93915
inline constexpr std::size_t kTrailerSize = 80;

// Writes the settings region as the globals stand (the window measured now, Lmin narrowed to 32
// bits, reserved parts as zeros, the old grid rectangle and the filler as '<'). Screen-region
// words of the camera block are written as 0. Writing changes no setting of the document, so two
// saves of one document write the same bytes.
void Settings_Write(ByteWriter &w);
void Trailer_Write(ByteWriter &w);

// ---- Reading (the bytes are the file's, in the file's byte order ByteOrderOpnfile) ----

// True when the counts the region holds can be taken: saved views 0..256, layers 0..256, the
// active layer 0..255, cameras 0..6. Otherwise false with the reason in *why.
bool Settings_Check(const uint8_t *region, std::string *why);
// Values of the region, converted, before it is applied.
int32_t Settings_NCamr(const uint8_t *region);
int32_t Settings_NLyer(const uint8_t *region);
CAMR Settings_Camera(const uint8_t *region, int i);
// The layer names of the region (entry k at names + 64 k), as stored.
const uint8_t *Settings_LayerNames(const uint8_t *region);

// Moves every field into its global, converted and corrected; fields whose floats are not finite
// keep the value they held. formatLevel decides the older layouts (length-prefixed texts at 26
// and below, the grid extent as a 16-bit rectangle at 28 and below). The camera block's region
// words become 0; new regions for the cameras are the caller's.
void Settings_Apply(const uint8_t *region, int32_t formatLevel);

// Places the main window as a document stored it: within the display, below the menu bar, never
// smaller than the smallest size.
void Settings_PlaceWindow(Point topLeft, int32_t height, int32_t width);

// The trailer's FaceMaskDim, converted.
int32_t Trailer_FaceMaskDim(const uint8_t *trailer);
// True when the trailer can be taken (FaceMaskDim -1 or more, a pass count of 0 or more).
bool Trailer_Check(const uint8_t *trailer, std::string *why);
// True when the calculation settings of the region and the trailer can be calculated with: the
// pass counts (CalcCheck_StoredPasses), the sky patch level, and the sun and sky irradiances of
// the site (a record with a number that is not finite is not taken at all, so it is not looked
// at). Otherwise false with the reason, which names the setting. The sky model is not checked: a
// model above 1 reads as 0, any other value is taken, and the calculation takes every value but 0
// as model 1.
bool Settings_CheckCalculation(const uint8_t *region, const uint8_t *trailer, std::string *why);
// Moves the trailer's fields into their globals, converted and corrected. A pass count without
// result grids (FaceMaskDim -1) becomes 0.
void Trailer_Apply(const uint8_t *trailer);

// True when the fields of the settings table follow one another without gap or overlap from
// offset 296 to 93916 and those of the trailer from 0 to 80 (a check of the table for tests).
bool DocSettings_LayoutIsContiguous();

// Turns a length-prefixed text of a buffer of cap bytes into a zero-terminated one in place.
void PrefixedToCString(uint8_t *text, std::size_t cap);
