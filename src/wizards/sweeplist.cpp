// The road optimisation's progress and result list windows.
#include "wizards/sweeplist.h"

#include "dialogs/dialogframe.h"
#include "dialogs/listdb.h"
#include "elementi/maincam.h"
#include "platform/listselection.h"
#include "platform/locale.h"
#include "platform/localized.h"
#include "results/road.h"
#include "shell/alerts.h"
#include "shell/navdialogs.h"
#include "shell/progdlg.h"
#include "support/strings.h"
#include "support/unicode.h"
#include "support/units.h"
#include "view/view.h"
#include "wizards/rdef.h"
#include "wizards/room.h"

#include <algorithm>

// Shows the road sweep's progress, then its results, and reports whether one was chosen.
// RoadOptim_Dialog gives RoadOptim_Run a poll hook for progress and cancelling, and showList as
// the hook that lets the user pick. While the result window is open roptDB points at the sweep's
// records, and the list callbacks, the filter and the export reach them through it. ListDB_active
// is the current item and picked the one confirmed with OK, both counted from 1 with 0 for none.
// Each filter change sets the list up again.
Rect RoptDlgR = kRectNeverPlaced;
// Borrowed from showList's caller while the result window is open, and null again once it closes.
std::vector<RoadOptimRecord> *roptDB = nullptr;
int32_t roptCamr = 0;

namespace {

using platform::controlID;
using platform::ControlID;
using platform::fourCharCode;
using platform::WindowRef;

const ControlID kList = controlID("list", 13);
const ControlID kFilter = controlID("filt", 2);
// Same order as the values array in setFilter, which pairs field and threshold by index.
const ControlID kThresholds[] = {controlID("efem", 3), controlID("eflm", 4), controlID("efuo", 5),
                                 controlID("eful", 6), controlID("efti", 7)};
const ControlID kDelete = controlID("kill", 9);

constexpr uint32_t kObserverColumns[] = {fourCharCode("lm_1"), fourCharCode("uo_1"), fourCharCode("ul_1"),
                                         fourCharCode("ti_1")};
constexpr uint32_t kFixedColumns[] = {fourCharCode("nume"), fourCharCode("ncat"), fourCharCode("sorg"),
                                      fourCharCode("watt"), fourCharCode("delt"), fourCharCode("heig"),
                                      fourCharCode("shlf"), fourCharCode("tilt"), fourCharCode("illu"),
                                      fourCharCode("lumi"), fourCharCode("uori"), fourCharCode("ulon")};

// The narrowest and widest a column may be, in pixels, by its property (the observer columns by
// their first two characters).
struct ColumnWidths {
    uint32_t property;
    int32_t minimum, maximum;
};
constexpr ColumnWidths kColumnWidths[] = {
    {fourCharCode("nume"), 20, 100}, {fourCharCode("ncat"), 20, 100}, {fourCharCode("sorg"), 50, 500},
    {fourCharCode("watt"), 30, 100}, {fourCharCode("delt"), 20, 100}, {fourCharCode("heig"), 20, 100},
    {fourCharCode("shlf"), 20, 100}, {fourCharCode("tilt"), 20, 100}, {fourCharCode("illu"), 40, 100},
    {fourCharCode("lumi"), 20, 150}, {fourCharCode("uori"), 20, 100}, {fourCharCode("ulon"), 20, 100},
    {fourCharCode("lm__"), 60, 130}, {fourCharCode("uo__"), 25, 100}, {fourCharCode("ul__"), 25, 100},
    {fourCharCode("ti__"), 25, 100}};

const ColumnWidths *widthsOf(uint32_t property) {
    // An observer's column ("lm_1") is looked up as its kind ("lm__").
    const bool observer = (property & 0xff00u) == static_cast<uint32_t>('_') << 8;
    // The first three characters stay and '_' replaces the digit, so "ti_3" finds the limits of
    // "ti__", 25 to 100. A code without '_' in third place, such as "watt", is looked up as it is.
    const uint32_t kind = observer ? (property & 0xffff0000u) | (property & 0xff00u) | '_' : property;
    for (const ColumnWidths &c : kColumnWidths)
        if (c.property == kind) return &c;
    return nullptr;
}

// The item picked when the list closed with OK (1-based), 0 for none.
int32_t picked = 0;

std::string figure(double v, bool decimals) {
    char out[kThousandsFormatSize];
    ThousandsFormat(static_cast<float>(v), out, platform::localeThousandSeparator(),
                    decimals ? platform::localeDecimalPoint() : '\0');
    return MacRomanToUtf8(out);
}

double perArea(float v) {
    // Divides where the lengths multiply, because the area is in the denominator: with a factor of
    // 10, a value of 2 shows as 0.2. A factor not above 0 leaves the value alone and avoids a
    // division by zero.
    return mq2unit > 0 ? static_cast<double>(v) / mq2unit : static_cast<double>(v);
}

std::vector<RoadOptimRecord> &records() {
    // With roptDB null an empty list is served, so callers need no null test; it is static because
    // a reference to it is returned.
    static std::vector<RoadOptimRecord> none;
    return roptDB != nullptr ? *roptDB : none;
}

const RoadOptimRecord *recordOf(int32_t item) {
    // Item 0 and items past the end give null, which callers use as their validity test. The
    // pointer must not be kept across a deletion from the list.
    if (item < 1 || item > static_cast<int32_t>(records().size())) return nullptr;
    return &records()[static_cast<std::size_t>(item - 1)];
}

std::vector<uint32_t> columns() {
    std::vector<uint32_t> c(std::begin(kFixedColumns), std::end(kFixedColumns));
    // For observer 2, "lm_1" - 1 + 2 gives "lm_2". One observer makes 12 fixed + 4 = 16 columns.
    // The clamp keeps to the observers RoadOptim_CellText accepts.
    for (int32_t o = 1; o <= std::clamp(roptCamr, 0, kRoadObserversMax); ++o)
        for (uint32_t p : kObserverColumns)
            c.push_back(p - 1 + static_cast<uint32_t>(o)); // the last character is the observer
    return c;
}

// Thresholds and locks of the filter: on reads and locks the five fields, off unlocks them.
void setFilter(WindowRef w, bool on) {
    // Doubles as the filter's state, which the row activity callback in RoadOptim_InitDBControl
    // reads.
    dlg_Dupl = on ? 1 : 0;
    RoadOptimThresholds t;
    float *values[] = {&t.Em, &t.Lm, &t.Uo, &t.Ul, &t.TImax};
    for (std::size_t i = 0; i < std::size(kThresholds); ++i) {
        if (on) *values[i] = DlgGetFloat(w, kThresholds[i]);
        platform::setControlEnabled(w, kThresholds[i], !on);
    }
    platform::setControlValue(w, kFilter, on ? 1 : 0);
    platform::setControlEnabled(w, kDelete, on);
    // The marks are renewed before the list is set up again, so that its callbacks find them
    // current.
    RoadOptim_Filter(records(), on, t, roptCamr);
    RoadOptim_InitDBControl(w);
}

void exportList() {
    std::string path;
    if (Nav_RoadOptimExpo(&path) != noErr) return;
    if (RoadOptim_Export(path, records(), roptCamr) != noErr) SysBeep();
}

// The result list of the sweep: the item the user picked with OK, 0 for none.
int32_t showList(std::vector<RoadOptimRecord> &list, int32_t nCamr) {
    // The sweep's progress window may still be open when this hook is called, so it is closed
    // before the results appear.
    ProgDlgClose(nullptr, 0);
    roptDB = &list;
    roptCamr = nCamr;
    picked = 0;
    // Cleared so that an item number left from an earlier list is not selected in this one.
    ListDB_active = 0;
    DialogSpec dialog;
    dialog.windowName = "road_optim";
    dialog.remembered = &RoptDlgR;
    dialog.handler = RoadOptim_EventHandle;
    dialog.fill = [](WindowRef w) { setFilter(w, false); };
    const int32_t exit = DlgRun(dialog);
    // The records belong to the caller, so the pointer is dropped with the window; picked is a
    // plain number and stays usable.
    roptDB = nullptr;
    return exit == 1 ? picked : 0;
}

} // namespace

std::string RoadOptim_CellText(const RoadOptimRecord &r, uint32_t p) {
    switch (p) {
    case fourCharCode("nume"):
        return std::to_string(r.index);
    case fourCharCode("ncat"):
        // Rows are stored from 0 and shown from 1.
        return std::to_string(r.row + 1);
    case fourCharCode("sorg"):
        return MacRomanToUtf8(r.name);
    case fourCharCode("watt"):
        return figure(r.kWkm, true);
    case fourCharCode("delt"):
        return figure(static_cast<double>(r.dist) * m2unit, true);
    case fourCharCode("heig"):
        return figure(static_cast<double>(r.height) * m2unit, true);
    case fourCharCode("shlf"):
        return figure(static_cast<double>(r.shelf) * m2unit, true);
    case fourCharCode("tilt"):
        return figure(r.tilt, false);
    case fourCharCode("illu"):
        // Index 0 feeds the fixed columns, indices 1 and up the observers' columns.
        return figure(r.Em[0], true);
    case fourCharCode("lumi"):
        return figure(perArea(r.Lm[0]), true);
    case fourCharCode("uori"):
        return figure(r.Uo[0], true);
    case fourCharCode("ulon"):
        return figure(r.Ul[0], true);
    default:
        break;
    }
    // For "uo_2" the last byte gives '2' - '0' = 2, the index into the observer arrays. The range
    // test guards those arrays; an unknown code gives an empty cell.
    const int c = static_cast<int>(p & 0xff) - '0';
    if ((p & 0xff00) != static_cast<uint32_t>('_') << 8 || c < 1 || c > kRoadObserversMax)
        return std::string();
    switch (p >> 16) {
    case fourCharCode("lm__") >> 16:
        return figure(perArea(r.Lm[c]), true);
    case fourCharCode("uo__") >> 16:
        return figure(r.Uo[c], true);
    case fourCharCode("ul__") >> 16:
        return figure(r.Ul[c], true);
    case fourCharCode("ti__") >> 16:
        return figure(r.TI[c], true);
    default:
        return std::string();
    }
}

void RoadOptim_InitDBControl(WindowRef w) {
    const auto count = static_cast<int32_t>(records().size());
    // The callbacks look records up by item number when they are called, so roptDB must stay set
    // while the list is in use.
    platform::setListData(
        w, kList, columns(), count,
        [](int32_t item, uint32_t property, std::string *out) -> int32_t {
            const RoadOptimRecord *r = recordOf(item);
            if (r == nullptr) return kListPropertyNotFound;
            *out = RoadOptim_CellText(*r, property);
            return 0;
        },
        [](WindowRef, ControlID, int32_t item, platform::ListMessage) {
            if (recordOf(item) != nullptr) ListDB_active = item;
        });
    // The same order as given to setListData, so k is the column's position.
    const std::vector<uint32_t> shown = columns();
    for (std::size_t k = 0; k < shown.size(); ++k)
        if (const ColumnWidths *c = widthsOf(shown[k]))
            platform::setListColumnWidthLimits(w, kList, static_cast<int32_t>(k), c->minimum, c->maximum);
    // Rows the filter leaves out are shown inactive.
    platform::setListItemActive(w, kList, [](int32_t item) {
        const RoadOptimRecord *r = recordOf(item);
        // With the filter off, dlg_Dupl is 0 and marks left from earlier filtering have no effect.
        return r == nullptr || r->shown != 0 || dlg_Dupl == 0;
    });
    platform::setListCompare(w, kList, [](int32_t a, int32_t b, uint32_t property) {
        const RoadOptimRecord *ra = recordOf(a), *rb = recordOf(b);
        return ra != nullptr && rb != nullptr &&
               RoadOptim_ItemComparison(*ra, *rb, platform::fourCharText(property));
    });
    if (recordOf(ListDB_active) != nullptr) platform::selectListItem(w, kList, ListDB_active);
}

int32_t RoadOptim_EventHandle(WindowRef w, const platform::WindowEvent &e) {
    if (e.kind != platform::WindowEventKind::Command) return platform::eventNotHandledErr;
    switch (e.command) {
    case fourCharCode("filt"):
        setFilter(w, platform::controlValue(w, kFilter) != 0);
        return noErr;
    case fourCharCode("kill"):
        // Deleting can shift item numbers, so the current item is passed by address; switching the
        // filter off then reloads the list with its new count.
        RoadOptim_DeleteFiltered(records(), &ListDB_active);
        setFilter(w, false);
        return noErr;
    case fourCharCode("expo"):
        exportList();
        return noErr;
    case platform::kCommandOK: {
        // The record the list highlights, wherever a sort has moved its row; the one last chosen
        // when nothing is highlighted.
        const int32_t shown = platform::listSelectedItem(w, kList);
        if (recordOf(shown) != nullptr) ListDB_active = shown;
        // OK with no valid item still closes the window, but leaves 0, which counts as no choice.
        picked = recordOf(ListDB_active) != nullptr ? ListDB_active : 0;
        DlgQuit(w, 1);
        return noErr;
    }
    default:
        return platform::eventNotHandledErr;
    }
}

int32_t RoadOptim_Dialog(const RoadSweepHooks &hooks) {
    uint8_t sel[sizeof dlg_listSel];
    // Arguments are evaluated before the call, so RoadOptim_Choice has been given sel before
    // RoadOptim_Total reads it.
    const int32_t total = RoadOptim_Total(RDEF, sel, RoadOptim_Choice(sel));
    // Hidden until the sweep and its list are done; a return added before the matching calls below
    // would leave them hidden.
    ShowHideFloaters(0);
    ShowHideMenus(0);
    if (total > 1 && total <= kRoadSweepMaxCombinations)
        (void)ProgDlgOpen(total, Utf8ToMacRoman(platform::localizedString("RoadOptimProgress")).c_str());
    RoadOptimUI ui;
    ui.poll = [](int32_t done, int32_t) {
        ProgDlgUpdate(1, done);
        return ProgDlgEvent() == kProgCancel;
    };
    ui.pick = showList;
    std::string why;
    // showList may not be reached, and a pick left from an earlier run would then count as success
    // below.
    picked = 0;
    const RoadSweepResult r = RoadOptim_Run(ui, hooks, &why);
    ProgDlgClose(nullptr, 0);
    ShowHideFloaters(1);
    ShowHideMenus(1);
    if (!why.empty()) NoteAlertKeyDetail("RoadOptimNothing", why);
    DrawView(View, 1);
    const bool single = r.total == 1 && r.notBuilt == 0;
    // Gives 1 when there is no message and either the sole combination was built, which needs no
    // pick, or a result was picked. Cancelling a list of several gives 0.
    return why.empty() && (single || picked > 0) ? 1 : 0;
}

void RoadOptim_Reset() {
    RoptDlgR = kRectNeverPlaced;
    roptDB = nullptr;
    roptCamr = 0;
    picked = 0;
}
