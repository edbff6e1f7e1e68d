// Pictures on the clipboard for other programs: a recorded picture (a display list of canvas
// calls) or a bitmap turned into a complete one-page PDF whose page is the picture's frame moved to
// the origin, and the bitmap copy of the view ('COPB'). Every failure on the way leaves the
// clipboard as it was: it is cleared only when the page is ready.
#pragma once

#include "platform/image.h"

#include <cstdint>
#include <string>

namespace platform {
class DisplayList;
}

// The one-page PDF of a recorded picture: the page has the size of the picture's frame and the
// calls are drawn as vectors at their own coordinates (pictures of the view are recorded with the
// view's top-left corner at the origin). False when no page could be made (an empty frame).
bool PictToPdf(const platform::DisplayList &picture, std::string *bytes);
// The one-page PDF of a bitmap of width x height pixels (one point a pixel).
bool ImageToPdf(const platform::ImagePixels &image, std::string *bytes);

// Puts the PDF of the picture on the clipboard as its PDF flavour; item 0 clears the clipboard
// first (every caller passes 0).
void QDPictCopyToClipboard(int32_t item, const platform::DisplayList &picture);
// The same for a bitmap.
void ImageCopyToClipboard(int32_t item, const platform::ImagePixels &image);

// 'COPB': a bitmap of the view rectangle as the screen shows it, put on the clipboard as a PDF
// page. Nothing changes when there is no window to copy from.
void CopyViewBitmap();
