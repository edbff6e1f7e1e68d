// The layer manager (see layerdlg.h).
#include "dialogs/layerdlg.h"

#include "calc/calcsettings.h"
#include "calc/resultgrids.h"
#include "dialogs/dialogframe.h"
#include "dialogs/listdb.h"
#include "dialogs/settingsdlg.h"
#include "elementi/faces.h"
#include "elementi/lines.h"
#include "elementi/maincam.h"
#include "elementi/objects.h"
#include "elementi/plines.h"
#include "elementi/sources.h"
#include "elementi/worldpoints.h"
#include "input/selection.h"
#include "input/layerchange.h"
#include "input/visibility.h"
#include "persist/undo.h"
#include "platform/listselection.h"
#include "shell/document.h"
#include "shell/layers.h"
#include "shell/menus.h"
#include "support/unicode.h"
#include "view/view.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using platform::controlID;
using platform::ControlID;
using platform::fourCharCode;
using platform::WindowRef;

const ControlID kList = controlID("list", 8), kKill = controlID("kill", 3), kNew = controlID("new_", 4),
                kHide = controlID("obsc", 9), kShow = controlID("show", 10), kUp = controlID("up__", 11),
                kDown = controlID("down", 12);

// Mac OS Roman marks of the 'flag' column.
constexpr char kActiveMark = '\xD7';  // lozenge
constexpr char kVisibleMark = '\xC3'; // check mark

// ---- the layer references of the model ----

// Calls f with every layer field of the model: the elements of every kind and the templates.
template <typename F> void forEachLayerField(F f) {
    for (int32_t i = 0; i <= NFace; ++i)
        f(Face[i].layer);
    for (int32_t i = 0; i <= NObjt; ++i)
        f(Objt[i].layer);
    for (int32_t i = 0; i <= NSorg; ++i)
        f(Sorg[i].layer);
    for (int32_t i = 0; i <= NLin_; ++i)
        f(Lin_[i].layer);
    for (int32_t i = 0; i <= NPlin; ++i)
        f(Plin[i].layer);
    for (int32_t i = 0; i <= NCamr; ++i)
        f(Camr[static_cast<std::size_t>(i)].layer);
}

bool maskBit(const uint8_t *mask, int32_t n) {
    return (mask[n / 8] & (0x80 >> (n % 8))) != 0;
}
void setMaskBit(uint8_t *mask, int32_t n, bool on) {
    const auto bit = static_cast<uint8_t>(0x80 >> (n % 8));
    mask[n / 8] = on ? static_cast<uint8_t>(mask[n / 8] | bit) : static_cast<uint8_t>(mask[n / 8] & ~bit);
}

// Deletes, last to first, every record of a table whose layer is L; lowers the layer of every one
// above L. A deletion moves the last record into the freed slot, which was already visited.
template <typename LayerOf, typename Kill>
void deleteOnLayer(int32_t count, int32_t layer, LayerOf layerOf, Kill kill) {
    for (int32_t i = count; i >= 1; --i) {
        int32_t &l = layerOf(i);
        if (l == layer)
            kill(i);
        else if (l > layer)
            --l;
    }
}

// ---- the dialog ----

// Visibility of the layers when the dialog opened.
uint8_t openedMask[32] = {};

int32_t rows(WindowRef w) {
    return platform::listItemCount(w, kList);
}

// The buttons from the selection: nothing selected, only 'new_' (below the layer limit).
void updateButtons(WindowRef w) {
    const std::vector<int32_t> selected = platform::listSelectedItems(w, kList);
    const int32_t count = rows(w);
    const bool any = !selected.empty();
    platform::setControlEnabled(w, kKill, any && count > 1);
    platform::setControlEnabled(w, kHide, any);
    platform::setControlEnabled(w, kShow, any);
    platform::setControlEnabled(w, kUp, any && selected.front() != 1);
    platform::setControlEnabled(w, kDown, any && selected.front() != count);
    platform::setControlEnabled(w, kNew, NLyer < kLayerDlgMaxLayers);
}

void initList(WindowRef w);

// The list shown again from the layer table, with the given items selected.
void reloadList(WindowRef w, const std::vector<int32_t> &selected) {
    initList(w);
    platform::userSelectListItems(w, kList, selected);
    updateButtons(w);
}

// The main window's title follows the active layer's name (when a project file exists).
void retitle() {
    if (OpnFileRef.empty()) return;
    const std::string name = std::filesystem::path(OpnFileRef).filename().string();
    SetWindTitle(Utf8ToMacRoman(name).c_str());
}

void rebuildLayerMenus() {
    ClearLayerMenu();
    BuildLayerMenu();
}

void nameEdited(int32_t item, uint32_t property, const std::string &utf8) {
    if (property != fourCharCode("name") || item < 1 || item > NLyer) return;
    Utf8ToMacRomanC(utf8, LyerName[item - 1], sizeof LyerName[0]);
    // The edit has stopped: the window title and the menus show the new name.
    if (item - 1 == ALyer) retitle();
    rebuildLayerMenus();
}

void initList(WindowRef w) {
    platform::setListData(w, kList, {fourCharCode("flag"), fourCharCode("name")}, NLyer,
                          LayerDlg_DataCallback, LayerDlg_ItemNotification);
    platform::setListEditing(
        w, kList, [](int32_t, uint32_t property) { return property == fourCharCode("name"); }, nameEdited);
    platform::setListMultipleSelection(w, kList, true);
    platform::setListSelectionChanged(w, kList, [](WindowRef win, int32_t current) {
        LayerDlg_ItemNotification(win, kList, current, platform::ListMessage::SelectionChanged);
    });
}

void addLayer(WindowRef w) {
    if (NLyer >= kLayerDlgMaxLayers) return;
    const std::string name = std::to_string(NLyer - 5);
    std::memset(LyerName[NLyer], 0, sizeof LyerName[0]);
    std::memcpy(LyerName[NLyer], name.data(), std::min(name.size(), sizeof LyerName[0] - 1));
    SetLayerBit(NLyer, true);
    ++NLyer;
    FileToSave(1);
    SaveUndoFile();
    reloadList(w, platform::listSelectedItems(w, kList));
    rebuildLayerMenus();
}

// Moves the first selected layer one place up (step -1) or down (+1) with its elements.
void moveLayer(WindowRef w, int32_t step) {
    const std::vector<int32_t> selected = platform::listSelectedItems(w, kList);
    if (selected.empty()) return;
    const int32_t i = selected.front() - 1;
    const int32_t j = i + step;
    if (i < 0 || i >= NLyer || j < 0 || j >= NLyer) return;
    char name[sizeof LyerName[0]];
    std::memcpy(name, LyerName[i], sizeof name);
    std::memcpy(LyerName[i], LyerName[j], sizeof name);
    std::memcpy(LyerName[j], name, sizeof name);
    const bool visible = LayerBitSet(i);
    SetLayerBit(i, LayerBitSet(j));
    SetLayerBit(j, visible);
    if (ALyer == i)
        ALyer = j;
    else if (ALyer == j)
        ALyer = i;
    LayerDlg_SwapElements(std::min(i, j), std::max(i, j));
    rebuildLayerMenus();
    // Both directions are edits of the document with their own undo step.
    FileToSave(1);
    SaveUndoFile();
    reloadList(w, {j + 1});
}

// True when a face, luminaire or object lies on the layer: deleting it makes results stale.
bool holdsLitElements(int32_t layer) {
    for (int32_t i = 1; i <= NFace; ++i)
        if (Face[i].layer == layer) return true;
    for (int32_t i = 1; i <= NSorg; ++i)
        if (Sorg[i].layer == layer) return true;
    for (int32_t i = 1; i <= NObjt; ++i)
        if (Objt[i].layer == layer) return true;
    return false;
}

void deleteLayers(WindowRef w) {
    const std::vector<int32_t> selected = platform::listSelectedItems(w, kList);
    // Results computed with elements that go are discarded with the user's consent; "No" keeps
    // every layer.
    const bool stale = std::any_of(selected.begin(), selected.end(), [](int32_t item) {
        return item - 1 != ALyer && item >= 1 && item <= NLyer && holdsLitElements(item - 1);
    });
    if (stale && EraseVectors() != 1) return;
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
        if (*it - 1 != ALyer && *it >= 1 && *it <= NLyer && NLyer > 1) LayerDlg_Delete(*it - 1);
    DeletePts();
    rebuildLayerMenus();
    reloadList(w, {});
    dlg_Exit = 1;
}

// Shows or hides the selected layers; the active layer always stays visible.
void showLayers(WindowRef w, bool show) {
    const std::vector<int32_t> selected = platform::listSelectedItems(w, kList);
    // Results computed with the elements of a layer that changes are discarded with the usual
    // question; "No" leaves every layer as it is.
    for (const int32_t item : selected)
        if (item >= 1 && item <= NLyer && item - 1 != ALyer && LayerBitSet(item - 1) != show &&
            !DiscardResultsForLayerChange(item - 1))
            return;
    for (const int32_t item : selected)
        if (item >= 1 && item <= NLyer && item - 1 != ALyer) SetLayerBit(item - 1, show);
    UpdateLayerMenu();
    reloadList(w, selected);
    dlg_Exit = 1;
}

} // namespace

int32_t LayerDlg_DataCallback(int32_t item, uint32_t property, std::string *out) {
    if (item < 1 || item > NLyer) return kListPropertyNotFound;
    if (property == fourCharCode("flag")) {
        const char mark = item - 1 == ALyer ? kActiveMark : LayerBitSet(item - 1) ? kVisibleMark : ' ';
        *out = MacRomanToUtf8(std::string(1, mark));
        return 0;
    }
    if (property == fourCharCode("name")) {
        char name[sizeof LyerName[0] + 1] = {};
        std::memcpy(name, LyerName[item - 1], sizeof LyerName[0]);
        *out = MacRomanToUtf8(name);
        return 0;
    }
    return kListPropertyNotFound;
}

void LayerDlg_ItemNotification(WindowRef w, ControlID, int32_t item, platform::ListMessage message) {
    if (message == platform::ListMessage::DoubleClick) {
        if (item < 1 || item > NLyer) return;
        // The layer becomes the active one as it stands: a hidden layer stays hidden.
        ALyer = item - 1;
        reloadList(w, platform::listSelectedItems(w, kList));
        UpdateLayerMenu();
        retitle();
        return;
    }
    updateButtons(w);
}

int32_t LayerDlg_EventHandle(WindowRef w, const platform::WindowEvent &e) {
    if (e.kind == platform::WindowEventKind::Close) {
        // The exit code stays what the actions made it (1 after a deletion or a show or hide).
        platform::quitModalLoop(w);
        return noErr;
    }
    const uint32_t c = e.command;
    if (c == fourCharCode("new_"))
        addLayer(w);
    else if (c == fourCharCode("up__"))
        moveLayer(w, -1);
    else if (c == fourCharCode("down"))
        moveLayer(w, +1);
    else if (c == fourCharCode("kill"))
        deleteLayers(w);
    else if (c == fourCharCode("show") || c == fourCharCode("obsc"))
        showLayers(w, c == fourCharCode("show"));
    else if (c == platform::kCommandCancel || c == platform::kCommandOK)
        platform::quitModalLoop(w);
    else
        return platform::eventNotHandledErr;
    return noErr;
}

int32_t LayerDlg_Delete(int32_t layer) {
    if (layer < 0 || layer >= NLyer) return 0;
    deleteOnLayer(
        NFace, layer, [](int32_t i) -> int32_t & { return Face[i].layer; }, KillFace);
    deleteOnLayer(
        NSorg, layer, [](int32_t i) -> int32_t & { return Sorg[i].layer; }, KillSorg);
    deleteOnLayer(
        NObjt, layer, [](int32_t i) -> int32_t & { return Objt[i].layer; }, KillObjt);
    deleteOnLayer(
        NLin_, layer, [](int32_t i) -> int32_t & { return Lin_[i].layer; }, KillLine);
    deleteOnLayer(
        NPlin, layer, [](int32_t i) -> int32_t & { return Plin[i].layer; }, KillPlin);
    deleteOnLayer(
        NCamr, layer, [](int32_t i) -> int32_t & { return Camr[static_cast<std::size_t>(i)].layer; },
        KillCamr);
    ClearSelection();
    if (ALyer > layer) --ALyer;
    // The templates of new elements keep a layer that exists: one on the deleted layer takes the
    // active layer.
    for (int32_t *l :
         {&Face[0].layer, &Objt[0].layer, &Sorg[0].layer, &Lin_[0].layer, &Plin[0].layer, &Camr[0].layer}) {
        if (*l == layer)
            *l = ALyer;
        else if (*l > layer)
            --*l;
    }
    for (int32_t i = layer; i < NLyer - 1; ++i) {
        std::memcpy(LyerName[i], LyerName[i + 1], sizeof LyerName[0]);
        SetLayerBit(i, LayerBitSet(i + 1));
        setMaskBit(MLyer4calc, i, maskBit(MLyer4calc, i + 1));
    }
    --NLyer;
    return 0;
}

void LayerDlg_SwapElements(int32_t a, int32_t b) {
    forEachLayerField([a, b](int32_t &l) {
        if (l == a)
            l = b;
        else if (l == b)
            l = a;
    });
    if (a >= 0 && b >= 0 && a < kMaxLayers && b < kMaxLayers) {
        const bool bitA = maskBit(MLyer4calc, a);
        setMaskBit(MLyer4calc, a, maskBit(MLyer4calc, b));
        setMaskBit(MLyer4calc, b, bitA);
    }
}

void LayerDlg() {
    std::memset(openedMask, 0, sizeof openedMask);
    for (int32_t n = 0; n < NLyer && n < kMaxLayers; ++n)
        setMaskBit(openedMask, n, LayerBitSet(n));
    UpdateOffscreen();
    DialogSpec dialog;
    dialog.windowName = "layers";
    dialog.remembered = &LayerDlgR;
    dialog.handler = LayerDlg_EventHandle;
    dialog.list = true;
    dialog.fill = [](WindowRef w) {
        initList(w);
        updateButtons(w);
        SaveUndoFile();
    };
    DlgRun(dialog);
    SetMenus();
    bool changed = false;
    for (int32_t n = 0; n < NLyer && n < kMaxLayers; ++n)
        changed = changed || LayerBitSet(n) != maskBit(openedMask, n);
    if (changed) {
        ClearSelection();
        dlg_Exit = 1;
    }
    if (dlg_Exit == 1) {
        MaskLayerZone();
        FileToSave(1);
        DrawView(View, 1);
    }
}
