// Reading of binary luminaire catalogues and the catalogue name list.
#include "photometry/catalogue.h"

#include "dialogs/listdb.h"
#include "persist/endian.h"
#include "photometry/sorg_endian.h"
#include "shell/appinfo.h"
#include "support/paths.h"
#include "support/strings.h"
#include "support/prefs.h"
#include "support/textfile.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

namespace {

constexpr uint8_t kCatalogueMagic = 1; // header byte 0
// This size and the next only tell the caller of CheckSorgCatalogResFork whether the file was
// taken; every offset here is computed from kCatalogueRecordSize instead.
constexpr int32_t kRecordSizeAccepted = 1200;
constexpr int32_t kRecordSizeRefused = 256;
// SorgCat_BuildList reads just this many bytes at the start of each record, so model has to stay
// the first stored field of SORG.
constexpr std::size_t kModelBytes = sizeof(SORG::model);

// unique_ptr calls this only for a non-null pointer, so an empty File needs no test here.
struct FileCloser {
    void operator()(std::FILE *f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// A null or empty path gives an empty File, the same as a failed open, so callers need the one
// test.
File openRead(const char *path) {
    return File(path && *path ? OpenRegularFile(path) : nullptr);
}

// Size of an open file in bytes; -1 when it cannot be told.
long long fileSize(std::FILE *f) {
    // The position is left at the end of the file; a caller has to seek before it reads. A failing
    // ftello gives -1 as well.
    if (fseeko(f, 0, SEEK_END) != 0) return -1;
    const long long size = ftello(f);
    return size;
}

// The division drops an incomplete last record: a header followed by two and a half records counts
// 2. A size below the header counts 0.
long long recordCount(long long size) {
    if (size < static_cast<long long>(kCatalogueHeaderSize)) return 0;
    return (size - static_cast<long long>(kCatalogueHeaderSize)) /
           static_cast<long long>(kCatalogueRecordSize);
}

// The index counts from 0 and is widened before the multiplication, so a large 32-bit index does
// not overflow.
long long recordOffset(long long index) {
    return static_cast<long long>(kCatalogueHeaderSize) +
           index * static_cast<long long>(kCatalogueRecordSize);
}

// A length-prefixed text of an n-byte field made zero-terminated in place.
void prefixedToTerminated(char *field, std::size_t n) {
    // The length byte is read unsigned, or lengths from 128 up could turn negative. It is held to
    // n - 1 to leave room for the zero: the bytes 3, 'a', 'b', 'c' become "abc". The two ranges
    // overlap, hence memmove.
    std::size_t len = static_cast<unsigned char>(field[0]);
    len = std::min(len, n - 1);
    std::memmove(field, field + 1, len);
    field[len] = '\0';
}

// Stops at the first zero byte, so the field must already be in zero-terminated form.
void colonsToSlashes(char *field, std::size_t n) {
    for (std::size_t i = 0; i < n && field[i]; ++i)
        if (field[i] == ':') field[i] = '/';
}

// A text that fills its whole field loses its last character to the zero.
void terminate(char *field, std::size_t n) {
    field[n - 1] = '\0';
}

// The six text fields of a record with their sizes.
std::array<std::pair<char *, std::size_t>, 6> textFields(SORG *s) {
    // The conversion and the termination of texts both run over this list; a text field added to
    // SORG gets neither until it is entered here.
    return {{{s->model, sizeof s->model},
             {s->PICname, sizeof s->PICname},
             {s->Lplug, sizeof s->Lplug},
             {s->Lmodel, sizeof s->Lmodel},
             {s->f3Dname, sizeof s->f3Dname},
             {s->CATname, sizeof s->CATname}}};
}

// A whole number as atoi reads it, held to the 32-bit range (a name may hold any digits).
int32_t wholeNumber(const std::string &text) {
    // strtoll reads leading digits and gives 0 when there are none; beyond 64 bits it stops at the
    // limit of its type, which the clamp then brings into range.
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

// Used when a load starts or is refused, so that the shades of the luminaire held before do not
// linger in the record.
void clearShades(SORG *s) {
    for (float *t : {s->Sleft, s->Stop, s->Srigh, s->Sbot, s->Sgrid})
        t[0] = t[1] = t[2] = 0.0f;
}

// The first character lands in the highest byte: "item" gives 0x6974656D. The array of five
// accepts four characters and their zero, so a literal of another length does not compile.
constexpr uint32_t fourCC(const char (&c)[5]) {
    return (static_cast<uint32_t>(static_cast<unsigned char>(c[0])) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(c[1])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(c[2])) << 8) |
           static_cast<uint32_t>(static_cast<unsigned char>(c[3]));
}

// A record as a catalogue of the given version stores it (kCatalogueRecordSize bytes in the
// file's order) into an initialised record, brought to the host's order. The stored bytes stop
// short of the candela-table and region handles, which stay the record's own.
void recordFromBytes(const unsigned char *bytes, int32_t version, SORG *s) {
    // The record must have been through Sorg_Init, since the 36 rows are copied into its table. In
    // the file they follow the stored fields without a gap, plane c starting at kSorgStoredSize +
    // c * kCandRowBytes. Conversion comes last, when all the bytes are in place.
    std::memcpy(s, bytes, kSorgStoredSize);
    for (int c = 0; c < kCandPlanes; ++c)
        std::memcpy(Sorg_Row(s, c), bytes + kSorgStoredSize + c * kCandRowBytes, kCandRowBytes);
    SorgCat_RecordToHost(s, version);
}

} // namespace

// Returns the catalogue's version, or 0 for a file that is refused. The record size is set to the
// refused value first and changed only after every test has passed.
int32_t CheckSorgCatalogResFork(const char *path, int32_t *recordSize) {
    *recordSize = kRecordSizeRefused;
    File f = openRead(path);
    if (!f) return 0;
    unsigned char header[kCatalogueHeaderSize];
    if (std::fread(header, 1, sizeof header, f.get()) != sizeof header) return 0;
    if (header[0] != kCatalogueMagic) return 0;
    const int32_t version = static_cast<int8_t>(header[1]);
    int32_t order = header[2];
    // The oldest version is taken as big-endian whatever its third header byte holds.
    if (version == kCatalogueOldestVersion) order = kByteOrderBig;
    // A header that names no byte order cannot be converted reliably: not a catalogue of ours.
    if (order != kByteOrderLittle && order != kByteOrderBig) return 0;
    // This global keeps the order of the file checked last, so a file's header has to be checked
    // just before its records are converted, as both readers here do.
    ByteOrderOpnfile = order;
    // The upper limit is the version that SorgMgr_SaveHeader writes, so a catalogue from a later
    // program version is refused rather than misread.
    if (version < kCatalogueOldestVersion || version > static_cast<int8_t>(VERSION[3])) return 0;
    *recordSize = kRecordSizeAccepted;
    return version;
}

// An empty result means that the file ends exactly on a record boundary. With a header of 100 and
// records of 1000 bytes, for example, a size of 2600 leaves 500 bytes over and is reported as
// ending in record 3.
std::string SorgCat_CutShort(long long size) {
    const long long header = static_cast<long long>(kCatalogueHeaderSize);
    const long long record = static_cast<long long>(kCatalogueRecordSize);
    if (size < header)
        return "it is cut short: " + std::to_string(size) + " bytes, fewer than its " + std::to_string(header) +
               "-byte header";
    const long long over = (size - header) % record;
    if (over == 0) return {};
    return "it is cut short: " + std::to_string(size) + " bytes end " + std::to_string(over) +
           " bytes into record " + std::to_string(recordCount(size) + 1) + " (a record holds " +
           std::to_string(record) + " bytes)";
}

// Returns the first fault found as text, or an empty string when every record passes. A catalogue
// with a header and no records passes too.
std::string SorgCat_Damage(const char *path) {
    int32_t recordSize = 0;
    const int32_t version = CheckSorgCatalogResFork(path, &recordSize);
    if (version == 0) return "it is no luminaire catalogue of a version this program reads";
    File f = openRead(path);
    if (!f) return "it cannot be opened";
    const long long size = fileSize(f.get());
    if (size < 0) return "its size cannot be told";
    // This has to be tested apart from the rows: recordCount leaves out an incomplete last record,
    // so the loop below would never reach it.
    if (std::string cut = SorgCat_CutShort(size); !cut.empty()) return cut;
    std::vector<unsigned char> bytes;
    SORG scratch{};
    try {
        bytes.resize(kCatalogueRecordSize);
    } catch (const std::bad_alloc &) {
        return "there is not enough memory to read it";
    }
    if (!Sorg_Init(&scratch)) return "there is not enough memory to read it";
    std::string damage;
    // One buffer and one scratch record serve all rows, each overwriting the last. The loop ends
    // at the first damaged row.
    for (long long k = 0; k < recordCount(size) && damage.empty(); ++k) {
        const std::string row =
            "row " + std::to_string(k + 1) + " (from byte " + std::to_string(recordOffset(k)) + ")";
        if (fseeko(f.get(), recordOffset(k), SEEK_SET) != 0 ||
            std::fread(bytes.data(), 1, bytes.size(), f.get()) != bytes.size()) {
            damage = row + " cannot be read";
            break;
        }
        recordFromBytes(bytes.data(), version, &scratch);
        std::string why;
        if (!Sorg_CheckPhotometry(&scratch, &why)) damage = row + " holds no luminaire: " + why;
    }
    // The loop is left by break and not by return, so that the scratch table is released here on
    // every path.
    Sorg_Flush(&scratch);
    return damage;
}

void SorgCat_TerminateTexts(SORG *s) {
    for (auto [field, n] : textFields(s))
        terminate(field, n);
}

// Brings the record from file form to memory form: byte order first, then the texts. Only versions
// before kCatalogueTerminatedVersion have length-prefixed texts and ':' in their file names;
// model, Lplug and Lmodel keep their colons.
void SorgCat_RecordToHost(SORG *s, int32_t version) {
    EndianCheck_SOR(s);
    if (version < kCatalogueTerminatedVersion) {
        // This must precede the change of colons: a length byte of 58 is the code of ':' and would
        // otherwise become '/', that is 47.
        for (auto [field, n] : textFields(s))
            prefixedToTerminated(field, n);
        colonsToSlashes(s->PICname, sizeof s->PICname);
        colonsToSlashes(s->f3Dname, sizeof s->f3Dname);
        colonsToSlashes(s->CATname, sizeof s->CATname);
    }
    // Done for every version, since the bytes of a file need not hold a zero within the field.
    SorgCat_TerminateTexts(s);
}

// The first three bytes are the ones CheckSorgCatalogResFork reads back, so the two must change
// together; the rest is filler.
void SorgMgr_SaveHeader(uint8_t header[kCatalogueHeaderSize]) {
    std::memset(header, '-', kCatalogueHeaderSize);
    header[0] = kCatalogueMagic;
    header[1] = static_cast<uint8_t>(VERSION[3]);
    header[2] = static_cast<uint8_t>(ByteOrderCurrent & 0xFF);
}

// Index counts from 0. On a refusal the caller's record keeps its other fields and its table, but
// its shades are cleared and CATname is either empty or the name asked for, depending on how far
// the load came.
OSErr Sorg_LoadFile(const char *path, const char *catname, int32_t index, SORG *s, ReadError *error) {
    const std::string file = path ? path : "";
    // A negative index is refused further down; it is kept out of the unsigned offset here, where
    // it would wrap to a huge number.
    const uint64_t at = index >= 0 ? uint64_t(recordOffset(index)) : 0;
    // The status, with the reason (and the record's place) for the caller that asks.
    auto refuse = [&](OSErr status, const ReadError &why) {
        if (error) error->fail(why);
        return status;
    };
    s->CATname[0] = '\0';
    clearShades(s);
    int32_t recordSize = 0;
    const int32_t version = CheckSorgCatalogResFork(path, &recordSize);
    if (version == 0)
        return refuse(
            1, ReadError::InFile(file, "it is no luminaire catalogue of a version this program reads"));
    File f = openRead(path);
    if (!f) return refuse(1, ReadError::InFile(file, "it cannot be opened"));
    CopyTextField(s->CATname, catname, sizeof s->CATname);

    if (index < 0) return refuse(paramErr, ReadError::InFile(file, "no record " + std::to_string(index)));
    for (int c = 0; c < kCandPlanes; ++c)
        if (!Sorg_Row(s, c)) return paramErr;

    // The record is read whole before any byte of it reaches the caller's record.
    std::vector<unsigned char> record;
    try {
        record.resize(kCatalogueRecordSize);
    } catch (const std::bad_alloc &) {
        return refuse(memFullErr, ReadError::InFile(file, "there is not enough memory to read it"));
    }
    const long long size = fileSize(f.get());
    if (size < 0) return refuse(ioErr, ReadError::InFile(file, "its size cannot be told"));
    // With five whole records the valid indexes are 0 to 4. An incomplete record at the end is not
    // counted, so asking for it gives eofErr too.
    if (index >= recordCount(size))
        return refuse(eofErr, ReadError::AtByte(file, at,
                                                "it holds " + std::to_string(recordCount(size)) +
                                                    " whole records, no record " + std::to_string(index)));
    if (fseeko(f.get(), recordOffset(index), SEEK_SET) != 0 ||
        std::fread(record.data(), 1, record.size(), f.get()) != record.size())
        return refuse(std::feof(f.get()) ? eofErr : ioErr,
                      ReadError::AtByte(file, at, "record " + std::to_string(index) + " cannot be read"));

    // The record is converted and checked in a record of its own; only a record whose numbers are
    // all possible reaches the caller's. The stored bytes stop short of the candela-table and
    // region handles, which stay the records' own.
    SORG scratch{};
    if (!Sorg_Init(&scratch)) return memFullErr;
    recordFromBytes(record.data(), version, &scratch);
    std::string why;
    const bool possible = Sorg_CheckPhotometry(&scratch, &why);
    if (possible) {
        Sorg_CopyContents(&scratch, s);
        // Set again because the copied contents can bring along the name stored in the file.
        CopyTextField(s->CATname, catname, sizeof s->CATname);
    }
    // Released before the result is looked at, so both ways out are covered; the reason lives on
    // in its own string.
    Sorg_Flush(&scratch);
    if (!possible)
        return refuse(kCatalogueDamagedRecord,
                      ReadError::AtByte(file, at, "record " + std::to_string(index) + ": " + why));
    return noErr;
}

// Index counts from 0, so a caller holding list rows, which count from 1, subtracts 1. A refused
// name clears the same two parts of the record as a refused file does in Sorg_LoadFile.
OSErr Sorg_Load(const char *catname, int32_t index, SORG *s, ReadError *error) {
    const std::string path = SorgCat_Path(catname);
    if (path.empty()) {
        s->CATname[0] = '\0';
        clearShades(s);
        if (error)
            error->fail(
                ReadError::InFile(catname ? catname : "", "the name leads outside the library folder"));
        return 1;
    }
    return Sorg_LoadFile(path.c_str(), catname, index, s, error);
}

// Fills the list with the model names of all records and makes the row of the given model active.
// The list is replaced only at the end, so a return before the loop leaves the old one standing.
OSErr SorgCat_BuildList(const char *path, const char *model) {
    int32_t recordSize = 0;
    const int32_t version = CheckSorgCatalogResFork(path, &recordSize);
    if (version == 0) return 1;
    File f = openRead(path);
    if (!f) return 1;
    const long long size = fileSize(f.get());
    if (size < 0) return ioErr;
    const long long count = recordCount(size);

    std::vector<std::string> names;
    try {
        names.reserve(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc &) {
        return 1;
    }
    // Without a model, or when no name matches, the active row stays as it was.
    int32_t active = ListDB_active;
    OSErr status = noErr;
    for (long long k = 0; k < count; ++k) {
        char name[kModelBytes];
        if (fseeko(f.get(), recordOffset(k), SEEK_SET) != 0 ||
            std::fread(name, 1, sizeof name, f.get()) != sizeof name) {
            // A file that ends early is no error: the names read so far become the list. After a
            // read error they do too, but the status is ioErr.
            if (!std::feof(f.get())) status = ioErr;
            break;
        }
        if (version < kCatalogueTerminatedVersion) prefixedToTerminated(name, sizeof name);
        terminate(name, sizeof name);
        names.emplace_back(name);
        // Rows count from 1. When several records bear the same model name, the last of them
        // becomes active.
        if (model && std::strncmp(name, model, sizeof name) == 0) active = static_cast<int32_t>(k + 1);
    }
    ListDB_name = std::move(names);
    ListDB_items = static_cast<int32_t>(ListDB_name.size());
    ListDB_active = active;
    return status;
}

// A record that names its catalogue makes it the remembered one; a record without a name falls
// back on the remembered one.
OSErr SorgCat_CFstrBuild(const SORG *s) {
    char name[kPrefValueSize] = "";
    if (s->CATname[0] != '\0') {
        CopyTextField(name, s->CATname, sizeof name);
        // Tested before the preference is written, so a refused name does not replace the
        // remembered one.
        if (!Sorg_LibraryNameOK(name)) return 1;
        // Remembered in '/' form; a leading ':' only said the name was relative.
        char remembered[kPrefValueSize];
        // For example ":Lib:lamps" is remembered as "Lib/lamps".
        CopyTextField(remembered, name[0] == ':' ? name + 1 : name, sizeof remembered);
        colonsToSlashes(remembered, sizeof remembered);
        SetPrefString("F_sgnam", remembered);
    } else {
        GetPrefString("F_sgnam", name, sizeof name);
    }
    const std::string path = SorgCat_Path(name);
    if (path.empty()) return 1;
    // One byte longer than the field and zeroed, so a model name that fills its field still ends
    // in a zero.
    char model[kModelBytes + 1] = {};
    std::memcpy(model, s->model, kModelBytes);
    return SorgCat_BuildList(path.c_str(), model);
}

int32_t SorgCat_DataCallback(int32_t item, uint32_t property, std::string *out, bool setValue) {
    // The list is read-only: a request to set a value changes nothing and reports success.
    if (setValue) return 0;
    const bool known = property == fourCC("item") || property == fourCC("name");
    // The property is tested before the item, so an unknown property gets this answer even for an
    // item out of range.
    if (!known) return kDataBrowserPropertyNotSupported;
    if (item < 1 || item > static_cast<int32_t>(ListDB_name.size())) return paramErr;
    if (property == fourCC("item"))
        *out = std::to_string(item);
    else
        *out = ListDB_name[static_cast<std::size_t>(item - 1)];
    return 0;
}

// Copies the text between dash n1 and dash n2, without one space next to either dash; n1 = 0
// starts at the beginning and n2 = n1 runs to the end. "A - B - C" gives "B" for 1, 2 and "B - C"
// for 1, 1. The destination must not be the buffer of the name, as its first byte is zeroed before
// the name is searched.
int32_t Sorg_NameGetFields(const char *name, int32_t n1, int32_t n2, char *dest, std::size_t destSize) {
    if (destSize == 0) return -1;
    dest[0] = '\0';
    const std::string_view text(name);
    // Position of dash k (from 1); npos when the name has fewer dashes.
    auto dash = [&](int32_t k) {
        std::size_t pos = std::string_view::npos;
        for (std::size_t from = 0; k > 0; --k) {
            pos = text.find('-', from);
            if (pos == std::string_view::npos) return pos;
            from = pos + 1;
        }
        return pos;
    };
    std::size_t start = 0;
    if (n1 > 0) {
        const std::size_t d = dash(n1);
        if (d == std::string_view::npos) {
            // A missing first dash gives an empty text, with result 0 when n2 equals n1.
            start = text.size();
        } else {
            start = d + 1;
            if (start < text.size() && text[start] == ' ') ++start;
        }
    }
    std::size_t end = text.size();
    int32_t result = 0;
    if (n2 != n1) {
        const std::size_t d = n2 > 0 ? dash(n2) : std::string_view::npos;
        // A missing second dash, or one before the first, is an error, and the destination stays
        // empty.
        if (d == std::string_view::npos || n2 < n1) return -1;
        end = d;
        if (end > start && text[end - 1] == ' ') --end;
    }
    if (end < start) end = start;
    const std::size_t len = std::min(end - start, destSize - 1);
    std::memcpy(dest, name + start, len);
    dest[len] = '\0';
    return result;
}

// Takes the numbers out of a bracket in the name: "Spot (3/2) white" gives 3 and 2 and leaves
// "Spot  white" with both spaces. The name is copied before the destination is written, so the two
// may share a buffer.
int32_t Sorg_NameItemCount(const char *name, int32_t *a, int32_t *b, char *dest, std::size_t destSize) {
    *a = 1;
    *b = 1;
    if (destSize == 0) return -1;
    std::string text(name);
    auto finish = [&](const std::string &out) {
        const std::size_t len = std::min(out.size(), destSize - 1);
        std::memcpy(dest, out.data(), len);
        dest[len] = '\0';
    };
    const std::size_t close = text.find(')');
    // The last '(' before the first ')' is taken, so in "a (b (2)" the bracket is "(2)".
    const std::size_t open = close == std::string::npos ? std::string::npos : text.rfind('(', close);
    // A distance below 2 is an empty "()"; like a name without brackets, it is copied unchanged
    // with -1 and both numbers at 1.
    if (open == std::string::npos || close - open < 2) {
        finish(text);
        return -1;
    }
    const std::string part = text.substr(open + 1, close - open - 1);
    const std::size_t sep = part.find_first_of("/:");
    *a = wholeNumber(part.substr(0, sep));
    if (sep != std::string::npos) *b = wholeNumber(part.substr(sep + 1));
    // A bracket without digits, such as "(abc)", reads as 0 and counts as 1, yet is still removed
    // from the name.
    if (*a == 0) *a = 1;
    text.erase(open, close - open + 1);
    finish(text);
    return 0;
}

bool Sorg_LibraryNameOK(const char *name) {
    if (!name || !*name) return false;
    std::string path(name);
    if (path.size() > 255) return false;
    // The unsigned comparison lets bytes from 0x80 up pass, so names in UTF-8 are accepted.
    for (char c : path)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    // In older records a leading ':' marks a relative path; ':' separates folders.
    if (path[0] == ':') path.erase(0, 1);
    // Done before the tests below, so that they see ':' as a separator too: "::x" has become "/x"
    // by now and is refused as absolute.
    std::replace(path.begin(), path.end(), ':', '/');
    if (path.empty() || path[0] == '/') return false;
    std::size_t from = 0;
    // Goes through the parts between slashes, the last one included: "a/.." is refused, while
    // "a..b" passes because only a whole part equal to ".." counts.
    while (from <= path.size()) {
        std::size_t to = path.find('/', from);
        if (to == std::string::npos) to = path.size();
        if (path.compare(from, to - from, "..") == 0 && to - from == 2) return false;
        from = to + 1;
    }
    return true;
}

// An empty result means that the name was refused; callers must test for it before they open
// anything.
std::string SorgCat_Path(const char *catname) {
    if (!Sorg_LibraryNameOK(catname)) return {};
    return PosixPathInFolder((std::string(MainDirC) + SorgDirC).c_str(), catname);
}
