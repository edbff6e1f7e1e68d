// The selection: one growable list of element numbers per element kind. Word 0 of a list is its
// count n, words 1..n the selected element numbers; the list always holds exactly n + 1 words.
// An element is appended when selected; a removal moves the list's last entry into the freed
// place. The element deletions rewrite the number of the element that moves into a freed slot.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

using ActiveList = std::vector<int32_t>;

extern ActiveList actF; // 1 faces
extern ActiveList actH; // 2 holes
extern ActiveList actS; // 3 luminaire placements
extern ActiveList actO; // 4 objects
extern ActiveList actK; // 5 reserved: created, cleared and counted, never filled
extern ActiveList actL; // 6 lines
extern ActiveList actP; // 7 polylines
extern ActiveList actG; // 8 groups
extern ActiveList actC; // 9 cameras

// The list of an element kind 1..9, or nullptr for any other kind.
ActiveList *ActiveListOf(int32_t kind);

// Sizes list kind to count entries and stores count in word 0; new entries are not initialised.
// 0 on success (also for a kind outside 1..9, which changes nothing); -108 when memory is short
// (after the "Error3" alert when the free-memory check refuses), the list unchanged.
int32_t ResizeActiveH(int32_t kind, int32_t count);

// The 1-based position of index in list kind (first match from position 1), or 0.
int32_t IsActive(int32_t kind, int32_t index);

// The count of list kind (0 for a kind outside 1..9).
int32_t ActiveCount(int32_t kind);

// Entry k (1..count) of the list of kind 1..9, read and written by the commands that walk a list.
inline int32_t ActiveEntry(int32_t kind, int32_t k) {
    return (*ActiveListOf(kind))[static_cast<std::size_t>(k)];
}
inline void SetActiveEntry(int32_t kind, int32_t k, int32_t value) {
    (*ActiveListOf(kind))[static_cast<std::size_t>(k)] = value;
}

// Sum of the nine counts: the number of selected elements.
int32_t TotalSelected();

// Empties every list: kinds 1 to 7, then 9, then 8.
void ClearSelection();

// A copy of every selection list, put back by Restore: what a drawing that changes the selection
// (the pictures of the report and of the view) keeps for afterwards.
class SavedSelection {
public:
    SavedSelection();
    void Restore() const;

private:
    std::array<ActiveList, 10> lists_; // by kind 1..9
};

// The selection emptied for as long as this lives, and put back when it goes: pictures of the 3D
// view drawn for files, the report or print never carry the selection, which the view draws in
// inverted colours over the model and its results. Afterwards the menus follow the selection
// again (a drawing meanwhile enabled them for an empty one).
class SelectionSetAside {
public:
    SelectionSetAside();
    ~SelectionSetAside();
    SelectionSetAside(const SelectionSetAside &) = delete;
    SelectionSetAside &operator=(const SelectionSetAside &) = delete;

private:
    SavedSelection saved_;
};

// The deletion rule of the element tables for list kind, when element i of a table of N elements
// is deleted: searching from the last entry, the first entry equal to i takes the value of the
// list's last entry (the count is not changed: the caller shortens the list); then, searching
// again from the end, the first entry equal to N is set to i.
void RenumberActiveOnDelete(int32_t kind, int32_t i, int32_t N);

// Start-up state: every list holds one word, the count 0.
void Selection_Reset();
