// The utilisation-factor table file of one luminaire: for the 11 room indexes and the 12 standard
// sets of ceiling-cavity, wall and floor-cavity reflectances, the utilisation factor in percent, as
// tab-separated text for a spreadsheet (lines ended by a carriage return, numbers with a decimal
// point whatever the locale, labels from the strings tables in the program's text encoding).
#pragma once

#include "photometry/sorg.h"
#include "photometry/summary.h"
#include "platform/qdtypes.h"

#include <string>

// The file's bytes: recomputes the summary *p from the luminaire first, so that the table is
// always current. 15 lines; the room-index label shares line 5 with the first row.
std::string CIE_TableText(const SORG &s, PhotometricSummary *p);

// Writes the table to path (through a temporary file renamed over it): noErr or the save's status.
OSErr CIE_TableWrite(const std::string &path, const SORG &s, PhotometricSummary *p);
