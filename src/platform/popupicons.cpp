// Icons on the items of a pop-up.
#include "platform/popupicons.h"

#include "platform/windows_internal.h"

#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <algorithm>

namespace platform {

namespace {

// Only a pixel with all three channels at exactly 0xFFFF turns transparent. The test is made on
// the 16-bit values, before the shift: a channel of 0xFFFE also becomes 255, yet that pixel must
// stay opaque. A picture that cannot be drawn gives a null icon.
QIcon iconOf(const ImagePixels &pixels) {
    if (!imageDrawable(&pixels)) return QIcon();
    QImage image(pixels.width, pixels.height, QImage::Format_ARGB32);
    for (int v = 0; v < pixels.height; ++v) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(v));
        for (int h = 0; h < pixels.width; ++h) {
            const RGBColor c = pixels.at(h, v);
            const bool white = c.red == 0xFFFF && c.green == 0xFFFF && c.blue == 0xFFFF;
            line[h] = white ? qRgba(0, 0, 0, 0) : qRgb(c.red >> 8, c.green >> 8, c.blue >> 8);
        }
    }
    return QIcon(QPixmap::fromImage(image));
}

} // namespace

// Pairs items and pictures by index and stops at the shorter of the two lists.
void setPopupIcons(WindowRef w, ControlID c, const std::vector<ImagePixels> &icons) {
    auto *combo = qobject_cast<QComboBox *>(findControl(w, c));
    if (combo == nullptr) return;
    int largest = 0;
    for (int i = 0; i < combo->count() && i < static_cast<int>(icons.size()); ++i) {
        const ImagePixels &icon = icons[static_cast<std::size_t>(i)];
        combo->setItemIcon(i, iconOf(icon));
        largest = std::max({largest, icon.width, icon.height});
    }
    // A combo box has one icon size for all its items, so it gets a square with the longest side
    // seen: pictures of 16 x 12 and 20 x 10 give 20 x 20.
    if (largest > 0) combo->setIconSize(QSize(largest, largest));
}

bool popupItemHasIcon(WindowRef w, ControlID c, int32_t item) {
    auto *combo = qobject_cast<QComboBox *>(findControl(w, c));
    return combo != nullptr && item >= 1 && item <= combo->count() && !combo->itemIcon(item - 1).isNull();
}

} // namespace platform
