// Tests of the menu bar model and its Qt mirror: the description is read whole, commands are
// switched by code on every item that carries them, generated items are appended and deleted,
// injected choices respect disabled items and menus, and the Qt menus follow the model, keeping the
// letters that choose their items.
#include "platform/menubar.h"

#include "platform/localized.h"
#include "platform/mainwindow.h"
#include "platform/windows.h"
#include "platform/windows_internal.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <vector>

namespace {

using platform::fourCharCode;

struct Choice {
    uint32_t command;
    int32_t menu;
    int32_t item;
};

class MenuBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setLanguage(platform::Language::English);
        ASSERT_EQ(platform::loadMenuBar("MainMenuBar"), noErr);
        platform::setMenuCommandHandler([this](uint32_t command, int32_t menu, int32_t item) {
            choices.push_back({command, menu, item});
        });
    }
    void TearDown() override {
        platform::setMenuCommandHandler({});
        platform::clearMenuBar();
        platform::resetLocalizedStrings();
    }
    struct Shown {
        bool enabled = false;
        bool checked = false;
        std::string key;
    };
    static Shown shown(uint32_t command) {
        Shown s;
        EXPECT_TRUE(platform::shownMenuCommand(command, &s.enabled, &s.checked, &s.key));
        return s;
    }
    std::vector<Choice> choices;
};

TEST_F(MenuBarTest, TheDescriptionGivesTheMenusAndTheirCommands) {
    EXPECT_EQ(platform::menuBarMenus(), 8);
    EXPECT_EQ(platform::menuTitle(platform::menuBarMenu(1)), "File");
    EXPECT_TRUE(platform::hasMenuCommand(fourCharCode("new ")));
    EXPECT_EQ(platform::menuCommandKey(fourCharCode("open")), "Ctrl+O");
    EXPECT_NE(platform::submenuOfCommand(fourCharCode("LACT")), 0);
    EXPECT_EQ(platform::submenuOfCommand(fourCharCode("ICAL")), 0);
    // Every code appears once, with a text from the strings table.
    const std::vector<uint32_t> codes = platform::menuCommands();
    EXPECT_GT(codes.size(), 130u);
    for (uint32_t code : codes) {
        int32_t menu = 0, item = 0;
        ASSERT_TRUE(platform::findMenuCommand(code, &menu, &item));
        EXPECT_FALSE(platform::menuItemText(menu, item).empty()) << platform::fourCharText(code);
        EXPECT_NE(platform::menuItemText(menu, item).rfind("Mnu", 0), 0u) << platform::fourCharText(code);
    }
}

TEST_F(MenuBarTest, AMissingDescriptionLeavesNoMenus) {
    EXPECT_EQ(platform::loadMenuBar("NoSuchMenuBar"), fnfErr);
    EXPECT_EQ(platform::menuBarMenus(), 0);
    EXPECT_FALSE(platform::injectMenuCommand(fourCharCode("new ")));
}

TEST_F(MenuBarTest, GeneratedItemsAreAppendedAndDeleted) {
    const int32_t menu = platform::submenuOfCommand(fourCharCode("LACT"));
    ASSERT_EQ(platform::countMenuItems(menu), 0);
    EXPECT_EQ(platform::appendMenuItem(menu, "Walls & doors", 100), 1);
    EXPECT_EQ(platform::appendMenuItem(menu, "Roof", 101), 2);
    platform::deleteMenuItem(menu, 1);
    ASSERT_EQ(platform::countMenuItems(menu), 1);
    EXPECT_EQ(platform::menuItemText(menu, 1), "Roof");
    EXPECT_EQ(platform::menuItemCommand(menu, 1), 101u);
    EXPECT_TRUE(platform::injectMenuCommand(101));
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].menu, menu);
    EXPECT_EQ(choices[0].item, 1);
}

TEST_F(MenuBarTest, InjectedChoicesRespectDisabledItemsMenusAndTheBar) {
    const uint32_t rotate = fourCharCode("MROT");
    EXPECT_TRUE(platform::injectMenuCommand(rotate));
    platform::enableMenuCommand(rotate, false);
    EXPECT_FALSE(platform::injectMenuCommand(rotate));
    platform::enableMenuCommand(rotate, true);
    platform::enableMenuCommand(fourCharCode("MODI"), false); // the submenu that holds it
    EXPECT_FALSE(platform::injectMenuCommand(rotate));
    platform::enableMenuCommand(fourCharCode("MODI"), true);
    platform::setMenusEnabled(false);
    EXPECT_FALSE(platform::injectMenuCommand(rotate));
    platform::setMenusEnabled(true);
    EXPECT_FALSE(platform::injectMenuCommand(fourCharCode("MODI"))) << "a submenu's item is no command";
    EXPECT_FALSE(platform::injectMenuCommand(fourCharCode("zzzz")));
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].command, rotate);
}

TEST_F(MenuBarTest, TheShownMenusFollowTheModel) {
    const uint32_t grid = fourCharCode("OGRD");
    EXPECT_FALSE(platform::triggerShownMenuCommand(grid)) << "nothing shown yet";
    ASSERT_TRUE(platform::showMenuBar());
    platform::checkMenuCommand(grid, true);
    EXPECT_TRUE(shown(grid).checked);
    platform::enableMenuCommand(grid, false);
    EXPECT_FALSE(shown(grid).enabled);
    EXPECT_FALSE(platform::triggerShownMenuCommand(grid));
    platform::enableMenuCommand(grid, true);
    platform::setMenuCommandKey(fourCharCode("MFAC"), 'I');
    EXPECT_EQ(shown(fourCharCode("MFAC")).key, "Ctrl+I");
    EXPECT_EQ(shown(fourCharCode("new ")).key, "Ctrl+N");
    // A click reaches the handler; the check mark stays what the model says.
    EXPECT_TRUE(platform::triggerShownMenuCommand(grid));
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].command, grid);
    EXPECT_TRUE(shown(grid).checked);
    // Generated items are shown too.
    platform::appendMenuItem(platform::submenuOfCommand(fourCharCode("LSTA")), "Layer 0", 200);
    EXPECT_TRUE(platform::triggerShownMenuCommand(200));
    // A bar loaded again is shown again.
    ASSERT_EQ(platform::loadMenuBar("MainMenuBar"), noErr);
    EXPECT_TRUE(platform::triggerShownMenuCommand(grid));
}

// Quit's key is heard whichever of the program's windows has the keys (a palette is a window of
// its own); the other keys belong to the main window.
TEST_F(MenuBarTest, QuitsKeyWorksInEveryWindow) {
    ASSERT_TRUE(platform::showMenuBar());
    EXPECT_TRUE(platform::shownMenuKeyEverywhere(fourCharCode("quit")));
    for (const uint32_t other : {fourCharCode("new "), fourCharCode("save"), fourCharCode("undo"),
                                 fourCharCode("MKIL"), fourCharCode("OGRD")})
        EXPECT_FALSE(platform::shownMenuKeyEverywhere(other)) << other;
    // Still so once the program has set the key again.
    platform::setMenuCommandKey(fourCharCode("quit"), 'Q');
    EXPECT_TRUE(platform::shownMenuKeyEverywhere(fourCharCode("quit")));
}

// The command code of four characters.
uint32_t codeOf(const char *text) {
    uint32_t code = 0;
    for (int i = 0; i < 4; ++i)
        code = (code << 8) | static_cast<unsigned char>(text[i]);
    return code;
}

// Processes events until the condition holds (or a generous while has passed); true when it holds.
bool waitFor(const std::function<bool()> &condition) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > 10000) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

// Makes the window the active one, its keyboard focus on the widget.
bool activate(QWidget *window, QWidget *focus) {
    window->activateWindow();
    if (!waitFor([window] { return QApplication::activeWindow() == window; })) return false;
    focus->setFocus(Qt::OtherFocusReason);
    return waitFor([focus] { return QApplication::focusWidget() == focus; });
}

// The menus' keys work while a palette (a window of its own) has the keys, as in the main window;
// a text field of the palette keeps its own editing keys. Another window that is no palette (the
// 3D view's) hears only Quit's key, and a modal dialog holds every key back.
TEST_F(MenuBarTest, MenuKeysWorkWhileAPaletteHasTheKeys) {
    platform::addInterfaceFolder(std::string(QRV_TEST_DATA_DIR) + "/ui");
    platform::showMainWindow("");
    platform::WindowRef palette = platform::createWindow("testdialog");
    platform::WindowRef other = platform::createWindow("shortcutdialog");
    ASSERT_NE(palette, nullptr);
    ASSERT_NE(other, nullptr);
    platform::setWindowFloating(palette, true);
    platform::showWindow(palette);
    auto *button = qobject_cast<QPushButton *>(platform::findControl(palette, platform::controlID("pick", 1)));
    auto *field = qobject_cast<QLineEdit *>(platform::findControl(palette, platform::controlID("text", 1)));
    ASSERT_NE(button, nullptr);
    ASSERT_NE(field, nullptr);
    // The key a person presses, and the command it chooses.
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *command;
    };
    const Key kKeys[] = {
        {Qt::Key_S, Qt::ControlModifier, "save"},
        {Qt::Key_Z, Qt::ControlModifier, "undo"},
        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "redo"},
        {Qt::Key_N, Qt::ControlModifier, "new "},
        {Qt::Key_O, Qt::ControlModifier, "open"},
        {Qt::Key_C, Qt::ControlModifier, "COPT"},
        {Qt::Key_V, Qt::ControlModifier, "PSTE"},
        {Qt::Key_Delete, Qt::NoModifier, "MKIL"},
        {Qt::Key_D, Qt::ControlModifier, "MDPL"},
        {Qt::Key_Plus, Qt::ControlModifier, "VZIN"},
        {Qt::Key_Minus, Qt::ControlModifier, "VZOU"},
        {Qt::Key_K, Qt::ControlModifier, "ICAL"},
        {Qt::Key_Q, Qt::ControlModifier, "quit"},
    };
    // What each key chose while the widget had the keyboard (0 for nothing).
    const auto chosen = [this](QWidget *to, const Key &k) {
        choices.clear();
        QTest::keyClick(to, k.key, k.modifiers);
        QApplication::processEvents();
        return choices.size() == 1 ? choices[0].command : uint32_t{0};
    };
    ASSERT_TRUE(activate(palette->widget, button));
    for (const Key &k : kKeys)
        EXPECT_EQ(chosen(button, k), codeOf(k.command)) << k.command << " from a palette's button";

    // The field the person types into keeps its editing keys; the others are the menus'.
    ASSERT_TRUE(activate(palette->widget, field));
    field->setText("12.5");
    field->selectAll();
    struct Edit {
        Key key;
        const char *text; // the field's text after the key
    };
    const Edit kEdits[] = {
        {{Qt::Key_C, Qt::ControlModifier, nullptr}, "12.5"},
        {{Qt::Key_Delete, Qt::NoModifier, nullptr}, ""},
        {{Qt::Key_V, Qt::ControlModifier, nullptr}, "12.5"},
        {{Qt::Key_Z, Qt::ControlModifier, nullptr}, ""},
        {{Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, nullptr}, "12.5"},
        {{Qt::Key_Left, Qt::NoModifier, nullptr}, "12.5"},
        {{Qt::Key_Backspace, Qt::NoModifier, nullptr}, "125"},
        {{Qt::Key_A, Qt::ControlModifier, nullptr}, "125"},
        {{Qt::Key_Backspace, Qt::NoModifier, nullptr}, ""},
        {{Qt::Key_7, Qt::NoModifier, nullptr}, "7"},
    };
    for (const Edit &e : kEdits) {
        EXPECT_EQ(chosen(field, e.key), 0u) << e.text;
        EXPECT_EQ(field->text().toStdString(), e.text);
    }
    for (const char *command : {"save", "new ", "quit"}) {
        const auto k = std::find_if(std::begin(kKeys), std::end(kKeys),
                                    [command](const Key &key) { return std::string(key.command) == command; });
        EXPECT_EQ(chosen(field, *k), codeOf(command)) << command << " from a palette's field";
    }

    // A window that is no palette hears Quit's key alone; under a modal dialog no key is heard.
    platform::showWindow(other);
    QWidget *otherButton = platform::findControl(other, platform::controlID("dele", 1));
    if (otherButton == nullptr) otherButton = other->widget;
    ASSERT_TRUE(activate(other->widget, otherButton));
    for (const Key &k : kKeys)
        EXPECT_EQ(chosen(otherButton, k), std::string(k.command) == "quit" ? fourCharCode("quit") : 0u)
            << k.command << " from another window";
    platform::WindowRef modal = platform::createWindow("shortcutdialog");
    ASSERT_NE(modal, nullptr);
    platform::setWindowModal(modal);
    platform::showWindow(modal);
    QWidget *modalButton = platform::findControl(modal, platform::controlID("dele", 1));
    ASSERT_TRUE(activate(modal->widget, modalButton));
    for (const Key &k : kKeys)
        EXPECT_EQ(chosen(modalButton, k), 0u) << k.command << " under a modal dialog";
    platform::disposeWindow(modal);
    platform::disposeWindow(other);
    platform::disposeWindow(palette);
    platform::destroyMainWindow();
    platform::processEvents();
    platform::clearInterfaceFolders();
}

TEST_F(MenuBarTest, AnOpenMenuKeepsTheLettersOfItemsTheProgramChanges) {
    const uint32_t properties = fourCharCode("MINF");
    const uint32_t modify = fourCharCode("MODI");
    ASSERT_TRUE(platform::showMenuBar());
    ASSERT_TRUE(platform::prepareShownMenuOf(properties)); // Model opens: its items get letters
    ASSERT_EQ(platform::shownMenuCommandText(properties), "&Properties");
    ASSERT_EQ(platform::shownMenuCommandText(modify), "&Modify");
    // Enabled again while open (as when the window becomes active): the letters stay.
    platform::enableMenuCommand(properties, false);
    platform::enableMenuCommand(properties, true);
    platform::enableMenuCommand(modify, true);
    platform::checkMenuCommand(modify, false);
    EXPECT_EQ(platform::shownMenuCommandText(properties), "&Properties");
    EXPECT_EQ(platform::shownMenuCommandText(modify), "&Modify");
    // A new text gets a letter at once, one the menu's other items do not have.
    int32_t menu = 0;
    int32_t item = 0;
    ASSERT_TRUE(platform::findMenuCommand(properties, &menu, &item));
    platform::setMenuItemText(menu, item, "Zones & more");
    EXPECT_EQ(platform::shownMenuCommandText(properties), "&Zones && more");
    // A text of two words gives way to the one-word text that has the same first letter, and
    // takes another letter.
    platform::setMenuItemText(menu, item, "Modify & more");
    EXPECT_EQ(platform::shownMenuCommandText(modify), "&Modify");
    const std::string other = platform::shownMenuCommandText(properties);
    EXPECT_TRUE(other != "&Modify && more" && other.find('&') != std::string::npos) << other;
}

// The letter of a letter mark: the character after a single '&' ("&&" is a shown '&'); 0 for none.
char markedLetter(const std::string &text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] != '&')
            return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
        ++i;
    }
    return 0;
}

// Each menu's items have letters of their own, in either language: a letter typed in an open menu
// chooses one item. In the File menu, Q is Quit's (About Quorvel and Quorvel Help take others).
TEST_F(MenuBarTest, EveryMenuGivesEachLetterToOneItem) {
    for (const platform::Language language : {platform::Language::English, platform::Language::Italian}) {
        platform::setLanguage(language);
        ASSERT_EQ(platform::loadMenuBar("MainMenuBar"), noErr);
        ASSERT_TRUE(platform::showMenuBar());
        std::map<int32_t, std::map<char, std::string>> letters; // menu -> letter -> item text
        int32_t items = 0, lettered = 0;
        for (const uint32_t command : platform::menuCommands()) {
            int32_t menu = 0, item = 0;
            ASSERT_TRUE(platform::findMenuCommand(command, &menu, &item));
            ASSERT_TRUE(platform::prepareShownMenuOf(command)) << platform::fourCharText(command);
            const std::string text = platform::shownMenuCommandText(command);
            ++items;
            const char letter = markedLetter(text);
            if (letter == 0) continue;
            ++lettered;
            const auto [at, fresh] = letters[menu].emplace(letter, text);
            EXPECT_TRUE(fresh) << "\"" << text << "\" and \"" << at->second << "\" share the letter "
                               << letter;
        }
        EXPECT_GT(items, 100);
        // Only where a menu has more items than letters and digits to give (the drawing scales).
        EXPECT_GE(lettered, items - 20);
        if (language == platform::Language::English) {
            EXPECT_EQ(platform::shownMenuCommandText(fourCharCode("quit")), "&Quit");
        }
    }
}

} // namespace
