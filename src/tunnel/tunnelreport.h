// The tunnel report: the whole tunnel design (geometry, entrance with its veiling-luminance diagram,
// parameters, luminances, luminaire rows, installed luminaires and the table of lighting sections)
// as plain text for the clipboard and the headless command, or as RTF paragraphs in the styles of
// the project report, which includes it as its tunnel section. The printed report takes its rows
// from here too.
//
// Texts: every label is a strings-table text whose key is its Italian wording (the key is also
// the default text); the popups' item texts likewise. Values read from TDEF that index a table or
// a popup are checked first: an index that names no item prints "-", a section count outside
// 0..20 is held within it, so a damaged definition never reads outside a table.
//
// The report is written into a growing string: its length is whatever the design needs.
#pragma once

#include "tunnel/tbuild.h"
#include "tunnel/tdef.h"

#include <cstdint>
#include <string>

// Result of Tunnel_Copy when the working luminaire record cannot be set up.
inline constexpr int32_t kTunnelReportNoMemory = -108;

// Luminaire letters of the sections 0..20: an entry is either a letter "A".."U" (first byte above
// 64, then a zero) or, in its first byte, the number of an earlier section that uses the same
// luminaire (same catalogue text and row), then a zero.
using TunnelLetters = char[kTunnelSteps][2];
// Fills the table from TDEF's sections 0..stepCount; entries beyond stay as they were.
void FillUniqueSorg(TunnelLetters table);
void FillUniqueSorgOf(const TunnelDef &t, TunnelLetters table);
// The letter of section s: its own, or that of the section it refers to ('?' for a damaged table).
char TunnelSectionLetter(const TunnelLetters table, int s);
// The sections the report walks: stepCount held within 0..20.
int TunnelReportLastSection(const TunnelDef &t);

// Writes the tunnel report of TDEF into *text (emptied first): plain text (rtf 0: TAB between
// fields, CR at each line end, the program's 8-bit text, the title in the program's language) or
// RTF paragraphs (texts escaped, styles from the report's style table, the title in the report
// language). *length is set to the text's size. The luminaire of each section
// is read by load (default: the section's catalogue row from the catalogue folder). 0, or
// kTunnelReportNoMemory with the text empty and the length 0.
int32_t Tunnel_Copy(int16_t rtf, std::string *text, uint32_t *length);
int32_t Tunnel_Copy(int16_t rtf, std::string *text, uint32_t *length, const TunnelSorgLoader &load);

// The plain report in UTF-8 with LF line ends: what the clipboard and the text file get.
int32_t Tunnel_CopyUtf8(std::string *utf8, const TunnelSorgLoader &load = {});
// The tunnel dialog's copy command: the plain report replaces the clipboard's contents. 0, the
// result of Tunnel_Copy, or 1 when the clipboard could not take it.
int32_t Tunnel_CopyToClipboard();

// ---- Rows shared with the printed report ----

// The rows of the parameter and luminance tables.
enum class TunnelRow {
    RoadCondition,
    Pavement,
    Q0,
    Gradient,
    Speed,
    StoppingDistance,
    TransitionLength,
    UoRequired,
    UlRequired,
    Standard,
    MinSpacing,
    StepCount,
    ThresholdSteps,
    TransitionExponent,
    FirstStepExponent,
    Direction,
    Visibility,
    Place,
    LightingSystem,
    Qc,
    Lws,
    Latm,
    Lv,
    Lth,
    Lin,
    LtrEnd,
    Lseq,
};
// A row's label (without its TAB) and value, UTF-8. The place row's label holds the city in
// parentheses when one of the places file is chosen.
struct TunnelRowText {
    std::string label;
    std::string value;
};
TunnelRowText TunnelReport_Row(const TunnelDef &t, TunnelRow row);
// A label of the report by its key (the Italian text), localized, UTF-8.
std::string TunnelReport_Text(const char *key);
// Two decimals, the locale's decimal separator and thousands grouping; and the grouped whole part.
std::string TunnelReport_TF2(float v);
std::string TunnelReport_TF0(float v);
// A reflectance as the report prints it: multLum x 100 x the colour's luminance + 0.5, no decimals.
double TunnelReport_Reflectance(const CGDC &c);
// The rows-used column of a section: "1, 3, 4" (row numbers from 1), empty when none.
std::string TunnelReport_RowsUsed(const TunnelStep &s);
// Loads the luminaire of section s into an initialised record (by load, or the section's catalogue
// row from the catalogue folder); false when it cannot be loaded.
bool TunnelReport_LoadSorg(int s, const TunnelSorgLoader &load, SORG *into);
