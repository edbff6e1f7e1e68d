// The IES LM-63 (1986, 1991, 1995, 2002 and later) and CIBSE TM14 photometric file readers.
// A reader fills one IesRecord exactly as the file gives it: texts, lamp data, dimensions, the
// angle lists and the candela grid (the candela multiplier not applied). Converting the record
// into a luminaire record is IESNA2Sorg (photconv.h).
//
// Every count, angle and value is checked before it is used; a damaged file fails the read with
// the record emptied and the reason in PhotLastAlert (photalert.h).
#pragma once

#include "photometry/phottext.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// File formats of an IesRecord.
inline constexpr int32_t kIesFormat1986 = 0; // no format line
inline constexpr int32_t kIesFormat1991 = 1; // "IESNA91"
inline constexpr int32_t kIesFormat1995 = 2; // "IESNA:LM-63-1995" and every later keyword format
inline constexpr int32_t kIesFormatTM14 = 3; // "CIBSE/1"

// Photometric types.
inline constexpr int32_t kPhotTypeC = 1;
inline constexpr int32_t kPhotTypeB = 2;
inline constexpr int32_t kPhotTypeA = 3;

// Units of an IES file's sizes.
inline constexpr int32_t kIesUnitsFeet = 1;
inline constexpr int32_t kIesUnitsMetres = 2;

// Limits on what a file may declare: more angles than a 0.1-degree grid, or a grid larger than
// kIesMaxValues candela values, is taken for a damaged file.
inline constexpr int32_t kIesMaxAngles = 3601;
inline constexpr int32_t kIesMaxValues = 1 << 20;
inline constexpr int32_t kIesMaxTiltPairs = 3601;

// Naming options (bit set) for the texts the reader builds.
inline constexpr int32_t kNameMaker = 1;  // maker text
inline constexpr int32_t kNameNumber = 2; // catalogue number as the name
inline constexpr int32_t kNameLabel = 4;  // luminaire description appended to the name
inline constexpr int32_t kNameLamp = 8;   // lamp type (converters only)
// Every part in the name: maker, number, description and lamp type.
inline constexpr int32_t kEveryNamePart = kNameMaker | kNameNumber | kNameLabel | kNameLamp;

// A keyword line of a file's header as the file writes it: the keyword between the brackets
// (upper-cased, "MANUFAC", "_USER"), and the value after the closing bracket, its bytes as written
// (in the file's own encoding), without the blanks around it.
struct IesKeyword {
    std::string keyword;
    std::string value;
    bool operator==(const IesKeyword &) const = default;
};
// Keyword lines a record keeps; a file with more keeps its first ones.
inline constexpr std::size_t kIesMaxKeywords = 256;
// User keywords this program writes for what the standard has no place for, and reads back: the
// power of one lamp in watts (when the input watts do not give it, as with heavy control gear)
// and the lamp's colour temperature in kelvin (when the lamp text does not give it).
inline constexpr const char *kIesLampWattsKeyword = "_LAMPWATTS";
inline constexpr const char *kIesLampKelvinKeyword = "_LAMPKELVIN";
// The luminaire's whole name, written when the standard keywords joined as a reader joins them
// (maker - number - name - lamp) would name it otherwise, as a name that does not end with its
// lamp text ("... - T26 58W_01", numbered beside another of the same name). Read back in place of
// the joined keywords when the name is to hold every part.
inline constexpr const char *kIesNameKeyword = "_NAME";

struct IesRecord {
    char name[256] = {};     // luminaire name built from the keywords (TM14: the file's name, no folders)
    char maker[256] = {};    // maker text
    char version[64] = {};   // the file's format line as written (empty for 1986 files)
    int32_t format = 0;      // kIesFormat...
    int32_t lamps = 1;       // number of lamps, at least 1
    float lumensPerLamp = 1; // above 0
    int32_t absolute = 0;    // 1 when the file gave no lamp lumens (absolute photometry, -1)
    float multiplier = 1;    // candela multiplier, above 0 (TM14: the file's factor x 0.001)
    char lampText[256] = {};
    char tiltText[256] = {};  // what follows "TILT="
    int32_t lampGeometry = 0; // lamp-to-luminaire geometry of the tilt data
    int32_t nTilt = 0;        // tilt pair count
    std::vector<float> tiltAngles;
    std::vector<float> tiltFactors;
    char otherText[256] = {};
    int32_t unitsType = 0;                   // kIesUnitsFeet or kIesUnitsMetres
    float width = 0, length = 0, height = 0; // luminous opening, file units
    float ballastFactor = 1;
    float ballastLampFactor = 1; // ballast-lamp photometric factor (1 for 2002 and later)
    float inputWatts = 1;
    int32_t photoType = kPhotTypeC;
    int32_t nVert = 0;                    // vertical angle count
    int32_t nHoriz = 0;                   // horizontal angle count
    std::vector<float> vAngles;           // degrees, file order
    std::vector<float> hAngles;           // degrees, file order
    std::vector<std::vector<float>> cand; // [horizontal][vertical], as written in the file
    std::vector<IesKeyword> keywords;     // the header's keyword lines in file order (none for TM14)
};

// The program's one IES record; the readers' failure paths empty it.
extern IesRecord IEData;
// Path of the file being read, named in the end-of-file alert.
extern char file_name[256];

// Alert modes: negative = silent, 0 and above = report problems (recorded in PhotLastAlert).
[[nodiscard]] int IE_ReadFile(const char *path, IesRecord *rec, int alert, int naming);
[[nodiscard]] int TM_ReadFile(const char *path, IesRecord *rec, int alert);
// Reads a TILT block (geometry, pair count, angles, factors) from the text at its position.
[[nodiscard]] int IE_ReadTilt(IesRecord *rec, PhotText *in, int alert);
// The next useful line, trimmed (empty lines and lines starting with a non-ASCII byte skipped),
// or nullptr at the end of the file.
char *IE_GetLine(char *buf, int size, PhotText *in, int alert);
// Reads the items of format ("%d" int32_t*, "%f" float*, "%c" char*) from the value stream:
// separators are blanks, tabs, commas and line ends. 1 when every item was read.
[[nodiscard]] int IE_GetList(PhotText *in, int alert, const char *format, ...);
// Reads count numbers into dest. 1 when all were read (a count of 0 reads nothing).
[[nodiscard]] int IE_GetArray(PhotText *in, float *dest, int count, int alert);
// Empties the texts and releases every list.
void IE_Flush(IesRecord *rec);
// Empties IEData and reports the out-of-memory alert.
void IE_AllocErr();

// Resets the module's state (tests).
void IE_Reset();
