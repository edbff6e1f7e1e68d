// The selection filter (see selfilter.h).
#include "shell/selfilter.h"

#include "dialogs/dialogframe.h"
#include "elementi/faces.h"
#include "elementi/holes.h"
#include "elementi/lines.h"
#include "elementi/maincam.h"
#include "elementi/objects.h"
#include "elementi/plines.h"
#include "elementi/sources.h"
#include "shell/menus.h"
#include "view/view.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

// Adds elements to the selection from numbers typed in a dialog, one text field for each kind of
// element. On OK the handler reads each field and FillSelectionSet parses it into single numbers,
// ranges or "*"; append then adds each element that is visible and not yet selected. The selection
// lists are shared with the rest of the program and are not emptied first, except that the colour
// group switch rebuilds the luminaires' list after the fields are done. The view and the menus are
// refreshed once the dialog has ended.
Rect FilterSelectionR = kRectNeverPlaced;

namespace {

using platform::controlID;
using platform::ControlID;

constexpr char kSignature[5] = "sele";
constexpr int32_t kGroupBox = 3;

// The text fields and the lists they fill.
struct Row {
    int32_t control;
    int32_t kind;
};
// The kinds skip 5 and 8, so a kind cannot be worked out from its field's number: field 7 fills
// kind 4, but field 8 fills kind 6.
constexpr Row kRows[] = {{4, 1}, {5, 2}, {6, 3}, {7, 4}, {8, 6}, {9, 7}, {10, 9}};

// An unknown kind counts 0, which makes FillSelectionSet return at once.
int32_t countOf(int32_t kind) {
    switch (kind) {
    case 1:
        return NFace;
    case 2:
        return NHole;
    case 3:
        return NSorg;
    case 4:
        return NObjt;
    case 6:
        return NLin_;
    case 7:
        return NPlin;
    case 9:
        return NCamr;
    default:
        return 0;
    }
}

// Compares addresses, so the list must be the very one ActiveListOf hands out; a copy with the
// same contents gives 0.
int32_t kindOf(const ActiveList *list) {
    for (int32_t kind = 1; kind <= 9; ++kind)
        if (ActiveListOf(kind) == list) return kind;
    return 0;
}

// Does not check i: callers must keep it within 1 and the kind's count.
bool visible(int32_t kind, int32_t i) {
    switch (kind) {
    case 1:
        return Face[i].vis != 0;
    case 2: {
        // A hole is shown when its owner face is; the range test keeps a bad owner number from
        // indexing Face.
        const int32_t owner = Hole[i].ownN;
        return owner >= 1 && owner <= NFace && Face[owner].vis != 0;
    }
    case 3:
        return Sorg[i].vis != 0;
    case 4:
        return Objt[i].vis != 0;
    case 6:
        return Lin_[i].vis != 0;
    case 7:
        return Plin[i].vis != 0;
    case 9:
        return Camr[static_cast<std::size_t>(i)].vis != 0;
    default:
        return false;
    }
}

// The integer at the start of s (blanks skipped, an optional sign), saturated to the 32-bit range;
// *digits tells whether there was one.
int64_t leadingInt(const std::string &s, bool *digits) {
    std::size_t k = 0;
    while (k < s.size() && (s[k] == ' ' || s[k] == '\t'))
        ++k;
    bool negative = false;
    if (k < s.size() && (s[k] == '-' || s[k] == '+')) negative = s[k++] == '-';
    int64_t v = 0;
    *digits = false;
    for (; k < s.size() && s[k] >= '0' && s[k] <= '9'; ++k) {
        *digits = true;
        // Capping at each digit keeps the next v * 10 well inside 64 bits, however long the number
        // is.
        v = std::min<int64_t>(v * 10 + (s[k] - '0'), INT32_MAX);
    }
    return negative ? -v : v;
}

void append(int32_t kind, ActiveList *list, int32_t i) {
    // Overlapping entries therefore select an element once: "1-5,3" adds 3 a single time.
    if (IsActive(kind, i) != 0 || !visible(kind, i)) return;
    const int32_t n = ActiveCount(kind);
    if (ResizeActiveH(kind, n + 1) != 0) return; // memory short: this one is left out
    (*list)[static_cast<std::size_t>(n) + 1] = i;
}

// The luminaires of the first selected one's colour group, in number order.
void selectColourGroup() {
    if (ActiveCount(3) < 1) return;
    // Read before the list is emptied, as actS[1] is gone afterwards.
    const int32_t group = Sorg[actS[1]].Bc1;
    ResizeActiveH(3, 0);
    for (int32_t i = 1; i <= NSorg; ++i)
        if (Sorg[i].Bc1 == group) append(3, &actS, i);
}

} // namespace

void FilterSelection_Reset() {
    FilterSelectionR = kRectNeverPlaced;
}

void FillSelectionSet(const char *text, ActiveList *list, int32_t count) {
    const int32_t kind = kindOf(list);
    if (kind == 0 || count < 1 || text == nullptr || text[0] == 0) return;
    const std::string s(text, strnlen(text, 255));
    // A "*" anywhere wins over the rest, so "3,*" takes every visible element.
    if (s.find('*') != std::string::npos) {
        for (int32_t i = 1; i <= count; ++i)
            append(kind, list, i);
        return;
    }
    std::size_t start = 0;
    // With "1,5" start goes 0, 2, 4 and the loop ends; a trailing comma yields an empty token,
    // which is skipped.
    while (start <= s.size()) {
        const std::size_t comma = std::min(s.find(',', start), s.size());
        const std::string token = s.substr(start, comma - start);
        start = comma + 1;
        if (token.empty()) continue;
        bool digitsA = false, digitsB = true;
        int64_t a = leadingInt(token, &digitsA);
        int64_t b = a;
        // The second number follows the first '-' that is not the first number's sign.
        const std::size_t first = token.find_first_not_of(" \t");
        const std::size_t dash = token.find('-', first == std::string::npos ? 0 : first + 1);
        if (dash != std::string::npos)
            b = leadingInt(token.substr(dash + 1), &digitsB);
        else if (first != std::string::npos && token[first] == '-' &&
                 token.find('-', first + 1) == std::string::npos)
            b = leadingInt(token.substr(first + 1), &digitsB); // "-3": from 1 to 3
        if (!digitsA || !digitsB) continue;                    // a mistyped token names nothing
        // Numbers outside the range move to its ends: with count 10, "8-20" gives 8 to 10 and "50"
        // gives 10.
        a = std::clamp<int64_t>(a, 1, count);
        b = std::clamp<int64_t>(b, 1, count);
        // A range typed backwards works too: "7-3" becomes 3 to 7.
        if (a > b) std::swap(a, b);
        for (int64_t i = a; i <= b; ++i)
            append(kind, list, static_cast<int32_t>(i));
    }
}

int32_t FilterSelectionDlgEventHandle(platform::WindowRef w, const platform::WindowEvent &e) {
    if (e.command != platform::kCommandOK) return platform::eventNotHandledErr;
    for (const Row &r : kRows) {
        const ControlID c = controlID(kSignature, r.control);
        if (!platform::controlExists(w, c)) continue;
        char text[256] = "";
        DlgGetText(w, c, text, sizeof text);
        FillSelectionSet(text, ActiveListOf(r.kind), countOf(r.kind));
    }
    const ControlID group = controlID(kSignature, kGroupBox);
    // Comes after the fields, so luminaires they added from other colour groups are dropped again.
    if (platform::controlExists(w, group) && platform::controlValue(w, group) != 0) selectColourGroup();
    DlgQuit(w, 1);
    return noErr;
}

int32_t FilterSelection() {
    DialogSpec dialog;
    dialog.windowName = "select";
    dialog.remembered = &FilterSelectionR;
    dialog.handler = FilterSelectionDlgEventHandle;
    dialog.fill = [](platform::WindowRef w) {
        // The switch needs a selected luminaire to take the group from.
        platform::setControlEnabled(w, controlID(kSignature, kGroupBox), ActiveCount(3) > 0);
    };
    dialog.focus = controlID(kSignature, 4);
    const int32_t status = DlgRun(dialog);
    // Runs whatever the status, since the lists were already filled by the handler inside DlgRun.
    DrawView(View, 1);
    SetMenus();
    return status;
}
