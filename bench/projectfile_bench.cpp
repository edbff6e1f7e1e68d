// Speed of the binary project file: saving (to a temporary file renamed into place, with the data
// on disk) and opening (reading, checking every record, replacing the document) a project of
// 20,000 faces, 5,000 objects with 20,000 mini-faces and 500 luminaires with their candela tables,
// with results over 300,000 face cells: about 100 MB.
#include "calc/resultgrids.h"
#include "elementi/faces.h"
#include "elementi/objects.h"
#include "elementi/sources.h"
#include "elementi/tables.h"
#include "elementi/worldpoints.h"
#include "input/rgnhandles.h"
#include "persist/projectfile.h"
#include "persist/undo.h"
#include "shell/document.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

constexpr int32_t kColumns = 200, kRows = 100; // 20,000 faces on a shared grid of points
constexpr int32_t kObjects = 5000, kMinisPerObject = 4;
constexpr int32_t kLuminaires = 500;
// Laid out as 15 columns by 1 row on each face, so 20,000 faces give 300,000 result cells.
constexpr int32_t kCellsPerFace = 15;

// Point numbers start at 1 and run along a row of kColumns + 1 points before the next row begins:
// gridPoint(0, 1) is 1 + 201 = 202, and the last, gridPoint(200, 100), is 20,301. That fits the
// 16-bit corner fields of faces and mini-faces; a larger grid must stay below 65,536.
int32_t gridPoint(int32_t i, int32_t j) {
    return 1 + j * (kColumns + 1) + i;
}

void BuildProject() {
    Model_Reset();
    ResultGrids_Reset();
    const int32_t gridPoints = (kColumns + 1) * (kRows + 1);
    // The grid comes first, then three points for each object, then three for each luminaire:
    // 20,301 + 15,000 + 1,500 = 36,801.
    const int32_t points = gridPoints + 3 * kObjects + 3 * kLuminaires;
    SetPointHSize(points);
    for (int32_t j = 0; j <= kRows; ++j)
        for (int32_t i = 0; i <= kColumns; ++i)
            PtWd[std::size_t(gridPoint(i, j))] = Point3D{100.0f * float(i), 100.0f * float(j), 0};
    for (int32_t k = gridPoints + 1; k <= points; ++k)
        PtWd[std::size_t(k)] = Point3D{float(k % 977), float(k % 331), 300.0f};
    NPunt = points;
    WorldPointsMoved();

    // Elements are numbered from 1, so each table is one entry longer than its count.
    Face.Resize(kColumns * kRows + 1);
    for (int32_t j = 0; j < kRows; ++j)
        for (int32_t i = 0; i < kColumns; ++i) {
            const int32_t f = 1 + j * kColumns + i;
            FACE &r = Face[f];
            // Entry 0 holds the number of corners; the point numbers follow in order round the
            // cell.
            r.vertices[0] = 4;
            r.vertices[1] = uint16_t(gridPoint(i, j));
            r.vertices[2] = uint16_t(gridPoint(i + 1, j));
            r.vertices[3] = uint16_t(gridPoint(i + 1, j + 1));
            r.vertices[4] = uint16_t(gridPoint(i, j + 1));
            r.ucs.XX = r.ucs.YY = r.ucs.ZZ = 1.0f;
            r.ucs.OX = 100.0f * float(i);
            r.ucs.OY = 100.0f * float(j);
            r.refl = 0.5f;
            r.columns = kCellsPerFace;
            r.rows = 1;
            // Faces take consecutive runs of the shared cell arrays: face 1 starts at 0, face 2 at
            // 15, and the last run ends at 300,000, which is FaceMaskDim below.
            r.offset = (f - 1) * kCellsPerFace;
            r.rgn = NewRgnHandle();
        }
    NFace = kColumns * kRows;

    Objt.Resize(kObjects + 1);
    Mini.Resize(kObjects * kMinisPerObject + kLuminaires + 1);
    for (int32_t o = 1; o <= kObjects; ++o) {
        OBJT &r = Objt[o];
        r.type = 3;
        // Object 1 owns points 20,302 to 20,304, object 2 the next three.
        r.n0 = gridPoints + 3 * (o - 1) + 1;
        r.n1 = r.n0 + 1;
        r.n2 = r.n0 + 2;
        // An inclusive range: object 1 has mini-faces 1 to 4, object 2 has 5 to 8.
        r.mini = (o - 1) * kMinisPerObject + 1;
        r.mend = o * kMinisPerObject;
        r.ucs.XX = r.ucs.YY = r.ucs.ZZ = 1.0f;
        r.rgn = NewRgnHandle();
        for (int32_t m = r.mini; m <= r.mend; ++m) {
            MINI &q = Mini[m];
            q.n0 = 4;
            // The remainder is at most 199, so the corner one column further on is still in the
            // same grid row.
            q.n1 = uint16_t(gridPoint(m % kColumns, 0));
            q.n2 = uint16_t(gridPoint(m % kColumns + 1, 0));
            q.n3 = uint16_t(gridPoint(m % kColumns + 1, 1));
            q.n4 = uint16_t(gridPoint(m % kColumns, 1));
            q.ownT = kKindObjt;
            q.ownN = o;
            q.ucs.XX = q.ucs.YY = q.ucs.ZZ = 1.0f;
        }
    }
    NObjt = kObjects;

    Sorg.Resize(kLuminaires + 1);
    Sorg_Init(&Sorg[0]);
    for (int32_t s = 1; s <= kLuminaires; ++s) {
        SORG &r = Sorg[s];
        Sorg_Init(&r);
        // The luminaires' mini-faces follow those of the objects, one each, from 20,001.
        const int32_t m = kObjects * kMinisPerObject + s;
        r.Bn0 = gridPoints + 3 * kObjects + 3 * (s - 1) + 1;
        r.Bn1 = r.Bn0 + 1;
        r.Bn2 = r.Bn0 + 2;
        r.Bmini = r.Bmend = m;
        // Copies the shape of the first object's mini-face, so the object loop must have run; only
        // the owner differs.
        Mini[m] = Mini[1];
        Mini[m].ownT = kKindSorg;
        Mini[m].ownN = s;
        for (int c = 0; c < kCandPlanes; ++c)
            for (int g = 0; g < kCandGammas; ++g)
                Sorg_Row(&r, c)[g] = float(100 + c + g);
        r.rgn = NewRgnHandle();
    }
    NSorg = kLuminaires;
    NMini = kObjects * kMinisPerObject + kLuminaires;

    FaceMaskDim = NFace * kCellsPerFace;
    // Needs NMini set above: 2 x (300,000 + 20,500) = 641,000 entries, plus the unused entry 0.
    luxDim[0] = 2 * (FaceMaskDim + NMini);
    const std::size_t entries = std::size_t(luxDim[0]) + 1;
    FaceMask.assign(std::size_t(FaceMaskDim) + 1, 15);
    for (std::vector<CGDC> *l : {&Lux0, &Lux1, &Lux2, &Lux3})
        l->assign(entries, CGDC{120.0f, 118.0f, 110.0f});
    LuxU.assign(entries, LUXU{});
    NReflex = 4;
}

// The process id keeps simultaneous runs apart, and both benchmarks in one process share the file.
std::string projectPath() {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("qrv_bench_" + std::to_string(::getpid()) + ".qrv"))
            .string();
    return path;
}

void BM_SaveProject(benchmark::State &state) {
    BuildProject();
    OpnFileRef = projectPath();
    for (auto _ : state)
        if (Save() != noErr) state.SkipWithError(ProjectFile_LastError().c_str());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(projectPath())));
}
// Elapsed time, because waiting for the disk takes no processor time.
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenProject(benchmark::State &state) {
    BuildProject();
    OpnFileRef = projectPath();
    // Written before the timed loop, so only the opening is measured.
    Save();
    for (auto _ : state)
        if (DoOpen(projectPath()) != 1) state.SkipWithError(ProjectFile_LastError().c_str());
    if (NFace != kColumns * kRows || FaceMaskDim < 0) state.SkipWithError("the project did not open whole");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(projectPath())));
    std::filesystem::remove(projectPath());
}
BENCHMARK(BM_OpenProject)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
