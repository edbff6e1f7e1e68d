// Controls of the interface-file windows on Qt widgets: values and texts with the old control
// semantics, pop-up items and swatches, drawing views painted through a Canvas, and lists whose
// cells come from a data callback.
#include "platform/canvas.h"
#include "platform/canvas_qt.h"
#include "platform/localized.h"
#include "platform/windows.h"
#include "platform/windows_internal.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <memory>
#include <cmath>

namespace platform {

namespace {

// Works the controls of a window through their signature and id, whatever Qt widget stands behind
// them. Each call finds its widget again by object name, then tries the widget kinds it supports;
// a missing control gives a neutral result or does nothing. Lists run on ListModel, which keeps
// the order of rows apart from the item numbers callers use, so setListData has to come before
// titles, comparison and editing are set. Draw and mouse handlers are kept in the window's record,
// keyed by widget. The user... functions act as a person would, so notifications go out.
int16_t clamp16(int v) {
    // 40000 becomes 32767; a bare cast would wrap it round to -25536.
    return static_cast<int16_t>(std::clamp(v, -32768, 32767));
}

// The name under which a control's widget is found: the signature's text, an underscore and the
// id. If the text is abcd and the id 5, the name is abcd_5, so the code that creates the widgets
// has to name them in the same form.
QString objectNameOf(ControlID c) {
    return QString::fromLatin1(fourCharText(c.signature).c_str()) + '_' + QString::number(c.id);
}

// The radio buttons of a radio group, in the order of the interface file.
QList<QRadioButton *> radiosOf(QWidget *group) {
    // The search goes down through nested widgets too, so radios inside an inner container count
    // as part of the group.
    return group->findChildren<QRadioButton *>();
}

// A group is known by its contents: a widget that is no button itself but holds at least one radio
// button. An emptied group is therefore no longer taken for one.
bool isRadioGroup(QWidget *w) {
    return qobject_cast<QAbstractButton *>(w) == nullptr && !radiosOf(w).isEmpty();
}

// The colour a view's canvas starts from. Multiplying by 257 repeats the byte, so 0xAB becomes
// 0xABAB and 255 becomes 65535, the full 16-bit range.
RGBColor backgroundOf(const QWidget *w) {
    const QColor c = w->palette().color(w->backgroundRole());
    return RGBColor{static_cast<uint16_t>(c.red() * 257), static_cast<uint16_t>(c.green() * 257),
                    static_cast<uint16_t>(c.blue() * 257)};
}

// ---- lists ----

class ListModel : public QAbstractTableModel {
public:
    // A negative count is taken as an empty list. The parent given here owns the model, which
    // setListData relies on when it replaces one.
    ListModel(std::vector<uint32_t> columns, int32_t count, ListDataCallback data, QObject *parent)
        : QAbstractTableModel(parent), columns_(std::move(columns)), count_(std::max(count, 0)),
          data_(std::move(data)) {
        order_.resize(static_cast<std::size_t>(count_));
        // Rows begin in item order, and items count from 1: three items give {1, 2, 3}, so row 0
        // shows item 1.
        for (int32_t i = 0; i < count_; ++i)
            order_[static_cast<std::size_t>(i)] = i + 1;
    }
    // A cell has no children. Answering the full count under a valid parent would make a tree view
    // take every row for a branch with the same rows below it.
    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : count_; }
    int columnCount(const QModelIndex &parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(columns_.size());
    }
    // Nothing is cached: the callback is asked again whenever the view wants a cell's text, so it
    // must stay callable for as long as the model lives.
    QVariant data(const QModelIndex &index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid() || !data_) return QVariant();
        std::string text;
        // The callback gets the item, not the row, so sorting needs no help from it. Any result
        // other than 0 means it has no text, and the cell stays blank.
        if (data_(itemAt(index.row()), columns_[static_cast<std::size_t>(index.column())], &text) != 0)
            return QVariant();
        return QString::fromStdString(text);
    }
    // A column's title is looked for in three places: the titles set by the program, the localized
    // strings, and last Qt's own numbering, which shows section 0 as 1.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
            section >= static_cast<int>(columns_.size()))
            return QAbstractTableModel::headerData(section, orientation, role);
        // The titles may be fewer than the columns, and an empty one counts as not given, so a
        // caller can name some columns and leave the rest to the localized strings.
        if (static_cast<std::size_t>(section) < titles_.size() &&
            !titles_[static_cast<std::size_t>(section)].empty())
            return QString::fromStdString(titles_[static_cast<std::size_t>(section)]);
        // For a column whose code is name the key is list.name.
        const std::string key = "list." + fourCharText(columns_[static_cast<std::size_t>(section)]);
        if (!hasLocalizedString(key.c_str()))
            return QAbstractTableModel::headerData(section, orientation, role);
        return QString::fromStdString(localizedString(key.c_str()));
    }
    // Rows in the order compare gives for the column's property (a click on its header). What the
    // view holds by row (the selection, the current row) follows its item to the item's new row.
    void sort(int column, Qt::SortOrder order) override {
        // Without a comparison the rows keep their order. Column -1, which stands for no sorted
        // column, ends here too, and that is how a list can have sorting switched on and still
        // open in item order.
        if (!compare_ || column < 0 || column >= static_cast<int>(columns_.size())) return;
        const uint32_t property = columns_[static_cast<std::size_t>(column)];
        // Views store their state as persistent indexes in answer to this signal, so it has to
        // come before the list of those indexes is read and before any row moves.
        Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        const QModelIndexList before = persistentIndexList();
        // Rows are turned into items while the old order still stands; after the sort the same row
        // numbers would name other items.
        std::vector<int32_t> items;
        items.reserve(static_cast<std::size_t>(before.size()));
        for (const QModelIndex &index : before)
            items.push_back(itemAt(index.row()));
        // Stable, so items that compare equal keep the order they had, and sorting by one column
        // and then another leaves the first as the tie-break.
        std::stable_sort(order_.begin(), order_.end(), [&](int32_t a, int32_t b) {
            // Descending swaps the arguments instead of negating the result. A negated comparison
            // would be true both ways for equal items, which std::stable_sort does not allow;
            // compare_ itself must answer false for equals as well.
            return order == Qt::AscendingOrder ? compare_(a, b, property) : compare_(b, a, property);
        });
        QModelIndexList after;
        after.reserve(before.size());
        for (qsizetype i = 0; i < before.size(); ++i) {
            // With order {1, 2, 3} and item 1 selected in row 0, a sort to {3, 1, 2} moves the
            // selection to row 1, where item 1 now is.
            const int row = rowOf(items[static_cast<std::size_t>(i)]);
            after.append(row < 0 ? QModelIndex() : index(row, before[i].column()));
        }
        // Both lists must have the same length and order, since entry i of one is replaced by
        // entry i of the other.
        changePersistentIndexList(before, after);
        Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }
    // Cells a person may edit: flags offer them, and a finished edit reaches edited.
    Qt::ItemFlags flags(const QModelIndex &index) const override {
        // Editability is asked cell by cell, by item and column property, so one column can be
        // open to editing in some rows and closed in others.
        Qt::ItemFlags f = QAbstractTableModel::flags(index);
        if (index.isValid() && editable_ &&
            editable_(itemAt(index.row()), columns_[static_cast<std::size_t>(index.column())]))
            f |= Qt::ItemIsEditable;
        return f;
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override {
        // The flags are checked again here because userEditListCell calls this directly, without a
        // view that would have refused to open an editor.
        if (role != Qt::EditRole || !index.isValid() || !edited_ || !(flags(index) & Qt::ItemIsEditable))
            return false;
        // The model keeps no text of its own. The callback has to store the new value; dataChanged
        // then makes the view ask the data callback again, and what that returns is what shows.
        edited_(itemAt(index.row()), columns_[static_cast<std::size_t>(index.column())],
                value.toString().toStdString());
        Q_EMIT dataChanged(index, index);
        return true;
    }
    // Both callbacks are replaced together. An empty editable closes all cells to editing, and an
    // empty edited makes setData refuse.
    void setEditing(ListEditableCallback editable, ListEditedCallback edited) {
        editable_ = std::move(editable);
        edited_ = std::move(edited);
    }
    void setCompare(ListCompareCallback compare) { compare_ = std::move(compare); }
    void setTitles(std::vector<std::string> titles) {
        titles_ = std::move(titles);
        // The last section is held at 0 or above, so a model without columns does not announce a
        // range ending at -1.
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, std::max(columnCount(QModelIndex()) - 1, 0));
    }
    bool sortable() const { return static_cast<bool>(compare_); }
    // The item shown in row (from 0), and the row of an item (from 1); -1 when none.
    int32_t itemAt(int row) const {
        // 0 stands for no item, which is unambiguous because items count from 1.
        return row >= 0 && row < count_ ? order_[static_cast<std::size_t>(row)] : 0;
    }
    // The inverse of itemAt, found by a linear search through the rows: with order_ {3, 1, 2},
    // item 1 gives row 1.
    int rowOf(int32_t item) const {
        const auto it = std::find(order_.begin(), order_.end(), item);
        return it == order_.end() ? -1 : static_cast<int>(it - order_.begin());
    }

private:
    // The property code of each column, handed to the callbacks in place of the column number.
    std::vector<uint32_t> columns_;
    // Fixed for the model's life; a list whose number of items changes needs setListData again.
    int32_t count_;
    ListDataCallback data_;
    std::vector<int32_t> order_; // the item of each row
    ListCompareCallback compare_;
    std::vector<std::string> titles_;
    ListEditableCallback editable_;
    ListEditedCallback edited_;
};

// A dynamic_cast, because ListModel has no Q_OBJECT macro and qobject_cast needs one. Null for a
// missing view and for a model of another kind, so callers can test a single pointer.
ListModel *listModelOf(QAbstractItemView *view) {
    return view != nullptr ? dynamic_cast<ListModel *>(view->model()) : nullptr;
}

// The item of a row of the list's model (rows and items agree in a model of another kind).
int32_t itemOfRow(QAbstractItemView *view, int row) {
    // The callers are expected to have checked that the view exists and the row is in range for a
    // foreign model, where row 4 simply becomes item 5.
    if (const ListModel *m = listModelOf(view)) return m->itemAt(row);
    return row + 1;
}
int rowOfItem(QAbstractItemView *view, int32_t item) {
    // Gives -1 for an item a ListModel does not hold, while a foreign model's result is plain
    // arithmetic. Callers therefore check both ends of the range before they use the row.
    if (const ListModel *m = listModelOf(view)) return m->rowOf(item);
    return item - 1;
}

// Selection notifications are sent for what a person does, not for selectListItem.
bool selectingByProgram = false;

} // namespace

QWidget *findControl(WindowRef w, ControlID c) {
    // The widget can be gone while its record still exists, so both are tested.
    if (w == nullptr || w->widget.isNull()) return nullptr;
    // The search covers nested widgets, so controls inside groups and tab pages are found as well.
    return w->widget->findChild<QWidget *>(objectNameOf(c));
}

bool controlExists(WindowRef w, ControlID c) {
    return findControl(w, c) != nullptr;
}

// Values follow the old controls: 0 or 1 for buttons, 2 for a mixed check box, and positions
// counted from 1 for pop-ups, tabs and radio groups. With nothing chosen in a pop-up, Qt's index
// -1 becomes 0.
int32_t controlValue(WindowRef w, ControlID c) {
    QWidget *widget = findControl(w, c);
    if (widget == nullptr) return 0;
    // Check boxes come before the general button case, since a check box is a QAbstractButton too
    // and its mixed state would be lost there.
    if (auto *box = qobject_cast<QCheckBox *>(widget)) {
        if (box->checkState() == Qt::PartiallyChecked) return 2;
        return box->isChecked() ? 1 : 0;
    }
    if (auto *b = qobject_cast<QAbstractButton *>(widget)) return b->isChecked() ? 1 : 0;
    if (auto *combo = qobject_cast<QComboBox *>(widget)) return combo->currentIndex() + 1;
    if (auto *bar = qobject_cast<QProgressBar *>(widget)) return bar->value();
    if (auto *slider = qobject_cast<QAbstractSlider *>(widget)) return slider->value();
    if (auto *spin = qobject_cast<QSpinBox *>(widget)) return spin->value();
    // Rounded to the nearest whole number, halves away from zero: 2.5 reads as 3.
    if (auto *spin = qobject_cast<QDoubleSpinBox *>(widget))
        return static_cast<int32_t>(std::lround(spin->value()));
    if (auto *tabs = qobject_cast<QTabWidget *>(widget)) return tabs->currentIndex() + 1;
    // What is left is treated as a radio group. The second button checked gives 2, and a widget
    // without radio buttons gives 0.
    const QList<QRadioButton *> radios = radiosOf(widget);
    for (int k = 0; k < radios.size(); ++k)
        if (radios[k]->isChecked()) return k + 1;
    return 0;
}

void setControlValue(WindowRef w, ControlID c, int32_t value) {
    QWidget *widget = findControl(w, c);
    if (widget == nullptr) return;
    if (auto *box = qobject_cast<QCheckBox *>(widget)) {
        // 2 means mixed only where the box allows that state; on an ordinary check box it simply
        // checks it.
        if (value == 2 && box->isTristate())
            box->setCheckState(Qt::PartiallyChecked);
        else
            box->setChecked(value != 0);
    } else if (auto *b = qobject_cast<QAbstractButton *>(widget)) {
        b->setChecked(value != 0);
    } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        // A value outside 1 to the number of items leaves nothing chosen, so 0 clears the pop-up.
        combo->setCurrentIndex(value >= 1 && value <= combo->count() ? value - 1 : -1);
    } else if (auto *bar = qobject_cast<QProgressBar *>(widget)) {
        // Clamped because a QProgressBar ignores a value outside its range: with a range of 0 to
        // 100, 120 would leave the bar where it was instead of filling it.
        bar->setValue(std::clamp(value, bar->minimum(), bar->maximum()));
    } else if (auto *slider = qobject_cast<QAbstractSlider *>(widget)) {
        const QSignalBlocker quiet(slider); // the program's own value sends no command
        slider->setValue(value);
    } else if (auto *spin = qobject_cast<QSpinBox *>(widget)) {
        spin->setValue(value);
    } else if (auto *spin = qobject_cast<QDoubleSpinBox *>(widget)) {
        spin->setValue(value);
    } else if (auto *tabs = qobject_cast<QTabWidget *>(widget)) {
        // Turning the page from the program sends no change signal either; userChoose does the
        // same without the blocker.
        const QSignalBlocker quiet(tabs);
        tabs->setCurrentIndex(value - 1);
    } else {
        // Each button is set to whether its position matches, so 2 of three checks the second and
        // clears the others, and 0 clears the whole group.
        const QList<QRadioButton *> radios = radiosOf(widget);
        for (int k = 0; k < radios.size(); ++k) {
            // Exclusive radios cannot all be cleared by setChecked(false); switch it off briefly.
            const bool exclusive = radios[k]->autoExclusive();
            // Restored straight after the change, so that a person's clicks still leave one button
            // checked.
            radios[k]->setAutoExclusive(false);
            radios[k]->setChecked(k + 1 == value);
            radios[k]->setAutoExclusive(exclusive);
        }
    }
}

int32_t controlMinimum(WindowRef w, ControlID c) {
    QWidget *widget = findControl(w, c);
    if (auto *bar = qobject_cast<QProgressBar *>(widget)) return bar->minimum();
    if (auto *slider = qobject_cast<QAbstractSlider *>(widget)) return slider->minimum();
    if (auto *spin = qobject_cast<QSpinBox *>(widget)) return spin->minimum();
    // Pop-up positions start at 1 even when the pop-up is empty; its maximum is then 0, below its
    // minimum.
    if (qobject_cast<QComboBox *>(widget) != nullptr) return 1;
    return 0;
}

int32_t controlMaximum(WindowRef w, ControlID c) {
    QWidget *widget = findControl(w, c);
    if (auto *bar = qobject_cast<QProgressBar *>(widget)) return bar->maximum();
    if (auto *slider = qobject_cast<QAbstractSlider *>(widget)) return slider->maximum();
    if (auto *spin = qobject_cast<QSpinBox *>(widget)) return spin->maximum();
    if (auto *combo = qobject_cast<QComboBox *>(widget)) return combo->count();
    // The number of radio buttons, matching the positions that controlValue and setControlValue
    // use for the group.
    if (widget != nullptr && isRadioGroup(widget)) return static_cast<int32_t>(radiosOf(widget).size());
    if (qobject_cast<QAbstractButton *>(widget) != nullptr) return 1;
    return 0;
}

// Qt keeps the range in order itself: a minimum above the present maximum raises the maximum with
// it. Pop-ups are left alone, as their minimum is fixed at 1.
void setControlMinimum(WindowRef w, ControlID c, int32_t value) {
    QWidget *widget = findControl(w, c);
    if (auto *bar = qobject_cast<QProgressBar *>(widget)) bar->setMinimum(value);
    if (auto *slider = qobject_cast<QAbstractSlider *>(widget)) slider->setMinimum(value);
    if (auto *spin = qobject_cast<QSpinBox *>(widget)) spin->setMinimum(value);
}

// Signals are not blocked here as they are for a slider in setControlValue, so a slider or spin
// box whose value no longer fits the range announces its new value.
void setControlMaximum(WindowRef w, ControlID c, int32_t value) {
    QWidget *widget = findControl(w, c);
    if (auto *bar = qobject_cast<QProgressBar *>(widget)) bar->setMaximum(value);
    if (auto *slider = qobject_cast<QAbstractSlider *>(widget)) slider->setMaximum(value);
    if (auto *spin = qobject_cast<QSpinBox *>(widget)) spin->setMaximum(value);
    if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        // A pop-up's maximum is its number of items, so the list is cut or filled up from the end:
        // from 3 items, 5 adds two blank ones and 2 removes the last. A negative value empties it.
        value = std::max(value, 0);
        while (combo->count() > value)
            combo->removeItem(combo->count() - 1);
        while (combo->count() < value)
            combo->addItem(QString());
    }
}

// The text a person sees in the control: the content of a field, the chosen item of a pop-up, the
// title of a group. A missing control and a kind not listed here both give an empty string.
std::string controlText(WindowRef w, ControlID c) {
    QWidget *widget = findControl(w, c);
    QString text;
    if (auto *e = qobject_cast<QLineEdit *>(widget))
        text = e->text();
    else if (auto *l = qobject_cast<QLabel *>(widget))
        text = l->text();
    else if (auto *b = qobject_cast<QAbstractButton *>(widget))
        text = b->text();
    else if (auto *combo = qobject_cast<QComboBox *>(widget))
        text = combo->currentText();
    else if (auto *p = qobject_cast<QPlainTextEdit *>(widget))
        text = p->toPlainText();
    else if (auto *t = qobject_cast<QTextEdit *>(widget))
        text = t->toPlainText();
    else if (auto *g = qobject_cast<QGroupBox *>(widget))
        text = g->title();
    return text.toStdString();
}

void setControlText(WindowRef w, ControlID c, const std::string &utf8) {
    QWidget *widget = findControl(w, c);
    const QString text = QString::fromStdString(utf8);
    if (auto *e = qobject_cast<QLineEdit *>(widget))
        e->setText(text);
    else if (auto *l = qobject_cast<QLabel *>(widget))
        l->setText(text);
    else if (auto *b = qobject_cast<QAbstractButton *>(widget))
        b->setText(text);
    else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        // A pop-up that cannot be typed in keeps its text, which comes from the chosen item;
        // setControlValue changes that.
        if (combo->isEditable()) combo->setEditText(text);
    } else if (auto *p = qobject_cast<QPlainTextEdit *>(widget))
        p->setPlainText(text);
    else if (auto *t = qobject_cast<QTextEdit *>(widget))
        t->setPlainText(text);
    else if (auto *g = qobject_cast<QGroupBox *>(widget))
        g->setTitle(text);
}

void setPopupItems(WindowRef w, ControlID c, const std::vector<std::string> &items) {
    auto *combo = qobject_cast<QComboBox *>(findControl(w, c));
    if (combo == nullptr) return;
    QStringList list;
    list.reserve(static_cast<qsizetype>(items.size()));
    for (const std::string &item : items)
        list.append(QString::fromStdString(item));
    // The old items go with their swatches and enabled states. Filling an emptied pop-up makes Qt
    // choose the first item, so a value, swatches and disabled items have to be set after this
    // call.
    combo->clear();
    combo->addItems(list);
}

std::vector<std::string> popupItems(WindowRef w, ControlID c) {
    std::vector<std::string> items;
    if (auto *combo = qobject_cast<QComboBox *>(findControl(w, c)))
        for (int i = 0; i < combo->count(); ++i)
            items.push_back(combo->itemText(i).toStdString());
    return items;
}

namespace {
// Finds an item by its position from 1. Null when the position is out of range or the pop-up uses
// a model other than Qt's standard one, in which case items cannot be enabled or disabled singly.
QStandardItem *popupItem(WindowRef w, ControlID c, int32_t item) {
    auto *combo = qobject_cast<QComboBox *>(findControl(w, c));
    if (combo == nullptr || item < 1 || item > combo->count()) return nullptr;
    auto *model = qobject_cast<QStandardItemModel *>(combo->model());
    return model == nullptr ? nullptr : model->item(item - 1);
}
} // namespace

void setPopupItemEnabled(WindowRef w, ControlID c, int32_t item, bool enabled) {
    if (QStandardItem *it = popupItem(w, c, item)) it->setEnabled(enabled);
}

bool popupItemEnabled(WindowRef w, ControlID c, int32_t item) {
    const QStandardItem *it = popupItem(w, c, item);
    // An item that does not exist reads as disabled, so a caller need not check the position
    // first.
    return it != nullptr && it->isEnabled();
}

void setPopupSwatches(WindowRef w, ControlID c, const std::vector<RGBColor> &colours) {
    auto *combo = qobject_cast<QComboBox *>(findControl(w, c));
    if (combo == nullptr) return;
    // The shorter of the two lists decides: surplus colours are ignored, and items beyond the last
    // colour keep the icon they have.
    const int n = std::min(combo->count(), static_cast<int>(colours.size()));
    for (int i = 0; i < n; ++i) {
        const RGBColor &rgb = colours[static_cast<std::size_t>(i)];
        QPixmap swatch(16, 12);
        // The high byte of each channel is kept, so 0xABAB becomes 0xAB.
        swatch.fill(QColor(rgb.red >> 8, rgb.green >> 8, rgb.blue >> 8));
        QPainter p(&swatch);
        p.setPen(Qt::black);
        // One less each way, because a one-pixel outline drawn by drawRect reaches one pixel past
        // the width and height given.
        p.drawRect(0, 0, swatch.width() - 1, swatch.height() - 1);
        // The painter must be finished with the pixmap before the icon takes its copy.
        p.end();
        combo->setItemIcon(i, QIcon(swatch));
    }
}

void setControlVisible(WindowRef w, ControlID c, bool visible) {
    if (QWidget *widget = findControl(w, c)) widget->setVisible(visible);
}

bool controlVisible(WindowRef w, ControlID c) {
    QWidget *widget = findControl(w, c);
    // Asks whether the control itself was hidden, not whether it can be seen now. A control in a
    // window not yet shown, or on a tab page turned away, therefore still counts as visible.
    return widget != nullptr && !widget->isHidden();
}

void setControlEnabled(WindowRef w, ControlID c, bool enabled) {
    if (QWidget *widget = findControl(w, c)) widget->setEnabled(enabled);
}

bool controlEnabled(WindowRef w, ControlID c) {
    QWidget *widget = findControl(w, c);
    // Unlike controlVisible this follows the containers: a control inside a disabled group reads
    // as disabled even after setControlEnabled switched it on.
    return widget != nullptr && widget->isEnabled();
}

void setControlHelp(WindowRef w, ControlID c, const std::string &utf8) {
    if (QWidget *widget = findControl(w, c)) widget->setToolTip(QString::fromStdString(utf8));
}

std::string controlHelp(WindowRef w, ControlID c) {
    QWidget *widget = findControl(w, c);
    return widget != nullptr ? widget->toolTip().toStdString() : std::string();
}

// The bounds are relative to the window's widget, not to the control's direct parent, and Rect
// takes top and left before bottom and right.
Rect controlBounds(WindowRef w, ControlID c) {
    QWidget *widget = findControl(w, c);
    if (widget == nullptr) return Rect{0, 0, 0, 0};
    const QPoint topLeft = widget->mapTo(w->widget.data(), QPoint(0, 0));
    return Rect{clamp16(topLeft.y()), clamp16(topLeft.x()), clamp16(topLeft.y() + widget->height()),
                clamp16(topLeft.x() + widget->width())};
}

void setControlBounds(WindowRef w, ControlID c, const Rect &r) {
    QWidget *widget = findControl(w, c);
    if (widget == nullptr) return;
    QPoint topLeft(r.left, r.top);
    // Qt places a widget relative to its parent, so window coordinates are converted for a nested
    // control. With its group at (20, 30), a left and top of (50, 70) become (30, 40).
    if (QWidget *parent = widget->parentWidget(); parent != nullptr && parent != w->widget.data())
        topLeft = parent->mapFrom(w->widget.data(), topLeft);
    // Edges given the wrong way round make an empty control: left 30 and right 10 give width 0,
    // not -20.
    widget->setGeometry(topLeft.x(), topLeft.y(), std::max(0, r.right - r.left),
                        std::max(0, r.bottom - r.top));
}

// The height the control's text needs at the given width. Only a label that wraps its lines
// depends on the width; other controls get the height of one line of their font.
int32_t controlTextHeight(WindowRef w, ControlID c, int32_t width) {
    QWidget *widget = findControl(w, c);
    if (widget == nullptr) return 0;
    const QFontMetrics metrics(widget->font());
    auto *label = qobject_cast<QLabel *>(widget);
    if (label == nullptr || !label->wordWrap()) return metrics.height();
    const QMargins m = label->contentsMargins();
    // The label's margin lies on both sides. At a width of 200 with a margin of 4 and no contents
    // margins the text has 192 to wrap in, and the same margin is added back above and below the
    // measured height.
    const int across = width - 2 * label->margin() - m.left() - m.right();
    const QRect wrapped =
        metrics.boundingRect(QRect(0, 0, std::max(1, across), 1 << 20),
                             static_cast<int>(label->alignment()) | Qt::TextWordWrap, label->text());
    return wrapped.height() + 2 * label->margin() + m.top() + m.bottom();
}

// The mark is kept on the widget as a dynamic property, so it disappears with the field and needs
// no table that could outlive it.
void setFieldWork(QWidget *field, bool working) {
    if (field != nullptr) field->setProperty("quorvelFieldWork", working);
}

bool fieldWork(const QWidget *field) {
    // A field that was never marked has no such property, and that converts to false.
    return field != nullptr && field->property("quorvelFieldWork").toBool();
}

void setKeyboardFocus(WindowRef w, ControlID c, bool selectAll) {
    QWidget *widget = findControl(w, c);
    if (widget == nullptr) return;
    setFieldWork(widget, false); // the program puts the keyboard there, not the person
    noteFocusAsked();
    const auto give = [widget, selectAll] {
        widget->setFocus(Qt::OtherFocusReason);
        if (auto *e = qobject_cast<QLineEdit *>(widget); e != nullptr && selectAll) e->selectAll();
    };
    // Asked while the focus leaves a field: given once it has finished moving (and not at all if
    // the window went away meanwhile).
    if (handlingFieldEditEnd())
        QTimer::singleShot(0, widget, give);
    else
        give();
}

// Positions count characters from 0, with end just after the last selected one. Without a
// selection both give the cursor's place; for a control that is no line field both are 0. Neither
// pointer may be null.
void textSelection(WindowRef w, ControlID c, int32_t *start, int32_t *end) {
    *start = *end = 0;
    auto *e = qobject_cast<QLineEdit *>(findControl(w, c));
    if (e == nullptr) return;
    if (e->hasSelectedText()) {
        *start = e->selectionStart();
        *end = e->selectionEnd();
    } else {
        *start = *end = e->cursorPosition();
    }
}

// ---- drawing views ----

void setDrawHandler(WindowRef w, ControlID c, DrawHandler handler) {
    QWidget *widget = findControl(w, c);
    if (widget == nullptr) return;
    // A second handler for the same view replaces the first without installing the filter again. A
    // filter put there for mouse handling does no harm, as Qt only moves one that is installed
    // twice.
    if (w->drawViews.count(widget) == 0) widget->installEventFilter(w->filter);
    w->drawViews[widget] = std::move(handler);
    widget->update();
}

// Has to run during the view's own paint event, since Qt lets a painter work on a widget only
// then. False means nothing was drawn: the view has no handler or no area.
bool paintDrawView(WindowRecord *r, QWidget *view) {
    const auto it = r->drawViews.find(view);
    if (it == r->drawViews.end() || view->width() <= 0 || view->height() <= 0) return false;
    // Drawn at the screen's device pixel ratio: the image keeps it and is shown at the view's size.
    RasterCanvas canvas(view->width(), view->height(), backgroundOf(view), view->devicePixelRatioF());
    // A copy: the handler may install another one.
    const DrawHandler handler = it->second;
    // The handler works in the view's own units from (0, 0), whatever the screen's pixel ratio.
    handler(canvas, Rect{0, 0, clamp16(view->height()), clamp16(view->width())});
    // The painter is opened after the handler has finished, so the view receives one complete
    // picture.
    QPainter painter(view);
    painter.drawImage(0, 0, rasterImage(canvas));
    return true;
}

void setViewMouseHandler(WindowRef w, ControlID c, ViewMouseHandler handler, bool pointingHand) {
    QWidget *widget = findControl(w, c);
    if (widget == nullptr) return;
    // Both maps are checked, as a view that already has a draw or mouse handler has the filter
    // already.
    if (w->drawViews.count(widget) == 0 && w->mouseViews.count(widget) == 0)
        widget->installEventFilter(w->filter);
    // The cursor is set anew with each handler: passing pointingHand as false removes a hand left
    // by an earlier call.
    w->mouseViews[widget] = std::move(handler);
    if (pointingHand)
        widget->setCursor(Qt::PointingHandCursor);
    else
        widget->unsetCursor();
}

void setViewMouseTracking(WindowRef w, ControlID c, bool track) {
    // Without tracking, Qt reports mouse moves only while a button is held down.
    if (QWidget *widget = findControl(w, c)) widget->setMouseTracking(track);
}

void setViewCursor(WindowRef w, ControlID c, ViewCursor cursor) {
    QWidget *widget = findControl(w, c);
    if (widget == nullptr) return;
    const Qt::CursorShape shape = cursor == ViewCursor::PointingHand   ? Qt::PointingHandCursor
                                  : cursor == ViewCursor::ResizeUpDown ? Qt::SizeVerCursor
                                                                       : Qt::ArrowCursor;
    // Compared first, so repeated calls, as from a handler that follows the mouse, do not set the
    // same cursor again.
    if (widget->cursor().shape() != shape) widget->setCursor(shape);
}

ViewCursor viewCursor(WindowRef w, ControlID c) {
    QWidget *widget = findControl(w, c);
    if (widget == nullptr) return ViewCursor::Arrow;
    switch (widget->cursor().shape()) {
    case Qt::PointingHandCursor:
        return ViewCursor::PointingHand;
    case Qt::SizeVerCursor:
        return ViewCursor::ResizeUpDown;
    // A cursor shape that ViewCursor has no name for is reported as the arrow.
    default:
        return ViewCursor::Arrow;
    }
}

// Asks for a repaint and returns at once; several requests before the event loop runs again may be
// merged into one.
void invalidateControl(WindowRef w, ControlID c) {
    if (QWidget *widget = findControl(w, c)) widget->update();
}

bool grabControl(WindowRef w, ControlID c, ImagePixels *image) {
    QWidget *widget = findControl(w, c);
    if (widget == nullptr || image == nullptr) return false;
    *image = pixelsOf(widget->grab().toImage());
    return true;
}

// Runs the view's draw handler on the caller's canvas instead of copying pixels, so a vector
// canvas gets vector drawing. The rectangle starts at (0, 0), not at the control's place in the
// window, and the view's background is not filled in.
bool drawControlInto(WindowRef w, ControlID c, Canvas &canvas) {
    QWidget *widget = findControl(w, c);
    if (widget == nullptr) return false;
    const auto it = w->drawViews.find(widget);
    if (it == w->drawViews.end()) return false;
    // Copied for the same reason as in paintDrawView.
    const DrawHandler handler = it->second;
    handler(canvas, Rect{0, 0, clamp16(widget->height()), clamp16(widget->width())});
    return true;
}

// ---- lists ----

void setListColumnTitles(WindowRef w, ControlID c, const std::vector<std::string> &titles) {
    auto *view = qobject_cast<QAbstractItemView *>(findControl(w, c));
    if (view == nullptr) return;
    // The titles live in the model, so they have to be set again after each setListData. On a list
    // with another kind of model the call does nothing.
    if (auto *model = dynamic_cast<ListModel *>(view->model())) model->setTitles(titles);
}

// Columns count from 0 here, unlike items, which count from 1.
std::string listColumnTitle(WindowRef w, ControlID c, int32_t column) {
    auto *view = qobject_cast<QAbstractItemView *>(findControl(w, c));
    if (view == nullptr || view->model() == nullptr) return std::string();
    return view->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().toStdString();
}

int32_t listColumnCount(WindowRef w, ControlID c) {
    auto *view = qobject_cast<QAbstractItemView *>(findControl(w, c));
    return view != nullptr && view->model() != nullptr ? view->model()->columnCount() : 0;
}

// Gives the list a new model and puts the view's settings back to those of a plain
// single-selection list. What hung on the old model (titles, comparison, edit callbacks) is gone
// with it and has to be set again afterwards.
void setListData(WindowRef w, ControlID c, const std::vector<uint32_t> &columns, int32_t count,
                 ListDataCallback data, ListNotifyCallback notify) {
    auto *view = qobject_cast<QAbstractItemView *>(findControl(w, c));
    if (view == nullptr) return;
    QAbstractItemModel *old = view->model();
    // A list without named columns gets one column with the property name, so there is a column to
    // show and ask data for.
    auto *model = new ListModel(columns.empty() ? std::vector<uint32_t>{fourCharCode("name")} : columns,
                                count, std::move(data), view);
    view->setModel(model);
    // Deleted only after the view has its new model, and only when the view is its parent; a model
    // owned by something else is left to its owner.
    if (old != nullptr && old->parent() == view) delete old;
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Editing is off until setListEditing allows it.
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setAlternatingRowColors(true);
    if (auto *tree = qobject_cast<QTreeView *>(view)) {
        tree->setRootIsDecorated(false);
        tree->setUniformRowHeights(true);
    }
    if (auto *table = qobject_cast<QTableView *>(view)) table->verticalHeader()->hide();
    WindowFilter *filter = w->filter;
    // The view outlives its models: a list set up again reports a double click once.
    QObject::disconnect(view, &QAbstractItemView::doubleClicked, filter, nullptr);
    if (!notify) return;
    // A row counts as chosen when it is the current row and selected, reported once: the view
    // makes a row current before it selects it and announces the selection first. The view also
    // moves the current row alone (a list that gets the keyboard focus without a current row makes
    // its first row current, unselected): that chooses nothing, or a dialog would load a row no one
    // picked; picking that row afterwards changes only the selection, and is reported then.
    QItemSelectionModel *selection = view->selectionModel();
    // Shared, because the two connections below each hold their own copy of the function and must
    // agree on what was last reported. Persistent, so that after a sort it still points at the
    // same item in its new row.
    auto reported = std::make_shared<QPersistentModelIndex>();
    const auto chosen = [filter, c, notify, view, reported](const QModelIndex &current) {
        // The filter may outlive the window's record; without a record there is no window to
        // report.
        if (filter->record == nullptr) return;
        // The program's choice is noted but not sent, so a later signal for that same row is not
        // mistaken for a person's new choice.
        if (selectingByProgram) {
            *reported = current;
            return;
        }
        if (current.isValid() && !view->selectionModel()->isRowSelected(current.row(), QModelIndex())) return;
        // Picking row 4 raises two signals. The selection's comes first and is reported; the
        // current row's follows, finds row 4 already noted and stays quiet.
        if (current.isValid() && reported->isValid() && reported->row() == current.row()) return;
        *reported = current;
        // Item 0 tells the callback that no row is current any more.
        notify(filter->record, c, current.isValid() ? itemOfRow(view, current.row()) : 0,
               ListMessage::SelectionChanged);
    };
    QObject::connect(selection, &QItemSelectionModel::currentRowChanged, filter, chosen);
    // Needed for a row that was already current but unselected: choosing it changes the selection
    // alone, so currentRowChanged would not come.
    QObject::connect(selection, &QItemSelectionModel::selectionChanged, filter, [chosen, view] {
        const QModelIndex current = view->selectionModel()->currentIndex();
        if (current.isValid()) chosen(current);
    });
    QObject::connect(view, &QAbstractItemView::doubleClicked, filter,
                     [filter, c, notify, view](const QModelIndex &index) {
                         if (filter->record == nullptr || !index.isValid()) return;
                         // Sent in addition to the selection's own message, and the item is looked
                         // up at the time of the click, so it is right after a sort too.
                         notify(filter->record, c, itemOfRow(view, index.row()), ListMessage::DoubleClick);
                     });
}

int32_t listItemCount(WindowRef w, ControlID c) {
    auto *view = qobject_cast<QAbstractItemView *>(findControl(w, c));
    return view != nullptr && view->model() != nullptr ? view->model()->rowCount() : 0;
}

int32_t listSelectedItem(WindowRef w, ControlID c) {
    auto *view = qobject_cast<QAbstractItemView *>(findControl(w, c));
    if (view == nullptr || view->selectionModel() == nullptr) return 0;
    const QModelIndexList rows = view->selectionModel()->selectedRows();
    // The item and not the row: with the order {3, 1, 2} and the top row selected the answer is 3.
    // Without a selection it is 0.
    return rows.isEmpty() ? 0 : itemOfRow(view, rows.first().row());
}

void selectListItem(WindowRef w, ControlID c, int32_t item) {
    auto *view = qobject_cast<QAbstractItemView *>(findControl(w, c));
    if (view == nullptr || view->model() == nullptr || view->selectionModel() == nullptr) return;
    // The signals of the selection model arrive during the calls below, so the flag has to be up
    // before them and down again on both paths. Left up, it would silence a person's choices in
    // every list.
    selectingByProgram = true;
    const int row = rowOfItem(view, item);
    if (item < 1 || row < 0 || row >= view->model()->rowCount()) {
        // Item 0, or one the list does not hold, clears both the selection and the current row.
        view->selectionModel()->clear();
    } else {
        const QModelIndex index = view->model()->index(row, 0);
        view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                           QItemSelectionModel::Rows);
        view->scrollTo(index, QAbstractItemView::PositionAtCenter);
    }
    selectingByProgram = false;
}

std::string listCellText(WindowRef w, ControlID c, int32_t item, int32_t column) {
    auto *view = qobject_cast<QAbstractItemView *>(findControl(w, c));
    if (view == nullptr || view->model() == nullptr) return std::string();
    // The item is found wherever sorting has put it. One that is not in the list yields an invalid
    // index and so an empty text.
    const int row = rowOfItem(view, item);
    return view->model()->data(view->model()->index(row, column)).toString().toStdString();
}

void setListCompare(WindowRef w, ControlID c, ListCompareCallback compare) {
    auto *view = qobject_cast<QAbstractItemView *>(findControl(w, c));
    ListModel *model = listModelOf(view);
    if (model == nullptr) return;
    // An empty comparison is allowed and turns sorting off again below.
    model->setCompare(std::move(compare));
    // The list opens in item order: no column is sorted until a header is clicked. (Enabling the
    // view's sorting sorts at once by the column its header marks, the first one, descending by
    // default, unless no column is marked.)
    if (auto *tree = qobject_cast<QTreeView *>(view)) {
        // The mark is removed before sorting is enabled, because enabling it sorts at once; with
        // column -1 the model's sort returns without moving a row.
        if (model->sortable()) tree->header()->setSortIndicator(-1, Qt::AscendingOrder);
        tree->setSortingEnabled(model->sortable());
    } else if (auto *table = qobject_cast<QTableView *>(view)) {
        if (model->sortable()) table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
        table->setSortingEnabled(model->sortable());
    }
}

void sortList(WindowRef w, ControlID c, int32_t column, bool ascending) {
    auto *view = qobject_cast<QAbstractItemView *>(findControl(w, c));
    ListModel *model = listModelOf(view);
    if (model == nullptr) return;
    const Qt::SortOrder order = ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
    // Through the view, as its header does, where the view sorts.
    if (auto *tree = qobject_cast<QTreeView *>(view); tree != nullptr && tree->isSortingEnabled())
        tree->sortByColumn(column, order);
    else if (auto *table = qobject_cast<QTableView *>(view); table != nullptr && table->isSortingEnabled())
        table->sortByColumn(column, order);
    else
        model->sort(column, order);
}

void setListEditing(WindowRef w, ControlID c, ListEditableCallback editable, ListEditedCallback edited) {
    auto *view = qobject_cast<QAbstractItemView *>(findControl(w, c));
    ListModel *model = listModelOf(view);
    if (model == nullptr) return;
    // Has to follow setListData, which makes a model without these callbacks and switches the
    // view's edit triggers off.
    model->setEditing(std::move(editable), std::move(edited));
    // A double click stays the list's own (it chooses); a click on a selected row or the edit key
    // starts an edit.
    view->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
}

// Rows count from 1 here, as items do: with the order {3, 1, 2}, row 1 gives 3. A row outside the
// list gives 0.
int32_t listItemAtRow(WindowRef w, ControlID c, int32_t row) {
    auto *view = qobject_cast<QAbstractItemView *>(findControl(w, c));
    if (view == nullptr || view->model() == nullptr || row < 1 || row > view->model()->rowCount()) return 0;
    return itemOfRow(view, row - 1);
}

// ---- what a person does ----

void userPress(WindowRef w, ControlID c) {
    // Qt's click does nothing on a disabled button, so no check is needed here; it toggles a check
    // box and sends the same signals as the mouse.
    if (auto *b = qobject_cast<QAbstractButton *>(findControl(w, c))) b->click();
}

void userType(WindowRef w, ControlID c, const std::string &utf8) {
    QWidget *widget = findControl(w, c);
    if (widget == nullptr || !widget->isEnabled()) return;
    // The whole text is replaced in one step, so a line field announces one change and not one for
    // each character.
    setControlText(w, c, utf8);
}

void userChoose(WindowRef w, ControlID c, int32_t value) {
    QWidget *widget = findControl(w, c);
    if (widget == nullptr || !widget->isEnabled()) return;
    if (auto *b = qobject_cast<QAbstractButton *>(widget)) {
        // A click toggles, so it is sent only when the state differs: asking for 1 on a checked
        // box does nothing, where a click would clear it.
        if ((controlValue(w, c) != 0) != (value != 0)) b->click();
    } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        if (value < 1 || value > combo->count()) return;
        combo->setCurrentIndex(value - 1);
        // Qt sends this signal only for a person's choice, not for setCurrentIndex, so it is sent
        // by hand. It also goes out when the item was already chosen, as it does from the real
        // menu.
        Q_EMIT combo->activated(value - 1);
    } else if (isRadioGroup(widget)) {
        const QList<QRadioButton *> radios = radiosOf(widget);
        // A click on the button, not setChecked, so that its command is sent too.
        if (value >= 1 && value <= radios.size()) radios[value - 1]->click();
    } else if (auto *tabs = qobject_cast<QTabWidget *>(widget)) {
        if (value >= 1 && value <= tabs->count()) tabs->setCurrentIndex(value - 1);
    } else if (auto *slider = qobject_cast<QAbstractSlider *>(widget)) {
        // Set without the blocker that setControlValue uses, so the slider's change is announced
        // as a drag would be.
        slider->setValue(value);
    } else {
        // The remaining kinds, spin boxes among them, announce a change when the program sets them
        // too, so the ordinary setter will do.
        setControlValue(w, c, value);
    }
}

void userClickInControl(WindowRef w, ControlID c, Point where) {
    QWidget *widget = findControl(w, c);
    if (widget == nullptr || !widget->isEnabled()) return;
    // The point is in the control's own coordinates, with (0, 0) at its top left corner.
    const QPointF local(where.h, where.v);
    const QPointF global = widget->mapToGlobal(local);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The held buttons describe the state after the event: the left one is down after the
        // press and none after the release, though both name the left button as their cause.
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent e(type, local, local, global, Qt::LeftButton, held, Qt::NoModifier);
        // Delivered at once, event filters included, so the handlers have run by the time this
        // function returns.
        QCoreApplication::sendEvent(widget, &e);
    }
}

void userDragInControl(WindowRef w, ControlID c, Point from, const std::vector<Point> &path) {
    QWidget *widget = findControl(w, c);
    // Without a path there is no point to release at, so nothing is sent, not even the press.
    if (widget == nullptr || !widget->isEnabled() || path.empty()) return;
    const auto send = [widget](QEvent::Type type, Point at, Qt::MouseButton button, Qt::MouseButtons held) {
        const QPointF local(at.h, at.v);
        QMouseEvent e(type, local, local, widget->mapToGlobal(local), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &e);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // A move names no button as its cause but reports the left one as held, which is how a drag
    // differs from a hover.
    for (const Point &at : path)
        send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
    // Released at the last point of the path, so the move to that point has already been seen.
    send(QEvent::MouseButtonRelease, path.back(), Qt::LeftButton, Qt::NoButton);
}

void userHoverInControl(WindowRef w, ControlID c, Point where) {
    QWidget *widget = findControl(w, c);
    if (widget == nullptr) return;
    const QPointF local(where.h, where.v);
    QMouseEvent e(QEvent::MouseMove, local, local, widget->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    // Qt passes on a move with no button held only to a widget that tracks the mouse, so
    // setViewMouseTracking has to be on for a handler to see this.
    QCoreApplication::sendEvent(widget, &e);
}

void userSelectListItems(WindowRef w, ControlID c, const std::vector<int32_t> &items) {
    auto *view = qobject_cast<QAbstractItemView *>(findControl(w, c));
    if (view == nullptr || view->model() == nullptr || view->selectionModel() == nullptr) return;
    QItemSelection selection;
    for (const int32_t item : items) {
        const int row = rowOfItem(view, item);
        // Items the list does not hold are passed over, and the others are still selected.
        if (item < 1 || row < 0 || row >= view->model()->rowCount()) continue;
        const QModelIndex index = view->model()->index(row, 0);
        selection.select(index, index);
    }
    // One call for the whole set, so the selection changes once; Rows widens each first cell to
    // its full row. The current row stays where it was, and the selection message depends on it.
    view->selectionModel()->select(selection,
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

bool userEditListCell(WindowRef w, ControlID c, int32_t item, int32_t column, const std::string &utf8) {
    auto *view = qobject_cast<QAbstractItemView *>(findControl(w, c));
    if (view == nullptr || view->model() == nullptr) return false;
    const int row = rowOfItem(view, item);
    if (row < 0 || row >= view->model()->rowCount()) return false;
    // Goes straight to the model without opening an editor, yet setData still refuses a cell that
    // is not editable, and the result says whether the edit was taken.
    return view->model()->setData(view->model()->index(row, column), QString::fromStdString(utf8),
                                  Qt::EditRole);
}

void userSelectListItem(WindowRef w, ControlID c, int32_t item, bool doubleClick) {
    auto *view = qobject_cast<QAbstractItemView *>(findControl(w, c));
    if (view == nullptr || view->model() == nullptr || item < 1) return;
    const int row = rowOfItem(view, item);
    if (row < 0 || row >= view->model()->rowCount()) return;
    const QModelIndex index = view->model()->index(row, 0);
    // Made without selectingByProgram, so the choice is reported as a person's, unless this row
    // was the last one reported.
    view->selectionModel()->setCurrentIndex(index,
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Comes after the selection, as with a real double click, so the callback hears of the chosen
    // item before it is told to act on it.
    if (doubleClick) Q_EMIT view->doubleClicked(index);
}

} // namespace platform
