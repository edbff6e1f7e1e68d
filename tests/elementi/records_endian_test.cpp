// The scene model records' byte-order maps against a conversion by field names.
#include "elementi/records_endian.h"

#include "calc/site_endian.h"
#include "photometry/sorg_endian.h"
#include "../persist/swap_by_name.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Forces a file order that differs from the current one, so that the conversions have to swap and
// a map that does nothing cannot pass.
class RecordsOtherOrder : public ::testing::Test {
protected:
    void SetUp() override {
        ByteOrderCurrent = kByteOrderLittle;
        ByteOrderOpnfile = kByteOrderBig;
    }
    // The byte orders are globals, so they are set up again after each test and the forced pair
    // does not carry over.
    void TearDown() override { EndianCheck_Init(); }

    // The map's conversion equals the by-name one, and converting twice restores every byte.
    template <class T, class ByName, class ByMap> static void expectSame(ByName byName, ByMap byMap) {
        // The pattern makes a swap visible; in a zeroed record a field missing from the map would
        // go unnoticed.
        T rec;
        FillPattern(&rec);
        T expected = rec;
        byName(expected);
        const T before = rec;
        byMap(&rec);
        // The whole record is compared, so a wrong width shows as well: bytes 1 2 3 4 swapped as
        // one long give 4 3 2 1, but as two shorts 2 1 4 3.
        EXPECT_EQ(std::memcmp(&rec, &expected, sizeof rec), 0);
        // Swapping twice has to give back the start. This cannot replace the check above, since a
        // field left out of the map would also come back unchanged.
        byMap(&rec);
        EXPECT_EQ(std::memcmp(&rec, &before, sizeof rec), 0);
    }
};

TEST_F(RecordsOtherOrder, FaceHoleObjectMiniLinePolylineAndCamera) {
    // The list of names is the reference for the map. A new multi-byte field in the record has to
    // be added to both, and the order of the names does not matter as each field is swapped in
    // place.
    expectSame<FACE>(
        [](FACE &f) {
            SwapFields(f.user, f.side, f.layer, f.spare12, f.refl, f.vis, f.spare24, f.colUP, f.colDN,
                       f.grid0, f.grid1, f.vertices, f.holes, f.limT, f.limL, f.limB, f.limR, f.columns,
                       f.rows, f.offset, f.ucs, f.laneN, f.laneW, f.walkL, f.walkR, f.qo, f.spare876,
                       f.spare880);
        },
        EndianCheck_FAC);
    expectSame<HOLE>(
        [](HOLE &h) {
            SwapFields(h.fram, h.glas, h.col, h.ownT, h.ownN, h.thic, h.exco, h.trsp, h.Kter, h.vertices);
        },
        EndianCheck_HOL);
    expectSame<OBJT>(
        [](OBJT &o) {
            SwapFields(o.user, o.layer, o.spare8, o.refl, o.vis, o.type, o.flags, o.sizeX, o.sizeY, o.sizeZ,
                       o.Rx, o.Ry, o.Rz, o.Rd, o.Axy, o.nxy, o.nz, o.cUP, o.cDN, o.g0, o.g1, o.n0, o.n1, o.n2,
                       o.spareShorts, o.mini, o.mend, o.ucs, o.spare976, o.spare980);
        },
        EndianCheck_OBJ);
    expectSame<MINI>(
        [](MINI &m) {
            SwapFields(m.n0, m.n1, m.n2, m.n3, m.n4, m.n5_9, m.ownN, m.ownT, m.side, m.col, m.ucs);
        },
        EndianCheck_MIN);
    expectSame<LINE>(
        [](LINE &l) { SwapFields(l.layer, l.flag, l.spare, l.vis, l.col, l.type, l.thick, l.n0, l.n1); },
        EndianCheck_LIN);
    // The region rgn is not listed, so the map has to leave its bytes alone; swapping it would
    // fail the comparison.
    expectSame<PLIN>(
        [](PLIN &p) { SwapFields(p.layer, p.rx, p.ry, p.vis, p.col, p.ang, p.thick, p.vertices, p.type); },
        EndianCheck_PLI);
    expectSame<CAMR>([](CAMR &c) { SwapFields(c.eye, c.layer, c.vis, c.Lveil, c.TI, c.spare, c.ucs); },
                     EndianCheck_CAM);
}

TEST_F(RecordsOtherOrder, LuminairePlaceAndSunByName) {
    // These records have a map table but are converted through the general EndianCheck_Map, so a
    // lambda binds the table to fit the one-argument call in expectSame. CAND is not listed and
    // must stay as it is.
    expectSame<SORG>(
        [](SORG &s) {
            SwapFields(s.on, s.layer, s.zone, s.vis, s.Lnum, s.lumen, s.Lspet, s.Ltcol, s.Lred, s.Lgreen,
                       s.Lblue, s.Llen, s.BsizeX, s.BsizeY, s.BsizeZ, s.Bc0, s.Bc1, s.Bn0, s.Bn1, s.Bn2,
                       s.Bmini, s.Bmend, s.Bucs, s.Ewtot, s.Ewatt, s.lsizeX, s.lsizeY, s.lsizeZ, s.manut,
                       s.free1, s.free2, s.sym, s.Sleft, s.Stop, s.Srigh, s.Sbot, s.Sgrid);
        },
        [](SORG *s) { EndianCheck_Map(s, kSorgEndianMap); });
    expectSame<PlaceRecord>([](PlaceRecord &p) { SwapFields(p.month, p.day, p.hour, p.latitude, p.albedo); },
                            [](PlaceRecord *p) { EndianCheck_Map(p, kPlaceEndianMap); });
    expectSame<SunRecord>(
        [](SunRecord &s) {
            SwapFields(s.sys, s.zenit, s.azimut, s.toNorm, s.powSun, s.colSun, s.effSun, s.powSky, s.colSky,
                       s.effSky);
        },
        [](SunRecord *s) { EndianCheck_Map(s, kSunEndianMap); });
}

} // namespace
