// The byte-order maps of the scene model's stored records (faces, holes, objects, mini-faces,
// lines, polylines and cameras) and their conversion when a file comes from a host of the other
// byte order. Each map names the numeric fields by offset and width; texts, padding and the
// screen-region word are kept. The luminaire's map is beside the luminaire record.
#pragma once

#include "elementi/faces.h"
#include "elementi/holes.h"
#include "elementi/lines.h"
#include "elementi/maincam.h"
#include "elementi/objects.h"
#include "elementi/plines.h"
#include "persist/endian.h"

inline constexpr EndianRun kFaceEndianMap[] = {
    endian_map::I32(0, 3),    // user, side, layer
    endian_map::F32(12, 2),   // spare12, refl
    endian_map::I32(20, 6),   // vis, spare24, colUP, colDN, grid0, grid1
    endian_map::I16(44, 96),  // vertex list
    endian_map::I16(236, 24), // hole list
    endian_map::REC(284),     // limT, limL, limB, limR
    endian_map::I32(292, 3),  // columns, rows, offset
    endian_map::SYS(304),     // plane system
    endian_map::I32(360),     // laneN
    endian_map::F32(364, 4),  // laneW, walkL, walkR, qo
    endian_map::F32(876, 2),  // spare876, spare880
};
static_assert(EndianMapValid(kFaceEndianMap, sizeof(FACE)));

inline constexpr EndianRun kHoleEndianMap[] = {
    endian_map::I32(0, 5),   // fram, glas, col, ownT, ownN
    endian_map::F32(20, 4),  // thic, exco, trsp, Kter
    endian_map::I16(36, 96), // vertex list
};
static_assert(EndianMapValid(kHoleEndianMap, sizeof(HOLE)));

inline constexpr EndianRun kObjtEndianMap[] = {
    endian_map::I32(0, 3),   // user, layer, spare8
    endian_map::F32(12),     // refl
    endian_map::I32(16, 3),  // vis, type, flags
    endian_map::P3D(28),     // sizeX, sizeY, sizeZ
    endian_map::F32(40, 5),  // Rx, Ry, Rz, Rd, Axy
    endian_map::I32(60, 9),  // nxy, nz, cUP, cDN, g0, g1, n0, n1, n2
    endian_map::I16(96, 24), // spare shorts
    endian_map::I32(144, 2), // mini, mend
    endian_map::SYS(152),    // frame
    endian_map::F32(976, 2), // spare976, spare980
};
static_assert(EndianMapValid(kObjtEndianMap, sizeof(OBJT)));

inline constexpr EndianRun kMiniEndianMap[] = {
    endian_map::I16(0, 10), // n0, n1..n4, n5_9
    endian_map::I32(20, 4), // ownN, ownT, side, col
    endian_map::SYS(36),    // frame
};
static_assert(EndianMapValid(kMiniEndianMap, sizeof(MINI)));

inline constexpr EndianRun kLineEndianMap[] = {
    endian_map::I32(0, 9), // layer, flag, spare, vis, col, type, thick, n0, n1
};
static_assert(EndianMapValid(kLineEndianMap, sizeof(LINE)));

inline constexpr EndianRun kPlinEndianMap[] = {
    endian_map::I32(0),      // layer
    endian_map::F32(4, 2),   // rx, ry
    endian_map::I32(12, 2),  // vis, col
    endian_map::F32(20),     // ang
    endian_map::I32(24),     // thick
    endian_map::I16(28, 96), // vertex list
    endian_map::I32(220),    // type
};
static_assert(EndianMapValid(kPlinEndianMap, sizeof(PLIN)));

inline constexpr EndianRun kCamrEndianMap[] = {
    endian_map::I32(0, 6), // eye, layer, vis, Lveil, TI, spare (six words)
    endian_map::SYS(24),   // view frame
};
static_assert(EndianMapValid(kCamrEndianMap, sizeof(CAMR)));

void EndianCheck_FAC(FACE *f);
void EndianCheck_HOL(HOLE *h);
void EndianCheck_OBJ(OBJT *o);
void EndianCheck_MIN(MINI *m);
void EndianCheck_LIN(LINE *l);
void EndianCheck_PLI(PLIN *p);
void EndianCheck_CAM(CAMR *c);
