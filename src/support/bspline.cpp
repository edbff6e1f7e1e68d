// Open uniform B-splines: knot vector, Cox-de Boor basis and curve sampling.
#include "support/bspline.h"

#include <new>
#include <vector>

namespace {

// The last parameter snaps onto the last knot when the summed steps come this close to it.
constexpr float kEndSnap = 5e-6f;

} // namespace

void knot(int16_t n, int16_t k, int16_t *x) {
    x[1] = 0;
    for (int i = 2; i <= n + k; ++i)
        x[i] = static_cast<int16_t>((k < i && i < n + 2) ? x[i - 1] + 1 : x[i - 1]);
}

void basis(int16_t k, float t, int16_t n, const int16_t *x, float *N) {
    const int nk = n + k;
    std::vector<float> T;
    try {
        T.assign(static_cast<size_t>(nk) + 1, 0.0f);
    } catch (const std::bad_alloc &) {
        return;
    }
    // First order: the knot span that holds t.
    for (int i = 1; i <= nk - 1; ++i)
        T[i] = (x[i] <= t && t < x[i + 1]) ? 1.0f : 0.0f;
    // Higher orders; a zero term is never divided, so repeated knots divide by nothing.
    for (int j = 2; j <= k; ++j) {
        for (int i = 1; i <= nk - j; ++i) {
            const float d = T[i] != 0.0f ? (t - x[i]) * T[i] / (x[i + j - 1] - x[i]) : 0.0f;
            const float e = T[i + 1] != 0.0f ? (x[i + j] - t) * T[i + 1] / (x[i + j] - x[i + 1]) : 0.0f;
            T[i] = d + e;
        }
    }
    // At the last knot no half-open span holds t: the curve ends on the last control point.
    if (t == x[nk]) T[n] = 1.0f;
    for (int i = 1; i <= n; ++i)
        N[i] = T[i];
}

OSErr curve_bsplineOpened(int16_t n, int16_t k, int16_t *m, const Point3D *b, Point3D *p) {
    return curve_bsplineOpened(n, k, m, b, p, nullptr);
}

OSErr curve_bsplineOpened(int16_t n, int16_t k, int16_t *m, const Point3D *b, Point3D *p,
                          const std::function<bool()> &stop) {
    const int count = *m;
    if (n < 1 || k < 1 || k > n || count < 2) return paramErr;
    for (int i = 0; i <= count; ++i)
        p[i] = Point3D{0.0f, 0.0f, 0.0f};

    std::vector<int16_t> x;
    std::vector<float> N;
    try {
        x.assign(static_cast<size_t>(n) + k + 1, 0);
        N.assign(static_cast<size_t>(n) + 1, 0.0f);
    } catch (const std::bad_alloc &) {
        return memFullErr;
    }
    knot(n, k, x.data());

    const float last = x[n + k];
    const float step = last / static_cast<float>(count - 1);
    float t = 0.0f;
    for (int i = 1; i <= count; ++i) {
        if (stop && (i - 1) % kSamplesBetweenStops == 0 && stop()) {
            *m = static_cast<int16_t>(i - 1);
            return kSamplingStopped;
        }
        // The last sample is taken at the last knot itself, however far the summed steps drifted.
        if (last - t < kEndSnap || i == count) t = last;
        basis(k, t, n, x.data(), N.data());
        float px = 0.0f, py = 0.0f, pz = 0.0f;
        for (int j = 1; j <= n; ++j) {
            px += N[j] * b[j].x;
            py += N[j] * b[j].y;
            pz += N[j] * b[j].z;
        }
        p[i] = Point3D{px, py, pz};
        t += step;
    }
    return noErr;
}
