// The undo snapshot: its private folder, swapping, failures, recovery at start-up, and the
// document-changed flag.
#include "project_testing.h"

#include "elementi/grup.h"
#include "persist/undo.h"
#include "shell/menus.h"

#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class UndoTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        undoDir = (dir.path() / "undo").string();
        dlg_listSelN = 1; // as a first save leaves it, so that saves compare alike
        dlg_listSel[0] = 1;
        ASSERT_EQ(Undo_Startup(undoDir), noErr);
    }
    // Starts again as a second running program, while another holds the lock of the undo file's
    // name; returns the other's lock (to be closed), or -1 after a failure.
    int startAsSecondProgram() {
        const std::string first = UndoFNameC;
        Undo_Quit();
        const int other = open((first + ".lock").c_str(), O_RDWR | O_CREAT, 0600);
        EXPECT_GE(other, 0);
        if (other < 0) return -1;
        EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
        EXPECT_EQ(Undo_Startup(undoDir), noErr);
        return other;
    }
    static bool undoEnabled() { return CommandEnabled(FourCharCode("undo")); }
    static bool redoEnabled() { return CommandEnabled(FourCharCode("redo")); }
    // An edit as the commands make it: the snapshot first, then the change.
    static void edit(const std::function<void()> &change) {
        SaveUndoFile();
        change();
        FileToSave(1);
    }
    std::string undoDir;
};

TEST_F(UndoTest, TheUndoFileLivesInAPrivateFolder) {
    struct stat st {};
    ASSERT_EQ(lstat(undoDir.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(std::string(UndoFNameC).rfind(undoDir + "/_", 0), 0u);
    EXPECT_EQ(undofile_refN, 1);
    ASSERT_TRUE(fs::is_regular_file(UndoFNameC));
    EXPECT_EQ(fs::file_size(UndoFNameC), 0u);

    // A folder open to others is closed; a link in its place is refused.
    Undo_Quit();
    chmod(undoDir.c_str(), 0755);
    ASSERT_EQ(Undo_Startup(undoDir), noErr);
    lstat(undoDir.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    Undo_Quit();
    const std::string link = (dir.path() / "link").string();
    fs::create_directory_symlink(undoDir, link);
    EXPECT_NE(Undo_Startup(link), noErr);
    EXPECT_EQ(undofile_refN, 0);
}

TEST_F(UndoTest, AFolderOfXdgRuntimeDirOnlyWhenPrivate) {
    const std::string runtime = (dir.path() / "run").string();
    fs::create_directory(runtime);
    chmod(runtime.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    EXPECT_EQ(Undo_DefaultFolder(), runtime + "/quorvel-undo");
    chmod(runtime.c_str(), 0755);
    EXPECT_NE(Undo_DefaultFolder().rfind(runtime, 0), 0u);
    unsetenv("XDG_RUNTIME_DIR");
}

TEST_F(UndoTest, UndoThenRedoIsTheIdentity) {
    BuildRichDocument();
    const Bytes before = Document();
    edit([] {
        KillFace(2);
        MakeLine(Pt(5, 5, 5), Pt(6, 6, 6), 1);
        MakeGroup({{kKindLine, NLin_}});
    });
    const Bytes after = Document();
    ASSERT_FALSE(SameBytes(before, after));
    EXPECT_TRUE(undoEnabled());
    EXPECT_FALSE(redoEnabled());

    EXPECT_EQ(UndoRedo(), -6);
    EXPECT_TRUE(SameBytes(Document(), before));
    EXPECT_EQ(Changed, 1);
    EXPECT_EQ(UndoRedo(), -6);
    EXPECT_TRUE(SameBytes(Document(), after));
    EXPECT_EQ(UndoRedo(), -6);
    EXPECT_TRUE(SameBytes(Document(), before));
    EXPECT_EQ(Changed, 1);
    EXPECT_EQ(ActiveCount(kKindFace), 0);
}

TEST_F(UndoTest, ANewEditAfterUndoReplacesTheSnapshot) {
    MakeSquareFace(0, 0, 100);
    const Bytes s0 = Document();
    edit([] { MakeSquareFace(200, 0, 100); });
    ASSERT_EQ(UndoRedo(), -6); // back at s0
    edit([] { MakeLine(Pt(0, 0, 9), Pt(1, 0, 9)); });
    EXPECT_FALSE(redoEnabled());
    ASSERT_EQ(UndoRedo(), -6);
    EXPECT_TRUE(SameBytes(Document(), s0));
}

TEST_F(UndoTest, ASnapshotThatCannotBeWrittenDisablesUndoForThatEdit) {
    MakeSquareFace(0, 0, 100);
    edit([] { MakeSquareFace(200, 0, 100); });
    EXPECT_TRUE(undoEnabled());
    Undo_FailWrites(1);
    edit([] { MakeSquareFace(400, 0, 100); });
    EXPECT_FALSE(undoEnabled());
    const Bytes now = Document();
    // Undo would load the snapshot of an older step: it does nothing instead.
    EXPECT_EQ(UndoRedo(), 0);
    EXPECT_TRUE(SameBytes(Document(), now));
    EXPECT_FALSE(fs::exists(fs::path(undoDir) / "__QRVLTempUndoFile__"));
    edit([] { MakeSquareFace(600, 0, 100); });
    EXPECT_TRUE(undoEnabled());
    EXPECT_EQ(UndoRedo(), -6);
    EXPECT_TRUE(SameBytes(Document(), now));
}

TEST_F(UndoTest, ADamagedSnapshotIsNeverLoaded) {
    MakeSquareFace(0, 0, 100);
    edit([] { MakeSquareFace(200, 0, 100); });
    // The snapshot cut short, as a failing disk could leave it.
    fs::resize_file(UndoFNameC, fs::file_size(UndoFNameC) - 100);
    const Bytes now = Document();
    EXPECT_EQ(UndoRedo(), 0);
    EXPECT_TRUE(SameBytes(Document(), now));
}

TEST_F(UndoTest, SnapshotLayoutOfAnEmptyProjectAndOfAnEmptyGroup) {
    Bytes b;
    ASSERT_EQ(Undo_WriteSnapshot(&b), noErr);
    const std::size_t empty = 17500 + 12 + 884 + 232 + 27256 + 984 + 88 + 40 + 228 + 560 + 164;
    EXPECT_EQ(b.size(), empty);
    MakeGroup({});
    ASSERT_EQ(Undo_WriteSnapshot(&b), noErr);
    EXPECT_EQ(b.size(), empty + 4);
    EXPECT_EQ(Get<int32_t>(b, empty - 164), 0);
}

TEST_F(UndoTest, AShorterSnapshotLeavesNoBytesOfTheLongerOne) {
    BuildRichDocument();
    SaveUndoFile();
    ResetAllModelState();
    ASSERT_EQ(Undo_Startup(undoDir), noErr);
    SaveUndoFile();
    Bytes b;
    Undo_WriteSnapshot(&b);
    EXPECT_EQ(ReadBytes(UndoFNameC), b);
}

TEST_F(UndoTest, MemoryRunningOutInTheSwapLeavesAnEmptyModelAndRedoRestores) {
    BuildRichDocument();
    edit([] { KillFace(1); });
    const Bytes edited = Document();
    Mem_FailResizesAfter(3);
    const int beeps = BeepCount();
    EXPECT_EQ(UndoRedo(), -6);
    Mem_Reset();
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_EQ(NFace + NHole + NSorg + NPunt + NGrup, 0);
    EXPECT_EQ(UndoRedo(), -6);
    EXPECT_TRUE(SameBytes(Document(), edited));
}

TEST_F(UndoTest, TheModelOfAnInterruptedRunIsOfferedAtStartUp) {
    BuildRichDocument();
    SaveUndoFile();
    const Bytes snapshot = ReadBytes(UndoFNameC);
    const Bytes model = Document();
    const std::string name = UndoFNameC;
    Undo_Quit();
    WriteBytes(name, snapshot); // the run ended without deleting it

    for (int answer : {2, 1}) {
        ResetAllModelState();
        WriteBytes(name, snapshot);
        OpnFileRef = "/previous.qrv";
        Alerts_SetCautionAnswer(answer);
        ASSERT_EQ(Undo_Startup(undoDir), noErr);
        EXPECT_STREQ(LastAlertKey(), "Message11");
        EXPECT_EQ(std::string(UndoFNameC), name);
        EXPECT_EQ(fs::file_size(name), 0u); // a fresh undo file either way
        if (answer == 1) {
            EXPECT_EQ(NFace, 2);
            EXPECT_EQ(Changed, 1);
            EXPECT_TRUE(OpnFileRef.empty());
            // The snapshot holds the model, not the document's other settings.
            EXPECT_EQ(Sorg_Row(&Sorg[2], 1)[0], 2010.0f);
        } else {
            EXPECT_EQ(NFace, 0);
        }
    }
    // Without a leftover file nothing is asked.
    Undo_Quit();
    Alerts_Reset();
    ASSERT_EQ(Undo_Startup(undoDir), noErr);
    EXPECT_EQ(AlertCount(), 0);
    (void)model;
}

TEST_F(UndoTest, ASecondRunningProgramTakesAnUndoFileOfItsOwn) {
    const std::string mine = UndoFNameC;
    const int other = startAsSecondProgram();
    ASSERT_GE(other, 0);
    EXPECT_NE(std::string(UndoFNameC), mine);
    close(other);
}

// Two running programs share the undo folder: neither touches the other's temporary file, which
// the other may be writing or about to rename over its undo file.
TEST_F(UndoTest, ASecondRunningProgramLeavesTheOthersTemporaryFileAlone) {
    const int other = startAsSecondProgram();
    ASSERT_GE(other, 0);

    const std::string theirs = undoDir + "/__QRVLTempUndoFile__";
    const Bytes writing{1, 2, 3};
    WriteBytes(theirs, writing);
    edit([] { MakeSquareFace(0, 0, 10); });
    EXPECT_TRUE(undoEnabled());
    EXPECT_EQ(ReadBytes(theirs), writing);
    EXPECT_EQ(UndoRedo(), -6);
    EXPECT_EQ(NFace, 0);
    EXPECT_EQ(ReadBytes(theirs), writing);
    Undo_Quit();
    EXPECT_EQ(ReadBytes(theirs), writing);
    close(other);
}

TEST_F(UndoTest, OpeningAndSavingDisableUndoAndMarkTheDocumentUnchanged) {
    FileToSave(1);
    EXPECT_TRUE(CommandEnabled(FourCharCode("save")));
    edit([] { MakeSquareFace(0, 0, 10); });
    EXPECT_TRUE(undoEnabled());
    OpnFileRef = path("u.qrv");
    ASSERT_EQ(Save(), noErr);
    EXPECT_FALSE(CommandEnabled(FourCharCode("save")));
    EXPECT_FALSE(undoEnabled());
    EXPECT_FALSE(redoEnabled());
    FileToSave(1);
    ASSERT_EQ(DoOpen(path("u.qrv")), 1);
    EXPECT_EQ(Changed, 0);
    EXPECT_FALSE(CommandEnabled(FourCharCode("rvrt")));
}

TEST_F(UndoTest, WithoutUndoFileSnapshotsAreOnlyCounted) {
    Undo_Quit();
    const int before = UndoSnapshotCount();
    EXPECT_EQ(SaveUndoFile(), noErr);
    EXPECT_EQ(UndoSnapshotCount(), before + 1);
    EXPECT_EQ(UndoRedo(), 0);
}

} // namespace
