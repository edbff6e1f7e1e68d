// Byte-order conversion of values and records read from binary files. Project files and
// luminaire catalogues are the writer's memory image in the writer's byte order; a reader sets
// ByteOrderOpnfile from the file's header and passes every value through these functions, which
// swap bytes only when the file's order and the host's are known and differ.
// Built so far: the scalar kinds, Point3D, Sys3D and the luminaire record with its candela table.
#pragma once

#include "fGraf3D/3d.h"
#include "photometry/sorg.h"

#include <bit>
#include <cstdint>

// Byte-order codes as headers store them.
inline constexpr int32_t kByteOrderUnknown = 0;
inline constexpr int32_t kByteOrderLittle = 1;
inline constexpr int32_t kByteOrderBig = 2;

// Order of the running host; set by EndianCheck_Init (and at static initialisation).
extern int32_t ByteOrderCurrent;
// Order of the binary file being read; set from its header before any value is converted.
extern int32_t ByteOrderOpnfile;

// The host's order: kByteOrderLittle or kByteOrderBig (kByteOrderUnknown for a mixed order).
constexpr int32_t EndianCheck_HostOrder() {
    if constexpr (std::endian::native == std::endian::little) return kByteOrderLittle;
    if constexpr (std::endian::native == std::endian::big) return kByteOrderBig;
    return kByteOrderUnknown;
}
// Sets ByteOrderCurrent to the host's order and ByteOrderOpnfile to unknown (start-up, tests).
void EndianCheck_Init();
// True when the two orders are known and differ, so values must be swapped.
bool EndianCheck_Differ();

int32_t EndianCheck_INT(int32_t v);
int32_t EndianCheck_LNG(int32_t v);
int16_t EndianCheck_SHT(int16_t v);
int16_t EndianCheck_S16(int16_t v);
uint16_t EndianCheck_U16(uint16_t v);
float EndianCheck_FLT(float v);
Point3D EndianCheck_P3D(Point3D p);
Sys3D EndianCheck_SYS(Sys3D s);

// Converts a luminaire record in place: its numeric fields and, when it has a candela table, the
// 36 x 181 values of the table. Texts, reserved bytes, padding and the two memory-only handles
// are kept. Converting twice gives back the record as it was.
void EndianCheck_SOR(SORG *s);
