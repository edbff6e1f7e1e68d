// Capture of the OpenGL view's frame as a picture.
#include "glview/gldraw.h"

#include "glview/glwindow.h"
#include "platform/alertbox.h"
#include "platform/canvas.h"

#include <GL/gl.h>

#include <cstring>
#include <memory>
#include <new>

// Reads the active GL view's frame back into a picture, and writes pictures to image files.
// CompositeGLBufferIntoWindow fetches the pixels bottom row first, as GL delivers them, has
// InvertGLImage swap the rows in place so that the top row comes first, and then widens each
// channel to 16 bits and drops alpha. glWriteFrame needs no GL context: it paints a picture on a
// raster canvas and saves that.
void InvertGLImage(uint8_t *buffer, std::size_t size, std::size_t rowBytes) {
    if (buffer == nullptr || rowBytes == 0) return;
    std::unique_ptr<uint8_t[]> row(new (std::nothrow) uint8_t[rowBytes]);
    if (!row) return;
    const std::size_t rows = size / rowBytes;
    // The two indices close in from both ends: with 5 rows it swaps 0 with 4 and 1 with 3, then
    // stops at the middle row. Testing top + 1 avoids an unsigned underflow when there are no
    // rows.
    for (std::size_t top = 0, bottom = rows; top + 1 < bottom; ++top) {
        --bottom;
        uint8_t *a = buffer + top * rowBytes;
        uint8_t *b = buffer + bottom * rowBytes;
        std::memcpy(row.get(), a, rowBytes);
        std::memcpy(a, b, rowBytes);
        std::memcpy(b, row.get(), rowBytes);
    }
}

// Returns 0, -50 without a context or with empty bounds, -108 when memory runs out, or the GL
// error code. The picture is emptied first, so these failures leave it empty.
int32_t CompositeGLBufferIntoWindow(platform::ImagePixels *picture) {
    *picture = platform::ImagePixels{};
    const platform::GLViewRef window = GLActiveWindow();
    if (!platform::glViewHasContext(window)) {
        platform::beep();
        return -50;
    }
    const Rect b = platform::glViewPortBounds(window);
    const int32_t width = b.right - b.left, height = b.bottom - b.top;
    if (width <= 0 || height <= 0) return -50;
    const std::size_t rowBytes = 4u * static_cast<std::size_t>(width);
    const std::size_t size = rowBytes * static_cast<std::size_t>(height);
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[size]);
    if (!buffer) return -108;
    platform::makeGLViewCurrent(window);
    // Errors left by earlier GL calls are drained, so that the check after glReadPixels reports
    // only this read.
    while (glGetError() != GL_NO_ERROR) {
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, buffer.get());
    if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
        platform::beep();
        return static_cast<int32_t>(e);
    }
    InvertGLImage(buffer.get(), size, rowBytes);
    picture->width = width;
    picture->height = height;
    picture->pixels.resize(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < picture->pixels.size(); ++i) {
        const uint8_t *p = buffer.get() + 4 * i;
        // 257 spreads 0 .. 255 exactly over 0 .. 65535: 255 gives 65535 and 128 gives 32896.
        picture->pixels[i] = RGBColor{static_cast<uint16_t>(p[0] * 257), static_cast<uint16_t>(p[1] * 257),
                                      static_cast<uint16_t>(p[2] * 257)};
    }
    return 0;
}

// The ending is compared in lower case, so "View.JPG" is saved as JPEG; a path with another
// ending, or none, gets PNG data under its unchanged name.
bool glWriteFrame(const platform::ImagePixels &picture, const std::string &path) {
    if (!platform::imageDrawable(&picture)) return false;
    platform::RasterCanvas canvas(picture.width, picture.height);
    canvas.drawImage(std::make_shared<const platform::ImagePixels>(picture), 0.0, 0.0, picture.width,
                     picture.height);
    std::string lower = path;
    for (char &c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto endsWith = [&lower](const char *s) {
        const std::size_t n = std::strlen(s);
        return lower.size() >= n && lower.compare(lower.size() - n, n, s) == 0;
    };
    if (endsWith(".jpg") || endsWith(".jpeg")) return canvas.saveJpeg(path);
    return canvas.savePng(path);
}
