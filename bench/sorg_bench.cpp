// Speed of luminaire drawing and of the group transforms: drawing placements with their body
// models (a DXF file of 90 entities, read once per drawing) and with body boxes and aiming symbols
// on the recording canvas, and moving a group of 1,000 mixed elements (faces, placements, box
// objects, lines and polylines), which rebuilds every placement and object under its own number.
// Sizes double so that the growth with the model shows.
#include "elementi/faces.h"
#include "elementi/grup.h"
#include "elementi/lines.h"
#include "elementi/objects.h"
#include "elementi/plines.h"
#include "elementi/sorgmodel.h"
#include "elementi/sources.h"
#include "elementi/tables.h"
#include "elementi/worldpoints.h"
#include "glview/glparams.h"
#include "input/visibility.h"
#include "platform/canvas.h"
#include "shell/appinfo.h"
#include "shell/globals.h"
#include "support/prefs.h"
#include "view/view.h"

#include "../tests/elementi/objt_fakes.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A body model: two rings of 24 vertices (top and bottom of a cylindrical body, as polylines), the
// 24 lines between them, and 40 faces of a reflector.
std::string BodyModel() {
    constexpr int kRing = 24;
    auto num = [](double v) { return std::to_string(v); };
    std::string s = "0\nSECTION\n2\nENTITIES\n";
    for (double z : {0.0, 12.0}) {
        s += "0\nPOLYLINE\n66\n1\n70\n1\n";
        for (int k = 0; k < kRing; ++k) {
            const double a = 2 * M_PI * k / kRing;
            s += "0\nVERTEX\n10\n" + num(15 * std::cos(a)) + "\n20\n" + num(15 * std::sin(a)) + "\n30\n" +
                 num(z) + "\n";
        }
        s += "0\nSEQEND\n";
    }
    for (int k = 0; k < kRing; ++k) {
        const double a = 2 * M_PI * k / kRing;
        const double x = 15 * std::cos(a), y = 15 * std::sin(a);
        s += "0\nLINE\n10\n" + num(x) + "\n20\n" + num(y) + "\n30\n0\n11\n" + num(x) + "\n21\n" + num(y) +
             "\n31\n12\n";
    }
    for (int k = 0; k < 40; ++k) {
        const double a = 2 * M_PI * k / 40, b = 2 * M_PI * (k + 1) / 40;
        s += "0\n3DFACE\n10\n" + num(5 * std::cos(a)) + "\n20\n" + num(5 * std::sin(a)) + "\n30\n2\n11\n" +
             num(12 * std::cos(a)) + "\n21\n" + num(12 * std::sin(a)) + "\n31\n8\n12\n" +
             num(12 * std::cos(b)) + "\n22\n" + num(12 * std::sin(b)) + "\n32\n8\n13\n" +
             num(5 * std::cos(b)) + "\n23\n" + num(5 * std::sin(b)) + "\n33\n2\n";
    }
    return s + "0\nENDSEC\n0\nEOF\n";
}

// The application folder of the benchmark with the model file in its body-model folder.
struct ModelFolder {
    ModelFolder() {
        root = fs::temp_directory_path() / ("qrv_sorg_bench_" + std::to_string(::getpid()));
        fs::create_directories(root / "Lum" / "3D");
        std::ofstream(root / "Lum" / "3D" / "body.dxf") << BodyModel();
        if (SetPrefFolder(root.string()) != noErr)
            std::fprintf(stderr, "sorg_bench: no application folder\n");
        std::strcpy(SorgDirC, "Lum/");
        std::strcpy(QD3D_SorgLibC, "3D/");
    }
    ~ModelFolder() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path root;
};

// A template luminaire of 60 x 30 x 10 cm naming the body model.
void LuminaireTemplate() {
    Sorg_Init(&Sorg[0]);
    Sorg[0].BsizeX = 60;
    Sorg[0].BsizeY = 30;
    Sorg[0].BsizeZ = 10;
    std::strcpy(Sorg[0].f3Dname, "body.dxf");
}

// n placements hanging 300 cm up on a 200 cm lattice, 50 to a row, aimed down; the view looks at
// the lattice from above, every placement in view.
bool PlaceLattice(int32_t n) {
    Model_Reset();
    LuminaireTemplate();
    for (int32_t k = 0; k < n; ++k) {
        const float x = float(k % 50) * 200, y = float(k / 50) * 200;
        const Point3D pts[3] = {{x, y, 300}, {x, y, 0}, {x + 100, y, 300}};
        if (BuildSorg(Sorg[0], pts) != 1) return false;
    }
    const Rect bounds{0, 0, 800, 1200};
    thePort3D.eyeIN = Point3D{-5000, -4000, 20000};
    InitGraf3D(&thePort3D, &bounds);
    thePort3D.zoom = 1000;
    Set3DSpace(&thePort3D);
    MaskLayerZone();
    PrepareView();
    return true;
}

// Draws every placement on the recording canvas, or (record false) on the canvas that draws
// nothing, which leaves the cost of the drawing code alone.
void DrawPlacements(benchmark::State &state, uint8_t boxes, bool record = true) {
    const ModelFolder folder;
    const auto n = static_cast<int32_t>(state.range(0));
    if (!PlaceLattice(n)) state.SkipWithError("a placement was refused");
    myGLparam[0] = boxes;
    EnumElements = 8;
    platform::DisplayList list(Rect{0, 0, 800, 1200});
    platform::setCurrentCanvas(record ? &list : nullptr);
    for (auto _ : state) {
        list.clear();
        DrawSorg(0);
    }
    state.counters["ops"] = double(list.size());
    platform::setCurrentCanvas(nullptr);
    SorgModel_Reset();
    state.SetItemsProcessed(state.iterations() * n);
    state.SetComplexityN(n);
}

void BM_DrawSorgBodyModels(benchmark::State &state) {
    DrawPlacements(state, 0);
}
BENCHMARK(BM_DrawSorgBodyModels)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_DrawSorgBodyModelsUnrecorded(benchmark::State &state) {
    DrawPlacements(state, 0, false);
}
BENCHMARK(BM_DrawSorgBodyModelsUnrecorded)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_DrawSorgBoxesAndSymbols(benchmark::State &state) {
    DrawPlacements(state, 1);
}
BENCHMARK(BM_DrawSorgBoxesAndSymbols)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// One group of n mixed elements: per ten, four faces, two placements, one box, two lines and one
// polyline, on a 200 cm lattice.
bool MixedGroup(int32_t n) {
    Model_Reset();
    LuminaireTemplate();
    if (AddGrup2List() != 0) return false;
    for (int32_t k = 0; k < n; ++k) {
        const float x = float(k % 50) * 200, y = float(k / 50) * 200;
        int32_t kind = 0, num = 0;
        switch (k % 10) {
        case 0:
        case 1:
        case 2:
        case 3: {
            FACE f{};
            f.vertices[0] = 4;
            const Point3D c[4] = {{x, y, 0}, {x + 150, y, 0}, {x + 150, y + 150, 0}, {x, y + 150, 0}};
            for (int j = 0; j < 4; ++j)
                f.vertices[j + 1] = static_cast<uint16_t>(AddPt3D2List(c[j]));
            if (AddFace2List(&f) != kFaceAdded) return false;
            kind = kKindFace, num = NFace;
            break;
        }
        case 4:
        case 5: {
            const Point3D pts[3] = {{x, y, 300}, {x, y, 0}, {x + 100, y, 300}};
            if (BuildSorg(Sorg[0], pts) != 1) return false;
            kind = kKindSorg, num = NSorg;
            break;
        }
        case 6: {
            const Point3D pts[3] = {{x, y, 0}, {x + 100, y, 0}, {x, y + 100, 0}};
            if (BuildObjt(ObjtRecord(kObjtBox, 80, 60, 40), pts) == 0) return false;
            kind = kKindObjt, num = NObjt;
            break;
        }
        case 7:
        case 8: {
            LINE l{};
            l.n0 = AddPt3D2List(Point3D{x, y, 50});
            l.n1 = AddPt3D2List(Point3D{x + 100, y + float(k % 3) * 10, 50});
            l.vis = 1;
            if (AddLine2List(&l) != 0) return false;
            kind = kKindLine, num = NLin_;
            break;
        }
        default: {
            PLIN p{};
            p.vertices[0] = 3;
            p.vertices[1] = static_cast<uint16_t>(AddPt3D2List(Point3D{x, y, 80}));
            p.vertices[2] = static_cast<uint16_t>(AddPt3D2List(Point3D{x + 50, y + 50, 80}));
            p.vertices[3] = static_cast<uint16_t>(AddPt3D2List(Point3D{x + 100, y, 80}));
            p.vis = 1;
            if (AddPlin2List(&p) != 0) return false;
            kind = kKindPlin, num = NPlin;
            break;
        }
        }
        if (AddElement2Grup(NGrup, kind, num) != 0) return false;
    }
    return true;
}

// MoveGrup alone; the collection of the points the move left (DeletePts, which the move command
// runs afterwards) is kept out of the timing.
void BM_MoveGrupMixed(benchmark::State &state) {
    const auto n = static_cast<int32_t>(state.range(0));
    if (!MixedGroup(n)) state.SkipWithError("the model could not be built");
    float sign = 1;
    for (auto _ : state) {
        const Point3D v{10 * sign, 5, 0};
        sign = -sign;
        MoveGrup(NGrup, &v);
        state.PauseTiming();
        DeletePts();
        state.ResumeTiming();
    }
    if (Grup[NGrup].count != n) state.SkipWithError("the group lost members");
    state.SetItemsProcessed(state.iterations() * n);
    state.SetComplexityN(n);
}
BENCHMARK(BM_MoveGrupMixed)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
