// The application's file dialogs on the platform's file chooser, with a queue of answers that
// tests fill in front of it.
#include "shell/navdialogs.h"
#include "shell/navdialogs_internal.h"
#include "shell/navdialogs_testhooks.h"

#include "calc/resultgrids.h"
#include "elementi/objects.h"
#include "exchange/importdispatch.h"
#include "persist/projectfile.h"
#include "persist/projectopen.h"
#include "persist/undo.h"
#include "platform/filedialog.h"
#include "platform/localized.h"
#include "shell/alerts.h"
#include "shell/document.h"
#include "support/paths.h"
#include "support/unicode.h"
#include "view/view.h"

#include <deque>
#include <filesystem>
#include <map>

uint32_t fType2load = FourCharCode("DXF ");
uint32_t fType2save = FourCharCode("RTF ");
int16_t fExtensionFrom = 0;

namespace {

// ---- the answers given in advance ----

struct Answer {
    std::string path;
    uint32_t code = 0; // a format for a save dialog
};
std::map<std::string, std::deque<Answer>> answers; // by the dialog's tag
std::vector<std::string> asked;
std::string lastProposed;

bool takeAnswer(const std::string &tag, Answer *answer) {
    auto it = answers.find(tag);
    if (it == answers.end() || it->second.empty()) return false;
    *answer = it->second.front();
    it->second.pop_front();
    return true;
}

} // namespace

// A queued empty path cancels. Without a queued answer the platform's chooser asks, which cancels
// when nobody can answer.
bool Nav_Choose(const std::string &tag, const std::string &record, const platform::FileDialogRequest &request,
                platform::FileDialogReply *reply, uint32_t *code) {
    asked.push_back(record);
    if (request.mode == platform::FileDialogMode::Save) lastProposed = request.proposedName;
    if (code != nullptr) *code = 0;
    Answer answer;
    if (takeAnswer(tag, &answer)) {
        if (answer.path.empty()) return false;
        reply->path = answer.path;
        reply->format = request.format;
        if (code != nullptr) *code = answer.code;
        return true;
    }
    return platform::runFileDialog(request, reply);
}

namespace {

std::string appName() {
    return platform::localizedString("AppName");
}

// The current project file's name, or the localized "NewProject" without one.
std::string currentName() {
    if (OpnFileRef.empty()) return platform::localizedString("NewProject");
    return std::filesystem::path(OpnFileRef).filename().string();
}

std::string folderOf(const std::string &path) {
    return path.empty() ? std::string() : std::filesystem::path(path).parent_path().string();
}

const NavFormat kFamily1[] = {{"PDF", ".pdf", FourCharCode("PDF ")},
                              {"IES-NA", ".ies", FourCharCode("IES ")},
                              {"PICT", ".pct", FourCharCode("PICT")}};
// A frame of the OpenGL view is written as PNG or JPEG.
const NavFormat kFamily2[] = {{"PNG", ".png", FourCharCode("PNGf")}, {"JPEG", ".jpg", FourCharCode("JPEG")}};
const NavFormat kFamily3[] = {{"JPEG", ".jpg", FourCharCode("JPEG")},
                              {"PICT", ".pct", FourCharCode("PICT")},
                              {"DXF", ".dxf", FourCharCode("DXF ")}};
const NavFormat kFamily4[] = {{"RTF", ".rtf", FourCharCode("RTF ")},  {"JPEG", ".jpg", FourCharCode("JPEG")},
                              {"PICT", ".pct", FourCharCode("PICT")}, {"DXF", ".dxf", FourCharCode("DXF ")},
                              {"TEXT", ".txt", FourCharCode("TEXT")},
                              {"Luminaire catalogue", ".srg", FourCharCode("SORG")},
                              {"Picture sequence", ".pcs", FourCharCode("PICS")},
                              {"IES", ".ies", FourCharCode("IES ")}};
const NavFormat kFamily5[] = {{"Plain Text Catalog", ".txc", FourCharCode("TEXC")},
                              {"List of sources", ".txt", FourCharCode("TEXT")}};

template <std::size_t N> std::vector<NavFormat> listOf(const NavFormat (&formats)[N], std::size_t count = N) {
    return std::vector<NavFormat>(formats, formats + count);
}

bool endsWith(const std::string &s, const std::string &suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

std::string Nav_WithExtension(const std::string &path, const char *extension) {
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // A leading dot makes a hidden name, not an extension.
    if (name.empty() || name.find('.', 1) != std::string::npos || extension == nullptr) return path;
    return path + extension;
}

// The extension of the format of family whose code fType2save holds; nullptr when none.
const char *Nav_ChosenExtension(int16_t family, bool withIES) {
    for (const NavFormat &f : Nav_FamilyFormats(family, withIES))
        if (f.code == fType2save) return f.extension;
    return nullptr;
}

// The pop-up shows its family's first format and fType2save takes that format's code, so that an
// export made without touching the pop-up writes the format shown.
platform::FileDialogRequest Nav_SaveRequest(const std::string &proposed, int16_t family, bool withIES) {
    platform::FileDialogRequest request;
    request.mode = platform::FileDialogMode::Save;
    request.title = appName();
    request.proposedName = proposed;
    fExtensionFrom = family;
    const std::vector<NavFormat> formats = Nav_FamilyFormats(family, withIES);
    for (const NavFormat &f : formats)
        request.formats.emplace_back(f.name, f.extension);
    if (!formats.empty()) fType2save = formats.front().code;
    if (!formats.empty())
        request.renameForFormat = [family, withIES](const std::string &typed, int index) {
            return Nav_EventProc_SetPopMenuSelection(typed, family, withIES, index);
        };
    return request;
}

namespace {

// The ask-save-changes question of mode 1 and 2: 1 Save, 2 Cancel, 3 Don't Save.
int askSave(int32_t mode) {
    return SaveChangesAlert(mode == 2 ? "SaveChangesQuit" : "NavSaveChanges");
}

} // namespace

// ---- the format pop-up ----

uint32_t Nav_FormatOfReply(const std::string &path, const std::vector<NavFormat> &formats, int index) {
    const std::size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    for (char &c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (const NavFormat &f : formats) {
        const std::string extension = f.extension;
        if (name.size() > extension.size() && endsWith(name, extension)) return f.code;
    }
    if (index >= 0 && static_cast<std::size_t>(index) < formats.size())
        return formats[static_cast<std::size_t>(index)].code;
    return 0;
}

std::vector<NavFormat> Nav_FamilyFormats(int16_t family, bool withIES) {
    switch (family) {
    case 1:
        return listOf(kFamily1);
    case 2:
        return listOf(kFamily2);
    case 3:
        return listOf(kFamily3);
    case 4:
        return listOf(kFamily4, withIES ? 8 : 7);
    case 5:
        return listOf(kFamily5);
    default:
        return {};
    }
}

std::string Nav_EventProc_SetPopMenuSelection(const std::string &name, int16_t family, bool withIES,
                                              int index) {
    const std::vector<NavFormat> formats = Nav_FamilyFormats(family, withIES);
    if (index < 0 || static_cast<std::size_t>(index) >= formats.size()) return name;
    fType2save = formats[static_cast<std::size_t>(index)].code;
    const std::string chosen = formats[static_cast<std::size_t>(index)].extension;
    for (const NavFormat &f : formats)
        if (endsWith(name, f.extension))
            return name.substr(0, name.size() - std::strlen(f.extension)) + chosen;
    return name + chosen;
}

int32_t PhotometryCalculated() {
    if (NReflex < 1) return 0;
    int32_t measuring = 0;
    for (int32_t i = 1; i <= NObjt; ++i)
        if (Objt[static_cast<std::size_t>(i)].type == kObjtMeasuring) ++measuring;
    return measuring >= 1 && measuring <= 36 ? 1 : 0;
}

// ---- projects ----

int32_t NavRevert(int32_t mode) {
    if (mode == 0) return CautionAlertKey("NavDiscardChanges", "Cancel") == 1 ? 1 : 0;
    const int answer = askSave(mode);
    if (answer == 2) return mode == 2 ? 3 : 0;
    if (answer == 1) {
        // Only a completed save lets the operation go on: a cancelled or failed save stays. A
        // project with a file is saved into it, as the Save command does; only a new one asks where.
        if (Document_SaveCommand() != 0) return mode == 2 ? 3 : 0;
        return mode == 2 ? 0 : 1;
    }
    return 1;
}

int32_t NavOpen(std::string *file) {
    if (file == nullptr) return 0;
    if (Changed != 0 && NavRevert(1) == 0) return 0;
    platform::FileDialogRequest request;
    request.title = appName();
    request.startFolder = folderOf(OpnFileRef);
    request.nameFilters = {platform::localizedString("NavProjects") + " (*.qrv *.txt)",
                           platform::localizedString("NavAllFiles") + " (*)"};
    platform::FileDialogReply reply;
    if (!Nav_Choose("open", "open", request, &reply)) return 0;
    if (ProjectFileKind(reply.path) == 0) {
        ProjectOpen_Refused("Message16", reply.path);
        return 0;
    }
    *file = reply.path;
    return 1;
}

int32_t NavMergeProject(const std::string &startFolder, std::string *file) {
    if (file == nullptr) return 0;
    platform::FileDialogRequest request;
    request.title = appName();
    request.startFolder = startFolder;
    request.nameFilters = {platform::localizedString("NavProjects") + " (*.qrv)",
                           platform::localizedString("NavAllFiles") + " (*)"};
    platform::FileDialogReply reply;
    if (!Nav_Choose("merge", "merge", request, &reply)) return 0;
    *file = reply.path;
    return 1;
}

int32_t NavSaveAs() {
    platform::FileDialogRequest request = Nav_SaveRequest(currentName(), 0, false);
    request.startFolder = folderOf(OpnFileRef);
    platform::FileDialogReply reply;
    if (!Nav_Choose("saveas", "saveas", request, &reply)) return 1;
    // The project is written to a temporary file renamed over the chosen one: an existing file of
    // that name is replaced only by a whole project, and stays as it was when the save fails.
    const std::string previous = OpnFileRef;
    OpnFileRef = Nav_WithExtension(reply.path, ".qrv");
    const OSErr status = Save();
    if (status != noErr) {
        OpnFileRef = previous;
        return status == 1 ? ioErr : status;
    }
    SetWindTitle(Utf8ToMacRoman(currentName()).c_str());
    return 0;
}

// ---- import and export ----

int32_t NavImport(std::string *file) {
    platform::FileDialogRequest request;
    request.title = appName();
    platform::FileDialogReply reply;
    if (!Nav_Choose("import", "import", request, &reply) || file == nullptr) return 0;
    // The chosen file is handed back even when no importer reads it, so the caller can say why.
    *file = reply.path;
    fType2load = ImportKindOfFile(reply.path);
    return fType2load == 0 ? 0 : 1;
}

int32_t NavExport(std::string *file) {
    std::string base = platform::localizedString("NewProject");
    if (!OpnFileRef.empty()) {
        base = std::filesystem::path(OpnFileRef).filename().string();
        if (const std::size_t dot = base.find('.'); dot != std::string::npos && dot > 0) base.resize(dot);
    }
    int16_t family = 3;
    if ((View & 0x40) != 0)
        family = 2;
    else if ((View & 8) == 0 && (View & 1) == 0)
        family = 4;
    const bool withIES = family == 4 && PhotometryCalculated() == 1;
    const std::vector<NavFormat> formats = Nav_FamilyFormats(family, withIES);
    platform::FileDialogRequest request = Nav_SaveRequest(base + formats.front().extension, family, withIES);
    request.startFolder = folderOf(OpnFileRef);
    platform::FileDialogReply reply;
    uint32_t queued = 0;
    if (!Nav_Choose("export", "export", request, &reply, &queued) || file == nullptr) return 0;
    if (queued != 0)
        fType2save = queued; // the format a test chose in the pop-up
    else if (const uint32_t code = Nav_FormatOfReply(reply.path, formats, reply.format); code != 0)
        fType2save = code;
    *file = Nav_WithExtension(reply.path, Nav_ChosenExtension(family, withIES));
    return 1;
}

// ---- service files and folders ----

int32_t Nav_getServFile(int32_t kind, const std::string &startFolder, std::string *file) {
    const char *key = "N_rtfm";
    switch (kind) {
    case 1:
        key = "N_wire";
        break;
    case 2:
        key = "N_prod";
        break;
    case 3:
        key = "N_sorg";
        break;
    case 6:
        key = "N_city";
        break;
    case 9:
        key = "N_lamp";
        break;
    default:
        break;
    }
    platform::FileDialogRequest request;
    request.title = platform::localizedString(key);
    request.startFolder = startFolder;
    platform::FileDialogReply reply;
    if (!Nav_Choose("file", "file:" + std::to_string(kind) + ":" + startFolder, request, &reply) ||
        file == nullptr)
        return 0;
    *file = reply.path;
    return 1;
}

int32_t NavStdGetFolder(std::string *folder, const char *promptKey) {
    platform::FileDialogRequest request;
    request.mode = platform::FileDialogMode::Folder;
    request.title = appName();
    request.message = promptKey ? platform::localizedString(promptKey) : std::string();
    platform::FileDialogReply reply;
    if (!Nav_Choose("folder", std::string("folder:") + (promptKey ? promptKey : ""), request, &reply) ||
        folder == nullptr)
        return 0;
    *folder = reply.path;
    return 1;
}

// ---- test hooks ----

void NavTest_QueueFile(const std::string &path) {
    answers["file"].push_back({path, 0});
}
void NavTest_QueueFolder(const std::string &path) {
    answers["folder"].push_back({path, 0});
}
void NavTest_QueueImport(const std::string &path) {
    answers["import"].push_back({path, 0});
}
void NavTest_Queue(const char *chooser, const std::string &path, uint32_t format) {
    answers[chooser ? chooser : ""].push_back({path, format});
}
void NavTest_QueueExport(const std::string &path, uint32_t format) {
    answers["export"].push_back({path, format});
}
void NavTest_QueueOpen(const std::string &path) {
    answers["open"].push_back({path, 0});
}
void NavTest_QueueMerge(const std::string &path) {
    answers["merge"].push_back({path, 0});
}
void NavTest_QueueSaveAs(const std::string &path) {
    answers["saveas"].push_back({path, 0});
}
const std::vector<std::string> &NavTest_Asked() {
    return asked;
}
const std::string &NavTest_LastProposedName() {
    return lastProposed;
}
void NavTest_Reset() {
    answers.clear();
    asked.clear();
    lastProposed.clear();
    fType2load = FourCharCode("DXF ");
    fType2save = FourCharCode("RTF ");
    fExtensionFrom = 0;
}
