// Main window: loaded by name from the interface files compiled into the program.
#include "platform/mainwindow.h"

#include <QFile>
#include <QMainWindow>
#include <QString>
#include <QUiLoader>
#include <QWidget>

namespace platform {

void showMainWindow(const std::string &title) {
    QUiLoader loader;
    QFile file(":/quorvel/ui/MainWindow.ui");
    QWidget *window = nullptr;
    if (file.open(QFile::ReadOnly)) window = loader.load(&file);
    if (window == nullptr) window = new QMainWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QString::fromStdString(title));
    window->show();
}

} // namespace platform
