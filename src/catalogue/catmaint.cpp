// Catalogue maintenance: a new catalogue, the merge of another one, the plain-ASCII names, the
// picture extensions and the picture of the luminaire shown.
#include "catalogue/sorgmgr.h"

#include "dialogs/listdb.h"
#include "dialogs/sorgdlg.h"
#include "persist/endian.h"
#include "persist/servfiles.h"
#include "photometry/catalogue.h"
#include "photometry/catalogue_store.h"
#include "platform/keyboard.h"
#include "shell/alerts.h"
#include "shell/appinfo.h"
#include "shell/navdialogs.h"
#include "support/paths.h"
#include "support/prefs.h"
#include "support/strings.h"
#include "support/textfile.h"
#include "support/unicode.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

std::vector<uint8_t> SorgPic;

namespace {

// Header bytes of a picture file that are no picture data.
constexpr long kPictHeaderBytes = 512;
// Largest picture file read for a luminaire.
constexpr long kPictMaxBytes = 32L << 20;

struct FileCloser {
    void operator()(std::FILE *f) const { std::fclose(f); }
};

// A record's stored fields as a luminaire record (no candela table), and back.
SORG fieldsOf(const CatalogueRecord &r) {
    SORG s{};
    std::memcpy(&s, r.data(), kSorgStoredSize);
    return s;
}
void storeFields(const SORG &s, CatalogueRecord *r) {
    std::memcpy(r->data(), &s, kSorgStoredSize);
}

} // namespace

bool SorgMgr_HostOrderCatalogue(const char *path) {
    int32_t recordSize = 0;
    if (path == nullptr || path[0] == '\0') return false;
    if (CheckSorgCatalogResFork(path, &recordSize) <= 0) return false;
    return ByteOrderOpnfile == ByteOrderCurrent;
}

void SorgMgr_CatNew() {
    std::string file;
    if (Nav_SMnew(&file) != 1) return;
    if (SorgCat_Create(file.c_str()) != noErr) {
        SysBeep();
        return;
    }
    std::string relative;
    if (SorgDlg_RelativeToLibrary(file, kDirSorg, &relative) != LibraryChoice::Chosen) {
        // The file is written but lies outside the folder catalogues are used from: the user is
        // told so, and where it would have to go, rather than left with a file that nothing uses.
        NoteAlertKeyParams("SMMesg21", {file, MacRomanToUtf8(MainDirC) + MacRomanToUtf8(SorgDirC)});
        return;
    }
    SorgDlg_RememberCatalogue(relative.c_str());
    const std::string path = SorgCat_Path(relative.c_str());
    CopyTextField(FileIllum, path.c_str(), sizeof FileIllum);
    CopyTextField(smSorg.CATname, relative.c_str(), sizeof smSorg.CATname);
    ListDB_Free();
    if (sorgmgrWind != nullptr) {
        SorgMgr_InitDBControl(sorgmgrWind);
        platform::setControlText(sorgmgrWind, platform::controlID("catn", 30), MacRomanToUtf8(relative));
    }
}

int32_t SorgMgr_CatMerge(const char *other) {
    int32_t recordSize = 0;
    if (CheckSorgCatalogResFork(other, &recordSize) <= 0) return 1;
    if (ByteOrderOpnfile != ByteOrderCurrent) {
        StopAlertKey("Error16");
        return 1;
    }
    std::vector<CatalogueRecord> records;
    if (SorgCat_ReadAll(other, &records) != noErr) {
        SysBeep();
        return 1;
    }
    char catalogue[kPrefValueSize] = "";
    (void)GetPrefString("F_sgnam", catalogue, sizeof catalogue);
    SorgCatBatch batch;
    if (batch.Open(FileIllum) != noErr) {
        SysBeep();
        return 1;
    }
    postoN = uniqueN = 0;
    for (const CatalogueRecord &r : records) {
        SORG s = fieldsOf(r);
        s.CAND = smSorg.CAND;
        s.rgn = smSorg.rgn;
        std::memcpy(&smSorg, &s, kSorgStoredSize);
        for (int c = 0; c < kCandPlanes; ++c)
            std::memcpy(Sorg_Row(&smSorg, c), r.data() + kSorgStoredSize + c * kCandRowBytes, kCandRowBytes);
        CopyTextField(smSorg.CATname, catalogue, sizeof smSorg.CATname);
        // A record whose numbers no luminaire can have is not carried over.
        if (!Sorg_CheckPhotometry(&smSorg)) continue;
        if (batch.Add(&smSorg, 1) != noErr) break;
        if ((platform::heldKeys() & platform::kHeldEsc) != 0) break;
    }
    if (batch.Commit() != noErr) SysBeep();
    return 1;
}

namespace {

// Rewrites the current catalogue with change applied to the fields of every record, when it is a
// host-order catalogue; a catalogue that cannot be read or written beeps.
template <typename Change>
void rewriteEveryRecord(Change change) {
    if (!SorgMgr_HostOrderCatalogue(FileIllum)) return;
    std::vector<CatalogueRecord> records;
    if (SorgCat_ReadAll(FileIllum, &records) != noErr) {
        SysBeep();
        return;
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        SORG s = fieldsOf(records[i]);
        change(static_cast<int32_t>(i), &s);
        storeFields(s, &records[i]);
    }
    if (SorgCat_WriteAll(FileIllum, records) != noErr) SysBeep();
}

} // namespace

void SorgMgr_CatTraslate2ASCII() {
    rewriteEveryRecord([](int32_t i, SORG *s) {
        for (char *field : {s->model, s->Lplug, s->Lmodel})
            ctraslate2ASCII(field, sizeof s->model);
        if (i < ListDB_items && static_cast<std::size_t>(i) < ListDB_name.size())
            ListDB_name[static_cast<std::size_t>(i)] = std::string(s->model, strnlen(s->model, sizeof s->model));
    });
    if (sorgmgrWind == nullptr) return;
    if (ListDB_active > ListDB_items) ListDB_active = 1;
    SorgMgr_InitDBControl(sorgmgrWind);
}

void SorgMgr_CatAddExtensionJPG() {
    rewriteEveryRecord([](int32_t, SORG *s) {
        const std::size_t len = strnlen(s->PICname, sizeof s->PICname);
        // An empty name stays empty; a name without room for the extension stays as it is.
        if (len == 0 || std::memchr(s->PICname, '.', len) != nullptr) return;
        if (len + 4 > sizeof s->PICname - 1) return;
        std::memcpy(s->PICname + len, ".jpg", 5);
    });
}

void GetSorgPICT(const char *picName) {
    SorgPic.clear();
    if (picName == nullptr || picName[0] == '\0' || !Sorg_LibraryNameOK(picName)) return;
    std::unique_ptr<std::FILE, FileCloser> f;
    for (bool asked = false;; asked = true) {
        const std::string rel = std::string(SorgDirC) + PICT_SorgLibC + picName;
        const std::string path = PosixPathInFolder(MainDirC, rel.c_str());
        f.reset(path.empty() ? nullptr : OpenRegularFile(path.c_str()));
        if (f || asked || AssignDIR(kDirSorgPictures) != 1) break;
    }
    if (!f || std::fseek(f.get(), 0, SEEK_END) != 0) return;
    const long size = std::ftell(f.get());
    if (size <= kPictHeaderBytes || size > kPictMaxBytes) return;
    if (std::fseek(f.get(), kPictHeaderBytes, SEEK_SET) != 0) return;
    try {
        std::vector<uint8_t> bytes(static_cast<std::size_t>(size - kPictHeaderBytes));
        if (std::fread(bytes.data(), 1, bytes.size(), f.get()) == bytes.size()) SorgPic = std::move(bytes);
    } catch (const std::bad_alloc &) {
        SorgPic.clear();
    }
}
