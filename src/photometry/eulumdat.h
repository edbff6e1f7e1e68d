// The EULUMDAT photometric file reader (".ldt", ".eld", ".elx"). A file is a fixed sequence of
// lines, one value or text per line; the reader fills one EulumdatRecord as the file gives it.
// Converting the record into a luminaire record is EULUM2Sorg (photconv.h).
//
// Every count, angle and value is checked before it is used; a damaged file fails the read with
// the record emptied and the reason in PhotLastAlert (photalert.h).
#pragma once

#include "photometry/phottext.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Limits on what a file may declare.
inline constexpr int32_t kEdMaxAngles = 3601;    // C-planes or gamma angles
inline constexpr int32_t kEdMaxValues = 1 << 20; // stored intensities
inline constexpr int32_t kEdMaxLampSets = 100;
inline constexpr int kEdDirectRatios = 10;
// The largest lamp flux a lamp set may give, lm (the flux is kept as a 32-bit whole number).
inline constexpr double kEdMaxLampFlux = 2.0e9;

struct EulumdatLampSet {
    int32_t nLamps = 1;       // at least 1
    int32_t absolute = 0;     // 1 when the file gave a negative lamp count (absolute photometry)
    char type[256] = {};      // lamp type, at most 24 characters
    double flux = 0;          // lumens of all lamps of the set, as written (kSorgMinLampFlux at least)
    char colour[256] = {};    // colour appearance, at most 16 characters
    char rendering[256] = {}; // colour rendering, at most 6 characters
    float watts = 0;          // including ballast
    float directRatios[kEdDirectRatios] = {}; // room indexes 0.6 ... 5 (first set only)
};

struct EulumdatRecord {
    char company[256] = {};
    int32_t Ityp = 0; // type indicator 1..3
    int32_t Isym = 0; // symmetry indicator 0..4
    int32_t Mc = 0;   // C-planes; after reading, the planes stored (Isym 1 keeps the declared count)
    float Dc = 0;     // distance between C-planes, degrees
    int32_t Ng = 0;   // intensities per C-plane
    float Dg = 0;     // distance between gamma angles, degrees
    char reportNumber[256] = {};
    char lumName[256] = {};
    char lumNumber[256] = {};
    char filePath[256] = {};
    char dateUser[256] = {};
    float lumLength = 0, lumWidth = 0, lumHeight = 0; // millimetres
    float areaLength = 0, areaWidth = 0;              // luminous area, millimetres
    float areaHeight[4] = {};                         // at C0, C90, C180, C270
    float downward = 0;                               // downward flux fraction, percent
    float lor = 0;                                    // light output ratio, percent
    float convFactor = 0;                             // factor for the intensities
    float tilt = 0;                                   // tilt during measurement, degrees
    int32_t nSets = 0;                                // lamp sets in the file
    std::vector<EulumdatLampSet> sets;                // nSets entries (one empty entry when nSets is 0)
    int32_t McFile = 0;                     // C-planes the file declares; cAngles holds McFile + 1 values
    std::vector<float> cAngles;             // the last entry is the first + 360 (the circle closes)
    std::vector<float> gAngles;             // Ng values
    int32_t firstPlane = 0;                 // index into cAngles of the first stored plane
    int32_t lastPlane = 0;                  // and of the last
    std::vector<std::vector<float>> intens; // stored planes in file order, Ng values each, cd/klm
};

// The program's one EULUMDAT record; the reader's failure paths empty it.
extern EulumdatRecord EDData;
// Path of the file being read, named in the alerts.
extern char fileName[256];

// Alert flag: 0 silent (the failure only recorded in PhotLastAlert), anything else shows the
// reader's alert: the end of the file, a read error or a value out of range ("SMErr6").
[[nodiscard]] int ED_ReadFile(const char *path, EulumdatRecord *rec, int alert);
// The next line, trimmed; an empty line reads as "0". nullptr at the end of the file.
char *ED_GetLine(char *buf, PhotText *in, int alert);
// Empties the texts and releases the lamp sets, angle lists and intensities.
void ED_Flush(EulumdatRecord *rec);
// Empties EDData and records the out-of-memory alert (flag not 0) or the invalid-file alert.
void ED_AllocErr(int flag);

// The lamp-set choice: given the lamp type texts of the sets, returns the chosen set counted
// from 1, or 0 when the user cancelled. The dialog installs itself here; without one the first
// set is taken.
using BulbChooser = std::function<int(int count, const std::vector<std::string> &types)>;
extern BulbChooser SorgMgr_BulbChooser;
int SorgMgr_BulbDlg(int count, const std::vector<std::string> &types);

// Resets the module's state (tests).
void ED_Reset();
