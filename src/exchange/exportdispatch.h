// The File > Export command ('EXPO'): asks for the file and its format and hands over to the
// format's writer: the project report, the IES photometric file, the model or the shown result as
// a DXF drawing, the shown result as a table, the plain-text project, a JPEG
// picture of the view, a turntable sequence of JPEG pictures (picsequence.h). Every writer writes
// its file whole through a temporary file renamed over it; a failure is reported with its cause.
// ExportTo is the same without the file dialog.
#pragma once

#include "platform/qdtypes.h"
#include "support/paths.h"

#include <cstdint>
#include <string>

inline constexpr uint32_t kFormatDXF = FourCharCode("DXF ");
inline constexpr uint32_t kFormatJPEG = FourCharCode("JPEG");
inline constexpr uint32_t kFormatTEXT = FourCharCode("TEXT");
inline constexpr uint32_t kFormatPICS = FourCharCode("PICS");
inline constexpr uint32_t kFormatRTF = FourCharCode("RTF ");
inline constexpr uint32_t kFormatIES = FourCharCode("IES ");
inline constexpr uint32_t kFormatSORG = FourCharCode("SORG");

// Writes format to path for the current view: 'DXF ' asks the DXF options first (a cancel writes
// nothing and answers noErr), then writes the result drawing of the shown surface in the result
// view, the model elsewhere; 'TEXT' the result table of the shown surface in the result view, the
// plain-text project elsewhere; 'RTF ' the project report (after its options; a cancel writes
// nothing); 'IES ' the photometric file; 'SORG' the project's luminaires as a catalogue; 'JPEG' the current
// view; 'PICS' the picture sequence. noErr, or the status of the failed write (nothing written, any old file
// whole); paramErr for a format no writer here makes.
OSErr ExportTo(const std::string &path, uint32_t format);

// The surface the result view shows: the first selected face (kind 1), else the first selected
// object (kind 4); false when neither is selected. *side 1 when the view shows the other side.
bool ResultViewSurface(int32_t *kind, int32_t *number, int32_t *side);

// The command. Always 1.
int32_t Export();
