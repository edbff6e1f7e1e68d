// The project file dialogs and the operations on the document behind them: the question about
// unsaved changes, save as, open, new, quit, dropped files and the recent projects, with the
// chooser and alert answers given in advance.
#include "shell/document.h"

#include "../elementi/model_fixture.h"
#include "../support/test_tempdir.h"
#include "calc/calcsettings.h"
#include "calc/resultgrids.h"
#include "elementi/objects.h"
#include "exchange/importdispatch.h"
#include "persist/projectfile.h"
#include "persist/textproject.h"
#include "persist/undo.h"
#include "platform/localized.h"
#include "platform/menubar.h"
#include "shell/alerts.h"
#include "shell/appinfo.h"
#include "shell/drop.h"
#include "shell/menus.h"
#include "shell/navdialogs_testhooks.h"
#include "shell/quit.h"
#include "shell/startup.h"
#include "support/recentitems_testhooks.h"
#include "support/savefile.h"
#include "view/view.h"
#include "wizards/wizardmodel.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

Bytes readBytes(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What the save chooser answers in a case: a file name in the test's folder, "" for Cancel, or
// nothing queued (the chooser then cancels, as it does when nobody can answer).
constexpr const char *kNotAsked = nullptr;

class DocumentTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        AppInfo_InitVersion();
        platform::setLanguage(platform::Language::English);
        ASSERT_EQ(Undo_Startup((dir.path() / "undo").string()), noErr);
    }
    void TearDown() override {
        Undo_Quit();
        ModelTest::TearDown();
    }
    std::string path(const char *name) const { return (dir.path() / name).string(); }

    // A saved project of `faces` squares at path: the document is then tied to it, unchanged.
    void saveProject(const char *name, int faces) {
        ResetAllModelState();
        for (int k = 0; k < faces; ++k)
            MakeSquareFace(static_cast<float>(200 * k), 0, 100);
        OpnFileRef = path(name);
        ASSERT_EQ(Save(), noErr);
        ASSERT_EQ(Changed, 0);
    }
    // An edit after the snapshot, as every command makes it.
    static void edit() {
        SaveUndoFile();
        MakeSquareFace(1000, 1000, 50);
        FileToSave(1);
    }

    TestDir dir{"doc"};
};

// The question about unsaved changes, by mode and answer; Save runs the save dialog, whose answer
// (a name, Cancel, or a failure to write) decides whether the operation goes on.
TEST_F(DocumentTest, NavRevertAnswersByModeAndAnswer) {
    enum SaveAnswer { kNone, kSaved, kCancelled, kFails };
    struct Case {
        int32_t mode;
        int answer; // 1 Save (OK for mode 0), 2 Cancel, 3 Don't Save
        SaveAnswer save;
        int32_t expected;
    };
    const Case cases[] = {
        {0, 1, kNone, 1},      {0, 2, kNone, 0},  {1, 2, kNone, 0},  {1, 1, kCancelled, 0},
        {1, 1, kFails, 0},     {1, 1, kSaved, 1}, {1, 3, kNone, 1},  {2, 2, kNone, 3},
        {2, 1, kCancelled, 3}, {2, 1, kFails, 3}, {2, 1, kSaved, 0}, {2, 3, kNone, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " answer " + std::to_string(c.answer) + " save " +
                     std::to_string(c.save));
        ResetAllModelState();
        ASSERT_EQ(Undo_Startup((dir.path() / "undo").string()), noErr);
        NavTest_Reset();
        MakeSquareFace(0, 0, 100);
        FileToSave(1);
        fs::remove(path("saved.qrv"));
        Alerts_SetCautionAnswer(c.answer);
        if (c.save == kSaved || c.save == kFails) NavTest_QueueSaveAs(path("saved.qrv"));
        if (c.save == kCancelled) NavTest_QueueSaveAs("");
        if (c.save == kFails) SaveFile_FailNextBegin(EACCES);
        EXPECT_EQ(NavRevert(c.mode), c.expected);
        EXPECT_EQ(fs::exists(path("saved.qrv")), c.save == kSaved);
        EXPECT_EQ(Changed, c.save == kSaved ? 0 : 1);
        EXPECT_EQ(OpnFileRef, c.save == kSaved ? path("saved.qrv") : std::string());
        SaveFile_FailNextBegin(0);
    }
}

// A save that fails (a folder that may not be written) keeps the old file byte for byte, and the
// document open, changed and tied to its file; quitting, reverting and opening another project
// stop there.
TEST_F(DocumentTest, AFailedSaveKeepsTheOldFileAndStopsWhatAskedForIt) {
    saveProject("office.qrv", 1);
    const Bytes before = readBytes(path("office.qrv"));
    saveProject("other.qrv", 3);
    OpnFileRef = path("office.qrv");
    edit();
    const int32_t faces = NFace;
    Alerts_SetCautionAnswer(1); // Save
    RUNNING = 1;
    // The folder may not be written (root writes anyway: the save is then made to fail as the
    // folder would make it fail).
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (geteuid() == 0) SaveFile_FailNextBegin(EACCES);
        if (attempt == 0) {
            EXPECT_EQ(DoEnd(), userCanceledErr);
        } else if (attempt == 1) {
            EXPECT_EQ(DragReceive(path("other.qrv")), 0);
        } else {
            NavTest_QueueOpen(path("other.qrv"));
            EXPECT_EQ(Document_OpenCommand(), 0);
        }
        EXPECT_EQ(readBytes(path("office.qrv")), before);
        EXPECT_EQ(OpnFileRef, path("office.qrv"));
        EXPECT_EQ(Changed, 1);
        EXPECT_EQ(NFace, faces);
        EXPECT_EQ(RUNNING, 1);
    }
    SaveFile_FailNextBegin(0);
    fs::permissions(dir.path(), fs::perms::owner_all);
    // The document has a file: Save writes into it without a dialog, and the open dialog is never
    // shown after the failed save.
    EXPECT_TRUE(NavTest_Asked().empty());
}

// "Save" in the question about unsaved changes saves a project that has a file into that file, as
// the Save command does, before a new project, quitting, opening a dropped project and a wizard's
// new model; no save dialog is shown and the operation goes on.
TEST_F(DocumentTest, SaveInTheQuestionSavesInPlaceWhenTheProjectHasAFile) {
    struct Case {
        const char *what;
        std::function<bool()> run; // true when the operation went on
    };
    saveProject("dropped.qrv", 3);
    const Case cases[] = {
        {"new project", [] { return New(0) == 1; }},
        {"quit", [] { return DoEnd() == noErr; }},
        {"dropped project", [this] { return DragReceive(path("dropped.qrv")) == 1; }},
        {"wizard", [] { return Wizard_AskToSaveChanges() == 1; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Undo_Startup((dir.path() / "undo").string()), noErr);
        saveProject("office.qrv", 1);
        edit();
        NavTest_Reset();
        Alerts_SetCautionAnswer(1); // Save
        RUNNING = 1;
        EXPECT_TRUE(c.run());
        EXPECT_TRUE(NavTest_Asked().empty()) << "a save dialog was shown";
        // The edit is in the project's own file.
        ASSERT_EQ(DoOpen(path("office.qrv")), 1);
        EXPECT_EQ(NFace, 2);
    }
    // A new project without a file still asks where to save it.
    ASSERT_EQ(Undo_Startup((dir.path() / "undo").string()), noErr);
    ResetAllModelState();
    OpnFileRef.clear();
    edit();
    NavTest_Reset();
    NavTest_QueueSaveAs(path("first.qrv"));
    Alerts_SetCautionAnswer(1);
    EXPECT_EQ(New(0), 1);
    EXPECT_EQ(NavTest_Asked(), std::vector<std::string>{"saveas"});
    EXPECT_TRUE(fs::exists(path("first.qrv")));
}

// Save As writes the project through a temporary file over the chosen one and ties the document to
// it; a cancelled dialog writes and deletes nothing.
TEST_F(DocumentTest, SaveAsReplacesOnlyWithAWholeProject) {
    saveProject("a.qrv", 2);
    { std::ofstream(path("b.qrv")) << "someone else's file"; }
    NavTest_QueueSaveAs("");
    EXPECT_EQ(NavSaveAs(), 1);
    EXPECT_EQ(readBytes(path("b.qrv")).size(), 19u);
    NavTest_QueueSaveAs(path("b.qrv"));
    EXPECT_EQ(NavSaveAs(), 0);
    EXPECT_EQ(OpnFileRef, path("b.qrv"));
    EXPECT_EQ(readBytes(path("b.qrv")), readBytes(path("a.qrv")));
    EXPECT_EQ(std::string(WindTitle()).rfind("b.qrv", 0), 0u) << WindTitle();
}

// A name typed with the extension of another format of the pop-up is written in that format: a
// luminaire exported as "x.ies" with the pop-up on PDF is an IES file, never a PDF named x.ies.
TEST_F(DocumentTest, TheTypedExtensionChoosesTheFormat) {
    const std::vector<NavFormat> luminaire = Nav_FamilyFormats(1, false);
    struct Case {
        const char *path;
        int popUp;
        uint32_t code;
    };
    const Case cases[] = {{"/tmp/x.ies", 0, FourCharCode("IES ")}, {"/tmp/X.IES", 0, FourCharCode("IES ")},
                          {"/tmp/x.pdf", 1, FourCharCode("PDF ")}, {"/tmp/x", 1, FourCharCode("IES ")},
                          {"/tmp/x.txt", 0, FourCharCode("PDF ")}, {"/tmp/.ies", 2, FourCharCode("PICT")},
                          {"/tmp/x.pct", 9, FourCharCode("PICT")}, {"/tmp/x", 9, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(Nav_FormatOfReply(c.path, luminaire, c.popUp), c.code) << c.path << " " << c.popUp;
}

// A name typed without an extension is saved with ".qrv", so that the open dialog's filter shows
// it; a name with an extension of its own keeps it.
TEST_F(DocumentTest, SaveAsAddsTheProjectExtensionToANameWithoutOne) {
    saveProject("a.qrv", 1);
    const struct {
        const char *typed, *saved;
    } cases[] = {
        {"plain", "plain.qrv"}, {"with.ext", "with.ext"}, {"b.qrv", "b.qrv"}, {".hidden", ".hidden.qrv"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        NavTest_QueueSaveAs(path(c.typed));
        ASSERT_EQ(NavSaveAs(), 0);
        EXPECT_EQ(OpnFileRef, path(c.saved));
        EXPECT_EQ(readBytes(path(c.saved)), readBytes(path("a.qrv")));
        if (std::string(c.typed) != c.saved) {
            EXPECT_FALSE(fs::exists(path(c.typed)));
        }
    }
}

// The export dialog proposes the project's name up to its first dot with the first format's
// extension; another format of the pop-up replaces a known extension or is appended.
TEST_F(DocumentTest, ExportNamesFollowTheProjectAndThePopUp) {
    OpnFileRef = path("a.b.qrv");
    View = 0; // the 3D model view: the family with RTF first
    std::string file;
    NavTest_QueueExport(path("a.rtf"), 0);
    ASSERT_EQ(NavExport(&file), 1);
    EXPECT_EQ(NavTest_LastProposedName(), "a.rtf");
    EXPECT_EQ(fType2save, FourCharCode("RTF ")) << "the format the pop-up shows first";
    EXPECT_EQ(Nav_EventProc_SetPopMenuSelection("a.rtf", fExtensionFrom, false, 3), "a.dxf");
    EXPECT_EQ(fType2save, FourCharCode("DXF "));
    EXPECT_EQ(Nav_EventProc_SetPopMenuSelection("plan", 3, false, 0), "plan.jpg");
    EXPECT_EQ(Nav_EventProc_SetPopMenuSelection("plan.jpg", 3, false, 9), "plan.jpg") << "no such item";
    EXPECT_EQ(fType2save, FourCharCode("JPEG"));
    // Without a file the name is the new project's; the plan view offers JPEG first.
    OpnFileRef.clear();
    View = 1;
    NavTest_QueueExport("", 0);
    EXPECT_EQ(NavExport(&file), 0);
    EXPECT_EQ(NavTest_LastProposedName(), platform::localizedString("NewProject") + ".jpg");
    EXPECT_EQ(Nav_FamilyFormats(4, false).size(), 7u);
    EXPECT_EQ(Nav_FamilyFormats(4, true).back().code, FourCharCode("IES "));
    // The file types say what the file holds, not the program's code for it.
    for (const NavFormat &f : Nav_FamilyFormats(4, true)) {
        if (f.code == FourCharCode("SORG")) {
            EXPECT_STREQ(f.name, "Luminaire catalogue");
        }
        if (f.code == FourCharCode("PICS")) {
            EXPECT_STREQ(f.name, "Picture sequence");
        }
    }
    // The OpenGL view's frame: PNG first, then JPEG.
    View = 0x40;
    NavTest_QueueExport("", 0);
    EXPECT_EQ(NavExport(&file), 0);
    EXPECT_EQ(NavTest_LastProposedName(), platform::localizedString("NewProject") + ".png");
    EXPECT_EQ(Nav_EventProc_SetPopMenuSelection("frame.png", 2, false, 1), "frame.jpg");
}

// The IES item of the 3D view's export: results and from 1 to 36 measuring objects.
TEST_F(DocumentTest, PhotometryNeedsResultsAndAtMost36MeasuringObjects) {
    EXPECT_EQ(PhotometryCalculated(), 0);
    MakeObjt(1, 0, kObjtMeasuring);
    EXPECT_EQ(PhotometryCalculated(), 0) << "no results";
    NReflex = 1;
    EXPECT_EQ(PhotometryCalculated(), 1);
    for (int k = 0; k < 36; ++k)
        MakeObjt(1, 0, kObjtMeasuring);
    EXPECT_EQ(PhotometryCalculated(), 0) << "37 measuring objects";
    NReflex = 0;
}

// Opening a project makes its model the undo snapshot: undo and redo never bring the model of the
// document open before into the opened project.
TEST_F(DocumentTest, UndoAndRedoAfterOpenKeepTheOpenedProject) {
    saveProject("two.qrv", 2);
    ResetAllModelState();
    ASSERT_EQ(Undo_Startup((dir.path() / "undo").string()), noErr);
    MakeSquareFace(0, 0, 10);
    edit(); // the snapshot holds one face, the model two
    NavTest_QueueOpen(path("two.qrv"));
    Alerts_SetCautionAnswer(3); // Don't Save
    ASSERT_EQ(Document_OpenCommand(), 1);
    EXPECT_EQ(OpnFileRef, path("two.qrv"));
    EXPECT_EQ(NFace, 2);
    UndoRedo();
    EXPECT_EQ(NFace, 2);
    UndoRedo();
    EXPECT_EQ(NFace, 2);
    // An edit after the open is undone and redone as usual.
    edit();
    EXPECT_EQ(NFace, 3);
    UndoRedo();
    EXPECT_EQ(NFace, 2);
    UndoRedo();
    EXPECT_EQ(NFace, 3);
}

// A project dropped on the window while the document has unsaved changes: Cancel keeps the
// document (the button Esc presses); Save saves it first (the dialog cancelled: nothing opens);
// "Don't Save" opens without saving.
TEST_F(DocumentTest, ADropWithUnsavedChangesAsksFirst) {
    struct Case {
        int answer; // 1 Save, 2 Cancel, 3 "Don't Save"
        const char *saveAs;
        bool opened;
        bool saved;
    };
    const Case cases[] = {
        {2, kNotAsked, false, false},
        {1, "", false, false},
        {1, "mine.qrv", true, true},
        {3, kNotAsked, true, false},
    };
    saveProject("dropped.qrv", 3);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        ResetAllModelState();
        ASSERT_EQ(Undo_Startup((dir.path() / "undo").string()), noErr);
        fs::remove(path("mine.qrv"));
        MakeSquareFace(0, 0, 10);
        FileToSave(1);
        Alerts_SetCautionAnswer(c.answer);
        if (c.saveAs != kNotAsked) NavTest_QueueSaveAs(*c.saveAs ? path(c.saveAs) : "");
        EXPECT_EQ(DragReceive(path("dropped.qrv")), c.opened ? 1 : 0);
        EXPECT_STREQ(LastAlertKey(), "NavSaveBeforeOpen");
        EXPECT_EQ(LastAlertButtons(), (std::vector<std::string>{"Save", "Cancel", "Don't Save"}));
        EXPECT_EQ(NFace, c.opened ? 3 : 1);
        EXPECT_EQ(OpnFileRef, c.opened ? path("dropped.qrv") : std::string());
        EXPECT_EQ(fs::exists(path("mine.qrv")), c.saved);
    }
}

// A dropped file that is no project is not opened as one; a picture does not ask about changes.
TEST_F(DocumentTest, ADroppedFileIsTakenByItsKind) {
    { std::ofstream(path("notes.qrv")) << "not a project at all"; }
    MakeSquareFace(0, 0, 10);
    FileToSave(1);
    EXPECT_EQ(DragReceive(path("notes.qrv")), 0);
    EXPECT_STREQ(LastAlertKey(), "Message16");
    EXPECT_EQ(NFace, 1);
    EXPECT_EQ(Changed, 1);
    // A plain-text project is a project whatever its name; it is imported into a document tied
    // to no file, so that saving never writes a binary project over the text.
    OpnFileRef.clear();
    ASSERT_EQ(TEXT_Export(path("scene.dat")), noErr);
    FileToSave(0);
    EXPECT_EQ(DragReceive(path("scene.dat")), 1);
    EXPECT_TRUE(OpnFileRef.empty());
    EXPECT_EQ(NFace, 1);
}

// A file refused on opening is told in exactly one alert: the kind of refusal, then the file's name
// with the reason and the place in it, as the command line gives them; "The open project is
// unchanged." only when a project is open (here one tied to a file), never over an empty start.
TEST_F(DocumentTest, ARefusedOpenIsToldInOneAlertWithTheFileAndTheReason) {
    // The first `keep` bytes of a whole file, as a file of their own.
    const auto cut = [this](const char *whole, const char *name, auto keep) {
        Bytes b = readBytes(path(whole));
        b.resize(keep(b.size()));
        std::ofstream(path(name), std::ios::binary)
            .write(reinterpret_cast<const char *>(b.data()), static_cast<std::streamsize>(b.size()));
    };
    saveProject("whole.qrv", 2);
    cut("whole.qrv", "short.qrv", [](std::size_t n) { return n - 20; });
    ASSERT_EQ(TEXT_Export(path("whole.txt")), noErr);
    cut("whole.txt", "half.txt", [](std::size_t n) { return n / 2; });
    std::ofstream(path("notes.qrv")) << "not a project at all";
    struct Case {
        const char *file;
        const char *key;
        const char *reason;
    } cases[] = {
        {"short.qrv", "ProjDamaged", "short.qrv, byte "},
        {"half.txt", "TextRead", "half.txt, line "},
        {"missing.qrv", "OpenUnreadable", "missing.qrv does not exist"},
        {"notes.qrv", "Message16", "notes.qrv"},
    };
    const std::string kept = "The open project is unchanged.";
    for (bool open : {false, true}) {
        ResetAllModelState();
        OpnFileRef.clear();
        if (open) saveProject("whole.qrv", 2);
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.file) + (open ? " over a project" : " at the start"));
            Alerts_Reset();
            EXPECT_EQ(DoOpenDoc(path(c.file)), 0);
            EXPECT_EQ(AlertCount(), 1);
            EXPECT_STREQ(LastAlertKey(), c.key);
            const std::string &shown = LastAlertText();
            EXPECT_NE(shown.find(c.reason), std::string::npos) << shown;
            EXPECT_EQ(shown.find(kept) != std::string::npos, open) << shown;
            EXPECT_NE(Document_LastOpenFailure().find(c.file), std::string::npos)
                << Document_LastOpenFailure();
            EXPECT_EQ(NFace, open ? 2 : 0);
            EXPECT_EQ(OpnFileRef, open ? path("whole.qrv") : std::string());
        }
    }
}

// New: a changed document and Cancel leave everything; otherwise the elements and results go and
// layers and saved views stay.
TEST_F(DocumentTest, NewAsksAndKeepsTheSettings) {
    MakeSquareFace(0, 0, 10);
    std::snprintf(LyerName[1], sizeof LyerName[1], "%s", "walls");
    FileToSave(1);
    OpnFileRef = path("x.qrv");
    Alerts_SetCautionAnswer(2);
    EXPECT_EQ(New(1), 0);
    EXPECT_EQ(NFace, 1);
    EXPECT_EQ(Changed, 1);
    EXPECT_EQ(OpnFileRef, path("x.qrv"));
    MaxNReflex = 0; // an opened project that asked for the direct component only
    Alerts_SetCautionAnswer(3); // Don't Save
    EXPECT_EQ(New(1), 1);
    EXPECT_EQ(MaxNReflex, Calc_numeroRiflessioni) << "a new project calculates its inter-reflections";
    EXPECT_EQ(NFace, 0);
    EXPECT_EQ(Changed, 0);
    EXPECT_TRUE(OpnFileRef.empty());
    EXPECT_STREQ(LyerName[1], "walls");
    EXPECT_EQ(FaceMaskDim, -1);
}

// The recent projects: newest first, one entry per file name, a submenu of at most its maximum of
// existing files, kept in a store file that survives the program.
TEST_F(DocumentTest, RecentProjectsListAndMenu) {
    if (platform::submenuOfCommand(FourCharCode("RecD")) == 0) SetUpMenus();
    const std::string store = path("recent.txt");
    Document_SetUpRecent(store);
    const int32_t menu = platform::submenuOfCommand(FourCharCode("RecD"));
    ASSERT_NE(menu, 0);
    fs::create_directories(dir.path() / "sub");
    std::vector<std::string> files;
    for (int k = 0; k < 15; ++k) {
        files.push_back(path(("p" + std::to_string(k) + ".qrv").c_str()));
        std::ofstream(files.back()) << "x";
    }
    ASSERT_EQ(RecentItems_Update(kRecentDocs, files[0], 1), noErr);
    ASSERT_EQ(RecentItems_Update(kRecentDocs, files[1], 1), noErr);
    ASSERT_EQ(RecentItems_Update(kRecentDocs, files[0], 1), noErr);
    EXPECT_EQ(RecentItems_List(kRecentDocs), (std::vector<std::string>{files[0], files[1]}));
    // The same name in another folder replaces the entry.
    ASSERT_EQ(RecentItems_Update(kRecentDocs, (dir.path() / "sub" / "p1.qrv").string(), 1), noErr);
    EXPECT_EQ(RecentItems_List(kRecentDocs).size(), 2u);
    for (int k = 14; k >= 0; --k)
        RecentItems_Update(kRecentDocs, files[static_cast<std::size_t>(k)], 1);
    fs::remove(files[3]); // a file gone is skipped within the first ten
    RecentItems_PopulateMenu(FourCharCode("RecD"), kRecentDocs, FourCharCode("RecD"));
    ASSERT_EQ(platform::countMenuItems(menu), 9);
    EXPECT_EQ(platform::menuItemText(menu, 1), "p0.qrv");
    EXPECT_EQ(platform::menuItemText(menu, 4), "p4.qrv");
    std::string chosen;
    ASSERT_EQ(RecentItems_GetMenuItemFile(menu, 4, &chosen), noErr);
    EXPECT_EQ(chosen, files[4]);
    EXPECT_EQ(RecentItems_GetMenuItemFile(menu, 10, &chosen), paramErr);
    // The store is read back whole by the next run; lines that are not well-formed (no tab, no key,
    // no file) are skipped.
    { std::ofstream(store, std::ios::app) << "no tab here\n\tno key\n" << kRecentDocs << "\t\n"; }
    RecentItems_Reset();
    Document_SetUpRecent(store);
    EXPECT_EQ(RecentItems_List(kRecentDocs).size(), 15u);
    EXPECT_EQ(platform::countMenuItems(menu), 9);
    RecentItems_SetMaxItems(menu, 5);
    EXPECT_EQ(platform::countMenuItems(menu), 5);
    // The items kept still open their files.
    ASSERT_EQ(RecentItems_GetMenuItemFile(menu, 5, &chosen), noErr);
    EXPECT_EQ(chosen, files[5]);
    EXPECT_EQ(RecentItems_GetMenuItemFile(menu, 6, &chosen), paramErr);
    RecentItems_Clear(kRecentDocs);
    RecentItems_PopulateMenu(FourCharCode("RecD"), kRecentDocs, FourCharCode("RecD"));
    EXPECT_EQ(platform::countMenuItems(menu), 0);
    RecentItems_Reset();
}

// The kind of a file to import or drop: by its ending, a project's by its content, else by its
// first bytes.
TEST_F(DocumentTest, FileKindsByEndingAndContent) {
    saveProject("bin.txt", 1);
    struct Case {
        const char *name;
        const char *content; // nullptr: keep the file written above
        uint32_t kind;
    };
    const Case cases[] = {
        {"bin.txt", nullptr, FourCharCode("PRJT")},
        {"plan.DXF", "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n", FourCharCode("DXF ")},
        {"plan", "  0\r\nSECTION\r\n", FourCharCode("DXF ")},
        {"page", "%PDF-1.4\n", FourCharCode("PDF ")},
        {"pic.PCT", "", FourCharCode("PICT")},
        {"list.txt", "just words\n", FourCharCode("TEXT")},
        {"scene", "QRVLvers 30\n", FourCharCode("TEXT")},
        {"unknown.bin", "\x01\x02", 0},
    };
    for (const Case &c : cases) {
        if (c.content != nullptr) std::ofstream(path(c.name), std::ios::binary) << c.content;
        EXPECT_EQ(ImportKindOfFile(path(c.name)), c.kind) << c.name;
    }
    EXPECT_EQ(ImportKindOfFile(path("missing.xyz")), 0u);
}

} // namespace
