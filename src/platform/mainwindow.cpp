// Main window: loaded by name from the interface files compiled into the program, given its view,
// scroll bars and section slider, and watched for what the user does, which is queued for the
// shell's event pump.
#include "platform/mainwindow.h"
#include "platform/menubar_qt.h"

#include "platform/canvas.h"
#include "platform/canvas_ops.h"
#include "platform/canvas_qt.h"
#include "platform/glview.h"
#include "platform/injector.h"
#include "platform/keyboard.h"
#include "platform/windows_internal.h"

#include <QAction>
#include <QCursor>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QDockWidget>
#include <QLineEdit>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QSessionManager>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <QToolBar>
#include <QStyle>
#include <QStyleHints>
#include <QUiLoader>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>

namespace platform {
namespace {

int16_t clamp16(int v) {
    return static_cast<int16_t>(std::clamp(v, -32768, 32767));
}

QRect toQRect(const Rect &r) {
    return QRect(r.left, r.top, std::max(0, r.right - r.left), std::max(0, r.bottom - r.top));
}

// The character of a key as the pump knows it: Return 13, Enter 3, Esc 27, Backspace 8, Tab 9,
// the arrows 28 (left) to 31 (down), else the key's text when it is one Latin-1 character; 0 for
// keys without a character (modifiers alone).
int32_t characterOf(const QKeyEvent *e) {
    switch (e->key()) {
    case Qt::Key_Return:
        return 13;
    case Qt::Key_Enter:
        return 3;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Left:
        return 28;
    case Qt::Key_Right:
        return 29;
    case Qt::Key_Up:
        return 30;
    case Qt::Key_Down:
        return 31;
    default:
        break;
    }
    const QString text = e->text();
    if (text.size() == 1 && text.at(0).unicode() < 256) return text.at(0).unicode();
    return 0;
}

QElapsedTimer &clock() {
    static QElapsedTimer timer;
    if (!timer.isValid()) timer.start();
    return timer;
}

class MainWatcher;

// The smallest content (view, bars and slider) the window keeps, pixels.
constexpr int kMinContentWidth = 320;
constexpr int kMinContentHeight = 240;

// The transparent layer over the view: it shows its own image, which starts transparent.
class ViewOverlay : public QWidget {
public:
    explicit ViewOverlay(QWidget *parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_TranslucentBackground);
        setFocusPolicy(Qt::NoFocus);
    }
    // The image, sized to the layer at the screen's device pixel ratio (what was drawn stays where
    // it was when the layer grows); drawing into it is in the layer's own pixels.
    QImage &image() {
        const qreal ratio = devicePixelRatioF();
        const QSize want = size().expandedTo(QSize(1, 1)) * ratio;
        if (lines.size() != want || lines.devicePixelRatio() != ratio) {
            QImage grown(want, QImage::Format_ARGB32_Premultiplied);
            grown.setDevicePixelRatio(ratio);
            grown.fill(Qt::transparent);
            QPainter p(&grown);
            p.drawImage(0, 0, lines);
            p.end();
            lines = grown;
        }
        return lines;
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.drawImage(0, 0, image());
    }

private:
    QImage lines;
};

// What is drawn on the view outside a paint: inverting drawing (the xor pen, the invert calls) on
// a layer that starts black and is inverted where such drawing falls, so that the paint inverts
// the view's pixels there; the rest on a layer that starts transparent and covers them. Every call
// reaches both layers, so that their pens, colours, clips and paths stay the same; what draws goes
// to one of them only.
class ViewFeedback final : public Canvas {
public:
    // The layers' size (the view's) and device pixel ratio: new empty layers when they change.
    void fit(int width, int height, double ratio) {
        width = std::max(1, width);
        height = std::max(1, height);
        if (inverted_ && width == width_ && height == height_ && ratio == ratio_) return;
        width_ = width;
        height_ = height;
        ratio_ = ratio;
        setPortRect(Rect{0, 0, clamp16(height), clamp16(width)});
        inverted_ = std::make_unique<RasterCanvas>(width, height, RGBColor{0, 0, 0}, ratio);
        covering_ = std::make_unique<RasterCanvas>(width, height, RasterCanvas::Transparent{}, ratio);
        for (RasterCanvas *layer : {inverted_.get(), covering_.get()})
            takeState(*layer);
        drawn_ = false;
    }
    void clear() {
        if (!drawn_) return;
        if (inverted_) inverted_->refill();
        if (covering_) covering_->refill();
        drawn_ = false;
    }
    bool drawn() const { return drawn_; }
    // Lays the layers over pixels of the view's size and ratio: the covering one, then the
    // inversion. Nothing when the sizes differ (a resize is on its way).
    void composeOnto(QImage &pixels) const {
        if (!drawn_ || !inverted_ || !covering_) return;
        const QImage &cover = rasterImage(*covering_);
        const QImage &invert = rasterImage(*inverted_);
        if (cover.size() != pixels.size() || invert.size() != pixels.size()) return;
        if (pixels.format() != QImage::Format_RGB32 && pixels.format() != QImage::Format_ARGB32)
            pixels = pixels.convertToFormat(QImage::Format_RGB32);
        {
            QPainter p(&pixels);
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            p.drawImage(QPointF(0, 0), cover);
        }
        for (int y = 0; y < pixels.height(); ++y) {
            auto *row = reinterpret_cast<QRgb *>(pixels.scanLine(y));
            const auto *mask = reinterpret_cast<const QRgb *>(invert.constScanLine(y));
            for (int x = 0; x < pixels.width(); ++x)
                row[x] ^= mask[x] & 0x00FFFFFFu;
        }
    }

protected:
    void render(const DrawOp &op) override {
        if (!inverted_ || !covering_) return; // no view yet
        const OpInfo &info = opInfo(op.kind);
        bool draws = false;
        switch (info.draw) {
        case OpDraw::PenLine:
        case OpDraw::Frame:
        case OpDraw::Fill:
        case OpDraw::PixelText:
        case OpDraw::PathStroke:
        case OpDraw::PathFill:
        case OpDraw::PathEoFill:
        case OpDraw::PathText:
        case OpDraw::Image:
            draws = true;
            break;
        default:
            break;
        }
        if (!draws) {
            inverted_->apply(op);
            covering_->apply(op);
            return;
        }
        const bool inverting =
            info.fill == OpFill::Invert ||
            (info.fill == OpFill::Pen && mode() == PenMode::Xor && info.draw != OpDraw::Image);
        RasterCanvas &to = inverting ? *inverted_ : *covering_;
        RasterCanvas &other = inverting ? *covering_ : *inverted_;
        if (op.kind == OpKind::LineTo) to.moveTo(op.i[2], op.i[3]);
        to.apply(op);
        if (op.kind == OpKind::LineTo || op.kind == OpKind::DrawText) {
            const Point pen = to.penLocation();
            other.moveTo(pen.h, pen.v);
        }
        if (info.draw == OpDraw::PathStroke || info.draw == OpDraw::PathFill ||
            info.draw == OpDraw::PathEoFill)
            other.beginPath(); // the path is used up on both
        drawn_ = true;
        shown();
    }

private:
    // A new layer takes the pixel model's state of this canvas.
    void takeState(RasterCanvas &layer) const {
        layer.penSize(penWidth(), penHeight());
        layer.penMode(mode());
        layer.foreColor(foreground());
        layer.backColor(background());
        layer.setFont(font());
        if (clipping())
            layer.clipRegion(clip());
        else
            layer.noClip();
        layer.moveTo(penLocation().h, penLocation().v);
    }
    // Asks the view to show what was drawn (a repaint of the pixels painted last with the layers).
    void shown();
    std::unique_ptr<RasterCanvas> inverted_, covering_;
    int width_ = 0, height_ = 0;
    double ratio_ = 1.0;
    bool drawn_ = false;
};

struct MainWindowState {
    QPointer<QWidget> window;  // a QMainWindow (kept as a widget: it is watched while destroyed)
    QPointer<QWidget> content; // the central widget: content coordinates
    QPointer<QWidget> view;
    QPointer<QScrollBar> hbar, vbar;
    QPointer<QSlider> slider;
    QPointer<ViewOverlay> overlay;
    std::unique_ptr<ViewFeedback> feedback; // the view's drawing outside a paint
    MainWatcher *watcher = nullptr;
    MainViewPainter painter;
    bool settingControls = false; // a value set by the program sends no event
    bool menusOn = true;
    bool painting = false; // a repaint asked for while painting would repaint for ever
    // The view's pixels as last painted: a repaint that no change of the picture asked for (the
    // window uncovered, moved, a palette dragged over it) shows them again without a replay.
    QImage pixels;
    QSize pixelsSize; // the view's size and device pixel ratio the pixels were painted at
    double pixelsRatio = 0.0;
    uint64_t generation = 1;       // counts the repaints asked for
    uint64_t pixelsGeneration = 0; // the one the pixels show
    // Where the window's client area was last seen, its size, and whether the window manager's
    // frame was round it then: a later place of the same size, framed too, is a move by the person.
    std::optional<QRect> lastPlace;
    bool lastFramed = false;
    // The places the program asked for (the window's geometry as the toolkit took it the moment
    // it asked), oldest first. The window manager answers each request in turn, however late: a
    // change that brings the window to one of them is that answer, never a move by the person.
    // An answer that comes as an event removes its place and every older one.
    std::deque<QRect> asked;
    bool placedOnce = false;  // the program has placed, sized or shown the window
    bool placing = false;     // the program is placing the window right now
    bool titleToKeep = false; // framed while the program placed it: its title bar still to check
    // The frame the window had when the program hid it (while another window takes its place).
    std::optional<QRect> hiddenFrame;
    // Structure bounds the program asked for before the window manager had framed the window:
    // the frame's widths were not known, so they are asked again once it is framed.
    PendingFrame pendingFrame;
    // The presses in the view so far, and where the button came up after the last few of them
    // (the press's number, the view point), oldest first.
    uint32_t presses = 0;
    std::deque<std::pair<uint32_t, Point>> releases;
};

// How many releases are kept: a loop asks about the press it was just given.
constexpr std::size_t kReleasesKept = 8;

MainWindowState &state() {
    static MainWindowState s;
    return s;
}

std::deque<MainEvent> &queue() {
    static std::deque<MainEvent> q;
    return q;
}

void ViewFeedback::shown() {
    if (QWidget *v = state().view) v->update();
}

// The feedback layers at the view's present size.
void fitFeedback() {
    MainWindowState &s = state();
    if (!s.feedback || s.view.isNull()) return;
    s.feedback->fit(s.view->width(), s.view->height(), s.view->devicePixelRatioF());
}

// Paints the view into a raster of its size at the screen's device pixel ratio, unless the pixels
// painted last are still those of the picture at this size and ratio, and shows them.
void paintView(QWidget *view) {
    MainWindowState &s = state();
    if (view->width() <= 0 || view->height() <= 0) return;
    const double ratio = view->devicePixelRatioF();
    if (s.pixelsGeneration != s.generation || s.pixelsSize != view->size() || s.pixelsRatio != ratio) {
        RasterCanvas canvas(view->width(), view->height(), RGBColor{0xFFFF, 0xFFFF, 0xFFFF}, ratio);
        s.painting = true;
        if (s.painter) s.painter(canvas);
        s.painting = false;
        s.pixels = rasterImage(canvas); // shares the canvas's pixels, which outlive it
        s.pixelsGeneration = s.generation;
        s.pixelsSize = view->size();
        s.pixelsRatio = ratio;
    }
    QPainter p(view);
    if (s.feedback && s.feedback->drawn()) {
        QImage shown = s.pixels.copy();
        s.feedback->composeOnto(shown);
        p.drawImage(0, 0, shown);
    } else {
        p.drawImage(0, 0, s.pixels);
    }
}

// The local file of the first item of a drag; empty when it carries none.
std::string firstDroppedFile(const QMimeData *data) {
    if (data == nullptr || !data->hasUrls() || data->urls().isEmpty()) return std::string();
    const QUrl url = data->urls().front();
    return url.isLocalFile() ? url.toLocalFile().toStdString() : std::string();
}

// How many of the places the program asked for are kept for their answers (the window manager
// answers in turn; an answer that changed nothing may come without an event and so stays).
constexpr std::size_t kAskedKept = 16;

// True when the window manager has put its frame round the window.
bool framed(const QWidget *window) {
    return window->frameGeometry() != window->geometry();
}

// Takes the window's place as it is now. The window system moved it (the person dragged it by
// its title bar, or had the window manager move it) when it kept its size and was framed before
// and after, and the place is none the program asked for: the move is queued for the pump. A
// place the program asked for is the window manager's answer to it however late it comes, and a
// window the window manager is still framing, or one resized from a left or top edge, moves
// nothing.
void moveWindowFrame(QWidget *w, QPoint frameTopLeft);

// A window that the window manager has just framed with its title bar above the top of the
// display is moved down onto it: the title bar is how the person drags the window. (The program
// places the window by its content; the frame's height is known only once it is there.)
void keepTitleOnDisplay(QWidget *w) {
    const QScreen *screen = w->screen();
    if (screen == nullptr) return;
    const QRect frame = w->frameGeometry();
    const int top = screen->geometry().top();
    if (frame.top() < top) moveWindowFrame(w, QPoint(frame.left(), top));
}

// Places the window again by the structure bounds asked for before it was framed, now that the
// frame's widths are known: it comes exactly where it was asked to, at the size asked for.
void applyPendingFrame() {
    MainWindowState &s = state();
    if (s.window.isNull()) return;
    if (const std::optional<Rect> f = s.pendingFrame.takeOnceFramed(s.window)) setMainWindowFrame(*f);
}

// True when the window's geometry is a place the program asked for: the window manager's answer
// to that request, after its answers to the older ones.
bool answersAsked(MainWindowState &s, const QRect &now) {
    const auto found = std::find(s.asked.begin(), s.asked.end(), now);
    if (found == s.asked.end()) return false;
    s.asked.erase(s.asked.begin(), found + 1);
    return true;
}

void noticePlace(bool byProgram = false) {
    MainWindowState &s = state();
    QWidget *w = s.window;
    if (w == nullptr) return;
    const QRect now = w->geometry();
    const bool nowFramed = w->isVisible() && framed(w);
    const bool newlyFramed = nowFramed && !s.lastFramed;
    const bool answering = s.placing || byProgram || !s.placedOnce || answersAsked(s, now);
    if (!answering && s.lastPlace && s.lastFramed && nowFramed && now.size() == s.lastPlace->size() &&
        now.topLeft() != s.lastPlace->topLeft()) {
        MainEvent e;
        e.kind = MainEventKind::Moved;
        e.dx = now.x() - s.lastPlace->x();
        e.dy = now.y() - s.lastPlace->y();
        e.when = eventClock();
        postMainEvent(e);
    }
    s.lastPlace = now;
    s.lastFramed = nowFramed;
    if (nowFramed && !s.placing) applyPendingFrame();
    // Framed while the program itself places the window: kept once it is done.
    if (newlyFramed) s.titleToKeep = true;
    if (s.titleToKeep && !s.placing) {
        s.titleToKeep = false;
        keepTitleOnDisplay(w);
    }
}

// The program places, sizes or shows the window (in `change`): what the window system reports
// meanwhile is no move by the person, and the place asked for is kept for the window manager's
// answer, which may come much later.
template <class Change> void placeByProgram(Change change) {
    MainWindowState &s = state();
    const std::optional<QRect> before =
        s.window.isNull() ? std::nullopt : std::optional<QRect>(s.window->geometry());
    s.placing = true;
    change();
    s.placing = false;
    s.placedOnce = true;
    // A change that left the geometry as it was asked the window system for nothing.
    if (QWidget *w = s.window; w != nullptr && before && w->geometry() != *before) {
        s.asked.push_back(w->geometry());
        if (s.asked.size() > kAskedKept) s.asked.pop_front();
    }
    noticePlace(true);
}

// The program moves the window's frame to frameTopLeft.
void moveWindowFrame(QWidget *w, QPoint frameTopLeft) {
    placeByProgram([&] { w->move(frameTopLeft); });
}

class MainWatcher : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override {
        MainWindowState &s = state();
        if (watched == s.view) {
            // A paint shows the picture with what was drawn over it since (the feedback stays
            // until the program clears it), so nothing on the screen was lost and no repaint
            // reaches the pump.
            if (event->type() == QEvent::Paint) {
                paintView(s.view);
                return true;
            }
            if (event->type() == QEvent::Resize) fitFeedback();
            // The second press of a double click comes only as the double-click event: it is
            // the pump's second click, marked as the window system's double click.
            if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
                const auto *m = static_cast<QMouseEvent *>(event);
                MainEvent e;
                e.kind = MainEventKind::MouseDown;
                e.doubleClick = event->type() == QEvent::MouseButtonDblClick;
                e.where = Point{clamp16(static_cast<int>(m->position().y())),
                                clamp16(static_cast<int>(m->position().x()))};
                e.when = eventClock();
                e.modifiers = heldKeys();
                e.press = ++s.presses;
                postMainEvent(e);
                return true;
            }
            // The view has the mouse from a press on until the button comes up, wherever it goes.
            if (event->type() == QEvent::MouseButtonRelease) {
                const auto *m = static_cast<QMouseEvent *>(event);
                if (m->button() == Qt::LeftButton) {
                    s.releases.emplace_back(s.presses, Point{clamp16(static_cast<int>(m->position().y())),
                                                             clamp16(static_cast<int>(m->position().x()))});
                    if (s.releases.size() > kReleasesKept) s.releases.pop_front();
                }
                return false;
            }
            // Files dragged onto the view: the drag is taken when its first item is a local file;
            // the drop hands the first file to the shell (further items are left).
            if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
                auto *d = static_cast<QDropEvent *>(event);
                if (!firstDroppedFile(d->mimeData()).empty()) d->acceptProposedAction();
                return true;
            }
            if (event->type() == QEvent::Drop) {
                auto *d = static_cast<QDropEvent *>(event);
                const std::string path = firstDroppedFile(d->mimeData());
                if (path.empty()) return true;
                d->acceptProposedAction();
                MainEvent e;
                e.kind = MainEventKind::Drop;
                e.path = path;
                e.when = eventClock();
                postMainEvent(e);
                return true;
            }
        }
        if (watched == s.window) {
            if (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
                event->type() == QEvent::Show)
                noticePlace();
            if (event->type() == QEvent::KeyPress) {
                const auto *k = static_cast<QKeyEvent *>(event);
                const int32_t c = characterOf(k);
                if (c == 0) return false;
                MainEvent e;
                e.kind = MainEventKind::KeyDown;
                e.character = c;
                e.when = eventClock();
                e.modifiers = heldKeys();
                postMainEvent(e);
                return true;
            }
            if (event->type() == QEvent::Close) {
                // The shell decides whether to quit: the window stays until it is destroyed.
                event->ignore();
                MainEvent e;
                e.kind = MainEventKind::Close;
                e.when = eventClock();
                postMainEvent(e);
                return true;
            }
        }
        if (watched == s.content && event->type() == QEvent::Resize && !s.settingControls) {
            MainEvent e;
            e.kind = MainEventKind::Resized;
            e.when = eventClock();
            e.width = s.content->width();
            e.height = s.content->height();
            postMainEvent(e);
        }
        return false;
    }
};

// The keyboard's way into the menus: F10, or Alt pressed and released alone, opens the first menu
// of the main window's bar (Alt and a menu's letter opens that menu; the bar does that itself).
class MenuKeys : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *, QEvent *event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
            return false;
        const auto *k = static_cast<QKeyEvent *>(event);
        // A key that a shortcut takes (Alt and a menu's letter) never arrives as a key press: its
        // shortcut-override event is the only sign that Alt was not pressed alone.
        if (type == QEvent::ShortcutOverride) {
            if (k->key() != Qt::Key_Alt) altAlone_ = false;
            return false;
        }
        QWidget *main = state().window;
        if (main == nullptr || QApplication::activeWindow() != main || k->isAutoRepeat()) return false;
        if (event->type() == QEvent::KeyPress) {
            altAlone_ = k->key() == Qt::Key_Alt && k->modifiers() == Qt::AltModifier;
            if (k->key() == Qt::Key_F10 && k->modifiers() == Qt::NoModifier) {
                openFirstMenu();
                return true;
            }
            return false;
        }
        if (k->key() == Qt::Key_Alt && altAlone_) {
            altAlone_ = false;
            openFirstMenu();
        }
        return false;
    }

private:
    static void openFirstMenu() {
        auto *main = qobject_cast<QMainWindow *>(state().window.data());
        QMenuBar *bar = main != nullptr ? qobject_cast<QMenuBar *>(main->menuWidget()) : nullptr;
        if (bar == nullptr || !state().menusOn) return;
        for (QAction *menu : bar->actions()) {
            if (menu->isSeparator() || !menu->isEnabled()) continue;
            bar->setActiveAction(menu);
            // Opened from the keyboard: its first item is chosen, as Alt and the menu's letter do.
            if (QMenu *popup = menu->menu(); popup != nullptr)
                for (QAction *item : popup->actions())
                    if (!item->isSeparator() && item->isEnabled()) {
                        popup->setActiveAction(item);
                        break;
                    }
            return;
        }
    }
    // Alt went down with no other key, and nothing else since.
    bool altAlone_ = false;
};

// While a progress window is shown (it never takes the keys), its cancel keys typed anywhere in
// the main window cancel it as its Cancel button does: Esc, or Ctrl+. (the period). They are taken
// before the widget that has the keyboard sees them, so that a field of the coordinate drawer,
// whose Esc would end its entry, does not keep them. A modal window (the question asked on a
// cancel) keeps its own keys.
class ProgressCancelKeys : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto *widget = qobject_cast<QWidget *>(watched);
        const QWidget *main = state().window;
        if (widget == nullptr || main == nullptr || widget->window() != main) return false;
        if (QApplication::activeModalWidget() != nullptr) return false;
        if (!progressCancelKey(static_cast<QKeyEvent *>(event))) return false;
        return escapeToWindowWithoutKeys();
    }
};

void postControl(MainControl which, int value, int32_t part = 129) {
    if (state().settingControls) return;
    MainEvent e;
    e.kind = MainEventKind::Control;
    e.control = which;
    e.value = value;
    e.part = part;
    e.when = eventClock();
    postMainEvent(e);
}

// A control's own repeated steps while the mouse holds an arrow or a page area: each is handed
// to the shell as its part (the shell moves the control by its own step), and the release ends
// the sequence. Keys and the wheel move the value as usual (part 129).
class ControlStepper : public QObject {
public:
    ControlStepper(QAbstractSlider *control, MainControl which)
        : QObject(control), control_(control), which_(which) {
        control->setTracking(false); // a thumb drag reports its value once, when released
        control->installEventFilter(this);
        QObject::connect(control, &QAbstractSlider::actionTriggered, this,
                         [this](int action) { step(action); });
    }
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::MouseButtonRelease && stepping_) {
            stepping_ = false;
            postControl(which_, control_->value(), 0);
        }
        return false;
    }

private:
    void step(int action) {
        int32_t part = 0;
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            part = 20;
            break;
        case QAbstractSlider::SliderSingleStepAdd:
            part = 21;
            break;
        case QAbstractSlider::SliderPageStepSub:
            part = 22;
            break;
        case QAbstractSlider::SliderPageStepAdd:
            part = 23;
            break;
        default:
            return;
        }
        if (state().settingControls || (QGuiApplication::mouseButtons() & Qt::LeftButton) == 0) return;
        control_->setSliderPosition(control_->value()); // the shell takes the step
        stepping_ = true;
        postControl(which_, control_->value(), part);
    }
    QAbstractSlider *control_;
    MainControl which_;
    bool stepping_ = false;
};

// Queues an event that carries nothing but its kind.
void postSimple(MainEventKind kind) {
    MainEvent e;
    e.kind = kind;
    e.when = eventClock();
    postMainEvent(e);
}

// A display's size and the part of it the window manager leaves to windows.
void watchScreen(QScreen *screen, QObject *watcher) {
    QObject::connect(screen, &QScreen::geometryChanged, watcher,
                     [](const QRect &) { postSimple(MainEventKind::Screen); });
    QObject::connect(screen, &QScreen::availableGeometryChanged, watcher,
                     [](const QRect &) { postSimple(MainEventKind::Screen); });
}

QMainWindow *loadWindow() {
    QUiLoader loader;
    QFile file(":/quorvel/ui/MainWindow.ui");
    QWidget *loaded = nullptr;
    if (file.open(QFile::ReadOnly)) loaded = loader.load(&file);
    auto *main = qobject_cast<QMainWindow *>(loaded);
    if (main == nullptr) {
        delete loaded;
        main = new QMainWindow;
        main->resize(800, 600);
    }
    return main;
}

void build() {
    MainWindowState &s = state();
    QMainWindow *w = loadWindow();
    s.window = w;
    // The menu bar, when the shell has described one; the window owns it from here on.
    if (QMenuBar *bar = menuBarWidget(); bar != nullptr) w->setMenuBar(bar);
    QWidget *content = w->centralWidget();
    if (content == nullptr) {
        content = new QWidget(w);
        w->setCentralWidget(content);
    }
    s.content = content;
    // The view and its bars keep room beside the drawer however small the window is made: the
    // window's own minimum follows from this one and the drawer's.
    content->setMinimumSize(kMinContentWidth, kMinContentHeight);
    s.view = content->findChild<QWidget *>("view_1");
    if (s.view == nullptr) s.view = new QWidget(content);
    s.view->setObjectName("view_1");
    s.view->setAttribute(Qt::WA_OpaquePaintEvent);
    s.view->setCursor(Qt::ArrowCursor);
    s.view->setAcceptDrops(true);
    s.hbar = new QScrollBar(Qt::Horizontal, content);
    s.vbar = new QScrollBar(Qt::Vertical, content);
    s.slider = new QSlider(Qt::Horizontal, content);
    s.slider->setTickPosition(QSlider::TicksBelow);
    s.slider->setTickInterval(100);
    s.watcher = new MainWatcher(w);
    if (QCoreApplication *app = QCoreApplication::instance(); app != nullptr)
        app->installEventFilter(new MenuKeys(w));
    if (QCoreApplication *app = QCoreApplication::instance(); app != nullptr)
        app->installEventFilter(new ProgressCancelKeys(w));
    w->installEventFilter(s.watcher);
    content->installEventFilter(s.watcher);
    s.view->installEventFilter(s.watcher);
    // The toolbar with its one button (its text and action come later), there before the window
    // is first laid out, so that the content's size holds from the start.
    auto *bar = new QToolBar(w);
    bar->setObjectName("toolbar");
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->toggleViewAction()->setVisible(false);
    w->addToolBar(Qt::TopToolBarArea, bar);
    bar->addAction(QStringLiteral(" "))->setObjectName("wind_150");
    s.feedback = std::make_unique<ViewFeedback>();
    fitFeedback();
    setWindowCanvas(s.feedback.get());
    w->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(s.hbar.data(), &QScrollBar::valueChanged, s.watcher,
                     [](int v) { postControl(MainControl::HorizontalBar, v); });
    QObject::connect(s.vbar.data(), &QScrollBar::valueChanged, s.watcher,
                     [](int v) { postControl(MainControl::VerticalBar, v); });
    QObject::connect(s.slider.data(), &QSlider::valueChanged, s.watcher,
                     [](int v) { postControl(MainControl::SectionSlider, v); });
    new ControlStepper(s.hbar.data(), MainControl::HorizontalBar);
    new ControlStepper(s.vbar.data(), MainControl::VerticalBar);
    new ControlStepper(s.slider.data(), MainControl::SectionSlider);
    // Going to the background and coming back to the front, and changes of the displays (their
    // size, what the window manager leaves to windows, one added or removed), for the pump. Only
    // on a display a person sees: elsewhere nobody switches programs, and the toolkit's own
    // activations would only add events to the queue.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
        app != nullptr && interactive()) {
        QObject::connect(
            app, &QGuiApplication::applicationStateChanged, s.watcher, [](Qt::ApplicationState now) {
                postSimple(now == Qt::ApplicationActive ? MainEventKind::Resume : MainEventKind::Suspend);
            });
        for (QScreen *screen : QGuiApplication::screens())
            watchScreen(screen, s.watcher);
        QObject::connect(app, &QGuiApplication::screenAdded, s.watcher,
                         [watcher = s.watcher](QScreen *screen) {
                             watchScreen(screen, watcher);
                             postSimple(MainEventKind::Screen);
                         });
        QObject::connect(app, &QGuiApplication::screenRemoved, s.watcher,
                         [](QScreen *) { postSimple(MainEventKind::Screen); });
        QObject::connect(app, &QGuiApplication::primaryScreenChanged, s.watcher,
                         [](QScreen *) { postSimple(MainEventKind::Screen); });
    }
    // The end of the desktop session asks the program to end as the quit command would (the 3D
    // view, while it holds the program in its own loop, hears it as its own quit key).
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()); app != nullptr)
        QObject::connect(app, &QGuiApplication::commitDataRequest, s.watcher, [](QSessionManager &) {
            if (quitGLViewLater()) return;
            MainEvent e;
            e.kind = MainEventKind::Quit;
            e.when = eventClock();
            postMainEvent(e);
        });
}

template <class Control> Control *controlOf(MainControl which) {
    MainWindowState &s = state();
    switch (which) {
    case MainControl::HorizontalBar:
        return qobject_cast<Control *>(s.hbar.data());
    case MainControl::VerticalBar:
        return qobject_cast<Control *>(s.vbar.data());
    case MainControl::SectionSlider:
        return qobject_cast<Control *>(s.slider.data());
    }
    return nullptr;
}

// True for a key a filtered field keeps from the menus' shortcuts: a key typed without the
// Control, Alt or Meta modifier that writes a character or moves in the text (its filter then
// takes it or hands it to the pump), but not Delete, which belongs to the menus unless the person
// is working in the field.
bool fieldKeepsKey(const QKeyEvent *e) {
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    switch (e->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
        return true;
    case Qt::Key_Delete:
        return false;
    default:
        break;
    }
    const QString text = e->text();
    return text.size() == 1 && text.at(0).isPrint();
}

// True for a key that edits or selects the text of a field the person is working in: select all,
// copy, cut, paste, undo and redo (when the field has something to undo or redo), Delete, and the
// moves of the insertion point and of the selection along the line.
bool textEditingKey(const QKeyEvent *e, const QLineEdit *field) {
    if (e->matches(QKeySequence::Undo)) return field->isUndoAvailable();
    if (e->matches(QKeySequence::Redo)) return field->isRedoAvailable();
    static constexpr QKeySequence::StandardKey kEditing[] = {
        QKeySequence::SelectAll,
        QKeySequence::Copy,
        QKeySequence::Cut,
        QKeySequence::Paste,
        QKeySequence::Delete,
        QKeySequence::MoveToNextChar,
        QKeySequence::MoveToPreviousChar,
        QKeySequence::MoveToNextWord,
        QKeySequence::MoveToPreviousWord,
        QKeySequence::MoveToStartOfLine,
        QKeySequence::MoveToEndOfLine,
        QKeySequence::SelectNextChar,
        QKeySequence::SelectPreviousChar,
        QKeySequence::SelectNextWord,
        QKeySequence::SelectPreviousWord,
        QKeySequence::SelectStartOfLine,
        QKeySequence::SelectEndOfLine,
        QKeySequence::DeleteEndOfWord,
        QKeySequence::DeleteStartOfWord,
    };
    for (const QKeySequence::StandardKey k : kEditing)
        if (e->matches(k)) return true;
    return e->key() == Qt::Key_Delete && e->modifiers() == Qt::NoModifier;
}

// The property that marks a text field with a key filter.
constexpr const char *kFilteredField = "quorvelFilteredField";

// Calls a text field's key filter before the field sees a key. While the program has put the
// keyboard into the field (the drawer follows the 3D cursor), the field does not claim the
// shortcuts of the menus (Delete, Ctrl+Z, Ctrl+C, Ctrl+V ...): they reach the menus. Once the
// person works in the field (clicked into it, reached it with Tab, typed into it), its
// text-editing keys are its own until it loses the focus or the program takes it back.
class FieldFilter : public QObject {
public:
    FieldFilter(FieldKeyFilter f, QLineEdit *field) : QObject(field), filter(std::move(f)), field_(field) {}
    bool eventFilter(QObject *, QEvent *event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            setFieldWork(field_, true);
            return false;
        case QEvent::FocusOut:
            if (static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
                setFieldWork(field_, false);
            return false;
        case QEvent::ShortcutOverride: {
            const auto *k = static_cast<QKeyEvent *>(event);
            if (fieldKeepsKey(k)) return false;
            if (editsField(k)) return false; // the field accepts it
            event->ignore();                 // not the field's: the shortcut goes to the menus
            return true;
        }
        case QEvent::KeyPress:
            break;
        default:
            return false;
        }
        const auto *k = static_cast<QKeyEvent *>(event);
        if (editsField(k)) return false;
        const int32_t c = characterOf(k);
        if (c == 0) return false;
        const QPointer<QLineEdit> self(field_);
        const bool in = filter(c);
        if (in && !self.isNull()) setFieldWork(self, true);
        // Return, Enter and Esc end the entry: the menus' keys (Ctrl+Z, Delete, Ctrl+C) are theirs
        // again until the person works in the field anew.
        if ((c == 13 || c == 3 || c == 27) && !self.isNull()) setFieldWork(self, false);
        // A key that moved the keyboard on to another filtered field (Tab) leaves the person
        // working there.
        if (auto *now = qobject_cast<QLineEdit *>(QApplication::focusWidget()); now != nullptr && now != self)
            if (now->property(kFilteredField).toBool()) setFieldWork(now, true);
        return !in;
    }
    FieldKeyFilter filter;

private:
    // A text-editing key of the field the person works in; while the mouse is over the view the
    // program holds the keys and they are the menus' (Ctrl+Z undoes the model, not the field).
    bool editsField(const QKeyEvent *k) const {
        if (!fieldWork(field_) || !textEditingKey(k, field_)) return false;
        const QWidget *view = state().view;
        return view == nullptr || !view->underMouse();
    }
    QLineEdit *field_;
};

// Lays the main window out now with its widgets in their final style (their sizes known), so that
// the content has its new size before the view is laid out in it.
void settleLayout() {
    QWidget *main = state().window;
    if (main == nullptr) return;
    main->ensurePolished();
    for (QWidget *w : main->findChildren<QWidget *>())
        w->ensurePolished();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (main->layout() != nullptr) main->layout()->activate();
}

QDockWidget *dockOf(WindowRef w) {
    if (w == nullptr || w->widget.isNull()) return nullptr;
    return qobject_cast<QDockWidget *>(w->widget->parentWidget());
}

} // namespace

QWidget *mainWindowWidget() {
    return state().window.data();
}

void ownByMainWindow(QWidget *window) {
    ownByWindow(window, state().window);
}

void ownByWindow(QWidget *window, QWidget *main) {
    if (window == nullptr || main == nullptr || window == main || !window->isWindow()) return;
    main->winId(); // the native windows exist from here on
    window->winId();
    QWindow *owner = main->windowHandle();
    QWindow *handle = window->windowHandle();
    if (owner != nullptr && handle != nullptr && handle->transientParent() != owner)
        handle->setTransientParent(owner);
}

void returnActivation() {
    QWidget *target = QApplication::activeModalWidget();
    if (target == nullptr || !target->isVisible()) target = state().window;
    if (target == nullptr || !target->isVisible()) return;
    target->activateWindow();
}

QWidget *dialogOwner() {
    QWidget *main = state().window;
    if (main != nullptr && main->isVisible()) return main;
    return QApplication::activeWindow();
}

namespace {
// A main window shown with a frame asked before it was framed is looked at now and then until the
// window manager's frame is there (its widths may come with no event of the window's own, and on
// a busy machine only seconds later), to be placed by the frame asked.
void lookForMainFrame(int looks) {
    constexpr int kInterval = 100, kLooks = 600; // ms, times
    MainWindowState &s = state();
    if (s.window.isNull()) return;
    QTimer::singleShot(kInterval, s.window.data(), [looks] {
        MainWindowState &st = state();
        if (st.window.isNull()) return;
        if (!st.placing) applyPendingFrame();
        if (st.pendingFrame && looks + 1 < kLooks && st.window->isVisible()) lookForMainFrame(looks + 1);
    });
}
} // namespace

void showMainWindow(const std::string &title, const std::optional<Rect> &frame) {
    MainWindowState &s = state();
    if (s.window.isNull()) build();
    s.window->setWindowTitle(QString::fromStdString(title));
    if (frame && !s.window->isVisible()) setMainWindowFrame(*frame);
    setMenusEnabled(s.menusOn);
    placeByProgram([&] { s.window->show(); });
    s.window->activateWindow();
    if (s.pendingFrame && interactive()) lookForMainFrame(0);
}

bool mainWindowExists() {
    return !state().window.isNull();
}

void setMainWindowVisible(bool visible) {
    MainWindowState &s = state();
    if (s.window.isNull()) return;
    if (!visible && s.window->isVisible()) s.hiddenFrame = s.window->frameGeometry();
    placeByProgram([&] { s.window->setVisible(visible); });
    if (visible) s.window->activateWindow();
}

bool mainWindowVisible() {
    return !state().window.isNull() && state().window->isVisible();
}

void destroyMainWindow() {
    MainWindowState &s = state();
    QWidget *w = s.window.data();
    if (w != nullptr && s.watcher != nullptr) {
        w->removeEventFilter(s.watcher);
        if (s.content) s.content->removeEventFilter(s.watcher);
        if (s.view) s.view->removeEventFilter(s.watcher);
    }
    s.window.clear();
    delete w;
    setWindowCanvas(nullptr);
    s = MainWindowState{};
    clearMainEvents();
}

void setMainWindowTitle(const std::string &title) {
    if (QWidget *w = state().window) w->setWindowTitle(QString::fromStdString(title));
}

bool mainWindowFrame(Rect *frame) {
    QWidget *w = state().window;
    if (w == nullptr || !w->isVisible()) return false;
    const QRect f = w->frameGeometry();
    *frame = Rect{clamp16(f.top()), clamp16(f.left()), clamp16(f.top() + f.height()),
                  clamp16(f.left() + f.width())};
    return true;
}

bool mainWindowStructure(Rect *frame) {
    const MainWindowState &s = state();
    if (mainWindowFrame(frame)) return true;
    if (s.window.isNull() || !s.hiddenFrame) return false;
    const QRect f = *s.hiddenFrame;
    *frame = Rect{clamp16(f.top()), clamp16(f.left()), clamp16(f.top() + f.height()),
                  clamp16(f.left() + f.width())};
    return true;
}

bool mainWindowFrameMargins(int32_t *left, int32_t *top, int32_t *right, int32_t *bottom) {
    const QWidget *w = state().window;
    if (w == nullptr) return false;
    // A hidden window keeps the frame widths the window manager last reported.
    const QRect outer = w->frameGeometry(), inner = w->geometry();
    if (outer == inner) return false;
    *left = inner.left() - outer.left();
    *top = inner.top() - outer.top();
    *right = outer.right() - inner.right();
    *bottom = outer.bottom() - inner.bottom();
    return true;
}

bool waitForMainWindowFrame(int ms) {
    const QPointer<QWidget> w = state().window;
    if (w == nullptr || !w->isVisible() || !interactive()) return false;
    QElapsedTimer waited;
    waited.start();
    while (!w.isNull() && !framed(w) && waited.elapsed() < ms)
        waitForEvents(10);
    applyPendingFrame();
    return !w.isNull() && framed(w);
}

bool mainWindowContent(Point *topLeft, int32_t *width, int32_t *height) {
    MainWindowState &s = state();
    if (s.window.isNull() || s.content.isNull()) return false;
    const QPoint g = s.content->mapToGlobal(QPoint(0, 0));
    *topLeft = Point{clamp16(g.y()), clamp16(g.x())};
    *width = s.content->width();
    *height = s.content->height();
    return true;
}

void placeMainWindow(Point topLeft, int32_t width, int32_t height) {
    MainWindowState &s = state();
    if (s.window.isNull() || s.content.isNull()) return;
    // This place, not one asked for earlier, is the window's; but the content asked where and as
    // large as it is (the view fitted to the window as it stands) changes nothing, and a frame
    // asked before the window was framed is still applied once it is.
    const QPoint at = s.content->mapToGlobal(QPoint(0, 0));
    if (at.x() != topLeft.h || at.y() != topLeft.v || s.content->width() != width ||
        s.content->height() != height)
        s.pendingFrame.clear();
    s.settingControls = true;
    // The frame and the bars around the content keep their sizes; but a bar may take another
    // height once the window is laid out at its new size (the toolbar, laid out late at start-up,
    // is 10 pixels taller until then), so the window is sized again by what the content then
    // lacks or has too much: the content gets the size asked for, the size that was stored, and
    // the window does not grow at each open and save.
    for (int pass = 0; pass < 2; ++pass) {
        const QSize extra = s.window->size() - s.content->size();
        const QSize wanted(std::max(1, width + extra.width()), std::max(1, height + extra.height()));
        if (wanted == s.window->size()) break;
        placeByProgram([&] { s.window->resize(wanted); });
    }
    const QPoint offset = s.content->mapTo(s.window.data(), QPoint(0, 0));
    // A content that stays where it is is only resized: the frame's offsets, which the window
    // manager may not have told yet, play no part then and the window cannot creep.
    const QPoint now = s.content->mapToGlobal(QPoint(0, 0));
    if (now.x() == topLeft.h && now.y() == topLeft.v) {
        s.settingControls = false;
        return;
    }
    moveWindowFrame(
        s.window,
        QPoint(topLeft.h - offset.x() - (s.window->geometry().x() - s.window->frameGeometry().x()),
               topLeft.v - offset.y() - (s.window->geometry().y() - s.window->frameGeometry().y())));
    s.settingControls = false;
}

void setMainWindowFrame(const Rect &frame) {
    MainWindowState &s = state();
    if (s.window.isNull()) return;
    // Not framed yet: the frame's widths are taken as none for now, and the bounds are asked again
    // once they are known (the window would otherwise grow by its frame at every start).
    s.pendingFrame.ask(s.window, frame);
    const QRect outer = s.window->frameGeometry(), inner = s.window->geometry();
    const int dw = outer.width() - inner.width(), dh = outer.height() - inner.height();
    placeByProgram([&] {
        s.window->resize(std::max(1, frame.right - frame.left - dw),
                         std::max(1, frame.bottom - frame.top - dh));
    });
    moveWindowFrame(s.window, QPoint(frame.left, frame.top));
}

Rect mainScreenBounds() {
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect g = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    return Rect{clamp16(g.top()), clamp16(g.left()), clamp16(g.bottom() + 1), clamp16(g.right() + 1)};
}

int16_t menuBarHeight() {
    return 0;
}

void setMenusEnabled(bool enabled) {
    MainWindowState &s = state();
    s.menusOn = enabled;
    auto *main = qobject_cast<QMainWindow *>(s.window.data());
    QMenuBar *bar = main != nullptr ? qobject_cast<QMenuBar *>(main->menuWidget()) : nullptr;
    if (bar == nullptr) return;
    for (QAction *menu : bar->actions())
        menu->setEnabled(enabled);
}

bool menusEnabled() {
    return state().menusOn;
}

void setMainControl(MainControl which, const Rect &bounds, int32_t value, int32_t minimum, int32_t maximum,
                    bool visible) {
    auto *c = controlOf<QAbstractSlider>(which);
    if (c == nullptr) return;
    MainWindowState &s = state();
    s.settingControls = true;
    c->setGeometry(toQRect(bounds));
    c->setRange(minimum, maximum);
    c->setValue(value);
    c->setVisible(visible);
    s.settingControls = false;
}

void setMainViewRect(const Rect &bounds) {
    MainWindowState &s = state();
    if (s.view.isNull()) return;
    s.settingControls = true;
    s.view->setGeometry(toQRect(bounds));
    if (s.overlay) s.overlay->setGeometry(s.view->geometry());
    fitFeedback();
    s.settingControls = false;
}

Canvas *mainViewFeedback() {
    fitFeedback();
    return state().feedback.get();
}

bool isMainViewFeedback(const Canvas &canvas) {
    return state().feedback != nullptr && &canvas == state().feedback.get();
}

void clearMainViewFeedback() {
    MainWindowState &s = state();
    if (!s.feedback || !s.feedback->drawn()) return;
    s.feedback->clear();
    if (s.view) s.view->update();
}

bool mainViewFeedbackDrawn() {
    return state().feedback != nullptr && state().feedback->drawn();
}

bool mainViewShownPixels(ImagePixels *image, int32_t *viewWidth, int32_t *viewHeight) {
    const MainWindowState &s = state();
    if (s.view.isNull() || s.pixels.isNull()) return false;
    QImage shown = s.pixels.copy();
    if (s.feedback) s.feedback->composeOnto(shown);
    *viewWidth = s.pixelsSize.width();
    *viewHeight = s.pixelsSize.height();
    *image = pixelsOf(shown);
    return true;
}

bool createViewOverlay() {
    MainWindowState &s = state();
    if (s.view.isNull()) return false;
    if (s.overlay.isNull()) {
        s.overlay = new ViewOverlay(s.view->parentWidget());
        s.overlay->setGeometry(s.view->geometry());
    }
    s.overlay->raise();
    s.overlay->show();
    return true;
}

void destroyViewOverlay() {
    MainWindowState &s = state();
    if (s.overlay.isNull()) return;
    delete s.overlay.data();
    if (s.view) s.view->update(); // shows the pixels painted last
}

bool viewOverlayExists() {
    return !state().overlay.isNull();
}

void clearViewOverlay(const Rect &r) {
    ViewOverlay *o = state().overlay;
    if (o == nullptr) return;
    QPainter p(&o->image());
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.fillRect(toQRect(r), Qt::transparent);
    p.end();
    o->update(toQRect(r));
}

void dashedLineOnViewOverlay(double h0, double v0, double h1, double v1) {
    ViewOverlay *o = state().overlay;
    if (o == nullptr || !std::isfinite(h0) || !std::isfinite(v0) || !std::isfinite(h1) || !std::isfinite(v1))
        return;
    QPainter p(&o->image());
    QPen pen(Qt::black, 1.0, Qt::CustomDashLine, Qt::FlatCap);
    pen.setDashPattern({4.0, 4.0}); // in line widths: 4 pixels on, 4 off
    pen.setDashOffset(0.0);
    p.setPen(pen);
    // Pixel centres, so that a horizontal or vertical line covers whole pixels.
    p.drawLine(QPointF(h0 + 0.5, v0 + 0.5), QPointF(h1 + 0.5, v1 + 0.5));
    p.end();
    o->update();
}

bool viewOverlayPixel(int h, int v, RGBColor *colour) {
    ViewOverlay *o = state().overlay;
    if (o == nullptr) return false;
    const QImage &image = o->image();
    // The first device pixel under the layer's pixel.
    const qreal ratio = image.devicePixelRatio();
    const int x = static_cast<int>(std::floor(h * ratio)), y = static_cast<int>(std::floor(v * ratio));
    if (h < 0 || v < 0 || x >= image.width() || y >= image.height()) return false;
    const QColor c = QColor::fromRgba(image.pixel(x, y));
    if (c.alpha() == 0) return false;
    *colour = RGBColor{static_cast<uint16_t>(c.red() * 0x101), static_cast<uint16_t>(c.green() * 0x101),
                       static_cast<uint16_t>(c.blue() * 0x101)};
    return true;
}

int32_t scrollBarThickness() {
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) return 15;
    return std::max(1, QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

void setMainViewPainter(MainViewPainter painter) {
    state().painter = std::move(painter);
    invalidateMainView();
}

void invalidateMainView() {
    MainWindowState &s = state();
    if (s.painting) return;
    ++s.generation;
    if (QWidget *v = s.view) v->update();
}

bool grabMainWindow(ImagePixels *image, int32_t *viewLeft, int32_t *viewTop, double *deviceRatio) {
    MainWindowState &s = state();
    if (s.window.isNull() || s.view.isNull()) return false;
    const QImage shot = s.window->grab().toImage();
    const QPoint corner = s.view->mapTo(s.window.data(), QPoint(0, 0));
    const qreal ratio = shot.devicePixelRatio();
    if (deviceRatio != nullptr) *deviceRatio = ratio;
    *viewLeft = static_cast<int32_t>(std::lround(corner.x() * ratio));
    *viewTop = static_cast<int32_t>(std::lround(corner.y() * ratio));
    *image = pixelsOf(shot);
    return true;
}

bool mainViewPixels(ImagePixels *image, int32_t *viewWidth, int32_t *viewHeight) {
    const MainWindowState &s = state();
    if (s.view.isNull() || s.pixels.isNull()) return false;
    const QImage &shot = s.pixels;
    *viewWidth = s.pixelsSize.width();
    *viewHeight = s.pixelsSize.height();
    *image = pixelsOf(shot);
    return true;
}

std::vector<std::string> mainMenuTitles() {
    std::vector<std::string> titles;
    auto *main = qobject_cast<QMainWindow *>(state().window.data());
    QMenuBar *bar = main != nullptr ? qobject_cast<QMenuBar *>(main->menuWidget()) : nullptr;
    if (bar == nullptr) return titles;
    for (QAction *menu : bar->actions())
        if (!menu->isSeparator())
            titles.push_back(
                QString(menu->text()).remove(QRegularExpression("&(?!&)")).replace("&&", "&").toStdString());
    return titles;
}

bool grabMainView(RasterCanvas &canvas) {
    MainWindowState &s = state();
    if (s.view.isNull()) return false;
    if (s.painter) s.painter(canvas);
    return true;
}

void setMainToolbarButton(const std::string &text, const std::string &tip, std::function<void()> clicked) {
    QWidget *main = state().window;
    QAction *button = main != nullptr ? main->findChild<QAction *>("wind_150") : nullptr;
    if (button == nullptr) return;
    button->setText(QString::fromStdString(text));
    button->setToolTip(QString::fromStdString(tip));
    QObject::disconnect(button, &QAction::triggered, nullptr, nullptr);
    QObject::connect(button, &QAction::triggered, button, [clicked = std::move(clicked)]() {
        if (clicked) clicked();
    });
}

bool dockWindow(WindowRef w) {
    auto *main = qobject_cast<QMainWindow *>(state().window.data());
    if (main == nullptr || w == nullptr || w->widget.isNull()) return false;
    auto *dock = new QDockWidget(w->widget->windowTitle(), main);
    dock->setObjectName(QString::fromStdString(w->name));
    dock->setFeatures(QDockWidget::DockWidgetClosable);
    dock->setAllowedAreas(Qt::RightDockWidgetArea);
    w->widget->setWindowFlags(Qt::Widget);
    dock->setWidget(w->widget);
    w->docked = true;
    main->addDockWidget(Qt::RightDockWidgetArea, dock);
    dock->hide();
    return true;
}

void setDockOpen(WindowRef w, bool open) {
    if (QDockWidget *dock = dockOf(w)) {
        dock->setVisible(open);
        if (open) w->widget->show();
        settleLayout(); // the content takes its new size at once, so that the view can be laid out for it
    }
}

bool dockOpen(WindowRef w) {
    const QDockWidget *dock = dockOf(w);
    return dock != nullptr && dock->isVisible();
}

void setFieldKeyFilter(WindowRef w, ControlID c, FieldKeyFilter filter) {
    auto *field = qobject_cast<QLineEdit *>(findControl(w, c));
    if (field == nullptr) return;
    field->installEventFilter(new FieldFilter(std::move(filter), field));
    field->setProperty(kFilteredField, true);
}

void focusField(WindowRef w, ControlID c) {
    auto *field = qobject_cast<QLineEdit *>(findControl(w, c));
    if (field == nullptr) return;
    setFieldWork(field, false);
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
}

void dropFieldFocus(WindowRef w) {
    if (w == nullptr || w->widget.isNull()) return;
    if (QWidget *focused = w->widget->focusWidget(); focused != nullptr) focused->clearFocus();
    if (QWidget *v = state().view; v != nullptr) v->setFocus(Qt::OtherFocusReason);
}

bool mainViewMouse(Point *mouse) {
    QWidget *v = state().view;
    if (v == nullptr) return false;
    if (inject::detail::injectedMouse(mouse)) return true;
    const QPoint p = v->mapFromGlobal(QCursor::pos());
    *mouse = Point{clamp16(p.y()), clamp16(p.x())};
    return true;
}

bool mainViewReleasePoint(uint32_t press, Point *where) {
    if (press == 0) return false;
    for (const auto &[p, at] : state().releases)
        if (p == press) {
            *where = at;
            return true;
        }
    return false;
}

bool mainViewButtonDown(Point *mouse) {
    QWidget *v = state().view;
    if (v == nullptr) return false;
    Point injected;
    if (inject::detail::injectedMouse(&injected)) return inject::detail::injectedButtonDown(mouse);
    mainViewMouse(mouse);
    return (QGuiApplication::mouseButtons() & Qt::LeftButton) != 0;
}

void setMainViewCursor(int32_t cursor) {
    QWidget *v = state().view;
    if (v == nullptr) return;
    constexpr int32_t kPointCursor = 13;
    const Qt::CursorShape shape = cursor < 0               ? Qt::WaitCursor
                                  : cursor == 0            ? Qt::ArrowCursor
                                  : cursor == kPointCursor ? Qt::PointingHandCursor
                                                           : Qt::CrossCursor;
    if (v->cursor().shape() != shape) v->setCursor(shape);
}

void postMainEvent(const MainEvent &event) {
    // Sizes reported one after the other while the window is dragged larger or smaller: only the
    // last counts, so the view is redrawn once for it instead of once for every step of the drag.
    if (event.kind == MainEventKind::Resized && !queue().empty() &&
        queue().back().kind == MainEventKind::Resized) {
        queue().back() = event;
        return;
    }
    // The steps of a drag of the window likewise make one move.
    if (event.kind == MainEventKind::Moved && !queue().empty() &&
        queue().back().kind == MainEventKind::Moved) {
        queue().back().dx += event.dx;
        queue().back().dy += event.dy;
        queue().back().when = event.when;
        return;
    }
    // Several changes of the displays at once make one.
    if (event.kind == MainEventKind::Screen && !queue().empty() &&
        queue().back().kind == MainEventKind::Screen)
        return;
    queue().push_back(event);
}

bool takeMainEvent(MainEvent *event, bool wait) {
    const auto take = [event]() {
        if (queue().empty()) return false;
        *event = queue().front();
        queue().pop_front();
        inject::detail::mainEventTaken(*event);
        return true;
    };
    const bool app = QCoreApplication::instance() != nullptr;
    if (app) QCoreApplication::processEvents(QEventLoop::AllEvents);
    const int steps = inject::pending();
    inject::applyDue();
    if (take()) return true;
    // A step or a key filter may have left the caller something of its own: no waiting then.
    if (!wait || !app || inject::pending() != steps) return false;
    // Sleeps in the window system until something happens (an idle window costs nothing); what
    // woke it may concern the caller without being an event here, so one wait is all.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    inject::applyDue();
    return take();
}

void clearMainEvents() {
    // A request to end the program (the close box, the end of the session) is kept: dropped with
    // the clicks and keys a tool throws away when it starts, it would never be answered.
    std::deque<MainEvent> kept;
    for (const MainEvent &e : queue())
        if (e.kind == MainEventKind::Close || e.kind == MainEventKind::Quit) kept.push_back(e);
    queue().swap(kept);
    inject::detail::mainEventsCleared();
}

bool mainEventQueued() {
    return !queue().empty();
}

uint32_t eventClock() {
    return static_cast<uint32_t>(clock().elapsed());
}

uint32_t doubleClickTime() {
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) return 500;
    return static_cast<uint32_t>(std::max(1, QGuiApplication::styleHints()->mouseDoubleClickInterval()));
}

} // namespace platform
