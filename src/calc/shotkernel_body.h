// The batch of pairs written once for every lane width: the including file defines a lane type
// (the vector of floats, its mask and their operations) and QRV_LANES_TARGET (the instruction set
// the functions may use), then includes this file inside a namespace of its own. Every lane
// performs the single-precision operations of the plain transfer in the same order (no fused
// multiply-add), so the scalar, AVX2 and AVX-512 widths give the plain path's result to the last
// bit.
//
// No include guard: the file is included once per lane width. It includes nothing itself.

// SegmentProvenClear on lanes: the segment's longest axis and its first changing one, and whether
// a proof's margin (mu, c1, c2) holds for it.
template <class L> struct SegmentBound {
    using V = typename L::V;
    V len, lk;
    QRV_LANES_TARGET SegmentBound(V ex, V ey, V ez) {
        const V zero = L::set(0.0f);
        const V ax = L::abs(ex), ay = L::abs(ey), az = L::abs(ez);
        len = L::max(ax, L::max(ay, az));
        lk = L::select(L::eq(ex, zero), L::select(L::eq(ey, zero), az, ay), ax);
    }
    QRV_LANES_TARGET typename L::M proven(V mu, V c1, V c2) const {
        const V rhs = L::add(L::mul(c1, L::add(len, lk)), L::mul(c2, L::mul(len, lk)));
        return L::both(L::gt(lk, L::set(0.0f)), L::ge(L::mul(mu, lk), rhs));
    }
};

// The kernel over one run. kSide: 1 or -1 when every point lies on that side of the emitter's
// plane, 0 when each lane finds its own. kNear and kProof: whether a lane must look for a
// subdivided pair and for an unproven segment.
template <class L, int kSide, bool kNear, bool kProof>
QRV_LANES_TARGET int32_t kernelRun(const KernelEmitter &e, const KernelReceivers &rv, const ShaftProof &proof,
                                   int32_t *slow) {
    using V = typename L::V;
    using M = typename L::M;
    int32_t ns = 0;
    const V one = L::set(1.0f), minusOne = L::set(-1.0f), zero = L::set(0.0f);
    const V px = L::set(e.px), py = L::set(e.py), pz = L::set(e.pz);
    const V zx = L::set(e.zx), zy = L::set(e.zy), zz = L::set(e.zz), zd = L::set(e.zd);
    const V nx = L::set(rv.nx), ny = L::set(rv.ny), nz = L::set(rv.nz);
    const V eUp = L::set(e.eUp), eDn = L::set(e.eDn);
    const V lumUp = L::set(e.lumUp), lumDn = L::set(e.lumDn);
    const V upR = L::set(e.up.r), upG = L::set(e.up.g), upB = L::set(e.up.b);
    const V dnR = L::set(e.dn.r), dnG = L::set(e.dn.g), dnB = L::set(e.dn.b);
    const V nearSize = L::set(e.nearSize);
    const V mu = L::set(proof.mu), c1 = L::set(proof.c1), c2 = L::set(proof.c2);

    for (int32_t i = 0; i < rv.n; i += L::kWidth) {
        // The last run may hold fewer points than lanes: the others are neither read nor written.
        const int32_t left = rv.n - i;
        const M lanes = L::active(left);
        const V qx = L::load(rv.x + i, left), qy = L::load(rv.y + i, left), qz = L::load(rv.z + i, left);
        // DistAndTrace: the distance (never below 1 cm), its inverses and the ray to the emitter.
        const V ex = L::sub(px, qx), ey = L::sub(py, qy), ez = L::sub(pz, qz);
        V d2 = L::add(L::mul(ex, ex), L::mul(ey, ey));
        d2 = L::add(d2, L::mul(ez, ez));
        V dist = L::sqrt(d2);
        dist = L::select(L::ge(dist, one), dist, one);
        const V inv = L::div(one, dist);
        const V inv2 = L::mul(inv, inv);
        const V rx = L::mul(ex, inv), ry = L::mul(ey, inv), rz = L::mul(ez, inv);
        // E = iDIS2 |d . UCST.Z| E_UP (or E_DN), then times |d . UCEN.Z|.
        V cosS = L::add(L::mul(rx, zx), L::mul(ry, zy));
        cosS = L::abs(L::add(cosS, L::mul(rz, zz)));
        const V base = L::mul(inv2, cosS);
        V cosR = L::add(L::mul(rx, nx), L::mul(ry, ny));
        cosR = L::abs(L::add(cosR, L::mul(rz, nz)));
        V E, cr, cg, cb, lum;
        if constexpr (kSide > 0) {
            E = L::mul(L::mul(base, eUp), cosR);
            cr = upR;
            cg = upG;
            cb = upB;
            lum = lumUp;
        } else if constexpr (kSide < 0) {
            E = L::mul(L::mul(base, eDn), cosR);
            cr = dnR;
            cg = dnG;
            cb = dnB;
            lum = lumDn;
        } else {
            // The receiving point's side of the emitter's plane (1 cm tolerance).
            V side = L::add(L::mul(zx, qx), L::mul(zy, qy));
            side = L::add(L::add(side, L::mul(zz, qz)), zd);
            const M front = L::gt(side, one);
            const M back = L::lt(side, minusOne);
            E = L::select(back, L::mul(base, eDn), zero);
            E = L::select(front, L::mul(base, eUp), E);
            E = L::mul(E, cosR);
            cr = L::select(back, dnR, upR);
            cg = L::select(back, dnG, upG);
            cb = L::select(back, dnB, upB);
            lum = L::select(back, lumDn, lumUp);
        }
        // Pairs for the plain path: subdivided ones, and those with light whose segment is not
        // proven free.
        M slowPair = L::none();
        if constexpr (kNear) slowPair = L::lt(dist, nearSize);
        if constexpr (kProof) {
            const SegmentBound<L> bound(ex, ey, ez);
            M proven = bound.proven(mu, c1, c2);
            if (!proof.clear) proven = L::none();
            slowPair = L::either(slowPair, L::butNot(L::gt(E, zero), proven));
        }
        slowPair = L::both(slowPair, lanes);
        // The colour of the side met, scaled so that its luminance is E (0 for a black side).
        const V k = L::div(E, lum);
        const V addR = L::mul(cr, k), addG = L::mul(cg, k), addB = L::mul(cb, k);
        const V accR = L::load(rv.r + i, left), accG = L::load(rv.g + i, left),
                accB = L::load(rv.b + i, left);
        V outR = L::add(accR, addR), outG = L::add(accG, addG), outB = L::add(accB, addB);
        // A run on one side of a dark emitter side never gets here (ShootKernel), nor with slow
        // pairs unless some test is on.
        if constexpr (kSide == 0 || kNear || kProof) {
            const M keep = L::either(slowPair, L::eq(lum, zero));
            outR = L::select(keep, accR, outR);
            outG = L::select(keep, accG, outG);
            outB = L::select(keep, accB, outB);
        }
        L::store(rv.r + i, outR, left);
        L::store(rv.g + i, outG, left);
        L::store(rv.b + i, outB, left);
        if constexpr (kNear || kProof) {
            uint32_t bits = L::bits(slowPair);
            while (bits != 0) {
                slow[ns++] = i + __builtin_ctz(bits);
                bits &= bits - 1;
            }
        }
    }
    return ns;
}

template <class L, int kSide>
QRV_LANES_TARGET int32_t kernelSide(bool near, bool prove, const KernelEmitter &e, const KernelReceivers &rv,
                                    const ShaftProof &proof, int32_t *slow) {
    if (near) {
        return prove ? kernelRun<L, kSide, true, true>(e, rv, proof, slow)
                     : kernelRun<L, kSide, true, false>(e, rv, proof, slow);
    }
    return prove ? kernelRun<L, kSide, false, true>(e, rv, proof, slow)
                 : kernelRun<L, kSide, false, false>(e, rv, proof, slow);
}

// The run on lanes of type L, for the side the facts settled (0: each lane finds its own).
template <class L>
QRV_LANES_TARGET int32_t kernelLanes(int side, bool near, bool prove, const KernelEmitter &e,
                                     const KernelReceivers &rv, const ShaftProof &proof, int32_t *slow) {
    if (side > 0) return kernelSide<L, 1>(near, prove, e, rv, proof, slow);
    if (side < 0) return kernelSide<L, -1>(near, prove, e, rv, proof, slow);
    return kernelSide<L, 0>(near, prove, e, rv, proof, slow);
}

// Point i of tile a against every point of tile b, shot both ways: each pair's geometric term, the
// product of the two cosines over the squared distance (never below 1 cm), is computed once and
// carries a's light to b and b's light to a. b's arrivals are added lane by lane; a's collect in
// lanes and are summed in a fixed order, then added once. With kCheck, a pair nearer than the
// near-field size or not proven free both ways is left to the plain path: its index goes to
// slow[] and it adds nothing here.
template <class L, bool kCheck>
QRV_LANES_TARGET int32_t pairRow(const PairTile &a, int32_t i, const PairTile &b, const PairChecks &c,
                                 int32_t *slow) {
    using V = typename L::V;
    using M = typename L::M;
    int32_t ns = 0;
    const V one = L::set(1.0f), zero = L::set(0.0f);
    const V anx = L::set(a.nx), any = L::set(a.ny), anz = L::set(a.nz);
    const V bnx = L::set(b.nx), bny = L::set(b.ny), bnz = L::set(b.nz);
    const V px = L::set(a.x[i]), py = L::set(a.y[i]), pz = L::set(a.z[i]);
    const V fr = L::set(a.fr[i]), fg = L::set(a.fg[i]), fb = L::set(a.fb[i]);
    const V near2 = L::set(c.near2);
    const V muA = L::set(c.ab.mu), c1A = L::set(c.ab.c1), c2A = L::set(c.ab.c2);
    const V muB = L::set(c.ba.mu), c1B = L::set(c.ba.c1), c2B = L::set(c.ba.c2);
    V sr = zero, sg = zero, sb = zero;
    for (int32_t j = 0; j < b.n; j += L::kWidth) {
        const int32_t left = b.n - j;
        const V ex = L::sub(px, L::load(b.x + j, left)), ey = L::sub(py, L::load(b.y + j, left)),
                ez = L::sub(pz, L::load(b.z + j, left));
        V d2 = L::add(L::mul(ex, ex), L::mul(ey, ey));
        d2 = L::add(d2, L::mul(ez, ez));
        d2 = L::select(L::ge(d2, one), d2, one);
        const V inv2 = L::div(one, d2);
        V ca = L::add(L::mul(ex, anx), L::mul(ey, any));
        ca = L::abs(L::add(ca, L::mul(ez, anz)));
        V cb = L::add(L::mul(ex, bnx), L::mul(ey, bny));
        cb = L::abs(L::add(cb, L::mul(ez, bnz)));
        V g = L::mul(L::mul(ca, cb), L::mul(inv2, inv2));
        if constexpr (kCheck) {
            M slowPair = c.near ? L::lt(d2, near2) : L::none();
            if (c.prove) {
                const SegmentBound<L> bound(ex, ey, ez);
                const M proven = L::both(bound.proven(muA, c1A, c2A), bound.proven(muB, c1B, c2B));
                slowPair = L::either(slowPair, L::butNot(L::active(left), proven));
            }
            slowPair = L::both(slowPair, L::active(left));
            g = L::select(slowPair, zero, g);
            uint32_t bits = L::bits(slowPair);
            while (bits != 0) {
                slow[ns++] = j + __builtin_ctz(bits);
                bits &= bits - 1;
            }
        }
        // a to b.
        L::store(b.r + j, L::add(L::load(b.r + j, left), L::mul(g, fr)), left);
        L::store(b.g + j, L::add(L::load(b.g + j, left), L::mul(g, fg)), left);
        L::store(b.b + j, L::add(L::load(b.b + j, left), L::mul(g, fb)), left);
        // b to a: lanes past the end load factors of 0.
        sr = L::add(sr, L::mul(g, L::load(b.fr + j, left)));
        sg = L::add(sg, L::mul(g, L::load(b.fg + j, left)));
        sb = L::add(sb, L::mul(g, L::load(b.fb + j, left)));
    }
    a.r[i] += L::sum(sr);
    a.g[i] += L::sum(sg);
    a.b[i] += L::sum(sb);
    return ns;
}
