// Service files and library folders: where a service file is looked for (the user's folder, the
// shipped copy, the locate dialog), what is remembered of a located file, the places index over
// sound, long, short and damaged files, and the choice of a library folder.
#include "persist/servfiles.h"

#include "servfile_fixture.h"

#include "platform/appfolder.h"
#include "shell/appinfo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string readStream(std::FILE *f) {
    std::string out;
    int c;
    while ((c = std::fgetc(f)) != EOF)
        out.push_back(static_cast<char>(c));
    return out;
}

std::string openAndRead(int32_t kind, OSErr *status = nullptr) {
    std::FILE *f = nullptr;
    const OSErr s = OpenServFile(kind, &f);
    if (status) *status = s;
    if (f == nullptr) return "<closed>";
    const std::string text = readStream(f);
    std::fclose(f);
    return text;
}

class ServFilesTest : public ServFileTest {
protected:
    // Opens the places file and closes it again, leaving the index built.
    void indexPlaces() {
        std::FILE *f = nullptr;
        ASSERT_EQ(OpenServFile(kServPlaces, &f), noErr);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(std::ftell(f), 0);
        std::fclose(f);
    }
    std::string records(int n, const char *eol = "\r") {
        std::string s;
        for (int i = 1; i <= n; ++i)
            s += simpleRecord("City " + std::to_string(i), 10.0 + i * 0.1, 100.0, eol);
        return s;
    }
};

TEST_F(ServFilesTest, ReadLineTakesEveryLineEndAndKeepsItsBound) {
    std::FILE *f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    const std::string text = "a\rbb\nccc\r\n\r\ndddddddddd\re";
    std::fwrite(text.data(), 1, text.size(), f);
    std::rewind(f);
    struct Expect {
        const char *line;
        std::size_t length;
    };
    const Expect expected[] = {{"a", 1}, {"bb", 2}, {"ccc", 3}, {"", 0}, {"dddd", 10}, {"e", 1}};
    std::string line;
    std::size_t length = 99;
    for (const Expect &e : expected) {
        ASSERT_EQ(ServFile_ReadLine(f, line, 4, &length), noErr) << e.line;
        EXPECT_EQ(line, e.line);
        EXPECT_EQ(length, e.length);
    }
    EXPECT_EQ(ServFile_ReadLine(f, line, 4, &length), eofErr);
    EXPECT_EQ(length, 0u);
    std::fclose(f);
}

TEST_F(ServFilesTest, UserFileFirstThenShippedCopyNeverWritten) {
    // No file of the user's: the shipped places file.
    std::string shipped;
    ASSERT_TRUE(platform::readShippedFile("data/places.txt", shipped));
    std::ifstream in(fs::path(QRV_SOURCE_DIR) / "resources" / "data" / "places.txt", std::ios::binary);
    EXPECT_EQ(shipped, std::string(std::istreambuf_iterator<char>(in), {}));
    EXPECT_EQ(openAndRead(kServPlaces), shipped);
    EXPECT_EQ(ServFile_OpenedName(), "shipped:data/places.txt");
    EXPECT_FALSE(fs::exists(dir_ / "data" / "places.txt")); // nothing written into the user's folder

    // The user's own file wins, and is opened for reading only.
    const std::string mine = records(2);
    writeFile("data/places.txt", mine);
    const auto before = fs::last_write_time(dir_ / "data" / "places.txt");
    EXPECT_EQ(openAndRead(kServPlaces), mine);
    EXPECT_EQ(NCity, 2);
    EXPECT_EQ(readFile("data/places.txt"), mine);
    EXPECT_EQ(fs::last_write_time(dir_ / "data" / "places.txt"), before);
    EXPECT_TRUE(NavTest_Asked().empty());

    // The shipped copy refuses paths that leave its root.
    EXPECT_FALSE(platform::readShippedFile("../QRVLpref.txt", shipped));
    EXPECT_FALSE(platform::readShippedFile("/data/places.txt", shipped));
}

TEST_F(ServFilesTest, StoredPathsAndReportFolder) {
    // Old preferences spell folders with ':' and in capital letters; both still find the file.
    setPref("F_wires", "DATA:Prices.TXT");
    writeFile("data/prices.txt", "cables");
    EXPECT_EQ(openAndRead(kServWires), "cables");

    // A report template: application folder + "F_rtfdr" + the language's key (language 3: "F_rtffr").
    setPref("F_rtfdr", "Templates");
    setPref("F_rtffr", "fr/rapport.rtf");
    writeFile("Templates/fr/rapport.rtf", "{\\rtf1}");
    EXPECT_EQ(openAndRead(kServReportTemplate + 3), "{\\rtf1}");

    OSErr status = noErr;
    EXPECT_EQ(openAndRead(kServReportTemplate + kReportLanguages, &status), "<closed>");
    EXPECT_EQ(status, paramErr);
    EXPECT_EQ(openAndRead(5, &status), "<closed>");
    EXPECT_EQ(status, paramErr);
    EXPECT_EQ(ServFilePrefKey(kServBulbs), std::string("F_bulbs"));
    EXPECT_EQ(ServFilePromptKey(kServReportTemplate + 14), std::string("N_rtfm"));
}

TEST_F(ServFilesTest, LocatingAMissingFile) {
    // A product list of a name that has no shipped copy (data/products.txt is shipped).
    setPref("F_produ", "data/my-products.txt");
    // Cancelled: -39, nothing stored.
    OSErr status = noErr;
    EXPECT_EQ(openAndRead(kServProducts, &status), "<closed>");
    EXPECT_EQ(status, kServFileCancelled);
    ASSERT_EQ(NavTest_Asked().size(), 1u);
    EXPECT_EQ(NavTest_Asked()[0], "file:2:" + dir_.string() + "/");
    EXPECT_EQ(pref("F_produ"), "data/my-products.txt");

    // Chosen inside the application folder: opened and remembered by its relative path.
    writeFile("lists/my products.txt", "P1");
    NavTest_QueueFile((dir_ / "lists" / ".." / "lists" / "my products.txt").string());
    EXPECT_EQ(openAndRead(kServProducts, &status), "P1");
    EXPECT_EQ(status, noErr);
    EXPECT_EQ(pref("F_produ"), "lists/my products.txt");
    EXPECT_EQ(openAndRead(kServProducts), "P1"); // found without asking
    EXPECT_EQ(NavTest_Asked().size(), 2u);

    // Chosen elsewhere: opened this time, not remembered (its bare name could be another file).
    TestDir other("other");
    { std::ofstream(other.path() / "products.txt", std::ios::binary) << "P2"; }
    setPref("F_produ", "data/my-products.txt");
    NavTest_QueueFile((other.path() / "products.txt").string());
    EXPECT_EQ(openAndRead(kServProducts), "P2");
    EXPECT_EQ(pref("F_produ"), "data/my-products.txt");

    // A chosen file that cannot be opened (a folder).
    NavTest_QueueFile(other.path().string());
    EXPECT_EQ(openAndRead(kServProducts, &status), "<closed>");
    EXPECT_EQ(status, ioErr);

    // A report template is looked for starting in the report folder.
    setPref("F_rtfdr", "Templates/");
    EXPECT_EQ(openAndRead(kServReportTemplate + 1, &status), "<closed>");
    EXPECT_EQ(NavTest_Asked().back(), "file:21:" + dir_.string() + "/Templates/");
}

TEST_F(ServFilesTest, PlacesIndex) {
    struct Case {
        const char *what;
        std::string file;
        int32_t cities;
    };
    const std::string three = records(3);
    const std::string crlf = records(3, "\r\n");
    std::string noTab = records(3);
    noTab.replace(noTab.find("City 2\t\tnot read"), 16, "City 2"); // the name line ends at the name
    const std::string cut = records(2) + simpleRecord("Cut", 1.0, 1.0).substr(0, 120);
    const Case cases[] = {
        {"three records", three, 3},
        {"CR LF line ends", crlf, 3},
        {"LF line ends", records(3, "\n"), 3},
        {"a name without its TAB", noTab, 3},
        {"blank lines after the last record", three + "\r\r  \r\n", 3},
        {"a last record cut short is indexed", cut, 3},
        {"300 records", records(300), kMaxCities},
        {"an empty file", "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ServFiles_Reset();
        writeFile("data/places.txt", c.file);
        indexPlaces();
        ASSERT_EQ(NCity, c.cities);
        EXPECT_EQ(cityOff[0], 0);
        if (c.cities == 0) continue;
        EXPECT_EQ(cityOff[1], 0);
        // Each record starts with its own name line.
        for (int32_t n = 2; n <= NCity; ++n) {
            const std::string at = c.file.substr(static_cast<std::size_t>(cityOff[n]), 5);
            EXPECT_TRUE(at == "City " || at == "Cut\t\t") << n << ": " << at;
            EXPECT_GT(cityOff[n], cityOff[n - 1]);
        }
        if (NCity < kMaxCities) {
            const std::size_t end = c.file.find_last_not_of("\r\n ") + 1;
            EXPECT_GE(static_cast<std::size_t>(cityOff[NCity + 1]), std::min(end, c.file.size()));
        } else {
            EXPECT_EQ(c.file.substr(static_cast<std::size_t>(cityOff[NCity + 1]), 9), "City 255\t");
        }
    }
    // Three records: the last slot is the end of the file.
    ServFiles_Reset();
    writeFile("data/places.txt", three);
    indexPlaces();
    EXPECT_EQ(cityOff[4], static_cast<int32_t>(three.size()));
}

TEST_F(ServFilesTest, PlacesIndexFollowsTheFileOpened) {
    writeFile("data/places.txt", records(3));
    indexPlaces();
    ASSERT_EQ(NCity, 3);
    // Opened again unchanged: the index stands (a changed count would show a rebuild).
    NCity = 2;
    indexPlaces();
    EXPECT_EQ(NCity, 2);
    // Another file in its place: indexed anew.
    NCity = 3;
    writeFile("data/places.txt", records(5));
    indexPlaces();
    EXPECT_EQ(NCity, 5);
    // A file located by the user elsewhere: indexed too.
    fs::remove(dir_ / "data" / "places.txt");
    setPref("F_place", "data/missing.txt");
    writeFile("elsewhere/cities.txt", records(4));
    NavTest_QueueFile((dir_ / "elsewhere" / "cities.txt").string());
    indexPlaces();
    EXPECT_EQ(NCity, 4);
    EXPECT_EQ(pref("F_place"), "elsewhere/cities.txt");
}

TEST_F(ServFilesTest, AssignDIR) {
    const std::string app = dir_.string();
    fs::create_directories(dir_ / "Lum" / "Pictures");
    fs::create_directories(dir_ / "Lum" / "Models");
    setPref("F_sgdir", "OLD/");
    std::strcpy(SorgDirC, "OLD/");

    // Cancelled: nothing changes.
    EXPECT_EQ(AssignDIR(kDirSorg), 0);
    EXPECT_STREQ(SorgDirC, "OLD/");

    // The application folder itself, then a folder outside it: asked again each time with
    // "Message41"; then a folder inside it is stored with its case and a final '/'.
    NavTest_QueueFolder(app + "/");
    NavTest_QueueFolder(fs::temp_directory_path().string());
    NavTest_QueueFolder(app + "/Lum/");
    EXPECT_EQ(AssignDIR(kDirSorg), 1);
    EXPECT_STREQ(SorgDirC, "Lum/");
    EXPECT_EQ(pref("F_sgdir"), "Lum/");
    const std::vector<std::string> asked = {"folder:Message36", "folder:Message36", "folder:Message41",
                                            "folder:Message41"};
    EXPECT_EQ(NavTest_Asked(), asked);

    // Pictures and 3D models are relative to the luminaire folder.
    NavTest_QueueFolder(app + "/Lum/Pictures");
    EXPECT_EQ(AssignDIR(kDirSorgPictures), 1);
    EXPECT_STREQ(PICT_SorgLibC, "Pictures/");
    EXPECT_EQ(pref("F_sgpic"), "Pictures/");
    NavTest_QueueFolder(app + "/Models"); // not below the luminaire folder
    NavTest_QueueFolder("");              // and then cancelled
    EXPECT_EQ(AssignDIR(kDirSorg3D), 0);
    EXPECT_EQ(NavTest_Asked().back(), "folder:Message41");
    NavTest_QueueFolder(app + "/Lum/Models");
    EXPECT_EQ(AssignDIR(kDirSorg3D), 1);
    EXPECT_STREQ(QD3D_SorgLibC, "Models/");
    EXPECT_EQ(AssignDIR(7), 0);
    SorgDirC[0] = PICT_SorgLibC[0] = QD3D_SorgLibC[0] = '\0';
}

} // namespace
