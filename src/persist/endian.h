// Byte-order conversion of values and records read from binary files. Project files and
// luminaire catalogues are the writer's memory image in the writer's byte order; a reader sets
// ByteOrderOpnfile from the file's header and passes every value through these functions, which
// swap bytes only when the file's order and the host's are known and differ.
//
// This header holds the orders, the scalar kinds, the compound kinds of the geometry kit and the
// platform (Point3D, CGDC, Sys3D, Rect, Point, CGRect, Port3D) and the map runner. A stored
// record's conversion map lives beside the record, in its owner's module (faces, luminaires,
// road and tunnel definitions ...), as a table of runs that EndianCheck_Map walks, so this file
// never needs to know the records of the program.
#pragma once

#include "fGraf3D/3d.h"
#include "platform/qdtypes.h"
#include "support/colour.h"

#include <bit>
#include <cstddef>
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
uint64_t EndianCheck_U64(uint64_t v);
float EndianCheck_FLT(float v);
Point3D EndianCheck_P3D(Point3D p);
CGDC EndianCheck_FCL(CGDC c);
Sys3D EndianCheck_SYS(Sys3D s);
Rect EndianCheck_REC(Rect r);
Point EndianCheck_PNT(Point p);

// A float rectangle as the grid extent is stored: x, y, width, height (or x0, y0, x1, y1).
struct CGRect {
    float x, y, width, height;
};
static_assert(sizeof(CGRect) == 16);
CGRect EndianCheck_CGR(CGRect r);

// The view port, converted field by field; the one-byte parallel flag and its padding are kept.
Port3D EndianCheck_PRT(Port3D p);

// ---- Conversion maps ----

// One run of a map: `count` values of `width` bytes (2, 4 or 8) from byte `offset` of a record,
// each reversed when the orders differ; `real` marks runs of 32-bit floats, so that readers can
// check them for finite values. Bytes that no run names are kept: texts, flags, padding and the
// memory-only handles that records carry.
struct EndianRun {
    uint32_t offset;
    uint32_t count;
    uint16_t width;
    uint16_t real;
    constexpr uint32_t end() const { return offset + count * width; }
};

// Runs of the shared kinds, for building maps.
namespace endian_map {
constexpr EndianRun I16(uint32_t offset, uint32_t n = 1) {
    return {offset, n, 2, 0};
}
constexpr EndianRun I32(uint32_t offset, uint32_t n = 1) {
    return {offset, n, 4, 0};
}
constexpr EndianRun F32(uint32_t offset, uint32_t n = 1) {
    return {offset, n, 4, 1};
}
constexpr EndianRun P3D(uint32_t offset, uint32_t n = 1) {
    return {offset, 3 * n, 4, 1};
}
constexpr EndianRun FCL(uint32_t offset, uint32_t n = 1) {
    return {offset, 3 * n, 4, 1};
}
constexpr EndianRun SYS(uint32_t offset) {
    return {offset, 13, 4, 1};
}
constexpr EndianRun REC(uint32_t offset) {
    return {offset, 4, 2, 0};
}
constexpr EndianRun PNT(uint32_t offset) {
    return {offset, 2, 2, 0};
}
constexpr EndianRun CGR(uint32_t offset) {
    return {offset, 4, 4, 1};
}
} // namespace endian_map

// True when the runs lie in increasing order, do not overlap, keep their values aligned to
// their width inside the record, and end within `size` bytes. Maps are checked with it by
// static_assert beside their records.
template <std::size_t N> constexpr bool EndianMapValid(const EndianRun (&runs)[N], std::size_t size) {
    uint32_t at = 0;
    for (const EndianRun &r : runs) {
        if (r.offset < at || (r.width != 2 && r.width != 4 && r.width != 8) || r.count == 0) return false;
        at = r.end();
    }
    return at <= size;
}

// The view port: vRect, the eight window floats, pen, rot, eyeIN, eye, the five projection floats;
// the parallel flag at 108 and its three padding bytes are kept; then the view system.
inline constexpr EndianRun kPort3DEndianMap[] = {endian_map::REC(0), endian_map::F32(8, 8),
                                                 endian_map::P3D(40, 4), endian_map::F32(88, 5),
                                                 endian_map::SYS(112)};
static_assert(EndianMapValid(kPort3DEndianMap, sizeof(Port3D)) && kPort3DEndianMap[3].end() == 108);

// Reverses every value the runs name in the bytes of record, when the orders differ; else
// nothing. Converting twice gives back the record.
void EndianCheck_Runs(void *record, const EndianRun *runs, std::size_t n);
template <std::size_t N> void EndianCheck_Map(void *record, const EndianRun (&runs)[N]) {
    EndianCheck_Runs(record, runs, N);
}
// Reverses n values of width bytes each from p, unconditionally (writers of the other order in
// tests, and the map runner).
void EndianSwapValues(void *p, std::size_t n, std::size_t width);
// True when every float the map's real runs name in the record is finite.
bool EndianMapFinite(const void *record, const EndianRun *runs, std::size_t n);
