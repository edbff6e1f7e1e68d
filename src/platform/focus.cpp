// The keyboard focus of docked windows (see focus.h).
#include "platform/focus.h"

#include "platform/windows_internal.h"

#include <QLineEdit>

namespace platform {

void makeFocusWindow(WindowRef w) {
    if (w == nullptr || w->widget.isNull()) return;
    QWidget *target = w->widget->focusWidget();
    if (target == nullptr) target = w->widget->findChild<QLineEdit *>();
    if (target == nullptr) return;
    setFieldWork(target, false); // the program gives it the keys, not the person
    if (QWidget *top = target->window(); top != nullptr && top->isVisible()) top->activateWindow();
    target->setFocus(Qt::OtherFocusReason);
}

bool holdsFieldFocus(WindowRef w) {
    if (w == nullptr || w->widget.isNull()) return false;
    const QWidget *focused = w->widget->focusWidget();
    return focused != nullptr && w->widget->isAncestorOf(focused);
}

} // namespace platform
