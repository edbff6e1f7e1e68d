// Picture files read through QImageReader.
#include "platform/image.h"

#include <QImage>
#include <QImageReader>
#include <QString>

namespace platform {
namespace {
constexpr int kMaxSide = 32767; // pixel coordinates are 16-bit
}

bool imageDrawable(const ImagePixels *image) {
    // The sign tests come before the casts, since a negative side would become a huge size_t; the
    // product is taken in size_t so that it cannot overflow int.
    return image != nullptr && image->width > 0 && image->height > 0 &&
           image->pixels.size() ==
               static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height);
}

ImagePixels cropPixels(const ImagePixels &image, int left, int top, int right, int bottom) {
    ImagePixels out;
    out.width = right - left;
    out.height = bottom - top;
    // Needs right >= left and bottom >= top, because a negative side would wrap in these casts.
    out.pixels.reserve(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    for (int v = top; v < bottom; ++v)
        for (int h = left; h < right; ++h)
            out.pixels.push_back(image.at(h, v));
    return out;
}

bool readImage(const std::string &path, ImagePixels &out) {
    out = ImagePixels{};
    QImageReader reader(QString::fromStdString(path));
    const QSize size = reader.size();
    // Refuses an oversized picture before decoding it; when the size cannot be told in advance,
    // the check after read() decides.
    if (size.isValid() && (size.width() > kMaxSide || size.height() > kMaxSide)) return false;
    QImage image = reader.read();
    if (image.isNull() || image.width() > kMaxSide || image.height() > kMaxSide) return false;
    // The row cast to QRgb below relies on this format's 32 bits per pixel.
    image = image.convertToFormat(QImage::Format_RGB32);
    out.width = image.width();
    out.height = image.height();
    out.pixels.reserve(static_cast<std::size_t>(out.width) * out.height);
    // Spreads 8 bits over the full 16-bit range: 0x80 becomes 0x8080 and 0xFF becomes 0xFFFF.
    auto widen = [](int x) { return static_cast<uint16_t>(x * 0x101); };
    for (int v = 0; v < out.height; ++v) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(v));
        for (int h = 0; h < out.width; ++h)
            out.pixels.push_back(RGBColor{widen(qRed(row[h])), widen(qGreen(row[h])), widen(qBlue(row[h]))});
    }
    return true;
}

} // namespace platform
