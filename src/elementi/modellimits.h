// What an operation that makes elements in numbers the user sets will cost the point store, worked
// out before anything is built, so that an operation the model cannot hold is refused whole, with
// the number that would fit, rather than stopped part-way at kMaxWorldPoints.
//
// A cost is that of a sequence of steps: the points the steps append at most, and the most room
// past the starting count any one step needs (its reservation of points made before it appends,
// on top of what the steps before it appended), which is never less than the points.
#pragma once

#include <cstdint>

struct PointCost {
    int64_t points = 0; // points the steps append at most
    int64_t peak = 0;   // the most points past the starting count the steps need room for

    // This sequence followed by `next`.
    PointCost Then(const PointCost &next) const;
    // This sequence and `other` in whatever order their steps come.
    PointCost With(const PointCost &other) const;
    // This sequence done `times` times over (nothing for 0 or fewer).
    PointCost Repeated(int64_t times) const;
};

// One copy of element i of kind (kKindFace, kKindSorg, kKindObjt, kKindLine, kKindPlin, kKindGrup:
// every member of the group) moved elsewhere: what the Duplicate operation of its kind costs.
// Nothing for another kind or a number out of range.
PointCost ElementCopyCost(int32_t kind, int32_t i);
// A copy of every selected face, luminaire placement, object, line, polyline and group.
PointCost SelectionCopyCost();
// A turn of every selected element that leaves a copy behind, then a move of the turned one: the
// pass of the polar array.
PointCost SelectionTurnAndMoveCost();

// Whether `count` repetitions of `each` fit in the points the model has left with `inUse` points
// in use, and how many would.
struct ModelRoom {
    bool fits = true;
    int64_t needed = 0;    // points the repetitions need room for
    int64_t available = 0; // points the model has left
    int64_t most = 0;      // the most repetitions that fit (capped at count when all fit)
};
ModelRoom ModelRoom_For(int64_t count, const PointCost &each, int64_t inUse);
