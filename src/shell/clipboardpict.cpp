// Pictures on the clipboard (see clipboardpict.h).
#include "shell/clipboardpict.h"

#include "exchange/pict.h"
#include "fGraf3D/3d.h"
#include "platform/canvas.h"
#include "platform/clipboard.h"

#include <memory>

namespace {

void put(int32_t item, const std::string &pdf) {
    // Any other item leaves the flavours already there, so the PDF joins them instead of replacing
    // them.
    if (item == 0) platform::clearClipboard();
    platform::putClipboardFlavour(platform::kMimePdf, pdf);
}

} // namespace

bool PictToPdf(const platform::DisplayList &picture, std::string *bytes) {
    const Rect frame = picture.portRect();
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    // Both sides must be at least 1: a frame with left 10 and right 10 has width 0 and stops here,
    // before a canvas is made with that size.
    if (width < 1 || height < 1) return false;
    platform::PdfCanvas pdf(width, height, "Quorvel");
    picture.replay(pdf);
    // The order matters: the bytes are looked at only after finish succeeds, and a success that
    // wrote nothing still counts as a failure.
    return pdf.finish(bytes) && !bytes->empty();
}

bool ImageToPdf(const platform::ImagePixels &image, std::string *bytes) {
    if (!platform::imageDrawable(&image)) return false;
    platform::PdfCanvas pdf(image.width, image.height, "Quorvel");
    // Copies the caller's pixels into a shared image, so the canvas never refers to the caller's
    // own object.
    pdf.drawImage(std::make_shared<const platform::ImagePixels>(image), 0, 0, image.width, image.height);
    return pdf.finish(bytes) && !bytes->empty();
}

void QDPictCopyToClipboard(int32_t item, const platform::DisplayList &picture) {
    std::string pdf;
    if (PictToPdf(picture, &pdf)) put(item, pdf);
}

void ImageCopyToClipboard(int32_t item, const platform::ImagePixels &image) {
    std::string pdf;
    if (ImageToPdf(image, &pdf)) put(item, pdf);
}

void CopyViewBitmap() {
    platform::ImagePixels image;
    if (GetBitmapPICT(thePort3D.vRect, &image)) ImageCopyToClipboard(0, image);
}
