// Speed of reading and converting photometric files: a 1995 IES file of 37 x 181 values, a
// EULUMDAT file of 36 x 181 values, and a folder of 1,000 such files.
#include "photometry/eulumdat.h"
#include "photometry/ies.h"
#include "photometry/photconv.h"
#include "photometry/photfile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <ranges>
#include <string>
#include <vector>

namespace {

const std::string kIesFile = std::string(QRV_TEST_DATA_DIR) + "/photometry/bench-1995-37x181.ies";
const std::string kLdtFile = std::string(QRV_TEST_DATA_DIR) + "/photometry/bench-36x181.ldt";
constexpr int kFolderFiles = 1000;

void BM_ReadConvertIes1995(benchmark::State &state) {
    SORG s{};
    Sorg_Init(&s);
    for (auto _ : state) {
        if (!IE_ReadFile(kIesFile.c_str(), &IEData, -1, 15)) state.SkipWithError("IES file not read");
        IESNA2Sorg(&IEData, &s, 15);
        IE_Flush(&IEData);
        benchmark::DoNotOptimize(Sorg_Row(&s, 5)[40]);
    }
    Sorg_Flush(&s);
}
BENCHMARK(BM_ReadConvertIes1995)->Unit(benchmark::kMicrosecond);

void BM_ReadConvertEulumdat(benchmark::State &state) {
    SORG s{};
    Sorg_Init(&s);
    for (auto _ : state) {
        if (!ED_ReadFile(kLdtFile.c_str(), &EDData, 0)) state.SkipWithError("EULUMDAT file not read");
        EULUM2Sorg(&EDData, 0, &s, 7);
        ED_Flush(&EDData);
        benchmark::DoNotOptimize(Sorg_Row(&s, 5)[40]);
    }
    Sorg_Flush(&s);
}
BENCHMARK(BM_ReadConvertEulumdat)->Unit(benchmark::kMicrosecond);

// A folder of 1,000 files (half IES, half EULUMDAT), each read, recognised and converted into
// a fresh luminaire record, as a folder import does.
void BM_ImportFolderOf1000(benchmark::State &state) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "qrv-photometry-bench";
    fs::create_directories(dir);
    std::vector<std::string> files;
    for (int i = 0; i < kFolderFiles; ++i) {
        const bool ies = i % 2 == 0;
        const fs::path p = dir / ((ies ? "lum" : "eul") + std::to_string(i) + (ies ? ".ies" : ".ldt"));
        fs::copy_file(ies ? kIesFile : kLdtFile, p, fs::copy_options::overwrite_existing);
        files.push_back(p.string());
    }
    for (auto _ : state) {
        for (const std::string &f :
             fs::directory_iterator(dir) | std::views::transform([](auto &e) { return e.path().string(); })) {
            SORG s{};
            Sorg_Init(&s);
            std::string format, error;
            if (PhotFile_Load(f.c_str(), &s, &format, &error) == kPhotFileUnknown)
                state.SkipWithError("not read");
            Sorg_Flush(&s);
        }
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_ImportFolderOf1000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
