// Reading of binary luminaire catalogues (".srg"): the header check, loading record n into a
// luminaire record (byte-order conversion and the upgrade of older catalogue versions), the list
// of luminaire names that the catalogue lists show, and two helpers that take luminaire names
// apart. A catalogue is a 256-byte header (byte 0 = 1, byte 1 the catalogue version, byte 2 the
// writer's byte order) followed by records of 27256 bytes: the 1192 stored bytes of a SORG, then
// its 36 candela rows of 181 floats, in the writer's byte order.
//
// Catalogue files are hostile input: a record is read whole into scratch memory before anything
// reaches the caller's record, text fields always come out terminated, and catalogue names are
// only accepted as paths inside the luminaire library folder.
#pragma once

#include "photometry/sorg.h"
#include "platform/qdtypes.h"
#include "support/readerror.h"

#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr std::size_t kCatalogueHeaderSize = 256;
inline constexpr std::size_t kCatalogueRecordSize = kSorgStoredSize + kCandPlanes * kCandRowBytes; // 27256
inline constexpr int kCatalogueOldestVersion = 25;     // big-endian whatever the header says
inline constexpr int kCatalogueTerminatedVersion = 27; // from here on texts are NUL-terminated
inline constexpr int32_t kDataBrowserPropertyNotSupported = -4979;
// Sorg_Load's result for a record whose numbers no luminaire can have (Sorg_CheckPhotometry: not
// finite, a lamp count or lamp flux out of range, a negative or huge intensity).
inline constexpr OSErr kCatalogueDamagedRecord = 2;

// Checks the header of the catalogue file at path. Returns the catalogue version when the file is
// an accepted catalogue (version 25 up to the format level, a known byte order) and sets
// *recordSize to 1200; otherwise returns 0 and sets *recordSize to 256. Sets ByteOrderOpnfile
// from the header of a catalogue file.
[[nodiscard]] int32_t CheckSorgCatalogResFork(const char *path, int32_t *recordSize);

// The 256-byte header of a catalogue written now: byte 0 = 1, byte 1 the catalogue version (byte 3
// of VERSION), byte 2 the low byte of ByteOrderCurrent, the rest '-'.
void SorgMgr_SaveHeader(uint8_t header[kCatalogueHeaderSize]);

// A record just read from a catalogue of the given version, its bytes and candela table in the
// file's order (ByteOrderOpnfile), brought to the host's order: length-prefixed texts of versions
// 25 and 26 become zero-terminated with '/' for ':' in the three file names, and every text field
// ends with a zero within its bytes whatever the file held.
void SorgCat_RecordToHost(SORG *s, int32_t version);
// Ends each of the six text fields with a zero within its bytes.
void SorgCat_TerminateTexts(SORG *s);

// Why a binary catalogue of size bytes cannot be read whole: its header and records end at a
// record's end, else it was cut short ("it is cut short: ..."); empty when it is whole.
std::string SorgCat_CutShort(long long size);

// Why the accepted catalogue at path cannot be taken as sound, empty when it can: it is cut short
// (SorgCat_CutShort), or one of its records holds no luminaire (numbers no luminaire can have, as
// Sorg_Load refuses them: a record of zeros or of random bytes appended to a catalogue), named by
// its row from 1 and the byte where it begins; or it cannot be read. The commands that read a
// catalogue whole, or rewrite it, refuse it then rather than list or carry the damage.
std::string SorgCat_Damage(const char *path);

// Reads record index (from 0) of the catalogue named catname into an initialised record.
// Returns noErr; 1 when the catalogue cannot be found or opened, is not an accepted catalogue or
// its name leads outside the library folder; paramErr for a negative index or a record without
// its candela table; eofErr when the index is beyond the last whole record (the records before
// a cut stay readable; the command line refuses a cut catalogue whole, SorgCat_CutShort); ioErr on a read
// failure; kCatalogueDamagedRecord when the record's numbers are not possible; memFullErr. On every result
// but noErr no stored byte or candela value of the record changes, except that its CATname becomes catname
// (or empty when the name was refused) and its shades and grid become 0. With error given, a
// refusal also says why there, naming the file and, for a record, the byte where it begins.
[[nodiscard]] OSErr Sorg_Load(const char *catname, int32_t index, SORG *s, ReadError *error = nullptr);

// The same, for a catalogue file given by its path (catname is what CATname becomes).
[[nodiscard]] OSErr Sorg_LoadFile(const char *path, const char *catname, int32_t index, SORG *s,
                                  ReadError *error = nullptr);

// Rebuilds the catalogue name list (ListDB_name, ListDB_items, ListDB_active) of the record's
// catalogue: its CATname when not empty (which is then remembered as the preference "F_sgnam"),
// else the catalogue the preference names. 0 on success; 1 when the file is not an accepted
// catalogue or memory runs out (the list is left as it was); else a read error.
[[nodiscard]] OSErr SorgCat_CFstrBuild(const SORG *s);
// The list of the catalogue file at path; ListDB_active becomes the item whose name equals model.
[[nodiscard]] OSErr SorgCat_BuildList(const char *path, const char *model);

// The list callback of every catalogue list. property 'item' gives the item number as text,
// 'name' the item's name; other properties give kDataBrowserPropertyNotSupported. Setting a value
// changes nothing and gives 0. An item outside the list gives paramErr.
int32_t SorgCat_DataCallback(int32_t item, uint32_t property, std::string *out, bool setValue);

// Dash-separated fields of a luminaire name (A - B - C - D): from after dash n1 (0 = the start)
// up to dash n2, without the one blank next to each dash. 0, or -1 (empty destination) when the
// name has fewer than n2 dashes or n2 < n1. dest holds destSize bytes.
int32_t Sorg_NameGetFields(const char *name, int32_t n1, int32_t n2, char *dest, std::size_t destSize);

// The name without its first parenthesised part "(a/b)" or "(a:b)", with a and b the numbers of
// that part (a of 0 read as 1). 0 when such a part was found, else -1 with a = b = 1 and the
// name copied.
int32_t Sorg_NameItemCount(const char *name, int32_t *a, int32_t *b, char *dest, std::size_t destSize);

// True when a name stored in a record (catalogue, picture or body model file name) is a relative
// path that stays inside its library folder: not empty, not absolute, no ".." component, no
// control character. ':' counts as a folder separator, as in older records.
bool Sorg_LibraryNameOK(const char *name);

// The UTF-8 path of the catalogue named catname (the library folder joined with the name and
// converted from Mac OS Roman, PosixPathInFolder), or an empty string when the name is refused by
// Sorg_LibraryNameOK.
std::string SorgCat_Path(const char *catname);
