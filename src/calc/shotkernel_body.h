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

// DistAndTrace on lanes for an emitter at p and receiving points q: the distance (never below
// 1 cm), its inverses and the unit ray to the emitter; then base, iDIS2 times the emitter's
// cosine |ray . z| (z its plane's normal), the re-emitter's illuminance before its factor.
template <class L> struct RayLanes {
    using V = typename L::V;
    V ex, ey, ez, dist, inv, inv2, rx, ry, rz, base;
    QRV_LANES_TARGET RayLanes(V px, V py, V pz, V qx, V qy, V qz, V zx, V zy, V zz) {
        const V one = L::set(1.0f);
        ex = L::sub(px, qx);
        ey = L::sub(py, qy);
        ez = L::sub(pz, qz);
        V d2 = L::add(L::mul(ex, ex), L::mul(ey, ey));
        d2 = L::add(d2, L::mul(ez, ez));
        dist = L::sqrt(d2);
        dist = L::select(L::ge(dist, one), dist, one);
        inv = L::div(one, dist);
        inv2 = L::mul(inv, inv);
        rx = L::mul(ex, inv);
        ry = L::mul(ey, inv);
        rz = L::mul(ez, inv);
        V cosS = L::add(L::mul(rx, zx), L::mul(ry, zy));
        cosS = L::abs(L::add(cosS, L::mul(rz, zz)));
        base = L::mul(inv2, cosS);
    }
};

// The kernel over one run. kSide: 1 or -1 when every point lies on that side of the emitter's
// plane, 0 when each lane finds its own. kNear and kProof: whether a lane must look for a
// subdivided pair and for an unproven segment. kPlanes: each point has a plane of its own (rv's
// planes), and takes the light on the side of it the emitter lies on.
template <class L, int kSide, bool kNear, bool kProof, bool kPlanes>
QRV_LANES_TARGET int32_t kernelRun(const KernelEmitter &e, const KernelReceivers &rv, const ShaftProof &proof,
                                   const SeenRun &seen, int32_t *slow) {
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
        // DistAndTrace; E = iDIS2 |d . UCST.Z| E_UP (or E_DN), then times |d . UCEN.Z|.
        const RayLanes<L> ray(px, py, pz, qx, qy, qz, zx, zy, zz);
        const V ex = ray.ex, ey = ray.ey, ez = ray.ez, dist = ray.dist;
        const V rx = ray.rx, ry = ray.ry, rz = ray.rz, base = ray.base;
        V cosR;
        // Points of planes of their own: the lanes whose plane has the emitter behind it (the
        // shooting loop's side test, 1 cm tolerance) take the light on their down side, and the
        // emitter's own point none.
        M down = L::none(), self = L::none();
        if constexpr (kPlanes) {
            const V qnx = L::load(rv.planeX + i, left), qny = L::load(rv.planeY + i, left),
                    qnz = L::load(rv.planeZ + i, left);
            cosR = L::add(L::mul(rx, qnx), L::mul(ry, qny));
            cosR = L::abs(L::add(cosR, L::mul(rz, qnz)));
            V at = L::add(L::mul(qnx, px), L::mul(qny, py));
            at = L::add(L::add(at, L::mul(qnz, pz)), L::load(rv.planeD + i, left));
            down = L::lt(at, minusOne);
            if (rv.skip >= i && rv.skip < i + L::kWidth) self = L::fromBits(1u << (rv.skip - i));
        } else {
            cosR = L::add(L::mul(rx, nx), L::mul(ry, ny));
            cosR = L::abs(L::add(cosR, L::mul(rz, nz)));
        }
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
        // Pairs whose segment an earlier pass found stopped: the plain transfer gives them 0.
        M stopped = L::none();
        if constexpr (kNear) slowPair = L::lt(dist, nearSize);
        if constexpr (kProof) {
            const SegmentBound<L> bound(ex, ey, ez);
            M proven = bound.proven(mu, c1, c2);
            if (!proof.clear) proven = L::none();
            if (seen.known != nullptr) {
                const int32_t n = left < L::kWidth ? left : L::kWidth;
                const uint32_t known = SeenBits(seen.known, seen.first + i, n);
                const uint32_t blocked = SeenBits(seen.blocked, seen.first + i, n);
                stopped = L::butNot(L::fromBits(known & blocked), proven);
                proven = L::either(proven, L::fromBits(known));
            }
            slowPair = L::either(slowPair, L::butNot(L::gt(E, zero), proven));
        }
        slowPair = L::both(slowPair, L::butNot(lanes, self));
        // The colour of the side met, scaled so that its luminance is E (0 for a black side).
        const V k = L::div(E, lum);
        const V addR = L::mul(cr, k), addG = L::mul(cg, k), addB = L::mul(cb, k);
        const V accR = L::load(rv.r + i, left), accG = L::load(rv.g + i, left),
                accB = L::load(rv.b + i, left);
        V outR = L::add(accR, addR), outG = L::add(accG, addG), outB = L::add(accB, addB);
        // A run on one side of a dark emitter side never gets here (ShootKernel), nor with slow
        // pairs unless some test is on.
        if constexpr (kSide == 0 || kNear || kProof || kPlanes) {
            const M keep = L::either(L::either(L::either(slowPair, stopped), L::eq(lum, zero)), self);
            if constexpr (kPlanes) {
                // The down sides take what the up sides leave.
                const V dnAccR = L::load(rv.downR + i, left), dnAccG = L::load(rv.downG + i, left),
                        dnAccB = L::load(rv.downB + i, left);
                const M keepDown = L::either(keep, L::butNot(lanes, down));
                L::store(rv.downR + i, L::select(keepDown, dnAccR, L::add(dnAccR, addR)), left);
                L::store(rv.downG + i, L::select(keepDown, dnAccG, L::add(dnAccG, addG)), left);
                L::store(rv.downB + i, L::select(keepDown, dnAccB, L::add(dnAccB, addB)), left);
            }
            const M keepUp = L::either(keep, down);
            outR = L::select(keepUp, accR, outR);
            outG = L::select(keepUp, accG, outG);
            outB = L::select(keepUp, accB, outB);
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

template <class L, int kSide, bool kPlanes>
QRV_LANES_TARGET int32_t kernelPlanes(bool near, bool prove, const KernelEmitter &e,
                                      const KernelReceivers &rv, const ShaftProof &proof, const SeenRun &seen,
                                      int32_t *slow) {
    if (near) {
        return prove ? kernelRun<L, kSide, true, true, kPlanes>(e, rv, proof, seen, slow)
                     : kernelRun<L, kSide, true, false, kPlanes>(e, rv, proof, seen, slow);
    }
    return prove ? kernelRun<L, kSide, false, true, kPlanes>(e, rv, proof, seen, slow)
                 : kernelRun<L, kSide, false, false, kPlanes>(e, rv, proof, seen, slow);
}

template <class L, int kSide>
QRV_LANES_TARGET int32_t kernelSide(bool near, bool prove, const KernelEmitter &e, const KernelReceivers &rv,
                                    const ShaftProof &proof, const SeenRun &seen, int32_t *slow) {
    if (rv.planeX != nullptr) return kernelPlanes<L, kSide, true>(near, prove, e, rv, proof, seen, slow);
    return kernelPlanes<L, kSide, false>(near, prove, e, rv, proof, seen, slow);
}

// The run on lanes of type L, for the side the facts settled (0: each lane finds its own).
template <class L>
QRV_LANES_TARGET int32_t kernelLanes(int side, bool near, bool prove, const KernelEmitter &e,
                                     const KernelReceivers &rv, const ShaftProof &proof, const SeenRun &seen,
                                     int32_t *slow) {
    if (side > 0) return kernelSide<L, 1>(near, prove, e, rv, proof, seen, slow);
    if (side < 0) return kernelSide<L, -1>(near, prove, e, rv, proof, seen, slow);
    return kernelSide<L, 0>(near, prove, e, rv, proof, seen, slow);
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
    // The arrays in locals: the stores below could otherwise be taken to change the tiles'
    // pointers, which would then be read again for every run of lanes.
    const float *bx = b.x, *by = b.y, *bz = b.z, *bfr = b.fr, *bfg = b.fg, *bfb = b.fb;
    float *br = b.r, *bg = b.g, *bb = b.b;
    const int32_t bn = b.n;
    V sr = zero, sg = zero, sb = zero;
    for (int32_t j = 0; j < bn; j += L::kWidth) {
        const int32_t left = bn - j;
        const V ex = L::sub(px, L::load(bx + j, left)), ey = L::sub(py, L::load(by + j, left)),
                ez = L::sub(pz, L::load(bz + j, left));
        V d2 = L::add(L::mul(ex, ex), L::mul(ey, ey));
        d2 = L::add(d2, L::mul(ez, ez));
        // Held at 1 (a NaN too: the maximum then gives its second operand).
        d2 = L::max(d2, one);
        const V inv2 = L::div(one, d2);
        V ca = L::add(L::mul(ex, anx), L::mul(ey, any));
        ca = L::add(ca, L::mul(ez, anz));
        V cb = L::add(L::mul(ex, bnx), L::mul(ey, bny));
        cb = L::add(cb, L::mul(ez, bnz));
        // |ca| |cb| is |ca cb| to the bit.
        V g = L::mul(L::abs(L::mul(ca, cb)), L::mul(inv2, inv2));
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
        L::store(br + j, L::add(L::load(br + j, left), L::mul(g, fr)), left);
        L::store(bg + j, L::add(L::load(bg + j, left), L::mul(g, fg)), left);
        L::store(bb + j, L::add(L::load(bb + j, left), L::mul(g, fb)), left);
        // b to a: lanes past the end load factors of 0.
        sr = L::add(sr, L::mul(g, L::load(bfr + j, left)));
        sg = L::add(sg, L::mul(g, L::load(bfg + j, left)));
        sb = L::add(sb, L::mul(g, L::load(bfb + j, left)));
    }
    a.r[i] += L::sum(sr);
    a.g[i] += L::sum(sg);
    a.b[i] += L::sum(sb);
    return ns;
}

// The transfer's fastAtan2 on lanes, operation for operation: the arctangent reduced to
// |t| <= tan(pi/8) and its polynomial there; 0 where both arguments are 0.
template <class L> QRV_LANES_TARGET typename L::V atan2Lanes(typename L::V y, typename L::V x) {
    using V = typename L::V;
    const V zero = L::set(0.0f), one = L::set(1.0f);
    const V ax = L::abs(x), ay = L::abs(y);
    const typename L::M origin = L::both(L::eq(ax, zero), L::eq(ay, zero));
    const typename L::M swap = L::gt(ay, ax);
    V t = L::select(swap, L::div(ax, ay), L::div(ay, ax));
    const typename L::M reduce = L::gt(t, L::set(0.41421356f));
    const V base = L::select(reduce, L::set(0.785398163f), zero);
    t = L::select(reduce, L::div(L::sub(t, one), L::add(t, one)), t);
    const V z = L::mul(t, t);
    V p = L::sub(L::mul(L::set(8.05374449538e-2f), z), L::set(1.38776856032e-1f));
    p = L::add(L::mul(p, z), L::set(1.99777106478e-1f));
    p = L::sub(L::mul(p, z), L::set(3.33329491539e-1f));
    p = L::add(L::mul(L::mul(p, z), t), t);
    V a = L::add(base, p);
    a = L::select(swap, L::sub(L::set(1.57079633f), a), a);
    a = L::select(L::lt(x, zero), L::sub(L::set(3.14159265f), a), a);
    a = L::select(L::lt(y, zero), L::neg(a), a);
    return L::select(origin, zero, a);
}

// LinearInterpolation on lanes: yd + (yc - yd)(e - d) / (c - d), 0 where c equals d.
template <class L>
QRV_LANES_TARGET typename L::V lerpLanes(typename L::V yc, typename L::V yd, typename L::V c, typename L::V d,
                                         typename L::V e) {
    const typename L::V v = L::add(yd, L::div(L::mul(L::sub(yc, yd), L::sub(e, d)), L::sub(c, d)));
    return L::select(L::eq(c, d), L::set(0.0f), v);
}

// The contrast-rendering table t (rows by azimuth, kGridCrfColumns columns by incidence) at the
// lanes' cell (row, col) and angles, as CalcCRF interpolates it.
template <class L>
QRV_LANES_TARGET typename L::V crfLanes(const float *t, typename L::V cell, typename L::V d0,
                                        typename L::V d1, typename L::V a0, typename L::V a1,
                                        typename L::V delta, typename L::V az) {
    const typename L::V one = L::set(1.0f), next = L::set(float(kGridCrfColumns));
    const typename L::V below = L::add(cell, next);
    const typename L::V r0 = lerpLanes<L>(L::gather(t, L::add(cell, one)), L::gather(t, cell), d1, d0, delta);
    const typename L::V r1 =
        lerpLanes<L>(L::gather(t, L::add(below, one)), L::gather(t, below), d1, d0, delta);
    return lerpLanes<L>(r1, r0, a1, a0, az);
}

// Emitter e to the points of a calculation grid in a reflection pass, operation for operation as
// the plain path: DistAndTrace; sampleIlluminance of a re-emitter with its user terms
// (CalcRadiosity_user without the veiling term, which only the direct component stores, and the
// reflected luminance); the receiving cosine; the colour scaled to E (0 on a side that only takes
// user terms); CalcCRF; and the grid's accumulation. luminanceFactor is multLum. With
// kCheck, pairs for the plain path (nearer than e.nearSize, or with light and a segment not
// proven free) add nothing here and go to slow[].
template <class L, bool kCheck>
QRV_LANES_TARGET int32_t gridRun(const KernelEmitter &e, const GridReceivers &g, const GridTables &tab,
                                 float luminanceFactor, bool near, bool prove, const ShaftProof &proof,
                                 const SeenRun &seen, int32_t *slow) {
    using V = typename L::V;
    using M = typename L::M;
    int32_t ns = 0;
    const V zero = L::set(0.0f), one = L::set(1.0f), minusOne = L::set(-1.0f);
    const V px = L::set(e.px), py = L::set(e.py), pz = L::set(e.pz);
    const V zx = L::set(e.zx), zy = L::set(e.zy), zz = L::set(e.zz), zd = L::set(e.zd);
    const V eUp = L::set(e.eUp), eDn = L::set(e.eDn);
    const V lumUp = L::set(e.lumUp), lumDn = L::set(e.lumDn);
    const V upR = L::set(e.up.r), upG = L::set(e.up.g), upB = L::set(e.up.b);
    const V dnR = L::set(e.dn.r), dnG = L::set(e.dn.g), dnB = L::set(e.dn.b);
    const V fxx = L::set(g.xx), fxy = L::set(g.xy), fxz = L::set(g.xz);
    const V fyx = L::set(g.yx), fyy = L::set(g.yy), fyz = L::set(g.yz);
    const V nx = L::set(g.nx), ny = L::set(g.ny), nz = L::set(g.nz);
    const V iPiV = L::set(tab.iPi), lumFactor = L::set(luminanceFactor), degrees = L::set(tab.radToDeg);
    const V nearSize = L::set(e.nearSize);
    const V mu = L::set(proof.mu), c1 = L::set(proof.c1), c2 = L::set(proof.c2);
    // localFrom's origin (the emitter point) and rows (the grid's axes), in double.
    const double from[3] = {e.px, e.py, e.pz};
    const double rowX[3] = {g.xx, g.xy, g.xz}, rowY[3] = {g.yx, g.yy, g.yz}, rowZ[3] = {g.nx, g.ny, g.nz};
    // The luminance weights negated, so that dot3d from the origin gives the luminance itself.
    const double origin[3] = {0.0, 0.0, 0.0};
    const double lumWeights[3] = {-tab.lumWeight[0], -tab.lumWeight[1], -tab.lumWeight[2]};

    for (int32_t i = 0; i < g.n; i += L::kWidth) {
        const int32_t left = g.n - i;
        const M lanes = L::active(left);
        const V qx = L::load(g.x + i, left), qy = L::load(g.y + i, left), qz = L::load(g.z + i, left);
        // DistAndTrace, and the emitter's illuminance before its factor.
        const RayLanes<L> ray(px, py, pz, qx, qy, qz, zx, zy, zz);
        const V ex = ray.ex, ey = ray.ey, ez = ray.ez, dist = ray.dist;
        const V rx = ray.rx, ry = ray.ry, rz = ray.rz, base = ray.base;
        // The point's side of the emitter's plane (1 cm) and the light of that side.
        V side = L::add(L::mul(zx, qx), L::mul(zy, qy));
        side = L::add(L::add(side, L::mul(zz, qz)), zd);
        const M front = L::gt(side, one), back = L::lt(side, minusOne);
        V E = L::select(back, L::mul(base, eDn), zero);
        E = L::select(front, L::mul(base, eUp), E);
        const V cr = L::select(back, dnR, upR), cg = L::select(back, dnG, upG),
                cb = L::select(back, dnB, upB);
        const V lum = L::select(back, lumDn, lumUp);
        // The user terms: vertical illuminances along the grid's axes, semicylindrical, observer.
        V a = L::add(L::mul(rx, fxx), L::mul(ry, fxy));
        a = L::mul(L::add(a, L::mul(rz, fxz)), E);
        const M aUp = L::gt(a, zero);
        const V vxPlus = L::select(aUp, a, zero), vxMinus = L::select(aUp, zero, L::neg(a));
        V b = L::add(L::mul(rx, fyx), L::mul(ry, fyy));
        b = L::mul(L::add(b, L::mul(rz, fyz)), E);
        const M bUp = L::gt(b, zero);
        const V vyPlus = L::select(bUp, b, zero), vyMinus = L::select(bUp, zero, L::neg(b));
        const V lx = L::dot3d(qx, qy, qz, from, rowX), ly = L::dot3d(qx, qy, qz, from, rowY),
                lz = L::dot3d(qx, qy, qz, from, rowZ);
        const V sq = L::add(L::mul(lx, lx), L::mul(ly, ly));
        const V radial = L::sqrt(sq);
        const V cs = L::select(L::gt(sq, zero), L::div(L::abs(lx), radial), minusOne);
        V sx = L::div(L::mul(L::mul(iPiV, vxPlus), L::add(cs, one)), cs);
        sx = L::select(L::both(L::gt(vxPlus, zero), L::gt(cs, L::set(0.001f))), sx, zero);
        // The observer term, towards camera 1 (its unit vector from each point; 0 where none).
        V observer = zero;
        if (g.ux != nullptr) {
            const V ux = L::load(g.ux + i, left), uy = L::load(g.uy + i, left), uz = L::load(g.uz + i, left);
            V o = L::add(L::mul(rx, ux), L::mul(ry, uy));
            o = L::mul(L::add(o, L::mul(rz, uz)), E);
            observer = L::select(L::gt(o, zero), o, zero);
        }
        const V reflected = L::mul(L::mul(L::mul(vxPlus, iPiV), lumFactor), lum);
        // The receiving cosine, and the pairs for the plain path.
        V cosR = L::add(L::mul(rx, nx), L::mul(ry, ny));
        cosR = L::abs(L::add(cosR, L::mul(rz, nz)));
        E = L::mul(E, cosR);
        M slowPair = L::none();
        if constexpr (kCheck) {
            if (near) slowPair = L::lt(dist, nearSize);
            if (prove) {
                const SegmentBound<L> bound(ex, ey, ez);
                M proven = bound.proven(mu, c1, c2);
                if (!proof.clear) proven = L::none();
                // Segments an earlier pass found free take the lanes; stopped ones the plain path,
                // which then tests nothing.
                if (seen.known != nullptr) {
                    const int32_t n = left < L::kWidth ? left : L::kWidth;
                    const uint32_t known = SeenBits(seen.known, seen.first + i, n);
                    const uint32_t blocked = SeenBits(seen.blocked, seen.first + i, n);
                    proven = L::either(proven, L::fromBits(known & ~blocked));
                }
                slowPair = L::either(slowPair, L::butNot(L::gt(E, zero), proven));
            }
            slowPair = L::both(slowPair, lanes);
        }
        // The colour scaled so that its luminance is E; nothing on a side that takes user terms
        // only.
        if (g.user < 0) E = zero;
        const V k = L::div(E, lum);
        const M dark = L::eq(lum, zero);
        const V colR = L::select(dark, zero, L::mul(cr, k)), colG = L::select(dark, zero, L::mul(cg, k)),
                colB = L::select(dark, zero, L::mul(cb, k));
        // CalcCRF: the emitter in front of the point's x axis, within the tables' zone.
        const V az = L::add(L::mul(atan2Lanes<L>(ly, lx), degrees), L::set(90.0f));
        const V delta = L::mul(atan2Lanes<L>(radial, lz), degrees);
        M zone = L::both(L::ge(lx, zero), L::both(L::ge(az, zero), L::ge(L::set(180.0f), az)));
        zone = L::both(zone, L::both(L::ge(delta, zero), L::ge(L::set(tab.maxDelta), delta)));
        V crfBack = one, crfTask = one;
        if (L::bits(L::both(zone, lanes)) != 0) {
            // The table cell below the angles and its bounds (the steps rise, so the last step
            // below an angle is the highest one below it).
            V col = zero, row = zero;
            V d0 = L::set(tab.delta[0]), d1 = L::set(tab.delta[1]);
            V a0 = L::set(tab.azimuth[0]), a1 = L::set(tab.azimuth[1]);
            for (int c = 1; c < kGridCrfColumns - 1; ++c) {
                const M past = L::lt(L::set(tab.delta[c]), delta);
                col = L::add(col, L::select(past, one, zero));
                d0 = L::select(past, L::set(tab.delta[c]), d0);
                d1 = L::select(past, L::set(tab.delta[c + 1]), d1);
            }
            for (int r = 1; r < kGridCrfRows - 1; ++r) {
                const M past = L::lt(L::set(tab.azimuth[r]), az);
                row = L::add(row, L::select(past, one, zero));
                a0 = L::select(past, L::set(tab.azimuth[r]), a0);
                a1 = L::select(past, L::set(tab.azimuth[r + 1]), a1);
            }
            const V cell = L::add(L::mul(row, L::set(float(kGridCrfColumns))), col);
            const V L2 = L::dot3d(colR, colG, colB, origin, lumWeights);
            crfBack =
                L::select(zone, L::mul(L2, crfLanes<L>(tab.back, cell, d0, d1, a0, a1, delta, az)), one);
            crfTask =
                L::select(zone, L::mul(L2, crfLanes<L>(tab.task, cell, d0, d1, a0, a1, delta, az)), one);
        }
        // The grid's accumulation (a re-emitter's glare sum is 0).
        const V add[kGridChannels] = {colR,      colG,    colB,    vxPlus, observer, sx,     zero,
                                      reflected, crfBack, crfTask, vyPlus, vxMinus,  vyMinus};
        for (int ch = 0; ch < kGridChannels; ++ch) {
            float *acc = g.acc[ch] + i;
            const V was = L::load(acc, left);
            V now = L::add(was, add[ch]);
            if constexpr (kCheck) now = L::select(slowPair, was, now);
            L::store(acc, now, left);
        }
        if constexpr (kCheck) {
            uint32_t bits = L::bits(slowPair);
            while (bits != 0) {
                slow[ns++] = i + __builtin_ctz(bits);
                bits &= bits - 1;
            }
        }
    }
    return ns;
}

// Points i and i + 1 of tile a against every point of tile b without checks: for each of them
// exactly the operations of pairRow, and b's arrivals take point i's light before point i + 1's
// as two calls would add them, so the result is the two calls' to the bit; b's points and
// arrivals are read and written once for both.
template <class L> QRV_LANES_TARGET void pairRows2(const PairTile &a, int32_t i, const PairTile &b) {
    using V = typename L::V;
    const V one = L::set(1.0f), zero = L::set(0.0f);
    const V anx = L::set(a.nx), any = L::set(a.ny), anz = L::set(a.nz);
    const V bnx = L::set(b.nx), bny = L::set(b.ny), bnz = L::set(b.nz);
    const V px0 = L::set(a.x[i]), py0 = L::set(a.y[i]), pz0 = L::set(a.z[i]);
    const V px1 = L::set(a.x[i + 1]), py1 = L::set(a.y[i + 1]), pz1 = L::set(a.z[i + 1]);
    const V fr0 = L::set(a.fr[i]), fg0 = L::set(a.fg[i]), fb0 = L::set(a.fb[i]);
    const V fr1 = L::set(a.fr[i + 1]), fg1 = L::set(a.fg[i + 1]), fb1 = L::set(a.fb[i + 1]);
    const float *bx = b.x, *by = b.y, *bz = b.z, *bfr = b.fr, *bfg = b.fg, *bfb = b.fb;
    float *br = b.r, *bg = b.g, *bb = b.b;
    const int32_t bn = b.n;
    // The geometric term of a pair, as pairRow computes it.
    const auto term = [&](V px, V py, V pz, V qx, V qy, V qz) QRV_LANES_TARGET {
        const V ex = L::sub(px, qx), ey = L::sub(py, qy), ez = L::sub(pz, qz);
        V d2 = L::add(L::mul(ex, ex), L::mul(ey, ey));
        d2 = L::max(L::add(d2, L::mul(ez, ez)), one);
        const V inv2 = L::div(one, d2);
        V ca = L::add(L::mul(ex, anx), L::mul(ey, any));
        ca = L::add(ca, L::mul(ez, anz));
        V cb = L::add(L::mul(ex, bnx), L::mul(ey, bny));
        cb = L::add(cb, L::mul(ez, bnz));
        return L::mul(L::abs(L::mul(ca, cb)), L::mul(inv2, inv2));
    };
    V sr0 = zero, sg0 = zero, sb0 = zero, sr1 = zero, sg1 = zero, sb1 = zero;
    for (int32_t j = 0; j < bn; j += L::kWidth) {
        const int32_t left = bn - j;
        const V qx = L::load(bx + j, left), qy = L::load(by + j, left), qz = L::load(bz + j, left);
        const V g0 = term(px0, py0, pz0, qx, qy, qz), g1 = term(px1, py1, pz1, qx, qy, qz);
        L::store(br + j, L::add(L::add(L::load(br + j, left), L::mul(g0, fr0)), L::mul(g1, fr1)), left);
        L::store(bg + j, L::add(L::add(L::load(bg + j, left), L::mul(g0, fg0)), L::mul(g1, fg1)), left);
        L::store(bb + j, L::add(L::add(L::load(bb + j, left), L::mul(g0, fb0)), L::mul(g1, fb1)), left);
        const V qr = L::load(bfr + j, left), qg = L::load(bfg + j, left), qb = L::load(bfb + j, left);
        sr0 = L::add(sr0, L::mul(g0, qr));
        sg0 = L::add(sg0, L::mul(g0, qg));
        sb0 = L::add(sb0, L::mul(g0, qb));
        sr1 = L::add(sr1, L::mul(g1, qr));
        sg1 = L::add(sg1, L::mul(g1, qg));
        sb1 = L::add(sb1, L::mul(g1, qb));
    }
    a.r[i] += L::sum(sr0);
    a.g[i] += L::sum(sg0);
    a.b[i] += L::sum(sb0);
    a.r[i + 1] += L::sum(sr1);
    a.g[i + 1] += L::sum(sg1);
    a.b[i + 1] += L::sum(sb1);
}
