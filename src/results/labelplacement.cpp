// The boxes of the texts of one result drawing and the value labels waiting for its isolines.
#include "results/labelplacement.h"

#include <algorithm>
#include <utility>

namespace {

// Both pointers aim into the innermost living ResultLabelScope and are null outside one; nothing
// synchronises them across threads.
LabelPlacement *currentPlacement = nullptr;
std::vector<DeferredLabel> *currentDeferred = nullptr;

} // namespace

bool TextBoxesIntersect(const TextBox &a, const TextBox &b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool LabelPlacement::fits(const TextBox &box, double gap) const {
    // Only the new box grows, so the gap counts once: with right 10 and gap 2, a placed box
    // starting at 12 passes, one at 11 fails.
    const TextBox grown{box.left - gap, box.top - gap, box.right + gap, box.bottom + gap};
    for (const TextBox &b : boxes_)
        if (TextBoxesIntersect(grown, b)) return false;
    return true;
}

bool TextBoxWithin(const TextBox &box, const TextBox &room) {
    return box.left >= room.left && box.right <= room.right && box.top >= room.top &&
           box.bottom <= room.bottom;
}

bool LabelPlacement::place(const TextBox &box, double gap) {
    // The room is tested without the gap, so a text may touch its edge.
    if (confined_ && !TextBoxWithin(box, room_)) return false;
    if (!fits(box, gap)) return false;
    boxes_.push_back(box);
    return true;
}

int LabelPlacement::placeMoved(const TextBox &box, const std::vector<std::pair<double, double>> &offsets,
                               double gap) {
    for (std::size_t k = 0; k < offsets.size(); ++k) {
        // Each offset counts from the original box, not from the previous try.
        const auto [dx, dy] = offsets[k];
        // A text moved off its point keeps a gap to the others, lest it read as one with them.
        if (place(TextBox{box.left + dx, box.top + dy, box.right + dx, box.bottom + dy},
                  k == 0 ? gap : std::max(gap, kTextGap)))
            return static_cast<int>(k);
    }
    return -1;
}

LabelPlacement *ResultLabelPlacement() {
    return currentPlacement;
}

// The outer pointers are saved before the body overwrites them, so nested scopes must end in
// reverse order.
ResultLabelScope::ResultLabelScope() : outerPlacement_(currentPlacement), outerDeferred_(currentDeferred) {
    currentPlacement = &placement_;
    currentDeferred = &deferred_;
}

// Labels still waiting here are discarded undrawn.
ResultLabelScope::~ResultLabelScope() {
    currentPlacement = outerPlacement_;
    currentDeferred = outerDeferred_;
}

std::vector<DeferredLabel> *DeferredValueLabels() {
    return currentDeferred;
}

void DrawDeferredValueLabels() {
    if (currentDeferred == nullptr) return;
    std::vector<DeferredLabel> labels;
    // Swapping first keeps the loop valid if a label defers another while drawing; that one waits
    // for the next call.
    labels.swap(*currentDeferred);
    for (const DeferredLabel &draw : labels)
        draw();
}
