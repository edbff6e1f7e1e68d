// Files dropped on the main window's view.
#include "shell/drop.h"

#include "catalogue/sorgmgr.h"
#include "exchange/importdispatch.h"
#include "persist/projectopen.h"
#include "shell/alerts.h"
#include "shell/document.h"

#include <filesystem>

int32_t DragReceive(const std::string &path) {
    const std::string name = std::filesystem::path(path).filename().string();
    std::string extension = std::filesystem::path(path).extension().string();
    for (char &c : extension)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (extension == ".srg") {
        // The catalogue manager opens on the current catalogue.
        SorgMgr();
        return 1;
    }
    if (ProjectFileKind(path) != 0) {
        // The question comes first; Cancel, or a save that was cancelled or failed, opens nothing.
        if (!Document_AskBeforeOpening()) return 0;
        return Document_Open(path);
    }
    if (ImportKindOfFile(path) == kKindPICT) {
        ImportSummary summary;
        const int32_t status = ImportFile(path, kKindPICT, false, nullptr, &summary);
        if (status == kImportNoRoom) {
            ImportNoRoomAlert();
            return 0;
        }
        if (status != kImportDone) {
            SysBeep();
            return 0;
        }
        ImportFinish();
        return 1;
    }
    ProjectOpen_Refused("Message16", path);
    return 0;
}
