// The drawing of display lists kept as pixels: see picturecache.h.
#include "platform/picturecache.h"

#include <algorithm>

namespace platform {

namespace {
// Where the lists can change pixels, {0, 0, 0, 0} when they draw nothing, and the largest frame.
// The first list is replayed from the state it was recorded in (a new canvas's), so its recorded
// extent holds; the lists after it start from the state the one before left (another pen, font,
// clip or transform), so any drawing of theirs may reach anywhere.
struct Extents {
    Rect drawn{0, 0, 0, 0};
    int frameRight = 0, frameBottom = 0;
};

constexpr int16_t kAnywhere = 32767;

Extents extentsOf(const std::vector<const DisplayList *> &lists) {
    Extents e;
    bool first = true, any = false;
    for (const DisplayList *list : lists) {
        if (list == nullptr) continue;
        const Rect f = list->portRect();
        e.frameRight = std::max<int>(e.frameRight, f.right);
        e.frameBottom = std::max<int>(e.frameBottom, f.bottom);
        Rect b = list->clippedBounds();
        if (!first && list->bounds().right > list->bounds().left) b = Rect{0, 0, kAnywhere, kAnywhere};
        first = false;
        if (b.right <= b.left || b.bottom <= b.top) continue;
        if (!any) {
            e.drawn = b;
            any = true;
        } else {
            e.drawn.left = std::min(e.drawn.left, b.left);
            e.drawn.top = std::min(e.drawn.top, b.top);
            e.drawn.right = std::max(e.drawn.right, b.right);
            e.drawn.bottom = std::max(e.drawn.bottom, b.bottom);
        }
    }
    return e;
}

bool sameColour(const RGBColor &a, const RGBColor &b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}
} // namespace

PictureCache::PictureCache() = default;
PictureCache::~PictureCache() = default;

void PictureCache::clear() {
    pixels_.reset();
    revisions_.clear();
}

void PictureCache::draw(const std::vector<const DisplayList *> &lists, RasterCanvas &target, const RGBColor &back) {
    std::vector<uint64_t> revisions;
    revisions.reserve(lists.size());
    for (const DisplayList *list : lists)
        if (list != nullptr) revisions.push_back(list->revision());
    const Extents e = extentsOf(lists);
    // Pixels right of or below what the lists draw stay `back` in the target: the kept pixels need
    // only reach as far as the target and the drawing both do.
    const int reachRight = std::max<int>(e.drawn.right, 0);
    const int reachBottom = std::max<int>(e.drawn.bottom, 0);
    const int needRight = std::min(target.width(), reachRight);
    const int needBottom = std::min(target.height(), reachBottom);

    const bool same = pixels_ && revisions == revisions_ && sameColour(back, back_) &&
                      pixels_->deviceScale() == target.deviceScale();
    if (!same || pixels_->width() < needRight || pixels_->height() < needBottom) {
        // Drawn as large as the target, the lists' frames (the window they were recorded for) and,
        // for the same pictures, the pixels kept before; never past what the lists draw.
        int width = std::max(target.width(), e.frameRight), height = std::max(target.height(), e.frameBottom);
        if (same) {
            width = std::max(width, pixels_->width());
            height = std::max(height, pixels_->height());
        }
        width = std::max(1, std::min(width, reachRight));
        height = std::max(1, std::min(height, reachBottom));
        pixels_.reset(); // its memory goes before the new pixels take theirs
        pixels_ = std::make_unique<RasterCanvas>(width, height, back, target.deviceScale());
        pixels_->backColor(back);
        for (const DisplayList *list : lists)
            if (list != nullptr) list->replay(*pixels_);
        revisions_ = std::move(revisions);
        back_ = back;
        ++redraws_;
    }
    if (pixels_->deviceScale() != target.deviceScale()) {
        // A canvas too large for its scale is drawn at a smaller one: replay as before.
        for (const DisplayList *list : lists)
            if (list != nullptr) list->replay(target);
        clear();
        return;
    }
    target.copyPixels(*pixels_);
}

} // namespace platform
