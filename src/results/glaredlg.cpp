// The glare table dialog of a road's observers.
#include "results/glaredlg.h"

#include "calc/roadglare.h"
#include "dialogs/dialogframe.h"
#include "dialogs/listdb.h"
#include "elementi/maincam.h"
#include "platform/listselection.h"
#include "results/road.h"
#include "support/strings.h"

#include <algorithm>
#include <charconv>
#include <string>

Rect GlareDlgR = kRectNeverPlaced;

namespace {

using platform::controlID;
using platform::fourCharCode;

constexpr uint32_t kCamr = fourCharCode("camr");
constexpr uint32_t kLumv = fourCharCode("lumv");
constexpr uint32_t kIxti = fourCharCode("ixti");
const platform::ControlID kList = controlID("list", 3);
const platform::ControlID kCount = controlID("nsor", 1);
const platform::ControlID kAverage = controlID("lmed", 2);

int32_t columnOf(uint32_t property) {
    if (property == kCamr) return 0;
    if (property == kLumv) return 1;
    if (property == kIxti) return 2;
    return -1;
}

// A figure as the list shows it: three decimals and the locale's decimal separator.
std::string shown(float v) {
    std::string text = FormatFixed(v, 3);
    std::replace(text.begin(), text.end(), '.', decimalPoint);
    return text;
}

// The number at the start of a text, with a decimal point or comma; 0 when there is none.
double valueOf(std::string text) {
    std::replace(text.begin(), text.end(), ',', '.');
    double v = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

} // namespace

int32_t GlareDlg_DataCallback(int32_t item, uint32_t property, std::string *out, bool setValue) {
    if (setValue) return 0;
    const int32_t column = columnOf(property);
    if (column < 0) return kListPropertyNotFound;
    *out = ListDB_Text(item, column);
    return 0;
}

bool GlareDlg_ItemComparison(int32_t item1, int32_t item2, uint32_t property) {
    const int32_t column = columnOf(property);
    if (column < 0) return false;
    return valueOf(ListDB_Text(item1, column)) < valueOf(ListDB_Text(item2, column));
}

int32_t GlareDlg_EventHandle(platform::WindowRef w, const platform::WindowEvent &event) {
    if (event.kind != platform::WindowEventKind::Close) return platform::eventNotHandledErr;
    DlgQuit(w, 2);
    return noErr;
}

void GlareDlg_InitDBControl(platform::WindowRef w) {
    ListDB_InitControl(w, kList, {kCamr, kLumv, kIxti}, GlareDlg_DataCallback, nullptr);
    platform::setListCompare(w, kList, GlareDlg_ItemComparison);
    // Each column as wide as its header or its widest figure, so that no title is cut.
    for (int32_t column = 0; column < 3; ++column)
        platform::setListColumnWidthLimits(w, kList, column, 0, 1000);
}

int32_t GlareDlg_FillList(int32_t face) {
    const int32_t n = std::clamp<int32_t>(NCamr, 0, kRoadObserversMax);
    ListDB_Free();
    ListDB_items = n;
    ListDB_name.assign(3 * static_cast<std::size_t>(n), std::string());
    int32_t contributions = 0;
    for (int32_t k = 1; k <= n; ++k) {
        CAMR &cam = Camr[static_cast<std::size_t>(k)];
        contributions = CalGlareTI(face, &cam);
        const auto at = [n, k](int32_t column) {
            return static_cast<std::size_t>(column) * static_cast<std::size_t>(n) +
                   static_cast<std::size_t>(k - 1);
        };
        ListDB_name[at(0)] = std::to_string(k);
        ListDB_name[at(1)] = shown(cam.Lveil);
        ListDB_name[at(2)] = shown(cam.TI);
    }
    return contributions;
}

void GlareDlg() {
    int32_t face = 0;
    if (NCamr < 1 || ExistsRoad(&face, nullptr) == 0) return;
    const int32_t contributions = GlareDlg_FillList(face);
    const float average = CalAvgLuminanceFromE(face);
    DialogSpec dialog;
    dialog.windowName = "glare";
    dialog.remembered = &GlareDlgR;
    dialog.handler = GlareDlg_EventHandle;
    dialog.list = true;
    dialog.fill = [contributions, average](platform::WindowRef w) {
        DlgSetInt(w, kCount, contributions);
        DlgSetFloat(w, kAverage, average, 2);
        GlareDlg_InitDBControl(w);
    };
    DlgRun(dialog);
}

void GlareDlg_Reset() {
    GlareDlgR = kRectNeverPlaced;
}
