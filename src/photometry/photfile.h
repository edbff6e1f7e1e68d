// Loading one photometric file of any supported kind (IES, TM14, EULUMDAT) into a luminaire
// record, by its extension and content, and the short text report of the headless command.
#pragma once

#include "photometry/ies.h"
#include "photometry/sorg.h"

#include <string>
#include <vector>

enum PhotFileKind : int {
    kPhotFileUnknown = 0,
    kPhotFileIES = 1,
    kPhotFileTM14 = 2,
    kPhotFileLDT = 3,
};

// The kind a file's name suggests (suffix compared in lower case): ".ies", ".tml", ".ldt",
// ".eld", ".elx"; kPhotFileUnknown otherwise.
PhotFileKind PhotFile_KindOfName(const char *path);

// The kind the start of a file shows, whatever its name: the IES keyword line (or a TILT line of
// NONE or INCLUDE among the first lines, as a 1986 file without keywords has it), TM14's
// "CIBSE/1", or the whole numbers that begin a EULUMDAT header (type, symmetry, C-plane count)
// after its first line; kPhotFileUnknown otherwise (also for what is no regular file). A damaged
// file of a kind still shows it.
PhotFileKind PhotFile_KindOfContent(const char *path);

// Reads and converts the file into s (initialised by the caller) with naming options 15; a
// EULUMDAT file with several lamp sets takes the first. On success returns the kind and sets
// format to a short description ("IES LM-63-1995", "EULUMDAT" ...), and keywords (when given) to
// the keyword lines of an IES file (none for other files); on failure returns kPhotFileUnknown,
// leaves s as it was and sets error to the reason. The readers show no alert: the reason is for
// the caller to give, once.
[[nodiscard]] PhotFileKind PhotFile_Load(const char *path, SORG *s, std::string *format, std::string *error,
                                         std::vector<IesKeyword> *keywords = nullptr);

// The most light a luminaire made from a photometric file may give, as a multiple of its lamps'
// flux. A luminaire gives at most its lamps' light (a light output ratio of 100 %); files in use
// give a little more from rounding or a nominal lamp rating, and test tables several times it,
// but a table that gives more than ten times its lamps' light (a huge value among the intensities,
// a lamp flux far too small for them) is taken for damage rather than read into a luminaire whose
// light is made up.
inline constexpr double kPhotMostLightOutput = 10.0;

// Whether a luminaire converted from a photometric file is possible: its numbers as a luminaire
// record can hold them (Sorg_CheckPhotometry), and the light of its table no more than
// kPhotMostLightOutput times its lamps' flux. false with the reason in *why (when given).
bool PhotFile_Possible(const SORG *s, std::string *why);

// Back to the start-up state of the photometry: the readers' records and file names, the last
// reader message, the lamp-set chooser and every candela table (records still holding handles
// then have no table). New or opened projects and test fixtures call it.
void Photometry_Reset();

// The report block of one file: "key: value" lines (file, format, lamps, lamp_flux_lm,
// luminaire_flux_lm, max_cd_per_klm, lor_percent, cie_flux_class) and a blank line, or "file" and
// "error: <message>" and a blank line. ok is set to 1 or 0.
std::string PhotFile_Report(const char *path, int *ok);
