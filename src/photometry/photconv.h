// Conversion of parsed photometric files (IES / TM14 and EULUMDAT records) into luminaire
// records: lamp, power, size and name fields, and the intensities resampled onto the fixed
// candela table (36 C-planes of 10 degrees by 181 gamma degrees, cd per 1000 lamp lumens),
// symmetric files completed to the full circle.
#pragma once

#include "photometry/eulumdat.h"
#include "photometry/ies.h"
#include "photometry/sorg.h"

#include <cstdint>
#include <string>
#include <vector>

// Candela-table planes C90, C180 and C270.
extern int32_t az_90;
extern int32_t az180;
extern int32_t az270;

// IES or TM14 record into s (its table allocated). A type C file whose first horizontal angle is
// above 0 has its angles normalised in the record so that the first is 0 (its data start at plane
// 0); a negative first angle is mapped by its value (C-90 is plane 27) and the record's angles are
// left as the file gave them. *nameCut (when given) says whether the name built from the file's
// texts was cut: longer than the record keeps (63 characters), or its maker's text cut to 62.
// *leftOut (when given) receives the texts left out of the name for want of room (a name that
// would grow beyond 255 characters starts anew with the next text), in Mac OS Roman. Always 0.
int IESNA2Sorg(IesRecord *rec, SORG *s, int naming, bool *nameCut = nullptr,
               std::vector<std::string> *leftOut = nullptr);
// The name a record keeps of a name built from a file's texts: cut to 63 characters, never
// inside the " - " before a part.
std::string PhotConv_KeptName(const std::string &name);
// Type B resampling into s's table (the whole sphere, symmetric files unfolded). 0.
int IESNA2Sorg_TypeB(const IesRecord *rec, SORG *s);
// Type A resampling into s's table (the whole sphere, symmetric files unfolded). 0.
int IESNA2Sorg_TypeA(const IesRecord *rec, SORG *s);
// Type C resampling into s's table; flags[i] set for every plane filled from the file. 0.
int IESNA2Sorg_TypeC(const IesRecord *rec, SORG *s, int flags[kCandPlanes]);
// EULUMDAT record with lamp set `set` (0-based) into s. Sets Isym to 1 when Ityp is 1. *nameCut
// (when given) says whether the name was cut (the company's text longer than the record keeps);
// *leftOut (when given) receives the texts left out of the name because they would take it to 60
// characters or more, in Mac OS Roman. Always 0.
int EULUM2Sorg(EulumdatRecord *rec, int set, SORG *s, int naming, bool *nameCut = nullptr,
               std::vector<std::string> *leftOut = nullptr);
// Resamples the stored planes onto s's table; sets or clears every plane's flag.
void ED_FillPhotometry(const EulumdatRecord *rec, SORG *s, int flags[kCandPlanes]);
