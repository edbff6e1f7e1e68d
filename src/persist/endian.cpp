// Byte-order conversion of values, of the shared compound kinds and of records by their maps.
#include "persist/endian.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Each typed converter passes a copy of its value and a constant run table to convertBy, which
// goes through EndianCheck_Map to EndianCheck_Runs. The two orders are compared there, while
// EndianSwapValues below it reverses bytes without asking. Both orders are global state, so
// ByteOrderOpnfile has to be set before the first conversion; while it is unknown, values pass
// through unchanged.
int32_t ByteOrderCurrent = EndianCheck_HostOrder();
int32_t ByteOrderOpnfile = kByteOrderUnknown;

void EndianCheck_Init() {
    ByteOrderCurrent = EndianCheck_HostOrder();
    ByteOrderOpnfile = kByteOrderUnknown;
}

bool EndianCheck_Differ() {
    // An unknown order on either side gives false: host 1 with file 2 swaps, host 1 with file 0
    // does not.
    return (ByteOrderCurrent == kByteOrderLittle && ByteOrderOpnfile == kByteOrderBig) ||
           (ByteOrderCurrent == kByteOrderBig && ByteOrderOpnfile == kByteOrderLittle);
}

void EndianSwapValues(void *p, std::size_t n, std::size_t width) {
    auto *b = static_cast<unsigned char *>(p);
    // With width 4 the bytes 01 02 03 04 become 04 03 02 01, and b then moves on to the next
    // value.
    for (std::size_t i = 0; i < n; ++i, b += width)
        std::reverse(b, b + width);
}

void EndianCheck_Runs(void *record, const EndianRun *runs, std::size_t n) {
    if (!EndianCheck_Differ()) return;
    auto *bytes = static_cast<unsigned char *>(record);
    for (std::size_t i = 0; i < n; ++i)
        EndianSwapValues(bytes + runs[i].offset, runs[i].count, runs[i].width);
}

bool EndianMapFinite(const void *record, const EndianRun *runs, std::size_t n) {
    const auto *bytes = static_cast<const unsigned char *>(record);
    for (std::size_t i = 0; i < n; ++i) {
        if (!runs[i].real) continue;
        for (uint32_t k = 0; k < runs[i].count; ++k) {
            float v;
            // The fixed step of 4 means a real run must have width 4. Copying the bytes out avoids
            // reading a float through an unsuitable pointer. The record must already be converted,
            // or the test sees swapped bits.
            std::memcpy(&v, bytes + runs[i].offset + 4 * k, sizeof v);
            if (!std::isfinite(v)) return false;
        }
    }
    return true;
}

namespace {
// Converts a value of any trivially copyable kind by a map of its own bytes.
template <class T, std::size_t N> T convertBy(T v, const EndianRun (&runs)[N]) {
    EndianCheck_Map(&v, runs);
    return v;
}

using namespace endian_map;
constexpr EndianRun kI16[] = {I16(0)};
constexpr EndianRun kI32[] = {I32(0)};
constexpr EndianRun kU64[] = {{0, 1, 8, 0}};
constexpr EndianRun kP3D[] = {P3D(0)};
constexpr EndianRun kSYS[] = {SYS(0)};
constexpr EndianRun kREC[] = {REC(0)};
constexpr EndianRun kPNT[] = {PNT(0)};
constexpr EndianRun kCGR[] = {CGR(0)};

} // namespace

int32_t EndianCheck_INT(int32_t v) {
    return convertBy(v, kI32);
}
int32_t EndianCheck_LNG(int32_t v) {
    return convertBy(v, kI32);
}
int16_t EndianCheck_SHT(int16_t v) {
    return convertBy(v, kI16);
}
int16_t EndianCheck_S16(int16_t v) {
    return convertBy(v, kI16);
}
uint16_t EndianCheck_U16(uint16_t v) {
    return convertBy(v, kI16);
}
uint64_t EndianCheck_U64(uint64_t v) {
    return convertBy(v, kU64);
}
float EndianCheck_FLT(float v) {
    // The integer map serves floats too, because swapping looks only at offset, count and width,
    // not at real.
    return convertBy(v, kI32);
}
Point3D EndianCheck_P3D(Point3D p) {
    return convertBy(p, kP3D);
}
CGDC EndianCheck_FCL(CGDC c) {
    return convertBy(c, kP3D);
}
Sys3D EndianCheck_SYS(Sys3D s) {
    return convertBy(s, kSYS);
}
Rect EndianCheck_REC(Rect r) {
    return convertBy(r, kREC);
}
Point EndianCheck_PNT(Point p) {
    return convertBy(p, kPNT);
}
CGRect EndianCheck_CGR(CGRect r) {
    return convertBy(r, kCGR);
}
Port3D EndianCheck_PRT(Port3D p) {
    return convertBy(p, kPort3DEndianMap);
}
