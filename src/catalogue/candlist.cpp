// The candela list's texts and the elastic edit of one candela value with its width dialog.
#include "catalogue/candlist.h"

#include "dialogs/dialogframe.h"
#include "photometry/catalogue_store.h"
#include "shell/alerts.h"
#include "support/strings.h"
#include "support/textfile.h"
#include "support/unicode.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>

std::vector<std::array<std::string, kCandListColumns>> CandDB_name;
// A non-zero count also marks the table as usable. Each index into CandDB_name is checked against
// it, so it may be set only once all the rows are there.
int32_t CandDB_items = 0;
int32_t SMnElasAng = 15;
Rect SorgMgr_Cand_ElasticAngleDlgR = kRectNeverPlaced;

namespace {

using platform::controlID;

const platform::ControlID kWidthField = controlID("nang", 3);
constexpr int32_t kLastGamma = kCandGammas - 1; // 180

std::string valueText(float v) {
    return FormatFixed(static_cast<double>(v), 1);
}

// Rewrites the list text of one value when a table is built.
void refreshCell(const SORG &s, int32_t plane, int32_t gamma) {
    // The record can be edited while no list is built. CandDB_name is then empty and indexing it
    // would run out of bounds.
    if (CandDB_items != kCandGammas) return;
    CandDB_name[static_cast<std::size_t>(gamma)][static_cast<std::size_t>(plane)] =
        valueText(Sorg_Row(&s, plane)[gamma]);
}

// Changes one value by delta, kept between 0 and the largest possible intensity.
void changeBy(SORG *s, int32_t plane, int32_t gamma, double delta) {
    // A reference into the record's own table, so the caller must have made sure that the table
    // exists and that both indices are in range.
    float &v = Sorg_Row(s, plane)[gamma];
    // The sum is made in double and cut to the range before it is stored: 3.0 changed by -5
    // becomes 0, not -2.
    v = static_cast<float>(std::clamp(static_cast<double>(v) + delta, 0.0, kSorgMaxIntensity));
    refreshCell(*s, plane, gamma);
}

} // namespace

int32_t Cand_CFstrBuild(const SORG &s) {
    // Cleared before anything can fail, so each early return leaves the list reading as empty.
    CandDB_items = 0;
    if (Sorg_Row(&s, 0) == nullptr) {
        CandDB_name.clear();
        return 1;
    }
    try {
        // Filled in a local table and moved over whole, so running out of memory halfway never
        // exposes a partly filled one.
        std::vector<std::array<std::string, kCandListColumns>> table(kCandGammas);
        for (int32_t g = 0; g < kCandGammas; ++g) {
            auto &row = table[static_cast<std::size_t>(g)];
            for (int32_t c = 0; c < kCandPlanes; ++c)
                row[static_cast<std::size_t>(c)] = valueText(Sorg_Row(&s, c)[g]);
            // The angle follows the 36 planes, in column 36, although the list shows it first.
            row[kCandPlanes] = std::to_string(g);
        }
        CandDB_name = std::move(table);
    } catch (const std::bad_alloc &) {
        CandDB_name.clear();
        return 1;
    }
    // Set last, when every row can be read.
    CandDB_items = kCandGammas;
    return 0;
}

OSErr Cand_ElasticEdit(SORG *s, int32_t gamma, int32_t plane, float value, int32_t width) {
    if (s == nullptr || Sorg_Row(s, 0) == nullptr || gamma < 0 || gamma > kLastGamma || plane < 0 ||
        plane >= kCandPlanes || width < 0 || width > kElasticWidthMax || !Sorg_IntensityPossible(value))
        return paramErr;
    // The plane half a turn away: plane 4 (C 40) gives 22 (C 220), and plane 30 gives 12.
    const int32_t opposite = plane < kCandPlanes / 2 ? plane + kCandPlanes / 2 : plane - kCandPlanes / 2;
    const double old = static_cast<double>(Sorg_Row(s, plane)[gamma]);
    // Widths 0 and 1 have no neighbours to change, and 0 must not reach the division below.
    if (width < 2) {
        changeBy(s, plane, gamma, static_cast<double>(value) - old);
        return noErr;
    }
    // The change lost per degree. Going from 100 to 130 with width 3 gives a step of 10: the
    // neighbours at 1 degree change by 20, those at 2 degrees by 10, and at 3 degrees nothing
    // would be left, so the loop stops before the width.
    const double step = (static_cast<double>(value) - old) / width;
    for (int32_t m = 1; m < width; ++m) {
        const double delta = (width - m) * step;
        const int32_t below = gamma - m;
        // Past gamma 0 the side comes up again in the opposite plane: from gamma 2 with m = 5,
        // below is -3 and the opposite plane's gamma 3 changes.
        if (below >= 0) {
            changeBy(s, plane, below, delta);
            // The pole is one direction stored in both planes, so both entries get the same
            // change.
            if (below == 0) changeBy(s, opposite, 0, delta);
        } else {
            changeBy(s, opposite, -below, delta);
        }
        const int32_t above = gamma + m;
        if (above <= kLastGamma) {
            changeBy(s, plane, above, delta);
            if (above == kLastGamma) changeBy(s, opposite, kLastGamma, delta);
        } else {
            // Mirrored at 180: from gamma 178 with m = 5, above is 183 and the opposite plane's
            // gamma 177 changes.
            changeBy(s, opposite, 2 * kLastGamma - above, delta);
        }
    }
    // The edited value takes the typed value exactly, whatever the rounding of the steps.
    changeBy(s, plane, gamma, static_cast<double>(value) - old);
    return noErr;
}

int32_t Cand_ElasticAngleDlg_EventHandle(platform::WindowRef w, const platform::WindowEvent &event) {
    if (event.kind != platform::WindowEventKind::Command || event.command != platform::kCommandOK)
        return platform::eventNotHandledErr;
    const int32_t width = DlgGetInt(w, kWidthField);
    // Refusing the field still counts as handling the command. The dialog stays open and
    // SMnElasAng keeps its former width.
    if (width < 0 || width > kElasticWidthMax) {
        DlgRefuseField(w, kWidthField, true);
        return noErr;
    }
    // Stored before the dialog quits, because Cand_ElasticAngleDlg takes the width from here once
    // DlgRun has returned 1.
    SMnElasAng = width;
    DlgQuit(w, 1);
    return noErr;
}

int32_t Cand_ElasticAngleDlg(uint32_t gamma, int32_t plane, float value) {
    DialogSpec dialog;
    dialog.windowName = "SMphotoValues";
    dialog.remembered = &SorgMgr_Cand_ElasticAngleDlgR;
    dialog.handler = Cand_ElasticAngleDlg_EventHandle;
    dialog.fill = [](platform::WindowRef w) { DlgSetInt(w, kWidthField, SMnElasAng); };
    dialog.focus = kWidthField;
    // The unsigned gamma is limited to 181 before the cast, so a huge one cannot turn negative.
    // Cand_ElasticEdit refuses 181 itself, and the result then becomes 2, as for a cancelled
    // dialog.
    if (DlgRun(dialog) == 1 &&
        Cand_ElasticEdit(
            &smSorg, static_cast<int32_t>(std::min<uint32_t>(gamma, static_cast<uint32_t>(kLastGamma) + 1)),
            plane, value, SMnElasAng) != noErr)
        dlg_Exit = 2;
    return dlg_Exit;
}

int32_t Cand_CellEdited(int32_t gamma, int32_t plane, const char *text) {
    if (CandDB_items != kCandGammas || gamma < 0 || gamma > kLastGamma || plane < 0 || plane >= kCandPlanes ||
        Sorg_Row(&smSorg, plane) == nullptr)
        return paramErr;
    std::string &cell = CandDB_name[static_cast<std::size_t>(gamma)][static_cast<std::size_t>(plane)];
    // The typed text stays only until the edit is decided: an applied edit rewrites the cell
    // through refreshCell, any other outcome through the last step below.
    cell = text != nullptr ? text : "";
    const float value = ChgVirgola(cell.c_str());
    // Starts as cancelled, so a refused text also gets the old value put back.
    int32_t exit = 2;
    if (Sorg_IntensityPossible(value))
        exit = Cand_ElasticAngleDlg(static_cast<uint32_t>(gamma), plane, value);
    else
        SysBeep();
    if (exit != 1) cell = valueText(Sorg_Row(&smSorg, plane)[gamma]);
    return exit;
}

void CandDB_Reset() {
    CandDB_name.clear();
    CandDB_items = 0;
    SMnElasAng = 15;
    SorgMgr_Cand_ElasticAngleDlgR = kRectNeverPlaced;
}

// ---- the list in the catalogue manager ----

namespace {

// The candela list's columns: the angle, then the planes C0 .. C350 (a property reads as the
// decimal number ten times the column).
uint32_t candProperty(int32_t column) {
    // Four characters and the final zero. Column 7 becomes "  70" and the angle column 36 becomes
    // " 360".
    char code[5] = {};
    std::snprintf(code, sizeof code, "%4d", static_cast<int>(column * 10));
    return platform::fourCharCode({code[0], code[1], code[2], code[3], '\0'});
}
int32_t candColumn(uint32_t property) {
    // Takes the bytes out highest first, undoing candProperty. atoi skips the leading blanks, so "
    // 70" gives 70 and then column 7.
    char code[5] = {static_cast<char>(property >> 24), static_cast<char>(property >> 16),
                    static_cast<char>(property >> 8), static_cast<char>(property), '\0'};
    return std::atoi(code) / 10;
}

} // namespace

void Cand_InitDBControl(platform::WindowRef w) {
    const platform::ControlID list = platform::controlID("cand", 28);
    std::vector<uint32_t> columns{candProperty(kCandPlanes)};
    for (int32_t p = 0; p < kCandPlanes; ++p)
        columns.push_back(candProperty(p));
    platform::setListData(
        w, list, columns, CandDB_items, [](int32_t item, uint32_t property, std::string *out) {
            // List items count from 1, so item 1 is gamma 0. A cell outside the table answers 1
            // and leaves *out alone.
            const int32_t column = candColumn(property);
            if (item < 1 || item > CandDB_items || column < 0 || column >= kCandListColumns) return 1;
            *out = CandDB_name[static_cast<std::size_t>(item - 1)][static_cast<std::size_t>(column)];
            return 0;
        });
    // Headed by what each column holds: the gamma angle, then the plane's C angle in degrees.
    std::vector<std::string> titles{"\u03b3"};
    for (int32_t p = 0; p < kCandPlanes; ++p)
        titles.push_back("C " + std::to_string(p * 10) + "\u00b0");
    platform::setListColumnTitles(w, list, titles);
    // Only the planes accept typing; the angle column, number 36, is refused.
    platform::setListEditing(
        w, list, [](int32_t, uint32_t property) { return candColumn(property) < kCandPlanes; },
        [w, list](int32_t item, uint32_t property, const std::string &text) {
            (void)Cand_CellEdited(item - 1, candColumn(property), Utf8ToMacRoman(text).c_str());
            // One edit can change many rows and the opposite plane too, so the whole list is
            // redrawn, not just the cell.
            platform::invalidateControl(w, list);
            platform::invalidateControl(w, platform::controlID("sgmr", 6));
        });
}
