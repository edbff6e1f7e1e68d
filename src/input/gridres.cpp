// Grid resolution setting, the grid-resolution command and the repair of the mini-face runs.
#include "input/gridres.h"

#include "calc/resultgrids.h"
#include "elementi/elemkinds.h"
#include "elementi/objects.h"
#include "elementi/sources.h"
#include "elementi/tables.h"
#include "elementi/worldpoints.h"
#include "input/selection.h"
#include "input/visibility.h"
#include "persist/undo.h"
#include "shell/alerts.h"
#include "shell/globals.h"
#include "shell/menus.h"
#include "view/view.h"

#include <vector>

int32_t GridRes = 0;

namespace {
// Object types up to this one (the furniture) are laid out without the grid.
constexpr int32_t kLastFurnitureType = kObjtArmchair;
} // namespace

bool ObjtFollowsGrid(const OBJT &o) {
    return o.type > kLastFurnitureType && o.type != kObjtFreeMesh;
}

int32_t ChangeGridResolution(int32_t ask) {
    SaveUndoFile();
    bool anyToRebuild = false;
    for (int32_t i = 1; i <= NObjt && !anyToRebuild; ++i)
        anyToRebuild = ObjtFollowsGrid(Objt[i]);
    if (ask == 1) {
        if (EraseVectors() == 2) return 0;
        if (CautionAlertKey("Message10", "No") == 2) return 0;
    } else if (anyToRebuild) {
        // The rebuilt objects' mini-faces change their numbers, which are their places in the
        // result grids: results kept across the rebuild would be read on the wrong mini-faces.
        // No question is asked here, so they are discarded without one.
        const int32_t confirm = ConfirmON;
        ConfirmON = 0;
        EraseVectors();
        ConfirmON = confirm;
    }

    const int32_t before = GridRes;
    if (ask == 1) {
        GridRes = GridRes == 0 ? 1 : 0;
        SetMenus(); // the command's check mark follows GridRes
    }
    if (RebuildObjts(ObjtFollowsGrid) == 0) {
        SysBeep();
        ResizeActiveH(kKindObjt, 0);
        GridRes = before;
        if (ask == 1) SetMenus();
        StopAlertKey("Error5");
        return 0;
    }
    ResizeActiveH(kKindObjt, 0);
    DeletePts();
    MaskLayerZone();
    if (!(View & kViewOpenGL)) DrawView(View, 1);
    FileToSave(1);
    return 0;
}

void AdjustMiniIndex() {
    for (int32_t i = 1; i <= NObjt; ++i)
        for (int32_t m = Objt[i].mini < 1 ? 1 : Objt[i].mini; m <= Objt[i].mend && m <= NMini; ++m) {
            Mini[m].ownT = kKindObjt;
            Mini[m].ownN = i;
        }
    for (int32_t i = 1; i <= NSorg; ++i) {
        SORG &s = Sorg[i];
        if (s.Bmini == 0 || s.Bmend == 0 || s.Bmini > NMini || s.Bmend > NMini) {
            s.Bmini = 1;
            s.Bmend = 0;
        }
        for (int32_t m = s.Bmini; m <= s.Bmend; ++m)
            if (m >= 1) {
                Mini[m].ownT = kKindSorg;
                Mini[m].ownN = i;
            }
    }

    // Mini-faces that no run covers are removed. A run bound b then drops by the number of removed
    // mini-faces below it, which is what removing them one at a time from the bottom would give.
    const auto n = static_cast<std::size_t>(NMini);
    std::vector<uint8_t> covered(n + 2, 0);
    auto cover = [&](int32_t first, int32_t last) {
        if (first < 1) first = 1;
        if (last > NMini) last = NMini;
        for (int32_t m = first; m <= last; ++m)
            covered[static_cast<std::size_t>(m)] = 1;
    };
    for (const ElementKindInfo &kind : ElementKinds())
        if (kind.OwnsMiniFaces())
            for (int32_t i = 1; i <= kind.Last(); ++i)
                cover(*kind.miniFirst(i), *kind.miniLast(i));

    std::vector<int32_t> removedBelow(n + 2, 0); // removedBelow[b]: removed mini-faces m < b
    for (std::size_t m = 1; m <= n + 1; ++m)
        removedBelow[m] = removedBelow[m - 1] + ((m - 1 >= 1 && !covered[m - 1]) ? 1 : 0);
    const int32_t removed = removedBelow[n + 1];
    if (removed == 0) {
        Mini.Resize(NMini + 1);
        return;
    }
    auto shift = [&](int32_t &b) {
        if (b <= 1) return;
        b -= (b <= NMini + 1) ? removedBelow[static_cast<std::size_t>(b)] : removed;
    };
    for (const ElementKindInfo &kind : ElementKinds())
        if (kind.OwnsMiniFaces())
            for (int32_t i = 1; i <= kind.Last(); ++i) {
                shift(*kind.miniFirst(i));
                shift(*kind.miniLast(i));
            }
    int32_t to = 1;
    for (int32_t m = 1; m <= NMini; ++m)
        if (covered[static_cast<std::size_t>(m)]) {
            if (to != m) Mini[to] = Mini[m];
            ++to;
        }
    NMini = to - 1;
    Mini.Resize(NMini + 1);
}

void GridRes_Reset() {
    GridRes = 0;
}
