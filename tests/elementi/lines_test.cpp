// Record copies and comparisons of holes, lines, polylines and cameras: which fields each copy
// takes with and without the full flag, and which it never touches.
#include "model_fixture.h"

#include <cstring>

namespace {

// A record whose every byte is `b`, so that a field the copy skips keeps a recognisable value.
template <class T> T Bytes(unsigned char b) {
    // Suits plain records only, since memset overwrites the whole object. Filled with 0x11 or
    // 0x22, an int32_t reads 0x11111111 or 0x22222222 and a uint16_t 0x1111 or 0x2222, while a
    // float becomes a tiny finite number and not a NaN, so it can still be compared with ==.
    T r;
    std::memset(&r, b, sizeof r);
    return r;
}

TEST(RecordCopies, HoleCopyTakesTheOwnerOnlyWhenFull) {
    for (const int32_t full : {0, 1}) {
        HOLE a = Bytes<HOLE>(0x11), b = Bytes<HOLE>(0x22);
        // The vertex copy goes by this count. Left at 0x1111 it would ask for 4369 entries; with
        // 3, the list is taken up to entry 3 and entry 4 keeps its fill.
        a.vertices[0] = 3;
        HoleToHole(&a, &b, full);
        EXPECT_EQ(b.fram, a.fram);
        EXPECT_EQ(b.col, a.col);
        EXPECT_EQ(b.Kter, a.Kter);
        EXPECT_EQ(b.vertices[3], a.vertices[3]);
        EXPECT_EQ(b.vertices[4], 0x2222) << "entries after the count stay";
        EXPECT_EQ(b.rgn, 0x22222222u) << "never the region";
        EXPECT_EQ(b.ownN, full ? a.ownN : 0x22222222) << full;
        EXPECT_EQ(b.ownT, full ? a.ownT : 0x22222222) << full;
    }
    HOLE voidHole{}, glazed{};
    glazed.col = 12;
    glazed.ownN = 3;
    glazed.vertices[0] = 4;
    EXPECT_EQ(EqualHole(&voidHole, &glazed), 1) << "colour, owner and outline are not compared";
    // exco does take part in the comparison, so this one difference makes the holes unequal.
    glazed.exco = 0.5f;
    EXPECT_EQ(EqualHole(&voidHole, &glazed), 0);
}

TEST(RecordCopies, LineCopyTakesLayerFlagAndVisibilityOnlyWhenFull) {
    for (const int32_t full : {0, 1}) {
        LINE a = Bytes<LINE>(0x11), b = Bytes<LINE>(0x22);
        LineToLine(&a, &b, full);
        EXPECT_EQ(b.col, a.col);
        EXPECT_EQ(b.type, a.type);
        EXPECT_EQ(b.thick, a.thick);
        EXPECT_EQ(b.n0, a.n0);
        EXPECT_EQ(b.n1, a.n1);
        EXPECT_EQ(b.rgn, 0x22222222u);
        // These four follow one rule: they come from the source when full is 1 and keep the
        // destination's fill when it is 0.
        for (const int32_t field : {b.layer, b.flag, b.spare, b.vis})
            EXPECT_EQ(field, full ? 0x11111111 : 0x22222222) << full;
    }
    LINE a{}, b{};
    b.n0 = 5;
    b.layer = 2;
    EXPECT_EQ(EqualLine(&a, &b), 1) << "points and layer are not compared";
    b.thick = 2;
    EXPECT_EQ(EqualLine(&a, &b), 0);
}

TEST(RecordCopies, PolylineCopyHasNoFullFlagAndKeepsTheRegion) {
    PLIN a = Bytes<PLIN>(0x11), b = Bytes<PLIN>(0x22);
    a.vertices[0] = 2;
    PlinToPlin(&a, &b);
    // Layer and visibility are taken unconditionally here, whereas the line copy takes them only
    // when full.
    EXPECT_EQ(b.layer, a.layer);
    EXPECT_EQ(b.vis, a.vis);
    EXPECT_EQ(b.ang, a.ang);
    EXPECT_EQ(b.type, a.type);
    EXPECT_EQ(b.vertices[0], 2);
    EXPECT_EQ(b.vertices[2], a.vertices[2]);
    EXPECT_EQ(b.vertices[3], 0x2222);
    EXPECT_EQ(b.rgn, 0x22222222u);
    PLIN c{}, d{};
    d.type = 3;
    d.layer = 1;
    EXPECT_EQ(EqualPlin(&c, &d), 1) << "type, layer and vertices are not compared";
    d.ry = 1;
    EXPECT_EQ(EqualPlin(&c, &d), 0);
}

TEST(RecordCopies, CameraCopyNeverTakesVisibilityOrRegion) {
    for (const int32_t full : {0, 1}) {
        CAMR a = Bytes<CAMR>(0x11), b = Bytes<CAMR>(0x22);
        EXPECT_EQ(CamrToCamr(&a, &b, full), &b);
        EXPECT_EQ(b.eye, a.eye);
        EXPECT_EQ(b.layer, a.layer);
        EXPECT_EQ(b.spare, a.spare);
        EXPECT_EQ(std::memcmp(&b.ucs, &a.ucs, sizeof a.ucs), 0);
        EXPECT_EQ(b.vis, 0x22222222);
        EXPECT_EQ(b.rgn, 0x22222222u);
        const CAMR kept = Bytes<CAMR>(0x22);
        // Eight bytes from Lveil on span both values as long as they are adjacent four-byte
        // fields. They must match the source when full, otherwise an untouched 0x22 record.
        EXPECT_EQ(std::memcmp(&b.Lveil, full ? &a.Lveil : &kept.Lveil, 8), 0) << "Lveil and TI, " << full;
    }
}

} // namespace
