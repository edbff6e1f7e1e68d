// The byte-order map of the luminaire record: which bytes of a stored SORG hold which kind of
// number, and the conversion of a record read from a file of the other byte order together with
// its candela table.
#pragma once

#include "persist/endian.h"
#include "photometry/sorg.h"

// The record's numeric fields; names, reserved bytes, padding and the two memory-only handles
// (candela table, region) are kept.
inline constexpr EndianRun kSorgEndianMap[] = {
    endian_map::I32(320, 5),  // on, layer, zone, vis, Lnum
    endian_map::F32(340),     // lumen
    endian_map::I32(344, 2),  // Lspet, Ltcol
    endian_map::I16(352, 3),  // Lred, Lgreen, Lblue
    endian_map::I32(360),     // Llen
    endian_map::P3D(492),     // BsizeX, BsizeY, BsizeZ
    endian_map::I32(504, 7),  // Bc0, Bc1, Bn0, Bn1, Bn2, Bmini, Bmend
    endian_map::SYS(532),     // Bucs
    endian_map::F32(584, 2),  // Ewtot, Ewatt
    endian_map::P3D(848),     // lsizeX, lsizeY, lsizeZ
    endian_map::F32(860, 3),  // manut, free1, free2
    endian_map::I32(1128),    // sym
    endian_map::P3D(1132, 5), // Sleft, Stop, Srigh, Sbot, Sgrid
};
static_assert(EndianMapValid(kSorgEndianMap, kSorgStoredSize));

// Converts a luminaire record in place: its numeric fields and, when it has a candela table, the
// 36 x 181 values of the table. Converting twice gives back the record as it was.
void EndianCheck_SOR(SORG *s);
