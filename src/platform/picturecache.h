// The drawing of display lists kept as pixels. A window that shows the same recorded pictures at
// another size (the user drags its corner) repaints by copying those pixels instead of replaying
// every recorded call; the pixels are drawn again only when a list changes, the device scale or
// the background changes, or the window grows past what was drawn where the lists draw more.
#pragma once

#include "platform/canvas.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class PictureCache {
public:
    PictureCache();
    ~PictureCache();
    PictureCache(const PictureCache &) = delete;
    PictureCache &operator=(const PictureCache &) = delete;

    // Draws the lists, one after the other, into `target` with the same pixels as replaying them
    // would, for a target as the window's paint makes it: in the state of a new canvas but for its
    // background colour `back`, every pixel `back`, and clipped (if at all) to a rectangle that
    // holds the whole canvas. The target's drawing state is left as it was (but for a canvas too
    // large to keep at its device scale, which is replayed into as before). Null lists are skipped.
    void draw(const std::vector<const DisplayList *> &lists, RasterCanvas &target, const RGBColor &back);
    // Forgets the pixels (the memory goes with them).
    void clear();
    // How many times the pixels were drawn anew (for tests and benchmarks).
    uint64_t redraws() const { return redraws_; }

private:
    std::unique_ptr<RasterCanvas> pixels_;
    std::vector<uint64_t> revisions_; // of the lists the pixels show, in order
    RGBColor back_{};
    uint64_t redraws_ = 0;
};

} // namespace platform
