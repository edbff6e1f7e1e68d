// QuickDraw pictures: our own reader of the PICT format (version 1 and 2), which plays a picture's
// drawing operations back to a receiver: lines, rectangles, ovals, polygons and texts with the pen
// location, pen size, text size and foreground colour they were drawn with. Used by the picture
// extent (LimitsPICT) and the picture explode (ExplodePICT).
//
// Pictures come from outside: every length is checked against the bytes left, the playback stops
// at the end of the data, at the end-of-picture opcode, after kPictMaxOps operations, and at an
// opcode whose length it does not know (pixel maps, QuickTime data): what was played before stays.
#pragma once

#include "platform/image.h"
#include "platform/qdtypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Drawing verbs.
inline constexpr int kPictFrame = 0;
inline constexpr int kPictPaint = 1;
inline constexpr int kPictErase = 2;
inline constexpr int kPictInvert = 3;
inline constexpr int kPictFill = 4;

inline constexpr std::size_t kPictMaxOps = 1000000;
// A PICT file begins with 512 bytes the picture does not use.
inline constexpr std::size_t kPictFileHeader = 512;

// The port state at a drawing operation.
struct PictPen {
    Point location{0, 0}; // pen location (v, h), picture coordinates
    Point size{1, 1};     // pen size (v, h)
    int16_t textSize = 12;
    RGBColor colour{0, 0, 0};
};

class PictReceiver {
public:
    virtual ~PictReceiver() = default;
    virtual void line(const PictPen &pen, Point from, Point to) = 0;
    virtual void rect(const PictPen &pen, int verb, const Rect &r) = 0;
    virtual void oval(const PictPen &pen, int verb, const Rect &r) = 0;
    virtual void poly(const PictPen &pen, int verb, const std::vector<Point> &points) = 0;
    virtual void text(const PictPen &pen, const std::string &text) = 0;
};

// The picture's declared frame; false when the data is too short to hold one.
bool PictFrame(const uint8_t *data, std::size_t size, Rect *frame);

// Plays the picture (its bytes without the file header) to r. True when it ran to its end-of-picture
// opcode; false with the reason in *why when it stopped early (what was played stays played).
bool PictPlay(const uint8_t *data, std::size_t size, PictReceiver &r, std::string *why);

// The picture of a PICT file (its 512-byte header dropped); false when it cannot be read or holds
// no picture frame.
bool OpenPICTFile(const std::string &path, std::vector<uint8_t> *picture);

// A bitmap copy of the main window's view as the display shows it, within frame (view
// coordinates from the view's top-left corner; callers pass the view port's vRect), clipped to the
// window: one pixel per view pixel (on a screen with a device pixel ratio, the first device pixel
// under it). False without a window or when nothing of the frame lies in it.
bool GetBitmapPICT(const Rect &frame, platform::ImagePixels *out);
