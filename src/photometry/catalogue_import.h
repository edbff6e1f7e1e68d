// Photometric files into the catalogue manager: the single import of one file into a luminaire
// record (IES, TM14, EULUMDAT by its name, or by trying the readers in turn), the folder import
// that converts every photometric file of a folder into a new record of a catalogue (one record
// per lamp set of a EULUMDAT file), and the rotation applied to imported luminaires.
#pragma once

#include "photometry/sorg.h"
#include "platform/qdtypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Four-character kinds of a file being loaded.
inline constexpr uint32_t kLoadIES = 0x49455320;     // 'IES '
inline constexpr uint32_t kLoadTM14 = 0x544D3134;    // 'TM14'
inline constexpr uint32_t kLoadLDT = 0x4C445420;     // 'LDT '
inline constexpr uint32_t kLoadPICT = 0x50494354;    // 'PICT'
inline constexpr uint32_t kLoadDXF = 0x44584620;     // 'DXF '
inline constexpr uint32_t kLoadSORG = 0x534F5247;    // 'SORG'
inline constexpr uint32_t kLoadUnknown = 0x3F3F3F3F; // '????'

// Naming options of the folder import (1 maker, 2 number, 4 name, 8 lamp type); 15 at start.
extern int32_t ImportDir_flag;
// Rotation of the folder import in degrees, -180..180 in steps of 10; 0 at start.
extern float ImportDir_rot;

// The kind by the file's name (suffix compared in lower case: ".ies", ".tml", ".ldt" ".eld"
// ".elx", ".pct" ".pict" ".pic", ".dxf"), then by its type code: 'SORG' and 'PICT' win over the
// name. kLoadUnknown for anything else.
uint32_t SorgMgr_ImportKind(const char *path, uint32_t typeCode);

// Loads one photometric file into s by its kind (SorgMgr_ImportKind, kept in fType2load; an unknown kind
// tries the IES, TM14 and EULUMDAT readers in turn). A EULUMDAT file with several lamp sets asks
// SorgMgr_BulbDlg for one; a cancelled choice converts nothing but still gives kLoadLDT. The file
// is only read, never changed (its line ends are taken as they are, in memory), and the readers
// show no alert: the caller reports the one reason *error gives. On success the picture name is
// emptied. A picture or
// drawing of a photometric diagram is digitised into s's candela table alone (photometry/digitise.h)
// and the luminaire takes the file's name. When every reader refused a file the reason is that of
// the reader its name calls for (all three for a name that calls for none). Returns the kind imported
// (kLoadIES, kLoadTM14, kLoadLDT, kLoadPICT, kLoadDXF), or 0 when no reader accepted the file, the file is no
// photometric file, or its numbers are not possible; s is then unchanged and *error (when given) says why.
uint32_t SorgMgr_ImportFile(const char *path, uint32_t typeCode, SORG *s, std::string *error = nullptr);

// Turns the candela table by whole 10-degree steps: one kEditTurnStepBack for each of 0, 10 ...
// 170 that angle exceeds, one kEditTurnStepForward for each of 0, -10 ... -170 it lies below.
void CycleSorgRotation(SORG *s, float angle);

// What a folder import did.
struct ImportDirResult {
    int32_t items = 0;    // entries of the folder (files and folders, one level)
    int32_t imported = 0; // luminaires stored
    bool cancelled = false;
    // Files that no reader accepted, each with the reason.
    std::vector<std::pair<std::string, std::string>> failed;
    // Luminaires whose name was longer than a record keeps: the file and the name kept (Mac OS
    // Roman), which lacks the end of the name.
    std::vector<std::pair<std::string, std::string>> cutNames;
    // Luminaires whose name was built without texts of the file that would have made it too long
    // (photconv.h): the file, the name kept and the texts left out (Mac OS Roman).
    struct ShortName {
        std::string file, name;
        std::vector<std::string> leftOut;
    };
    std::vector<ShortName> shortNames;
};

// Called after every entry of the folder with the number done and the total; false cancels (what
// was converted so far is still stored).
using ImportProgress = std::function<bool(int32_t done, int32_t total)>;

// Converts every photometric file of folder (one level, in name order; folders and hidden files
// skipped) with the naming options flags into records appended to the catalogue at catPath
// (numbered names for names already present), each turned by rotation degrees and given the
// catalogue name catName; a record without a name takes its file's name. The catalogue is
// rewritten once, at the end. A file no reader accepts is listed in result->failed and the others
// are imported. The last luminaire converted goes into *last when given. noErr; fnfErr when the
// folder cannot be listed; 1 when catPath is no accepted catalogue; otherwise the status of the
// catalogue's rewrite (the catalogue then unchanged, result->imported 0).
[[nodiscard]] OSErr SorgMgr_ImportDir(const char *folder, const char *catPath, const char *catName,
                                      int32_t flags, float rotation, ImportDirResult *result,
                                      const ImportProgress &progress = {}, SORG *last = nullptr);
