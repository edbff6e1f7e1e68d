// The batch of pairs: a re-emitting cell or mini-face and a run of ordinary receiving points, on
// the widest lanes the processor has (AVX-512: 16, AVX2: 8, else one at a time), chosen once at
// run time. The arithmetic is written once (shotkernel_body.h) over a lane type; each lane
// performs the single-precision operations of the plain transfer in the same order (no fused
// multiply-add), so every width gives the plain path's result to the last bit.
//
// What holds for a whole run of receiving points (the side of the emitter's plane they lie on,
// that none is near enough to be subdivided, that every segment is proven free) is settled once
// by RunFactsFor and leaves those tests out of the loop.
#include "calc/shoot.h"
#include "calc/shoot_detail.h"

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
    static M both(M a, M b) { return a && b; }
    static M either(M a, M b) { return a || b; }
    static M butNot(M a, M b) { return a && !b; }
    static uint32_t bits(M m) { return m ? 1u : 0u; }
    static float sum(V v) { return v; }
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

int32_t ShootPairRow(const PairTile &a, int32_t i, const PairTile &b, const PairChecks &checks, int32_t *slow) {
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
                    int32_t *nSlow) {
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
        *nSlow = avx512::kernelLanes<Avx512Lanes>(side, near, prove, e, rv, proof, slow);
        return rv.n;
    }
    if (lanes >= 8) {
        *nSlow = avx2::kernelLanes<Avx2Lanes>(side, near, prove, e, rv, proof, slow);
        return rv.n;
    }
#endif
    *nSlow = scalar::kernelLanes<ScalarLanes>(side, near, prove, e, rv, proof, slow);
    return rv.n;
}
