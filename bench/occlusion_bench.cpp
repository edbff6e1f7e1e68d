// Speed of the occlusion tests: IsVisible through the index on a building of about 10,000 faces
// (walls and floors of a grid of rooms, some missing so that light gets from room to room, with
// glazed windows and open doors) furnished with 50,000 mini-faces (80 wavy meshes of 625), for
// segments inside the building and for segments across it; the plain scans on the same scene;
// the build of the boxes and the index; and the growth of the query time with the model, from
// about 1,000 to about 100,000 faces at the same density.
#include "calc/calcstate.h"
#include "calc/occlusion.h"
#include "calc/resultgrids.h"
#include "elementi/faces.h"
#include "elementi/holes.h"
#include "elementi/objects.h"
#include "elementi/tables.h"
#include "elementi/worldpoints.h"
#include "input/regions.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace {

// cm between walls: the largest scaling building (105 rooms a side) stays within the geometry
// kit's coordinate range (plane crossings beyond 327.6 m are not computed).
constexpr float kRoom = 300;
constexpr float kStorey = 300; // cm between floors

struct Segment {
    Point3D a, b;
    VisQuery q;
};

bool furnishedCurrent = false; // the model holds the furnished building

void ResetModel() {
    furnishedCurrent = false;
    FreeBoxes();
    ResultGrids_Reset();
    Model_Reset();
}

int32_t AddFace(std::initializer_list<int32_t> pts) {
    FACE f{};
    f.vertices[0] = static_cast<uint16_t>(pts.size());
    int k = 1;
    for (int32_t p : pts)
        f.vertices[k++] = static_cast<uint16_t>(p);
    return AddFace2List(&f) == kFaceAdded ? NFace : 0;
}

// A rectangular hole in face f through four new points.
void AddHole(int32_t f, const Point3D (&corners)[4], int32_t col) {
    Hole.Resize(NHole + 2);
    HOLE &h = Hole[++NHole];
    h = HOLE{};
    h.ownT = kKindFace;
    h.ownN = f;
    h.col = col;
    h.trsp = 0.8f;
    h.vertices[0] = 4;
    for (int k = 0; k < 4; ++k)
        h.vertices[k + 1] = static_cast<uint16_t>(AppendPt3D(corners[k]));
    FACE &face = Face[f];
    face.holes[++face.holes[0]] = static_cast<uint16_t>(NHole);
}

// R x R nodes on `levels` + 1 floors; walls between neighbouring nodes and floor slabs between
// four, each left out with probability `missing`; every `windowEvery`-th wall gets a glazed
// window, every `doorEvery`-th an open door (0: none).
void BuildRooms(int R, int levels, double missing, int windowEvery, int doorEvery, std::mt19937 &rng) {
    std::bernoulli_distribution skip(missing);
    std::vector<int32_t> node(static_cast<std::size_t>(R) * R * (levels + 1));
    const auto at = [&](int i, int j, int l) -> int32_t & {
        return node[(static_cast<std::size_t>(l) * R + j) * R + i];
    };
    for (int l = 0; l <= levels; ++l)
        for (int j = 0; j < R; ++j)
            for (int i = 0; i < R; ++i)
                at(i, j, l) = AppendPt3D(Point3D{i * kRoom, j * kRoom, l * kStorey});
    int walls = 0;
    const auto wall = [&](int32_t p0, int32_t p1, int32_t p2, int32_t p3, const Point3D &o,
                          const Point3D &along) {
        const int32_t f = AddFace({p0, p1, p2, p3});
        if (!f) return;
        ++walls;
        const auto rect = [&](float u0, float u1, float z0, float z1) {
            const Point3D c[4] = {{o.x + u0 * along.x, o.y + u0 * along.y, o.z + z0},
                                  {o.x + u1 * along.x, o.y + u1 * along.y, o.z + z0},
                                  {o.x + u1 * along.x, o.y + u1 * along.y, o.z + z1},
                                  {o.x + u0 * along.x, o.y + u0 * along.y, o.z + z1}};
            return std::to_array(c);
        };
        if (windowEvery > 0 && walls % windowEvery == 0) {
            const auto c = rect(60, 240, 90, 240);
            AddHole(f, {c[0], c[1], c[2], c[3]}, 30);
        } else if (doorEvery > 0 && walls % doorEvery == 0) {
            const auto c = rect(100, 200, 0, 210);
            AddHole(f, {c[0], c[1], c[2], c[3]}, 0);
        }
    };
    for (int l = 0; l < levels; ++l)
        for (int j = 0; j < R; ++j)
            for (int i = 0; i < R; ++i) {
                const Point3D o{i * kRoom, j * kRoom, l * kStorey};
                if (i + 1 < R && !skip(rng))
                    wall(at(i, j, l), at(i + 1, j, l), at(i + 1, j, l + 1), at(i, j, l + 1), o,
                         Point3D{1, 0, 0});
                if (j + 1 < R && !skip(rng))
                    wall(at(i, j, l), at(i, j + 1, l), at(i, j + 1, l + 1), at(i, j, l + 1), o,
                         Point3D{0, 1, 0});
            }
    for (int l = 0; l <= levels; ++l)
        for (int j = 0; j + 1 < R; ++j)
            for (int i = 0; i + 1 < R; ++i)
                if (!skip(rng)) AddFace({at(i, j, l), at(i + 1, j, l), at(i + 1, j + 1, l), at(i, j + 1, l)});
}

// `count` wavy meshes of n x n quads (2 m across) at random places inside the building.
void BuildMeshes(int count, int n, float extent, int levels, std::mt19937 &rng) {
    std::uniform_real_distribution<float> x(0, extent - 200), storey(0, float(levels)), phase(0, 6.28f);
    for (int o = 0; o < count; ++o) {
        const float x0 = x(rng), y0 = x(rng), z0 = std::floor(storey(rng)) * kStorey + 80, ph = phase(rng);
        std::vector<int32_t> grid(static_cast<std::size_t>(n + 1) * (n + 1));
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i) {
                const float u = 200.0f * i / n, v = 200.0f * j / n;
                grid[static_cast<std::size_t>(j) * (n + 1) + i] =
                    AppendPt3D(Point3D{x0 + u, y0 + v, z0 + 25 * std::sin(u / 40 + ph) * std::cos(v / 50)});
            }
        Objt.Resize(NObjt + 2);
        Mini.Resize(NMini + n * n + 1);
        OBJT &obj = Objt[++NObjt];
        obj = OBJT{};
        obj.type = kObjtFreeMesh;
        obj.vis = 1;
        obj.mini = NMini + 1;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                const auto g = [&](int a, int b) { return grid[static_cast<std::size_t>(b) * (n + 1) + a]; };
                const int32_t v[4] = {g(i, j), g(i + 1, j), g(i + 1, j + 1), g(i, j + 1)};
                BuildMini(&Mini[++NMini], v, 4, NObjt);
            }
        obj.mend = NMini;
    }
}

// Segments between random points of the building: `reach` cm at most apart (0: anywhere).
std::vector<Segment> Segments(int count, float extent, int levels, float reach, std::mt19937 &rng) {
    std::uniform_real_distribution<float> x(1, extent - 1), z(1, levels * kStorey - 1), d(-1, 1);
    std::vector<Segment> out;
    for (int k = 0; k < count; ++k) {
        Segment s;
        s.a = Point3D{x(rng), x(rng), z(rng)};
        if (reach > 0) {
            s.b = Point3D{s.a.x + reach * d(rng), s.a.y + reach * d(rng), s.a.z + 0.5f * reach * d(rng)};
            s.b.z = std::fmin(std::fmax(s.b.z, 1.0f), levels * kStorey - 1);
        } else {
            s.b = Point3D{x(rng), x(rng), z(rng)};
        }
        const float dx = s.a.x - s.b.x, dy = s.a.y - s.b.y, dz = s.a.z - s.b.z;
        const float len = std::sqrt(dx * dx + dy * dy + dz * dz);
        s.q.ray = Point3D{dx / len, dy / len, dz / len};
        out.push_back(s);
    }
    return out;
}

// The furnished building: about 10,000 faces and 50,000 mini-faces.
struct Furnished {
    float extent = 0;
    int levels = 7;
    Furnished() {
        ResetModel();
        std::mt19937 rng(11);
        constexpr int R = 24;
        extent = (R - 1) * kRoom;
        SetPointHSize(kMaxWorldPoints);
        BuildRooms(R, levels, 0.16, 17, 11, rng);
        BuildMeshes(80, 25, extent, levels, rng);
    }
};

Furnished &Scene() {
    static Furnished scene;
    if (!furnishedCurrent) {
        scene = Furnished();
        furnishedCurrent = true;
    }
    return scene;
}

void Counters(benchmark::State &state, std::size_t blocked, std::size_t queries) {
    state.SetItemsProcessed(state.iterations());
    state.counters["faces"] = NFace;
    state.counters["minis"] = NMini;
    state.counters["blocked%"] = queries ? 100.0 * double(blocked) / double(queries) : 0;
}

void Query(benchmark::State &state, float reach, bool scan) {
    Furnished &scene = Scene();
    FillBoxes();
    std::mt19937 rng(5);
    std::vector<Segment> segs = Segments(4096, scene.extent, scene.levels, reach, rng);
    VisQuery q;
    std::size_t i = 0, blocked = 0, queries = 0;
    for (auto _ : state) {
        Segment &s = segs[i];
        q.ray = s.q.ray;
        CGDC light{1, 1, 1};
        const float t = scan ? IsVisibleScan(&s.a, &s.b, &light, kEmitSorg, 0, &q)
                             : IsVisible(&s.a, &s.b, &light, kEmitSorg, 0, &q);
        blocked += t == 0.0f;
        ++queries;
        i = (i + 1) & 4095;
    }
    Counters(state, blocked, queries);
}

void BM_IsVisible_Within8m(benchmark::State &state) {
    Query(state, 800, false);
}
BENCHMARK(BM_IsVisible_Within8m);

void BM_IsVisible_AcrossBuilding(benchmark::State &state) {
    Query(state, 0, false);
}
BENCHMARK(BM_IsVisible_AcrossBuilding);

// The pattern of a shot: one emitter (a luminaire under a ceiling) and receiving points taken in
// order over the floor slabs every 50 cm, so that consecutive rays meet the same obstacles.
void BM_IsVisible_OneEmitterToFloorGrid(benchmark::State &state) {
    Furnished &scene = Scene();
    FillBoxes();
    const Point3D emitter{10.5f * kRoom, 11.5f * kRoom, 3 * kStorey - 20};
    std::vector<Point3D> receivers;
    for (int l = 0; l < scene.levels; ++l)
        for (float y = 10; y < scene.extent; y += 50)
            for (float x = 10; x < scene.extent; x += 50)
                receivers.push_back(Point3D{x, y, l * kStorey + 1});
    VisQuery q;
    std::size_t i = 0, blocked = 0, queries = 0;
    for (auto _ : state) {
        const Point3D &r = receivers[i];
        const float dx = emitter.x - r.x, dy = emitter.y - r.y, dz = emitter.z - r.z;
        const float len = std::sqrt(dx * dx + dy * dy + dz * dz);
        q.ray = Point3D{dx / len, dy / len, dz / len};
        blocked += IsVisible(&emitter, &r, nullptr, kEmitSorg, 0, &q) == 0.0f;
        ++queries;
        i = i + 1 == receivers.size() ? 0 : i + 1;
    }
    Counters(state, blocked, queries);
}
BENCHMARK(BM_IsVisible_OneEmitterToFloorGrid);

void BM_IsVisibleScan_Within8m(benchmark::State &state) {
    Query(state, 800, true);
}
BENCHMARK(BM_IsVisibleScan_Within8m)->Unit(benchmark::kMicrosecond);

void BM_FillBoxes(benchmark::State &state) {
    Scene();
    for (auto _ : state)
        FillBoxes();
    state.counters["faces"] = NFace;
    state.counters["minis"] = NMini;
}
BENCHMARK(BM_FillBoxes)->Unit(benchmark::kMillisecond);

// Query time against model size at constant density: a building of R x R rooms on four floors
// (about 9 R^2 faces, 30 % of walls and slabs left out), segments of at most 8 m. R from 11 to
// 105 gives about 1,000 to 100,000 faces, half a decade apart.
void Scaling(benchmark::State &state, bool scan) {
    const int R = static_cast<int>(state.range(0));
    ResetModel();
    std::mt19937 rng(13);
    SetPointHSize(R * R * 5 + 16);
    BuildRooms(R, 4, 0.3, 0, 0, rng);
    FillBoxes();
    std::vector<Segment> segs = Segments(4096, (R - 1) * kRoom, 4, 800, rng);
    VisQuery q;
    std::size_t i = 0, blocked = 0, queries = 0;
    for (auto _ : state) {
        Segment &s = segs[i];
        q.ray = s.q.ray;
        const float t = scan ? IsVisibleScan(&s.a, &s.b, nullptr, kEmitSorg, 0, &q)
                             : IsVisible(&s.a, &s.b, nullptr, kEmitSorg, 0, &q);
        blocked += t == 0.0f;
        ++queries;
        i = (i + 1) & 4095;
    }
    Counters(state, blocked, queries);
    state.SetComplexityN(NFace);
}

void BM_IsVisibleScaling(benchmark::State &state) {
    Scaling(state, false);
}
BENCHMARK(BM_IsVisibleScaling)->Arg(11)->Arg(19)->Arg(33)->Arg(59)->Arg(105)->Complexity(benchmark::oLogN);

void BM_IsVisibleScanScaling(benchmark::State &state) {
    Scaling(state, true);
}
BENCHMARK(BM_IsVisibleScanScaling)
    ->Arg(11)
    ->Arg(19)
    ->Arg(33)
    ->Arg(59)
    ->Arg(105)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

} // namespace
