// Writing a photometric file in the keyword form of IESNA LM-63-1995: the header texts, TILT=NONE,
// the two number lines, the vertical and horizontal angles and the candela values (type C, metres),
// every line ended by a carriage return and a line feed. The remark lines are under the user
// keyword [_REM]; a full set of horizontal angles closes at 360 degrees with the 0 degree plane
// repeated, as the standard ends it.
//
// The values come from one of two sources:
//  - luminaire mode: the candela table of one luminaire record (36 C-planes of 181 gamma angles);
//  - goniometer mode: the results of the last calculation on the project's measuring objects, each
//    of which is one C-plane whose mini-faces are the detectors of successive gamma angles.
// In both modes a luminaire record supplies the header texts and the lamp flux. The candela
// multiplier is the flux of all its lamps in kilolumens, so a reader that divides by the lamps'
// flux gets back the table in candela per 1000 lamp lumens.
//
// A luminaire read from an IES file can be written with the keyword lines of that file in place
// of the header texts of its record (its test, maker, catalogue numbers, description and lamps as
// the file gave them), so that the file read back names the luminaire and its lamp as the first
// did.
#pragma once

#include "photometry/ies.h"
#include "photometry/sorg.h"
#include "platform/qdtypes.h"

#include <cstddef>
#include <string>
#include <vector>

// Planes a luminaire's table is written with: C = 0, 10, ... 360, the last the first again.
inline constexpr int kIesPlanesWritten = kCandPlanes + 1;

// The text of the file in luminaire mode from s and its candela table. False with *error set when
// s has no table or its photometry is not possible (Sorg_CheckPhotometry).
// With keywords (the keyword lines of the file s was read from, IesRecord::keywords) the header
// holds those lines (IES_KeywordLines) instead of the record's texts.
[[nodiscard]] bool IES_LuminaireText(const SORG *s, std::string *text, std::string *error,
                                     const std::vector<IesKeyword> *keywords = nullptr);

// The text of the file in goniometer mode: the header from source, one plane per measuring object
// of the project (object type 32767) from the result grids. False with *error set when there are
// no results, no measuring object or more than 36, objects with different numbers of mini-faces or
// fewer than 2, or a result cell outside the grids.
[[nodiscard]] bool IES_GoniometerText(const SORG *source, std::string *text, std::string *error);

// The export of the current project: luminaire mode from the first selected luminaire when the
// luminaire selection is not empty, otherwise goniometer mode with luminaire 1 as the source
// (refused when the project has no luminaire). The file is written through the safe save (a
// temporary file renamed over path). noErr, or the status of the failure with *error in words.
OSErr IES_Export(const std::string &path, std::string *error);

// value right-aligned in width characters with decimals decimals, '.' as the decimal point; a
// value that is not finite is written as 0.
void IES_AppendFixed(std::string *out, double value, int decimals, std::size_t width);
// A number of a record as the file gives it back: value right-aligned in width characters with at
// least decimals decimals and as many more (up to kIesMostDecimals) as a reader needs to get the
// float the record holds, value x scale, back from it (the readers take a number as a float and
// multiply it by their unit's scale in floats: 100 for a size in metres that the record holds in
// cm). Where no text gives it back so (25.908 cm), as many as name value itself when read and scaled
// exactly ("0.25908"), which such a reader takes to within the float's last digit. '.' as the
// decimal point; a value that is not finite is written as 0.
inline constexpr int kIesMostDecimals = 12;
inline constexpr float kCmPerMetre = 100.0f;
void IES_AppendNumber(std::string *out, double value, int decimals, std::size_t width, float scale = 1.0f);
// A 64-byte text field of a luminaire record as plain ASCII on one line.
std::string IES_AsciiField(const char *field);
// The maker, catalogue number and luminaire name of s, taken back from its name: a record keeps
// no separate fields for them, and an imported luminaire's name joins them with " - " (maker,
// number, name, then perhaps the lamp). A last part equal to the record's lamp text (or, in a
// name cut at the field's end, with which the lamp text begins) is the lamp and left out, a name
// that is the lamp text alone too; of what remains,
// three or more parts give the maker, the number and the rest as the name, two parts the maker and the name,
// one part the name alone. Each as plain ASCII.
struct IesNameParts {
    std::string maker, number, label;
};
IesNameParts IES_NameParts(const SORG *s);

// Lines 1 to 12 of a file of nV vertical and nH horizontal angles from s: the keywords (the lamp
// line holding the record's lamp text), this program's lamp keywords when needed
// (IES_OwnLampLines), TILT=NONE and the two number lines, the first with the luminous opening
// (IES_OpeningOf). With keywords that are not empty, those keyword lines stand in place of the
// record's texts.
std::string IES_Header(const SORG *s, int nV, int nH, const std::vector<IesKeyword> *keywords = nullptr);

// The luminous opening of s as the file gives it, in metres: the width across the C0 plane (the
// record's y), the length along it (x) and the height, negative where the shape is round
// (Sorg_LuminousShape), so that the reader turns them back into a size of the same shape (the
// same size for every size the reader gives).
struct IesOpening {
    double width, length, height;
};
IesOpening IES_OpeningOf(const SORG *s);

// The keyword lines of this program's lamp keywords (ies.h) that s needs so that the file read
// back gives its lamp power and colour temperature: the power of one lamp when the input watts
// with a ballast factor of 1 give another, the colour temperature when the lamp text gives another.
// Empty when neither is needed.
std::string IES_OwnLampLines(const SORG *s);
// The keyword lines of a file written in the 1995 form from the keywords another file gave, each
// ended by CR LF: every keyword in its order with its value as written (control characters as
// blanks); a keyword the 1995 form does not define is written as a user keyword ([TESTLAB] as
// [_TESTLAB]); the form's required [TEST] and [MANUFAC] come first when the keywords lack them;
// the remarks this writer puts under [_REM] (of a file it wrote) are left to the writer.
std::string IES_KeywordLines(const std::vector<IesKeyword> &keywords);
// The candela table of s, plane by plane (kIesPlanesWritten planes, the 0 degree plane again at
// 360): values "%.1f" followed by two blanks, a line ended (CR LF) once it grows beyond 100
// characters and at the end of each plane; with trimBlank each line loses its last blank before
// the end.
void IES_AppendCandelaRows(std::string *t, const SORG *s, bool trimBlank);

// Writes text to path through the safe save. noErr, or the status with *error in words.
OSErr IES_WriteText(const std::string &path, const std::string &text, std::string *error);
