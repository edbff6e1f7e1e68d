// The batch of pairs: a re-emitting cell or mini-face and a run of ordinary receiving points (or
// of points of a calculation grid, with their user terms), on the widest lanes the processor has
// (AVX-512: 16, AVX2: 8, else one at a time), chosen once at run time. The arithmetic is written once
// (shotkernel_body.h) over a lane type; each lane performs the single-precision operations of the plain
// transfer in the same order (no fused multiply-add), so every width gives the plain path's result to the
// last bit.
//
// What holds for a whole run of receiving points (the side of the emitter's plane they lie on,
// that none is near enough to be subdivided, that every segment is proven free) is settled once
// by RunFactsFor and leaves those tests out of the loop.
#include "calc/shoot.h"
#include "calc/shoot_detail.h"
#include "calc/intensity.h"
#include "calc/transfer.h"
#include "shell/globals.h"
#include "support/colour.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define QRV_KERNEL_X86 1
#include <immintrin.h>
#endif

namespace {

// Single-precision unit roundoff; the bounds below take many times the rounding a few operations
// can collect.
constexpr double kUnitRoundoff = 5.9604644775390625e-8;
constexpr double kSlack = 64.0;

// One lane: plain floats, for processors without vector units the kernel can use. The operations
// are those of the vector lanes, selection and maximum included (max(a, b) is a > b ? a : b).
struct ScalarLanes {
    using V = float;
    using M = bool;
    static constexpr int32_t kWidth = 1;
    static V set(float v) { return v; }
    static V load(const float *p, int32_t) { return *p; }
    static void store(float *p, V v, int32_t) { *p = v; }
    static V add(V a, V b) { return a + b; }
    static V sub(V a, V b) { return a - b; }
    static V mul(V a, V b) { return a * b; }
    static V div(V a, V b) { return a / b; }
    static V sqrt(V a) { return std::sqrt(a); }
    static V abs(V a) { return std::fabs(a); }
    static V max(V a, V b) { return a > b ? a : b; }
    static V select(M m, V a, V b) { return m ? a : b; }
    static M ge(V a, V b) { return a >= b; }
    static M gt(V a, V b) { return a > b; }
    static M lt(V a, V b) { return a < b; }
    static M eq(V a, V b) { return a == b; }
    static M none() { return false; }
    static M active(int32_t) { return true; }
    static M fromBits(uint32_t bits) { return (bits & 1u) != 0; }
    static M both(M a, M b) { return a && b; }
    static M either(M a, M b) { return a || b; }
    static M butNot(M a, M b) { return a && !b; }
    static uint32_t bits(M m) { return m ? 1u : 0u; }
    static float sum(V v) { return v; }
    static V neg(V a) { return -a; }
    // table[index], index a whole number.
    static V gather(const float *table, V index) { return table[static_cast<int32_t>(index)]; }
    // w . (o - (a, b, c)) in double, rounded to float: ((w0 d0 + w1 d1) + w2 d2).
    static V dot3d(V a, V b, V c, const double o[3], const double w[3]) {
        return static_cast<float>(w[0] * (o[0] - double(a)) + w[1] * (o[1] - double(b)) +
                                  w[2] * (o[2] - double(c)));
    }
};

// What the grid kernel reads besides its points: the contrast-rendering tables as floats (their
// incidence and azimuth steps, degrees, and the background and task factors row after row) and
// the constants of the plain transfer's user terms.
inline constexpr int kGridCrfColumns = kCrfColumns;
inline constexpr int kGridCrfRows = kCrfRows;
struct GridTables {
    float delta[kCrfColumns];
    float azimuth[kCrfRows];
    float back[kCrfRows * kCrfColumns];
    float task[kCrfRows * kCrfColumns];
    float iPi, radToDeg, maxDelta;
    double lumWeight[3];
};

#define QRV_LANES_TARGET
namespace scalar {
#include "calc/shotkernel_body.h"
}
#undef QRV_LANES_TARGET

#ifdef QRV_KERNEL_X86

#define QRV_AVX2 __attribute__((target("avx2")))

// Eight lanes of AVX2; a mask is a vector of all-ones or all-zeros lanes.
struct Avx2Lanes {
    using V = __m256;
    using M = __m256;
    static constexpr int32_t kWidth = 8;
    QRV_AVX2 static V set(float v) { return _mm256_set1_ps(v); }
    QRV_AVX2 static __m256i activeInts(int32_t left) {
        return _mm256_cmpgt_epi32(_mm256_set1_epi32(left), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    }
    QRV_AVX2 static V load(const float *p, int32_t left) {
        return left >= kWidth ? _mm256_loadu_ps(p) : _mm256_maskload_ps(p, activeInts(left));
    }
    QRV_AVX2 static void store(float *p, V v, int32_t left) {
        if (left >= kWidth)
            _mm256_storeu_ps(p, v);
        else
            _mm256_maskstore_ps(p, activeInts(left), v);
    }
    QRV_AVX2 static V add(V a, V b) { return _mm256_add_ps(a, b); }
    QRV_AVX2 static V sub(V a, V b) { return _mm256_sub_ps(a, b); }
    QRV_AVX2 static V mul(V a, V b) { return _mm256_mul_ps(a, b); }
    QRV_AVX2 static V div(V a, V b) { return _mm256_div_ps(a, b); }
    QRV_AVX2 static V sqrt(V a) { return _mm256_sqrt_ps(a); }
    QRV_AVX2 static V abs(V a) { return _mm256_andnot_ps(_mm256_set1_ps(-0.0f), a); }
    QRV_AVX2 static V max(V a, V b) { return _mm256_max_ps(a, b); }
    QRV_AVX2 static V select(M m, V a, V b) { return _mm256_blendv_ps(b, a, m); }
    QRV_AVX2 static M ge(V a, V b) { return _mm256_cmp_ps(a, b, _CMP_GE_OQ); }
    QRV_AVX2 static M gt(V a, V b) { return _mm256_cmp_ps(a, b, _CMP_GT_OQ); }
    QRV_AVX2 static M lt(V a, V b) { return _mm256_cmp_ps(a, b, _CMP_LT_OQ); }
    QRV_AVX2 static M eq(V a, V b) { return _mm256_cmp_ps(a, b, _CMP_EQ_OQ); }
    QRV_AVX2 static M none() { return _mm256_setzero_ps(); }
    QRV_AVX2 static M active(int32_t left) { return _mm256_castsi256_ps(activeInts(left)); }
    // Lane k set where bit k is.
    QRV_AVX2 static M fromBits(uint32_t bits) {
        const __m256i lane = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
        const __m256i set = _mm256_and_si256(_mm256_set1_epi32(static_cast<int32_t>(bits)), lane);
        return _mm256_castsi256_ps(_mm256_cmpeq_epi32(set, lane));
    }
    QRV_AVX2 static M both(M a, M b) { return _mm256_and_ps(a, b); }
    QRV_AVX2 static M either(M a, M b) { return _mm256_or_ps(a, b); }
    QRV_AVX2 static M butNot(M a, M b) { return _mm256_andnot_ps(b, a); }
    QRV_AVX2 static uint32_t bits(M m) { return static_cast<uint32_t>(_mm256_movemask_ps(m)); }
    // The lanes' sum: halves, then pairs, then the last two.
    QRV_AVX2 static float sum(V v) {
        __m128 s = _mm_add_ps(_mm256_castps256_ps128(v), _mm256_extractf128_ps(v, 1));
        s = _mm_add_ps(s, _mm_movehl_ps(s, s));
        s = _mm_add_ss(s, _mm_shuffle_ps(s, s, 1));
        return _mm_cvtss_f32(s);
    }
    QRV_AVX2 static V neg(V a) { return _mm256_xor_ps(a, _mm256_set1_ps(-0.0f)); }
    QRV_AVX2 static V gather(const float *table, V index) {
        return _mm256_i32gather_ps(table, _mm256_cvttps_epi32(index), 4);
    }
    QRV_AVX2 static __m128 dot3dHalf(__m128 a, __m128 b, __m128 c, const double o[3], const double w[3]) {
        const __m256d da = _mm256_sub_pd(_mm256_set1_pd(o[0]), _mm256_cvtps_pd(a));
        const __m256d db = _mm256_sub_pd(_mm256_set1_pd(o[1]), _mm256_cvtps_pd(b));
        const __m256d dc = _mm256_sub_pd(_mm256_set1_pd(o[2]), _mm256_cvtps_pd(c));
        __m256d s =
            _mm256_add_pd(_mm256_mul_pd(_mm256_set1_pd(w[0]), da), _mm256_mul_pd(_mm256_set1_pd(w[1]), db));
        s = _mm256_add_pd(s, _mm256_mul_pd(_mm256_set1_pd(w[2]), dc));
        return _mm256_cvtpd_ps(s);
    }
    QRV_AVX2 static V dot3d(V a, V b, V c, const double o[3], const double w[3]) {
        const __m128 lo =
            dot3dHalf(_mm256_castps256_ps128(a), _mm256_castps256_ps128(b), _mm256_castps256_ps128(c), o, w);
        const __m128 hi = dot3dHalf(_mm256_extractf128_ps(a, 1), _mm256_extractf128_ps(b, 1),
                                    _mm256_extractf128_ps(c, 1), o, w);
        return _mm256_insertf128_ps(_mm256_castps128_ps256(lo), hi, 1);
    }
};

#define QRV_LANES_TARGET QRV_AVX2
namespace avx2 {
#include "calc/shotkernel_body.h"
}
#undef QRV_LANES_TARGET

#define QRV_AVX512 __attribute__((target("avx512f")))

// Sixteen lanes of AVX-512; a mask is one bit a lane.
struct Avx512Lanes {
    using V = __m512;
    using M = __mmask16;
    static constexpr int32_t kWidth = 16;
    // Every lane. The operations that GCC's headers write with an undefined source take it from a
    // mask of every lane instead (same results, no warning on the undefined source).
    static constexpr M kAll = 0xFFFF;
    QRV_AVX512 static V set(float v) { return _mm512_set1_ps(v); }
    QRV_AVX512 static M active(int32_t left) {
        return left >= kWidth ? kAll : static_cast<M>((1u << left) - 1u);
    }
    QRV_AVX512 static V load(const float *p, int32_t left) {
        return left >= kWidth ? _mm512_loadu_ps(p) : _mm512_maskz_loadu_ps(active(left), p);
    }
    QRV_AVX512 static void store(float *p, V v, int32_t left) {
        if (left >= kWidth)
            _mm512_storeu_ps(p, v);
        else
            _mm512_mask_storeu_ps(p, active(left), v);
    }
    QRV_AVX512 static V add(V a, V b) { return _mm512_add_ps(a, b); }
    QRV_AVX512 static V sub(V a, V b) { return _mm512_sub_ps(a, b); }
    QRV_AVX512 static V mul(V a, V b) { return _mm512_mul_ps(a, b); }
    QRV_AVX512 static V div(V a, V b) { return _mm512_div_ps(a, b); }
    QRV_AVX512 static V sqrt(V a) { return _mm512_maskz_sqrt_ps(kAll, a); }
    QRV_AVX512 static V abs(V a) { return _mm512_abs_ps(a); }
    QRV_AVX512 static V max(V a, V b) { return _mm512_maskz_max_ps(kAll, a, b); }
    QRV_AVX512 static V select(M m, V a, V b) { return _mm512_mask_blend_ps(m, b, a); }
    QRV_AVX512 static M ge(V a, V b) { return _mm512_cmp_ps_mask(a, b, _CMP_GE_OQ); }
    QRV_AVX512 static M gt(V a, V b) { return _mm512_cmp_ps_mask(a, b, _CMP_GT_OQ); }
    QRV_AVX512 static M lt(V a, V b) { return _mm512_cmp_ps_mask(a, b, _CMP_LT_OQ); }
    QRV_AVX512 static M eq(V a, V b) { return _mm512_cmp_ps_mask(a, b, _CMP_EQ_OQ); }
    QRV_AVX512 static M none() { return 0; }
    QRV_AVX512 static M fromBits(uint32_t bits) { return static_cast<M>(bits & 0xFFFFu); }
    QRV_AVX512 static M both(M a, M b) { return static_cast<M>(a & b); }
    QRV_AVX512 static M either(M a, M b) { return static_cast<M>(a | b); }
    QRV_AVX512 static M butNot(M a, M b) { return static_cast<M>(a & ~b); }
    QRV_AVX512 static uint32_t bits(M m) { return m; }
    // The lanes' sum: halves (taken with a mask of every lane), then as AVX2 does.
    QRV_AVX512 static float sum(V v) {
        const __m512d d = _mm512_castps_pd(v);
        const __m256 lo = _mm256_castpd_ps(_mm512_maskz_extractf64x4_pd(0xFF, d, 0));
        const __m256 hi = _mm256_castpd_ps(_mm512_maskz_extractf64x4_pd(0xFF, d, 1));
        const __m256 h = _mm256_add_ps(lo, hi);
        __m128 s = _mm_add_ps(_mm256_castps256_ps128(h), _mm256_extractf128_ps(h, 1));
        s = _mm_add_ps(s, _mm_movehl_ps(s, s));
        s = _mm_add_ss(s, _mm_shuffle_ps(s, s, 1));
        return _mm_cvtss_f32(s);
    }
    QRV_AVX512 static V neg(V a) {
        return _mm512_castsi512_ps(_mm512_xor_epi32(_mm512_castps_si512(a), _mm512_set1_epi32(INT32_MIN)));
    }
    QRV_AVX512 static V gather(const float *table, V index) {
        return _mm512_mask_i32gather_ps(_mm512_setzero_ps(), kAll, _mm512_maskz_cvttps_epi32(kAll, index),
                                        table, 4);
    }
    QRV_AVX512 static __m256 dot3dHalf(__m256 a, __m256 b, __m256 c, const double o[3], const double w[3]) {
        const __m512d da = _mm512_sub_pd(_mm512_set1_pd(o[0]), _mm512_maskz_cvtps_pd(0xFF, a));
        const __m512d db = _mm512_sub_pd(_mm512_set1_pd(o[1]), _mm512_maskz_cvtps_pd(0xFF, b));
        const __m512d dc = _mm512_sub_pd(_mm512_set1_pd(o[2]), _mm512_maskz_cvtps_pd(0xFF, c));
        __m512d s =
            _mm512_add_pd(_mm512_mul_pd(_mm512_set1_pd(w[0]), da), _mm512_mul_pd(_mm512_set1_pd(w[1]), db));
        s = _mm512_add_pd(s, _mm512_mul_pd(_mm512_set1_pd(w[2]), dc));
        return _mm512_maskz_cvtpd_ps(0xFF, s);
    }
    QRV_AVX512 static __m256 half(V v, int upper) {
        const __m512d d = _mm512_castps_pd(v);
        return _mm256_castpd_ps(upper != 0 ? _mm512_maskz_extractf64x4_pd(0xFF, d, 1)
                                           : _mm512_maskz_extractf64x4_pd(0xFF, d, 0));
    }
    QRV_AVX512 static V dot3d(V a, V b, V c, const double o[3], const double w[3]) {
        const __m256 lo = dot3dHalf(half(a, 0), half(b, 0), half(c, 0), o, w);
        const __m256 hi = dot3dHalf(half(a, 1), half(b, 1), half(c, 1), o, w);
        const __m512d low = _mm512_maskz_insertf64x4(0xFF, _mm512_setzero_pd(), _mm256_castps_pd(lo), 0);
        const __m512d both = _mm512_maskz_insertf64x4(0xFF, low, _mm256_castps_pd(hi), 1);
        return _mm512_castpd_ps(both);
    }
};

#define QRV_LANES_TARGET QRV_AVX512
namespace avx512 {
#include "calc/shotkernel_body.h"
}
#undef QRV_LANES_TARGET

#endif

// The widest lanes this processor runs.
int32_t widestLanes() {
#ifdef QRV_KERNEL_X86
    if (__builtin_cpu_supports("avx512f")) return 16;
    if (__builtin_cpu_supports("avx2")) return 8;
#endif
    return 1;
}

int32_t laneLimit = 0; // Shoot_LimitLanes: 0 for no limit

double lesser(double a, double b) {
    return b < a ? b : a;
}
double greater(double a, double b) {
    return b > a ? b : a;
}

// The side of e's plane every point of box b lies on by more than the 1 cm tolerance and the
// rounding of the per-point test: 1 or -1, or 0 when the box is not wholly on one side. The plane
// value is affine, so its extremes over the box lie at corners chosen axis by axis.
int uniformSide(const KernelEmitter &e, const BOX3D &b) {
    const double n[3] = {e.zx, e.zy, e.zz};
    const double lo[3] = {b.min.x, b.min.y, b.min.z}, hi[3] = {b.max.x, b.max.y, b.max.z};
    double vmin = e.zd, vmax = e.zd, scale = std::fabs(double(e.zd));
    for (int a = 0; a < 3; ++a) {
        const double p = n[a] * lo[a], q = n[a] * hi[a];
        vmin += lesser(p, q);
        vmax += greater(p, q);
        scale += greater(std::fabs(p), std::fabs(q));
    }
    const double margin = 1.0 + kSlack * kUnitRoundoff * scale;
    if (vmin > margin) return 1;
    if (vmax < -margin) return -1;
    return 0;
}

// No point of box b is nearer to the emitter than its near-field size.
bool noneNear(const KernelEmitter &e, const BOX3D &b) {
    if (!e.nearField) return true;
    const auto gap = [](double p, double lo, double hi) { return p < lo ? lo - p : (p > hi ? p - hi : 0.0); };
    const double dx = gap(e.px, b.min.x, b.max.x), dy = gap(e.py, b.min.y, b.max.y),
                 dz = gap(e.pz, b.min.z, b.max.z);
    const double need = double(e.nearSize) * (1.0 + kSlack * kUnitRoundoff) + 1e-3;
    return dx * dx + dy * dy + dz * dz >= need * need;
}

// Every segment from a point of box e to a point of box b passes SegmentProvenClear: the first
// axis along which the points differ is x for all of them, and the proof's margin holds for the
// steepest and longest of them.
bool allProven(const BOX3D &e, const BOX3D &b, const ShaftProof &p) {
    if (!p.clear) return false;
    const double lo = double(e.min.x) - b.max.x, hi = double(e.max.x) - b.min.x;
    if (!(lo > 0.0 || hi < 0.0)) return false;
    const double lk = lesser(std::fabs(lo), std::fabs(hi));
    const double emn[3] = {e.min.x, e.min.y, e.min.z}, emx[3] = {e.max.x, e.max.y, e.max.z};
    const double mn[3] = {b.min.x, b.min.y, b.min.z}, mx[3] = {b.max.x, b.max.y, b.max.z};
    double L = 0.0;
    for (int a = 0; a < 3; ++a)
        L = greater(L, greater(std::fabs(emx[a] - mn[a]), std::fabs(emn[a] - mx[a])));
    const double need = double(p.c1) * (L / lk + 1.0) + double(p.c2) * L;
    return double(p.mu) >= need * (1.0 + 1e-4);
}

// No point of box a is nearer to a point of box b than either face's near-field size (when the
// near field is checked).
bool boxesApart(const KernelEmitter &a, const BOX3D &ba, const KernelEmitter &b, const BOX3D &bb) {
    double size = 0.0;
    if (a.nearField) size = greater(size, a.nearSize);
    if (b.nearField) size = greater(size, b.nearSize);
    if (size == 0.0) return true;
    const auto gap = [](double lo1, double hi1, double lo2, double hi2) {
        return greater(0.0, greater(double(lo2) - hi1, double(lo1) - hi2));
    };
    const double dx = gap(ba.min.x, ba.max.x, bb.min.x, bb.max.x);
    const double dy = gap(ba.min.y, ba.max.y, bb.min.y, bb.max.y);
    const double dz = gap(ba.min.z, ba.max.z, bb.min.z, bb.max.z);
    const double need = size * (1.0 + kSlack * kUnitRoundoff) + 1e-3;
    return dx * dx + dy * dy + dz * dz >= need * need;
}

} // namespace

PairFacts PairFactsFor(const KernelEmitter &a, const BOX3D &boxA, const KernelEmitter &b, const BOX3D &boxB,
                       bool occlusion, const ShaftProof &ab, const ShaftProof &ba) {
    PairFacts f;
    f.sideA = uniformSide(a, boxB);
    f.sideB = uniformSide(b, boxA);
    f.lanes = f.sideA != 0 && f.sideB != 0 && (!occlusion || (ab.clear && ba.clear));
    if (!f.lanes) return f;
    double size = 0.0;
    if (a.nearField) size = greater(size, a.nearSize);
    if (b.nearField) size = greater(size, b.nearSize);
    // A pair nearer than the near-field size on either side goes to the plain path, which decides
    // for itself; the bound is widened past the rounding of the squared distance.
    f.checks.near = !boxesApart(a, boxA, b, boxB);
    f.checks.near2 = static_cast<float>(size * size * (1.0 + 1e-5));
    f.checks.prove = occlusion && !(allProven(boxA, boxB, ab) && allProven(boxB, boxA, ba));
    f.checks.ab = ab;
    f.checks.ba = ba;
    return f;
}

int32_t ShootPairRow(const PairTile &a, int32_t i, const PairTile &b, const PairChecks &checks,
                     int32_t *slow) {
    const bool check = checks.near || checks.prove;
#ifdef QRV_KERNEL_X86
    const int32_t lanes = ShootKernelLanes();
    if (lanes >= 16)
        return check ? avx512::pairRow<Avx512Lanes, true>(a, i, b, checks, slow)
                     : avx512::pairRow<Avx512Lanes, false>(a, i, b, checks, slow);
    if (lanes >= 8)
        return check ? avx2::pairRow<Avx2Lanes, true>(a, i, b, checks, slow)
                     : avx2::pairRow<Avx2Lanes, false>(a, i, b, checks, slow);
#endif
    return check ? scalar::pairRow<ScalarLanes, true>(a, i, b, checks, slow)
                 : scalar::pairRow<ScalarLanes, false>(a, i, b, checks, slow);
}

void ShootPairRows2(const PairTile &a, int32_t i, const PairTile &b) {
#ifdef QRV_KERNEL_X86
    const int32_t lanes = ShootKernelLanes();
    if (lanes >= 16) return avx512::pairRows2<Avx512Lanes>(a, i, b);
    if (lanes >= 8) return avx2::pairRows2<Avx2Lanes>(a, i, b);
#endif
    scalar::pairRows2<ScalarLanes>(a, i, b);
}

int32_t ShootKernelLanes() {
    static const int32_t widest = widestLanes();
    return laneLimit > 0 && laneLimit < widest ? laneLimit : widest;
}

void Shoot_LimitLanes(int32_t width) {
    laneLimit = width;
}

RunFacts RunFactsFor(const KernelEmitter &plane, const BOX3D &emitters, const BOX3D &points,
                     const ShaftProof &proof) {
    RunFacts f;
    f.side = uniformSide(plane, points);
    f.allProven = allProven(emitters, points, proof);
    return f;
}

int32_t ShootKernel(const KernelEmitter &e, const KernelReceivers &rv, const BOX3D &box,
                    const RunFacts &facts, bool occlusion, const ShaftProof &proof, int32_t *slow,
                    int32_t *nSlow, const SeenRun &seen) {
    *nSlow = 0;
    const int side = facts.side;
    const bool near = !noneNear(e, box);
    // A side that gives nothing adds nothing to points that are not subdivided (the collectors
    // hold no negative zero).
    if (!near && side > 0 && (e.eUp == 0.0f || e.lumUp == 0.0f)) return rv.n;
    if (!near && side < 0 && (e.eDn == 0.0f || e.lumDn == 0.0f)) return rv.n;
    const bool prove = occlusion && !facts.allProven;
#ifdef QRV_KERNEL_X86
    const int32_t lanes = ShootKernelLanes();
    if (lanes >= 16) {
        *nSlow = avx512::kernelLanes<Avx512Lanes>(side, near, prove, e, rv, proof, seen, slow);
        return rv.n;
    }
    if (lanes >= 8) {
        *nSlow = avx2::kernelLanes<Avx2Lanes>(side, near, prove, e, rv, proof, seen, slow);
        return rv.n;
    }
#endif
    *nSlow = scalar::kernelLanes<ScalarLanes>(side, near, prove, e, rv, proof, seen, slow);
    return rv.n;
}

namespace {

// The grid kernel's tables, filled once.
const GridTables &gridTables() {
    static const GridTables filled = [] {
        GridTables t{};
        for (int c = 0; c < kCrfColumns; ++c)
            t.delta[c] = float(kCrfDelta[c]);
        for (int r = 0; r < kCrfRows; ++r) {
            t.azimuth[r] = float(kCrfAzimuth[r]);
            for (int c = 0; c < kCrfColumns; ++c) {
                t.back[r * kCrfColumns + c] = kCrfBackground[r][c];
                t.task[r * kCrfColumns + c] = kCrfTask[r][c];
            }
        }
        t.iPi = iPi;
        t.radToDeg = kRadToDegCrf;
        t.maxDelta = kCrfMaxDelta;
        t.lumWeight[0] = kLumWeightR;
        t.lumWeight[1] = kLumWeightG;
        t.lumWeight[2] = kLumWeightB;
        return t;
    }();
    return filled;
}

} // namespace

int32_t ShootGridKernel(const KernelEmitter &e, const GridReceivers &g, const BOX3D &box,
                        const RunFacts &facts, bool occlusion, const ShaftProof &proof, int32_t *slow,
                        int32_t *nSlow, const SeenRun &seen) {
    const GridTables &tab = gridTables();
    const bool near = !noneNear(e, box);
    const bool prove = occlusion && !facts.allProven;
    const bool check = near || prove;
#ifdef QRV_KERNEL_X86
    const int32_t lanes = ShootKernelLanes();
    if (lanes >= 16) {
        *nSlow =
            check ? avx512::gridRun<Avx512Lanes, true>(e, g, tab, multLum, near, prove, proof, seen, slow)
                  : avx512::gridRun<Avx512Lanes, false>(e, g, tab, multLum, near, prove, proof, seen, slow);
        return g.n;
    }
    if (lanes >= 8) {
        *nSlow = check ? avx2::gridRun<Avx2Lanes, true>(e, g, tab, multLum, near, prove, proof, seen, slow)
                       : avx2::gridRun<Avx2Lanes, false>(e, g, tab, multLum, near, prove, proof, seen, slow);
        return g.n;
    }
#endif
    *nSlow = check ? scalar::gridRun<ScalarLanes, true>(e, g, tab, multLum, near, prove, proof, seen, slow)
                   : scalar::gridRun<ScalarLanes, false>(e, g, tab, multLum, near, prove, proof, seen, slow);
    return g.n;
}
