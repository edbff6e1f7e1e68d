// The colour picker on QColorDialog.
#include "platform/colorpicker.h"

#include "platform/windows.h"

#include <QApplication>
#include <QColorDialog>
#include <QGuiApplication>
#include <QScreen>

#include <deque>

namespace platform {

namespace {

// Asks for one colour, either from a queue of prepared answers or from a centred Qt dialog that
// blocks until it closes. pickColour records the starting colour, then takes the oldest queued
// answer and skips the dialog if there is one. The queue and the recorded colour are file-wide
// state shared with the test hooks.
struct Answer {
    bool chosen = false;
    RGBColor colour{};
};
std::deque<Answer> answers;
RGBColor lastShown{};

} // namespace

bool pickColour(const std::string &prompt, const RGBColor &current, RGBColor *picked) {
    lastShown = current;
    if (!answers.empty()) {
        const Answer a = answers.front();
        answers.pop_front();
        if (a.chosen && picked != nullptr) *picked = a.colour;
        // A null picked reads as a cancel, though the answer has already left the queue.
        return a.chosen && picked != nullptr;
    }
    if (picked == nullptr || !interactive()) return false;
    QColorDialog dialog(QColor::fromRgba64(current.red, current.green, current.blue),
                        QApplication::activeWindow());
    dialog.setOption(QColorDialog::DontUseNativeDialog, true);
    dialog.setWindowTitle(QString::fromStdString(prompt));
    // Sized before it is centred, since the centring uses the frame's size.
    dialog.adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen(); screen != nullptr) {
        QRect frame = dialog.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        dialog.move(frame.topLeft());
    }
    if (dialog.exec() != QDialog::Accepted) return false;
    const QRgba64 c = dialog.selectedColor().rgba64();
    *picked = RGBColor{c.red(), c.green(), c.blue()};
    return true;
}

void ColourPickerTest_Queue(bool chosen, const RGBColor &colour) {
    answers.push_back(Answer{chosen, colour});
}

RGBColor ColourPickerTest_LastShown() {
    return lastShown;
}

void ColourPickerTest_Reset() {
    answers.clear();
    lastShown = RGBColor{};
}

} // namespace platform
