// The element kinds described once: for every kind that has a table of its own, its ElementKind
// code, its table's name, its count, the size of one record, how many records the table holds,
// and the fields that every kind keeps with the same meaning (the screen region; the layer, the
// visible flag and the run of mini-faces where the kind has them). Loops that do the same thing to every kind
// (empty every region, show every element, recompute the visible flags) run over this table instead of being
// written once per kind. Loops whose body differs per kind stay in their modules.
// The reserved kind (Spkr) has no table and is not described here.
#pragma once

#include "elementi/tables.h"

#include <cstddef>
#include <cstdint>
#include <span>

struct ElementKindInfo {
    ElementKind kind;
    const char *name;             // the table's name, as its checks print it ("Face")
    const int32_t *count;         // the count global (NFace, ...)
    std::size_t recordSize;       // bytes of one record
    int32_t (*records)();         // records the table holds now (count + 1 between operations)
    uint32_t *(*rgn)(int32_t i);  // element i's screen region handle
    int32_t *(*layer)(int32_t i); // element i's 0-based layer; null when the kind has none
    int32_t *(*vis)(int32_t i);   // element i's visible flag; null when the kind has none
    // The first and last mini-face of element i's run (objects and luminaire bodies); null for
    // the kinds that own no mini-faces.
    int32_t *(*miniFirst)(int32_t i) = nullptr;
    int32_t *(*miniLast)(int32_t i) = nullptr;

    // The number of the last element a loop may visit: the count, never past the records the table
    // holds (the cameras' fixed table holds kCamrMax of them whatever NCamr says).
    int32_t Last() const {
        const int32_t n = *count, held = records() - 1;
        return n < held ? n : held;
    }
    bool HasLayer() const { return layer != nullptr; }
    bool OwnsMiniFaces() const { return miniFirst != nullptr; }
};

// Every described kind, in the order of their codes: faces, holes, luminaires, objects, lines,
// polylines, groups, cameras.
std::span<const ElementKindInfo> ElementKinds();

// The description of a kind; null for the reserved kind and for codes that name no kind.
const ElementKindInfo *ElementKindOf(int32_t kind);
