// Selection lists: storage, resizing, membership and the renumbering rule of deletions.
#include "input/selection.h"

#include "elementi/tables.h"
#include "shell/alerts.h"
#include "shell/menus.h"

#include <new>

ActiveList actF(1, 0), actH(1, 0), actS(1, 0), actO(1, 0), actK(1, 0), actL(1, 0), actP(1, 0), actG(1, 0),
    actC(1, 0);

ActiveList *ActiveListOf(int32_t kind) {
    switch (kind) {
    case 1:
        return &actF;
    case 2:
        return &actH;
    case 3:
        return &actS;
    case 4:
        return &actO;
    case 5:
        return &actK;
    case 6:
        return &actL;
    case 7:
        return &actP;
    case 8:
        return &actG;
    case 9:
        return &actC;
    default:
        return nullptr;
    }
}

int32_t ResizeActiveH(int32_t kind, int32_t count) {
    ActiveList *list = ActiveListOf(kind);
    if (!list) return 0;
    if (count < 0) return paramErr;
    const std::size_t bytes = static_cast<std::size_t>(count) * sizeof(int32_t);
    if (AskMemory() < bytes) {
        StopAlertKey("Error3");
        return memFullErr;
    }
    const std::size_t words = static_cast<std::size_t>(count) + 1;
    if (words > list->size() && Mem_TakeResizeFault()) return memFullErr;
    try {
        list->resize(words);
    } catch (const std::bad_alloc &) {
        return memFullErr;
    }
    (*list)[0] = count;
    return 0;
}

int32_t IsActive(int32_t kind, int32_t index) {
    const ActiveList *list = ActiveListOf(kind);
    if (!list) return 0;
    const int32_t n = (*list)[0];
    for (int32_t p = 1; p <= n; ++p)
        if ((*list)[p] == index) return p;
    return 0;
}

int32_t ActiveCount(int32_t kind) {
    const ActiveList *list = ActiveListOf(kind);
    return list ? (*list)[0] : 0;
}

int32_t TotalSelected() {
    int32_t total = 0;
    for (int32_t k = 1; k <= 9; ++k)
        total += ActiveCount(k);
    return total;
}

void ClearSelection() {
    for (int32_t k = 1; k <= 7; ++k)
        ResizeActiveH(k, 0);
    ResizeActiveH(9, 0);
    ResizeActiveH(8, 0);
}

void RenumberActiveOnDelete(int32_t kind, int32_t i, int32_t N) {
    ActiveList *list = ActiveListOf(kind);
    if (!list) return;
    ActiveList &a = *list;
    const int32_t n = a[0];
    for (int32_t p = n; p >= 1; --p)
        if (a[p] == i) {
            a[p] = a[n];
            break;
        }
    for (int32_t p = n; p >= 1; --p)
        if (a[p] == N) {
            a[p] = i;
            break;
        }
}

SavedSelection::SavedSelection() {
    for (int32_t k = 1; k <= 9; ++k)
        lists_[static_cast<std::size_t>(k)] = *ActiveListOf(k);
}

void SavedSelection::Restore() const {
    for (int32_t k = 1; k <= 9; ++k)
        *ActiveListOf(k) = lists_[static_cast<std::size_t>(k)];
}

SelectionSetAside::SelectionSetAside() {
    ClearSelection();
}

SelectionSetAside::~SelectionSetAside() {
    saved_.Restore();
    SetMenus();
}

void Selection_Reset() {
    for (int32_t k = 1; k <= 9; ++k)
        ActiveListOf(k)->assign(1, 0);
}
