// Esc presses as a long drawing counts them: a press the drawing stopped for is spent, and its key
// event, handled once the drawing is over, reaches no window; other presses reach theirs.
#include "platform/keyboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class KeyCounter : public QWidget {
public:
    int escPressed = 0;

protected:
    void keyPressEvent(QKeyEvent *e) override {
        if (e->key() == Qt::Key_Escape) ++escPressed;
    }
};

// The toolkit's key event of an Esc press made at `time` (the window system's time stamp).
void pressEsc(QWidget &w, unsigned long time) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    press.setTimestamp(time);
    QApplication::sendEvent(&w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    release.setTimestamp(time + 1);
    QApplication::sendEvent(&w, &release);
}

TEST(EscPresses, ThePressADrawingStoppedForReachesNoWindowAndOthersDo) {
    KeyCounter w;
    const uint64_t begun = platform::escPresses();
    EXPECT_FALSE(platform::escPressedSince(begun));

    // A press the drawing has not asked about yet is counted and reaches its window.
    pressEsc(w, 1000);
    EXPECT_EQ(platform::escPresses(), begun + 1);
    EXPECT_EQ(w.escPressed, 1);
    // The drawing stops for it: the press is spent, and told again (the toolkit's own event of a
    // press the program's second connection told first) it reaches no window and is not counted
    // twice.
    EXPECT_TRUE(platform::escPressedSince(begun));
    pressEsc(w, 1000);
    EXPECT_EQ(w.escPressed, 1);
    EXPECT_EQ(platform::escPresses(), begun + 1);

    // A later press, after the drawing, is the user's next Esc: it reaches the window.
    const uint64_t next = platform::escPresses();
    pressEsc(w, 2000);
    EXPECT_EQ(w.escPressed, 2);
    EXPECT_EQ(platform::escPresses(), next + 1);
    // No drawing asked about it: told again, it still reaches the window (and counts once).
    pressEsc(w, 2000);
    EXPECT_EQ(w.escPressed, 3);
    EXPECT_EQ(platform::escPresses(), next + 1);
    EXPECT_FALSE(platform::escPressedSince(platform::escPresses()));
}

} // namespace
