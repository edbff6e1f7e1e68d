// The drawing of an open grid menu, shared by the menu bar's grid menus and the dialogs' grid
// pop-ups: painted by its grid, the mouse tracked over it with the item under it highlighted; a
// release of the left button over an item chooses it, as the owner says (chooseItem).
#pragma once

#include "platform/canvas.h"
#include "platform/menubar.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cstdint>

namespace platform {

class MenuGridView : public QWidget {
public:
    MenuGridView(int32_t width, int32_t height, QWidget *parent) : QWidget(parent) {
        setFixedSize(width, height);
        setMouseTracking(true);
    }
    int32_t hot() const { return hot_; }
    Rect bounds() const { return Rect{0, 0, static_cast<int16_t>(height()), static_cast<int16_t>(width())}; }
    void draw(Canvas &canvas) const {
        if (const MenuGrid *g = grid(); g != nullptr && g->draw) g->draw(canvas, bounds(), hot_);
    }
    // The mouse at where: the item under it is highlighted (0 for none); returns it.
    int32_t moveTo(Point where) {
        const MenuGrid *g = grid();
        if (g == nullptr || !g->choose) return 0;
        const int32_t item = g->choose(bounds(), where, hot_);
        if (item != hot_) {
            hot_ = item;
            update();
        }
        return hot_;
    }
    // The button released at where: true when an item there was chosen.
    bool chooseAt(Point where) { return chooseItem(moveTo(where)); }

protected:
    // The grid that draws and hit-tests; null when there is none (any more).
    virtual const MenuGrid *grid() const = 0;
    // Chooses item (1-based, 0 for none): false when it cannot be chosen. An owner that takes it
    // calls closeMenus first.
    virtual bool chooseItem(int32_t item) = 0;
    // The menus holding the drawing close, as a list closes before its item is taken.
    void closeMenus() {
        for (QWidget *w = parentWidget(); w != nullptr; w = w->parentWidget())
            if (auto *q = qobject_cast<QMenu *>(w)) q->hide();
        hot_ = 0;
    }

    void paintEvent(QPaintEvent *) override {
        RasterCanvas canvas(width(), height(), RGBColor{0xFFFF, 0xFFFF, 0xFFFF}, devicePixelRatioF());
        draw(canvas);
        QPainter painter(this);
        painter.drawImage(0, 0, rasterImage(canvas));
    }
    void mouseMoveEvent(QMouseEvent *e) override { moveTo(pointOf(e)); }
    void mouseReleaseEvent(QMouseEvent *e) override {
        if (e->button() == Qt::LeftButton) chooseAt(pointOf(e));
    }
    void leaveEvent(QEvent *) override {
        if (hot_ != 0) {
            hot_ = 0;
            update();
        }
    }

private:
    static Point pointOf(const QMouseEvent *e) {
        const QPoint at = e->position().toPoint();
        return Point{static_cast<int16_t>(std::clamp(at.y(), -32768, 32767)),
                     static_cast<int16_t>(std::clamp(at.x(), -32768, 32767))};
    }
    int32_t hot_ = 0;
};

} // namespace platform
