// The line and polyline dialogs (see linedlg.h).
#include "dialogs/linedlg.h"

#include "dialogs/dialogframe.h"
#include "elementi/lines.h"
#include "elementi/tables.h"
#include "elementi/worldpoints.h"
#include "input/selection.h"
#include "input/visibility.h"
#include "persist/undo.h"
#include "shell/layers.h"
#include "shell/menus.h"
#include "support/strings.h"
#include "view/view.h"

#include <algorithm>
#include <cmath>
#include <functional>

Rect LineDlgR = kRectNeverPlaced;

namespace {

using platform::controlID;
using platform::ControlID;
using platform::fourCharCode;
using platform::WindowRef;

const ControlID kColour = controlID("clup", 3), kLayer = controlID("lyer", 4), kType = controlID("type", 6),
                kThickness = controlID("thic", 8), kPolyTitle = controlID("poly", 9),
                kElement = controlID("elem", 11), kSwatch = controlID("dwup", 18);

constexpr int32_t kTypeDimension = 3, kTypeLane = 4; // pop-up items a polyline cannot take

double distance(int32_t a, int32_t b) {
    const PTWD &p = WorldPointOrOrigin(a), &q = WorldPointOrOrigin(b);
    return std::sqrt(static_cast<double>(p.x - q.x) * (p.x - q.x) +
                     static_cast<double>(p.y - q.y) * (p.y - q.y) +
                     static_cast<double>(p.z - q.z) * (p.z - q.z));
}

// The fields both dialogs edit, whichever record holds them.
struct Look {
    int32_t *layer, *col, *type, *thick;
};

void fillLook(WindowRef w, const Look &l) {
    DlgFillLayerPopup(w, kLayer, *l.layer);
    platform::setControlValue(w, kType, *l.type + 1);
    platform::setControlValue(w, kThickness, *l.thick);
    DlgFillColourPopup(w, kColour, *l.col - 1);
}

int32_t handle(WindowRef w, const platform::WindowEvent &e, const Look &l) {
    if (e.command == platform::kCommandOK) {
        if (platform::controlExists(w, kLayer)) *l.layer = DlgGetLayerPopup(w, kLayer);
        *l.thick = platform::controlValue(w, kThickness);
        // A type the pop-up does not list (an imported one) is kept.
        if (const int32_t item = platform::controlValue(w, kType); item >= 1) *l.type = item - 1;
        DlgQuit(w, 1);
        return noErr;
    }
    if (e.command == fourCharCode("clup")) {
        *l.col = platform::controlValue(w, kColour);
        platform::invalidateControl(w, kSwatch);
        return noErr;
    }
    return platform::eventNotHandledErr;
}

const Look kLineLook{&tLine.layer, &tLine.col, &tLine.type, &tLine.thick};
const Look kPlinLook{&tPlin.layer, &tPlin.col, &tPlin.type, &tPlin.thick};

platform::DrawHandler swatchOf(const int32_t *col) {
    return [col](platform::Canvas &cv, const Rect &b) {
        DlgDrawColourSwatch(cv, b, std::max(*col - 1, 0), false);
    };
}

// Runs the window for one kind: fills it, runs it, and on OK writes the working copy back.
int32_t run(int32_t kind, const Look &look, const std::function<void(WindowRef)> &fillKind,
            const platform::WindowHandler &handler, const std::function<void(int32_t n)> &copyBack,
            const std::function<bool(int32_t n)> &lookDiffers,
            const std::function<int32_t(int32_t n)> &layerOf) {
    const int32_t n = DlgChooseElement(kind);
    DialogSpec dialog;
    dialog.windowName = "line";
    dialog.remembered = &LineDlgR;
    dialog.handler = handler;
    dialog.fill = [&](WindowRef w) {
        platform::setControlVisible(w, kPolyTitle, false);
        fillKind(w);
        fillLook(w, look);
    };
    dialog.views = {{kSwatch, swatchOf(look.col)}};
    if (DlgRun(dialog) != 1) return dlg_Exit;
    const bool element = n > 0;
    DlgLineApply(kind, n, element && *look.layer != layerOf(n), element && lookDiffers(n), *look.layer,
                 [&] { copyBack(n); });
    return dlg_Exit;
}

} // namespace

double PlinLength(const PLIN &p) {
    const int count = std::min<int>(p.vertices[0], kPlinMaxVertices);
    double length = 0;
    for (int k = 2; k <= count; ++k)
        length += distance(p.vertices[k - 1], p.vertices[k]);
    return length;
}

std::string DlgElementLengthText(int32_t number, double cm) {
    return std::to_string(number) + " - L = " + FormatFixed(cm, 1) + " cm";
}

void DlgLineApply(int32_t kind, int32_t n, bool layerChanged, bool lookChanged, int32_t templateLayer,
                  const std::function<void()> &copyBack) {
    if (n > 0) {
        SaveUndoFile();
        copyBack();
        FileToSave(1);
        SetMenus();
    } else {
        copyBack();
        layerChanged = !LayerBitSet(ALyer);
        Update4Layer(templateLayer);
    }
    if (layerChanged) {
        ResizeActiveH(kind, 0);
        MaskLayerZone();
    }
    if (layerChanged || lookChanged) DrawView(View, 1);
}

int32_t LineDlg_EventHandle(WindowRef w, const platform::WindowEvent &e) {
    return handle(w, e, kLineLook);
}

int32_t PlinDlg_EventHandle(WindowRef w, const platform::WindowEvent &e) {
    return handle(w, e, kPlinLook);
}

int32_t LineDlg() {
    const int32_t n = DlgChooseElement(kKindLine);
    LineToLine(&Lin_[n], &tLine, 1);
    return run(
        kKindLine, kLineLook,
        [n](WindowRef w) {
            if (n > 0)
                platform::setControlText(w, kElement, DlgElementLengthText(n, distance(tLine.n0, tLine.n1)));
        },
        LineDlg_EventHandle, [](int32_t k) { LineToLine(&tLine, &Lin_[k], 1); },
        [](int32_t k) {
            const LINE &l = Lin_[k];
            return l.col != tLine.col || l.thick != tLine.thick || l.type != tLine.type;
        },
        [](int32_t k) { return Lin_[k].layer; });
}

int32_t PlinDlg() {
    const int32_t n = DlgChooseElement(kKindPlin);
    PlinToPlin(&Plin[n], &tPlin);
    return run(
        kKindPlin, kPlinLook,
        [n](WindowRef w) {
            platform::setWindowTitle(w, platform::controlText(w, kPolyTitle));
            platform::setPopupItemEnabled(w, kType, kTypeDimension, false);
            platform::setPopupItemEnabled(w, kType, kTypeLane, false);
            if (n > 0)
                platform::setControlText(w, kElement, DlgElementLengthText(NLin_ + n, PlinLength(tPlin)));
        },
        PlinDlg_EventHandle, [](int32_t k) { PlinToPlin(&tPlin, &Plin[k]); },
        [](int32_t k) {
            const PLIN &p = Plin[k];
            return p.col != tPlin.col || p.thick != tPlin.thick || p.type != tPlin.type;
        },
        [](int32_t k) { return Plin[k].layer; });
}

void LineDlg_Reset() {
    LineDlgR = kRectNeverPlaced;
}
