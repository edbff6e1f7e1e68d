// Fuzz entry point of the readable luminaire text block reader: the bytes as a stream of blocks
// (a plain-text catalogue), read block by block. Whatever it reads, every number of the record is
// finite and every intensity possible: damaged values read as 0.
#include "fuzz.h"
#include "fuzz_support.h"

#include "photometry/sorgtext.h"

#include <cmath>
#include <cstdio>

namespace {
void requireNumbersRead(const SORG &s) {
    FUZZ_REQUIRE(s.Lnum >= 0 && s.Lnum <= kSorgMaxLamps);
    FUZZ_REQUIRE(s.lumen >= 0.0f && s.lumen <= kSorgMaxLampFlux);
    const Sys3D &u = s.Bucs;
    for (float v : {s.BsizeX, s.BsizeY, s.BsizeZ, s.Ewtot, s.Ewatt, s.lsizeX, s.lsizeY, s.lsizeZ,
                    s.manut,  s.free1,  s.free2,  u.XX,    u.XY,    u.XZ,     u.YX,     u.YY,
                    u.YZ,     u.ZX,     u.ZY,     u.ZZ,    u.ZD,    u.OX,     u.OY,     u.OZ})
        FUZZ_REQUIRE(std::isfinite(v));
    for (const float *shade : {s.Sleft, s.Stop, s.Srigh, s.Sbot, s.Sgrid})
        for (int i = 0; i < 3; ++i)
            FUZZ_REQUIRE(std::isfinite(shade[i]));
    for (int c = 0; c < kCandPlanes; ++c)
        for (int g = 0; g < kCandGammas; ++g)
            FUZZ_REQUIRE(Sorg_IntensityPossible(Sorg_Row(&s, c)[g]));
}
} // namespace

int Fuzz_TextBlock(const uint8_t *data, std::size_t size) {
    constexpr int kBlocksRead = 8;
    const std::string path = FuzzWriteFile("fuzz.txc", data, size);
    std::FILE *f = std::fopen(path.c_str(), "rb");
    FUZZ_REQUIRE(f != nullptr);
    SORG s{};
    if (Sorg_Init(&s)) {
        for (int k = 0; k < kBlocksRead; ++k) {
            bool complete = false;
            const OSErr status = Sorg_TXTload(&s, f, &complete);
            requireNumbersRead(s);
            if (status != noErr) break;
        }
        Sorg_Flush(&s);
    }
    std::fclose(f);
    return 0;
}

QRV_FUZZER(Fuzz_TextBlock)
