// The batch of eight pairs: a re-emitting cell or mini-face and eight ordinary receiving points,
// in AVX2. Every lane performs the single-precision operations of the plain transfer in the same
// order (no fused multiply-add), so a lane's result equals the plain path's to the last bit.
//
// What holds for a whole run of receiving points (the side of the emitter's plane they lie on,
// that none is near enough to be subdivided, that every segment is proven free) is settled once
// by ShootKernelRun and leaves those tests out of the loop.
#include "calc/shoot_detail.h"

#include <immintrin.h>

#include <cfloat>
#include <cmath>
#include <cstdint>

namespace {

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define QRV_KERNEL_AVX2 1
#endif

// Single-precision unit roundoff; the bounds below take many times the rounding a few operations
// can collect.
constexpr double kUnitRoundoff = 5.9604644775390625e-8;
constexpr double kSlack = 64.0;

#ifdef QRV_KERNEL_AVX2

#define QRV_AVX2 __attribute__((target("avx2")))

QRV_AVX2 inline __m256 absPs(__m256 v) {
    return _mm256_andnot_ps(_mm256_set1_ps(-0.0f), v);
}
QRV_AVX2 inline __m256 allOnes() {
    return _mm256_castsi256_ps(_mm256_set1_epi32(-1));
}

// The kernel over one run. kSide: 1 or -1 when every point lies on that side of the emitter's
// plane, 0 when each lane finds its own. kNear and kProof: whether a lane must look for a
// subdivided pair and for an unproven segment.
template <int kSide, bool kNear, bool kProof>
QRV_AVX2 int32_t kernelAvx2(const KernelEmitter &e, const KernelReceivers &rv, const ShaftProof &proof,
                            int32_t *slow) {
    int32_t ns = 0;
    const __m256 one = _mm256_set1_ps(1.0f), minusOne = _mm256_set1_ps(-1.0f), zero = _mm256_setzero_ps();
    const __m256 px = _mm256_set1_ps(e.px), py = _mm256_set1_ps(e.py), pz = _mm256_set1_ps(e.pz);
    const __m256 zx = _mm256_set1_ps(e.zx), zy = _mm256_set1_ps(e.zy), zz = _mm256_set1_ps(e.zz);
    const __m256 zd = _mm256_set1_ps(e.zd);
    const __m256 nx = _mm256_set1_ps(rv.nx), ny = _mm256_set1_ps(rv.ny), nz = _mm256_set1_ps(rv.nz);
    const __m256 eUp = _mm256_set1_ps(e.eUp), eDn = _mm256_set1_ps(e.eDn);
    const __m256 lumUp = _mm256_set1_ps(e.lumUp), lumDn = _mm256_set1_ps(e.lumDn);
    const __m256 upR = _mm256_set1_ps(e.up.r), upG = _mm256_set1_ps(e.up.g), upB = _mm256_set1_ps(e.up.b);
    const __m256 dnR = _mm256_set1_ps(e.dn.r), dnG = _mm256_set1_ps(e.dn.g), dnB = _mm256_set1_ps(e.dn.b);
    const __m256 nearSize = _mm256_set1_ps(e.nearSize);
    const __m256 mu = _mm256_set1_ps(proof.mu), c1 = _mm256_set1_ps(proof.c1), c2 = _mm256_set1_ps(proof.c2);
    const __m256 proofMask = proof.clear ? allOnes() : zero;

    for (int32_t i = 0; i < rv.n; i += 8) {
        // The last run may hold fewer than eight points: the others are neither read nor written.
        const int32_t left = rv.n - i;
        const __m256i lanes =
            _mm256_cmpgt_epi32(_mm256_set1_epi32(left), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        const bool full = left >= 8;
        const __m256 qx = full ? _mm256_loadu_ps(rv.x + i) : _mm256_maskload_ps(rv.x + i, lanes);
        const __m256 qy = full ? _mm256_loadu_ps(rv.y + i) : _mm256_maskload_ps(rv.y + i, lanes);
        const __m256 qz = full ? _mm256_loadu_ps(rv.z + i) : _mm256_maskload_ps(rv.z + i, lanes);
        // DistAndTrace: the distance (never below 1 cm), its inverses and the ray to the emitter.
        const __m256 ex = _mm256_sub_ps(px, qx), ey = _mm256_sub_ps(py, qy), ez = _mm256_sub_ps(pz, qz);
        __m256 d2 = _mm256_add_ps(_mm256_mul_ps(ex, ex), _mm256_mul_ps(ey, ey));
        d2 = _mm256_add_ps(d2, _mm256_mul_ps(ez, ez));
        __m256 dist = _mm256_sqrt_ps(d2);
        dist = _mm256_blendv_ps(one, dist, _mm256_cmp_ps(dist, one, _CMP_GE_OQ));
        const __m256 inv = _mm256_div_ps(one, dist);
        const __m256 inv2 = _mm256_mul_ps(inv, inv);
        const __m256 rx = _mm256_mul_ps(ex, inv), ry = _mm256_mul_ps(ey, inv), rz = _mm256_mul_ps(ez, inv);
        // E = iDIS2 |d . UCST.Z| E_UP (or E_DN), then times |d . UCEN.Z|.
        __m256 cosS = _mm256_add_ps(_mm256_mul_ps(rx, zx), _mm256_mul_ps(ry, zy));
        cosS = absPs(_mm256_add_ps(cosS, _mm256_mul_ps(rz, zz)));
        const __m256 base = _mm256_mul_ps(inv2, cosS);
        __m256 cosR = _mm256_add_ps(_mm256_mul_ps(rx, nx), _mm256_mul_ps(ry, ny));
        cosR = absPs(_mm256_add_ps(cosR, _mm256_mul_ps(rz, nz)));
        __m256 E, cr, cg, cb, lum, back = zero;
        if constexpr (kSide > 0) {
            E = _mm256_mul_ps(_mm256_mul_ps(base, eUp), cosR);
            cr = upR;
            cg = upG;
            cb = upB;
            lum = lumUp;
        } else if constexpr (kSide < 0) {
            E = _mm256_mul_ps(_mm256_mul_ps(base, eDn), cosR);
            cr = dnR;
            cg = dnG;
            cb = dnB;
            lum = lumDn;
        } else {
            // The receiving point's side of the emitter's plane (1 cm tolerance).
            __m256 side = _mm256_add_ps(_mm256_mul_ps(zx, qx), _mm256_mul_ps(zy, qy));
            side = _mm256_add_ps(_mm256_add_ps(side, _mm256_mul_ps(zz, qz)), zd);
            const __m256 front = _mm256_cmp_ps(side, one, _CMP_GT_OQ);
            back = _mm256_cmp_ps(side, minusOne, _CMP_LT_OQ);
            E = _mm256_blendv_ps(zero, _mm256_mul_ps(base, eDn), back);
            E = _mm256_blendv_ps(E, _mm256_mul_ps(base, eUp), front);
            E = _mm256_mul_ps(E, cosR);
            cr = _mm256_blendv_ps(upR, dnR, back);
            cg = _mm256_blendv_ps(upG, dnG, back);
            cb = _mm256_blendv_ps(upB, dnB, back);
            lum = _mm256_blendv_ps(lumUp, lumDn, back);
        }
        // Pairs for the plain path: subdivided ones, and those with light whose segment is not
        // proven free.
        __m256 slowPair = zero;
        if constexpr (kNear) slowPair = _mm256_cmp_ps(dist, nearSize, _CMP_LT_OQ);
        if constexpr (kProof) {
            const __m256 ax = absPs(ex), ay = absPs(ey), az = absPs(ez);
            const __m256 L = _mm256_max_ps(ax, _mm256_max_ps(ay, az));
            const __m256 exZero = _mm256_cmp_ps(ex, zero, _CMP_EQ_OQ),
                         eyZero = _mm256_cmp_ps(ey, zero, _CMP_EQ_OQ);
            const __m256 Lk = _mm256_blendv_ps(ax, _mm256_blendv_ps(ay, az, eyZero), exZero);
            const __m256 rhs = _mm256_add_ps(_mm256_mul_ps(c1, _mm256_add_ps(L, Lk)),
                                             _mm256_mul_ps(c2, _mm256_mul_ps(L, Lk)));
            const __m256 proven = _mm256_and_ps(
                proofMask, _mm256_and_ps(_mm256_cmp_ps(Lk, zero, _CMP_GT_OQ),
                                         _mm256_cmp_ps(_mm256_mul_ps(mu, Lk), rhs, _CMP_GE_OQ)));
            slowPair = _mm256_or_ps(slowPair, _mm256_andnot_ps(proven, _mm256_cmp_ps(E, zero, _CMP_GT_OQ)));
        }
        slowPair = _mm256_and_ps(slowPair, _mm256_castsi256_ps(lanes));
        // The colour of the side met, scaled so that its luminance is E (0 for a black side).
        const __m256 k = _mm256_div_ps(E, lum);
        const __m256 addR = _mm256_mul_ps(cr, k), addG = _mm256_mul_ps(cg, k), addB = _mm256_mul_ps(cb, k);
        const __m256 accR = full ? _mm256_loadu_ps(rv.r + i) : _mm256_maskload_ps(rv.r + i, lanes);
        const __m256 accG = full ? _mm256_loadu_ps(rv.g + i) : _mm256_maskload_ps(rv.g + i, lanes);
        const __m256 accB = full ? _mm256_loadu_ps(rv.b + i) : _mm256_maskload_ps(rv.b + i, lanes);
        __m256 outR = _mm256_add_ps(accR, addR), outG = _mm256_add_ps(accG, addG),
               outB = _mm256_add_ps(accB, addB);
        // A run on one side of a dark emitter side never gets here (ShootKernel), nor with slow
        // pairs unless some test is on.
        if constexpr (kSide == 0 || kNear || kProof) {
            const __m256 keep = _mm256_or_ps(slowPair, _mm256_cmp_ps(lum, zero, _CMP_EQ_OQ));
            outR = _mm256_blendv_ps(outR, accR, keep);
            outG = _mm256_blendv_ps(outG, accG, keep);
            outB = _mm256_blendv_ps(outB, accB, keep);
        }
        if (full) {
            _mm256_storeu_ps(rv.r + i, outR);
            _mm256_storeu_ps(rv.g + i, outG);
            _mm256_storeu_ps(rv.b + i, outB);
        } else {
            _mm256_maskstore_ps(rv.r + i, lanes, outR);
            _mm256_maskstore_ps(rv.g + i, lanes, outG);
            _mm256_maskstore_ps(rv.b + i, lanes, outB);
        }
        if constexpr (kNear || kProof) {
            int mask = _mm256_movemask_ps(slowPair);
            while (mask != 0) {
                slow[ns++] = i + __builtin_ctz(static_cast<unsigned>(mask));
                mask &= mask - 1;
            }
        }
    }
    return ns;
}

template <int kSide>
QRV_AVX2 int32_t kernelSide(bool near, bool prove, const KernelEmitter &e, const KernelReceivers &rv,
                            const ShaftProof &proof, int32_t *slow) {
    if (near) {
        return prove ? kernelAvx2<kSide, true, true>(e, rv, proof, slow)
                     : kernelAvx2<kSide, true, false>(e, rv, proof, slow);
    }
    return prove ? kernelAvx2<kSide, false, true>(e, rv, proof, slow)
                 : kernelAvx2<kSide, false, false>(e, rv, proof, slow);
}

#endif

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

} // namespace

bool ShootKernelAvailable() {
#ifdef QRV_KERNEL_AVX2
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
#else
    return false;
#endif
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
#ifdef QRV_KERNEL_AVX2
    if (!ShootKernelAvailable()) return 0;
    const int side = facts.side;
    const bool near = !noneNear(e, box);
    // A side that gives nothing adds nothing to points that are not subdivided (the collectors
    // hold no negative zero).
    if (!near && side > 0 && (e.eUp == 0.0f || e.lumUp == 0.0f)) return rv.n;
    if (!near && side < 0 && (e.eDn == 0.0f || e.lumDn == 0.0f)) return rv.n;
    const bool prove = occlusion && !facts.allProven;
    if (side > 0)
        *nSlow = kernelSide<1>(near, prove, e, rv, proof, slow);
    else if (side < 0)
        *nSlow = kernelSide<-1>(near, prove, e, rv, proof, slow);
    else
        *nSlow = kernelSide<0>(near, prove, e, rv, proof, slow);
    return rv.n;
#else
    (void)e;
    (void)rv;
    (void)box;
    (void)facts;
    (void)occlusion;
    (void)proof;
    (void)slow;
    return 0;
#endif
}
