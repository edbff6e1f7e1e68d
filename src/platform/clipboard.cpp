// The system clipboard through the window system's clipboard, or a copy kept in the program.
//
// The program's own flavours are kept in a list as well: every put rebuilds the system's
// clipboard data from that list, so that "clear, then put each flavour" leaves one item holding
// all of them, as the copy commands expect.
#include "platform/clipboard.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace platform {

namespace {

using Flavour = std::pair<std::string, std::string>; // type, bytes

std::vector<Flavour> &kept() {
    static std::vector<Flavour> flavours;
    return flavours;
}

QClipboard *systemClipboard() {
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) == nullptr) return nullptr;
    return QGuiApplication::clipboard();
}

QByteArray bytesOf(const std::string &s) {
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

// Hands the kept flavours to the system's clipboard as one item.
void publish() {
    QClipboard *c = systemClipboard();
    if (c == nullptr) return;
    auto *data = new QMimeData;
    for (const Flavour &f : kept()) {
        if (f.first == kMimeText)
            data->setText(QString::fromUtf8(bytesOf(f.second)));
        else
            data->setData(QString::fromStdString(f.first), bytesOf(f.second));
    }
    c->setMimeData(data); // the clipboard owns it
}

} // namespace

bool setClipboardText(const std::string &utf8) {
    kept().clear();
    kept().emplace_back(kMimeText, utf8);
    publish();
    return true;
}

std::string clipboardText() {
    if (QClipboard *c = systemClipboard()) return c->text().toStdString();
    for (const Flavour &f : kept())
        if (f.first == kMimeText) return f.second;
    return {};
}

void clearClipboard() {
    kept().clear();
    if (QClipboard *c = systemClipboard()) c->clear();
}

bool putClipboardFlavour(const std::string &mime, const std::string &bytes) {
    if (mime.empty()) return false;
    auto &list = kept();
    const auto same =
        std::find_if(list.begin(), list.end(), [&](const Flavour &f) { return f.first == mime; });
    if (same != list.end())
        same->second = bytes;
    else
        list.emplace_back(mime, bytes);
    publish();
    return true;
}

std::vector<std::string> clipboardFlavours() {
    std::vector<std::string> names;
    if (QClipboard *c = systemClipboard()) {
        if (const QMimeData *data = c->mimeData(); data != nullptr)
            for (const QString &f : data->formats())
                names.push_back(f.toStdString());
        return names;
    }
    for (const Flavour &f : kept())
        names.push_back(f.first);
    return names;
}

bool clipboardFlavourData(const std::string &mime, std::size_t maxBytes, std::string *bytes) {
    if (QClipboard *c = systemClipboard()) {
        const QMimeData *data = c->mimeData();
        const QString type = QString::fromStdString(mime);
        if (data == nullptr || !data->hasFormat(type)) return false;
        const QByteArray b = data->data(type);
        if (static_cast<std::size_t>(b.size()) > maxBytes) return false;
        bytes->assign(b.constData(), static_cast<std::size_t>(b.size()));
        return true;
    }
    for (const Flavour &f : kept())
        if (f.first == mime) {
            if (f.second.size() > maxBytes) return false;
            *bytes = f.second;
            return true;
        }
    return false;
}

} // namespace platform
