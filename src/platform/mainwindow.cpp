// Main window: loaded by name from the interface files compiled into the program.
#include "platform/mainwindow.h"
#include "platform/menubar_qt.h"

#include <QAction>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QString>
#include <QUiLoader>
#include <QWidget>

#include <algorithm>

namespace platform {
namespace {
QPointer<QWidget> theMainWindow;
bool theMenusEnabled = true;

int16_t clamp16(int v) {
    return static_cast<int16_t>(std::clamp(v, -32768, 32767));
}
} // namespace

void showMainWindow(const std::string &title) {
    QUiLoader loader;
    QFile file(":/quorvel/ui/MainWindow.ui");
    QWidget *window = nullptr;
    if (file.open(QFile::ReadOnly)) window = loader.load(&file);
    if (window == nullptr) window = new QMainWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QString::fromStdString(title));
    if (auto *main = qobject_cast<QMainWindow *>(window); main != nullptr && menuBarWidget() != nullptr)
        main->setMenuBar(menuBarWidget());
    theMainWindow = window;
    setMenusEnabled(theMenusEnabled);
    window->show();
}

bool mainWindowFrame(Rect *frame) {
    if (theMainWindow.isNull() || !theMainWindow->isVisible()) return false;
    const QRect f = theMainWindow->frameGeometry();
    *frame = Rect{clamp16(f.top()), clamp16(f.left()), clamp16(f.top() + f.height()),
                  clamp16(f.left() + f.width())};
    return true;
}

void setMenusEnabled(bool enabled) {
    theMenusEnabled = enabled;
    auto *main = qobject_cast<QMainWindow *>(theMainWindow.data());
    auto *bar = main != nullptr ? qobject_cast<QMenuBar *>(main->menuWidget()) : nullptr;
    if (bar == nullptr) return;
    for (QAction *menu : bar->actions())
        menu->setEnabled(enabled);
}

bool menusEnabled() {
    return theMenusEnabled;
}

} // namespace platform
