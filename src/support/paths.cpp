// Path strings, file names and file kinds.
#include "support/paths.h"

#include "support/strings.h"
#include "support/textfile.h"
#include "support/unicode.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

constexpr std::size_t kPathMax = kPathSize - 1; // characters a path string holds

// Position after the last '/' or ':' of path (0 when there is none).
std::size_t afterLastSeparator(const char *path) {
    // Keeps overwriting the answer with the index after each separator, so the last one wins:
    // "Vol:a/b.txt" gives 6, where "b.txt" starts. A path ending in a separator gives its full
    // length, hence an empty name in ParseNameC.
    std::size_t after = 0;
    for (std::size_t i = 0; path[i] != '\0'; ++i)
        if (path[i] == '/' || path[i] == ':') after = i + 1;
    return after;
}

struct KindCodes {
    uint32_t kind;
    uint32_t type;
    uint32_t creator;
};
constexpr KindCodes kKindCodes[] = {
    {FourCharCode("DXF "), FourCharCode("DXT "), FourCharCode("????")},
    {FourCharCode("IES "), FourCharCode("TEXT"), FourCharCode("ZAZA")},
    {FourCharCode("JPEG"), FourCharCode("JPEG"), FourCharCode("????")},
    {FourCharCode("PICS"), FourCharCode("PICS"), FourCharCode("????")},
    {FourCharCode("PICT"), FourCharCode("PICT"), FourCharCode("????")},
    {FourCharCode("PRJT"), FourCharCode("PRJT"), FourCharCode("ZAZA")},
    {FourCharCode("RTF "), FourCharCode("TEXT"), FourCharCode("MSWD")},
    {FourCharCode("SORG"), FourCharCode("SORG"), FourCharCode("ZAZA")},
    {FourCharCode("TEXC"), FourCharCode("TEXC"), FourCharCode("ZAZA")},
    {FourCharCode("TEXT"), FourCharCode("TEXT"), FourCharCode("!Rch")},
    {FourCharCode("XCEL"), FourCharCode("TEXT"), FourCharCode("XCEL")},
};

// Suffixes that fNameAddSuffix gives a kind.
struct KindSuffix {
    uint32_t kind;
    const char *suffix;
};
// At most one row per kind, since fNameAddSuffix stops at the first match. JPEG and PDF have no
// row, so a name given those kinds ends up without a suffix.
constexpr KindSuffix kKindSuffixes[] = {
    {FourCharCode("DXF "), ".dxf"}, {FourCharCode("IES "), ".ies"}, {FourCharCode("LDT "), ".ldt"},
    {FourCharCode("PICT"), ".pct"}, {FourCharCode("RTF "), ".rtf"}, {FourCharCode("TEXT"), ".txt"},
    {FourCharCode("TM14"), ".tml"},
};

// Extensions recognised when a file's kind is asked for (more than the suffixes written).
constexpr KindSuffix kKindExtensions[] = {
    {FourCharCode("DXF "), ".dxf"}, {FourCharCode("IES "), ".ies"},  {FourCharCode("LDT "), ".ldt"},
    {FourCharCode("PICT"), ".pct"}, {FourCharCode("PICT"), ".pict"}, {FourCharCode("RTF "), ".doc"},
    {FourCharCode("RTF "), ".rtf"}, {FourCharCode("TEXT"), ".txt"},  {FourCharCode("TM14"), ".tml"},
    {FourCharCode("JPEG"), ".jpg"}, {FourCharCode("JPEG"), ".jpeg"}, {FourCharCode("PRJT"), ".qrv"},
    {FourCharCode("PDF "), ".pdf"},
};

// Header facts, from the formats' own definitions.
constexpr std::size_t kPictHeaderSize = 512;   // application header before a PICT picture, bytes
constexpr std::size_t kPictVersionOffset = 10; // size word and frame rectangle before the version
// 512 + 10 + 4 = 526 bytes, just enough to reach the end of the longer (four-byte) PICT version
// opcode.
constexpr std::size_t kHeaderBytes = kPictHeaderSize + kPictVersionOffset + 4;

// Changes ASCII letters alone, whatever the locale. The bytes of an accented UTF-8 letter pass
// through, so such letters must match exactly in equalIgnoringCase.
char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalIgnoringCase(const std::string &a, const std::string &b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    return true;
}

bool startsWith(const std::string &s, const char *prefix) {
    // Searching backwards from position 0 tries that one position, so the rest of s is not
    // scanned; a prefix longer than s gives false.
    return s.rfind(prefix, 0) == 0;
}

} // namespace

char *CPath_SuppressRoot(char *path) {
    if (path == nullptr) return path;
    const char *slash = std::strchr(path, '/');
    // The two ranges overlap, which memmove allows and memcpy does not; the + 1 carries the
    // terminating zero along. "Disk/Docs/a" becomes "/Docs/a", and a path that already starts with
    // '/' stays as it is.
    if (slash != nullptr && slash != path) std::memmove(path, slash, std::strlen(slash) + 1);
    return path;
}

char *CPath_ColumnToSlash(char *path) {
    if (path == nullptr) return path;
    for (char *p = path; *p != '\0'; ++p)
        if (*p == ':') *p = '/';
    return path;
}

char *CPath_SlashToColumn(char *path) {
    if (path == nullptr) return path;
    for (char *p = path; *p != '\0'; ++p)
        if (*p == '/') *p = ':';
    return path;
}

void ParseNameC(const char *path, char *out) {
    if (out == nullptr) return;
    if (path == nullptr) {
        out[0] = '\0';
        return;
    }
    const std::size_t from = afterLastSeparator(path);
    CopyTextField(out, path + from, kPathSize);
}

void ParseDirC(const char *path, char *out) {
    if (out == nullptr) return;
    if (path == nullptr) {
        out[0] = '\0';
        return;
    }
    const std::size_t n = afterLastSeparator(path); // the folder part: a prefix of path
    // The size handed over counts the terminating zero, so n + 1 ends the copy right after the
    // separator: for "a/b.txt" n is 2 and out becomes "a/". The cap keeps the size within the
    // kPathSize bytes of out.
    CopyTextField(out, path, (n < kPathMax ? n : kPathMax) + 1);
}

int PathAfterMainDirC(const char *mainDir, const char *file, char *path) {
    if (mainDir == nullptr || mainDir[0] == '\0' || path == nullptr) return 0;
    // With file null, path is both input and output, so its text is copied before anything is
    // written back to it.
    const std::string full = (file != nullptr) ? Utf8ToMacRoman(file) : std::string(path);
    char root[kPathSize];
    CopyTextField(root, mainDir, kPathSize);
    // Just the folder loses its volume part; full is compared as given, so it has to start at '/'
    // already to match such a folder.
    CPath_SuppressRoot(root);
    const std::size_t n = std::strlen(root);
    if (full.size() < n || full.compare(0, n, root) != 0) return 0;
    // For root "/a/app" and full "/a/app/x/y.txt", n is 6, full[6] is the '/', and rest moves to
    // 7, leaving "x/y.txt". A root of "/a/app/" has n = 7 and gets there without the step. A file
    // equal to the folder itself gives an empty path and the result 1.
    std::size_t rest = n;
    // Reading root[n - 1] relies on the check for an empty mainDir at the top; CPath_SuppressRoot
    // does not empty a non-empty string.
    if (root[n - 1] != '/') {
        // The folder given without its final '/': the file must continue with one.
        if (rest < full.size() && full[rest] != '/') return 0;
        if (rest < full.size()) ++rest;
    }
    CopyTextField(path, full.c_str() + rest, kPathSize);
    return 1;
}

OSErr FolderNameFromFSRef(const char *item, char *out) {
    if (item == nullptr || out == nullptr || item[0] == '\0') return paramErr;
    std::string path = Utf8ToMacRoman(item);
    // Without this, the last '/' would be the item's own and the item would be taken for its
    // parent. "/a/b/c/" is trimmed to "/a/b/c", cut to "/a/b", and yields "b". The size test keeps
    // a lone "/" from being emptied.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back(); // a folder given with its '/'
    const std::size_t cut = path.rfind('/');
    if (cut == std::string::npos) {
        out[0] = '\0';
        return noErr;
    }
    // For an item directly under the root, such as "/x", cut is 0, so the name comes out empty and
    // the result is still noErr.
    path.resize(cut);
    const std::size_t from = path.rfind('/');
    const std::string name = (from == std::string::npos) ? path : path.substr(from + 1);
    CopyTextField(out, name.c_str(), kPathSize);
    return noErr;
}

char *fNameDelSuffix(char *name) {
    if (name == nullptr || name[0] == '\0') return name;
    // Starting at the second character protects a leading '.', and is valid because the name is
    // known to be non-empty. The search does not stop at '/', so this works on a bare name: in a
    // path, a '.' in a folder name would count too.
    char *dot = std::strrchr(name + 1, '.');
    if (dot != nullptr) *dot = '\0';
    return name;
}

char *fNameAddSuffix(char *name, uint32_t kind, std::size_t size) {
    if (name == nullptr || name[0] == '\0' || size == 0) return name;
    // The old suffix goes before the table is searched, so a kind without a suffix still loses the
    // one it had.
    fNameDelSuffix(name);
    for (const auto &k : kKindSuffixes) {
        if (k.kind != kind) continue;
        const std::size_t len = std::strlen(name);
        const std::size_t add = std::strlen(k.suffix);
        if (size < add + 2) break; // no room for the suffix after one character
        // A name too long for its suffix loses its end, so the kind still shows.
        const std::size_t keep = (len + add + 1 <= size) ? len : size - add - 1;
        std::memcpy(name + keep, k.suffix, add + 1);
        break;
    }
    return name;
}

void FileTypeAndCreator(uint32_t kind, uint32_t *type, uint32_t *creator) {
    uint32_t t = FourCharCode("????"), c = FourCharCode("????");
    for (const auto &k : kKindCodes)
        if (k.kind == kind) t = k.type, c = k.creator;
    // Either output may be null when the caller wants just the other code.
    if (type != nullptr) *type = t;
    if (creator != nullptr) *creator = c;
}

OSErr SetFileInfoType(const char *file, uint32_t /*kind*/) {
    std::error_code ec;
    // The overload taking an error code reports a failed lookup as false instead of throwing, so
    // an unreachable file also gives fnfErr.
    return (file != nullptr && std::filesystem::exists(file, ec)) ? noErr : fnfErr;
}

OSErr SetRefFileInfoType(const char *file, uint32_t /*type*/, uint32_t /*creator*/) {
    return SetFileInfoType(file, 0);
}

uint32_t FileKindFromName(const char *name) {
    if (name == nullptr) return 0;
    const char *dot = std::strrchr(name, '.');
    // A '.' in first position starts no extension, the same rule as in fNameDelSuffix.
    if (dot == nullptr || dot == name) return 0;
    // The text from the '.' onwards must equal a table entry whole. For a path like "a.b/c" it is
    // ".b/c", which matches nothing, so a '.' in a folder name does no harm.
    std::string ext;
    for (const char *p = dot; *p != '\0'; ++p)
        ext.push_back(asciiLower(*p));
    for (const auto &k : kKindExtensions)
        if (ext == k.suffix) return k.kind;
    return 0;
}

uint32_t FileKindFromHeader(const char *file) {
    if (file == nullptr) return 0;
    std::FILE *f = OpenRegularFile(file);
    if (f == nullptr) return 0;
    unsigned char head[kHeaderBytes] = {};
    // A short file is no error: n says how many bytes are real, and the tests below are bounded by
    // it.
    const std::size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    // Built with an explicit length, so zero bytes in the header do not end the text and it holds
    // exactly the n bytes read.
    const std::string text(reinterpret_cast<const char *>(head), n);

    // Compared through the unsigned bytes, because a plain char may be signed and would then not
    // equal 0xFF.
    if (n >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) return FourCharCode("JPEG");
    if (startsWith(text, "%PDF-")) return FourCharCode("PDF ");
    if (startsWith(text, "{\\rtf")) return FourCharCode("RTF ");
    if (startsWith(text, "IESNA")) return FourCharCode("IES ");
    if (startsWith(text, "AutoCAD Binary DXF")) return FourCharCode("DXF ");
    // A text DXF opens with the group code 0 on its own line and then SECTION.
    {
        // For "  0", CR LF, "SECTION", i skips two blanks and the '0', then the line end, and
        // stands at 5 where the word starts. Since i cannot pass n, the size of text, compare does
        // not throw; a file ending after the '0' simply fails to match.
        std::size_t i = 0;
        while (i < n && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        if (i < n && text[i] == '0') {
            ++i;
            while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'))
                ++i;
            if (text.compare(i, 7, "SECTION") == 0) return FourCharCode("DXF ");
        }
    }
    // A PICT file: 512 bytes of header, the picture size, the frame, then the version opcode
    // (0x1101 for version 1, 0x0011 0x02FF for version 2).
    constexpr std::size_t kVersion = kPictHeaderSize + kPictVersionOffset;
    const unsigned char *v = head + kVersion;
    // The opcode starts at byte 522, so version 1 needs 524 bytes read and version 2 needs all
    // 526. The length test comes first so that the zero filling of head is not taken for file
    // data.
    if (n >= kVersion + 2 && v[0] == 0x11 && v[1] == 0x01) return FourCharCode("PICT");
    if (n >= kVersion + 4 && v[0] == 0x00 && v[1] == 0x11 && v[2] == 0x02 && v[3] == 0xFF)
        return FourCharCode("PICT");
    return 0;
}

uint32_t FileKindOfFile(const char *file) {
    // Content outranks the name: a JPEG called "a.txt" is reported as JPEG. Plain text, which has
    // no signature here, and a file that cannot be opened both fall back to the extension.
    const uint32_t byHeader = FileKindFromHeader(file);
    return byHeader != 0 ? byHeader : FileKindFromName(file);
}

std::string PosixPathFromPathC(const char *pathC) {
    if (pathC == nullptr) return std::string();
    // CPath_SuppressRoot edits in place, so it works on a copy and the caller's string stays
    // intact. A ':' is not turned into '/' here, unlike in PosixPathInFolder.
    char copy[kPathSize];
    CopyTextField(copy, pathC, kPathSize);
    CPath_SuppressRoot(copy);
    return MacRomanToUtf8(copy);
}

std::string PosixPathInFolder(const char *folderC, const char *nameC) {
    std::string folder = folderC != nullptr ? folderC : "";
    std::string name = nameC != nullptr ? nameC : "";
    // The separators are unified before the root is looked for, otherwise "Disk:Data:" would show
    // no '/'. With the name ":pics:a.pct", the folder becomes "/Data/", the name "pics/a.pct", and
    // the result "/Data/pics/a.pct".
    std::replace(folder.begin(), folder.end(), ':', '/');
    std::replace(name.begin(), name.end(), ':', '/');
    const std::size_t root = folder.find('/');
    // A folder without a separator is treated as a volume name alone and vanishes, which leaves
    // the name as a relative path.
    folder.erase(0, root == std::string::npos ? folder.size() : root);
    if (!folder.empty() && folder.back() != '/') folder += '/';
    if (!name.empty() && name[0] == '/') name.erase(0, 1); // a leading ':' only said "relative"
    return MacRomanToUtf8(folder + name);
}

OSErr PathCFromPosixPath(const std::string &posix, char *out) {
    if (out == nullptr || !Utf8IsMacRoman(posix)) return paramErr;
    const std::string text = Utf8ToMacRoman(posix);
    // The length is tested after conversion because an accented letter takes two or more bytes in
    // UTF-8 but one in Mac OS Roman. A zero inside the text would cut the path short for readers
    // of C strings, so it is refused.
    if (text.size() > kPathMax || text.find('\0') != std::string::npos) return paramErr;
    std::memcpy(out, text.c_str(), text.size() + 1);
    return noErr;
}

std::string ResolvePathIgnoringCase(const std::string &posix) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (posix.empty() || fs::exists(posix, ec)) return posix;
    const fs::path wanted(posix);
    fs::path found = wanted.root_path(); // empty for a relative path
    // Walks down one component at a time, each looked up in the folder found so far: "DATA/A.IES"
    // may become "data" and then "data/a.ies".
    for (const auto &part : wanted.relative_path()) {
        // An exact name is preferred, so where "Data" and "DATA" both exist the spelling asked for
        // wins. Otherwise the first match in directory order is taken, and the walk does not come
        // back to try another.
        const fs::path exact = found / part;
        if (fs::exists(exact, ec)) {
            found = exact;
            continue;
        }
        bool matched = false;
        // An empty path cannot be listed, so a relative search starts in "."; found itself stays
        // empty, which keeps the result relative.
        const fs::path folder = found.empty() ? fs::path(".") : found;
        // Errors go into ec instead of being thrown: a folder that cannot be listed ends the loop
        // and counts as no match.
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const fs::path name = it->path().filename();
            if (equalIgnoringCase(name.string(), part.string())) {
                found /= name;
                matched = true;
                break;
            }
        }
        // One component without a match gives back the original path whole, not a partly corrected
        // one.
        if (!matched) return posix;
    }
    return found.string();
}
