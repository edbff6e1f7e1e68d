// Colour names of the report: a colour sorted into one of 41 classes by hue, saturation and
// brightness, named by the strings table in a report language ("ColorL<language>N<class>").
#pragma once

#include "platform/qdtypes.h"

#include <cstdint>
#include <string>

// Hue, saturation and value of a colour, each a 16-bit fraction 0..65535 (hexcone model: value the
// largest channel, saturation (largest - smallest) / largest, hue a fraction of a turn from red
// through yellow, green, cyan, blue and magenta).
struct HSVColor {
    uint16_t hue, saturation, value;
};
HSVColor RGB2HSV(const RGBColor &rgb);

// The class 1..41 of a colour, with the brightness limits scaled by multLum.
int32_t ColourClass(const RGBColor &rgb);
// The name of the colour's class in report language `language` (UTF-8) into name; returns 0.
int32_t RGB2String(const RGBColor *rgb, std::string &name, int32_t language);
