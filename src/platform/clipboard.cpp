// The system clipboard through the window system's clipboard, or a copy kept in the program.
#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

namespace platform {

namespace {

std::string &kept() {
    static std::string text;
    return text;
}

QClipboard *systemClipboard() {
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) == nullptr) return nullptr;
    return QGuiApplication::clipboard();
}

} // namespace

bool setClipboardText(const std::string &utf8) {
    kept() = utf8;
    if (QClipboard *c = systemClipboard())
        c->setText(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    return true;
}

std::string clipboardText() {
    if (QClipboard *c = systemClipboard()) return c->text().toStdString();
    return kept();
}

} // namespace platform
