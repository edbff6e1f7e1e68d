// Every writer of a user's file, when memory runs out while it saves: the temporary file goes,
// the file already there stays as it was, and the failure says memory, never the disk.
#include "project_testing.h"

#include "persist/textproject.h"
#include "photometry/catalogue_store.h"
#include "photometry/catalogue_text.h"
#include "platform/localized.h"
#include "shell/alerts.h"
#include "shell/document.h"
#include "support/savefile.h"

#include <filesystem>
#include <functional>

namespace {

class SaveMemoryTest : public ProjectTest {
protected:
    void TearDown() override {
        SaveFile_FailForMemory(false);
        Mem_Reset();
        ProjectTest::TearDown();
    }
    // The names in the test's folder.
    std::vector<std::string> names() const {
        std::vector<std::string> all;
        for (const auto &e : std::filesystem::directory_iterator(dir.path()))
            all.push_back(e.path().filename().string());
        std::sort(all.begin(), all.end());
        return all;
    }
};

constexpr const char *kSaysMemory = "There is not enough memory to write the file (error -108)";

TEST_F(SaveMemoryTest, EveryWriterSaysMemoryAndLeavesNoTemporaryFile) {
    BuildRichDocument();
    const Bytes old(100, 7);
    struct Case {
        const char *name;
        // How memory runs out: once the temporary file is made, or when the file written is read
        // back to be checked.
        enum { kAtTheStart, kInTheReadBack } when;
        std::function<OSErr(const std::string &path)> save;
        std::function<std::string()> message; // what the writer says of its failure ("" none)
    };
    const Case cases[] = {
        {"project", Case::kAtTheStart,
         [](const std::string &p) {
             OpnFileRef = p;
             return Save();
         },
         [] { return ProjectFile_LastError(); }},
        {"project read back", Case::kInTheReadBack,
         [](const std::string &p) {
             OpnFileRef = p;
             return Save();
         },
         [] { return ProjectFile_LastError(); }},
        {"text project", Case::kAtTheStart, [](const std::string &p) { return TEXT_Export(p); },
         [] { return TEXT_LastError(); }},
        {"bytes", Case::kAtTheStart, [](const std::string &p) { return SaveFile_WriteBytes(p, "new", 3); },
         [] { return std::string(); }},
        {"catalogue", Case::kAtTheStart, [](const std::string &p) { return SorgCat_WriteAll(p.c_str(), {}); },
         [] { return std::string(); }},
        {"source list", Case::kAtTheStart,
         [](const std::string &p) { return SorgMgr_CatExportFile("", {}, p.c_str(), kSourceListType); },
         [] { return std::string(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = path("kept.out");
        WriteBytes(target, old);
        if (c.when == Case::kAtTheStart)
            SaveFile_FailForMemory(true);
        else
            Mem_FailResizesAfter(0);
        const OSErr status = c.save(target);
        SaveFile_FailForMemory(false);
        Mem_Reset();
        EXPECT_EQ(status, memFullErr);
        EXPECT_EQ(SaveFile_CauseEnglish(status), kSaysMemory);
        const std::string message = c.message();
        if (!message.empty()) {
            EXPECT_NE(message.find(kSaysMemory), std::string::npos) << message;
        }
        EXPECT_TRUE(SameBytes(ReadBytes(target), old));
        EXPECT_EQ(names(), std::vector<std::string>{"kept.out"});
    }
}

// The desktop's alert of a save that ran out of memory names memory in its detail.
TEST_F(SaveMemoryTest, TheSaveAlertNamesMemory) {
    BuildRichDocument();
    OpnFileRef = path("a.qrv");
    FileToSave(1);
    SaveFile_FailForMemory(true);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Save(), memFullErr);
    const std::string alert = ::testing::internal::GetCapturedStderr();
    EXPECT_STREQ(LastAlertKey(), "Message15");
    EXPECT_NE(alert.find(kSaysMemory), std::string::npos) << alert;
    EXPECT_EQ(Changed, 1);
    EXPECT_TRUE(names().empty());
}

} // namespace
