// Byte-order conversion of values and of the luminaire record.
#include "persist/endian.h"

#include "support/numeric.h"

#include <algorithm>
#include <bit>
#include <cstddef>

int32_t ByteOrderCurrent = EndianCheck_HostOrder();
int32_t ByteOrderOpnfile = kByteOrderUnknown;

void EndianCheck_Init() {
    ByteOrderCurrent = EndianCheck_HostOrder();
    ByteOrderOpnfile = kByteOrderUnknown;
}

bool EndianCheck_Differ() {
    return (ByteOrderCurrent == kByteOrderLittle && ByteOrderOpnfile == kByteOrderBig) ||
           (ByteOrderCurrent == kByteOrderBig && ByteOrderOpnfile == kByteOrderLittle);
}

namespace {

uint32_t swap32(uint32_t u) {
    return (u >> 24) | ((u >> 8) & 0x0000FF00u) | ((u << 8) & 0x00FF0000u) | (u << 24);
}

uint16_t swap16(uint16_t u) {
    return static_cast<uint16_t>((u >> 8) | (u << 8));
}

void swapFloats(float *v, int n) {
    for (int i = 0; i < n; ++i)
        v[i] = fEndianSwap(v[i]);
}

} // namespace

int32_t EndianCheck_INT(int32_t v) {
    return EndianCheck_Differ() ? static_cast<int32_t>(swap32(static_cast<uint32_t>(v))) : v;
}

int32_t EndianCheck_LNG(int32_t v) {
    return EndianCheck_INT(v);
}

int16_t EndianCheck_SHT(int16_t v) {
    return EndianCheck_Differ() ? static_cast<int16_t>(swap16(static_cast<uint16_t>(v))) : v;
}

int16_t EndianCheck_S16(int16_t v) {
    return EndianCheck_SHT(v);
}

uint16_t EndianCheck_U16(uint16_t v) {
    return EndianCheck_Differ() ? swap16(v) : v;
}

float EndianCheck_FLT(float v) {
    return EndianCheck_Differ() ? fEndianSwap(v) : v;
}

Point3D EndianCheck_P3D(Point3D p) {
    if (EndianCheck_Differ()) {
        p.x = fEndianSwap(p.x);
        p.y = fEndianSwap(p.y);
        p.z = fEndianSwap(p.z);
    }
    return p;
}

Sys3D EndianCheck_SYS(Sys3D s) {
    if (EndianCheck_Differ()) {
        float *fields[] = {&s.XX, &s.XY, &s.XZ, &s.YX, &s.YY, &s.YZ, &s.ZX,
                           &s.ZY, &s.ZZ, &s.ZD, &s.OX, &s.OY, &s.OZ};
        for (float *f : fields)
            *f = fEndianSwap(*f);
    }
    return s;
}

void EndianCheck_SOR(SORG *s) {
    if (!EndianCheck_Differ()) return;
    // The record's conversion map: byte offset, number of values, width of each value.
    struct Run {
        std::size_t offset;
        int count;
        int width;
    };
    static constexpr Run kSorgMap[] = {
        {320, 5, 4},   // on, layer, zone, vis, Lnum
        {340, 1, 4},   // lumen
        {344, 2, 4},   // Lspet, Ltcol
        {352, 3, 2},   // Lred, Lgreen, Lblue
        {360, 1, 4},   // Llen
        {492, 3, 4},   // BsizeX, BsizeY, BsizeZ
        {504, 7, 4},   // Bc0, Bc1, Bn0, Bn1, Bn2, Bmini, Bmend
        {532, 13, 4},  // Bucs
        {584, 2, 4},   // Ewtot, Ewatt
        {848, 3, 4},   // lsizeX, lsizeY, lsizeZ
        {860, 3, 4},   // manut, free1, free2
        {1128, 1, 4},  // sym
        {1132, 15, 4}, // Sleft, Stop, Srigh, Sbot, Sgrid
    };
    auto *bytes = reinterpret_cast<unsigned char *>(s);
    for (const Run &run : kSorgMap) {
        for (int i = 0; i < run.count; ++i) {
            unsigned char *v = bytes + run.offset + static_cast<std::size_t>(i * run.width);
            std::reverse(v, v + run.width);
        }
    }
    for (int c = 0; c < kCandPlanes; ++c) {
        float *row = Sorg_Row(s, c);
        if (row) swapFloats(row, kCandGammas);
    }
}
