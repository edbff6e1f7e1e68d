// The batch of eight pairs: a re-emitting cell or mini-face and eight ordinary receiving points,
// in AVX2. Every lane performs the single-precision operations of the plain transfer in the same
// order (no fused multiply-add), so a lane's result equals the plain path's to the last bit.
#include "calc/shoot_detail.h"

#include <immintrin.h>

#include <cstdint>

namespace {

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define QRV_KERNEL_AVX2 1
#endif

#ifdef QRV_KERNEL_AVX2

__attribute__((target("avx2"))) inline __m256 absPs(__m256 v) {
    return _mm256_andnot_ps(_mm256_set1_ps(-0.0f), v);
}

__attribute__((target("avx2"))) int32_t kernelAvx2(const KernelEmitter &e, const KernelReceivers &rv,
                                                   bool occlusion, const ShaftProof &proof, int32_t *slow,
                                                   int32_t *nSlow) {
    const int32_t n8 = rv.n / 8 * 8;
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
    const __m256 nearMask = e.nearField ? _mm256_castsi256_ps(_mm256_set1_epi32(-1)) : zero;
    const __m256 proofMask = proof.clear ? _mm256_castsi256_ps(_mm256_set1_epi32(-1)) : zero;
    const __m256 occlusionMask = occlusion ? _mm256_castsi256_ps(_mm256_set1_epi32(-1)) : zero;

    for (int32_t i = 0; i < n8; i += 8) {
        const __m256 qx = _mm256_loadu_ps(rv.x + i), qy = _mm256_loadu_ps(rv.y + i),
                     qz = _mm256_loadu_ps(rv.z + i);
        // DistAndTrace: the distance (never below 1 cm), its inverses and the ray to the emitter.
        const __m256 ex = _mm256_sub_ps(px, qx), ey = _mm256_sub_ps(py, qy), ez = _mm256_sub_ps(pz, qz);
        __m256 d2 = _mm256_add_ps(_mm256_mul_ps(ex, ex), _mm256_mul_ps(ey, ey));
        d2 = _mm256_add_ps(d2, _mm256_mul_ps(ez, ez));
        __m256 dist = _mm256_sqrt_ps(d2);
        dist = _mm256_blendv_ps(one, dist, _mm256_cmp_ps(dist, one, _CMP_GE_OQ));
        const __m256 inv = _mm256_div_ps(one, dist);
        const __m256 inv2 = _mm256_mul_ps(inv, inv);
        const __m256 rx = _mm256_mul_ps(ex, inv), ry = _mm256_mul_ps(ey, inv), rz = _mm256_mul_ps(ez, inv);
        // The receiving point's side of the emitter's plane (1 cm tolerance).
        __m256 side = _mm256_add_ps(_mm256_mul_ps(zx, qx), _mm256_mul_ps(zy, qy));
        side = _mm256_add_ps(_mm256_add_ps(side, _mm256_mul_ps(zz, qz)), zd);
        const __m256 front = _mm256_cmp_ps(side, one, _CMP_GT_OQ);
        const __m256 back = _mm256_cmp_ps(side, minusOne, _CMP_LT_OQ);
        // E = iDIS2 |d . UCST.Z| E_UP (or E_DN), then times |d . UCEN.Z|.
        __m256 cosS = _mm256_add_ps(_mm256_mul_ps(rx, zx), _mm256_mul_ps(ry, zy));
        cosS = absPs(_mm256_add_ps(cosS, _mm256_mul_ps(rz, zz)));
        const __m256 base = _mm256_mul_ps(inv2, cosS);
        __m256 E = _mm256_blendv_ps(zero, _mm256_mul_ps(base, eDn), back);
        E = _mm256_blendv_ps(E, _mm256_mul_ps(base, eUp), front);
        __m256 cosR = _mm256_add_ps(_mm256_mul_ps(rx, nx), _mm256_mul_ps(ry, ny));
        cosR = absPs(_mm256_add_ps(cosR, _mm256_mul_ps(rz, nz)));
        E = _mm256_mul_ps(E, cosR);
        // Pairs for the plain path: subdivided ones, and those with light whose segment is not
        // proven free.
        const __m256 nearPair = _mm256_and_ps(nearMask, _mm256_cmp_ps(dist, nearSize, _CMP_LT_OQ));
        const __m256 ax = absPs(ex), ay = absPs(ey), az = absPs(ez);
        const __m256 L = _mm256_max_ps(ax, _mm256_max_ps(ay, az));
        const __m256 exZero = _mm256_cmp_ps(ex, zero, _CMP_EQ_OQ),
                     eyZero = _mm256_cmp_ps(ey, zero, _CMP_EQ_OQ);
        const __m256 Lk = _mm256_blendv_ps(ax, _mm256_blendv_ps(ay, az, eyZero), exZero);
        const __m256 lhs = _mm256_mul_ps(mu, Lk);
        const __m256 rhs =
            _mm256_add_ps(_mm256_mul_ps(c1, _mm256_add_ps(L, Lk)), _mm256_mul_ps(c2, _mm256_mul_ps(L, Lk)));
        const __m256 proven = _mm256_and_ps(proofMask, _mm256_and_ps(_mm256_cmp_ps(Lk, zero, _CMP_GT_OQ),
                                                                     _mm256_cmp_ps(lhs, rhs, _CMP_GE_OQ)));
        const __m256 needsTest =
            _mm256_and_ps(occlusionMask, _mm256_andnot_ps(proven, _mm256_cmp_ps(E, zero, _CMP_GT_OQ)));
        const __m256 slowPair = _mm256_or_ps(nearPair, needsTest);
        // The colour of the side met, scaled so that its luminance is E (0 for a black side).
        const __m256 cr = _mm256_blendv_ps(upR, dnR, _mm256_andnot_ps(front, back));
        const __m256 cg = _mm256_blendv_ps(upG, dnG, _mm256_andnot_ps(front, back));
        const __m256 cb = _mm256_blendv_ps(upB, dnB, _mm256_andnot_ps(front, back));
        const __m256 lum = _mm256_blendv_ps(lumUp, lumDn, _mm256_andnot_ps(front, back));
        const __m256 dark = _mm256_cmp_ps(lum, zero, _CMP_EQ_OQ);
        const __m256 k = _mm256_div_ps(E, lum);
        const __m256 addR = _mm256_blendv_ps(_mm256_mul_ps(cr, k), zero, dark);
        const __m256 addG = _mm256_blendv_ps(_mm256_mul_ps(cg, k), zero, dark);
        const __m256 addB = _mm256_blendv_ps(_mm256_mul_ps(cb, k), zero, dark);
        const __m256 accR = _mm256_loadu_ps(rv.r + i), accG = _mm256_loadu_ps(rv.g + i);
        const __m256 accB = _mm256_loadu_ps(rv.b + i);
        _mm256_storeu_ps(rv.r + i, _mm256_blendv_ps(_mm256_add_ps(accR, addR), accR, slowPair));
        _mm256_storeu_ps(rv.g + i, _mm256_blendv_ps(_mm256_add_ps(accG, addG), accG, slowPair));
        _mm256_storeu_ps(rv.b + i, _mm256_blendv_ps(_mm256_add_ps(accB, addB), accB, slowPair));
        int mask = _mm256_movemask_ps(slowPair);
        while (mask != 0) {
            const int lane = __builtin_ctz(static_cast<unsigned>(mask));
            slow[ns++] = i + lane;
            mask &= mask - 1;
        }
    }
    *nSlow = ns;
    return n8;
}

#endif

} // namespace

bool ShootKernelAvailable() {
#ifdef QRV_KERNEL_AVX2
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
#else
    return false;
#endif
}

int32_t ShootKernel(const KernelEmitter &e, const KernelReceivers &rv, bool occlusion,
                    const ShaftProof &proof, int32_t *slow, int32_t *nSlow) {
#ifdef QRV_KERNEL_AVX2
    if (ShootKernelAvailable()) return kernelAvx2(e, rv, occlusion, proof, slow, nSlow);
#endif
    *nSlow = 0;
    return 0;
}
