// Speed of the canvas on a view-sized image: a wireframe of pen lines (copy and xor), and screen
// regions built from polygons and united as the element regions are.
#include "platform/canvas.h"
#include "platform/region.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {
// Deterministic pseudo-random coordinates (a linear congruential sequence).
struct Lcg {
    // The fixed seed makes each new generator repeat the same sequence, so iterations that start
    // with a fresh one draw identical shapes.
    uint32_t state = 12345;
    int next(int range) {
        // Unsigned arithmetic wraps modulo 2^32, which the sequence relies on; a signed state
        // would overflow.
        state = state * 1664525u + 1013904223u;
        // Drops the low 8 bits, the least random ones of such a sequence. The result runs from 0
        // to range - 1, so range must be above zero.
        return static_cast<int>((state >> 8) % static_cast<uint32_t>(range));
    }
};

constexpr int kViewWidth = 1000; // pixels
constexpr int kViewHeight = 700; // pixels
constexpr int kLines = 5000;

// Takes the base canvas, so the same lines can go straight to pixels or into a display list.
void drawWireframe(platform::Canvas &c, Lcg &rng) {
    for (int k = 0; k < kLines; ++k) {
        c.moveTo(rng.next(kViewWidth), rng.next(kViewHeight));
        c.lineTo(rng.next(kViewWidth), rng.next(kViewHeight));
    }
}

void BM_WireframeCopy(benchmark::State &state) {
    platform::RasterCanvas canvas(kViewWidth, kViewHeight);
    canvas.penSize(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Lcg rng;
        drawWireframe(canvas, rng);
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_WireframeCopy)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_WireframeXor(benchmark::State &state) {
    platform::RasterCanvas canvas(kViewWidth, kViewHeight);
    canvas.penMode(platform::PenMode::Xor);
    for (auto _ : state) {
        // The canvas outlives the iteration, so each xor pass over the same lines cancels the one
        // before.
        Lcg rng;
        drawWireframe(canvas, rng);
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_WireframeXor)->Unit(benchmark::kMillisecond);

void BM_WireframeRecordAndReplay(benchmark::State &state) {
    platform::RasterCanvas canvas(kViewWidth, kViewHeight);
    for (auto _ : state) {
        // A new list per iteration puts recording and freeing into the measured time along with
        // the replay.
        platform::DisplayList list;
        Lcg rng;
        drawWireframe(list, rng);
        list.replay(canvas);
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_WireframeRecordAndReplay)->Unit(benchmark::kMillisecond);

// Element regions: 1000 quadrilaterals of about 40 pixels, united 10 at a time, then hit tests.
void BM_ElementRegions(benchmark::State &state) {
    for (auto _ : state) {
        Lcg rng;
        platform::Region all;
        int hits = 0;
        for (int k = 0; k < 1000; ++k) {
            // The margin of 50 keeps every corner in view: h is at most 949 and the farthest
            // corner is at h + 40 = 989.
            const int h = rng.next(kViewWidth - 50), v = rng.next(kViewHeight - 50);
            // Point takes the vertical coordinate first, while contains below takes the horizontal
            // one first.
            const std::vector<Point> quad = {
                Point{static_cast<int16_t>(v), static_cast<int16_t>(h)},
                Point{static_cast<int16_t>(v + rng.next(10)), static_cast<int16_t>(h + 40)},
                Point{static_cast<int16_t>(v + 40), static_cast<int16_t>(h + 30 + rng.next(10))},
                Point{static_cast<int16_t>(v + 30), static_cast<int16_t>(h + rng.next(10))}};
            const platform::Region r = platform::Region::fromPolygon(quad);
            // Starting over at k = 0, 10, 20 and so on keeps the union to ten quadrilaterals at
            // most.
            if (k % 10 == 0) all = platform::Region();
            all = all.united(r);
            // This point lies inside the quadrilateral just added, whatever its random offsets.
            hits += all.contains(h + 20, v + 20) ? 1 : 0;
        }
        // Uses the count so that the compiler cannot drop the hit tests.
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ElementRegions)->Unit(benchmark::kMillisecond);
} // namespace
