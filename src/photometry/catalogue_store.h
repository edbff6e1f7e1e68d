// Writing binary luminaire catalogues: storing one luminaire into a catalogue (in name order,
// replacing the record of the same name or appending it under a numbered name), removing records,
// and batches of stores that rewrite the file once.
//
// Every rewrite reads the whole catalogue (records converted to the host's order, texts made
// zero-terminated), changes it in memory and writes the complete new version to a temporary file
// of its own beside the catalogue (support/savefile), which replaces the catalogue by one rename
// only once all of it is written. A failure or a crash at any point leaves the old catalogue as
// it was. The rewritten catalogue is always at the current version, in the host's byte order.
#pragma once

#include "photometry/catalogue.h"
#include "photometry/sorg.h"
#include "platform/qdtypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Complete path of the current catalogue of the catalogue manager ('/' separators).
extern char FileIllum[256];
// In-memory size of a luminaire record as the last header check reported it: 1200 for an
// accepted catalogue, 256 when it was refused; 1200 again after every successful rewrite.
extern int32_t SorgLen;
// Numbered names in append mode: the index of the record against whose name the last appended
// luminaire collided, and the running number of the suffix given there. Batch callers set both
// to 0 before their first store.
extern int32_t postoN;
extern int32_t uniqueN;
// The catalogue manager's working luminaire (initialised by its owner with Sorg_Init).
extern SORG smSorg;

// Longest luminaire name (the 64-byte field with its terminating zero).
inline constexpr std::size_t kSorgNameMax = sizeof(SORG::model) - 1;

// One catalogue record in memory: kCatalogueRecordSize bytes in the host's order, texts
// zero-terminated.
using CatalogueRecord = std::vector<unsigned char>;

// Every whole record of the catalogue at path, converted. noErr; 1 when the file is no accepted
// catalogue (nothing read); ioErr when a read fails before the end of the file; memFullErr.
// Sets SorgLen as the header check reports it.
[[nodiscard]] OSErr SorgCat_ReadAll(const char *path, std::vector<CatalogueRecord> *records);

// Places s among the records (sorted by name, bytewise) as a store does: before the first record
// whose name is not smaller. append 0 replaces every record of the same name; append 1 never
// replaces but gives a colliding name the next suffix "_01", "_02" ... (postoN, uniqueN), the
// name shortened first where name and suffix would not fit its 63 characters. s's model holds
// the name stored. The stored copy has every text field terminated within its bytes, and picture,
// model and catalogue names that would lead outside their folders emptied. false when s has no
// candela table or memory runs out (records unchanged).
bool SorgCat_Place(std::vector<CatalogueRecord> *records, SORG *s, int append);

// Writes a complete catalogue (a fresh header and the records) to path through a temporary file
// and one rename. noErr or the status of the failure (support/savefile); the old file is whole
// on every failure. Sets SorgLen to 1200 on success.
[[nodiscard]] OSErr SorgCat_WriteAll(const char *path, const std::vector<CatalogueRecord> &records);

// Creates an empty catalogue (its header only) at path, replacing any file there.
[[nodiscard]] OSErr SorgCat_Create(const char *path);

// Stores s into the catalogue at path (read, place, write). noErr; paramErr when s's name is
// empty or longer than 63 characters, or s has no candela table; 1 when path is no accepted
// catalogue; otherwise the read or write status, the catalogue unchanged.
[[nodiscard]] OSErr SorgMgr_SaveRecord(const char *path, SORG *s, int append);

// Removes the records of the given rows (counted from 1) from the catalogue at path. Rows outside
// the catalogue are ignored. noErr, 1 when path is no accepted catalogue, or the status of the
// failure (catalogue unchanged).
[[nodiscard]] OSErr SorgMgr_DeleteRecords(const char *path, const std::vector<int32_t> &rows);

// Reads the manager window's fields back into smSorg before a store from the window; false when
// the typed name is not valid (the window has shown why). Installed by the window.
extern std::function<bool()> SorgMgr_ReadWindow;

// Stores smSorg into the current catalogue FileIllum (fromWindow: first SorgMgr_ReadWindow) and
// rebuilds the catalogue name list with smSorg's row active. The status of SorgMgr_SaveRecord.
OSErr SorgMgr_Save(int fromWindow, int append);

// Removes the selected rows (from 1) of the current catalogue and rebuilds the name list, its
// active row the last selected row or the new last row when that one is gone.
OSErr SorgMgr_Delete(const std::vector<int32_t> &selectedRows);

// Several stores into one catalogue with one rewrite: Open reads it, Add places each luminaire
// exactly as SorgMgr_SaveRecord would (the same names and order as one store after the other),
// Commit writes the result once.
class SorgCatBatch {
public:
    // noErr or the status of SorgCat_ReadAll.
    [[nodiscard]] OSErr Open(const char *path);
    // A catalogue not there yet, begun empty: Commit creates it at path once anything was added,
    // and writes nothing otherwise.
    void Begin(const char *path);
    // The status SorgMgr_SaveRecord would give for s (paramErr, memFullErr or noErr).
    [[nodiscard]] OSErr Add(SORG *s, int append);
    // Writes the catalogue when anything was added. noErr or the status of SorgCat_WriteAll.
    [[nodiscard]] OSErr Commit();
    int32_t Count() const { return static_cast<int32_t>(records_.size()); }

private:
    std::string path_;
    std::vector<CatalogueRecord> records_;
    bool changed_ = false;
};

// ---- Test hook ----

// Called after the new catalogue is completely written to its temporary file and before it
// replaces the old one (a test ends the process here to stand for a crash).
extern std::function<void()> SorgCat_BeforeReplace;
