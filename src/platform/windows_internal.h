// What the window and control sources of the platform layer share: the window record behind a
// WindowRef and its event filter. Not for code outside src/platform/.
#pragma once

#include "platform/windows.h"

#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <map>
#include <optional>
#include <string>

namespace platform {

class WindowFilter;

struct WindowRecord {
    QPointer<QWidget> widget;
    std::string name;
    WindowHandler handler;
    WindowFilter *filter = nullptr; // a child of the widget
    QEventLoop *loop = nullptr;     // the modal loop running on the window
    bool quitRequested = false;
    bool floating = false;
    bool closeRequested = false; // a close event arrived since takeCloseRequest last looked
    // Bounds asked for while hidden: applied again once shown, when the frame is known.
    std::optional<Rect> pendingBounds;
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

// Paints a drawing view through its handler; false when the widget is not one.
bool paintDrawView(WindowRecord *r, QWidget *view);
// The control's widget, or nullptr.
QWidget *findControl(WindowRef w, ControlID c);

} // namespace platform
