// Every writer of a file the user names, in one table: each one writes a new file, and each one
// refuses a pipe, a link to a pipe and a folder under the name it is given, leaving them what they
// were, writing nothing into the pipe and leaving no temporary file behind.
#include "../elementi/model_fixture.h"
#include "../support/test_tempdir.h"

#include "catalogue/catexport.h"
#include "exchange/dxfexport.h"
#include "exchange/picsequence.h"
#include "exchange/sorgexport.h"
#include "glview/gldraw.h"
#include "persist/projectfile.h"
#include "persist/textproject.h"
#include "photometry/catalogue_store.h"
#include "photometry/catalogue_text.h"
#include "photometry/ieswrite.h"
#include "platform/canvas.h"
#include "platform/image.h"
#include "report/reportrun.h"
#include "shell/document.h"
#include "support/savefile.h"
#include "support/textfile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Writer {
    const char *name;
    const char *extension;
    std::function<bool(const std::string &)> write; // true when it says it wrote the file
};

// The writers, each given only the file name.
std::vector<Writer> everyWriter(const std::string &catalogue) {
    return {
        {"bytes of any writer", ".bin",
         [](const std::string &p) { return SaveFile_WriteBytes(p, "x", 1) == noErr; }},
        {"a picture as PNG", ".png",
         [](const std::string &p) {
             platform::RasterCanvas c(8, 8);
             return c.savePng(p);
         }},
        {"a picture as JPEG", ".jpg",
         [](const std::string &p) {
             platform::RasterCanvas c(8, 8);
             return c.saveJpeg(p);
         }},
        {"a PDF page", ".pdf",
         [](const std::string &p) {
             platform::PdfCanvas page(p, 100, 100, "t");
             page.moveTo(1, 1);
             page.lineTo(50, 50);
             return page.finish();
         }},
        {"a frame of the shaded view", ".png",
         [](const std::string &p) {
             platform::ImagePixels picture;
             picture.width = picture.height = 4;
             picture.pixels.assign(16, RGBColor{0x8000, 0x8000, 0x8000});
             return glWriteFrame(picture, p);
         }},
        {"a frame of the picture sequence", ".jpg",
         [](const std::string &p) { return WriteViewJpeg(p) == noErr; }},
        {"the binary project", ".qrv",
         [](const std::string &p) {
             OpnFileRef = p;
             return Save() == noErr;
         }},
        {"the plain-text project", ".txt", [](const std::string &p) { return TEXT_Export(p) == noErr; }},
        {"the DXF drawing", ".dxf", [](const std::string &p) { return ExportAllDXF(p, 0) == noErr; }},
        {"the luminaires of the project as a catalogue", ".srg",
         [](const std::string &p) { return ExportSorgCatalog(p) == noErr; }},
        {"a new catalogue", ".srg", [](const std::string &p) { return SorgCat_Create(p.c_str()) == noErr; }},
        {"the catalogue as text", ".txc",
         [catalogue](const std::string &p) {
             return SorgMgr_CatExportFile(catalogue.c_str(), {}, p.c_str(), kTextCatalogueType) == noErr;
         }},
        {"an IES file", ".ies",
         [](const std::string &p) {
             std::string error;
             return IES_WriteText(p, "IESNA:LM-63-1995\r\n", &error) == noErr;
         }},
        {"a file replaced through a named temporary file", ".prf",
         [](const std::string &p) {
             return ReplaceFileThroughTemp(p, (fs::path(p).parent_path() / "temp.new").string(), "x") ==
                    noErr;
         }},
        {"the report", ".txt",
         [](const std::string &p) {
             ReportOptions options;
             options.rtf = false;
             std::string error;
             return WriteProjectReport(p, options, &error) == 0;
         }},
    };
}

class WritersTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        thePort3D.vRect = Rect{0, 0, 20, 30};
        ASSERT_EQ(SorgCat_Create(catalogue().c_str()), noErr);
    }
    void TearDown() override {
        OpnFileRef.clear();
        ModelTest::TearDown();
    }
    std::string catalogue() const { return (dir.path() / "source.srg").string(); }
    TestDir dir{"writers"};
};

// The names in the folder, apart from the catalogue the test reads from.
std::vector<std::string> namesIn(const fs::path &folder) {
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        if (entry.path().filename() != "source.srg") names.push_back(entry.path().filename().string());
    return names;
}

TEST_F(WritersTest, EveryWriterWritesANewFile) {
    for (const Writer &w : everyWriter(catalogue())) {
        SCOPED_TRACE(w.name);
        const fs::path file = dir.path() / (std::string("new") + w.extension);
        fs::remove(file);
        // The report needs its template files, which this fixture does not provide: there only
        // the refusals below count.
        if (std::string(w.name) == "the report") continue;
        EXPECT_TRUE(w.write(file.string()));
        EXPECT_TRUE(fs::is_regular_file(file));
        EXPECT_GT(fs::file_size(file), 0u);
        fs::remove(file);
    }
    EXPECT_TRUE(namesIn(dir.path()).empty());
}

TEST_F(WritersTest, EveryWriterRefusesAPipeALinkToOneAndAFolder) {
    for (const Writer &w : everyWriter(catalogue())) {
        SCOPED_TRACE(w.name);
        const std::string ext = w.extension;
        const fs::path pipe = dir.path() / ("pipe" + ext);
        const fs::path link = dir.path() / ("link" + ext);
        const fs::path folder = dir.path() / ("folder" + ext);
        ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
        fs::create_symlink(pipe, link);
        fs::create_directories(folder / "inside");
        // A reader holds the pipe open, so that a writer that wrongly opens it does not wait for
        // ever but writes into it, where the test sees the bytes.
        const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);

        for (const fs::path &target : {pipe, link, folder}) {
            SCOPED_TRACE(target.filename().string());
            EXPECT_FALSE(w.write(target.string()));
        }
        // Nothing to read: no writer (0) or an empty pipe with a writer still there (EAGAIN).
        char byte;
        EXPECT_LE(read(reader, &byte, 1), 0) << "the writer wrote into the pipe";
        close(reader);
        EXPECT_TRUE(fs::is_fifo(pipe));
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_TRUE(fs::is_fifo(link));
        EXPECT_TRUE(fs::is_directory(folder / "inside"));
        // Nothing else was left in the folder (no temporary file, nothing beside the pipe).
        EXPECT_EQ(namesIn(dir.path()).size(), 3u);
        fs::remove(link);
        fs::remove(pipe);
        fs::remove_all(folder);
    }
}

} // namespace
