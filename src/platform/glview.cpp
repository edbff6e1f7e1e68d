// The OpenGL view window on Qt: a QMainWindow with one menu around a QOpenGLWidget whose surface
// asks for a compatibility-profile context, so that the viewer's fixed-function drawing runs on
// the system's OpenGL.
#include "platform/glview.h"

#include "platform/application.h"
#include "platform/mainwindow.h"
#include "platform/windows.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOffscreenSurface>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QSurfaceFormat>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include <dlfcn.h>
#include <link.h>

namespace platform {

class GLSurface;

struct GLViewRecord {
    QPointer<QMainWindow> window;
    GLSurface *surface = nullptr;
    GLViewHandler handler;
    std::vector<std::pair<uint32_t, QAction *>> actions;
    QEventLoop *loop = nullptr;
    bool quitRequested = false;
    bool initialised = false;
};

namespace {

// The view windows made and not yet disposed of.
std::vector<GLViewRecord *> liveViews;

void deliver(GLViewRecord *r, const GLViewEvent &e) {
    if (r != nullptr && r->handler) r->handler(r, e);
}

GLViewEvent eventOf(GLViewEventKind kind) {
    GLViewEvent e;
    e.kind = kind;
    return e;
}

int32_t buttonOf(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 3;
    default:
        return 4;
    }
}

// Keeps the OpenGL driver loaded for the life of the process once a context was made: the system
// library would unload it at exit, which leaves the leak checker of test builds unable to tell the
// driver's process-lifetime caches from leaks.
void pinDriver() {
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *) {
            if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, "_dri.so") != nullptr)
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

} // namespace

// The drawing surface: the viewer draws with its own context into a frame buffer of the
// surface's size, and the widget shows the finished frame. This works alike on a desktop, under a
// virtual display and on the offscreen platform of tests, and the frame last drawn can always be
// read back.
class GLSurface : public QWidget {
public:
    GLSurface(GLViewRecord *r, QWidget *parent) : QWidget(parent), record_(r) {
        setFocusPolicy(Qt::StrongFocus);
        setMouseTracking(false);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    ~GLSurface() override {
        if (context_ && context_->makeCurrent(surface_.get())) {
            fbo_.reset();
            context_->doneCurrent();
        }
    }
    void forget() { record_ = nullptr; }
    bool valid() const { return context_ && context_->isValid() && fbo_ && fbo_->isValid(); }

    // Creates the context once; then makes it current with a frame buffer of the widget's size.
    bool makeCurrent() {
        if (failed_) return false;
        if (!context_) {
            QSurfaceFormat f;
            f.setRenderableType(QSurfaceFormat::OpenGL);
            f.setProfile(QSurfaceFormat::CompatibilityProfile);
            f.setVersion(2, 1);
            f.setDepthBufferSize(16);
            f.setSwapInterval(1);
            context_ = std::make_unique<QOpenGLContext>();
            context_->setFormat(f);
            surface_ = std::make_unique<QOffscreenSurface>();
            surface_->setFormat(f);
            surface_->create();
            if (!context_->create()) {
                failed_ = true;
                return false;
            }
            pinDriver();
        }
        if (!context_->makeCurrent(surface_.get())) return false;
        const QSize size = pixelSize();
        if (!fbo_ || fbo_->size() != size) {
            fbo_ = std::make_unique<QOpenGLFramebufferObject>(size, QOpenGLFramebufferObject::Depth);
            if (!fbo_->isValid()) {
                fbo_.reset();
                failed_ = true;
                return false;
            }
        }
        if (!fbo_->bind()) return false;
        // Binding a context to its surface may reset the viewport to the surface's size; the
        // drawing always covers the frame buffer.
        context_->functions()->glViewport(0, 0, size.width(), size.height());
        return true;
    }
    void doneCurrent() {
        if (context_) context_->doneCurrent();
    }
    QSize pixelSize() const {
        const qreal dpr = devicePixelRatioF();
        return QSize(std::max(1, int(std::lround(width() * dpr))),
                     std::max(1, int(std::lround(height() * dpr))));
    }
    // Draws a frame into the frame buffer and keeps it for showing.
    void render() {
        dirty_ = false;
        if (!initialised() || !makeCurrent()) return;
        deliver(record_, eventOf(GLViewEventKind::Draw));
        if (valid()) {
            context_->functions()->glFlush();
            frame_ = fbo_->toImage();
        }
        doneCurrent();
    }
    void markDirty() {
        dirty_ = true;
        update();
    }
    // Builds the context on the first showing and tells the viewer.
    void initialise() {
        if (record_ == nullptr || record_->initialised || failed_) return;
        if (!makeCurrent()) return;
        record_->initialised = true;
        if (QWindow *w = window()->windowHandle())
            QObject::connect(w, &QWindow::screenChanged, this, [this](QScreen *) {
                deliver(record_, eventOf(GLViewEventKind::DisplayChanged));
            });
        deliver(record_, eventOf(GLViewEventKind::Shown));
        doneCurrent();
        markDirty();
    }
    bool initialised() const { return record_ != nullptr && record_->initialised; }
    bool failed() const { return failed_; }

protected:
    void showEvent(QShowEvent *) override { initialise(); }
    void resizeEvent(QResizeEvent *) override {
        if (!initialised() || !makeCurrent()) return;
        deliver(record_, eventOf(GLViewEventKind::Resized));
        doneCurrent();
        markDirty();
    }
    void paintEvent(QPaintEvent *) override {
        if (dirty_ || frame_.size() != pixelSize()) render();
        QPainter p(this);
        if (frame_.isNull())
            p.fillRect(rect(), Qt::black);
        else
            p.drawImage(rect(), frame_);
    }
    void mousePressEvent(QMouseEvent *e) override {
        GLViewEvent ev = eventOf(GLViewEventKind::MouseDown);
        ev.button = buttonOf(e->button());
        ev.x = static_cast<float>(e->position().x());
        ev.y = static_cast<float>(e->position().y());
        ev.control = (e->modifiers() & Qt::ControlModifier) != 0;
        ev.option = (e->modifiers() & Qt::AltModifier) != 0;
        deliver(record_, ev);
    }
    void mouseMoveEvent(QMouseEvent *e) override {
        GLViewEvent ev = eventOf(GLViewEventKind::MouseDragged);
        ev.x = static_cast<float>(e->position().x());
        ev.y = static_cast<float>(e->position().y());
        deliver(record_, ev);
    }
    void mouseReleaseEvent(QMouseEvent *e) override {
        GLViewEvent ev = eventOf(GLViewEventKind::MouseUp);
        ev.button = buttonOf(e->button());
        ev.x = static_cast<float>(e->position().x());
        ev.y = static_cast<float>(e->position().y());
        deliver(record_, ev);
    }
    void wheelEvent(QWheelEvent *e) override {
        // One notch is 120 eighths of a degree; high-resolution wheels give parts of a notch, which
        // are kept until they add up to a whole step.
        wheelRest_ += e->angleDelta().y();
        const int steps = wheelRest_ / 120;
        wheelRest_ -= steps * 120;
        if (steps == 0) return;
        GLViewEvent ev = eventOf(GLViewEventKind::Wheel);
        ev.wheelDelta = steps;
        deliver(record_, ev);
    }
    void keyPressEvent(QKeyEvent *e) override {
        // The main window's menus, and their quit key, are hidden with it while the view shows:
        // the view hears that key itself.
        if (e->matches(QKeySequence::Quit)) {
            deliver(record_, eventOf(GLViewEventKind::Quit));
            return;
        }
        GLViewEvent ev = eventOf(GLViewEventKind::Key);
        ev.character = e->key() == Qt::Key_Escape   ? 27
                       : e->key() == Qt::Key_Return ? 13
                       : e->text().isEmpty()        ? 0
                                                    : static_cast<int32_t>(e->text().at(0).unicode());
        deliver(record_, ev);
    }

private:
    GLViewRecord *record_;
    int wheelRest_ = 0;
    bool dirty_ = true;
    bool failed_ = false;
    std::unique_ptr<QOpenGLContext> context_;
    std::unique_ptr<QOffscreenSurface> surface_;
    std::unique_ptr<QOpenGLFramebufferObject> fbo_;
    QImage frame_;
};

namespace {

class GLMainWindow : public QMainWindow {
public:
    explicit GLMainWindow(GLViewRecord *r) : record_(r) {}
    void forget() { record_ = nullptr; }

protected:
    void closeEvent(QCloseEvent *e) override {
        // The viewer decides: it hides and disposes of the window itself.
        e->ignore();
        deliver(record_, eventOf(GLViewEventKind::Close));
    }

private:
    GLViewRecord *record_;
};

} // namespace

bool glViewsAvailable(std::string *why) {
    if (!windowsAvailable()) {
        if (why != nullptr) *why = "no window system (headless application)";
        return false;
    }
    QOpenGLContext probe;
    QSurfaceFormat f;
    f.setProfile(QSurfaceFormat::CompatibilityProfile);
    probe.setFormat(f);
    if (!probe.create()) {
        if (why != nullptr) *why = "no OpenGL context can be made on this display";
        return false;
    }
    pinDriver();
    return true;
}

GLViewRef createGLView(const std::string &title, const std::string &menuTitle,
                       const std::vector<GLMenuItem> &menu, OSErr *status) {
    if (status != nullptr) *status = noErr;
    if (!windowsAvailable()) {
        if (status != nullptr) *status = paramErr;
        return nullptr;
    }
    auto *r = new GLViewRecord;
    auto *win = new GLMainWindow(r);
    win->setAttribute(Qt::WA_DeleteOnClose, false);
    win->setWindowTitle(QString::fromStdString(title));
    QMenu *m = win->menuBar()->addMenu(QString::fromStdString(menuTitle));
    for (const GLMenuItem &item : menu) {
        if (item.command == 0) {
            m->addSeparator();
            continue;
        }
        QAction *a = m->addAction(QString::fromStdString(item.text));
        a->setCheckable(item.toggle);
        a->setChecked(false);
        const uint32_t code = item.command;
        QObject::connect(a, &QAction::triggered, win, [r, code, a](bool) {
            // The check mark follows the viewer's state, not the click.
            if (a->isCheckable()) a->setChecked(!a->isChecked());
            GLViewEvent ev = eventOf(GLViewEventKind::Command);
            ev.command = code;
            deliver(r, ev);
        });
        r->actions.emplace_back(code, a);
    }
    r->surface = new GLSurface(r, win);
    win->setCentralWidget(r->surface);
    win->resize(640, 480);
    r->window = win;
    liveViews.push_back(r);
    return r;
}

void setGLViewHandler(GLViewRef w, GLViewHandler handler) {
    if (w != nullptr) w->handler = std::move(handler);
}

void disposeGLView(GLViewRef w) {
    if (w == nullptr) return;
    liveViews.erase(std::remove(liveViews.begin(), liveViews.end(), w), liveViews.end());
    if (w->loop != nullptr) w->loop->quit();
    if (w->surface != nullptr) w->surface->forget();
    if (w->window) {
        static_cast<GLMainWindow *>(w->window.data())->forget();
        w->window->hide();
        w->window->deleteLater();
        // Let the deferred deletion run now, so that the context is gone when this returns.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    delete w;
}

bool showGLView(GLViewRef w) {
    if (w == nullptr || !w->window) return false;
    w->window->show();
    w->window->raise();
    QCoreApplication::processEvents();
    // The surface makes its context when it is first shown.
    w->surface->initialise();
    return glViewHasContext(w);
}

void hideGLView(GLViewRef w) {
    if (w != nullptr && w->window) w->window->hide();
}

bool glViewVisible(GLViewRef w) {
    return w != nullptr && w->window && w->window->isVisible();
}

void selectGLView(GLViewRef w) {
    if (w == nullptr || !w->window) return;
    w->window->raise();
    w->window->activateWindow();
    w->surface->setFocus();
}

Rect glViewBounds(GLViewRef w) {
    if (w == nullptr || !w->window) return Rect{0, 0, 0, 0};
    const QRect g = w->window->frameGeometry();
    return Rect{static_cast<int16_t>(g.top()), static_cast<int16_t>(g.left()),
                static_cast<int16_t>(g.top() + g.height()), static_cast<int16_t>(g.left() + g.width())};
}

void setGLViewBounds(GLViewRef w, const Rect &frame) {
    if (w == nullptr || !w->window) return;
    const QRect g = w->window->frameGeometry();
    const QRect inner = w->window->geometry();
    int extraW = g.width() - inner.width();
    int extraH = g.height() - inner.height();
    // A window not framed yet (not shown) gets the frame the window manager puts round the main
    // window; without it the frame to come would be added to the size asked for.
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    if (g == inner && mainWindowFrameMargins(&left, &top, &right, &bottom)) {
        extraW = left + right;
        extraH = top + bottom;
    }
    // The position of a top-level window is that of its frame.
    w->window->move(frame.left, frame.top);
    w->window->resize(std::max(64, frame.right - frame.left - extraW),
                      std::max(64, frame.bottom - frame.top - extraH));
}

Rect glViewPortBounds(GLViewRef w) {
    if (w == nullptr || w->surface == nullptr) return Rect{0, 0, 0, 0};
    const qreal dpr = w->surface->devicePixelRatioF();
    return Rect{0, 0, static_cast<int16_t>(std::lround(w->surface->height() * dpr)),
                static_cast<int16_t>(std::lround(w->surface->width() * dpr))};
}

void resizeGLView(GLViewRef w, int32_t width, int32_t height) {
    if (w == nullptr || !w->window || w->surface == nullptr) return;
    const QSize extra = w->window->size() - w->surface->size();
    w->window->resize(width + extra.width(), height + extra.height());
    QCoreApplication::processEvents();
}

bool glViewHasContext(GLViewRef w) {
    return w != nullptr && w->surface != nullptr && w->initialised && w->surface->valid();
}

bool makeGLViewCurrent(GLViewRef w) {
    return w != nullptr && w->surface != nullptr && w->initialised && w->surface->makeCurrent();
}

void doneGLViewCurrent(GLViewRef w) {
    if (glViewHasContext(w)) w->surface->doneCurrent();
}

void invalidateGLView(GLViewRef w) {
    if (w != nullptr && w->surface != nullptr) w->surface->markDirty();
}

void redrawGLView(GLViewRef w) {
    if (w == nullptr || w->surface == nullptr) return;
    w->surface->render();
    w->surface->update();
}

void sendGLViewEvent(GLViewRef w, const GLViewEvent &event) {
    if (event.kind == GLViewEventKind::Draw) {
        redrawGLView(w);
        return;
    }
    deliver(w, event);
}

void setGLMenuChecked(GLViewRef w, uint32_t command, bool checked) {
    if (w == nullptr) return;
    for (auto &[code, action] : w->actions)
        if (code == command) {
            action->setChecked(checked);
            return;
        }
}

bool glMenuChecked(GLViewRef w, uint32_t command) {
    if (w == nullptr) return false;
    for (auto &[code, action] : w->actions)
        if (code == command) return action->isChecked();
    return false;
}

bool glMenuCheckable(GLViewRef w, uint32_t command) {
    if (w == nullptr) return false;
    for (auto &[code, action] : w->actions)
        if (code == command) return action->isCheckable();
    return false;
}

namespace {
int liveTimers = 0;
} // namespace

void runGLViewLoop(GLViewRef w) {
    if (w == nullptr || w->loop != nullptr) return;
    if (!interactive() && liveTimers == 0) {
        // Nobody can answer and nothing is scheduled: the window is closed instead of waiting.
        deliver(w, eventOf(GLViewEventKind::Close));
        if (!w->quitRequested) return;
    }
    if (w->quitRequested) {
        w->quitRequested = false;
        return;
    }
    QEventLoop loop;
    w->loop = &loop;
    QPointer<QMainWindow> alive = w->window;
    loop.exec();
    // The window may have been disposed from inside the loop (its record with it).
    if (alive) {
        w->loop = nullptr;
        w->quitRequested = false;
    }
}

void quitGLViewLoop(GLViewRef w) {
    if (w == nullptr) return;
    if (w->loop != nullptr)
        w->loop->quit();
    else
        w->quitRequested = true;
}

bool inGLViewLoop(GLViewRef w) {
    return w != nullptr && w->loop != nullptr;
}

bool quitGLViewLater() {
    for (GLViewRecord *r : liveViews) {
        // A view closed already (hidden until its loop has ended) hears nothing more.
        if (!r->window || !r->window->isVisible()) continue;
        // Tied to the window: nothing arrives once it is gone.
        QTimer::singleShot(0, r->window.data(), [r] { deliver(r, eventOf(GLViewEventKind::Quit)); });
        return true;
    }
    return false;
}

struct TimerRecord {
    std::unique_ptr<QTimer> first;
    std::unique_ptr<QTimer> repeat;
    std::function<void()> tick;
};

// The timer whose tick is running: the only one that may be removing itself.
static TimerRecord *ticking = nullptr;

static void runTick(TimerRecord *t) {
    TimerRecord *outer = ticking;
    ticking = t;
    t->tick();
    ticking = outer;
}

TimerRef installTimer(int32_t firstMs, int32_t intervalMs, std::function<void()> tick) {
    auto *t = new TimerRecord;
    ++liveTimers;
    t->tick = std::move(tick);
    t->repeat = std::make_unique<QTimer>();
    t->repeat->setInterval(std::max(1, intervalMs));
    QObject::connect(t->repeat.get(), &QTimer::timeout, [t] { runTick(t); });
    t->first = std::make_unique<QTimer>();
    t->first->setSingleShot(true);
    QObject::connect(t->first.get(), &QTimer::timeout, [t] {
        t->repeat->start();
        runTick(t);
    });
    t->first->start(std::max(0, firstMs));
    return t;
}

void removeTimer(TimerRef t) {
    if (t == nullptr) return;
    t->first->stop();
    t->repeat->stop();
    --liveTimers;
    // A tick removing its own timer: freed once control is back in the loop. Any other is freed
    // now, so that none is left behind when no loop runs again.
    if (t == ticking)
        QTimer::singleShot(0, [t] { delete t; });
    else
        delete t;
}

bool renderGlyphBitmaps(const FontSpec &face, const std::vector<char32_t> &characters,
                        std::vector<GlyphBitmap> *glyphs) {
    if (glyphs == nullptr || QCoreApplication::instance() == nullptr) return false;
    loadFonts();
    QFont font(QString::fromUtf8(fontFamily(face.font)));
    font.setPixelSize(std::max<int>(1, face.size));
    font.setBold((face.style & kBold) != 0);
    font.setStyleStrategy(QFont::NoAntialias);
    const QFontMetricsF fm(font);
    glyphs->assign(characters.size(), GlyphBitmap{});
    for (std::size_t code = 0; code < characters.size(); ++code) {
        const char32_t u = characters[code];
        if (u < 32) continue;
        const QString s = QString::fromUcs4(&u, 1);
        const QRectF br = fm.boundingRect(s);
        GlyphBitmap &g = (*glyphs)[code];
        g.advance = static_cast<float>(fm.horizontalAdvance(s));
        const int left = static_cast<int>(std::floor(br.left()));
        const int top = static_cast<int>(std::floor(br.top()));
        const int w = static_cast<int>(std::ceil(br.right())) - left + 1;
        const int h = static_cast<int>(std::ceil(br.bottom())) - top + 1;
        if (w <= 0 || h <= 0 || br.isEmpty()) continue;
        QImage img(w, h, QImage::Format_Grayscale8);
        img.fill(0);
        {
            QPainter p(&img);
            p.setFont(font);
            p.setPen(Qt::white);
            p.drawText(QPointF(-left, -top), s);
        }
        const int rowBytes = (w + 7) / 8;
        g.width = w;
        g.height = h;
        g.xorig = static_cast<float>(-left);
        g.yorig = static_cast<float>(h + top); // rows below the baseline
        g.bits.assign(static_cast<std::size_t>(rowBytes * h), 0);
        for (int y = 0; y < h; ++y) {
            const uchar *line = img.constScanLine(h - 1 - y);
            for (int x = 0; x < w; ++x)
                if (line[x] >= 128)
                    g.bits[static_cast<std::size_t>(y * rowBytes + x / 8)] |=
                        static_cast<uint8_t>(0x80 >> (x % 8));
        }
    }
    return true;
}

bool copyImageToClipboard(const ImagePixels &image) {
    if (QGuiApplication::clipboard() == nullptr || !imageDrawable(&image)) return false;
    QImage img(image.width, image.height, QImage::Format_RGB32);
    for (int v = 0; v < image.height; ++v)
        for (int h = 0; h < image.width; ++h) {
            const RGBColor c = image.at(h, v);
            img.setPixel(h, v, qRgb(c.red >> 8, c.green >> 8, c.blue >> 8));
        }
    QGuiApplication::clipboard()->setImage(img);
    return true;
}

} // namespace platform
