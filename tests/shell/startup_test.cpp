// The desktop program's start-up, main loop and quit, and the event pump over the main window, run
// on the offscreen platform: the undo file, the project named on the command line drawn in the
// window, the write-back of the window's place, double clicks and the keys the pump maps.
#include "shell/startup.h"

#include "desktop_started.h"

#include "calc/resultgrids.h"
#include "elementi/shapetools.h"
#include "exchange/pict.h"
#include "input/drawer.h"
#include "input/ucs.h"
#include "input/selection.h"
#include "persist/projectfile.h"
#include "persist/projectopen.h"
#include "persist/undo.h"
#include "platform/canvas.h"
#include "platform/injector.h"
#include "platform/keyboard.h"
#include "platform/mainwindow.h"
#include "platform/menubar.h"
#include "shell/alerts.h"
#include "shell/commands.h"
#include "shell/eventpump.h"
#include "shell/globals.h"
#include "shell/menus.h"
#include "shell/progdlg.h"
#include "shell/mainwindow.h"
#include "results/modemap.h"
#include "support/prefs.h"
#include "support/uihelpers.h"
#include "support/units.h"
#include "view/view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

class DesktopTest : public DesktopPrefsTest {
protected:
    std::string prefs() const {
        std::ifstream in(dir->path() / "QRVLpref.txt");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The next code of the pump that is not a repaint.
    static int32_t nextCode() {
        for (int i = 0; i < 50; ++i) {
            const int32_t code = MainEvent(0);
            if (code != kEventRepainted && code != kEventNothing) return code;
        }
        return kEventNothing;
    }
    // A click in the view, stamped now.
    static platform::MainEvent viewClick() {
        platform::MainEvent click;
        click.kind = platform::MainEventKind::MouseDown;
        click.where = Point{120, 160};
        click.when = platform::eventClock();
        return click;
    }
};

TEST_F(DesktopTest, StartUpCreatesTheUndoFileAndDrawsTheProjectNamedOnTheCommandLine) {
    std::string why;
    ASSERT_EQ(Startup_Desktop(undoDir, std::string(QRV_TEST_DATA_DIR) + "/scenes/room.txt", &why), 0);
    EXPECT_TRUE(why.empty()) << why;
    ASSERT_TRUE(platform::mainWindowExists());
    EXPECT_EQ(undofile_refN, 1);
    EXPECT_TRUE(fs::is_regular_file(UndoFNameC));
    ASSERT_GT(NFace, 0);
    // Undo has nothing to go back to: never the empty model the program started with.
    const int32_t faces = NFace;
    EXPECT_FALSE(CommandEnabled(FourCharCode("undo")));
    UndoRedo();
    EXPECT_EQ(NFace, faces);

    // The view shows the model: many pixels differ from the background of an empty view.
    const MainWindowContent c = MainWindow_Content();
    const int w = thePort3D.vRect.right - thePort3D.vRect.left,
              h = thePort3D.vRect.bottom - thePort3D.vRect.top;
    ASSERT_GT(w, 100);
    ASSERT_GT(h, 100);
    EXPECT_LE(w, c.width);
    platform::RasterCanvas picture(w, h, RGBColor{0x1234, 0x1234, 0x1234});
    ASSERT_TRUE(platform::grabMainView(picture));
    const RGBColor back = picture.pixel(1, 1);
    int differing = 0;
    for (int v = 0; v < h; v += 2)
        for (int x = 0; x < w; x += 2) {
            const RGBColor p = picture.pixel(x, v);
            if (p.red != back.red || p.green != back.green || p.blue != back.blue) ++differing;
        }
    EXPECT_GT(differing, 200) << "the faces of the room are drawn";
}

TEST_F(DesktopTest, ALeftoverUndoFileAnsweredNoIsReplacedByAnEmptyOne) {
    std::string why;
    ASSERT_EQ(Startup_Desktop(undoDir, "", &why), 0);
    const std::string name = UndoFNameC;
    CloseWindows();
    Undo_Reset();
    // A run that did not end: its snapshot stays behind.
    std::ofstream(name, std::ios::binary | std::ios::trunc) << std::string(64, 'x');
    ASSERT_TRUE(fs::is_regular_file(name));

    Alerts_SetCautionAnswer(2); // "No"
    ASSERT_EQ(Startup_Desktop(undoDir, "", &why), 0);
    EXPECT_EQ(std::string(UndoFNameC), name);
    ASSERT_TRUE(fs::is_regular_file(name));
    EXPECT_EQ(fs::file_size(name), 0u);
    EXPECT_EQ(NFace, 0) << "nothing was recovered";
}

TEST_F(DesktopTest, TheCloseBoxEndsTheMainLoopAndQuitWritesTheWindowsPlace) {
    std::string why;
    ASSERT_EQ(Startup_Desktop(undoDir, "", &why), 0);
    platform::inject::closeMainWindow();
    MainLoop();
    EXPECT_EQ(RUNNING, 0);
    EXPECT_FALSE(fs::exists(UndoFNameC)) << "quitting deletes the undo file";
    Startup_WriteBack();
    Rect frame;
    ASSERT_TRUE(platform::mainWindowFrame(&frame));
    std::ostringstream expected;
    expected << "G_windw\t" << frame.left << "\t" << frame.top << "\t" << frame.right << "\t" << frame.bottom
             << "\r";
    EXPECT_NE(prefs().find(expected.str()), std::string::npos) << prefs();
}

TEST_F(DesktopTest, AStoredPlaceLargerThanTheDisplayIsPulledOntoIt) {
    ScrBound[2] = 1024, ScrBound[3] = 768;
    Rect frame{10, 20, 900, 1500}; // top, left, bottom, right
    PlaceMainWindowOnScreen(&frame);
    EXPECT_EQ(frame.top, GetMBarHeight() + 20);
    EXPECT_EQ(frame.bottom, 767);
    EXPECT_EQ(frame.left, 1);
    EXPECT_EQ(frame.right, 1023);
    Rect inside{30, 40, 500, 600};
    PlaceMainWindowOnScreen(&inside);
    EXPECT_TRUE(inside.top == 30 && inside.left == 40 && inside.bottom == 500 && inside.right == 600);
}

TEST_F(DesktopTest, TwoQuickClicksAtMostFourPixelsApartAreADoubleClick) {
    std::string why;
    ASSERT_EQ(Startup_Desktop(undoDir, "", &why), 0);
    struct Case {
        int dh, dv;
        int32_t second;
    };
    const Case cases[] = {{4, 4, kEventDoubleClick},
                          {-4, 0, kEventDoubleClick},
                          {5, 0, kEventClick},
                          {0, 5, kEventClick},
                          {-5, -5, kEventClick}};
    int16_t h = 100;
    for (const Case &c : cases) {
        h = static_cast<int16_t>(h + 40); // far from the last case's click
        platform::inject::clickInView(h, 100);
        platform::inject::clickInView(static_cast<int16_t>(h + c.dh), static_cast<int16_t>(100 + c.dv));
        EXPECT_EQ(nextCode(), kEventClick) << c.dh << " " << c.dv;
        EXPECT_EQ(nextCode(), c.second) << c.dh << " " << c.dv;
    }
    // A click outside the view rectangle is nothing, and leaves the reference alone.
    platform::inject::clickInView(300, 100);
    platform::inject::clickInView(static_cast<int16_t>(thePort3D.vRect.right + 2), 100);
    platform::inject::clickInView(302, 100);
    EXPECT_EQ(nextCode(), kEventClick);
    EXPECT_EQ(nextCode(), kEventDoubleClick);
}

// Scripted clicks are timed by their steps, not by when the program got round to them: a second
// click applied after the machine's clock has moved on by more than the double-click time (a busy
// machine) still makes a double click, and a pause the script asks for separates two clicks
// however quickly they are applied.
TEST_F(DesktopTest, ScriptedClicksAreAsFarApartAsTheirStepsSay) {
    std::string why;
    ASSERT_EQ(Startup_Desktop(undoDir, "", &why), 0);
    platform::inject::clickInView(200, 100);
    EXPECT_EQ(nextCode(), kEventClick);
    const uint32_t start = platform::eventClock();
    while (platform::eventClock() - start <= platform::doubleClickTime() + 100)
        Wait(6);
    platform::inject::clickInView(201, 101);
    EXPECT_EQ(nextCode(), kEventDoubleClick);

    platform::inject::clickInView(260, 100);
    platform::inject::pause(platform::doubleClickTime());
    platform::inject::clickInView(260, 100);
    platform::inject::clickInView(260, 100);
    EXPECT_EQ(nextCode(), kEventClick);
    EXPECT_EQ(nextCode(), kEventClick) << "the pause parts the second click from the first";
    EXPECT_EQ(nextCode(), kEventDoubleClick) << "the third follows the second by one step";
}

// The window is shown while the start goes on: a click given to it then is answered once the
// program is ready, as are the person's other events; the window system's reports of the window
// being set up are not.
TEST_F(DesktopTest, AClickGivenWhileTheProgramStartsIsAnsweredAfterwards) {
    platform::inject::clickInView(200, 100);
    std::string why;
    ASSERT_EQ(Startup_Desktop(undoDir, "", &why), 0);
    // Looked for without waiting: a click dropped would leave nothing to wait for.
    int clicks = 0;
    platform::MainEvent e;
    while (platform::takeMainEvent(&e, false))
        clicks += e.kind == platform::MainEventKind::MouseDown ? 1 : 0;
    EXPECT_EQ(clicks, 1);

    using platform::MainEventKind;
    const std::pair<MainEventKind, bool> kinds[] = {
        {MainEventKind::MouseDown, true}, {MainEventKind::KeyDown, true},  {MainEventKind::Close, true},
        {MainEventKind::Menu, true},      {MainEventKind::Drop, true},     {MainEventKind::Quit, true},
        {MainEventKind::Update, false},   {MainEventKind::Resized, false}, {MainEventKind::Control, false},
        {MainEventKind::Moved, false},    {MainEventKind::Suspend, false}, {MainEventKind::Resume, false},
        {MainEventKind::Screen, false},   {MainEventKind::None, false}};
    for (const auto &[kind, kept] : kinds)
        EXPECT_EQ(Startup_KeepsLaunchEvent(kind), kept) << static_cast<int>(kind);
}

TEST_F(DesktopTest, AProjectNamedOnTheCommandLineNamesTheWindowWhateverItsForm) {
    std::string why;
    ASSERT_EQ(Startup_Desktop(undoDir, std::string(QRV_TEST_DATA_DIR) + "/scenes/room.txt", &why), 0);
    EXPECT_TRUE(why.empty()) << why;
    EXPECT_GT(NFace, 0);
    EXPECT_EQ(std::string(WindTitle()), std::string("room.txt-") + LyerName[ALyer]);
}

TEST_F(DesktopTest, APressTheWindowSystemReportsAsADoubleClickIsTheSecondClickOfOne) {
    std::string why;
    ASSERT_EQ(Startup_Desktop(undoDir, "", &why), 0);
    // The window system timed the two presses; they may reach the queue later than the
    // double-click time apart (a busy program), and still make a double click.
    platform::MainEvent press;
    press.kind = platform::MainEventKind::MouseDown;
    press.where = Point{120, 160};
    press.when = platform::eventClock();
    platform::postMainEvent(press);
    platform::MainEvent second = press;
    second.where = Point{121, 161};
    second.when = press.when + platform::doubleClickTime() + 200;
    second.doubleClick = true;
    platform::postMainEvent(second);
    EXPECT_EQ(nextCode(), kEventClick);
    EXPECT_EQ(nextCode(), kEventDoubleClick);
    // Still at most four pixels from the first.
    platform::MainEvent far = second;
    far.where = Point{120, 170};
    far.when = second.when + 10;
    platform::postMainEvent(far);
    EXPECT_EQ(nextCode(), kEventClick);
}

// WaitClick reads events until a click in the view and then drops every event still queued: the
// keys typed before and after the click reach no one. A request to end the program ends the wait
// and stays queued.
TEST_F(DesktopTest, WaitClickWaitsForAClickAndDropsWhatIsQueued) {
    std::string why;
    ASSERT_EQ(Startup_Desktop(undoDir, "", &why), 0);
    platform::MainEvent key;
    key.kind = platform::MainEventKind::KeyDown;
    key.character = 27;
    platform::postMainEvent(key);
    platform::postMainEvent(viewClick());
    key.character = 13;
    platform::postMainEvent(key);
    EXPECT_EQ(WaitClick(), 0);
    platform::MainEvent left;
    int keysLeft = 0, clicksLeft = 0;
    while (platform::takeMainEvent(&left, false)) {
        keysLeft += left.kind == platform::MainEventKind::KeyDown;
        clicksLeft += left.kind == platform::MainEventKind::MouseDown;
    }
    EXPECT_EQ(keysLeft, 0);
    EXPECT_EQ(clicksLeft, 0);

    platform::MainEvent quit;
    quit.kind = platform::MainEventKind::Quit;
    platform::postMainEvent(key);
    platform::postMainEvent(quit);
    EXPECT_EQ(WaitClick(), 0);
    bool quitLeft = false;
    while (platform::takeMainEvent(&left, false))
        quitLeft = quitLeft || left.kind == platform::MainEventKind::Quit;
    EXPECT_TRUE(quitLeft);
}

// The close box clicked while WaitClick waits ends the wait as the end of the session does: the
// request stays queued for the pump, which quits, and the click after it is not waited for.
TEST_F(DesktopTest, WaitClickEndsOnTheCloseBoxAndKeepsIt) {
    std::string why;
    ASSERT_EQ(Startup_Desktop(undoDir, "", &why), 0);
    drain();
    platform::MainEvent close;
    close.kind = platform::MainEventKind::Close;
    platform::postMainEvent(close);
    platform::postMainEvent(viewClick());
    EXPECT_EQ(WaitClick(), 0);
    platform::MainEvent left;
    int closesLeft = 0;
    while (platform::takeMainEvent(&left, false))
        closesLeft += left.kind == platform::MainEventKind::Close;
    EXPECT_EQ(closesLeft, 1);
}

TEST_F(DesktopTest, KeysOfTheMainWindow) {
    std::string why;
    ASSERT_EQ(Startup_Desktop(undoDir, "", &why), 0);
    struct Case {
        int32_t character;
        int32_t code;
    };
    const Case cases[] = {{13, kEventFinish},
                          {3, kEventFinish},
                          {27, kEventCancel},
                          {28, kEventViewChanged},
                          {31, kEventViewChanged}};
    for (const Case &c : cases) {
        platform::inject::key(c.character);
        EXPECT_EQ(nextCode(), c.code) << c.character;
    }
    ReturnKeyed = kEventFinish; // left by the drawer's key filter
    EXPECT_EQ(MainEvent(0), kEventFinish);
    EXPECT_EQ(ReturnKeyed, 0);
}

// "<" swaps the sides of selected objects in the result grids: without results there is nothing
// to swap, and an object whose run lies beyond the grids is left alone.
TEST_F(DesktopTest, SwappingObjectSidesNeedsResults) {
    std::string why;
    ASSERT_EQ(Startup_Desktop(undoDir, "", &why), 0);
    ASSERT_EQ(FaceMaskDim, -1);
    ASSERT_EQ(Objt.Resize(2), noErr);
    NObjt = 1;
    NMini = 40;
    Objt[1].mini = 1;
    Objt[1].mend = 40;
    actO = {1, 1};
    const std::size_t before = Lux0.size();
    EXPECT_EQ(KeyCommand('<'), kEventNothing);
    EXPECT_EQ(Lux0.size(), before);
    NObjt = 0;
    NMini = 0;
    actO = {0};
}

} // namespace

namespace {

// The drawer is open from the start; its button closes and opens it. Its relative fields show the
// drawer's point against a base point: dx, dy, the distance and the angle.
TEST_F(DesktopTest, TheDrawerIsOpenFromTheStartAndShowsTheRelativeFields) {
    std::string why;
    ASSERT_EQ(Startup_Desktop(undoDir, "", &why), 0);
    ASSERT_NE(WinDrawer, nullptr);
    EXPECT_TRUE(platform::dockOpen(WinDrawer));
    // The program starts in the world frame, and the menu shows it.
    EXPECT_EQ(ucsN, 0);
    EXPECT_TRUE(platform::menuCommandChecked(platform::fourCharCode("CGLB")));
    EXPECT_FALSE(platform::menuCommandChecked(platform::fourCharCode("CLOC")));
    ToggleDrawer();
    EXPECT_FALSE(platform::dockOpen(WinDrawer));
    ToggleDrawer();
    EXPECT_TRUE(platform::dockOpen(WinDrawer));
    DoUCS(0);
    const auto field = [](int32_t n) { return platform::controlID("drwr", n); };
    platform::setControlText(WinDrawer, field(1), "300");
    platform::setControlText(WinDrawer, field(2), "300");
    platform::setControlText(WinDrawer, field(3), "400");
    const Point3D base{0, 0, 0};
    EXPECT_EQ(XYZ_DrawOthers(&base), 1);
    const char *shown[] = {"   300", "   300", "   583", "    45"};
    for (int32_t n = 4; n <= 7; ++n)
        EXPECT_EQ(platform::controlText(WinDrawer, field(n)), shown[n - 4]) << n;
    // Differences that round to zero show without a sign, as do coordinates written as "-0".
    const Point3D near{300.3f, 300.4f, 400.0f};
    EXPECT_EQ(XYZ_DrawOthers(&near), 1);
    EXPECT_EQ(platform::controlText(WinDrawer, field(4)), "     0");
    EXPECT_EQ(platform::controlText(WinDrawer, field(5)), "     0");
    struct Case {
        const char *written, *shown;
    };
    for (const Case c : {Case{"-0.00", "0.00"}, Case{"-0", "0"}, Case{"-0,00", "0,00"},
                         Case{"-0.01", "-0.01"}, Case{"-10.00", "-10.00"}, Case{"0.00", "0.00"}}) {
        XYZ_SetField(1, c.written);
        EXPECT_EQ(platform::controlText(WinDrawer, field(1)), c.shown) << c.written;
    }
}

// While a progress window is shown, Esc and Ctrl+. typed in a field of the coordinate drawer cancel
// it as its Cancel button does: the field, whose Esc would end its entry, does not keep them, and
// its text stays as it was.
TEST_F(DesktopTest, EscAndCtrlPeriodInTheDrawerCancelTheProgress) {
    std::string why;
    ASSERT_EQ(Startup_Desktop(undoDir, "", &why), 0);
    drain();
    const platform::ControlID x = platform::controlID("drwr", 1);
    const struct {
        int32_t character;
        uint32_t modifiers;
    } keys[] = {{27, 0}, {'.', platform::kHeldCommand}};
    for (const auto &k : keys) {
        SCOPED_TRACE(k.character);
        platform::setControlText(WinDrawer, x, "12");
        ASSERT_EQ(ProgDlgOpen(10, "x"), noErr);
        EXPECT_EQ(ProgDlgEvent(), 0);
        platform::inject::keyInField("Drawer", x, k.character, k.modifiers);
        bool cancelled = false;
        for (int turn = 0; turn < 500 && !cancelled; ++turn) {
            cancelled = ProgDlgEvent() == kProgCancel;
            if (!cancelled) platform::waitForEvents(10);
        }
        EXPECT_TRUE(cancelled);
        EXPECT_EQ(platform::inject::pending(), 0);
        EXPECT_EQ(platform::controlText(WinDrawer, x), "12");
        ProgDlgClose("", 0);
    }
    drain();
}

// While the face tool takes its points on the plane of the coordinate system, the drawer's z field
// shows 0, takes no typing and says why, and a z put there all the same is not taken; once the tool
// has ended the field takes typing again.
TEST_F(DesktopTest, TheFaceToolsDrawerShowsThatZIsNotTaken) {
    std::string why;
    ASSERT_EQ(Startup_Desktop(undoDir, "", &why), 0);
    drain();
    DoUCS(0);
    const platform::ControlID x = platform::controlID("drwr", 1), z = platform::controlID("drwr", 3);
    platform::setControlText(WinDrawer, z, "300"); // typed before the tool
    bool zEnabled = true;
    std::string zText, zHelp;
    Point3D read{1, 1, 1};
    platform::inject::look("Drawer", [&](platform::WindowRef w) {
        zEnabled = platform::controlEnabled(w, z);
        zText = platform::controlText(w, z);
        zHelp = platform::controlHelp(w, z);
        platform::setControlText(w, x, "120");
        platform::setControlText(w, z, "300"); // as a script could put it there
        XYZ_Get(&read);
    });
    platform::inject::key(27);
    EXPECT_EQ(NewFace(), kEventCancel);
    EXPECT_EQ(platform::inject::pending(), 0);
    EXPECT_FALSE(zEnabled);
    EXPECT_EQ(zText.substr(zText.find_first_not_of(' ')), "0") << zText;
    EXPECT_NE(zHelp.find("plane of the current coordinate system"), std::string::npos) << zHelp;
    EXPECT_EQ(read.x, 120.0f);
    EXPECT_EQ(read.z, 0.0f);
    EXPECT_TRUE(platform::controlEnabled(WinDrawer, z));
    EXPECT_EQ(platform::controlHelp(WinDrawer, z), "");
    platform::setControlText(WinDrawer, z, "300");
    XYZ_Get(&read);
    EXPECT_EQ(read.z, 300.0f);
}

// A project named on the command line that is refused is told in one alert, with the file's name
// and the reason; nothing being open, the alert does not speak of an open project left unchanged.
TEST_F(DesktopTest, ARefusedProjectOnTheCommandLineIsToldOnce) {
    std::ifstream in(std::string(QRV_TEST_DATA_DIR) + "/scenes/room.txt", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    text.resize(text.size() / 2);
    const std::string half = (dir->path() / "half.txt").string();
    std::ofstream(half, std::ios::binary) << text;
    struct Case {
        std::string file;
        const char *key;
        const char *reason;
    } cases[] = {
        {half, "TextRead", "half.txt, line "},
        {(dir->path() / "gone.qrv").string(), "OpenUnreadable", "gone.qrv does not exist"},
    };
    int run = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        Alerts_Reset();
        std::string why;
        // An undo folder of its own each time: the one left by the run before would be offered.
        ASSERT_EQ(Startup_Desktop(undoDir + std::to_string(++run), c.file, &why), 0);
        EXPECT_EQ(AlertCount(), 1);
        EXPECT_STREQ(LastAlertKey(), c.key);
        EXPECT_NE(LastAlertText().find(c.reason), std::string::npos) << LastAlertText();
        EXPECT_EQ(LastAlertText().find("open project"), std::string::npos) << LastAlertText();
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        EXPECT_EQ(NFace, 0);
        CloseWindows();
        Undo_Reset();
    }
}

// The drawer's coordinate fields: Return and Esc are left for the next step of the pump, digits
// enter the field, letters act as in the main window and never enter it.
TEST_F(DesktopTest, KeysInTheDrawersFields) {
    std::string why;
    ASSERT_EQ(Startup_Desktop(undoDir, "", &why), 0);
    ASSERT_NE(WinDrawer, nullptr);
    ASSERT_TRUE(platform::dockOpen(WinDrawer)) << "open from the start";
    drain(); // the view shrank for the drawer
    const platform::ControlID x = platform::controlID("drwr", 1);
    for (int32_t c : {'1', '2', 'q', '.', '5'})
        platform::inject::keyInField("Drawer", x, c);
    platform::inject::keyInField("Drawer", x, 13);
    EXPECT_EQ(nextCode(), kEventFinish);
    EXPECT_EQ(platform::controlText(WinDrawer, x), "12.5");
    platform::inject::keyInField("Drawer", platform::controlID("drwr", 2), 27);
    EXPECT_EQ(nextCode(), kEventCancel);
}

// Tab in a coordinate field goes on to the next field with its whole text selected, from z back to
// x, and past z while points are taken on the UCS plane.
TEST_F(DesktopTest, TabGoesOnToTheNextDrawerField) {
    std::string why;
    ASSERT_EQ(Startup_Desktop(undoDir, "", &why), 0);
    ASSERT_TRUE(platform::dockOpen(WinDrawer)) << "open from the start";
    drain();
    const auto field = [](int32_t n) { return platform::controlID("drwr", n); };
    const struct {
        int32_t from;
        bool planeOnly;
        int32_t to;
    } cases[] = {{1, false, 2}, {2, false, 3}, {3, false, 1}, {2, true, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << (c.planeOnly ? " on the plane" : ""));
        Drawer_PlaneOnly(c.planeOnly);
        for (int32_t n = 1; n <= 3; ++n)
            if (!(c.planeOnly && n == 3))
                platform::setControlText(WinDrawer, field(n), "12" + std::to_string(n));
        platform::inject::keyInField("Drawer", field(c.from), 9);
        drain();
        for (int32_t n = 1; n <= 3; ++n) {
            int32_t start = 0, end = 0;
            platform::textSelection(WinDrawer, field(n), &start, &end);
            const int32_t length = static_cast<int32_t>(platform::controlText(WinDrawer, field(n)).size());
            EXPECT_EQ(start, n == c.to ? 0 : end) << "field " << n;
            EXPECT_EQ(end, n == c.to ? length : end) << "field " << n;
        }
        EXPECT_EQ(platform::controlText(WinDrawer, field(c.from)).find('\t'), std::string::npos);
    }
    Drawer_PlaneOnly(false);
}

// X, Y and Z toggle their lock and hold the axis at the drawer's value; N and Esc in the main window
// clear every lock; the boxes show the locks. Esc in a drawer field leaves the locks alone.
TEST_F(DesktopTest, AxisLockKeys) {
    std::string why;
    ASSERT_EQ(Startup_Desktop(undoDir, "", &why), 0);
    ASSERT_EQ(unit2cm, 1.0f);
    ASSERT_TRUE(platform::dockOpen(WinDrawer)) << "open from the start";
    drain();
    const auto box = [](int32_t n) {
        return platform::controlValue(WinDrawer, platform::controlID("drwr", n));
    };
    platform::setControlText(WinDrawer, platform::controlID("drwr", 1), "150");
    platform::setControlText(WinDrawer, platform::controlID("drwr", 2), "-20,5");
    platform::setControlText(WinDrawer, platform::controlID("drwr", 3), "300");
    struct Step {
        int32_t character;
        int32_t locks; // XYZLock after the key
    };
    const Step steps[] = {{'x', 1}, {'Y', 3}, {'X', 2}, {'z', 6}, {'n', 0}, {'Z', 4}, {'y', 6}, {'N', 0}};
    for (const Step &s : steps) {
        platform::inject::key(s.character);
        platform::inject::key(13); // Return: the pump has taken the key before it
        EXPECT_EQ(nextCode(), kEventFinish) << char(s.character);
        EXPECT_EQ(XYZLock, s.locks) << char(s.character);
        EXPECT_EQ(box(11), (s.locks & 1) ? 1 : 0) << char(s.character);
        EXPECT_EQ(box(12), (s.locks & 2) ? 1 : 0) << char(s.character);
        EXPECT_EQ(box(13), (s.locks & 4) ? 1 : 0) << char(s.character);
    }
    EXPECT_FLOAT_EQ(XYZfix[0], 150.0f);
    EXPECT_FLOAT_EQ(XYZfix[1], -20.5f);
    EXPECT_FLOAT_EQ(XYZfix[2], 300.0f);

    EXPECT_EQ(KeyCommand('x'), kEventNothing);
    EXPECT_EQ(KeyCommand('z'), kEventNothing);
    platform::inject::keyInField("Drawer", platform::controlID("drwr", 2), 27);
    EXPECT_EQ(nextCode(), kEventCancel);
    EXPECT_EQ(XYZLock, 5) << "Esc in a drawer field";
    platform::inject::key(27);
    EXPECT_EQ(nextCode(), kEventCancel);
    EXPECT_EQ(XYZLock, 0);
    EXPECT_EQ(box(11) + box(12) + box(13), 0);
}

// A click on a lock box toggles that lock and leaves the held values as they were.
TEST_F(DesktopTest, AxisLockBoxes) {
    std::string why;
    ASSERT_EQ(Startup_Desktop(undoDir, "", &why), 0);
    ASSERT_TRUE(platform::dockOpen(WinDrawer)) << "open from the start";
    drain();
    XYZfix[1] = 42.0f;
    platform::setControlText(WinDrawer, platform::controlID("drwr", 2), "7");
    platform::inject::press("Drawer", platform::controlID("drwr", 12));
    drain();
    EXPECT_EQ(XYZLock, 2);
    EXPECT_EQ(platform::controlValue(WinDrawer, platform::controlID("drwr", 12)), 1);
    EXPECT_FLOAT_EQ(XYZfix[1], 42.0f);
    platform::inject::press("Drawer", platform::controlID("drwr", 13));
    platform::inject::press("Drawer", platform::controlID("drwr", 12));
    drain();
    EXPECT_EQ(XYZLock, 4);
    EXPECT_EQ(platform::controlValue(WinDrawer, platform::controlID("drwr", 12)), 0);
    EXPECT_EQ(platform::controlValue(WinDrawer, platform::controlID("drwr", 13)), 1);
    platform::inject::key(27);
    EXPECT_EQ(nextCode(), kEventCancel);
    EXPECT_EQ(XYZLock, 0);
    EXPECT_EQ(platform::controlValue(WinDrawer, platform::controlID("drwr", 13)), 0);
}

// At least one of the three result modes stays on.
TEST_F(DesktopTest, TheLastResultModeCannotBeUnchecked) {
    std::string why;
    ASSERT_EQ(Startup_Desktop(undoDir, "", &why), 0);
    ModeMap[0] = 1, ModeMap[1] = 0, ModeMap[2] = 0;
    UpdateDrawer();
    ASSERT_TRUE(platform::dockOpen(WinDrawer)) << "open from the start";
    platform::inject::press("Drawer", platform::controlID("drwr", 8));
    drain();
    EXPECT_EQ(ModeMap[0] & 1, 1u);
    EXPECT_EQ(platform::controlValue(WinDrawer, platform::controlID("drwr", 8)), 1);
    platform::inject::press("Drawer", platform::controlID("drwr", 9));
    platform::inject::press("Drawer", platform::controlID("drwr", 8));
    drain();
    EXPECT_EQ(ModeMap[1] & 1, 1u);
    EXPECT_EQ(ModeMap[0] & 1, 0u);
    EXPECT_FALSE(platform::controlEnabled(WinDrawer, platform::controlID("drwr", 14)));
}

// Each box of the result display in the drawer redraws a view that shows results at once (the
// result view, the 3D view painted with results or outlined): the view's depths, written by every
// drawing, are written anew. The plain 3D view is not redrawn.
TEST_F(DesktopTest, TheDrawersResultBoxesRedrawAViewShowingResults) {
    std::string why;
    ASSERT_EQ(Startup_Desktop(undoDir, std::string(QRV_TEST_DATA_DIR) + "/scenes/room.txt", &why), 0);
    ASSERT_TRUE(platform::dockOpen(WinDrawer)) << "open from the start";
    constexpr float kUntouched = 12345.0f;
    const int32_t views[] = {kViewPaintedResults, kViewOutlined, kViewPaintedResults | kViewOutlined, 0};
    for (const int32_t view : views) {
        ModeMap[0] = 1, ModeMap[1] = 1, ModeMap[2] = 1; // every box enabled
        UpdateDrawer();
        DrawView(view, 1);
        drain();
        // False colours, values, logarithmic levels, colour map and isolines.
        for (const int32_t box : {14, 10, 15, 8, 9}) {
            SCOPED_TRACE("view " + std::to_string(view) + " box " + std::to_string(box));
            SezMin = kUntouched;
            platform::inject::press("Drawer", platform::controlID("drwr", box));
            drain();
            EXPECT_EQ(SezMin != kUntouched, view != 0);
        }
    }
}

} // namespace

namespace {

// An idle window does nothing: once shown and painted, no repaint asks for another.
TEST_F(DesktopTest, AnIdleWindowStaysQuiet) {
    std::string why;
    ASSERT_EQ(Startup_Desktop(undoDir, std::string(QRV_TEST_DATA_DIR) + "/scenes/room.txt", &why), 0);
    for (int i = 0; i < 5; ++i)
        drain();
    platform::MainEvent e;
    EXPECT_FALSE(platform::takeMainEvent(&e, false)) << "event kind " << static_cast<int>(e.kind);
}

} // namespace

namespace {

// The window as the display shows it with a project open: the model drawn in the view (a probe of
// its pixels, not a reference picture) and the titles of the menu bar as the menus describe them.
TEST_F(DesktopTest, TheWindowOnTheDisplayShowsTheModelAndTheMenuTitles) {
    std::string why;
    ASSERT_EQ(Startup_Desktop(undoDir, std::string(QRV_TEST_DATA_DIR) + "/scenes/room.txt", &why), 0);
    drain();
    platform::ImagePixels shot;
    int32_t left = 0, top = 0;
    if (!platform::grabMainWindow(&shot, &left, &top)) GTEST_SKIP() << "no window can be shown here";
    const int w = thePort3D.vRect.right - thePort3D.vRect.left,
              h = thePort3D.vRect.bottom - thePort3D.vRect.top;
    ASSERT_GE(shot.width, left + w);
    ASSERT_GE(shot.height, top + h);
    const RGBColor back = shot.at(left + 1, top + 1);
    int differing = 0;
    for (int v = top; v < top + h; v += 2)
        for (int x = left; x < left + w; x += 2) {
            const RGBColor p = shot.at(x, v);
            differing += p.red != back.red || p.green != back.green || p.blue != back.blue;
        }
    EXPECT_GT(differing, 200) << "the faces of the room are drawn";

    std::vector<std::string> described;
    for (int32_t n = 1; n <= platform::menuBarMenus(); ++n)
        described.push_back(platform::menuTitle(platform::menuBarMenu(n)));
    ASSERT_FALSE(described.empty());
    EXPECT_EQ(platform::mainMenuTitles(), described);
}

// The bitmap copy of the view: the pixels of the frame asked for, as the display shows them.
TEST_F(DesktopTest, ABitmapCopyOfTheViewHoldsItsPixels) {
    std::string why;
    ASSERT_EQ(Startup_Desktop(undoDir, "", &why), 0);
    platform::setMainViewPainter([](platform::Canvas &canvas) {
        canvas.foreColor(RGBColor{0xFFFF, 0, 0});
        canvas.paintRect(canvas.portRect());
        canvas.foreColor(RGBColor{0, 0, 0xFFFF});
        canvas.paintRect(Rect{0, 0, 5, 5}); // top, left, bottom, right
    });
    platform::invalidateMainView();
    drain();
    platform::ImagePixels copy;
    if (!GetBitmapPICT(Rect{0, 0, 10, 20}, &copy)) GTEST_SKIP() << "no window can be shown here";
    ASSERT_EQ(copy.width, 20);
    ASSERT_EQ(copy.height, 10);
    EXPECT_EQ(copy.at(0, 0).blue, 0xFFFF);
    EXPECT_EQ(copy.at(0, 0).red, 0);
    EXPECT_EQ(copy.at(19, 9).red, 0xFFFF);
    EXPECT_EQ(copy.at(19, 9).blue, 0);
    EXPECT_FALSE(GetBitmapPICT(Rect{-20, -20, -10, -10}, &copy)) << "a frame outside the view";
}

// A repaint that the window system asks for by itself shows the pixels painted last; a changed
// picture or a new size is painted anew.
TEST_F(DesktopTest, ARepaintWithoutAChangeShowsThePixelsPaintedLast) {
    std::string why;
    ASSERT_EQ(Startup_Desktop(undoDir, "", &why), 0);
    int painted = 0;
    RGBColor colour{0xFFFF, 0, 0};
    platform::setMainViewPainter([&](platform::Canvas &canvas) {
        ++painted;
        canvas.foreColor(colour);
        canvas.paintRect(canvas.portRect());
    });
    drain();
    platform::ImagePixels shot;
    int32_t left = 0, top = 0;
    if (!platform::grabMainWindow(&shot, &left, &top)) GTEST_SKIP() << "no window can be shown here";
    const int first = painted;
    ASSERT_GE(first, 1);
    colour = RGBColor{0, 0, 0xFFFF}; // not asked for: the red pixels stay
    ASSERT_TRUE(platform::grabMainWindow(&shot, &left, &top));
    EXPECT_EQ(painted, first);
    EXPECT_EQ(shot.at(left + 2, top + 2).red, 0xFFFF);
    platform::invalidateMainView();
    ASSERT_TRUE(platform::grabMainWindow(&shot, &left, &top));
    EXPECT_EQ(painted, first + 1);
    EXPECT_EQ(shot.at(left + 2, top + 2).blue, 0xFFFF);
    const MainWindowContent c = MainWindow_Content();
    SizeMainWindow(c.width - 40, c.height - 30);
    GrowMainWindow(c.height - 30, c.width - 40);
    drain();
    ASSERT_TRUE(platform::grabMainWindow(&shot, &left, &top));
    EXPECT_GT(painted, first + 1);
}

// A display smaller than the window can be made (its content keeps a minimum size): the view
// rectangle and the bars are laid out for the content the window keeps, so that the section slider
// and the horizontal bar start where the view ends and the vertical bar at its right.
// A project opened at start-up sizes the window as it was saved: the view and its bars are laid
// out for that size, not for the window's size before the project was read.
TEST_F(DesktopTest, TheViewIsLaidOutForTheSizeTheProjectGivesTheWindow) {
    std::string why;
    ASSERT_EQ(Startup_Desktop(undoDir, std::string(QRV_SOURCE_DIR) + "/resources/samples/office.txt", &why),
              0)
        << why;
    drain();
    const MainWindowContent c = MainWindow_Content();
    const Rect v = thePort3D.vRect;
    EXPECT_EQ(v.right, c.width - kScrollBarSize);
    EXPECT_EQ(v.bottom, c.height - kScrollBarSize);
    EXPECT_EQ(Vscr.bounds.left, v.right);
    EXPECT_EQ(Hscr.bounds.top, v.bottom);
}

TEST_F(DesktopTest, TheBarsLieAlongTheViewWhenTheWindowCannotShrinkToTheDisplay) {
    std::string why;
    ASSERT_EQ(Startup_Desktop(undoDir, "", &why), 0) << why;
    drain();
    if (!platform::mainWindowVisible()) GTEST_SKIP() << "no window can be shown here";
    const MainWindowContent c = MainWindow_Content();
    // Room for a content of 120 by 100 pixels only, far under the window's smallest.
    ScrBound[0] = 0, ScrBound[1] = 0;
    ScrBound[2] = static_cast<float>(c.topLeft.h + 120), ScrBound[3] = static_cast<float>(c.topLeft.v + 100);
    GrowMainWindow(600, 800);
    drain();
    const Rect v = thePort3D.vRect;
    const MainWindowContent kept = MainWindow_Content();
    EXPECT_GT(kept.height, 100) << "the window keeps its smallest content";
    EXPECT_EQ(v.bottom, kept.height - kScrollBarSize);
    EXPECT_EQ(Sscr.bounds.top, v.bottom);
    EXPECT_EQ(Hscr.bounds.top, v.bottom);
    EXPECT_EQ(Hscr.bounds.right, v.right);
    EXPECT_EQ(Vscr.bounds.left, v.right);
    EXPECT_EQ(Vscr.bounds.bottom, v.bottom);
}

// The window's paint after a resize copies the picture from the pixels kept since it was drawn, and
// shows what replaying the picture into the window's new size shows; a drag's sizes queued one after
// the other reach the pump as the last one.
TEST_F(DesktopTest, AResizedViewRepaintsThePictureFromKeptPixels) {
    std::string why;
    ASSERT_EQ(Startup_Desktop(undoDir, std::string(QRV_TEST_DATA_DIR) + "/scenes/room.txt", &why), 0);
    drain();
    const auto compare = [](const char *when) {
        SCOPED_TRACE(when);
        const Rect v = thePort3D.vRect;
        platform::RasterCanvas painted(v.right, v.bottom), replayed(v.right, v.bottom);
        ASSERT_TRUE(platform::grabMainView(painted));
        {
            platform::CurrentCanvasScope scope(replayed);
            UpdateMainWindow();
        }
        const platform::ImagePixels a = painted.pixels(), b = replayed.pixels();
        ASSERT_EQ(a.pixels.size(), b.pixels.size());
        int differing = 0, model = 0;
        for (std::size_t k = 0; k < a.pixels.size(); ++k) {
            const RGBColor p = a.pixels[k], q = b.pixels[k];
            // Anti-aliased strokes cut at the canvas's edge may differ by a level or two.
            if (std::max({std::abs(p.red - q.red), std::abs(p.green - q.green), std::abs(p.blue - q.blue)}) >
                2 * 0x101)
                ++differing;
            if (p.red != a.pixels[0].red || p.green != a.pixels[0].green || p.blue != a.pixels[0].blue)
                ++model;
        }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(model, 500) << "the model is drawn";
    };
    compare("as drawn");
    // The window made smaller, then larger, before the model is drawn again for its new size.
    const MainWindowContent c = MainWindow_Content();
    SizeMainWindow(c.width - 90, c.height - 70);
    GrowMainWindow(c.height - 70, c.width - 90);
    compare("smaller");
    SizeMainWindow(c.width + 30, c.height + 20);
    GrowMainWindow(c.height + 20, c.width + 30);
    compare("larger");

    drain();
    platform::clearMainEvents();
    platform::MainEvent resized;
    resized.kind = platform::MainEventKind::Resized;
    platform::MainEvent click;
    click.kind = platform::MainEventKind::MouseDown;
    const int sizes[][2] = {{500, 400}, {510, 405}, {520, 410}, {600, 500}};
    for (int k = 0; k < 4; ++k) {
        if (k == 3) platform::postMainEvent(click);
        resized.width = sizes[k][0];
        resized.height = sizes[k][1];
        platform::postMainEvent(resized);
    }
    std::vector<platform::MainEvent> taken;
    platform::MainEvent e;
    while (platform::takeMainEvent(&e, false))
        taken.push_back(e);
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0].kind, platform::MainEventKind::Resized);
    EXPECT_EQ(taken[0].width, 520);
    EXPECT_EQ(taken[0].height, 410);
    EXPECT_EQ(taken[1].kind, platform::MainEventKind::MouseDown);
    EXPECT_EQ(taken[2].width, 600);
}

} // namespace

namespace {

// The overlay shows a dashed line from the last tracked point over the view, and the next command
// removes it.
TEST_F(DesktopTest, TheOverlayDrawsDashesUntilTheNextCommand) {
    std::string why;
    ASSERT_EQ(Startup_Desktop(undoDir, "", &why), 0);
    OverlayPoints.clear();
    TrackCGLine(nullptr, Point{20, 40}); // no overlay yet: nothing
    ASSERT_EQ(OverlayCreate(), noErr);
    ASSERT_TRUE(platform::viewOverlayExists());
    TrackCGLine(nullptr, Point{20, 40}); // no point to start from: nothing
    RGBColor c;
    EXPECT_FALSE(platform::viewOverlayPixel(11, 20, &c));
    OverlayPoints = {Point{20, 10}}; // v, h
    TrackCGLine(nullptr, Point{20, 42});
    for (int h : {11, 12, 19, 20, 27, 28})
        EXPECT_TRUE(platform::viewOverlayPixel(h, 20, &c) && c.red == 0 && c.green == 0 && c.blue == 0) << h;
    for (int h : {15, 16, 23, 24})
        EXPECT_FALSE(platform::viewOverlayPixel(h, 20, &c)) << h;
    EXPECT_FALSE(platform::viewOverlayPixel(11, 21, &c)) << "one pixel wide";
    // The tool's next position clears the old line first.
    const Rect all{0, 0, 100, 100};
    TrackCGLine(&all, Point{60, 10});
    EXPECT_FALSE(platform::viewOverlayPixel(19, 20, &c));
    EXPECT_TRUE(platform::viewOverlayPixel(10, 21, &c) || platform::viewOverlayPixel(10, 22, &c));

    // A click goes through to the view as before.
    platform::inject::clickInView(200, 200);
    EXPECT_EQ(nextCode(), kEventClick);
    AppCommandHandler(platform::fourCharCode("zzzz"), 0, 0);
    EXPECT_FALSE(platform::viewOverlayExists());
    OverlayPoints.clear();
}

} // namespace

namespace {

// The three palettes float beside the main window: the options palette's buttons toggle their
// settings as the menus do and follow the menus' changes; the other buttons reach the dispatcher,
// which says plainly what is not there yet; their places come from the preferences, pulled onto
// the display, and go back there at quit.
TEST_F(DesktopTest, ThePalettesFloatBesideTheWindowAndTheirButtonsReachTheDispatcher) {
    std::ofstream(dir->path() / "QRVLpref.txt") << "G_unLen\t0\nG_windw\t\nG_winsw\t30000\t30000\n";
    ASSERT_EQ(SetPrefFolder(dir->path().string()), noErr);
    std::string why;
    ASSERT_EQ(Startup_Desktop(undoDir, "", &why), 0);
    ASSERT_NE(WinS, nullptr);
    ASSERT_NE(WinO, nullptr);
    ASSERT_NE(WinE, nullptr);
    for (platform::WindowRef w : {WinS, WinO, WinE})
        EXPECT_TRUE(platform::windowVisible(w)) << platform::windowName(w);
    const Rect space = platform::windowBounds(WinS);
    EXPECT_LE(space.right, ScrBound[2]) << "put back on the display";
    EXPECT_LE(space.bottom, ScrBound[3]);
    EXPECT_GE(space.left, 0);

    // A toggle of the options palette and the menu item it mirrors.
    const platform::ControlID snap = platform::controlID("fsnp", 73);
    const int32_t before = AutoSnap;
    EXPECT_EQ(platform::controlValue(WinO, snap), before != 0 ? 1 : 0);
    platform::inject::press("FloatWinOption", snap);
    drain();
    EXPECT_EQ(AutoSnap, before != 0 ? 0 : 1);
    EXPECT_EQ(platform::menuCommandChecked(platform::fourCharCode("OSNP")), AutoSnap != 0);
    EXPECT_EQ(platform::controlValue(WinO, snap), AutoSnap != 0 ? 1 : 0);
    AppCommandHandler(platform::fourCharCode("OSNP"), 0, 0); // from the menu
    EXPECT_EQ(AutoSnap, before);
    EXPECT_EQ(platform::controlValue(WinO, snap), before != 0 ? 1 : 0);
    const int32_t grid = Grid;
    platform::inject::press("FloatWinOption", platform::controlID("fgrd", 75));
    drain();
    EXPECT_EQ(Grid, grid != 0 ? 0 : 1);
    EXPECT_EQ(PaletteToggle(75), Grid != 0 ? 1 : 2);

    // The face tool and the zoom to a band, with nobody to draw, end at once without a note.
    Alerts_Reset();
    platform::inject::press("FloatWinElem", platform::controlID("ffac", 81));
    drain();
    EXPECT_STREQ(LastAlertKey(), "");
    EXPECT_EQ(NFace, 0);
    Alerts_Reset();
    platform::inject::press("FloatWinSpace", platform::controlID("fzwn", 52));
    drain();
    EXPECT_STREQ(LastAlertKey(), "");

    Startup_WriteBack();
    const Rect now = platform::windowBounds(WinS);
    std::ostringstream expected;
    expected << "G_winsw\t" << now.left << "\t" << now.top << "\r";
    EXPECT_NE(prefs().find(expected.str()), std::string::npos) << prefs();
}

// Palettes without stored places (a first start) stand beside the main window, one under the
// other, apart from each other and from the window, on the display.
TEST_F(DesktopTest, PalettesWithoutStoredPlacesStandApartBesideTheWindow) {
    std::ofstream(dir->path() / "QRVLpref.txt") << "G_unLen\t0\nG_windw\t20\t30\t420\t430\nG_winsw\t\n";
    ASSERT_EQ(SetPrefFolder(dir->path().string()), noErr);
    std::string why;
    ASSERT_EQ(Startup_Desktop(undoDir, "", &why), 0) << why;
    Rect main{};
    if (!platform::mainWindowFrame(&main)) GTEST_SKIP() << "no window can be shown here";
    const std::vector<platform::WindowRef> palettes{WinE, WinO, WinS};
    const auto overlap = [](const Rect &a, const Rect &b) {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    };
    for (std::size_t i = 0; i < palettes.size(); ++i) {
        ASSERT_NE(palettes[i], nullptr);
        const Rect r = platform::windowBounds(palettes[i]);
        SCOPED_TRACE(platform::windowName(palettes[i]));
        EXPECT_FALSE(overlap(r, main)) << "beside the window";
        EXPECT_GE(r.left, main.right);
        EXPECT_GE(r.left, ScrBound[0]);
        EXPECT_GE(r.top, ScrBound[1]);
        EXPECT_LE(r.right, ScrBound[0] + ScrBound[2]);
        EXPECT_LE(r.bottom, ScrBound[1] + ScrBound[3]);
        for (std::size_t j = i + 1; j < palettes.size(); ++j)
            EXPECT_FALSE(overlap(r, platform::windowBounds(palettes[j])))
                << platform::windowName(palettes[j]);
    }
}

// The window system reports a move of the main window by the person: with FloatSnap the palettes
// go along by the same offset, each only when its new corner stays on the display; without it they
// stay. Either way the pump says a window was dragged.
TEST_F(DesktopTest, ThePalettesFollowTheWindowsMovesWhenTheyAreTo) {
    std::string why;
    ASSERT_EQ(Startup_Desktop(undoDir, "", &why), 0) << why;
    drain();
    ASSERT_NE(WinE, nullptr);
    const auto corner = [](platform::WindowRef w) {
        const Rect r = platform::windowBounds(w);
        return std::pair<int, int>{r.left, r.top};
    };
    platform::MainEvent moved;
    moved.kind = platform::MainEventKind::Moved;
    moved.dx = 30;
    moved.dy = 20;
    struct Case {
        int32_t floatSnap;
        int dx, dy;
    };
    for (const Case c : {Case{1, 30, 20}, Case{0, 0, 0}}) {
        SCOPED_TRACE(c.floatSnap);
        FloatSnap = c.floatSnap;
        std::map<platform::WindowRef, std::pair<int, int>> before;
        for (platform::WindowRef w : {WinE, WinS, WinO})
            before[w] = corner(w);
        platform::postMainEvent(moved);
        EXPECT_EQ(nextCode(), kEventWindow);
        for (platform::WindowRef w : {WinE, WinS, WinO}) {
            EXPECT_EQ(corner(w).first, before[w].first + c.dx) << platform::windowName(w);
            EXPECT_EQ(corner(w).second, before[w].second + c.dy) << platform::windowName(w);
        }
    }
    // The space palette at the display's right edge stays when the move would take its corner off
    // the display; the others go along.
    FloatSnap = 1;
    const Rect space = platform::windowBounds(WinS);
    const int edge = static_cast<int>(ScrBound[0] + ScrBound[2]) - 5;
    platform::setWindowBounds(WinS, Rect{space.top, static_cast<int16_t>(edge), space.bottom,
                                         static_cast<int16_t>(edge + space.right - space.left)});
    const auto spaceBefore = corner(WinS), elementsBefore = corner(WinE);
    platform::postMainEvent(moved);
    EXPECT_EQ(nextCode(), kEventWindow);
    EXPECT_EQ(corner(WinS), spaceBefore);
    EXPECT_EQ(corner(WinE).first, elementsBefore.first + 30);
}

// Going to the background sets the background flag and coming back clears it; coming back, or a
// change of the displays, reads the display's bounds again: bounds that changed are kept, and a
// palette left beyond the display is moved onto it. The pump reports nothing for either.
TEST_F(DesktopTest, TheDisplaysBoundsAreReadAgainOnReturnAndOnDisplayChanges) {
    std::string why;
    ASSERT_EQ(Startup_Desktop(undoDir, "", &why), 0) << why;
    drain();
    ASSERT_NE(WinS, nullptr);
    const Rect screen = platform::mainScreenBounds();
    const float real[4] = {static_cast<float>(screen.left), static_cast<float>(screen.top),
                           static_cast<float>(screen.right - screen.left),
                           static_cast<float>(screen.bottom - screen.top)};
    const auto post = [](platform::MainEventKind kind) {
        platform::MainEvent e;
        e.kind = kind;
        platform::postMainEvent(e);
    };
    post(platform::MainEventKind::Suspend);
    EXPECT_EQ(MainEvent(0), kEventNothing); // the queued event, taken at once
    EXPECT_EQ(bkgRunning, 1);
    for (const platform::MainEventKind kind :
         {platform::MainEventKind::Resume, platform::MainEventKind::Screen}) {
        SCOPED_TRACE(static_cast<int>(kind));
        // Bounds read when the display was larger, and the space palette beyond the display now.
        ScrBound[0] = 0, ScrBound[1] = 0, ScrBound[2] = 8000, ScrBound[3] = 6000;
        const Rect space = platform::windowBounds(WinS);
        const int far = screen.right + 200;
        platform::setWindowBounds(WinS, Rect{space.top, static_cast<int16_t>(far), space.bottom,
                                             static_cast<int16_t>(far + space.right - space.left)});
        post(kind);
        EXPECT_EQ(MainEvent(0), kEventNothing); // the queued event, taken at once
        EXPECT_EQ(bkgRunning, 0);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(ScrBound[k], real[k]) << k;
        const Rect now = platform::windowBounds(WinS);
        EXPECT_GE(now.left, screen.left);
        EXPECT_LE(now.right, screen.right);
        EXPECT_EQ(now.top, space.top);
        EXPECT_EQ(now.right - now.left, space.right - space.left);
        // Unchanged bounds: nothing moves.
        EXPECT_FALSE(RefreshScreenBounds());
    }
}

// A project file places the main window where it was saved: the palettes go along by the
// displacement of the window's frame, whatever FloatSnap says.
TEST_F(DesktopTest, AProjectThatPlacesTheWindowTakesThePalettesAlong) {
    std::string why;
    ASSERT_EQ(Startup_Desktop(undoDir, "", &why), 0) << why;
    drain();
    ASSERT_NE(WinE, nullptr);
    // The project is saved with the window 40 pixels right of and 30 below where it stands now.
    const MainWindowContent start = MainWindow_Content();
    const Point moved{static_cast<int16_t>(start.topLeft.v + 30), static_cast<int16_t>(start.topLeft.h + 40)};
    MainWindow_Place(moved, start.height, start.width);
    drain();
    if (MainWindow_Content().topLeft.h != moved.h) GTEST_SKIP() << "the window cannot be moved here";
    std::vector<uint8_t> bytes;
    ASSERT_EQ(ProjectFile_WriteBytes(&bytes), noErr);
    const std::string path = (dir->path() / "placed.qrv").string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    MainWindow_Place(start.topLeft, start.height, start.width);
    drain();

    const auto corner = [](platform::WindowRef w) {
        const Rect r = platform::windowBounds(w);
        return std::pair<int, int>{r.left, r.top};
    };
    std::map<platform::WindowRef, std::pair<int, int>> before;
    for (platform::WindowRef w : {WinE, WinS, WinO})
        before[w] = corner(w);
    FloatSnap = 0;
    ASSERT_EQ(OpenProjectFile(path, &why), 1) << why;
    drain();
    const MainWindowContent placed = MainWindow_Content();
    ASSERT_EQ(placed.topLeft.h, moved.h);
    ASSERT_EQ(placed.topLeft.v, moved.v);
    for (platform::WindowRef w : {WinE, WinS, WinO}) {
        EXPECT_EQ(corner(w).first, before[w].first + 40) << platform::windowName(w);
        EXPECT_EQ(corner(w).second, before[w].second + 30) << platform::windowName(w);
    }
}

} // namespace
