// Open uniform B-splines: knot vector, Cox-de Boor basis and curve sampling.
#include "support/bspline.h"

#include <new>
#include <vector>

namespace {

// The last parameter snaps onto the last knot when the summed steps come this close to it.
constexpr float kEndSnap = 5e-6f;

// The k basis functions that can be non-zero at t, 0 <= t <= x[n + k], of the open uniform knots
// x[1..n + k]: fills N[0..k - 1] with the functions first .. first + k - 1 and returns first. All
// the others are zero there. Below the last knot t lies in the span x[s] <= t < x[s + 1],
// s = k + floor(t), and only the functions s - j + 1 .. s of order j can be non-zero; they are
// worked out with the very same operations, in the same order, as basis() works them out, so the
// values agree to the bit. At the last knot only the last function is non-zero (it is 1).
int localBasis(int16_t k, float t, int16_t n, const int16_t *x, float *N) {
    const int first = n - k + 1;
    if (t == x[n + k]) {
        for (int r = 0; r < k; ++r)
            N[r] = r == k - 1 ? 1.0f : 0.0f;
        return first;
    }
    const int s = k + static_cast<int>(t);
    // N[r] holds the function s - k + 1 + r of the order worked so far; N[k] would be s + 1,
    // which is zero at every order.
    const int lo = s - k + 1;
    for (int r = 0; r < k; ++r)
        N[r] = r == k - 1 ? 1.0f : 0.0f;
    for (int j = 2; j <= k; ++j) {
        for (int r = k - j; r < k; ++r) {
            const int i = lo + r;
            const float next = r + 1 < k ? N[r + 1] : 0.0f;
            const float d = N[r] != 0.0f ? (t - x[i]) * N[r] / (x[i + j - 1] - x[i]) : 0.0f;
            const float e = next != 0.0f ? (x[i + j] - t) * next / (x[i + j] - x[i + 1]) : 0.0f;
            N[r] = d + e;
        }
    }
    return lo;
}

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
        N.assign(static_cast<size_t>(k), 0.0f);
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
        // Only the k control points of t's span: every other term of the whole sum is a zero
        // basis function times a finite coordinate, a signed zero, which leaves a float sum begun
        // at +0 as it was, so the sum of these k terms in the same order is the whole sum's bits.
        const int first = localBasis(k, t, n, x.data(), N.data());
        float px = 0.0f, py = 0.0f, pz = 0.0f;
        for (int r = 0; r < k; ++r) {
            const Point3D &c = b[first + r];
            px += N[r] * c.x;
            py += N[r] * c.y;
            pz += N[r] * c.z;
        }
        p[i] = Point3D{px, py, pz};
        t += step;
    }
    return noErr;
}
