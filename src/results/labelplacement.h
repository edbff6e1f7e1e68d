// Where the texts of a result view may go: the boxes of the texts drawn so far in one drawing,
// so that a new text whose box would hit one of them is moved or left out instead of being
// printed over it. The result overlay holds one placement for its whole drawing and has the value
// labels drawn after the isolines, so that a value label gives way to an isoline's level label
// (and to the value labels before it); a surface view drawn on its own keeps its value labels
// apart with a placement of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {
class Canvas;
}

// The room a text moved off its place, or placed freely, keeps to the others (pixels).
inline constexpr double kTextGap = 2.0;

// A text's box on the canvas, pixels (or the units of the vector page), y downward.
struct TextBox {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// Whether two boxes share some area (boxes that only touch do not).
bool TextBoxesIntersect(const TextBox &a, const TextBox &b);

class LabelPlacement {
public:
    // Whether the box, grown by `gap` on every side, hits none of the boxes placed so far.
    bool fits(const TextBox &box, double gap = 0.0) const;
    // Takes the box when it fits (and lies in the room, when one is set); false (nothing taken)
    // when it does not.
    bool place(const TextBox &box, double gap = 0.0);
    // Takes the box whether it fits or not (a text that has its place whatever stands there).
    void add(const TextBox &box) { boxes_.push_back(box); }
    // The first of the box moved by each offset (x, y), in their order, that fits: taken, and its
    // offset's index returned; -1 when none fits. A box moved off its place (any offset after the
    // first) must keep kTextGap to the others; one at its place (the first offset) keeps `gap`.
    int placeMoved(const TextBox &box, const std::vector<std::pair<double, double>> &offsets,
                   double gap = 0.0);
    const std::vector<TextBox> &boxes() const { return boxes_; }
    // Keeps the texts that place and placeMoved take inside a room: the surface the labels are
    // written on, so that none runs off it into the ruler, the texts under the drawing or past
    // the view's edge. Texts added (add) have their places whatever the room.
    void confine(const TextBox &room) {
        room_ = room;
        confined_ = true;
    }
    // The room, or null when the texts may go anywhere.
    const TextBox *room() const { return confined_ ? &room_ : nullptr; }

private:
    std::vector<TextBox> boxes_;
    TextBox room_;
    bool confined_ = false;
};

// Whether box lies within room (edges may meet).
bool TextBoxWithin(const TextBox &box, const TextBox &room);

// The placement of the result drawing under way, or null.
LabelPlacement *ResultLabelPlacement();

// One value label waiting to be drawn: draws it through the placement in force when called.
using DeferredLabel = std::function<void()>;

// Holds the placement of one result overlay drawing while it lives, and the value labels the
// surface view hands over to be drawn after the isolines (DrawDeferredValueLabels).
class ResultLabelScope {
public:
    ResultLabelScope();
    ~ResultLabelScope();
    ResultLabelScope(const ResultLabelScope &) = delete;
    ResultLabelScope &operator=(const ResultLabelScope &) = delete;

private:
    LabelPlacement placement_;
    std::vector<DeferredLabel> deferred_;
    LabelPlacement *outerPlacement_;
    std::vector<DeferredLabel> *outerDeferred_;
    friend std::vector<DeferredLabel> *DeferredValueLabels();
};

// The value labels waiting for the end of the overlay drawing, or null when no overlay drawing
// is under way (the surface view then draws its labels at once).
std::vector<DeferredLabel> *DeferredValueLabels();
// Draws the value labels handed over so far, in their order, and empties the list.
void DrawDeferredValueLabels();
