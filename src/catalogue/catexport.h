// Export of a catalogue luminaire from the catalogue manager: an IES photometric file (LM-63-1995,
// type C) of the full 181 x 36 table, a one-page PDF of its photometric diagram, or pictures of
// the diagrams of every selected luminaire (catalogue/diagpict.h).
//
// Files are written whole to a temporary file beside the target and renamed over it, so a failed
// export leaves any old file of that name as it was; failures are reported.
#pragma once

#include "photometry/sorg.h"
#include "platform/qdtypes.h"

#include <string>

// The export command of the manager window's luminaire menu: loads the first selected row into
// smSorg (the working luminaire as it is when none is selected), asks for the file and its kind,
// and writes it. Failures are reported in an alert.
void SorgMgr_Export();

// The IES text of s (lines ended by CR LF). false when s has no candela table or its numbers are
// not possible, with the reason in *error.
[[nodiscard]] bool CatExport_IESText(const SORG *s, std::string *text, std::string *error);
// The IES file of s at path. noErr, or the status of the failure with *error in words.
OSErr CatExport_WriteIES(const std::string &path, const SORG *s, std::string *error);
// The PDF page of smSorg's diagram at path (500 x 545 points), titled with the file's name.
// noErr, or the status of the failure with *error in words.
OSErr CatExport_WritePDF(const std::string &path, std::string *error);
