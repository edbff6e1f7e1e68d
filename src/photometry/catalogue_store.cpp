// Writing binary luminaire catalogues (see catalogue_store.h).
#include "photometry/catalogue_store.h"

#include "dialogs/listdb.h"
#include "persist/endian.h"
#include "support/savefile.h"
#include "support/strings.h"
#include "support/textfile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

char FileIllum[256] = "";
int32_t SorgLen = 1200;
int32_t postoN = 0;
int32_t uniqueN = 0;
SORG smSorg{};
std::function<bool()> SorgMgr_ReadWindow;
std::function<void()> SorgCat_BeforeReplace;

namespace {

constexpr int32_t kRecordSizeAccepted = 1200;

struct FileCloser {
    void operator()(std::FILE *f) const { std::fclose(f); }
};

// Bytewise comparison of two names held in 64-byte fields, as unsigned values.
int compareNames(const char *a, const char *b) {
    return std::strncmp(a, b, sizeof(SORG::model));
}

// The record's stored bytes and candela table as catalogue bytes (host order) into out, which
// holds kCatalogueRecordSize bytes.
void fillBytes(const SORG *s, unsigned char *out) {
    std::memcpy(out, s, kSorgStoredSize);
    for (int c = 0; c < kCandPlanes; ++c)
        std::memcpy(out + kSorgStoredSize + c * kCandRowBytes, Sorg_Row(s, c), kCandRowBytes);
}

// The name a record of the catalogue holds (terminated by the reader).
const char *recordName(const CatalogueRecord &r) {
    return reinterpret_cast<const char *>(r.data());
}

// A name that would lead outside its library folder is not stored.
void dropForeignNames(SORG *s) {
    for (char *name : {s->PICname, s->f3Dname, s->CATname})
        if (name[0] != '\0' && !Sorg_LibraryNameOK(name)) name[0] = '\0';
}

// Gives s's name the next numbered suffix for a collision with record pos.
void addSuffix(SORG *s, int32_t pos) {
    if (postoN != pos) {
        uniqueN = 0;
        postoN = pos;
    }
    ++uniqueN;
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "_%02ld", static_cast<long>(uniqueN));
    const std::size_t suffixLen = std::strlen(suffix);
    std::size_t len = strnlen(s->model, sizeof s->model);
    if (len + suffixLen > kSorgNameMax) len = kSorgNameMax - suffixLen;
    std::memcpy(s->model + len, suffix, suffixLen + 1);
}

bool nameValid(const SORG *s) {
    const std::size_t len = strnlen(s->model, sizeof s->model);
    return len > 0 && len <= kSorgNameMax;
}

// The status of SorgMgr_SaveRecord's checks of s.
// A record is stored only when the catalogue reader will take it back: one record it refuses
// makes it refuse the whole catalogue.
OSErr checkRecord(const SORG *s) {
    if (!nameValid(s)) return paramErr;
    for (int c = 0; c < kCandPlanes; ++c)
        if (!Sorg_Row(s, c)) return paramErr;
    return Sorg_CheckPhotometry(s) ? noErr : paramErr;
}

} // namespace

OSErr SorgCat_ReadAll(const char *path, std::vector<CatalogueRecord> *records) {
    records->clear();
    const int32_t version = CheckSorgCatalogResFork(path, &SorgLen);
    if (version == 0) return 1;
    std::unique_ptr<std::FILE, FileCloser> f(OpenRegularFile(path));
    if (!f || std::fseek(f.get(), static_cast<long>(kCatalogueHeaderSize), SEEK_SET) != 0) return ioErr;
    SORG scratch{};
    if (!Sorg_Init(&scratch)) return memFullErr;
    OSErr status = noErr;
    CatalogueRecord bytes(kCatalogueRecordSize);
    for (;;) {
        const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), f.get());
        if (got != bytes.size()) {
            // A trailing partial record is no record; any other failure keeps the old catalogue.
            if (!std::feof(f.get())) status = ioErr;
            break;
        }
        std::memcpy(&scratch, bytes.data(), kSorgStoredSize);
        for (int c = 0; c < kCandPlanes; ++c)
            std::memcpy(Sorg_Row(&scratch, c), bytes.data() + kSorgStoredSize + c * kCandRowBytes,
                        kCandRowBytes);
        SorgCat_RecordToHost(&scratch, version);
        try {
            CatalogueRecord converted(kCatalogueRecordSize);
            fillBytes(&scratch, converted.data());
            records->push_back(std::move(converted));
        } catch (const std::bad_alloc &) {
            status = memFullErr;
            break;
        }
    }
    Sorg_Flush(&scratch);
    if (status != noErr) records->clear();
    return status;
}

bool SorgCat_Place(std::vector<CatalogueRecord> *records, SORG *s, int append) {
    for (int c = 0; c < kCandPlanes; ++c)
        if (!Sorg_Row(s, c)) return false;
    SorgCat_TerminateTexts(s);
    // Everything the placing needs is had first, so that no failure can leave half a catalogue.
    std::vector<CatalogueRecord> out;
    CatalogueRecord bytes;
    try {
        out.reserve(records->size() + 1);
        bytes.assign(kCatalogueRecordSize, 0);
    } catch (const std::bad_alloc &) {
        return false;
    }
    bool pending = true;
    int32_t pos = 0;
    std::size_t at = records->size(); // where s goes among the records kept
    for (CatalogueRecord &r : *records) {
        int c = compareNames(recordName(r), s->model);
        // A suffixed name may meet the record's own name again (a name cut to make room for the
        // suffix): the next number then, so that no record is ever dropped in append mode.
        while (c == 0 && append) {
            addSuffix(s, pos);
            c = compareNames(recordName(r), s->model);
        }
        if (c >= 0 && pending) {
            at = out.size();
            pending = false;
        }
        if (c != 0) {
            out.push_back(std::move(r));
            ++pos;
        }
    }
    if (pending) at = out.size();
    SORG stored = *s;
    dropForeignNames(&stored);
    fillBytes(&stored, bytes.data());
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), std::move(bytes));
    *records = std::move(out);
    return true;
}

OSErr SorgCat_WriteAll(const char *path, const std::vector<CatalogueRecord> &records) {
    std::string target;
    OSErr status = SaveFile_Target(path ? path : "", &target);
    if (status != noErr) return status;
    // Memory that runs out is this save's failure like any other: no temporary file left, the
    // catalogue as it was.
    try {
        SaveFileScope save(target);
        std::FILE *f = save.file();
        if (!f) return save.status();
        uint8_t header[kCatalogueHeaderSize];
        SorgMgr_SaveHeader(header);
        // A failed write says why (a full disk is "no space left", as every other writer says it).
        if (std::fwrite(header, 1, sizeof header, f) != sizeof header) status = SaveFile_StatusOfErrno(errno);
        for (const CatalogueRecord &r : records) {
            if (status != noErr) break;
            if (std::fwrite(r.data(), 1, r.size(), f) != r.size()) status = SaveFile_StatusOfErrno(errno);
        }
        if (status == noErr && SorgCat_BeforeReplace) SorgCat_BeforeReplace();
        status = save.commit(status);
    } catch (const std::bad_alloc &) {
        return memFullErr;
    }
    if (status == noErr) SorgLen = kRecordSizeAccepted;
    return status;
}

OSErr SorgCat_Create(const char *path) {
    return SorgCat_WriteAll(path, {});
}

OSErr SorgMgr_SaveRecord(const char *path, SORG *s, int append) {
    SorgCatBatch batch;
    OSErr status = batch.Open(path);
    if (status == noErr) status = batch.Add(s, append);
    if (status == noErr) status = batch.Commit();
    return status;
}

OSErr SorgMgr_DeleteRecords(const char *path, const std::vector<int32_t> &rows) {
    std::vector<CatalogueRecord> records;
    const OSErr status = SorgCat_ReadAll(path, &records);
    if (status != noErr) return status;
    std::vector<bool> drop(records.size(), false);
    for (int32_t row : rows)
        if (row >= 1 && static_cast<std::size_t>(row) <= records.size())
            drop[static_cast<std::size_t>(row - 1)] = true;
    std::vector<CatalogueRecord> kept;
    for (std::size_t i = 0; i < records.size(); ++i)
        if (!drop[i]) kept.push_back(std::move(records[i]));
    return SorgCat_WriteAll(path, kept);
}

OSErr SorgMgr_Save(int fromWindow, int append) {
    if (fromWindow && SorgMgr_ReadWindow && !SorgMgr_ReadWindow()) return paramErr;
    const OSErr status = SorgMgr_SaveRecord(FileIllum, &smSorg, append);
    if (status == 1) return status; // no catalogue: nothing happens
    char model[sizeof smSorg.model + 1] = {};
    std::memcpy(model, smSorg.model, sizeof smSorg.model);
    (void)SorgCat_BuildList(FileIllum, model);
    return status;
}

OSErr SorgMgr_Delete(const std::vector<int32_t> &selectedRows) {
    if (ListDB_items == 0) return noErr;
    int32_t last = 1;
    for (int32_t row : selectedRows)
        if (row >= 1 && row <= ListDB_items) last = std::max(last, row);
    const OSErr status = SorgMgr_DeleteRecords(FileIllum, selectedRows);
    if (status == 1) return status;
    if (SorgCat_BuildList(FileIllum, nullptr) == noErr) ListDB_active = std::min(last, ListDB_items);
    return status;
}

OSErr SorgCatBatch::Open(const char *path) {
    path_ = path ? path : "";
    changed_ = false;
    return SorgCat_ReadAll(path_.c_str(), &records_);
}

void SorgCatBatch::Begin(const char *path) {
    path_ = path ? path : "";
    changed_ = false;
    records_.clear();
}

OSErr SorgCatBatch::Add(SORG *s, int append) {
    const OSErr status = checkRecord(s);
    if (status != noErr) return status;
    if (!SorgCat_Place(&records_, s, append)) return memFullErr;
    changed_ = true;
    return noErr;
}

OSErr SorgCatBatch::Commit() {
    if (!changed_) return noErr;
    const OSErr status = SorgCat_WriteAll(path_.c_str(), records_);
    if (status == noErr) changed_ = false;
    return status;
}
