// Inside the shots: the batch of pairs that shoot.cpp hands to the kernel (shotkernel.cpp).
// Only the shooting files and the kernel's test include this header.
#pragma once

#include "calc/occlusion.h"
#include "calc/pairvisibility.h"

#include <cstdint>

// What the kernel needs of a re-emitting emitter (a face cell or a mini-face).
struct KernelEmitter {
    float px, py, pz;     // PTST
    float zx, zy, zz, zd; // the emitter's plane (UCST's z axis and plane constant)
    float eUp, eDn;       // E_UP, E_DN
    CGDC up, dn;          // COUP, CODN
    float lumUp, lumDn;   // their luminances
    float nearSize;       // Dist4Elst
    bool nearField;       // Calc_controllaDimensioni: pairs closer than nearSize are subdivided
};

// The receiving points of a run: coordinates, the receiving plane's normal, and the three
// arrays of one side that collect the arrivals. Points of planes of their own (the mini-faces of
// an object) give each point's plane (unit normal and constant, planeX .. planeD) and the arrays of
// the down sides: a point takes the light on the side of its plane the emitter lies on (the up
// side unless the emitter lies more than 1 cm behind it), and the point `skip` (the emitter's own,
// or -1) none; nx, ny, nz then play no part.
struct KernelReceivers {
    const float *x, *y, *z;
    int32_t n;
    float nx, ny, nz;
    float *r, *g, *b;
    const float *planeX = nullptr, *planeY = nullptr, *planeZ = nullptr, *planeD = nullptr;
    float *downR = nullptr, *downG = nullptr, *downB = nullptr;
    int32_t skip = -1;
};

// What earlier passes found of the pairs of one re-emitter and a run of receiving points: the
// known and blocked bit sets of its record (pairvisibility.h), the run's first point at bit
// `first`; null sets when nothing is kept.
struct SeenRun {
    const uint8_t *known = nullptr;
    const uint8_t *blocked = nullptr;
    int32_t first = 0;
};

// What holds for every pair of a group of re-emitters (emitter points inside a box, one plane) and
// a run of receiving points (inside another box): the side of the emitters' plane all the points
// lie on (1 or -1; 0 when each point must find its own), and whether every segment is proven free.
struct RunFacts {
    int side = 0;
    bool allProven = false;
};
RunFacts RunFactsFor(const KernelEmitter &plane, const BOX3D &emitters, const BOX3D &points,
                     const ShaftProof &proof);

// Computes the pairs of emitter e with every receiving point of rv (whose bounds are box), a lane
// width at a time, with exactly the arithmetic of the plain transfer (DistAndTrace, CalcRadiosity
// with one sample, the colour scaled to E) and adds each pair's colour into rv's arrays. A pair
// that must be subdivided (nearer than e.nearSize with nearField set), or that has light to give
// and needs an occlusion test (occlusion set, and neither facts nor proof show the pair free, nor
// seen an earlier test), is left alone and its index written to slow[] (room for rv.n entries);
// *nSlow receives their count. A pair seen stopped adds nothing (the plain transfer gives it 0).
// Returns the number of points covered: rv.n.
int32_t ShootKernel(const KernelEmitter &e, const KernelReceivers &rv, const BOX3D &box,
                    const RunFacts &facts, bool occlusion, const ShaftProof &proof, int32_t *slow,
                    int32_t *nSlow, const SeenRun &seen = SeenRun{});

// One of two tiles of face cells shot both ways (ShootPairTiles): its points, its face's normal,
// and per point the light it sends towards the other tile (the emitting side's colour scaled by
// E_UP or E_DN over its luminance; 0 for a point that does not emit) and the arrays that collect
// what it receives on the side facing the other tile.
struct PairTile {
    const float *x, *y, *z;
    int32_t n;
    float nx, ny, nz;
    const float *fr, *fg, *fb;
    float *r, *g, *b;
};

// The per-pair tests of two tiles shot both ways: near (a pair whose squared distance is below
// near2 is subdivided by the plain path) and prove (a pair must be proven free by both proofs,
// ab from a's points to b's and ba back).
struct PairChecks {
    bool near = false;
    float near2 = 0.0f;
    bool prove = false;
    ShaftProof ab, ba;
};

// What lets two tiles of cells be shot both ways on lanes: every point of each lies on one side of
// the other's plane (sideA: where b's points lie for a's plane, sideB likewise, 1 or -1) and,
// with occlusion on, both shafts may be proven free; with the tests the pairs still need.
struct PairFacts {
    int sideA = 0, sideB = 0;
    bool lanes = false;
    PairChecks checks;
};
// a and b: the two faces' planes and near-field sizes (KernelEmitter's plane, nearSize and
// nearField), with their points' boxes; ab and ba: the proofs from a's box to b's and back.
PairFacts PairFactsFor(const KernelEmitter &a, const BOX3D &boxA, const KernelEmitter &b, const BOX3D &boxB,
                       bool occlusion, const ShaftProof &ab, const ShaftProof &ba);

// Point i of a against every point of b, both ways, each pair's geometric term computed once, on
// the widest lanes allowed: b's arrays take a's light, a's arrays b's. A pair the checks leave to
// the plain path adds nothing; its index in b goes to slow[] (room for b.n); returns their count.
// The result does not depend on the number of threads; it differs from the one-way batch by the
// rounding of a different order of the operations.
int32_t ShootPairRow(const PairTile &a, int32_t i, const PairTile &b, const PairChecks &checks,
                     int32_t *slow);
// Points i and i + 1 of a against every point of b where the checks test nothing (neither near
// nor prove): the two calls of ShootPairRow to the bit, b's arrays read and written once.
void ShootPairRows2(const PairTile &a, int32_t i, const PairTile &b);

// The values a calculation grid point (face use 1 or 2) collects from a re-emitter in a
// reflection pass, in the order of the run's arrays: the colour (Lux1 r, g, b), then the ten
// user-term words of its LuxU record (vertical +X, observer, semicylindrical +X, glare sum,
// reflected luminance, contrast-rendering background and task, vertical +Y, -X, -Y).
inline constexpr int kGridChannels = 13;

// A run of points of one calculation grid: coordinates, the grid's frame (UCEN), each point's
// unit vector towards camera 1 (0 for a point at the camera; null pointers without a camera),
// CheckUser's class of the grid for the emitter (1 measuring side, -1 user terms only), and the
// arrays that collect each channel.
struct GridReceivers {
    const float *x, *y, *z;
    int32_t n;
    float xx, xy, xz, yx, yy, yz, nx, ny, nz;
    const float *ux, *uy, *uz;
    int32_t user;
    float *acc[kGridChannels];
};

// Computes the pairs of re-emitter e with every point of g (whose bounds are box), a lane width
// at a time, with exactly the arithmetic of the plain transfer of a reflection pass to a grid
// point (DistAndTrace, CalcRadiosity with one sample and its user terms, CalcCRF, the grid's
// accumulation), and adds each pair's values into g's arrays. A pair nearer than the near-field
// size (e.nearSize with e.nearField: the caller gives the size below which either end is subdivided)
// or with light and a segment neither facts nor proof show free, nor seen free by an earlier test
// (occlusion set), is left alone and its index written to slow[] (room for g.n entries); *nSlow
// receives their count. Returns g.n.
int32_t ShootGridKernel(const KernelEmitter &e, const GridReceivers &g, const BOX3D &box,
                        const RunFacts &facts, bool occlusion, const ShaftProof &proof, int32_t *slow,
                        int32_t *nSlow, const SeenRun &seen = SeenRun{});
