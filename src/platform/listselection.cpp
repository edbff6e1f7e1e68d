// Lists of several selected items, items shown inactive, and the width limits of list columns.
#include "platform/listselection.h"

#include "platform/windows_internal.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPoint>
#include <QVariant>
#include <QSignalBlocker>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTreeView>

#include <algorithm>
#include <unordered_map>

namespace platform {

namespace {

// Gives null unless the control is an item view that has both a model and a selection model, so
// callers test this one result and then use either without a check of their own.
QAbstractItemView *listView(WindowRef w, ControlID c) {
    auto *view = qobject_cast<QAbstractItemView *>(findControl(w, c));
    return view != nullptr && view->model() != nullptr && view->selectionModel() != nullptr ? view : nullptr;
}

// A null view gives a null header, because the casts of null fail: callers may pass the result of
// listView() untested. A view that is neither a tree nor a table has no column header here and
// gives null too.
QHeaderView *columnHeader(QAbstractItemView *view) {
    if (auto *tree = qobject_cast<QTreeView *>(view)) return tree->header();
    if (auto *table = qobject_cast<QTableView *>(view)) return table->horizontalHeader();
    return nullptr;
}

// The row of each item of the list (rows from 0).
std::unordered_map<int32_t, int> rowsOfItems(WindowRef w, ControlID c, int rows) {
    // Built once for each request, so that looking up several items does not walk the list for
    // each of them. Should two rows give the same item, the later row stays.
    std::unordered_map<int32_t, int> rowOf;
    for (int row = 0; row < rows; ++row)
        rowOf[listItemAtRow(w, c, row + 1)] = row;
    return rowOf;
}

// Paints the items its owner calls inactive as a disabled item is painted. It asks through the
// window's filter, which outlives the window record a little (the record is then null).
class ActiveDelegate : public QStyledItemDelegate {
public:
    ActiveDelegate(WindowFilter *filter, ControlID c, ListItemActiveCallback active, QObject *parent)
        : QStyledItemDelegate(parent), filter_(filter), control_(c), active_(std::move(active)) {}
    // The row counts from 0 while listItemAtRow() counts from 1. The record is tested first
    // because the item lookup needs it; without a record or a callback every row is active.
    bool active(int row) const {
        return filter_->record == nullptr || !active_ ||
               active_(listItemAtRow(filter_->record, control_, row + 1));
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override {
        // The base class fills the option from the model first; the changes below would be
        // overwritten if they came before it.
        QStyledItemDelegate::initStyleOption(option, index);
        if (active(index.row())) return;
        // Only the option used for painting changes, not the model's item flags, which is why a
        // greyed item can still be selected.
        option->state &= ~QStyle::State_Enabled;
        option->palette.setCurrentColorGroup(QPalette::Disabled);
    }

private:
    WindowFilter *filter_;
    ControlID control_;
    ListItemActiveCallback active_;
};

} // namespace

void setListItemActive(WindowRef w, ControlID c, ListItemActiveCallback active) {
    QAbstractItemView *view = listView(w, c);
    if (view == nullptr) return;
    // A view does not own the delegate it is given, so the one replaced is disposed of here, and
    // only when this view is its parent. A later call thus replaces the callback instead of piling
    // up delegates.
    QAbstractItemDelegate *old = view->itemDelegate();
    view->setItemDelegate(new ActiveDelegate(w->filter, c, std::move(active), view));
    if (old != nullptr && old->parent() == view) old->deleteLater();
    view->viewport()->update();
}

bool listItemActive(WindowRef w, ControlID c, int32_t item) {
    QAbstractItemView *view = listView(w, c);
    if (view == nullptr) return false;
    // ActiveDelegate declares no Q_OBJECT, so qobject_cast cannot tell it apart. A list that never
    // got such a delegate answers true for whatever item is asked; with one, an item not in the
    // list gives false.
    const auto *delegate = dynamic_cast<const ActiveDelegate *>(view->itemDelegate());
    if (delegate == nullptr) return true;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        if (listItemAtRow(w, c, row + 1) == item) return delegate->active(row);
    return false;
}

void setListMultipleSelection(WindowRef w, ControlID c, bool multiple) {
    if (QAbstractItemView *view = listView(w, c))
        view->setSelectionMode(multiple ? QAbstractItemView::ExtendedSelection
                                        : QAbstractItemView::SingleSelection);
}

std::vector<int32_t> listSelectedItems(WindowRef w, ControlID c) {
    std::vector<int32_t> items;
    QAbstractItemView *view = listView(w, c);
    if (view == nullptr) return items;
    for (const QModelIndex &index : view->selectionModel()->selectedRows())
        items.push_back(listItemAtRow(w, c, index.row() + 1));
    // The selection model gives rows in no promised order: items met as 5, 2, 9 are returned as 2,
    // 5, 9.
    std::sort(items.begin(), items.end());
    return items;
}

// Turns items into rows, gathers them into one selection and applies it in a single step that
// replaces the old one; an empty vector therefore clears the selection. The current item stays
// where it was.
void selectListItems(WindowRef w, ControlID c, const std::vector<int32_t> &items) {
    QAbstractItemView *view = listView(w, c);
    if (view == nullptr) return;
    const int rows = view->model()->rowCount();
    const std::unordered_map<int32_t, int> rowOf = rowsOfItems(w, c, rows);
    QItemSelection selection;
    for (const int32_t item : items) {
        const auto it = rowOf.find(item);
        if (item < 1 || it == rowOf.end()) continue;
        const QModelIndex index = view->model()->index(it->second, 0);
        selection.select(index, index);
    }
    {
        // With the selection model silent, the callback of setListSelectionChanged() does not run.
        // The view does not hear of the change either, hence the repaint asked for after this
        // block.
        const QSignalBlocker quiet(view->selectionModel());
        view->selectionModel()->select(selection,
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    view->viewport()->update();
}

void setListSelectionChanged(WindowRef w, ControlID c, ListSelectionCallback changed) {
    QAbstractItemView *view = listView(w, c);
    if (view == nullptr || !changed) return;
    WindowFilter *filter = w->filter;
    // The filter is the connection's context, so the connection ends with it. As it outlives the
    // record a little, the record is tested again at each signal.
    QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, filter,
                     [filter, c, changed, view] {
                         if (filter->record == nullptr) return;
                         const QModelIndex current = view->selectionModel()->currentIndex();
                         changed(filter->record,
                                 current.isValid() ? listItemAtRow(filter->record, c, current.row() + 1) : 0);
                     });
}

void setListColumnWidthLimits(WindowRef w, ControlID c, int32_t column, int32_t minimum, int32_t maximum) {
    QAbstractItemView *view = listView(w, c);
    QHeaderView *header = columnHeader(view);
    // The header test must come first: it also covers a null view, which the column test would
    // dereference. Crossed limits are refused because std::clamp needs minimum <= maximum.
    if (header == nullptr || column < 0 || column >= view->model()->columnCount() || minimum > maximum)
        return;
    // The limits live on the header, which outlives the list's models; one connection holds every
    // column to its own.
    const QByteArray key = "qrvWidthLimits" + QByteArray::number(column);
    // The point carries the minimum as x and the maximum as y, under a name of its own for each
    // column (column 2 uses qrvWidthLimits2). Another call for the column just replaces its
    // limits.
    header->setProperty(key.constData(), QPoint(minimum, maximum));
    const auto hold = [header](int section, int width) {
        // A header not yet laid out may not take the width asked for, and would report the
        // resize it was asked to make again and again: the resize made here is not held again.
        if (header->property("qrvHolding").toBool()) return;
        const QVariant limits =
            header->property(("qrvWidthLimits" + QByteArray::number(section)).constData());
        if (!limits.isValid()) return;
        const QPoint range = limits.toPoint();
        // With limits 40 and 120, a drag to 200 is set back to 120, while a drag to 80 already
        // equals the section's size and causes no resize.
        const int held = std::clamp(width, range.x(), range.y());
        if (held != header->sectionSize(section)) {
            header->setProperty("qrvHolding", true);
            header->resizeSection(section, held);
            header->setProperty("qrvHolding", false);
        }
    };
    // This mark stays on the header, so further calls add no second connection; the one made here
    // reads the limits afresh at each resize and leaves columns without limits alone.
    if (!header->property("qrvWidthHeld").isValid()) {
        header->setProperty("qrvWidthHeld", true);
        QObject::connect(header, &QHeaderView::sectionResized, header,
                         [hold](int section, int, int width) { hold(section, width); });
    }
    header->setSectionResizeMode(column, QHeaderView::Interactive);
    // Starts from the wider of the title and the contents: a title of 60 and contents of 150
    // within 40 to 120 give 120.
    hold(column, std::max(header->sectionSizeHint(column), view->sizeHintForColumn(column)));
}

int32_t listColumnWidth(WindowRef w, ControlID c, int32_t column) {
    QHeaderView *header = columnHeader(listView(w, c));
    return header != nullptr && column >= 0 && column < header->count() ? header->sectionSize(column) : 0;
}

// Signals are not blocked here, unlike in selectListItems(), so the owner's callback hears of the
// change as it would for a real click.
void userToggleListItem(WindowRef w, ControlID c, int32_t item) {
    QAbstractItemView *view = listView(w, c);
    if (view == nullptr || item < 1) return;
    const std::unordered_map<int32_t, int> rowOf = rowsOfItems(w, c, view->model()->rowCount());
    const auto it = rowOf.find(item);
    if (it == rowOf.end()) return;
    const QModelIndex index = view->model()->index(it->second, 0);
    // Toggling would leave a single-selection list empty when its selected item is clicked again;
    // ClearAndSelect keeps that item selected.
    const bool single = view->selectionMode() == QAbstractItemView::SingleSelection;
    view->selectionModel()->setCurrentIndex(
        index, (single ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Toggle) |
                   QItemSelectionModel::Rows);
}

} // namespace platform
