// The document's file and the life-cycle operations on it: new, open, revert, merge and save.
#include "shell/document.h"

#include "calc/calcsettings.h"
#include "calc/resultgrids.h"
#include "catalogue/sorgmgr.h"
#include "dialogs/sorgdlg.h"
#include "elementi/sources.h"
#include "input/selection.h"
#include "input/ucs.h"
#include "persist/projectfile.h"
#include "persist/projectopen.h"
#include "persist/servfiles.h"
#include "persist/textproject.h"
#include "persist/undo.h"
#include "platform/localized.h"
#include "platform/menubar.h"
#include "shell/alerts.h"
#include "shell/menus.h"
#include "shell/navdialogs.h"
#include "support/paths.h"
#include "support/recentitems.h"
#include "support/strings.h"
#include "support/textfile.h"
#include "support/unicode.h"
#include "view/view.h"
#include "wizards/wizardmodel.h"

#include <cstdio>
#include <filesystem>

std::string OpnFileRef;
std::string ImportedFileRef;

void Document_Reset() {
    OpnFileRef.clear();
    ImportedFileRef.clear();
}

std::string Document_SourceName() {
    const std::string &path = !OpnFileRef.empty() ? OpnFileRef : ImportedFileRef;
    return path.empty() ? std::string() : std::filesystem::path(path).filename().string();
}

namespace {

std::string fileName(const std::string &path) {
    return std::filesystem::path(path).filename().string();
}

void titleNew() {
    SetWindTitle(Utf8ToMacRoman(platform::localizedString("NewProject")).c_str());
}

// The reason the last open failed, as its alert gave it.
std::string lastOpenFailure;

// True for a regular file that can be opened; otherwise the status says why.
bool readableFile(const std::string &path, OSErr *status) {
    std::FILE *f = OpenRegularFile(path, status);
    if (f == nullptr) return false;
    std::fclose(f);
    return true;
}

} // namespace

int32_t New(int16_t showTitle) {
    if (Changed != 0 && NavRevert(1) == 0) return 0;
    // The results go without a question about them: the user has just agreed to a new project.
    if (FaceMaskDim >= 0 && !FaceMask.empty()) {
        NReflex = 0;
        FaceMask[0] = 1;
    }
    EraseVectors();
    Wizard_ClearModel();
    for (int32_t kind = 1; kind <= 8; ++kind)
        ResizeActiveH(kind, 0);
    ResizeActiveH(9, 0);
    View = 0;
    FaceMaskDim = -1;
    NReflex = 0;
    MaxNReflex = Calc_numeroRiflessioni;
    OpnFileRef.clear();
    ImportedFileRef.clear();
    if (showTitle != 0) {
        titleNew();
        DoUCS(0);
        DrawView(View, 1);
        SetMenus();
    }
    return 1;
}

int32_t Document_Open(const std::string &path) {
    lastOpenFailure.clear();
    // A file that is not there, a folder or a pipe: refused before anything reads it.
    OSErr status = noErr;
    if (!readableFile(path, &status)) {
        lastOpenFailure = NotReadableReason(path, status);
        ProjectOpen_Refused("OpenUnreadable", lastOpenFailure);
        return 0;
    }
    const uint32_t kind = ProjectFileKind(path);
    if (kind == 0) {
        lastOpenFailure = "\"" + path + "\" is not a project this version can open";
        ProjectOpen_Refused("Message16", path);
        return 0;
    }
    // The readers show the one alert of a refusal themselves, with the reason kept here too; a
    // file that could not be read after all (the reader's alert left to its caller) is told here.
    const int alertsBefore = AlertCount();
    auto refused = [&](const std::string &why) {
        lastOpenFailure = why;
        if (AlertCount() == alertsBefore) ProjectOpen_Refused("OpenUnreadable", why);
        return 0;
    };
    if (kind == FourCharCode("TEXT")) {
        if (TEXT_Import(path) != 1) return refused(TEXT_LastError());
        OpnFileRef.clear();
        SetWindTitle(Utf8ToMacRoman(fileName(path)).c_str());
    } else if (DoOpen(path) != 1) {
        return refused(ProjectFile_LastError());
    }
    // The snapshot of the opened model: undo and redo now swap it with itself, never with the model
    // of the document that was open before.
    SaveUndoFile();
    EnableCommand(FourCharCode("undo"), false);
    EnableCommand(FourCharCode("redo"), false);
    DrawView(View, 1);
    return 1;
}

bool Document_AskBeforeOpening() {
    if (Changed == 0) return true;
    const int answer = SaveChangesAlert("NavSaveBeforeOpen");
    if (answer == 2) return false;
    if (answer == 1) return Document_SaveCommand() == 0;
    return true;
}

const std::string &Document_LastOpenFailure() {
    return lastOpenFailure;
}

int32_t DoOpenDoc(const std::string &path) {
    lastOpenFailure.clear();
    const std::string ext = std::filesystem::path(path).extension().string();
    if (ext == ".srg" || ext == ".SRG") {
        // A catalogue inside the luminaire folder becomes the current one and the manager shows it.
        std::string relative;
        if (SorgDlg_RelativeToLibrary(path, kDirSorg, &relative) != LibraryChoice::Chosen) return 0;
        SorgDlg_RememberCatalogue(relative.c_str());
        CopyTextField(Sorg[0].CATname, relative.c_str(), sizeof Sorg[0].CATname);
        SorgMgr();
        return 0;
    }
    // A file that cannot be read or is no project is refused (by Document_Open) before any question
    // about the changes of the open document.
    OSErr status = noErr;
    const bool refused = !readableFile(path, &status) || ProjectFileKind(path) == 0;
    if (!refused && !Document_AskBeforeOpening()) return 0;
    return Document_Open(path);
}

int32_t Document_OpenCommand() {
    std::string path;
    if (NavOpen(&path) == 0) return 0;
    return Document_Open(path);
}

int32_t Document_Revert() {
    if (Changed == 0 || OpnFileRef.empty() || !std::filesystem::exists(OpnFileRef)) return 0;
    if (NavRevert(0) == 0) return 0;
    return Document_Open(OpnFileRef);
}

void Document_SetUpRecent(const std::string &storePath) {
    RecentItems_SetStore(storePath);
    if (const int32_t menu = platform::submenuOfCommand(FourCharCode("RecD")); menu != 0)
        RecentItems_SetMaxItems(menu, kRecentDocsMax);
    RecentItems_PopulateMenu(FourCharCode("RecD"), kRecentDocs, FourCharCode("RecD"));
}

int32_t Document_OpenRecent(int32_t menu, int32_t item) {
    std::string path;
    if (RecentItems_GetMenuItemFile(menu, item, &path) != noErr) return 0;
    if (!Document_AskBeforeOpening()) return 0;
    return Document_Open(path);
}

int32_t Document_SaveCommand() {
    if (OpnFileRef.empty()) return NavSaveAs();
    return Save();
}
