// Text catalogues (".txc"): luminaires of a binary catalogue as readable text and back. The file
// is the line "QRVLvers<TAB>version" (no line end of its own) followed by one readable luminaire
// block per luminaire (sorgtext.h), each starting with the carriage return that ends the line
// before it and ending with its line of '=' characters. The plain "list of sources" (".txt") holds
// one luminaire name per line, each followed by a carriage return.
#pragma once

#include "photometry/sorg.h"
#include "platform/qdtypes.h"
#include "support/readerror.h"

#include <cstdio>

#include <cstdint>
#include <string>
#include <vector>

// The export's two forms, by the file type the user chose.
inline constexpr uint32_t kTextCatalogueType = 0x54455843; // 'TEXC'
inline constexpr uint32_t kSourceListType = 0x54455854;    // 'TEXT'

// Writes the text form of the catalogue at catPath to outPath (through a temporary file and a
// rename). 'TEXC': the first line and the block of every record whose row (from 1) is in rows, in
// catalogue order, each naming the catalogue by its file name; a record that cannot be loaded is
// left out. 'TEXT': the name of every row of the catalogue name list (ListDB_name), selected or
// not. Any other type writes an empty file.
// noErr, memFullErr, or the status of the failed write (the old file at outPath then stays).
[[nodiscard]] OSErr SorgMgr_CatExportFile(const char *catPath, const std::vector<int32_t> &rows,
                                          const char *outPath, uint32_t type);

// What an import did.
struct TextImportResult {
    int32_t imported = 0;   // luminaires stored
    int32_t refused = 0;    // blocks cut short or holding numbers no luminaire can have
    ReadError firstRefusal; // why the first refused block was refused, with the file and its line
};

// One block of a text catalogue as its readers take it.
struct TextCatalogueBlock {
    OSErr status = noErr; // Sorg_TXTload's: noErr while more text follows, eofErr after the last
    bool found = false;   // false when only blank lines were left
    bool taken = false;   // a whole block whose values are a luminaire's
    ReadError refusal;    // when found and not taken: why, with file and line
};

// Reads the next block of the open text catalogue `file` (its name for messages) into the
// initialised record, number its place among the blocks (from 1). The block is read strictly,
// as a placed luminaire's (Sorg_TXTload: a value that is no number, or no possible one, a line
// with fewer or more values than its fields), then checked as a catalogue record
// (Sorg_CheckPhotometry); a refusal names the line of the fault, or the block's first line.
TextCatalogueBlock SorgCat_ReadTextBlock(std::FILE *f, const std::string &file, int32_t number, SORG *s);

// Adds every luminaire of the text catalogue file to the binary catalogue at catPath (append
// mode: a name already present gets the next suffix "_01" ...), with CATname set to catName;
// the catalogue is rewritten once. Each block starts from a fresh luminaire record. The last
// luminaire stored is copied into *last when given (its candela table too). noErr (the end of
// the file is no error); paramErr when the file does not begin with "QRVLvers"; 1 when catPath is
// no accepted catalogue; otherwise the read or write status, the catalogue unchanged.
[[nodiscard]] OSErr SorgMgr_CatImport(const char *file, const char *catPath, const char *catName,
                                      TextImportResult *result, SORG *last = nullptr);
