// Inside the shots: the batch of pairs that shoot.cpp hands to the kernel (shotkernel.cpp).
// Only the shooting files include this header.
#pragma once

#include "calc/occlusion.h"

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
// arrays of one side that collect the arrivals.
struct KernelReceivers {
    const float *x, *y, *z;
    int32_t n;
    float nx, ny, nz;
    float *r, *g, *b;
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
// and needs an occlusion test (occlusion set, and neither facts nor proof show the pair free), is
// left alone and its index written to slow[] (room for rv.n entries); *nSlow receives their count.
// Returns the number of points covered: rv.n.
int32_t ShootKernel(const KernelEmitter &e, const KernelReceivers &rv, const BOX3D &box,
                    const RunFacts &facts, bool occlusion, const ShaftProof &proof, int32_t *slow,
                    int32_t *nSlow);
