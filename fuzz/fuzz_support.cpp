// Shared helpers of the fuzz entry points (see fuzz_support.h).
#include "fuzz_support.h"

#include "elementi/faces.h"
#include "elementi/objects.h"
#include "elementi/worldpoints.h"
#include "persist/elemio.h"
#include "photometry/photfile.h"
#include "photometry/summary.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

// Aborts rather than exits: libFuzzer catches the abort signal and saves the input that caused it.
void FuzzFailed(const char *file, int line, const char *condition) {
    std::fprintf(stderr, "%s:%d: fuzz invariant failed: %s\n", file, line, condition);
    std::fflush(stderr);
    std::abort();
}

const std::string &FuzzFolder() {
    // The static's initializer runs on the first call only, so every later call returns the same
    // folder and the reference stays valid until the program ends.
    static const std::string folder = [] {
        std::random_device random;
        const std::filesystem::path p = std::filesystem::temp_directory_path() /
                                        ("qrv_fuzz_" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(p);
        return p.string();
    }();
    return folder;
}

// The name may hold subfolders, as in "service/data/places.txt", but the caller must create them
// first: fopen makes no folders. Mode "wb" empties an existing file, so a short input leaves no
// tail of a longer one before it.
std::string FuzzWriteFile(const char *name, const uint8_t *data, std::size_t size) {
    const std::string path = FuzzFolder() + "/" + name;
    std::FILE *f = std::fopen(path.c_str(), "wb");
    FUZZ_REQUIRE(f != nullptr);
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
    return path;
}

void FuzzRequireFiniteTable(const SORG *s) {
    for (int c = 0; c < kCandPlanes; ++c) {
        const float *row = Sorg_Row(s, c);
        FUZZ_REQUIRE(row != nullptr);
        for (int g = 0; g < kCandGammas; ++g)
            FUZZ_REQUIRE(std::isfinite(row[g]));
    }
}

void FuzzRequirePossibleLuminaire(const SORG *s) {
    // Checked first because a failure stops the program: the summary below is computed only from
    // numbers already accepted.
    FUZZ_REQUIRE(Sorg_CheckPhotometry(s));
    PhotometricSummary p{};
    Sorg_CalcData(s, &p);
    for (float v : p.zoneFlux)
        FUZZ_REQUIRE(std::isfinite(v));
    for (int k = 0; k < kCumulativeFluxes; ++k)
        FUZZ_REQUIRE(std::isfinite(p.cumFlux[k]) && std::isfinite(p.pctLampFlux[k]) &&
                     std::isfinite(p.pctLumFlux[k]));
    FUZZ_REQUIRE(std::isfinite(p.efficiency) && std::isfinite(p.lampFlux));
    FUZZ_REQUIRE(p.cieClass >= kCIEDirect && p.cieClass <= kCIEIndirect);
}

void FuzzLoadPhotometricFile(const std::string &path, SORG *s) {
    std::string format, error;
    // The summary check runs only on a recognised file; for kPhotFileUnknown only the error text
    // is examined.
    if (PhotFile_Load(path.c_str(), s, &format, &error) != kPhotFileUnknown)
        FuzzRequirePossibleLuminaire(s);
    else
        FUZZ_REQUIRE(!error.empty());
}

void FuzzRequireModelInRange() {
    // Starts at entry 0, so one entry is checked even when NPunt is 0.
    for (int32_t i = 0; i <= NPunt; ++i) {
        const PTWD &p = PtWd[static_cast<std::size_t>(i)];
        FUZZ_REQUIRE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        FUZZ_REQUIRE(std::fabs(p.x) <= kMaxCoordinate && std::fabs(p.y) <= kMaxCoordinate &&
                     std::fabs(p.z) <= kMaxCoordinate);
    }
    for (int32_t f = 1; f <= NFace; ++f) {
        // vertices[0] is the count and the indices follow it: a count of 3 reads vertices[1] to
        // vertices[3]. The count must be bounded before it drives the loop, which could otherwise
        // run past the array.
        FUZZ_REQUIRE(Face[f].vertices[0] <= kFaceMaxVertices);
        for (int k = 1; k <= Face[f].vertices[0]; ++k)
            FUZZ_REQUIRE(Face[f].vertices[k] <= NPunt);
    }
    for (int32_t m = 1; m <= NMini; ++m)
        FUZZ_REQUIRE(Mini[m].n1 <= NPunt && Mini[m].n2 <= NPunt && Mini[m].n3 <= NPunt &&
                     Mini[m].n4 <= NPunt);
}
