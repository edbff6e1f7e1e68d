// Speed of the redraw pipeline on a large model: 20,000 floor faces, 5,000 objects of 20 mini-faces
// (100,000 mini-faces) and 500 luminaires of 6 mini-faces, seen in perspective in a 1600 x 1000
// view; and on the objects alone (objects_only:1). The redraw records the cached picture (a display
// list); the replay draws that picture into a 1600 x 1000 raster, as an update of the window or a
// PNG export does. The parts of the redraw are timed alone too: the projection step, the screen
// regions, and the element drawing with and without the recording.
//
// The painted 3D view of a calculated project is timed on a model of its own (namespace painted).
//
// World points are 16-bit numbers, so the objects cannot each have points of their own: their
// mini-faces lie on a shared lattice of points under the ceiling, several objects on each cell.
#include "calc/resultgrids.h"
#include "elementi/faces.h"
#include "elementi/objects.h"
#include "elementi/sources.h"
#include "elementi/tables.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3d.h"
#include "input/regions.h"
#include "input/visibility.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/region.h"
#include "results/modemap.h"
#include "shell/globals.h"
#include "view/grid.h"
#include "view/view.h"
#include "view/viewparts.h"

#include "app_main.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kViewWidth = 1600;  // pixels
constexpr int kViewHeight = 1000; // pixels
constexpr float kTile = 50.0f;    // floor tile, cm
constexpr int kFloorColumns = 200;
constexpr int kFloorRows = 100;
constexpr int kObjects = 5000;
constexpr int kObjectColumns = 5; // cells per object across the lattice
constexpr int kObjectRows = 4;    // and along it
constexpr int kLatticeColumns = 150;
constexpr int kLatticeRows = 100;
constexpr float kLatticeHeight = 300.0f; // cm
constexpr int kLuminaires = 500;
constexpr int kLuminaireColumns = 25;
constexpr float kLuminaireHeight = 280.0f; // cm
constexpr float kLuminaireSize = 60.0f;    // cm

uint16_t point(float x, float y, float z) {
    return static_cast<uint16_t>(AppendPt3D(Point3D{x, y, z}));
}

void buildFloor() {
    std::vector<uint16_t> corners;
    for (int r = 0; r <= kFloorRows; ++r)
        for (int c = 0; c <= kFloorColumns; ++c)
            corners.push_back(point(c * kTile, r * kTile, 0));
    const auto corner = [&](int c, int r) {
        return corners[std::size_t(r) * (kFloorColumns + 1) + std::size_t(c)];
    };
    for (int r = 0; r < kFloorRows; ++r)
        for (int c = 0; c < kFloorColumns; ++c) {
            FACE f{};
            f.vertices[0] = 4;
            f.vertices[1] = corner(c, r);
            f.vertices[2] = corner(c + 1, r);
            f.vertices[3] = corner(c + 1, r + 1);
            f.vertices[4] = corner(c, r + 1);
            f.colUP = f.colDN = 40 + (r + c) % 100;
            AddFace2List(&f);
        }
}

void appendMini(int32_t owner, int32_t kind, uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    ++NMini;
    const int32_t idx[4] = {a, b, c, d};
    BuildMini(&Mini[NMini], idx, 4, owner);
    Mini[NMini].ownT = kind;
}

void buildObjects() {
    const float stepX = kFloorColumns * kTile / (kLatticeColumns - 1);
    const float stepY = kFloorRows * kTile / (kLatticeRows - 1);
    std::vector<uint16_t> lattice;
    for (int r = 0; r < kLatticeRows; ++r)
        for (int c = 0; c < kLatticeColumns; ++c)
            lattice.push_back(point(c * stepX, r * stepY, kLatticeHeight + 20.0f * ((r + c) % 3)));
    const auto at = [&](int c, int r) { return lattice[std::size_t(r) * kLatticeColumns + std::size_t(c)]; };

    Objt.Resize(kObjects + 1);
    Mini.Resize(NMini + kObjects * kObjectColumns * kObjectRows + 6 * kLuminaires + 1);
    const int blocksAcross = (kLatticeColumns - 1) / kObjectColumns;
    const int blocksAlong = (kLatticeRows - 1) / kObjectRows;
    for (int k = 0; k < kObjects; ++k) {
        const int c0 = (k % blocksAcross) * kObjectColumns;
        const int r0 = ((k / blocksAcross) % blocksAlong) * kObjectRows;
        OBJT &o = Objt[++NObjt];
        o = OBJT{};
        o.type = 3;
        o.cUP = 200 + k % 10;
        o.cDN = 210;
        o.mini = NMini + 1;
        for (int r = r0; r < r0 + kObjectRows; ++r)
            for (int c = c0; c < c0 + kObjectColumns; ++c)
                appendMini(NObjt, kKindObjt, at(c, r), at(c + 1, r), at(c + 1, r + 1), at(c, r + 1));
        o.mend = NMini;
        o.n0 = at(c0, r0);
        o.n1 = at(c0 + 1, r0);
        o.n2 = at(c0, r0 + 1);
        o.rgn = NewRgnHandle();
    }
}

void buildLuminaires() {
    Sorg.Resize(kLuminaires + 1);
    const float h = kLuminaireSize / 2;
    for (int k = 0; k < kLuminaires; ++k) {
        const float x = 200.0f + (k % kLuminaireColumns) * 400.0f,
                    y = 200.0f + (k / kLuminaireColumns) * 240.0f;
        const float z0 = kLuminaireHeight, z1 = kLuminaireHeight + 10.0f;
        uint16_t c[8];
        for (int j = 0; j < 8; ++j)
            c[j] = point(x + ((j & 1) ? h : -h), y + ((j & 2) ? h : -h), (j & 4) ? z1 : z0);
        SORG &s = Sorg[++NSorg];
        Sorg_Init(&s);
        s.Bc0 = 3;
        s.Bc1 = 5;
        s.Bn0 = point(x, y, z0);
        s.Bn1 = point(x, y, 0);
        s.Bn2 = point(x + 100, y, z0);
        s.Bmini = NMini + 1;
        appendMini(NSorg, kKindSorg, c[0], c[1], c[3], c[2]); // bottom
        appendMini(NSorg, kKindSorg, c[4], c[6], c[7], c[5]); // top
        appendMini(NSorg, kKindSorg, c[0], c[4], c[5], c[1]);
        appendMini(NSorg, kKindSorg, c[1], c[5], c[7], c[3]);
        appendMini(NSorg, kKindSorg, c[3], c[7], c[6], c[2]);
        appendMini(NSorg, kKindSorg, c[2], c[6], c[4], c[0]);
        s.Bmend = NMini;
        s.rgn = NewRgnHandle();
    }
}

// A perspective view from above the front edge of the floor, all of it in sight.
void lookAtTheModel() {
    thePort3D = Port3D{};
    const Rect r{0, 0, kViewHeight, kViewWidth};
    thePort3D.eyeIN = Point3D{-kFloorColumns * kTile / 2, -kFloorRows * kTile / 2 + 600.0f, 9000.0f};
    InitGraf3D(&thePort3D, &r);
    thePort3D.zoom = 1100.0f;
    UcsToIdentity(&thePort3D.sys);
    Rotate(&thePort3D.sys, -35.0f, 0.0f, 0.0f);
    Set3DSpace(&thePort3D);
    thePort3D3 = thePort3D;
    thePort3D0 = thePort3D;
}

// The model: faces, objects and luminaires as asked (each 0 or its full count).
void buildModel(bool faces, bool objects, bool luminaires) {
    Model_Reset();
    platform::resetRegions();
    Shell_GlobalsReset();
    View_Reset();
    SetPointHSize(60000);
    if (faces) buildFloor();
    if (objects) buildObjects();
    if (luminaires) buildLuminaires();
    SetPointHSize(NPunt);
    MaskLayerZone();
    Grid = 1;
    lookAtTheModel();
}

// The models: 0 the full model, 1 the objects alone (100,000 mini-faces).
void buildModel(const benchmark::State &state) {
    const bool objectsOnly = state.range(0) == 1;
    buildModel(!objectsOnly, true, !objectsOnly);
}

void setCounters(benchmark::State &state) {
    state.counters["mini_faces"] = NMini;
    state.counters["faces"] = NFace;
    if (WPic0) state.counters["ops"] = static_cast<double>(WPic0->size());
}

// The full redraw with recording; the window draws nothing (the replay is timed on its own).
void BM_Redraw(benchmark::State &state) {
    buildModel(state);
    platform::setCurrentCanvas(nullptr);
    DrawView(0, 1);
    for (auto _ : state)
        DrawView(0, 1);
    setCounters(state);
}

// The cached picture replayed into a 1600 x 1000 raster: an update of the window, a PNG export.
void BM_ReplayTo1600x1000Raster(benchmark::State &state) {
    buildModel(state);
    platform::setCurrentCanvas(nullptr);
    DrawView(0, 1);
    platform::RasterCanvas raster(kViewWidth, kViewHeight);
    for (auto _ : state)
        WPic0->replay(raster);
    setCounters(state);
}

// The repaints of the main window's view while the user drags its corner: the picture recorded at
// 1600 x 1000, unchanged (no redraw of the model), painted into fresh rasters of the view's new
// sizes as the window's paint does (PaintMainView on a canvas of the view's size), after a first
// paint at the recorded size. Each iteration is one repaint at the next size.
void windowRepaintAfterResize(benchmark::State &state, double ratio) {
    constexpr int kSizes[][2] = {{1400, 900}, {1500, 950}, {1300, 850}, {1550, 980}};
    buildModel(state);
    platform::setCurrentCanvas(nullptr);
    DrawView(0, 1);
    {
        platform::RasterCanvas first(kViewWidth, kViewHeight, RGBColor{0xFFFF, 0xFFFF, 0xFFFF}, ratio);
        PaintMainView(first);
    }
    std::size_t next = 0;
    for (auto _ : state) {
        const int *size = kSizes[next++ % std::size(kSizes)];
        platform::RasterCanvas view(size[0], size[1], RGBColor{0xFFFF, 0xFFFF, 0xFFFF}, ratio);
        PaintMainView(view);
    }
    setCounters(state);
}

// The same repaint with the picture replayed call by call (UpdateMainWindow), as a paint must do
// when the picture has changed.
void BM_WindowRepaintReplayingPicture(benchmark::State &state) {
    constexpr int kResizedWidth = 1400, kResizedHeight = 900;
    buildModel(state);
    platform::setCurrentCanvas(nullptr);
    DrawView(0, 1);
    for (auto _ : state) {
        platform::RasterCanvas view(kResizedWidth, kResizedHeight);
        platform::CurrentCanvasScope scope(view);
        UpdateMainWindow();
    }
    setCounters(state);
}
void BM_WindowRepaintAfterResize(benchmark::State &state) {
    windowRepaintAfterResize(state, 1.0);
}
// The same on a screen of device pixel ratio 2: the view's raster has 2800 x 1800 pixels.
void BM_WindowRepaintAfterResizeAtRatio2(benchmark::State &state) {
    windowRepaintAfterResize(state, 2.0);
}

// The redraw of a window that is a 1600 x 1000 raster: recording and replay together.
void BM_RedrawInto1600x1000Raster(benchmark::State &state) {
    buildModel(state);
    platform::RasterCanvas raster(kViewWidth, kViewHeight);
    platform::CurrentCanvasScope scope(raster);
    DrawView(0, 1);
    for (auto _ : state)
        DrawView(0, 1);
    setCounters(state);
}

// ---- The parts of the redraw ----

// The grid and the elements, as the 3D redraw draws them.
void drawElements() {
    Griglia(Grid);
    DrawFace(0);
    DrawObjt(0);
    DrawSorg(0);
}

void BM_PrepareView(benchmark::State &state) {
    buildModel(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(PrepareView());
}

void BM_MakeRgns(benchmark::State &state) {
    buildModel(state);
    PrepareView();
    for (auto _ : state)
        benchmark::DoNotOptimize(MakeRgns());
}

// The grid and the element drawing into a display list (its storage kept, as the redraw keeps the
// picture's), the view prepared once.
void BM_DrawElementsIntoDisplayList(benchmark::State &state) {
    buildModel(state);
    PrepareView();
    MakeRgns();
    platform::DisplayList list(Rect{0, 0, kViewHeight, kViewWidth});
    platform::CurrentCanvasScope scope(list);
    for (auto _ : state) {
        list.clear();
        drawElements();
    }
    state.counters["ops"] = static_cast<double>(list.size());
}

// The same drawing on a canvas that draws nothing: the element drawing without the recording.
void BM_DrawElementsNoRecording(benchmark::State &state) {
    buildModel(state);
    PrepareView();
    MakeRgns();
    platform::setCurrentCanvas(nullptr);
    for (auto _ : state)
        drawElements();
}

#define VIEW_BENCHMARK(name)                                                                                 \
    BENCHMARK(name)->ArgName("objects_only")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)
VIEW_BENCHMARK(BM_Redraw);
VIEW_BENCHMARK(BM_ReplayTo1600x1000Raster);
VIEW_BENCHMARK(BM_WindowRepaintAfterResize);
VIEW_BENCHMARK(BM_WindowRepaintAfterResizeAtRatio2);
VIEW_BENCHMARK(BM_WindowRepaintReplayingPicture);
VIEW_BENCHMARK(BM_RedrawInto1600x1000Raster);
VIEW_BENCHMARK(BM_PrepareView);
VIEW_BENCHMARK(BM_MakeRgns);
VIEW_BENCHMARK(BM_DrawElementsIntoDisplayList);
VIEW_BENCHMARK(BM_DrawElementsNoRecording);

// ---- The painted 3D view of a calculated project ----
// A floor of 50,000 calculation cells and a ceiling of 100,000 mini-faces (one object: triangles on
// a lattice of points), every cell and mini-face holding results, painted in true and in false
// colour into a 1600 x 1000 raster (the window, a PNG export), and recorded as the cached picture
// (a display list) without drawing.
namespace painted {

constexpr int kViewWidth = 1600;                         // pixels
constexpr int kViewHeight = 1000;                        // pixels
constexpr float kFloorX = 5000.0f, kFloorY = 4000.0f;    // cm
constexpr int32_t kCellStep = 20;                        // cm: 250 x 200 = 50,000 cells
constexpr int kLatticeColumns = 250, kLatticeRows = 200; // 2 triangles a lattice cell: 100,000
constexpr float kCeilingHeight = 400.0f;                 // cm

void buildFloor() {
    FACE f{};
    f.vertices[0] = 4;
    f.vertices[1] = point(0, 0, 0);
    f.vertices[2] = point(kFloorX, 0, 0);
    f.vertices[3] = point(kFloorX, kFloorY, 0);
    f.vertices[4] = point(0, kFloorY, 0);
    f.colUP = f.colDN = 40;
    f.grid0 = f.grid1 = kCellStep;
    AddFace2List(&f);
}

void buildCeiling() {
    std::vector<uint16_t> lattice;
    for (int r = 0; r <= kLatticeRows; ++r)
        for (int c = 0; c <= kLatticeColumns; ++c)
            lattice.push_back(
                point(c * kFloorX / kLatticeColumns, r * kFloorY / kLatticeRows, kCeilingHeight));
    const auto at = [&](int c, int r) {
        return lattice[std::size_t(r) * (kLatticeColumns + 1) + std::size_t(c)];
    };
    Objt.Resize(2);
    Mini.Resize(2 * kLatticeColumns * kLatticeRows + 1);
    OBJT &o = Objt[++NObjt];
    o = OBJT{};
    o.type = kObjtFree;
    o.cUP = o.cDN = 200;
    o.vis = 1;
    o.mini = NMini + 1;
    const auto triangle = [](uint16_t a, uint16_t b, uint16_t c) {
        ++NMini;
        const int32_t idx[4] = {a, b, c, c};
        BuildMini(&Mini[NMini], idx, 3, NObjt);
        Mini[NMini].ownT = kKindObjt;
    };
    for (int r = 0; r < kLatticeRows; ++r)
        for (int c = 0; c < kLatticeColumns; ++c) {
            triangle(at(c, r), at(c, r + 1), at(c + 1, r + 1));
            triangle(at(c, r), at(c + 1, r + 1), at(c + 1, r));
        }
    o.mend = NMini;
    o.rgn = NewRgnHandle();
}

// Results in every cell and mini-face: a smooth hill of light.
void calculate() {
    DimVectors(0);
    for (std::size_t i = 1; i < Lux0.size(); ++i) {
        const float v = 100.0f + 400.0f * static_cast<float>((i * 7919u) % 1000u) / 1000.0f;
        Lux0[i] = CGDC{v, v * 0.9f, v * 0.8f};
    }
    NReflex = 1;
    Saturation = 500;
    Treshold = 0;
}

void buildModel() {
    Model_Reset();
    platform::resetRegions();
    Shell_GlobalsReset();
    View_Reset();
    ModeMap_Reset();
    SetPointHSize(60000);
    buildFloor();
    buildCeiling();
    SetPointHSize(NPunt);
    MaskLayerZone();
    calculate();
    // Seen from outside the hall through its open front, all of it in sight.
    thePort3D = Port3D{};
    const Rect r{0, 0, kViewHeight, kViewWidth};
    thePort3D.eyeIN = Point3D{-kFloorX / 2, -kFloorY / 2 + 800.0f, 9000.0f};
    InitGraf3D(&thePort3D, &r);
    thePort3D.zoom = 1100.0f;
    UcsToIdentity(&thePort3D.sys);
    Rotate(&thePort3D.sys, -60.0f, 0.0f, 0.0f);
    Set3DSpace(&thePort3D);
    thePort3D3 = thePort3D;
}

void setCounters(benchmark::State &state) {
    state.counters["cells"] = FaceMaskDim;
    state.counters["mini_faces"] = NMini;
}

// The painted view drawn into a 1600 x 1000 raster: arg 0 true colour, 1 false colour.
void BM_PaintedViewInto1600x1000Raster(benchmark::State &state) {
    buildModel();
    if (state.range(0) == 1) ModeMap[kModeMapColour] = kModeMapOn | kMapFalseColour;
    platform::RasterCanvas raster(kViewWidth, kViewHeight);
    platform::setCurrentCanvas(&raster);
    DrawView(kViewPaintedResults, 0);
    for (auto _ : state)
        DrawView(kViewPaintedResults, 0);
    platform::setCurrentCanvas(nullptr);
    setCounters(state);
}

// The painted patches alone (ViewAll) into the raster, the view prepared once.
void BM_ViewAllInto1600x1000Raster(benchmark::State &state) {
    buildModel();
    platform::RasterCanvas raster(kViewWidth, kViewHeight);
    platform::setCurrentCanvas(&raster);
    DrawView(kViewPaintedResults, 0);
    for (auto _ : state)
        ViewAll();
    platform::setCurrentCanvas(nullptr);
    setCounters(state);
}

// The painted patches alone (ViewAll) recorded into a display list, as the cached picture is.
void BM_ViewAllIntoDisplayList(benchmark::State &state) {
    buildModel();
    platform::DisplayList list(Rect{0, 0, kViewHeight, kViewWidth});
    platform::setCurrentCanvas(&list);
    DrawView(kViewPaintedResults, 0);
    for (auto _ : state) {
        list.clear();
        ViewAll();
    }
    platform::setCurrentCanvas(nullptr);
    setCounters(state);
}

BENCHMARK(BM_PaintedViewInto1600x1000Raster)
    ->ArgName("false_colour")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewAllInto1600x1000Raster)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewAllIntoDisplayList)->Unit(benchmark::kMillisecond);

} // namespace painted

} // namespace

// Text in the replay needs the platform's application object.
int main(int argc, char **argv) {
    return RunBenchmarksUnderApplication(argc, argv, platform::AppKind::Headless);
}
