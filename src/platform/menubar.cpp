// The menu bar: the model read from the description, and its Qt mirror (menubar_qt.h) that the
// main window shows. Every change goes to the model first and then to the mirror, when there is
// one; choices from Qt and from the injector reach the one handler.
#include "platform/menubar.h"
#include "platform/menubar_qt.h"

#include "platform/canvas.h"
#include "platform/localized.h"
#include "platform/mainwindow.h"
#include "platform/menugridview_internal.h"
#include "platform/windows.h"

#include <QAction>
#include <QColor>
#include <QEvent>
#include <QFile>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QString>
#include <QWidgetAction>
#include <QXmlStreamReader>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace platform {
namespace {

struct MenuItem {
    uint32_t command = 0;
    std::string text;
    std::string key; // portable key sequence text ("Ctrl+N"), empty for none
    bool keyEverywhere = false; // the key works whichever of the program's windows is active, dialogs too
    bool enabled = true;
    bool checked = false;
    bool separator = false;
    int32_t submenu = 0;
    bool swatch = false;
    RGBColor colour{};
    QPointer<QAction> action;
};

class GridWidget;

struct MenuModel {
    int32_t descriptionID = 0;
    std::string title;
    std::vector<MenuItem> items;
    QPointer<QMenu> qmenu;
    std::shared_ptr<MenuGrid> grid; // a grid menu: one drawing in place of the items
    QPointer<GridWidget> gridWidget;
};

std::vector<MenuModel> theMenus; // menu number n is theMenus[n - 1]
std::vector<int32_t> theTopMenus;
QPointer<QMenuBar> theBar;
MenuCommandHandler theHandler;
std::map<int32_t, std::function<void()>> theOpenings; // by menu number
// The palettes in which the menus' keys work as in the main window (shareMenuKeysWith).
std::vector<QPointer<QWidget>> theKeyWindows;

MenuModel *menuAt(int32_t menu) {
    if (menu < 1 || menu > static_cast<int32_t>(theMenus.size())) return nullptr;
    return &theMenus[static_cast<std::size_t>(menu - 1)];
}

MenuItem *itemAt(int32_t menu, int32_t item) {
    MenuModel *m = menuAt(menu);
    if (m == nullptr || item < 1 || item > static_cast<int32_t>(m->items.size())) return nullptr;
    return &m->items[static_cast<std::size_t>(item - 1)];
}

std::string resolveText(const QString &text) {
    const std::string s = text.toStdString();
    if (!s.empty() && s[0] == '@') return localizedString(s.substr(1));
    return s;
}

// Menu items show '&' literally: Qt would take a single one as a mnemonic mark.
QString actionText(const std::string &utf8) {
    return QString::fromStdString(utf8).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// ---- the Qt mirror ----

// Keyboard access: every menu title and item gets a mnemonic (the underlined letter that Alt and
// the letter, or the letter in an open menu, chooses), picked when the menu bar is built and each
// time a menu opens, so that items the program renames or adds have one too. A letter is taken at
// most once among the titles of the bar and among the items of a menu: the first letter of a word
// when one is free, else any free letter or digit. Texts of one word choose first, in their order,
// then the others in theirs: a text of several words has other word starts to fall back on, one
// word has only its own (Quit keeps its Q before "About Quorvel" and "Quorvel Help" take it). Texts
// in another language get their own.

// The text without its mark (a single '&'); "&&", a shown '&', stays.
QString withoutMark(const QString &text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) {
            out += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) {
            out += QStringLiteral("&&");
            ++i;
        }
    }
    return out;
}

// Calls letter(i, wordStart) for every letter or digit of a text without its mark, in order (a
// shown '&', "&&", is none), until it returns true.
template <class Letter> void forEachLetter(const QString &text, Letter letter) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) { // a shown '&' ("&&")
            ++i;
            continue;
        }
        if (!text[i].isLetterOrNumber()) continue;
        if (letter(i, i == 0 || !text[i - 1].isLetterOrNumber())) return;
    }
}

bool oneWord(const QString &text) {
    int words = 0;
    forEachLetter(text, [&words](qsizetype, bool wordStart) {
        words += wordStart ? 1 : 0;
        return words > 1;
    });
    return words <= 1;
}

void assignMnemonics(const QList<QAction *> &actions) {
    std::vector<QAction *> order;
    for (QAction *a : actions)
        if (a != nullptr && !a->isSeparator()) order.push_back(a);
    std::stable_partition(order.begin(), order.end(),
                          [](const QAction *a) { return oneWord(withoutMark(a->text())); });
    QList<QChar> taken;
    for (QAction *a : order) {
        QString text = withoutMark(a->text());
        qsizetype at = -1;
        for (int pass = 0; pass < 2 && at < 0; ++pass)
            forEachLetter(text, [&](qsizetype i, bool wordStart) {
                if ((pass == 0 && !wordStart) || taken.contains(text[i].toLower())) return false;
                at = i;
                return true;
            });
        if (at >= 0) {
            taken.push_back(text[at].toLower());
            text.insert(at, QLatin1Char('&'));
        }
        if (a->text() != text) a->setText(text);
    }
}

// The shown menu that holds the action as one of its items (not the menu it opens); nullptr when
// none does.
QMenu *menuHolding(const QAction *a) {
    for (QObject *o : a->associatedObjects())
        if (auto *menu = qobject_cast<QMenu *>(o); menu != nullptr && menu->menuAction() != a) return menu;
    return nullptr;
}

void syncAction(const MenuItem &it) {
    QAction *a = it.action.data();
    if (a == nullptr || it.separator) return;
    // An item keeps its letter while its text stays: the program enables and checks items while
    // their menu is open (when the display's free area changes, for one), and a text set again
    // without the mark would leave the open menu deaf to the letter. A new text gets its letter at
    // once, among the items of its menu.
    const QString text = actionText(it.text);
    if (withoutMark(a->text()) != text) {
        a->setText(text);
        if (QMenu *menu = menuHolding(a); menu != nullptr) assignMnemonics(menu->actions());
    }
    a->setEnabled(it.enabled);
    // Only a checked item is checkable, so that Qt draws no empty check box beside the others.
    a->setCheckable(it.checked);
    a->setChecked(it.checked);
    a->setShortcut(QKeySequence::fromString(QString::fromStdString(it.key), QKeySequence::PortableText));
    // A key of the menus works while the main window or one of the palettes that share its keys is
    // the active window (the action belongs to each of them); one that must be heard everywhere
    // (Quit) works in any of the program's windows, a dialog's or the 3D view's too. A modal dialog
    // still holds it back, as it holds back the menus.
    a->setShortcutContext(it.keyEverywhere ? Qt::ApplicationShortcut : Qt::WindowShortcut);
    if (it.swatch) {
        QPixmap swatch(12, 12);
        swatch.fill(QColor(it.colour.red >> 8, it.colour.green >> 8, it.colour.blue >> 8));
        a->setIcon(QIcon(swatch));
    }
}

void onTriggered(QAction *action);

QMenu *buildQMenu(int32_t menu, QWidget *parent);

bool reachable(int32_t menu, int32_t item);

// The drawing of a grid menu: a chosen item runs its command.
class GridWidget : public MenuGridView {
public:
    GridWidget(int32_t menu, QWidget *parent)
        : MenuGridView(menuAt(menu)->grid->width, menuAt(menu)->grid->height, parent), menu_(menu) {}

protected:
    const MenuGrid *grid() const override {
        const MenuModel *m = menuAt(menu_);
        return m == nullptr ? nullptr : m->grid.get();
    }
    bool chooseItem(int32_t item) override {
        const MenuModel *m = menuAt(menu_);
        if (m == nullptr || item < 1 || item > static_cast<int32_t>(m->items.size()) ||
            !reachable(menu_, item))
            return false;
        const uint32_t command = m->items[static_cast<std::size_t>(item - 1)].command;
        // The menus close before the command runs, as for any chosen item.
        closeMenus();
        if (theHandler) theHandler(command, menu_, item);
        return true;
    }

private:
    int32_t menu_;
};

// Places a grid menu as its grid says when it pops up.
class GridPlacer : public QObject {
public:
    GridPlacer(int32_t menu, QObject *parent) : QObject(parent), menu_(menu) {}
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::Show) return false;
        auto *q = qobject_cast<QMenu *>(watched);
        const MenuModel *m = menuAt(menu_);
        if (q == nullptr || m == nullptr || !m->grid || !m->grid->place || q->screen() == nullptr)
            return false;
        const QRect free = q->screen()->availableGeometry();
        const Rect screen{static_cast<int16_t>(free.top()), static_cast<int16_t>(free.left()),
                          static_cast<int16_t>(free.bottom() + 1), static_cast<int16_t>(free.right() + 1)};
        const Rect r =
            m->grid->place(Point{static_cast<int16_t>(q->y()), static_cast<int16_t>(q->x())}, screen);
        if (r.left != q->x() || r.top != q->y()) q->move(r.left, r.top);
        return false;
    }

private:
    int32_t menu_;
};

// The grid in place of the item actions of a shown grid menu.
void showGrid(int32_t menu) {
    MenuModel *m = menuAt(menu);
    QMenu *q = m->qmenu.data();
    if (q == nullptr || !m->grid) return;
    for (MenuItem &it : m->items)
        if (QAction *a = it.action.data(); a != nullptr && it.submenu == 0) {
            q->removeAction(a);
            a->deleteLater();
            it.action = nullptr;
        }
    if (m->gridWidget.isNull()) {
        auto *action = new QWidgetAction(q);
        auto *widget = new GridWidget(menu, q);
        action->setDefaultWidget(widget);
        q->addAction(action);
        m->gridWidget = widget;
        q->installEventFilter(new GridPlacer(menu, q));
    }
}

void addQAction(int32_t menu, MenuItem &it) {
    QMenu *q = menuAt(menu)->qmenu.data();
    if (q == nullptr) return;
    if (menuAt(menu)->grid && !it.separator && it.submenu == 0) {
        if (!menuAt(menu)->gridWidget.isNull()) menuAt(menu)->gridWidget->update();
        return;
    }
    if (it.separator) {
        it.action = q->addSeparator();
    } else if (it.submenu != 0) {
        it.action = q->addMenu(buildQMenu(it.submenu, q));
    } else {
        auto *a = new QAction(q);
        QObject::connect(a, &QAction::triggered, a, [a] { onTriggered(a); });
        q->addAction(a);
        for (const QPointer<QWidget> &window : theKeyWindows)
            if (!window.isNull()) window->addAction(a);
        it.action = a;
    }
    syncAction(it);
}

QMenu *buildQMenu(int32_t menu, QWidget *parent) {
    MenuModel *m = menuAt(menu);
    auto *q = new QMenu(actionText(m->title), parent);
    m->qmenu = q;
    m->gridWidget = nullptr;
    QObject::connect(q, &QMenu::aboutToShow, q, [q, menu] {
        menuOpening(menu);
        assignMnemonics(q->actions());
    });
    for (MenuItem &it : m->items)
        addQAction(menu, it);
    showGrid(menu);
    return q;
}

void onTriggered(QAction *action) {
    for (int32_t menu = 1; menu <= static_cast<int32_t>(theMenus.size()); ++menu) {
        const auto &items = theMenus[static_cast<std::size_t>(menu - 1)].items;
        for (int32_t item = 1; item <= static_cast<int32_t>(items.size()); ++item) {
            if (items[static_cast<std::size_t>(item - 1)].action.data() != action) continue;
            const uint32_t command = items[static_cast<std::size_t>(item - 1)].command;
            if (theHandler) theHandler(command, menu, item);
            // Qt flipped the check of a checked item; the model says what it is now.
            if (const MenuItem *it = itemAt(menu, item); it != nullptr && it->action.data() == action)
                syncAction(*it);
            return;
        }
    }
}

// ---- reading the description ----

bool readMenu(QXmlStreamReader &xml, int32_t menu);

bool readItem(QXmlStreamReader &xml, int32_t menu) {
    MenuItem it;
    const auto attrs = xml.attributes();
    const std::string code = attrs.value(QStringLiteral("code")).toString().toStdString();
    if (!code.empty()) {
        if (code.size() != 4) return false;
        for (char c : code)
            it.command = (it.command << 8) | static_cast<unsigned char>(c);
    }
    it.text = resolveText(attrs.value(QStringLiteral("text")).toString());
    it.key = attrs.value(QStringLiteral("key")).toString().toStdString();
    it.keyEverywhere = attrs.value(QStringLiteral("keyEverywhere")) == QStringLiteral("true");
    while (xml.readNextStartElement()) {
        if (xml.name() != QStringLiteral("menu") || it.submenu != 0) return false;
        theMenus.push_back(MenuModel{0, it.text, {}, {}, {}, {}});
        it.submenu = static_cast<int32_t>(theMenus.size());
        if (!readMenu(xml, it.submenu)) return false;
    }
    menuAt(menu)->items.push_back(it);
    return true;
}

bool readMenu(QXmlStreamReader &xml, int32_t menu) {
    while (xml.readNextStartElement()) {
        if (xml.name() == QStringLiteral("item")) {
            if (!readItem(xml, menu)) return false;
        } else if (xml.name() == QStringLiteral("separator")) {
            MenuItem sep;
            sep.separator = true;
            sep.enabled = false;
            menuAt(menu)->items.push_back(sep);
            xml.skipCurrentElement();
        } else {
            return false;
        }
    }
    return true;
}

bool readMenuBar(QXmlStreamReader &xml) {
    if (!xml.readNextStartElement() || xml.name() != QStringLiteral("menubar")) return false;
    while (xml.readNextStartElement()) {
        if (xml.name() != QStringLiteral("menu")) return false;
        const auto attrs = xml.attributes();
        theMenus.push_back(MenuModel{attrs.value(QStringLiteral("id")).toInt(),
                                     resolveText(attrs.value(QStringLiteral("title")).toString()),
                                     {},
                                     {},
                                     {},
                                     {}});
        const auto menu = static_cast<int32_t>(theMenus.size());
        theTopMenus.push_back(menu);
        if (!readMenu(xml, menu)) return false;
    }
    return !xml.hasError();
}

// The menu that holds `menu` as a submenu and the item that holds it; false for a top-level menu.
bool parentOf(int32_t menu, int32_t *parent, int32_t *item) {
    for (int32_t m = 1; m <= static_cast<int32_t>(theMenus.size()); ++m) {
        const auto &items = theMenus[static_cast<std::size_t>(m - 1)].items;
        for (int32_t i = 1; i <= static_cast<int32_t>(items.size()); ++i)
            if (items[static_cast<std::size_t>(i - 1)].submenu == menu) {
                *parent = m;
                *item = i;
                return true;
            }
    }
    return false;
}

// True when a person could choose the item: it and every item above it are enabled, and the
// menu bar is.
bool reachable(int32_t menu, int32_t item) {
    if (!menusEnabled()) return false;
    for (;;) {
        const MenuItem *it = itemAt(menu, item);
        if (it == nullptr || !it->enabled || it->separator) return false;
        int32_t parent = 0;
        int32_t parentItem = 0;
        if (!parentOf(menu, &parent, &parentItem)) return true;
        menu = parent;
        item = parentItem;
    }
}

template <typename F> void forEachItemWith(uint32_t command, F &&f) {
    for (MenuModel &m : theMenus)
        for (MenuItem &it : m.items)
            if (!it.separator && it.command == command) f(it);
}

// Empties the model and the shown bar (which stays shown).
void clearMenus() {
    if (!theBar.isNull()) theBar->clear();
    for (MenuModel &m : theMenus)
        if (!m.qmenu.isNull()) m.qmenu->deleteLater();
    theMenus.clear();
    theTopMenus.clear();
    theOpenings.clear();
}

} // namespace

void setMenuOpening(int32_t menu, std::function<void()> opening) {
    if (opening)
        theOpenings[menu] = std::move(opening);
    else
        theOpenings.erase(menu);
}

void menuOpening(int32_t menu) {
    const auto it = theOpenings.find(menu);
    if (it == theOpenings.end()) return;
    const std::function<void()> opening = it->second; // it may set the hooks anew
    opening();
}

OSErr loadMenuBar(const char *name) {
    clearMenus();
    QFile file(QStringLiteral(":/quorvel/ui/") + QString::fromUtf8(name) + QStringLiteral(".xml"));
    if (!file.exists()) return fnfErr;
    if (!file.open(QFile::ReadOnly)) return ioErr;
    QXmlStreamReader xml(&file);
    if (!readMenuBar(xml)) {
        clearMenus();
        return ioErr;
    }
    if (!theBar.isNull()) {
        for (int32_t menu : theTopMenus)
            theBar->addMenu(buildQMenu(menu, theBar));
        assignMnemonics(theBar->actions());
    }
    return noErr;
}

void clearMenuBar() {
    clearMenus();
    // A bar that no window has taken goes too.
    if (!theBar.isNull() && theBar->parent() == nullptr) delete theBar.data();
}

int32_t menuBarMenus() {
    return static_cast<int32_t>(theTopMenus.size());
}

int32_t menuBarMenu(int32_t n) {
    if (n < 1 || n > menuBarMenus()) return 0;
    return theTopMenus[static_cast<std::size_t>(n - 1)];
}

int32_t menuDescriptionID(int32_t menu) {
    const MenuModel *m = menuAt(menu);
    return m != nullptr ? m->descriptionID : 0;
}

std::string menuTitle(int32_t menu) {
    const MenuModel *m = menuAt(menu);
    return m != nullptr ? m->title : std::string();
}

bool hasMenuCommand(uint32_t command) {
    int32_t menu = 0;
    int32_t item = 0;
    return findMenuCommand(command, &menu, &item);
}

void enableMenuCommand(uint32_t command, bool on) {
    forEachItemWith(command, [on](MenuItem &it) {
        it.enabled = on;
        syncAction(it);
    });
}

void checkMenuCommand(uint32_t command, bool on) {
    forEachItemWith(command, [on](MenuItem &it) {
        it.checked = on;
        syncAction(it);
    });
}

void setMenuCommandKey(uint32_t command, char key) {
    const std::string text = key != 0 ? std::string("Ctrl+") + key : std::string();
    forEachItemWith(command, [&text](MenuItem &it) {
        it.key = text;
        syncAction(it);
    });
}

bool findMenuCommand(uint32_t command, int32_t *menu, int32_t *item) {
    // The description's order: each top-level menu with its submenus depth first.
    std::function<bool(int32_t)> search = [&](int32_t m) {
        const auto &items = menuAt(m)->items;
        for (int32_t i = 1; i <= static_cast<int32_t>(items.size()); ++i) {
            const MenuItem &it = items[static_cast<std::size_t>(i - 1)];
            if (!it.separator && it.command == command) {
                *menu = m;
                *item = i;
                return true;
            }
            if (it.submenu != 0 && search(it.submenu)) return true;
        }
        return false;
    };
    if (command == 0) return false;
    for (int32_t top : theTopMenus)
        if (search(top)) return true;
    return false;
}

bool menuCommandEnabled(uint32_t command) {
    int32_t menu = 0;
    int32_t item = 0;
    return findMenuCommand(command, &menu, &item) && itemAt(menu, item)->enabled;
}

bool menuCommandChecked(uint32_t command) {
    int32_t menu = 0;
    int32_t item = 0;
    return findMenuCommand(command, &menu, &item) && itemAt(menu, item)->checked;
}

std::string menuCommandKey(uint32_t command) {
    int32_t menu = 0;
    int32_t item = 0;
    return findMenuCommand(command, &menu, &item) ? itemAt(menu, item)->key : std::string();
}

int32_t submenuOfCommand(uint32_t command) {
    int32_t menu = 0;
    int32_t item = 0;
    return findMenuCommand(command, &menu, &item) ? itemAt(menu, item)->submenu : 0;
}

std::vector<uint32_t> menuCommands() {
    std::vector<uint32_t> codes;
    std::function<void(int32_t)> walk = [&](int32_t m) {
        for (const MenuItem &it : menuAt(m)->items) {
            if (!it.separator && it.command != 0 &&
                std::find(codes.begin(), codes.end(), it.command) == codes.end())
                codes.push_back(it.command);
            if (it.submenu != 0) walk(it.submenu);
        }
    };
    for (int32_t top : theTopMenus)
        walk(top);
    return codes;
}

int32_t countMenuItems(int32_t menu) {
    const MenuModel *m = menuAt(menu);
    return m != nullptr ? static_cast<int32_t>(m->items.size()) : 0;
}

int32_t appendMenuItem(int32_t menu, const std::string &utf8, uint32_t command) {
    MenuModel *m = menuAt(menu);
    if (m == nullptr) return 0;
    MenuItem it;
    it.text = utf8;
    it.command = command;
    m->items.push_back(it);
    addQAction(menu, m->items.back());
    return static_cast<int32_t>(m->items.size());
}

void deleteMenuItem(int32_t menu, int32_t item) {
    MenuItem *it = itemAt(menu, item);
    if (it == nullptr || it->submenu != 0) return; // the description's submenus stay
    if (QAction *a = it->action.data(); a != nullptr) {
        menuAt(menu)->qmenu->removeAction(a);
        a->deleteLater(); // it may be the action whose choice is running now
    }
    auto &items = menuAt(menu)->items;
    items.erase(items.begin() + (item - 1));
}

void setMenuItemText(int32_t menu, int32_t item, const std::string &utf8) {
    if (MenuItem *it = itemAt(menu, item); it != nullptr) {
        it->text = utf8;
        syncAction(*it);
    }
}

std::string menuItemText(int32_t menu, int32_t item) {
    const MenuItem *it = itemAt(menu, item);
    return it != nullptr ? it->text : std::string();
}

void setMenuItemCommand(int32_t menu, int32_t item, uint32_t command) {
    if (MenuItem *it = itemAt(menu, item); it != nullptr && !it->separator) it->command = command;
}

uint32_t menuItemCommand(int32_t menu, int32_t item) {
    const MenuItem *it = itemAt(menu, item);
    return it != nullptr ? it->command : 0;
}

void enableMenuItem(int32_t menu, int32_t item, bool on) {
    if (MenuItem *it = itemAt(menu, item); it != nullptr && !it->separator) {
        it->enabled = on;
        syncAction(*it);
    }
}

bool menuItemEnabled(int32_t menu, int32_t item) {
    const MenuItem *it = itemAt(menu, item);
    return it != nullptr && it->enabled;
}

void checkMenuItem(int32_t menu, int32_t item, bool on) {
    if (MenuItem *it = itemAt(menu, item); it != nullptr && !it->separator) {
        it->checked = on;
        syncAction(*it);
    }
}

bool menuItemChecked(int32_t menu, int32_t item) {
    const MenuItem *it = itemAt(menu, item);
    return it != nullptr && it->checked;
}

bool menuItemIsSeparator(int32_t menu, int32_t item) {
    const MenuItem *it = itemAt(menu, item);
    return it != nullptr && it->separator;
}

void setMenuItemSwatch(int32_t menu, int32_t item, RGBColor colour) {
    if (MenuItem *it = itemAt(menu, item); it != nullptr && !it->separator) {
        it->swatch = true;
        it->colour = colour;
        syncAction(*it);
    }
}

void enableAllMenuItems(int32_t menu, bool on) {
    for (int32_t item = 1; item <= countMenuItems(menu); ++item)
        enableMenuItem(menu, item, on);
}

void setMenuGrid(int32_t menu, MenuGrid grid) {
    MenuModel *m = menuAt(menu);
    if (m == nullptr) return;
    m->grid = std::make_shared<MenuGrid>(std::move(grid));
    showGrid(menu);
}

bool menuIsGrid(int32_t menu) {
    const MenuModel *m = menuAt(menu);
    return m != nullptr && m->grid != nullptr;
}

int32_t userMoveInMenuGrid(int32_t menu, Point where) {
    const MenuModel *m = menuAt(menu);
    if (m == nullptr || m->gridWidget.isNull()) return 0;
    return m->gridWidget->moveTo(where);
}

bool userClickInMenuGrid(int32_t menu, Point where) {
    const MenuModel *m = menuAt(menu);
    if (m == nullptr || m->gridWidget.isNull()) return false;
    return m->gridWidget->chooseAt(where);
}

bool drawShownMenuGrid(int32_t menu, Canvas &canvas) {
    const MenuModel *m = menuAt(menu);
    if (m == nullptr || m->gridWidget.isNull()) return false;
    m->gridWidget->draw(canvas);
    return true;
}

Rect menuGridPopUpRect(int32_t menu, Point where, const Rect &screen) {
    const MenuModel *m = menuAt(menu);
    if (m == nullptr || !m->grid || !m->grid->place) return Rect{where.v, where.h, where.v, where.h};
    return m->grid->place(where, screen);
}

void setMenuCommandHandler(MenuCommandHandler handler) {
    theHandler = std::move(handler);
}

bool injectMenuCommand(uint32_t command) {
    int32_t menu = 0;
    int32_t item = 0;
    return findMenuCommand(command, &menu, &item) && injectMenuItem(menu, item);
}

bool injectMenuItem(int32_t menu, int32_t item) {
    if (!reachable(menu, item) || itemAt(menu, item)->submenu != 0 || !theHandler) return false;
    theHandler(itemAt(menu, item)->command, menu, item);
    return true;
}

QMenuBar *menuBarWidget() {
    if (!windowsAvailable()) return nullptr;
    if (theBar.isNull()) {
        theBar = new QMenuBar;
        for (int32_t menu : theTopMenus)
            theBar->addMenu(buildQMenu(menu, theBar));
        assignMnemonics(theBar->actions());
    }
    return theBar.data();
}

void shareMenuKeysWith(QWidget *window) {
    if (window == nullptr) return;
    std::erase_if(theKeyWindows, [](const QPointer<QWidget> &w) { return w.isNull(); });
    if (std::find(theKeyWindows.begin(), theKeyWindows.end(), window) != theKeyWindows.end()) return;
    theKeyWindows.emplace_back(window);
    for (const MenuModel &m : theMenus)
        for (const MenuItem &it : m.items)
            if (QAction *a = it.action.data(); a != nullptr && !it.separator && it.submenu == 0)
                window->addAction(a);
}

bool showMenuBar() {
    return menuBarWidget() != nullptr;
}

namespace {
// The Qt action of the first item with the code; nullptr when none or nothing is shown.
QAction *shownAction(uint32_t command) {
    int32_t menu = 0;
    int32_t item = 0;
    return findMenuCommand(command, &menu, &item) ? itemAt(menu, item)->action.data() : nullptr;
}
} // namespace

bool shownMenuCommand(uint32_t command, bool *enabled, bool *checked, std::string *key) {
    const QAction *a = shownAction(command);
    if (a == nullptr) return false;
    *enabled = a->isEnabled();
    *checked = a->isChecked();
    *key = a->shortcut().toString(QKeySequence::PortableText).toStdString();
    return true;
}

bool shownMenuKeyEverywhere(uint32_t command) {
    const QAction *a = shownAction(command);
    return a != nullptr && !a->shortcut().isEmpty() && a->shortcutContext() == Qt::ApplicationShortcut;
}

bool prepareShownMenuOf(uint32_t command) {
    const QAction *a = shownAction(command);
    QMenu *menu = a != nullptr ? menuHolding(a) : nullptr;
    if (menu == nullptr) return false;
    Q_EMIT menu->aboutToShow();
    return true;
}

std::string shownMenuCommandText(uint32_t command) {
    const QAction *a = shownAction(command);
    return a != nullptr ? a->text().toStdString() : std::string();
}

bool triggerShownMenuCommand(uint32_t command) {
    QAction *a = shownAction(command);
    if (a == nullptr || !a->isEnabled()) return false;
    a->trigger();
    return true;
}

} // namespace platform
