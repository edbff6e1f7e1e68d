// Tests of the window layer: windows by name, controls by signature and number with the old value
// semantics, command and close events, modal loops driven by the test injector, placement,
// drawing views, lists and floating windows. They run on the offscreen platform.
#include "platform/windows.h"

#include "platform/canvas.h"
#include "platform/injector.h"
#include "platform/localized.h"
#include "platform/windows_internal.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using namespace platform;

namespace {

const ControlID kText = controlID("text", 1);
const ControlID kBlank = controlID("ab  ", 2);
const ControlID kCheck = controlID("chck", 1);
const ControlID kPopup = controlID("popu", 1);
const ControlID kRadio = controlID("radi", 1);
const ControlID kSwatch = controlID("swat", 1);
const ControlID kList = controlID("list", 1);
const ControlID kBar = controlID("prog", 1);
const ControlID kLabel = controlID("labl", 1);
const ControlID kPick = controlID("pick", 1);

struct Received {
    WindowEventKind kind;
    std::string command;
    ControlID control;
};

class WindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        addInterfaceFolder(std::string(QRV_TEST_DATA_DIR) + "/ui");
        inject::reset();
        setLanguage(Language::English);
    }
    void TearDown() override {
        if (w_ != nullptr) disposeWindow(w_);
        processEvents(); // the disposed widgets go
        clearInterfaceFolders();
        inject::reset();
        resetLocalizedStrings();
    }
    // Opens the test dialog with a handler that records every event and quits the modal loop on
    // OK, Cancel and the close box.
    WindowRef open() {
        OSErr status = 1;
        w_ = createWindow("testdialog", &status);
        EXPECT_EQ(status, noErr);
        if (w_ == nullptr) return nullptr;
        setWindowHandler(w_, [this](WindowRef w, const WindowEvent &e) {
            received_.push_back(Received{e.kind, fourCharText(e.command), e.control});
            if (e.kind == WindowEventKind::Close || e.command == kCommandOK || e.command == kCommandCancel) {
                quitModalLoop(w);
                return int32_t{noErr};
            }
            return eventNotHandledErr;
        });
        return w_;
    }
    WindowRef w_ = nullptr;
    std::vector<Received> received_;
};

TEST_F(WindowsTest, WindowsByNameAndControlsBySignature) {
    OSErr status = noErr;
    EXPECT_EQ(createWindow("no-such-window", &status), nullptr);
    EXPECT_EQ(status, fnfErr);
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(findWindow("testdialog"), w_);
    EXPECT_EQ(windowName(w_), "testdialog");
    EXPECT_FALSE(windowVisible(w_));

    EXPECT_TRUE(controlExists(w_, kText));
    EXPECT_TRUE(controlExists(w_, kBlank)); // a signature with blanks
    EXPECT_FALSE(controlExists(w_, controlID("text", 2)));
    // Texts that name a strings key show the key's text.
    EXPECT_EQ(controlText(w_, kLabel), "OK");
    EXPECT_EQ(windowTitle(w_), "Cancel");

    setControlText(w_, kText, "Caff\u00e8 2,5");
    EXPECT_EQ(controlText(w_, kText), "Caff\u00e8 2,5");

    // Values as the old controls held them.
    EXPECT_EQ(controlValue(w_, kCheck), 0);
    setControlValue(w_, kCheck, 1);
    EXPECT_EQ(controlValue(w_, kCheck), 1);
    EXPECT_EQ(controlValue(w_, kPopup), 1);
    EXPECT_EQ(controlMaximum(w_, kPopup), 3);
    setControlValue(w_, kPopup, 3);
    EXPECT_EQ(controlValue(w_, kPopup), 3);
    EXPECT_EQ(controlText(w_, kPopup), "three");
    EXPECT_EQ(controlValue(w_, kRadio), 1);
    EXPECT_EQ(controlMaximum(w_, kRadio), 3);
    setControlValue(w_, kRadio, 2);
    EXPECT_EQ(controlValue(w_, kRadio), 2);
    setControlValue(w_, kRadio, 0);
    EXPECT_EQ(controlValue(w_, kRadio), 0);

    setPopupItems(w_, kPopup, {"0", "1", "2", "3", "4"});
    EXPECT_EQ(controlMaximum(w_, kPopup), 5);
    setControlMaximum(w_, kPopup, 2);
    EXPECT_EQ(popupItems(w_, kPopup), (std::vector<std::string>{"0", "1"}));

    setControlMaximum(w_, kBar, 300);
    setControlValue(w_, kBar, 120);
    EXPECT_EQ(controlValue(w_, kBar), 120);
    setControlValue(w_, kBar, 999); // beyond the maximum: clamped
    EXPECT_EQ(controlValue(w_, kBar), 300);

    setControlVisible(w_, kBar, false);
    EXPECT_FALSE(controlVisible(w_, kBar));
    setControlEnabled(w_, kPick, false);
    EXPECT_FALSE(controlEnabled(w_, kPick));
}

TEST_F(WindowsTest, ControlsSendTheirCommands) {
    ASSERT_NE(open(), nullptr);
    showWindow(w_);
    userPress(w_, kPick);
    userChoose(w_, kCheck, 1);
    userChoose(w_, kCheck, 1); // already on: no click, no command
    userChoose(w_, kPopup, 2);
    userChoose(w_, kRadio, 3);
    setControlValue(w_, kCheck, 0); // the program setting a value sends nothing
    ASSERT_EQ(received_.size(), 4u);
    EXPECT_EQ(received_[0].command, "pick");
    EXPECT_EQ(received_[0].control.id, 1);
    EXPECT_EQ(received_[1].command, "chck");
    EXPECT_EQ(received_[2].command, "popu");
    EXPECT_EQ(controlValue(w_, kPopup), 2);
    EXPECT_EQ(received_[3].command, "radi");
    EXPECT_EQ(received_[3].control.signature, kRadio.signature);
    EXPECT_EQ(controlValue(w_, kRadio), 3);
    setControlEnabled(w_, kPick, false);
    userPress(w_, kPick); // a disabled button cannot be pressed
    EXPECT_EQ(received_.size(), 4u);
}

TEST_F(WindowsTest, TabsSlidersAndViewClicksReachTheHandler) {
    const ControlID tabs = controlID("tabs", 1), slider = controlID("slid", 1);
    ASSERT_NE(open(), nullptr);
    showWindow(w_);
    setControlValue(w_, tabs, 2); // the program's own values send nothing
    setControlValue(w_, slider, 30);
    EXPECT_TRUE(received_.empty());
    userChoose(w_, tabs, 1);
    userChoose(w_, slider, 40);
    ASSERT_EQ(received_.size(), 2u);
    EXPECT_EQ(received_[0].command, "tabs");
    EXPECT_EQ(controlValue(w_, tabs), 1);
    EXPECT_EQ(received_[1].command, "slid");
    EXPECT_EQ(controlValue(w_, slider), 40);

    std::vector<std::pair<Point, ViewMouse>> clicks;
    setViewMouseHandler(
        w_, kSwatch,
        [&clicks](WindowRef, ControlID c, Point where, ViewMouse kind) {
            EXPECT_EQ(c.signature, kSwatch.signature);
            clicks.emplace_back(where, kind);
        },
        true);
    userClickInControl(w_, kSwatch, Point{5, 7});
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0].first.v, 5);
    EXPECT_EQ(clicks[0].first.h, 7);
    EXPECT_EQ(clicks[0].second, ViewMouse::Down);
    EXPECT_EQ(clicks[1].second, ViewMouse::Up);
    userClickInControl(w_, kText, Point{1, 1}); // not a view with a handler
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(WindowsTest, ModalLoopEndsByOkCancelCloseBoxAndEsc) {
    struct Case {
        const char *name;
        void (*finish)();
        WindowEventKind kind;
        const char *command;
    } cases[] = {
        {"OK", [] { inject::command("testdialog", kCommandOK); }, WindowEventKind::Command, "ok  "},
        {"Cancel", [] { inject::command("testdialog", kCommandCancel); }, WindowEventKind::Command, "not!"},
        {"close box", [] { inject::closeBox("testdialog"); }, WindowEventKind::Close, ""},
        {"Esc", [] { inject::escape("testdialog"); }, WindowEventKind::Close, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(open(), nullptr);
        received_.clear();
        inject::type("testdialog", kText, "2,5");
        inject::choose("testdialog", kCheck, 1);
        c.finish();
        runModalLoop(w_);
        EXPECT_FALSE(inModalLoop(w_));
        EXPECT_EQ(inject::pending(), 0);
        EXPECT_EQ(inject::starved(), 0);
        EXPECT_EQ(controlText(w_, kText), "2,5");
        ASSERT_EQ(received_.size(), 2u);
        EXPECT_EQ(received_[0].command, "chck");
        EXPECT_EQ(received_[1].kind, c.kind);
        if (c.kind == WindowEventKind::Command) {
            EXPECT_EQ(received_[1].command, c.command);
        }
        disposeWindow(w_);
        w_ = nullptr;
    }
}

TEST_F(WindowsTest, TheButtonBoxSendsOkAndCancel) {
    ASSERT_NE(open(), nullptr);
    showWindow(w_);
    // Its buttons are found by their commands and the number 0.
    ASSERT_TRUE(controlExists(w_, ControlID{kCommandOK, 0}));
    ASSERT_TRUE(controlExists(w_, ControlID{kCommandCancel, 0}));
    userPress(w_, ControlID{kCommandCancel, 0});
    userPress(w_, ControlID{kCommandOK, 0});
    ASSERT_EQ(received_.size(), 2u);
    EXPECT_EQ(received_[0].command, "not!");
    EXPECT_EQ(received_[1].command, "ok  ");
}

TEST_F(WindowsTest, AModalLoopNobodyCanAnswerEndsAsClosed) {
    ASSERT_NE(open(), nullptr);
    runModalLoop(w_); // nothing queued, offscreen: never waits
    EXPECT_EQ(inject::starved(), 1);
    ASSERT_EQ(received_.size(), 1u);
    EXPECT_EQ(received_[0].kind, WindowEventKind::Close);

    // Without a handler the close box hides the window and the loop still ends.
    setWindowHandler(w_, nullptr);
    runModalLoop(w_);
    EXPECT_EQ(inject::starved(), 2);
    EXPECT_FALSE(windowVisible(w_));
}

TEST_F(WindowsTest, StepsWaitForTheirWindow) {
    ASSERT_NE(open(), nullptr);
    inject::press("otherwindow", kPick);
    inject::command("testdialog", kCommandOK);
    processEvents(); // no "otherwindow" open: nothing applies
    EXPECT_EQ(inject::pending(), 2);
    inject::reset();
}

TEST_F(WindowsTest, BoundsAndAlertPosition) {
    ASSERT_NE(open(), nullptr);
    setWindowBounds(w_, Rect{100, 200, 700, 800});
    showWindow(w_);
    const Rect b = windowBounds(w_);
    EXPECT_EQ(b.top, 100);
    EXPECT_EQ(b.left, 200);
    EXPECT_EQ(b.bottom - b.top, 600);
    EXPECT_EQ(b.right - b.left, 600);

    // No main window: the alert position over the screen, centred horizontally and a third of
    // the free height down.
    placeAtAlertPosition(w_);
    const Rect a = windowBounds(w_);
    EXPECT_EQ(a.right - a.left, 600); // placing keeps the size
    const Rect again = a;
    placeAtAlertPosition(w_);
    EXPECT_EQ(windowBounds(w_).left, again.left);
    EXPECT_EQ(windowBounds(w_).top, again.top);
}

TEST_F(WindowsTest, DrawingViewsPaintThroughTheirHandler) {
    ASSERT_NE(open(), nullptr);
    int calls = 0;
    setDrawHandler(w_, kSwatch, [&calls](Canvas &canvas, const Rect &bounds) {
        ++calls;
        canvas.foreColor(RGBColor{0xFFFF, 0, 0});
        canvas.paintRect(bounds);
    });
    DisplayList list;
    ASSERT_TRUE(drawControlInto(w_, kSwatch, list));
    EXPECT_EQ(calls, 1);
    const Rect r = controlBounds(w_, kSwatch);
    const std::string expected =
        "paintRect 0 0 " + std::to_string(r.bottom - r.top) + " " + std::to_string(r.right - r.left);
    EXPECT_NE(list.dump().find(expected), std::string::npos) << list.dump();
    EXPECT_FALSE(drawControlInto(w_, kText, list)); // not a drawing view

    // Shown, the view paints through the same handler.
    showWindow(w_);
    invalidateControl(w_, kSwatch);
    processEvents();
    EXPECT_GT(calls, 1);
}

TEST_F(WindowsTest, ListsAskTheirCallbackAndReportWhatThePersonDoes) {
    ASSERT_NE(open(), nullptr);
    const std::vector<std::string> names = {"alpha", "beta", "gamma"};
    std::vector<std::pair<int32_t, ListMessage>> notes;
    setListData(
        w_, kList, {fourCharCode("name"), fourCharCode("item")}, 3,
        [&names](int32_t item, uint32_t property, std::string *out) {
            if (property == fourCharCode("item")) {
                *out = std::to_string(item);
                return int32_t{0};
            }
            if (property != fourCharCode("name")) return int32_t{-4979};
            *out = names[static_cast<std::size_t>(item - 1)];
            return int32_t{0};
        },
        [&notes](WindowRef, ControlID, int32_t item, ListMessage m) { notes.emplace_back(item, m); });
    EXPECT_EQ(listItemCount(w_, kList), 3);
    EXPECT_EQ(listCellText(w_, kList, 2, 0), "beta");
    EXPECT_EQ(listCellText(w_, kList, 3, 1), "3");
    selectListItem(w_, kList, 2); // the program selects: no notification
    EXPECT_EQ(listSelectedItem(w_, kList), 2);
    EXPECT_TRUE(notes.empty());
    showWindow(w_);
    userSelectListItem(w_, kList, 3, false);
    userSelectListItem(w_, kList, 1, true);
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0], std::make_pair(3, ListMessage::SelectionChanged));
    EXPECT_EQ(notes[1], std::make_pair(1, ListMessage::SelectionChanged));
    EXPECT_EQ(notes[2], std::make_pair(1, ListMessage::DoubleClick));
    selectListItem(w_, kList, 0);
    EXPECT_EQ(listSelectedItem(w_, kList), 0);
}

TEST_F(WindowsTest, FocusSelectsTheWholeText) {
    ASSERT_NE(open(), nullptr);
    setControlText(w_, kText, "12.5");
    showWindow(w_);
    setKeyboardFocus(w_, kText, true);
    int32_t start = -1, end = -1;
    textSelection(w_, kText, &start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 4);
}

// A button's key from its interface file outlives the localization of its text; a button without
// one keeps its text's mnemonic, or has none.
TEST_F(WindowsTest, ButtonsKeepTheKeysTheirInterfaceFileGives) {
    OSErr status = 1;
    w_ = createWindow("shortcutdialog", &status);
    ASSERT_EQ(status, noErr);
    ASSERT_NE(w_, nullptr);
    const struct {
        ControlID button;
        const char *keys;
    } kCases[] = {
        {controlID("stor", 1), "Ctrl+S"},
        {controlID("dele", 1), "Ctrl+Shift+K"},
        {controlID("plai", 1), "Alt+P"},
        {controlID("none", 1), ""},
    };
    for (const auto &c : kCases)
        EXPECT_EQ(buttonShortcut(w_, c.button), c.keys) << fourCharText(c.button.signature);
    EXPECT_EQ(controlText(w_, controlID("stor", 1)), localizedString("OK"));
    EXPECT_EQ(buttonShortcut(w_, kText), "");
}

TEST_F(WindowsTest, FloatingWindowsHideAndComeBack) {
    ASSERT_NE(open(), nullptr);
    setWindowFloating(w_, true);
    showWindow(w_);
    showFloatingWindows(false);
    EXPECT_FALSE(windowVisible(w_));
    showFloatingWindows(true);
    EXPECT_TRUE(windowVisible(w_));
    hideWindow(w_); // hidden by the person: not shown again by the next pair of calls
    showFloatingWindows(false);
    showFloatingWindows(true);
    EXPECT_FALSE(windowVisible(w_));
}

// A palette has no way to go but the hiding round a modal window: its close box does nothing.
TEST_F(WindowsTest, AFloatingWindowStaysThroughItsCloseBox) {
    ASSERT_NE(open(), nullptr);
    setWindowFloating(w_, true);
    showWindow(w_);
    inject::closeBox("testdialog");
    processEvents();
    EXPECT_TRUE(windowVisible(w_));
    EXPECT_TRUE(received_.empty());
}

// A dialog opened from a dialog hides and shows the palettes too: they stay hidden until the outer
// dialog's loop has ended and it shows them. A palette hidden twice comes back with one showing.
TEST_F(WindowsTest, FloatingWindowsWaitForTheOuterModalLoop) {
    ASSERT_NE(open(), nullptr);
    WindowRef palette = createWindow("shortcutdialog");
    ASSERT_NE(palette, nullptr);
    setWindowFloating(palette, true);
    showWindow(palette);
    showFloatingWindows(false);
    bool shownInside = true;
    inject::look("testdialog", [&](WindowRef) {
        showFloatingWindows(false);
        showFloatingWindows(true);
        shownInside = windowVisible(palette);
    });
    inject::command("testdialog", kCommandOK);
    runModalLoop(w_);
    EXPECT_FALSE(shownInside);
    EXPECT_FALSE(windowVisible(palette));
    showFloatingWindows(true);
    EXPECT_TRUE(windowVisible(palette));
    showFloatingWindows(false);
    showFloatingWindows(false);
    showFloatingWindows(true);
    EXPECT_TRUE(windowVisible(palette));
    disposeWindow(palette);
}

// Return in a text field of a dialog of the interface files presses its default button, OK, as a
// person expects: from a field that sends a command too, once the command has taken the value typed
// (the site and sun dialog's day, hour and latitude). In the windows whose fields with a command
// keep Return (the catalogue manager, whose fields store their values at once; the tunnel wizard,
// whose fields redraw what follows from them) Return there takes the value and the window stays.
TEST_F(WindowsTest, ReturnInADialogsTextFieldPressesOK) {
    const QStringList files = QDir(":/quorvel/ui").entryList({"*.ui"}, QDir::Files, QDir::Name);
    ASSERT_GT(files.size(), 40);
    int dialogs = 0, fields = 0, commandFields = 0;
    for (const QString &file : files) {
        const std::string name = file.chopped(3).toStdString();
        // The dialogs only (not the main window, its drawer and the palettes).
        QFile ui(":/quorvel/ui/" + file);
        ASSERT_TRUE(ui.open(QIODevice::ReadOnly)) << name;
        if (!ui.readAll().contains("<widget class=\"QDialog\"")) continue;
        OSErr status = noErr;
        WindowRef w = createWindow(name.c_str(), &status);
        ASSERT_NE(w, nullptr) << name;
        auto *dialog = qobject_cast<QDialog *>(w->widget.data());
        if (dialog == nullptr || !controlExists(w, ControlID{kCommandOK, 0})) {
            disposeWindow(w);
            continue;
        }
        ++dialogs;
        const bool keeps = dialog->property("fieldsKeepReturn").toBool();
        std::vector<std::string> commands;
        setWindowHandler(w, [&commands](WindowRef, const WindowEvent &e) {
            commands.push_back(fourCharText(e.command));
            return e.command == kCommandOK ? int32_t{noErr} : eventNotHandledErr;
        });
        showWindow(w);
        for (QLineEdit *field : dialog->findChildren<QLineEdit *>()) {
            if (!field->isVisibleTo(dialog) || !field->isEnabled() || field->isReadOnly()) continue;
            ++fields;
            const bool command = !field->property("command").toString().isEmpty();
            commandFields += command ? 1 : 0;
            commands.clear();
            field->setFocus();
            QTest::keyClick(field, Qt::Key_Return);
            processEvents();
            const bool ok = std::find(commands.begin(), commands.end(), "ok  ") != commands.end();
            EXPECT_EQ(ok, !(keeps && command)) << name << ", field " << field->objectName().toStdString();
            if (command) {
                const std::string own =
                    field->property("command").toString().leftJustified(4, ' ').toStdString();
                EXPECT_EQ(commands.empty() ? std::string() : commands.front(), own)
                    << name << ": the field's command goes before OK";
            }
        }
        disposeWindow(w);
        processEvents();
    }
    EXPECT_GT(dialogs, 30);
    EXPECT_GT(fields, 60);
    EXPECT_GT(commandFields, 5);
}

} // namespace
