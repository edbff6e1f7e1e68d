// What the window and control sources of the platform layer share: the window record behind a
// WindowRef and its event filter. Not for code outside src/platform/.
#pragma once

#include "platform/windows.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace platform {

class WindowFilter;

// The keys that cancel the work of a progress window: Esc, and Ctrl+. (the period with Control).
inline bool progressCancelKey(const QKeyEvent *k) {
    if (k->key() == Qt::Key_Escape) return true;
    return k->key() == Qt::Key_Period && (k->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

// True when the window is shown and the window manager has put its frame round it.
inline bool windowFramed(const QWidget *w) {
    return w->isVisible() && w->frameGeometry() != w->geometry();
}

// The frame (the window manager's frame included) the program asked a window to have before the
// window manager had framed it. The frame's widths were not known then, so the window is placed
// once more by it as soon as they are: it then stands exactly where it was asked to, at the size
// asked for, and a frame stored at the end of a run comes back identical at the next start. The
// main window and the other windows keep theirs alike. It waits for the framing however long the
// window manager takes (a person cannot move a window that has no frame yet); a place asked later
// replaces it. A window that stands further from the frame asked than the framing can have put it
// (by more than the frame's widths) was moved since by the person, who may drag it by its title as
// soon as the window manager has framed it, before the program hears of the framing on a busy
// machine: it stays where the person put it.
class PendingFrame {
public:
    // The program asks the window for this frame now.
    void ask(const QWidget *w, const Rect &frame) {
        if (windowFramed(w))
            asked.reset();
        else
            asked = frame;
    }
    // The program places the window otherwise: no frame asked earlier is applied.
    void clear() { asked.reset(); }
    // A frame asked that still waits for the framing is now this one.
    void replace(const Rect &frame) {
        if (asked) asked = frame;
    }
    explicit operator bool() const { return asked.has_value(); }
    // The frame asked, once the window is framed; it is then no longer pending.
    std::optional<Rect> takeOnceFramed(const QWidget *w) {
        if (!asked || !windowFramed(w)) return std::nullopt;
        const Rect frame = *asked;
        asked.reset();
        if (movedSinceAsked(w, frame)) return std::nullopt;
        return frame;
    }
    // True when the framed window's frame stands further from `frame` than its frame's widths
    // account for: the window was placed by its client area inside a frame of assumed widths, so
    // the framing moves it by at most the assumed and the real widths together.
    static bool movedSinceAsked(const QWidget *w, const Rect &frame) {
        const QRect outer = w->frameGeometry();
        const QRect inner = w->geometry();
        const int across = std::max(inner.left() - outer.left(), outer.right() - inner.right());
        const int down = std::max(inner.top() - outer.top(), outer.bottom() - inner.bottom());
        return std::abs(outer.left() - frame.left) > 2 * across + 2 ||
               std::abs(outer.top() - frame.top) > 2 * down + 2;
    }

private:
    std::optional<Rect> asked;
};

struct WindowRecord {
    QPointer<QWidget> widget;
    std::string name;
    WindowHandler handler;
    WindowFilter *filter = nullptr; // a child of the widget
    QEventLoop *loop = nullptr;     // the modal loop running on the window
    bool quitRequested = false;
    bool floating = false;
    bool docked = false;         // laid into the main window (the drawer): never closed by a key
    bool closeRequested = false; // a close event arrived since takeCloseRequest last looked
    // Bounds asked for before the window was framed (while hidden, or shown and not framed yet):
    // the frame last seen on another window made the size; applied again once it is framed.
    PendingFrame pendingBounds;
    // Where a floating window was when showFloatingWindows hid it (its frame's top left); set
    // while it is kept hidden.
    std::optional<QPoint> hiddenAt;
    bool heldHidden = false;  // hidden by showFloatingWindows(false), to be shown again
    bool withoutKeys = false; // shown by showWindowWithoutKeys: never activated
    std::map<QWidget *, DrawHandler> drawViews;
    std::map<QWidget *, ViewMouseHandler> mouseViews;
};

// Watches the window (close box, Esc) and its drawing views (paint). Outlives the record by a
// little when the window is disposed from inside one of its own signals: record is then null.
class WindowFilter : public QObject {
public:
    WindowFilter(WindowRecord *r, QObject *parent) : QObject(parent), record(r) {}
    bool eventFilter(QObject *watched, QEvent *event) override;
    WindowRecord *record;
};

// The main window's widget, or nullptr before it exists.
QWidget *mainWindowWidget();
// Makes a top-level window (a dialog, a palette) belong to the main window, when there is one and
// it is not the window itself: the window manager then keeps it above the main window, and
// WM_TRANSIENT_FOR names the main window instead of the toolkit's hidden leader window.
void ownByMainWindow(QWidget *window);
// Makes a top-level window belong to the window owner (a modal window it is shown over).
void ownByWindow(QWidget *window, QWidget *owner);
// A modal window was just hidden: the keys go back to the modal window still shown below it, else
// to the main window (not to a palette the window manager might pick), so that the menus'
// shortcuts and typing work at once without a click.
void returnActivation();
// The window the toolkit's own dialogs (alerts, file and print dialogs) belong to: the main window
// while it is shown, else the active window (the 3D view), else none.
QWidget *dialogOwner();

// Paints a drawing view through its handler; false when the widget is not one.
bool paintDrawView(WindowRecord *r, QWidget *view);
// The control's widget, or nullptr.
QWidget *findControl(WindowRef w, ControlID c);
// True while the command of a text field whose editing ended because the focus is leaving it is
// being handled. The focus is then on its way to another control: moving it from there would start
// the move again from inside itself (the field loses the focus, ends its editing, the handler moves
// the focus, the field ends again...), so a focus asked meanwhile is given once the move is over.
// After Return the field keeps the focus, and a focus asked is given at once.
bool handlingFieldEditEnd();
// Tells that the program asked for the keyboard focus: while Return in a text field is being
// handled, that keeps the key from going on to the window's default button.
void noteFocusAsked();
// Whether the person works in a text field (clicked into it, reached it with Tab, typed into it)
// rather than the program having put the keyboard there: the field's text-editing keys (select
// all, copy, paste, Delete ...) are then its own, not the menus' shortcuts.
void setFieldWork(QWidget *field, bool working);
bool fieldWork(const QWidget *field);

} // namespace platform
