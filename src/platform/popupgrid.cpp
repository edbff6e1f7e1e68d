// Grid pop-ups on Qt: an event filter on the QComboBox opens a QMenu holding one widget that the
// grid paints, in place of the combo box's own list.
#include "platform/popupgrid.h"

#include "platform/canvas.h"
#include "platform/menugridview_internal.h"
#include "platform/windows_internal.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QWidgetAction>

#include <algorithm>
#include <memory>

namespace platform {

namespace {

// The drawing of an open grid pop-up: a chosen item becomes the combo box's current one.
class PopupGridWidget : public MenuGridView {
public:
    PopupGridWidget(QComboBox *combo, std::shared_ptr<MenuGrid> grid, QWidget *parent)
        : MenuGridView(grid->width, grid->height, parent), combo_(combo), grid_(std::move(grid)) {}

protected:
    const MenuGrid *grid() const override { return grid_.get(); }
    bool chooseItem(int32_t item) override {
        if (combo_.isNull() || item < 1 || item > combo_->count()) return false;
        QPointer<QComboBox> combo = combo_;
        // The grid closes before the choice is told, as a list closes before its item is taken.
        closeMenus();
        if (combo.isNull()) return false;
        combo->setCurrentIndex(item - 1);
        Q_EMIT combo->activated(item - 1);
        return true;
    }

private:
    QPointer<QComboBox> combo_;
    std::shared_ptr<MenuGrid> grid_;
};

// Kept on the combo box: its grid, and the grid while it is open.
class PopupGridFilter : public QObject {
public:
    PopupGridFilter(QComboBox *combo, MenuGrid grid)
        : QObject(combo), combo_(combo), grid_(std::make_shared<MenuGrid>(std::move(grid))) {
        setObjectName(kName);
    }
    // Found among the combo box's children by this name (the class has no meta-object of its own).
    static constexpr const char *kName = "quorvel-popup-grid";
    void setGrid(MenuGrid grid) { grid_ = std::make_shared<MenuGrid>(std::move(grid)); }
    PopupGridWidget *shown() const {
        return menu_.isNull() || !menu_->isVisible() ? nullptr : widget_.data();
    }
    bool open() {
        if (combo_.isNull() || !combo_->isEnabled() || shown() != nullptr) return false;
        if (!menu_.isNull()) menu_->deleteLater();
        auto *menu = new QMenu(combo_);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        auto *action = new QWidgetAction(menu);
        auto *widget = new PopupGridWidget(combo_, grid_, menu);
        action->setDefaultWidget(widget);
        menu->addAction(action);
        menu_ = menu;
        widget_ = widget;
        // Below the pop-up, so that the release of the press that opened it chooses nothing;
        // the grid moves itself up or left to stay on the screen.
        QPoint where = combo_->mapToGlobal(QPoint(0, combo_->height()));
        if (grid_->place && combo_->screen() != nullptr) {
            const QRect free = combo_->screen()->availableGeometry();
            const Rect screen{static_cast<int16_t>(free.top()), static_cast<int16_t>(free.left()),
                              static_cast<int16_t>(free.bottom() + 1),
                              static_cast<int16_t>(free.right() + 1)};
            const QSize size = menu->sizeHint();
            const QSize extra(std::max(0, size.width() - grid_->width),
                              std::max(0, size.height() - grid_->height));
            Rect r = grid_->place(Point{static_cast<int16_t>(where.y()), static_cast<int16_t>(where.x())},
                                  Rect{screen.top, screen.left,
                                       static_cast<int16_t>(screen.bottom - extra.height()),
                                       static_cast<int16_t>(screen.right - extra.width())});
            where = QPoint(r.left, r.top);
        }
        menu->popup(where);
        return true;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched != combo_.data()) return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton) return false;
            open();
            return true;
        case QEvent::KeyPress: {
            const auto *k = static_cast<QKeyEvent *>(event);
            const bool opens = k->key() == Qt::Key_Space || k->key() == Qt::Key_F4 ||
                               ((k->key() == Qt::Key_Down || k->key() == Qt::Key_Up) &&
                                (k->modifiers() & Qt::AltModifier) != 0);
            if (!opens) return false;
            open();
            return true;
        }
        default:
            return false;
        }
    }

private:
    QPointer<QComboBox> combo_;
    std::shared_ptr<MenuGrid> grid_;
    QPointer<QMenu> menu_;
    QPointer<PopupGridWidget> widget_;
};

PopupGridFilter *filterOf(WindowRef w, ControlID c) {
    auto *combo = qobject_cast<QComboBox *>(findControl(w, c));
    if (combo == nullptr) return nullptr;
    return static_cast<PopupGridFilter *>(
        combo->findChild<QObject *>(QString::fromLatin1(PopupGridFilter::kName), Qt::FindDirectChildrenOnly));
}

} // namespace

void setPopupGrid(WindowRef w, ControlID c, MenuGrid grid) {
    auto *combo = qobject_cast<QComboBox *>(findControl(w, c));
    if (combo == nullptr) return;
    if (PopupGridFilter *f = filterOf(w, c)) {
        f->setGrid(std::move(grid));
        return;
    }
    combo->installEventFilter(new PopupGridFilter(combo, std::move(grid)));
}

bool popupIsGrid(WindowRef w, ControlID c) {
    return filterOf(w, c) != nullptr;
}

bool openPopupGrid(WindowRef w, ControlID c) {
    PopupGridFilter *f = filterOf(w, c);
    return f != nullptr && f->open();
}

int32_t userMoveInPopupGrid(WindowRef w, ControlID c, Point where) {
    PopupGridFilter *f = filterOf(w, c);
    PopupGridWidget *g = f == nullptr ? nullptr : f->shown();
    return g == nullptr ? 0 : g->moveTo(where);
}

bool userReleaseInPopupGrid(WindowRef w, ControlID c, Point where) {
    PopupGridFilter *f = filterOf(w, c);
    PopupGridWidget *g = f == nullptr ? nullptr : f->shown();
    return g != nullptr && g->chooseAt(where);
}

bool drawShownPopupGrid(WindowRef w, ControlID c, Canvas &canvas) {
    PopupGridFilter *f = filterOf(w, c);
    PopupGridWidget *g = f == nullptr ? nullptr : f->shown();
    if (g == nullptr) return false;
    g->draw(canvas);
    return true;
}

} // namespace platform
