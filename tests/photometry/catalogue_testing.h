// A small catalogue writer of the tests' own (any accepted version, either byte order, cut or
// damaged files), independent of the program's writer, so that reading and writing are each
// tested against something they do not share.
#pragma once

#include "photometry/catalogue.h"
#include "photometry/sorg_endian.h"
#include "persist/endian.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace catalogue_testing {

// ---- --------------------------------------------------------------

struct WriteOptions {
    int version = kFormatLevel;
    uint8_t orderByte = static_cast<uint8_t>(kByteOrderLittle); // header byte 2
    uint8_t magic = 1;
    long cutLastBy = 0;     // bytes removed from the end of the file
    long headerOnlyTo = -1; // >= 0: write only that many header bytes
};

inline void toLengthPrefixed(char *field, std::size_t n, bool colons) {
    const std::size_t len = std::min(strnlen(field, n), n - 1);
    std::memmove(field + 1, field, len);
    field[0] = static_cast<char>(len);
    if (colons)
        for (std::size_t i = 1; i <= len; ++i)
            if (field[i] == '/') field[i] = ':';
}

inline void writeCatalogue(const std::filesystem::path &path, const std::vector<const SORG *> &records,
                           const WriteOptions &o = {}) {
    std::vector<unsigned char> bytes(kCatalogueHeaderSize, '-');
    bytes[0] = o.magic;
    bytes[1] = static_cast<unsigned char>(static_cast<int8_t>(o.version));
    bytes[2] = o.orderByte;
    const int32_t fileOrder = o.version == kCatalogueOldestVersion ? kByteOrderBig : o.orderByte;
    for (const SORG *src : records) {
        SORG r{};
        ASSERT_EQ(Sorg_Init(&r), 1);
        std::memcpy(&r, src, kSorgStoredSize);
        for (int c = 0; c < kCandPlanes; ++c)
            std::memcpy(Sorg_Row(&r, c), Sorg_Row(src, c), kCandRowBytes);
        if (o.version < kCatalogueTerminatedVersion) {
            toLengthPrefixed(r.model, sizeof r.model, false);
            toLengthPrefixed(r.PICname, sizeof r.PICname, true);
            toLengthPrefixed(r.Lplug, sizeof r.Lplug, false);
            toLengthPrefixed(r.Lmodel, sizeof r.Lmodel, false);
            toLengthPrefixed(r.f3Dname, sizeof r.f3Dname, true);
            toLengthPrefixed(r.CATname, sizeof r.CATname, true);
        }
        const int32_t savedCurrent = ByteOrderCurrent, savedFile = ByteOrderOpnfile;
        ByteOrderOpnfile = fileOrder;
        EndianCheck_SOR(&r); // host order to the file's order
        ByteOrderCurrent = savedCurrent;
        ByteOrderOpnfile = savedFile;
        const auto *p = reinterpret_cast<const unsigned char *>(&r);
        bytes.insert(bytes.end(), p, p + kSorgStoredSize);
        for (int c = 0; c < kCandPlanes; ++c) {
            const auto *row = reinterpret_cast<const unsigned char *>(Sorg_Row(&r, c));
            bytes.insert(bytes.end(), row, row + kCandRowBytes);
        }
        Sorg_Flush(&r);
    }
    if (o.headerOnlyTo >= 0) bytes.resize(static_cast<std::size_t>(o.headerOnlyTo));
    if (o.cutLastBy > 0) bytes.resize(bytes.size() - static_cast<std::size_t>(o.cutLastBy));
    std::FILE *f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
}

} // namespace catalogue_testing
