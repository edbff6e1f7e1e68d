// A canvas over a painter that another part of the platform layer has begun (a printer's page):
// vector drawing as on the PDF back end, one canvas pixel one unit of the painter's device. Not
// for code outside src/platform/.
#pragma once

#include "platform/canvas.h"

#include <memory>

class QPainter;

namespace platform {

std::unique_ptr<Canvas> makePainterCanvas(QPainter &painter, const Rect &page);

} // namespace platform
