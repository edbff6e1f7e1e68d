// Tests of path strings, file names and file kinds.
#include "support/paths.h"

#include "test_tempdir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// Runs one of the functions that edit a path in place on a copy and returns the text at the
// pointer it gives back. The input and its closing zero must fit in kPathSize, as strcpy does not
// check.
std::string edit(char *(*f)(char *), const std::string &in) {
    char buf[kPathSize];
    std::strcpy(buf, in.c_str());
    return f(buf);
}

// CPath_SuppressRoot drops what stands before the first slash, the volume name, and leaves a text
// without a slash alone. fNameDelSuffix cuts at the last dot, so "a.b.c" becomes "a.b", but a dot
// at the start belongs to the name.
TEST(PathStrings, RootAndSeparators) {
    struct Case {
        char *(*f)(char *);
        const char *in;
        const char *out;
    };
    const Case cases[] = {
        {CPath_SuppressRoot, "Disk/Users/me/app/", "/Users/me/app/"},
        {CPath_SuppressRoot, "Disk", "Disk"},
        {CPath_SuppressRoot, "/home/me/", "/home/me/"},
        {CPath_SuppressRoot, "", ""},
        {CPath_ColumnToSlash, "Disk:a:b", "Disk/a/b"},
        {CPath_SlashToColumn, "Disk/a/b", "Disk:a:b"},
        {fNameDelSuffix, "plan.old", "plan"},
        {fNameDelSuffix, "a.b.c", "a.b"},
        {fNameDelSuffix, ".hidden", ".hidden"},
        {fNameDelSuffix, "noext", "noext"},
        {fNameDelSuffix, "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(edit(c.f, c.in), c.out);
    }
}

// The path is split after its last separator, whether '/' or ':', and the folder part keeps that
// separator: "a/b:c" gives "a/b:" and "c". Without a separator the whole text is the name. A
// folder part of 401 characters is cut to 255 and so loses its final slash.
TEST(PathStrings, NameAndFolder) {
    struct Case {
        std::string path;
        std::string name;
        std::string dir;
    };
    const Case cases[] = {
        {"Disk/a/b.txt", "b.txt", "Disk/a/"},
        {"Disk:a:b", "b", "Disk:a:"},
        {"name", "name", ""},
        {"dir/", "", "dir/"},
        {"a/b:c", "c", "a/b:"},
        {"", "", ""},
        // Paths beyond the 255 characters of a path string are cut, never written past it.
        {"/" + std::string(400, 'n'), std::string(255, 'n'), "/"},
        {std::string(400, 'd') + "/x", "x", std::string(255, 'd')},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.substr(0, 20));
        auto name = std::make_unique<char[]>(kPathSize);
        auto dir = std::make_unique<char[]>(kPathSize);
        ParseNameC(c.path.c_str(), name.get());
        ParseDirC(c.path.c_str(), dir.get());
        EXPECT_EQ(std::string(name.get()), c.name);
        EXPECT_EQ(std::string(dir.get()), c.dir);
    }
}

// The main folder matches only up to a separator, so "/a/app" does not contain "/a/apple/x", and
// it may be given with or without its final slash. A volume name in front is ignored. On success
// path receives the rest; on result 0 it keeps its old content.
TEST(PathStrings, PathAfterMainDirKeepsCase) {
    struct Case {
        const char *mainDir;
        const char *file; // null: the path given in path
        // What path holds before the call: the input when file is null, otherwise text that must
        // survive a failure.
        const char *pathIn;
        int result;
        const char *pathOut;
    };
    const Case cases[] = {
        {"Disk/Apps/Tool/", "/Apps/Tool/Data/places.txt", "old", 1, "Data/places.txt"},
        {"/home/u/Quorvel/", "/home/u/Quorvel/Lib/Downlights/a.ies", "", 1, "Lib/Downlights/a.ies"},
        {"/home/u/Quorvel/", nullptr, "/home/u/Quorvel/Lib/x.sorg", 1, "Lib/x.sorg"},
        {"/home/u/Quorvel/", "/home/u/quorvel/Lib/x", "old", 0, "old"}, // another folder on Linux
        {"/home/u/Quorvel/", "/home/u/Other/x", "old", 0, "old"},
        {"/a/app", "/a/apple/x", "old", 0, "old"},
        {"/a/app", "/a/app/x", "old", 1, "x"},
        {"", "/a/x", "old", 0, "old"},
        {"/home/u/Q/", "/home/u/Q/Caff\u00e8/l.ies", "", 1, "Caff\x8f/l.ies"}, // Mac OS Roman inside
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file ? c.file : c.pathIn);
        char path[kPathSize];
        std::strcpy(path, c.pathIn);
        EXPECT_EQ(PathAfterMainDirC(c.mainDir, c.file, path), c.result);
        EXPECT_STREQ(path, c.pathOut);
    }
}

// Gives the name of the folder that holds the item, not its path. A slash at the end is ignored,
// so "/Users/me/Projects/" is the item Projects inside "me". An item in the root or without a
// folder gives an empty name and still noErr; an empty path is an error.
TEST(PathStrings, FolderName) {
    struct Case {
        const char *item;
        const char *folder;
    };
    const Case cases[] = {
        {"/Users/me/Projects/a.qrv", "Projects"},
        {"/Users/me/Projects/", "me"},
        {"/a.qrv", ""},
        {"a.qrv", ""},
        {"/home/u/Caff\u00e8/p.qrv", "Caff\x8f"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        char out[kPathSize] = "untouched";
        EXPECT_EQ(FolderNameFromFSRef(c.item, out), noErr);
        EXPECT_STREQ(out, c.folder);
    }
    char out[kPathSize];
    EXPECT_EQ(FolderNameFromFSRef("", out), paramErr);
}

// The suffix of the kind replaces the one the name has. An unknown kind still removes the old
// suffix and adds none, and an empty name stays empty rather than becoming a bare suffix.
TEST(FileKinds, SuffixesAndCodes) {
    struct Case {
        const char *name;
        uint32_t kind;
        const char *out;
    };
    const Case cases[] = {
        {"plan.old", FourCharCode("DXF "), "plan.dxf"},
        {"plan.old", FourCharCode("XXXX"), "plan"},
        {"lamp", FourCharCode("IES "), "lamp.ies"},
        {"eulum.txt", FourCharCode("LDT "), "eulum.ldt"},
        {"pic", FourCharCode("PICT"), "pic.pct"},
        {"report", FourCharCode("RTF "), "report.rtf"},
        {"table", FourCharCode("TEXT"), "table.txt"},
        {"cibse", FourCharCode("TM14"), "cibse.tml"},
        {"", FourCharCode("DXF "), ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.out);
        char buf[kPathSize];
        std::strcpy(buf, c.name);
        EXPECT_STREQ(fNameAddSuffix(buf, c.kind), c.out);
    }
    // A name that fills its buffer loses its end to the suffix.
    const std::string full(255, 'n');
    auto buf = std::make_unique<char[]>(kPathSize);
    std::strcpy(buf.get(), full.c_str());
    // The name is shortened so that all fits: 255 - 4 = 251 characters stay before ".dxf".
    fNameAddSuffix(buf.get(), FourCharCode("DXF "));
    EXPECT_EQ(std::string(buf.get()), std::string(251, 'n') + ".dxf");
    char tiny[5] = "ab";
    // With 5 bytes, the suffix and the closing zero leave 5 - 4 - 1 = 0 characters for a name, so
    // the text is left unchanged.
    fNameAddSuffix(tiny, FourCharCode("DXF "), sizeof tiny);
    EXPECT_STREQ(tiny, "ab");

    uint32_t type = 0, creator = 0;
    FileTypeAndCreator(FourCharCode("RTF "), &type, &creator);
    EXPECT_EQ(type, FourCharCode("TEXT"));
    EXPECT_EQ(creator, FourCharCode("MSWD"));
    FileTypeAndCreator(FourCharCode("DXF "), &type, &creator);
    EXPECT_EQ(type, FourCharCode("DXT "));
    FileTypeAndCreator(FourCharCode("ZZZZ"), &type, &creator);
    EXPECT_EQ(type, FourCharCode("????"));
    EXPECT_EQ(creator, FourCharCode("????"));
}

// Gives each test its own temporary folder, as the framework builds a new fixture object and calls
// SetUp for every test.
class FileKindFiles : public ::testing::Test {
protected:
    void SetUp() override {
        temp_ = std::make_unique<TestDir>("paths");
        dir_ = temp_->path();
    }
    void TearDown() override { temp_.reset(); }
    // Writes a file below the temporary folder and returns its full path. Missing parent folders
    // are created, so name may contain slashes. Binary mode keeps line ends and zero bytes as
    // given, and the unnamed stream closes the file at the end of its statement, before a caller
    // reads it.
    std::string write(const std::string &name, const std::string &bytes) {
        const auto p = dir_ / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    std::unique_ptr<TestDir> temp_;
    std::filesystem::path dir_;
};

// The content decides before the name: "lamp.txt" with an IES header is an IES file. When the
// header is not recognised the extension decides, in either case of letters, and when that fails
// too the kind is 0.
TEST_F(FileKindFiles, KindFromHeaderThenName) {
    std::string pict2(512, '\0');
    // The length has to be given because the bytes contain zeros; without it the string would end
    // at the first one and be empty. The data follows 512 zero bytes, so a look at the start of
    // the file alone cannot recognise it.
    pict2 += std::string("\x00\x10\x00\x00\x00\x00\x00\x10\x00\x10\x00\x11\x02\xff", 14);
    std::string pict1(512, '\0');
    pict1 += std::string("\x00\x10\x00\x00\x00\x00\x00\x10\x00\x10\x11\x01", 12);
    struct Case {
        const char *name;
        std::string bytes;
        uint32_t kind;
    };
    const Case cases[] = {
        {"photo.bin", "\xff\xd8\xff\xe0 JFIF", FourCharCode("JPEG")},
        {"report.doc", "{\\rtf1\\ansi", FourCharCode("RTF ")},
        {"lamp.txt", "IESNA:LM-63-2002\r\n", FourCharCode("IES ")},
        {"drawing", "  0\r\nSECTION\r\n  2\r\nHEADER", FourCharCode("DXF ")},
        {"pic.dat", pict2, FourCharCode("PICT")},
        {"pic1.dat", pict1, FourCharCode("PICT")},
        {"out.pdf", "%PDF-1.4", FourCharCode("PDF ")},
        {"eulum.LDT", "Manufacturer\r\n1\r\n", FourCharCode("LDT ")}, // no header: by extension
        {"project.qrv", std::string(10, '\0'), FourCharCode("PRJT")},
        {"notes", "plain text", 0},
        {"empty.unknown", "", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = write(c.name, c.bytes);
        EXPECT_EQ(FileKindOfFile(path.c_str()), c.kind);
        // Setting the type succeeds for an existing file even when its kind is 0.
        EXPECT_EQ(SetFileInfoType(path.c_str(), c.kind), noErr);
    }
    // A missing file has no header to read, so its kind comes from the name alone, while setting
    // its type reports that the file was not found.
    EXPECT_EQ(FileKindOfFile((dir_ / "missing.dxf").c_str()), FourCharCode("DXF "));
    EXPECT_EQ(FileKindFromHeader((dir_ / "missing.dxf").c_str()), 0u);
    EXPECT_EQ(SetFileInfoType((dir_ / "missing.dxf").c_str(), FourCharCode("DXF ")), fnfErr);
    EXPECT_EQ(FileKindFromName("A.JPEG"), FourCharCode("JPEG"));
    // The name starts with its dot and so has no extension, the same rule as in fNameDelSuffix.
    EXPECT_EQ(FileKindFromName(".dxf"), 0u);
}

// Both the folder and the file name are matched without regard to case, and the result has the
// spelling found on disk.
TEST_F(FileKindFiles, ResolvePathIgnoringCase) {
    const std::string real = write("Data/Places.txt", "x");
    const std::string asStored = (dir_ / "DATA/PLACES.TXT").string();
    EXPECT_EQ(ResolvePathIgnoringCase(asStored), real);
    EXPECT_EQ(ResolvePathIgnoringCase(real), real);
    const std::string missing = (dir_ / "DATA/NONE.TXT").string();
    // When the last part is not found the path comes back as given, not with the folder it did
    // find respelled.
    EXPECT_EQ(ResolvePathIgnoringCase(missing), missing);
    EXPECT_EQ(ResolvePathIgnoringCase(""), "");
}

TEST(PathStrings, PosixBoundary) {
    char out[kPathSize] = "untouched";
    // Path strings hold Mac OS Roman and POSIX paths UTF-8: the accented letter is two bytes
    // outside and the single byte 8F inside. The next call takes the result back to the same UTF-8
    // text.
    EXPECT_EQ(PathCFromPosixPath("/home/u/Caff\u00e8/", out), noErr);
    EXPECT_STREQ(out, "/home/u/Caff\x8f/");
    EXPECT_EQ(PosixPathFromPathC(out), "/home/u/Caff\u00e8/");
    EXPECT_EQ(PosixPathFromPathC("Disk/Users/x"), "/Users/x");

    std::strcpy(out, "untouched");
    // A failed conversion must leave the output as it was, both for a character without a Mac OS
    // Roman form and for a path of 301 characters, which is refused rather than cut.
    EXPECT_EQ(PathCFromPosixPath("/home/\u4e2d/", out), paramErr); // no Mac OS Roman form
    EXPECT_EQ(PathCFromPosixPath("/" + std::string(300, 'a'), out), paramErr);
    EXPECT_STREQ(out, "untouched");
}

// The folder may use '/' or ':', carry a volume name and lack its final separator; one is added
// where needed. A ':' at the start of the name means relative to the folder, so ":sub:x" below
// "/home/u/app" becomes "/home/u/app/sub/x".
TEST(PathStrings, RecordNamesInAFolderBecomeUtf8Paths) {
    struct Case {
        const char *folder;
        const char *name;
        std::string posix;
    } cases[] = {
        {"Disk/home/u/caf\x8e/lib/", "lumi\x8fre.srg", "/home/u/caf\u00e9/lib/lumi\u00e8re.srg"},
        {"/home/u/app", ":sub:l\x8empe.srg", "/home/u/app/sub/l\u00e9mpe.srg"}, // older ':' form
        {"Disk:home:u:lib:", "pics/p.jpg", "/home/u/lib/pics/p.jpg"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PosixPathInFolder(c.folder, c.name), c.posix) << c.name;
    // Longer than a path string holds: nothing is cut.
    const std::string longName(300, 'a');
    // The result is a std::string, so the 255-character limit of path strings does not apply to
    // it.
    EXPECT_EQ(PosixPathInFolder("/lib/", longName.c_str()), "/lib/" + longName);
}

} // namespace
