// Alerts on QMessageBox, or on standard error when nobody can answer.
#include "platform/alertbox.h"

#include "platform/windows.h"
#include "platform/windows_internal.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>

namespace platform {

namespace {
const char *kindWord(AlertKind kind) {
    switch (kind) {
    case AlertKind::Stop:
        return "error";
    case AlertKind::Note:
        return "note";
    case AlertKind::Caution:
        return "caution";
    }
    return "alert";
}
} // namespace

namespace {
// The message box with its buttons: OK, then cancel and other when they have titles. 1 OK, 2 the
// cancel button (also Esc and the close box), 3 the other one.
int runBox(AlertKind kind, const std::string &text, const std::string &detail, const std::string &okTitle,
           const std::string &cancelTitle, const std::string &otherTitle) {
    if (!interactive()) {
        std::string line = std::string("Quorvel ") + kindWord(kind) + ": " + text;
        if (!detail.empty()) line += " (" + detail + ")";
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
        return 1;
    }
    QMessageBox box(dialogOwner());
    box.setIcon(kind == AlertKind::Stop
                    ? QMessageBox::Critical
                    : (kind == AlertKind::Caution ? QMessageBox::Warning : QMessageBox::Information));
    box.setWindowTitle(QApplication::applicationName());
    box.setText(QString::fromStdString(text));
    if (!detail.empty()) box.setInformativeText(QString::fromStdString(detail));
    // The texts can be selected and copied, from the keyboard too (Tab reaches them, then Ctrl+A
    // and Ctrl+C), so that a reason naming a file and a place in it can be passed on as shown.
    for (QLabel *label : box.findChildren<QLabel *>()) {
        if (label->text().isEmpty()) continue; // the icon
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        label->setFocusPolicy(Qt::StrongFocus);
    }
    QPushButton *ok = box.addButton(QString::fromStdString(okTitle), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    QPushButton *cancel = nullptr;
    if (!cancelTitle.empty()) {
        cancel = box.addButton(QString::fromStdString(cancelTitle), QMessageBox::RejectRole);
        box.setEscapeButton(cancel);
    }
    QPushButton *other = nullptr;
    if (!otherTitle.empty())
        other = box.addButton(QString::fromStdString(otherTitle), QMessageBox::DestructiveRole);
    box.exec();
    if (other != nullptr && box.clickedButton() == other) return 3;
    return cancel != nullptr && box.clickedButton() != ok ? 2 : 1;
}
} // namespace

int showAlert(AlertKind kind, const std::string &text, const std::string &detail, const std::string &okTitle,
              const std::string &cancelTitle) {
    return runBox(kind, text, detail, okTitle, cancelTitle, std::string());
}

int showAlert3(AlertKind kind, const std::string &text, const std::string &okTitle,
               const std::string &cancelTitle, const std::string &otherTitle) {
    return runBox(kind, text, std::string(), okTitle, cancelTitle, otherTitle);
}

void beep() {
    if (interactive()) QApplication::beep();
}

} // namespace platform
