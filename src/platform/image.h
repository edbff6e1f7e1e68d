// Reading picture files (PNG, JPEG and what else the system's image readers know) into plain
// pixels: reference pictures for the model and checks of written pictures.
#pragma once

#include "platform/qdtypes.h"

#include <string>
#include <vector>

namespace platform {

struct ImagePixels {
    int width = 0;
    int height = 0;
    std::vector<RGBColor> pixels; // row by row from the top, width * height entries

    RGBColor at(int h, int v) const { return pixels[static_cast<std::size_t>(v) * width + h]; }
};

// True when the picture has pixels and exactly width * height of them.
bool imageDrawable(const ImagePixels *image);
// The pixels of the rectangle left <= h < right, top <= v < bottom of the picture (the caller
// keeps it inside the picture).
ImagePixels cropPixels(const ImagePixels &image, int left, int top, int right, int bottom);

// Reads a picture file; false (and `out` emptied) when the file is missing, damaged or of an
// unknown kind, or larger than 32767 pixels on a side.
bool readImage(const std::string &path, ImagePixels &out);

} // namespace platform
