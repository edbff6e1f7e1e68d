// File choosers on QFileDialog (Qt's own dialog, so that the format pop-up can rename the typed
// file name).
#include "platform/filedialog.h"

#include "platform/windows.h"
#include "platform/windows_internal.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QStringList>

namespace platform {

namespace {

QString qs(const std::string &s) {
    return QString::fromStdString(s);
}

// The pop-up's entry of a format: "JPEG (*.jpg)".
QString formatFilter(const std::pair<std::string, std::string> &format) {
    return qs(format.first) + " (*" + qs(format.second) + ")";
}

} // namespace

// Works in three steps: sets up the dialog from the request, blocks in exec() until the user
// answers, then turns the dialog's state back into a path and an index. Each false return comes
// before the first write to *reply, so a cancelled call leaves the caller's values as they were.
bool runFileDialog(const FileDialogRequest &request, FileDialogReply *reply) {
    if (reply == nullptr || !interactive()) return false;
    QFileDialog dialog(dialogOwner(), qs(request.title));
    // The rename handler below looks up a child widget of the dialog by name; a native chooser
    // would give it no such line edit to change.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (!request.message.empty()) dialog.setLabelText(QFileDialog::LookIn, qs(request.message));
    if (!request.startFolder.empty() && QDir(qs(request.startFolder)).exists())
        dialog.setDirectory(qs(request.startFolder));
    // Keeps the order of request.formats in Save mode, so a position here is also an index into
    // the formats. With JPEG (.jpg) and PNG (.png), picking "PNG (*.png)" gives 1. Two entries
    // with the same text both resolve to the first.
    QStringList filters;
    switch (request.mode) {
    case FileDialogMode::Open:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        for (const std::string &f : request.nameFilters)
            filters << qs(f);
        break;
    case FileDialogMode::Save:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The replace question is the dialog's own: only the file of the chosen name is replaced.
        for (const auto &format : request.formats)
            filters << formatFilter(format);
        break;
    case FileDialogMode::Folder:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        break;
    }
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // An index outside the list, such as 2 with two formats, is skipped, as filters[2] would
        // be out of bounds; the dialog then keeps its own initial filter.
        if (request.mode == FileDialogMode::Save && request.format >= 0 && request.format < filters.size())
            dialog.selectNameFilter(filters[request.format]);
    }
    if (request.mode == FileDialogMode::Save && !request.proposedName.empty())
        dialog.selectFile(qs(request.proposedName));
    if (request.mode == FileDialogMode::Save && request.renameForFormat) {
        // Capturing dialog and request by reference is sound because the handler runs only while
        // exec() below keeps both alive.
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog, &request, filters](const QString &f) {
                             const int index = static_cast<int>(filters.indexOf(f));
                             if (index < 0) return;
                             auto *edit = dialog.findChild<QLineEdit *>("fileNameEdit");
                             if (edit == nullptr) return;
                             edit->setText(qs(request.renameForFormat(edit->text().toStdString(), index)));
                         });
    }
    if (dialog.exec() != QDialog::Accepted) return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return false;
    reply->path = chosen.front().toStdString();
    reply->format = filters.isEmpty() ? 0 : static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
    // indexOf gives -1 when the selected filter is not in the list; callers get 0 instead of a
    // negative index.
    if (reply->format < 0) reply->format = 0;
    return true;
}

} // namespace platform
