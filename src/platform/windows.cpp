// Windows from the interface files on Qt widgets: loading by name, the command and close events,
// modal loops, placement and floating palettes. Controls, drawing views and lists are in
// controls.cpp.
#include "platform/windows.h"

#include "platform/injector.h"
#include "platform/localized.h"
#include "platform/mainwindow.h"
#include "platform/menubar_qt.h"
#include "platform/windows_internal.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QKeySequence>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <QUiLoader>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <algorithm>

namespace platform {

namespace {

std::vector<std::string> interfaceFolders;
std::vector<WindowRecord *> openWindows; // in creation order
// Frame margins last seen on a shown window, so that a window not yet shown can be sized by its
// structure bounds too.
QMargins lastFrameMargins;

int16_t clamp16(int v) {
    return static_cast<int16_t>(std::clamp(v, -32768, 32767));
}

// The widths of a shown window's frame on each side.
QMargins frameMargins(const QWidget *window) {
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                    frame.bottom() - inner.bottom());
}

// The frame of the window when it is shown and framed (remembered for the others), else the one
// last seen on a window (the main window's, before any other was seen).
QMargins knownFrameMargins(const QWidget *window) {
    if (window->isVisible()) {
        const QMargins m = frameMargins(window);
        if (!m.isNull()) {
            lastFrameMargins = m;
            return m;
        }
    }
    if (const QWidget *main = mainWindowWidget();
        lastFrameMargins.isNull() && main != nullptr && main != window && main->isVisible())
        lastFrameMargins = frameMargins(main);
    return lastFrameMargins;
}

// A shown window that the window manager has not framed yet, while other windows have frames.
bool frameUnknown(const QWidget *window) {
    return window->isVisible() && frameMargins(window).isNull() && !knownFrameMargins(window).isNull();
}

// How long after a palette was minimised it is looked at: the main window minimised with it
// may be told a moment later, ms.
constexpr int kMinimisedLook = 300;
// How long after a palette was shown again it is looked at, and looked at again while it is not on
// the screen, ms.
constexpr int kMappedLook = 1500;

// Bounds asked for before the window was framed were taken with the frame last seen on another
// window; once the window manager has framed this one they are asked again with its own frame
// (a palette's frame may differ from the main window's), so that it stands exactly where it was
// asked to and keeps its size from one start to the next, however late the framing comes.
void applyPendingBounds(WindowRecord *r) {
    if (r->widget.isNull()) return;
    if (const std::optional<Rect> b = r->pendingBounds.takeOnceFramed(r->widget)) setWindowBounds(r, *b);
}

// "sig_N" back to its signature and number; {0, 0} for other names.
ControlID parseObjectName(const QString &name) {
    const std::string s = name.toStdString();
    if (s.size() < 6 || s[4] != '_') return ControlID{};
    int32_t id = 0;
    for (std::size_t k = 5; k < s.size(); ++k) {
        if (s[k] < '0' || s[k] > '9' || id > 100000000) return ControlID{};
        id = id * 10 + (s[k] - '0');
    }
    uint32_t sig = 0;
    for (int k = 0; k < 4; ++k)
        sig = (sig << 8) | static_cast<unsigned char>(s[static_cast<std::size_t>(k)]);
    return ControlID{sig, id};
}

// The command code a widget carries in its "command" property (padded with blanks), or 0.
uint32_t commandProperty(const QObject *o) {
    const QByteArray text = o->property("command").toString().toLatin1();
    if (text.isEmpty() || text.size() > 4) return 0;
    uint32_t code = 0;
    for (int k = 0; k < 4; ++k)
        code = (code << 8) | static_cast<unsigned char>(k < text.size() ? text[k] : ' ');
    return code;
}

// "@Key" texts become the localized text of Key.
QString localizedText(const QString &text) {
    if (!text.startsWith('@') || text.size() < 2) return text;
    return QString::fromStdString(localizedString(text.mid(1).toStdString()));
}

void localizeTexts(QWidget *root) {
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *w : widgets) {
        w->setWindowTitle(localizedText(w->windowTitle()));
        w->setToolTip(localizedText(w->toolTip()));
        if (auto *l = qobject_cast<QLabel *>(w)) l->setText(localizedText(l->text()));
        if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            // A button's new text makes the text's mnemonic its shortcut and drops the key the
            // interface file gave it (Ctrl+S of the catalogue manager's store button): that key stays.
            const QKeySequence given = b->shortcut();
            const bool own = !given.isEmpty() && given != QKeySequence::mnemonic(b->text());
            b->setText(localizedText(b->text()));
            if (own) b->setShortcut(given);
        }
        if (auto *g = qobject_cast<QGroupBox *>(w)) g->setTitle(localizedText(g->title()));
        if (auto *e = qobject_cast<QLineEdit *>(w))
            e->setPlaceholderText(localizedText(e->placeholderText()));
        if (auto *c = qobject_cast<QComboBox *>(w))
            for (int i = 0; i < c->count(); ++i)
                c->setItemText(i, localizedText(c->itemText(i)));
        if (auto *t = qobject_cast<QTabWidget *>(w))
            for (int i = 0; i < t->count(); ++i)
                t->setTabText(i, localizedText(t->tabText(i)));
    }
}

QString findInterfaceFile(const char *name) {
    const QString file = QString::fromUtf8(name) + ".ui";
    for (const std::string &folder : interfaceFolders) {
        QString path = QString::fromStdString(folder);
        if (!path.endsWith('/')) path += '/';
        if (QFile::exists(path + file)) return path + file;
    }
    return ":/quorvel/ui/" + file;
}

// The command of a button inside a button box: its own, else by its role.
uint32_t buttonBoxCommand(QDialogButtonBox *box, QAbstractButton *b) {
    if (const uint32_t own = commandProperty(b)) return own;
    switch (box->buttonRole(b)) {
    case QDialogButtonBox::AcceptRole:
    case QDialogButtonBox::YesRole:
        return kCommandOK;
    case QDialogButtonBox::RejectRole:
    case QDialogButtonBox::NoRole:
        return kCommandCancel;
    default:
        return 0;
    }
}

// How many Return or Enter keys in text fields are being handled: a field's editing that ends
// meanwhile ends by the key, the focus staying in the field.
int fieldReturnDepth = 0;
// Set when the handling of such a key asks for the keyboard focus (a handler that refused the
// value puts the keyboard back into its field, text selected, for retyping).
bool focusAskedOnReturn = false;

// The property of a window's top widget in its interface file that keeps Return in its text
// fields: the key only ends the field's editing (the catalogue manager, whose fields each store
// their value at once and whose default button closes the whole manager; the tunnel wizard, whose
// fields each redraw what follows from them).
constexpr char kFieldsKeepReturn[] = "fieldsKeepReturn";

// Return or Enter in a text field that sends a command ends the field's editing first, so that
// the command takes the value typed, and only then goes on to the window, whose default button
// takes it as from any other field (OK takes every value as it stands). It goes no further when
// the command refused the value (the keyboard is back in the field for retyping), when the command
// closed the window, in a window that is no dialog, or in one whose fields keep the key.
class FieldReturnFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        auto *field = qobject_cast<QLineEdit *>(watched);
        if (field == nullptr) return false;
        // The field's own handling: it ends the editing (editingFinished) and leaves the key. The
        // key is then taken as used here: offered on by the toolkit, the field would have it again.
        const QPointer<QLineEdit> alive(field);
        const QPointer<QWidget> window(field->window());
        ++fieldReturnDepth;
        focusAskedOnReturn = false;
        static_cast<QObject *>(field)->event(event);
        --fieldReturnDepth;
        event->accept();
        if (alive.isNull() || window.isNull() || !window->isVisible() || focusAskedOnReturn ||
            qobject_cast<QDialog *>(window.data()) == nullptr || window->property(kFieldsKeepReturn).toBool())
            return true;
        QKeyEvent onward(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
        QCoreApplication::sendEvent(window, &onward);
        return true;
    }
};

// How many commands of fields the focus is leaving are being handled (more than one when a
// handler's alert ends the editing of another).
int fieldEditEndDepth = 0;

// Connects every control that carries a command to the window's handler.
void connectCommands(WindowRecord *r) {
    WindowFilter *filter = r->filter;
    auto deliver = [filter](uint32_t code, ControlID control) {
        if (filter->record == nullptr) return;
        sendWindowEvent(filter->record, WindowEvent{WindowEventKind::Command, code, control});
    };
    for (QAbstractButton *b : r->widget->findChildren<QAbstractButton *>()) {
        uint32_t code = commandProperty(b);
        ControlID control = parseObjectName(b->objectName());
        if (auto *box = qobject_cast<QDialogButtonBox *>(b->parentWidget())) {
            code = buttonBoxCommand(box, b);
            // Unnamed buttons of a box are found as their command and the number 0.
            if (code != 0 && control.signature == 0) {
                control = ControlID{code, 0};
                b->setObjectName(QString::fromLatin1(fourCharText(code).c_str()) + "_0");
            }
        } else if (code == 0 && qobject_cast<QRadioButton *>(b) != nullptr) {
            // A radio button without a command of its own speaks for its group.
            for (QWidget *p = b->parentWidget(); p != nullptr && p != r->widget; p = p->parentWidget()) {
                if (const uint32_t group = commandProperty(p)) {
                    code = group;
                    control = parseObjectName(p->objectName());
                    break;
                }
            }
        }
        if (code == 0) continue;
        QObject::connect(b, &QAbstractButton::clicked, filter,
                         [deliver, code, control] { deliver(code, control); });
    }
    for (QComboBox *c : r->widget->findChildren<QComboBox *>()) {
        const uint32_t code = commandProperty(c);
        if (code == 0) continue;
        const ControlID control = parseObjectName(c->objectName());
        QObject::connect(c, &QComboBox::activated, filter,
                         [deliver, code, control] { deliver(code, control); });
    }
    // A tab control sends its command when another tab is chosen, a slider while it moves.
    for (QTabWidget *t : r->widget->findChildren<QTabWidget *>()) {
        const uint32_t code = commandProperty(t);
        if (code == 0) continue;
        const ControlID control = parseObjectName(t->objectName());
        QObject::connect(t, &QTabWidget::currentChanged, filter,
                         [deliver, code, control] { deliver(code, control); });
    }
    for (QAbstractSlider *sl : r->widget->findChildren<QAbstractSlider *>()) {
        const uint32_t code = commandProperty(sl);
        if (code == 0) continue;
        const ControlID control = parseObjectName(sl->objectName());
        QObject::connect(sl, &QAbstractSlider::valueChanged, filter,
                         [deliver, code, control] { deliver(code, control); });
    }
    // A text field with a command sends it when its editing ends (Return or the focus leaving).
    for (QLineEdit *e : r->widget->findChildren<QLineEdit *>()) {
        const uint32_t code = commandProperty(e);
        if (code == 0) continue;
        const ControlID control = parseObjectName(e->objectName());
        QObject::connect(e, &QLineEdit::editingFinished, filter, [deliver, code, control] {
            // Ended by the focus leaving the field (not by Return): the focus is on its way.
            const bool leaving = fieldReturnDepth == 0;
            fieldEditEndDepth += leaving ? 1 : 0;
            deliver(code, control);
            fieldEditEndDepth -= leaving ? 1 : 0;
        });
        e->installEventFilter(new FieldReturnFilter(e));
    }
}

void deliverClose(WindowRecord *r) {
    r->closeRequested = true;
    // The handler may dispose of the window; the filter outlives the record for a while.
    WindowFilter *filter = r->filter;
    const int32_t result = sendWindowEvent(r, WindowEvent{WindowEventKind::Close, 0, ControlID{}});
    if (result == eventNotHandledErr && filter->record != nullptr) {
        // Standard handling: the window goes away, and a loop running on it ends.
        r->widget->hide();
        quitModalLoop(r);
    }
}

// One turn of a modal loop's driver: the injector's due steps, then, when nobody can answer and
// the loop still runs, the close box.
void driveModal(WindowFilter *filter) {
    inject::applyDue();
    WindowRecord *r = filter->record;
    if (r == nullptr || r->loop == nullptr || r->quitRequested || interactive()) return;
    inject::detail::noteStarved();
    deliverClose(r);
    if (filter->record != nullptr && !r->quitRequested) quitModalLoop(r);
}

} // namespace

bool handlingFieldEditEnd() {
    return fieldEditEndDepth > 0;
}

void noteFocusAsked() {
    if (fieldReturnDepth > 0) focusAskedOnReturn = true;
}

// ---- the window's event filter ----

bool WindowFilter::eventFilter(QObject *watched, QEvent *event) {
    if (record == nullptr) return false;
    WindowRecord *r = record;
    if (watched == r->widget.data()) {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize) applyPendingBounds(r);
        // A palette minimised on its own (a window manager may offer that even without a button)
        // comes back: nothing else would bring it. One minimised with the main window comes back
        // with it.
        if (r->floating && event->type() == QEvent::WindowStateChange && r->widget->isMinimized()) {
            const QPointer<WindowFilter> filter = r->filter;
            QTimer::singleShot(kMinimisedLook, filter, [filter] {
                if (filter.isNull() || filter->record == nullptr) return;
                QWidget *palette = filter->record->widget;
                const QWidget *main = mainWindowWidget();
                if (palette == nullptr || !palette->isVisible() || !palette->isMinimized()) return;
                if (main != nullptr && main->isMinimized()) return;
                palette->setWindowState(palette->windowState() & ~Qt::WindowMinimized);
                palette->show();
            });
        }
        // A palette is never closed: only showFloatingWindows hides it. Esc typed in it is the
        // main window's cancel key (a tool started from the palette ends). So is Esc typed in a
        // window docked in the main window (the drawer), wherever in it the keyboard is and
        // wherever the pointer is: it ends the tool as Esc in the view does, and the docked window
        // keeps its controls.
        if (r->floating && event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        if ((r->floating || r->docked) && event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            MainEvent e;
            e.kind = MainEventKind::KeyDown;
            e.character = 27;
            e.when = eventClock();
            postMainEvent(e);
            return true;
        }
        if (event->type() == QEvent::Close) {
            if (!r->handler) {
                // The standard handling closes the window; a caller polling it still hears of it.
                r->closeRequested = true;
                return false;
            }
            event->ignore();
            deliverClose(r);
            return true;
        }
        // Esc closes (cancels) a window; Ctrl+. too in a progress window.
        if (event->type() == QEvent::KeyPress) {
            const auto *k = static_cast<QKeyEvent *>(event);
            if (k->key() == Qt::Key_Escape || (r->withoutKeys && progressCancelKey(k))) {
                deliverClose(r);
                return true;
            }
        }
        return false;
    }
    if (event->type() == QEvent::Paint) return paintDrawView(r, static_cast<QWidget *>(watched));
    if (event->type() == QEvent::MouseMove) {
        auto *view = static_cast<QWidget *>(watched);
        const auto it = r->mouseViews.find(view);
        if (it == r->mouseViews.end() || !view->hasMouseTracking()) return false;
        const auto *e = static_cast<QMouseEvent *>(event);
        const QPoint at = e->position().toPoint();
        const ViewMouseHandler handler = it->second;
        handler(r, parseObjectName(view->objectName()),
                Point{static_cast<int16_t>(std::clamp(at.y(), -32768, 32767)),
                      static_cast<int16_t>(std::clamp(at.x(), -32768, 32767))},
                (e->buttons() & Qt::LeftButton) ? ViewMouse::Drag : ViewMouse::Hover);
        return true;
    }
    if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        auto *view = static_cast<QWidget *>(watched);
        const auto it = r->mouseViews.find(view);
        if (it == r->mouseViews.end()) return false;
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        const ViewMouseHandler handler = it->second; // a copy: the handler may replace it
        handler(r, parseObjectName(view->objectName()),
                Point{static_cast<int16_t>(std::clamp(at.y(), -32768, 32767)),
                      static_cast<int16_t>(std::clamp(at.x(), -32768, 32767))},
                event->type() == QEvent::MouseButtonPress ? ViewMouse::Down : ViewMouse::Up);
        return true;
    }
    return false;
}

void setWindowShortcut(WindowRef w, const std::string &key, uint32_t command) {
    if (w == nullptr || w->widget.isNull()) return;
    auto *shortcut = new QShortcut(QKeySequence(QString::fromLatin1("Ctrl+") + QString::fromStdString(key)),
                                   w->widget.data());
    shortcut->setContext(Qt::WindowShortcut);
    WindowFilter *filter = w->filter;
    QObject::connect(shortcut, &QShortcut::activated, filter, [filter, command] {
        if (filter->record != nullptr)
            sendWindowEvent(filter->record, WindowEvent{WindowEventKind::Command, command, ControlID{}});
    });
}

std::string buttonShortcut(WindowRef w, ControlID c) {
    const auto *b = qobject_cast<QAbstractButton *>(findControl(w, c));
    return b != nullptr ? b->shortcut().toString(QKeySequence::PortableText).toStdString() : std::string();
}

// ---- interface files ----

void addInterfaceFolder(const std::string &folder) {
    interfaceFolders.push_back(folder);
}

void clearInterfaceFolders() {
    interfaceFolders.clear();
}

bool windowsAvailable() {
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

bool interactive() {
    if (!windowsAvailable()) return false;
    const QString name = QGuiApplication::platformName();
    return name != "offscreen" && name != "minimal";
}

// ---- windows ----

WindowRef createWindow(const char *name, OSErr *status) {
    auto fail = [status](OSErr err) -> WindowRef {
        if (status != nullptr) *status = err;
        return nullptr;
    };
    if (!windowsAvailable()) return fail(paramErr);
    if (name == nullptr || *name == '\0') return fail(fnfErr);
    QFile file(findInterfaceFile(name));
    if (!file.exists()) return fail(fnfErr);
    if (!file.open(QFile::ReadOnly)) return fail(ioErr);
    QUiLoader loader;
    QWidget *widget = loader.load(&file, nullptr);
    if (widget == nullptr) return fail(ioErr);
    widget->setAttribute(Qt::WA_DeleteOnClose, false);
    localizeTexts(widget);

    auto *r = new WindowRecord;
    r->widget = widget;
    r->name = name;
    r->filter = new WindowFilter(r, widget);
    widget->installEventFilter(r->filter);
    connectCommands(r);
    openWindows.push_back(r);
    if (status != nullptr) *status = noErr;
    return r;
}

void disposeWindow(WindowRef w) {
    if (w == nullptr) return;
    const auto it = std::find(openWindows.begin(), openWindows.end(), w);
    if (it == openWindows.end()) return;
    openWindows.erase(it);
    if (w->loop != nullptr) w->loop->quit();
    w->filter->record = nullptr; // late events and signals of the widget find no record
    if (!w->widget.isNull()) {
        // A window that had the keys (a modal one, or a progress window's closing message) gives
        // them back.
        const bool modalShown = w->widget->isVisible() &&
                                (w->widget->windowModality() != Qt::NonModal || w->widget->isActiveWindow());
        w->widget->hide();
        if (modalShown) returnActivation();
        // Later, not now: the call may come from inside one of the widget's own signals.
        w->widget->deleteLater();
    }
    delete w;
}

const std::string &windowName(WindowRef w) {
    return w->name;
}

WindowRef findWindow(const char *name) {
    if (name == nullptr) return nullptr;
    for (auto it = openWindows.rbegin(); it != openWindows.rend(); ++it)
        if ((*it)->name == name) return *it;
    return nullptr;
}

namespace {
// How often and how many times a window shown without its frame yet is looked at for it.
constexpr int kFrameLookInterval = 100; // ms
constexpr int kFrameLooks = 600;

void lookForFrame(const QPointer<WindowFilter> &filter, int looks) {
    QTimer::singleShot(kFrameLookInterval, filter, [filter, looks] {
        if (filter.isNull() || filter->record == nullptr) return;
        WindowRecord *r = filter->record;
        applyPendingBounds(r);
        if (r->pendingBounds && looks + 1 < kFrameLooks && !r->widget.isNull() && r->widget->isVisible())
            lookForFrame(filter, looks + 1);
    });
}

// Shows the window as a window of the main window's, or, while a modal window is up, of that
// window's: the window manager keeps it in front of the modal window, and the toolkit lets it take
// input that the modal window holds back from the others.
void showOwned(WindowRef w) {
    if (!w->widget->isVisible()) {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal != w->widget && modal->isVisible() && !w->floating)
            ownByWindow(w->widget, modal);
        else
            ownByMainWindow(w->widget);
    }
    w->widget->show();
    applyPendingBounds(w);
    // The frame comes with the window manager's answer; its move of the window may reach the
    // toolkit before the frame's widths do (which come with no event of the window's own), so it
    // is looked at again now and then until the frame is there: on a busy machine that may take
    // seconds.
    if (w->pendingBounds && interactive()) lookForFrame(w->filter, 0);
}
} // namespace

void showWindow(WindowRef w) {
    showOwned(w);
}

void setWindowModal(WindowRef w) {
    QWidget *widget = w->widget;
    if (widget->windowModality() == Qt::ApplicationModal) return;
    const bool wasVisible = widget->isVisible();
    if (wasVisible) widget->hide();
    widget->setWindowModality(Qt::ApplicationModal);
    if (wasVisible) showOwned(w);
}

void hideWindow(WindowRef w) {
    const bool modalShown = w->widget->isVisible() && w->widget->windowModality() != Qt::NonModal;
    w->widget->hide();
    if (modalShown) returnActivation();
}

bool windowVisible(WindowRef w) {
    return w->widget->isVisible();
}

void selectWindow(WindowRef w) {
    showOwned(w);
    w->widget->raise();
    w->widget->activateWindow();
}

void showWindowWithoutKeys(WindowRef w) {
    w->withoutKeys = true;
    w->widget->setAttribute(Qt::WA_ShowWithoutActivating, true);
    showOwned(w);
    w->widget->raise();
}

bool escapeToWindowWithoutKeys() {
    for (auto it = openWindows.rbegin(); it != openWindows.rend(); ++it) {
        WindowRecord *r = *it;
        if (!r->withoutKeys || r->widget.isNull() || !r->widget->isVisible()) continue;
        deliverClose(r);
        return true;
    }
    return false;
}

void setWindowTitle(WindowRef w, const std::string &utf8) {
    w->widget->setWindowTitle(QString::fromStdString(utf8));
}

std::string windowTitle(WindowRef w) {
    return w->widget->windowTitle().toStdString();
}

Rect windowBounds(WindowRef w) {
    QWidget *widget = w->widget;
    knownFrameMargins(widget); // remembers the frame of a framed window
    if (widget->isVisible() && !frameUnknown(widget)) {
        const QRect frame = widget->frameGeometry();
        return Rect{clamp16(frame.top()), clamp16(frame.left()), clamp16(frame.top() + frame.height()),
                    clamp16(frame.left() + frame.width())};
    }
    // Not shown yet, or not framed yet: the client area grown by the usual frame.
    const QRect g = widget->geometry();
    const QMargins m = knownFrameMargins(widget);
    const int left = widget->pos().x();
    const int top = widget->pos().y();
    return Rect{clamp16(top), clamp16(left), clamp16(top + g.height() + m.top() + m.bottom()),
                clamp16(left + g.width() + m.left() + m.right())};
}

void setWindowBounds(WindowRef w, const Rect &r) {
    QWidget *widget = w->widget;
    // The client area is the structure less the frame: the window's own frame when the window
    // manager has put one round it, else the one last seen. (Right after a window is shown the
    // frame is not known yet; taking none would make the window grow by its frame each time.)
    const QMargins m = knownFrameMargins(widget);
    w->pendingBounds.ask(widget, r);
    w->hiddenAt.reset(); // a palette hidden by showFloatingWindows comes back here, not where it was
    const int width = std::max(1, r.right - r.left - m.left() - m.right());
    const int height = std::max(1, r.bottom - r.top - m.top() - m.bottom());
    // A window's position is that of its frame; but a shown window that is still waiting for its
    // frame is placed by its client area, which goes inside the frame to come.
    if (frameUnknown(widget))
        widget->move(r.left + m.left(), r.top + m.top());
    else
        widget->move(r.left, r.top);
    widget->resize(std::max(width, widget->minimumWidth()), std::max(height, widget->minimumHeight()));
}

void placeAtAlertPosition(WindowRef w) {
    QWidget *widget = w->widget;
    if (!widget->isVisible()) widget->adjustSize();
    QRect over;
    Rect main{};
    if (mainWindowFrame(&main)) {
        over = QRect(main.left, main.top, main.right - main.left, main.bottom - main.top);
    } else if (QScreen *screen = QGuiApplication::primaryScreen()) {
        over = screen->availableGeometry();
    } else {
        over = QRect(0, 0, 1024, 768);
    }
    const Rect b = windowBounds(w);
    const int width = b.right - b.left;
    const int height = b.bottom - b.top;
    const int left = over.left() + (over.width() - width) / 2;
    const int top = over.top() + std::max(0, (over.height() - height) / 3);
    widget->move(left, top);
    w->pendingBounds.replace(Rect{clamp16(top), clamp16(left), clamp16(top + height), clamp16(left + width)});
}

void setWindowHandler(WindowRef w, WindowHandler handler) {
    w->handler = std::move(handler);
}

int32_t sendWindowEvent(WindowRef w, const WindowEvent &event) {
    if (w == nullptr || !w->handler) return eventNotHandledErr;
    // A copy: the handler may replace itself or dispose of the window.
    const WindowHandler handler = w->handler;
    return handler(w, event);
}

bool takeCloseRequest(WindowRef w) {
    const bool asked = w->closeRequested;
    w->closeRequested = false;
    return asked;
}

void setWindowFloating(WindowRef w, bool floating) {
    w->floating = floating;
    // A palette the person could close or minimise would be lost: nothing brings it back. The
    // window manager is asked for a title bar without buttons (one that shows them anyway finds
    // the close ignored and the palette back from a minimise), and it stays above the main window
    // it belongs to.
    if (floating) {
        w->widget->setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        // Shown again after a dialog, a palette does not take the keys from the main window.
        w->widget->setAttribute(Qt::WA_ShowWithoutActivating, true);
        // A palette is a window of its own: clicked, it has the keys, and the menus' keys work
        // there as in the main window.
        shareMenuKeysWith(w->widget);
    }
}

namespace {
// The X connection when the program runs on an X server, else null.
xcb_connection_t *xConnection() {
    const auto *x11 =
        qGuiApp == nullptr ? nullptr : qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 == nullptr ? nullptr : x11->connection();
}

// A palette hidden and shown again in quick succession (a dialog closing just before a progress
// window opens, or another dialog) may be left unmapped by the window manager: a busy one that
// comes to the showing only once the next hiding is queued drops the showing, and the palette
// stays off the screen while the toolkit holds it for shown. One that is not on the screen a moment
// after it was shown is asked for once more, and again at each look until it is there (or hidden,
// minimised or closed: the looks end then, so a palette on the screen costs no timer).
//
// On X the window's map is asked for again directly. That asks nothing of a window that is mapped
// or being framed (the window manager ignores a map request for a window it manages), so it may
// be repeated safely while the window manager is still catching up. Hiding and showing instead
// would queue a withdrawal behind the framing it is still doing: the palette could then be left
// mapped without its frame, or unmapped under a click meant for it.
void showAgainIfNotMapped(const QPointer<WindowFilter> &filter) {
    if (filter.isNull() || filter->record == nullptr) return;
    WindowRecord *r = filter->record;
    QWidget *palette = r->widget;
    const QWidget *main = mainWindowWidget();
    if (palette == nullptr || !palette->isVisible() || palette->isMinimized() || r->heldHidden) return;
    if (main == nullptr || !main->isVisible() || main->isMinimized()) return;
    QWindow *handle = palette->windowHandle();
    if (handle == nullptr || handle->isExposed()) return;
    if (xcb_connection_t *x = xConnection()) {
        xcb_map_window(x, static_cast<xcb_window_t>(handle->winId()));
        xcb_flush(x);
        QTimer::singleShot(kMappedLook, filter, [filter] { showAgainIfNotMapped(filter); });
        return;
    }
    const QPoint at = palette->frameGeometry().topLeft();
    palette->hide();
    showOwned(r);
    if (palette->windowHandle() != nullptr) palette->windowHandle()->setFramePosition(at);
}
} // namespace

void showFloatingWindows(bool show) {
    if (!show) {
        for (WindowRecord *r : openWindows) {
            if (!r->floating || r->widget.isNull() || !r->widget->isVisible()) continue;
            r->hiddenAt = r->widget->frameGeometry().topLeft();
            r->heldHidden = true;
            r->widget->hide();
        }
        return;
    }
    // A dialog that another dialog opened has ended while the other still runs its loop: the
    // palettes stay hidden until that one ends and shows them.
    for (const WindowRecord *r : openWindows)
        if (r->loop != nullptr && !r->quitRequested) return;
    // Each comes back where it was hidden: a window manager may otherwise place a window that is
    // mapped again as if it were new.
    for (WindowRecord *r : openWindows) {
        if (!r->floating || !r->heldHidden || r->widget.isNull()) continue;
        r->heldHidden = false;
        showOwned(r);
        if (r->hiddenAt && r->widget->windowHandle() != nullptr)
            r->widget->windowHandle()->setFramePosition(*r->hiddenAt);
        r->hiddenAt.reset();
        if (interactive()) {
            const QPointer<WindowFilter> filter = r->filter;
            QTimer::singleShot(kMappedLook, filter, [filter] { showAgainIfNotMapped(filter); });
        }
    }
}

// ---- modal loops and the event queue ----

void runModalLoop(WindowRef w) {
    setWindowModal(w);
    selectWindow(w);
    QEventLoop loop;
    w->loop = &loop;
    WindowFilter *filter = w->filter;
    const QPointer<WindowFilter> guard(filter);
    QTimer::singleShot(0, filter, [filter] { driveModal(filter); });
    if (!w->quitRequested) loop.exec();
    // The record is gone when the loop ended by disposeWindow.
    if (!guard.isNull() && guard->record != nullptr) {
        w->loop = nullptr;
        w->quitRequested = false;
    }
}

void quitModalLoop(WindowRef w) {
    if (w == nullptr) return;
    w->quitRequested = true;
    if (w->loop != nullptr) w->loop->quit();
}

bool inModalLoop(WindowRef w) {
    return w != nullptr && w->loop != nullptr;
}

void processEvents() {
    if (QCoreApplication::instance() != nullptr) QCoreApplication::processEvents();
    inject::applyDue();
}

void waitForEvents(int ms) {
    if (QCoreApplication::instance() != nullptr) {
        QEventLoop loop;
        QTimer::singleShot(std::max(ms, 0), &loop, &QEventLoop::quit);
        loop.exec();
    }
    inject::applyDue();
}

// ---- what a person does ----

void userClose(WindowRef w) {
    if (w->floating) return; // a palette is never closed
    if (w->handler)
        deliverClose(w);
    else
        w->widget->close();
}

std::string fourCharText(uint32_t code) {
    std::string s(4, ' ');
    for (int k = 0; k < 4; ++k)
        s[static_cast<std::size_t>(k)] = static_cast<char>((code >> (24 - 8 * k)) & 0xFF);
    return s;
}

} // namespace platform
