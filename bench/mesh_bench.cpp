// Speed of building the OpenGL viewer's scene from a calculated model: every face as its result
// cell mesh (each with an opening that cuts cells), every object as its smooth mesh and its
// furniture route, on one core. A unit of the model is one face of 10,000 cells and four quadrics
// of 5,000 mini-faces; five units make 50,000 cells and 100,000 mini-faces (52,000 points, within
// the 65,535 point numbers of the vertex lists). The time per unit shows whether the build grows
// linearly with the model; the faces and the objects are also timed apart.
#include "calc/resultgrids.h"
#include "elementi/faces.h"
#include "elementi/holes.h"
#include "elementi/objects.h"
#include "elementi/objt_build.h"
#include "elementi/worldpoints.h"
#include "glview/glparams.h"
#include "glview/meshfaces.h"
#include "glview/meshobjects.h"
#include "results/modemap.h"
#include "shell/alerts.h"
#include "shell/reset.h"

#include "../tests/elementi/objt_fakes.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

// One unit at offset k: the face 1000 x 1000 cm in 10 cm cells with a slanted opening, and four
// quadrics of 50 x 50 cells (two triangles each) beside it.
bool MakeUnit(int32_t k) {
    const float x = 3000.0f * float(k);
    FACE f{};
    f.vertices[0] = 4;
    const Point3D c[4] = {{x, 0, 0}, {x + 1000, 0, 0}, {x + 1000, 1000, 0}, {x, 1000, 0}};
    for (int j = 0; j < 4; ++j)
        f.vertices[j + 1] = static_cast<uint16_t>(AppendPt3D(c[j]));
    f.grid0 = 10;
    f.grid1 = -10;
    f.colUP = 20;
    f.colDN = 40;
    f.vis = 1;
    if (AddFace2List(&f) != kFaceAdded) return false;
    HOLE h = Hole[0];
    h.col = -5;
    h.vertices[0] = 4;
    const Point3D o[4] = {{x + 300, 310, 0}, {x + 655, 280, 0}, {x + 700, 640, 0}, {x + 330, 695, 0}};
    for (int j = 0; j < 4; ++j)
        h.vertices[j + 1] = static_cast<uint16_t>(AppendPt3D(o[j]));
    if (AddHole2Face(&h, NFace) == 0) return false;
    for (int q = 0; q < 4; ++q) {
        OBJT r = ObjtRecord(kObjtQuadric, 0.0005f, 0.0003f, 0, 0);
        r.Rx = 0;
        r.Ry = 5000; // extent x
        r.Rz = 5000; // extent y
        r.Axy = 0;
        r.g0 = 100;
        r.g1 = 100;
        const float px = x + 1200 + 400 * float(q % 2), py = 400.0f * float(q / 2);
        const Point3D pts[3] = {{px, py, 0}, {px + 1, py, 0}, {px, py + 1, 0}};
        if (BuildObjt(r, pts) == 0) return false;
    }
    return true;
}

// units units, with results: every face cell and mini-face side lit.
bool MakeModel(int32_t units) {
    ResetProgramState();
    Alerts_Reset();
    for (int32_t k = 0; k < units; ++k)
        if (!MakeUnit(k)) return false;
    if (DimVectors(0) != 1) return false;
    for (std::size_t i = 1; i < Lux0.size(); ++i)
        Lux0[i] = CGDC{float(i % 997), float(i % 499), float(i % 101)};
    NReflex = 1;
    myGLparam[1] = 0;
    myGLparam[3] = 1;
    return true;
}

void BM_MeshScene(benchmark::State &state) {
    const auto units = static_cast<int32_t>(state.range(0));
    if (!MakeModel(units)) {
        state.SkipWithError("the model could not be built");
        return;
    }
    // The second argument: 0 the whole scene, 1 the faces and openings only, 2 the objects only.
    const bool faces = state.range(1) != 2, objects = state.range(1) != 1;
    GLMesh mesh;
    auto build = [&] {
        mesh.Clear();
        MeshRecorder rec(&mesh, 0.01f);
        if (faces) {
            for (int32_t f = 1; f <= NFace; ++f)
                Mesh_CreateFace(rec, f);
            for (int32_t h = 1; h <= NHole; ++h)
                Mesh_CreateHole(rec, h);
        }
        if (objects) {
            for (int32_t i = 1; i <= NObjt; ++i) {
                Mesh_CreateFurn(rec, i);
                Mesh_CreateObjt(rec, i);
            }
        }
    };
    // The viewer keeps its scene arrays from frame to frame: the first build, which grows them
    // (and touches their pages for the first time), is not timed.
    build();
    rusage ru0{};
    getrusage(RUSAGE_SELF, &ru0);
    for (auto _ : state) {
        build();
        benchmark::DoNotOptimize(mesh.triangles.data());
    }
    rusage ru1{};
    getrusage(RUSAGE_SELF, &ru1);
    state.counters["page_faults"] =
        benchmark::Counter(double(ru1.ru_minflt - ru0.ru_minflt), benchmark::Counter::kAvgIterations);
    state.counters["cells"] = double(FaceMaskDim);
    state.counters["minifaces"] = double(NMini);
    state.counters["triangles"] = double(mesh.TriangleCount());
    state.counters["ms_per_unit"] = benchmark::Counter(
        double(units), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    ResetProgramState();
}
BENCHMARK(BM_MeshScene)
    ->ArgNames({"units", "part"})
    ->Args({1, 0})
    ->Args({5, 0})
    ->Args({1, 1})
    ->Args({5, 1})
    ->Args({1, 2})
    ->Args({5, 2})
    ->Unit(benchmark::kMillisecond);

} // namespace
