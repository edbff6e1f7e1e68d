// Byte-order conversion: scalars, the compound kinds, the view port, and the luminaire record with
// its candela table.
#include "persist/endian.h"
#include "photometry/sorg_endian.h"
#include "swap_by_name.h"

#include "support/numeric.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Forces the two global byte orders, the host's and the open file's, then converts known values
// and compares the results with hand-reversed ones. Every test body calls orders() before its
// first conversion, because the converters take no order argument and depend on those globals.
// SetUp and TearDown both run EndianCheck_Init, since what orders() writes outlives the test. The
// scalar and small struct converters return a converted copy, while EndianCheck_SOR changes the
// luminaire in place, so those tests snapshot its bytes and candela values first and compare
// afterwards.
class EndianTest : public ::testing::Test {
protected:
    void SetUp() override { EndianCheck_Init(); }
    void TearDown() override { EndianCheck_Init(); }
    static void orders(int32_t host, int32_t file) {
        ByteOrderCurrent = host;
        ByteOrderOpnfile = file;
    }
};

TEST_F(EndianTest, ScalarsSwapOnlyWhenTheOrdersDiffer) {
    // A swap needs both orders to be known and different: only 1 against 2, either way round,
    // swaps. An order of 0 or 7 on one side leaves the value alone, even though the two sides
    // differ.
    const struct {
        int32_t host, file;
        bool swaps;
    } cases[] = {{1, 2, true},  {2, 1, true},  {1, 1, false}, {2, 2, false},
                 {1, 0, false}, {0, 2, false}, {2, 7, false}};
    for (const auto &c : cases) {
        orders(c.host, c.file);
        EXPECT_EQ(EndianCheck_INT(0x01020304), c.swaps ? 0x04030201 : 0x01020304) << c.host << c.file;
        EXPECT_EQ(EndianCheck_LNG(0x01020304), c.swaps ? 0x04030201 : 0x01020304);
        EXPECT_EQ(EndianCheck_SHT(0x0102), c.swaps ? 0x0201 : 0x0102);
        const float f = 1234.5f;
        EXPECT_EQ(EndianCheck_FLT(EndianCheck_FLT(f)), f);
        // Reversing 1234.5f, 0x449A5000, gives 0x00509A44, a tiny number and not a NaN, so
        // comparing with == is meaningful here.
        EXPECT_EQ(EndianCheck_FLT(f) == f, !c.swaps);
    }
}

TEST_F(EndianTest, SixteenBitValuesAreSignExtended) {
    orders(kByteOrderLittle, kByteOrderBig);
    EXPECT_EQ(static_cast<uint16_t>(EndianCheck_S16(static_cast<int16_t>(0x8001))), 0x0180);
    // 0x0180 reversed is 0x8001, which is -32767 as a signed 16-bit value; a result widened
    // without its sign would be 32769.
    EXPECT_EQ(EndianCheck_S16(0x0180), -32767);
    EXPECT_EQ(static_cast<int32_t>(EndianCheck_SHT(0x0180)), -32767);
}

TEST_F(EndianTest, PointAndSystemSwapEveryCoordinate) {
    orders(kByteOrderBig, kByteOrderLittle);
    const Point3D p{1.5f, -2.25f, 1e6f};
    const Point3D q = EndianCheck_P3D(p);
    // Compared as bytes because a reversed float can be any bit pattern, including a NaN, which
    // does not even equal itself.
    EXPECT_NE(std::memcmp(&p, &q, sizeof p), 0);
    const Point3D back = EndianCheck_P3D(q);
    EXPECT_EQ(std::memcmp(&p, &back, sizeof p), 0);
    const Sys3D s{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    const Sys3D t = EndianCheck_SYS(s);
    // Walks the system as an array, which relies on XX being the first of 13 adjacent floats.
    const float *in = &s.XX;
    const float *out = &t.XX;
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(out[i], fEndianSwap(in[i])) << i;
}

TEST_F(EndianTest, ViewPortConvertsByNameAndKeepsTheParallelByteAndPadding) {
    orders(kByteOrderLittle, kByteOrderBig);
    Port3D p;
    FillPattern(&p);
    Port3D byName = p;
    // The expected port is built by naming each multi-byte field. parallel and spare are left out,
    // so the whole-record comparison below fails both for a field the converter misses and for one
    // it should not touch.
    SwapFields(byName.vRect, byName.viewH, byName.viewV, byName.xLeft, byName.yTop, byName.xRight,
               byName.yBottom, byName.xDelta, byName.yDelta, byName.pen, byName.rot, byName.eyeIN, byName.eye,
               byName.centerX, byName.centerY, byName.near, byName._far, byName.zoom, byName.sys);
    const Port3D q = EndianCheck_PRT(p);
    EXPECT_EQ(std::memcmp(&q, &byName, sizeof q), 0);
    EXPECT_EQ(q.parallel, p.parallel);
    EXPECT_EQ(std::memcmp(q.spare, p.spare, 3), 0);
}

TEST_F(EndianTest, CompoundKindsConvertEachMemberAndComeBack) {
    orders(kByteOrderBig, kByteOrderLittle);
    const CGRect g{1234.5f, -0.25f, 3e5f, 7.0f};
    const CGRect h = EndianCheck_CGR(g);
    EXPECT_EQ(h.x, fEndianSwap(1234.5f));
    const CGRect back = EndianCheck_CGR(h);
    EXPECT_EQ(back.x, 1234.5f);
    EXPECT_EQ(back.height, 7.0f);

    // Each coordinate is swapped within its own two bytes, so the members keep their places: -2 is
    // 0xFFFE and becomes 0xFEFF, or -257.
    const Rect r = EndianCheck_REC(Rect{0x0102, 0x0304, -2, 0x7F00});
    EXPECT_EQ(r.top, 0x0201);
    EXPECT_EQ(r.left, 0x0403);
    EXPECT_EQ(r.bottom, static_cast<int16_t>(0xFEFF));
    EXPECT_EQ(r.right, 0x007F);
    const Point pt = EndianCheck_PNT(Point{0x0100, 0x0002});
    EXPECT_EQ(pt.v, 1);
    EXPECT_EQ(pt.h, 0x0200);
    EXPECT_EQ(EndianCheck_U64(0x0102030405060708ull), 0x0807060504030201ull);
    const CGDC c = EndianCheck_FCL(CGDC{0.5f, 2.0f, -1.0f});
    EXPECT_EQ(c.g, fEndianSwap(2.0f));
}

// A luminaire record whose every byte is set, with a candela table of distinct values.
class EndianSorgTest : public EndianTest {
protected:
    void SetUp() override {
        EndianTest::SetUp();
        ASSERT_EQ(Sorg_Init(&s), 1);
        auto *bytes = reinterpret_cast<unsigned char *>(&s);
        // The pattern steps by 7, so neighbouring bytes always differ and a swap shows. It stops
        // at kSorgStoredSize because the table is still reached through the record afterwards.
        for (std::size_t i = 0; i < kSorgStoredSize; ++i)
            bytes[i] = static_cast<unsigned char>(i * 7 + 3);
        // Gamma steps add at most 90 within a plane, less than the 100 between planes, so no two
        // entries are equal.
        for (int c = 0; c < kCandPlanes; ++c)
            for (int g = 0; g < kCandGammas; ++g)
                Sorg_Row(&s, c)[g] = c * 100.0f + g * 0.5f;
    }
    void TearDown() override {
        Sorg_Flush(&s);
        EndianTest::TearDown();
    }
    std::vector<unsigned char> stored() const {
        const auto *b = reinterpret_cast<const unsigned char *>(&s);
        return {b, b + kSorgStoredSize};
    }
    // Flattens the table plane by plane, so plane c, gamma g lands at c * kCandGammas + g.
    std::vector<float> cand() const {
        std::vector<float> v;
        for (int c = 0; c < kCandPlanes; ++c)
            v.insert(v.end(), Sorg_Row(&s, c), Sorg_Row(&s, c) + kCandGammas);
        return v;
    }
    SORG s{};
};

TEST_F(EndianSorgTest, EqualOrdersKeepEveryByte) {
    orders(kByteOrderLittle, kByteOrderLittle);
    const auto bytes = stored();
    const auto values = cand();
    EndianCheck_SOR(&s);
    EXPECT_EQ(stored(), bytes);
    EXPECT_EQ(cand(), values);
}

TEST_F(EndianSorgTest, SwapFollowsTheMapAndTwiceGivesTheRecordBack) {
    orders(kByteOrderLittle, kByteOrderBig);
    const auto bytes = stored();
    const auto values = cand();
    // The handle refers to the table in memory and is not file data; reversing it would lose the
    // table.
    const uint32_t handle = s.CAND;
    EndianCheck_SOR(&s);
    const auto swapped = stored();
    EXPECT_EQ(s.CAND, handle);

    // Kept ranges: names and reserved bytes, padding, texts.
    const struct {
        // Ranges exclude their end: {358, 360} covers bytes 358 and 359, just after the last
        // colour channel.
        std::size_t from, to;
    } kept[] = {{0, 320}, {358, 360}, {364, 492}, {592, 848}, {872, 1128}};
    for (const auto &k : kept)
        for (std::size_t i = k.from; i < k.to; ++i)
            ASSERT_EQ(swapped[i], bytes[i]) << "byte " << i;
    // 4-byte fields are reversed, the colour channels are 2-byte swaps.
    for (std::size_t off : {320u, 336u, 340u, 360u, 492u, 528u, 532u, 580u, 584u, 848u, 868u, 1128u, 1188u})
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(swapped[off + i], bytes[off + 3 - i]) << "offset " << off;
    // Byte 352 starts as 163 and byte 353 as 170; after the conversion they have changed places.
    for (std::size_t off : {352u, 354u, 356u}) {
        EXPECT_EQ(swapped[off], bytes[off + 1]);
        EXPECT_EQ(swapped[off + 1], bytes[off]);
    }
    for (int c : {0, 35})
        for (int g : {0, 180})
            EXPECT_EQ(Sorg_Row(&s, c)[g], fEndianSwap(values[static_cast<std::size_t>(c * kCandGammas + g)]));

    // With the orders unchanged, a second swap undoes the first.
    EndianCheck_SOR(&s);
    EXPECT_EQ(stored(), bytes);
    EXPECT_EQ(cand(), values);
}

TEST_F(EndianSorgTest, BothDirectionsConvertAlike) {
    orders(kByteOrderLittle, kByteOrderBig);
    EndianCheck_SOR(&s);
    const auto a = stored();
    const auto va = cand();
    orders(kByteOrderLittle, kByteOrderLittle);
    EndianCheck_SOR(&s); // no change
    // The record is already swapped once here. The next two calls restore it and swap it again, so
    // it must match the snapshot taken after the first conversion.
    orders(kByteOrderBig, kByteOrderLittle);
    EndianCheck_SOR(&s); // back
    EndianCheck_SOR(&s); // and forward again from the other side
    EXPECT_EQ(stored(), a);
    EXPECT_EQ(cand(), va);
}

} // namespace
