// Qt-side helpers of the canvas for the rest of the platform layer; not for code outside
// src/platform/.
#pragma once

#include "platform/canvas.h"

#include <memory>

class QImage;
class QPainter;

namespace platform {

// A canvas over a painter that another part of the platform layer has begun (a printer's page):
// vector drawing as on the PDF back end, one canvas pixel one unit of the painter's device.
std::unique_ptr<Canvas> makePainterCanvas(QPainter &painter, const Rect &page);

// The pixels of an image, 8 bits per channel widened to 16 (0xAB -> 0xABAB); alpha is dropped.
ImagePixels pixelsOf(const QImage &image);

} // namespace platform
