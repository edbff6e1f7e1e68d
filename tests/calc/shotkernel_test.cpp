// The batch of pairs against itself: two points of a tile shot both ways together give, to the
// bit, what the two one-point rows give, on every lane width this processor has.
#include "calc/shoot.h"
#include "calc/shoot_detail.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

// One tile's points, normal, emission and arrivals.
struct TileData {
    std::vector<float> x, y, z, fr, fg, fb, r, g, b;
    float nx = 0, ny = 0, nz = 1;

    TileData(int n, float planeZ, float normalZ, std::mt19937 &rng) {
        std::uniform_real_distribution<float> along(0.0f, 300.0f), light(0.0f, 2.0f), start(0.0f, 50.0f);
        for (int i = 0; i < n; ++i) {
            x.push_back(along(rng));
            y.push_back(along(rng));
            z.push_back(planeZ);
            // Every fifth point sends nothing.
            const float k = i % 5 == 4 ? 0.0f : 1.0f;
            fr.push_back(k * light(rng));
            fg.push_back(k * light(rng));
            fb.push_back(k * light(rng));
            r.push_back(start(rng));
            g.push_back(start(rng));
            b.push_back(start(rng));
        }
        nz = normalZ;
    }
    PairTile tile() {
        return PairTile{x.data(),  y.data(),  z.data(), static_cast<int32_t>(x.size()),
                        nx,        ny,        nz,       fr.data(),
                        fg.data(), fb.data(), r.data(), g.data(),
                        b.data()};
    }
    std::vector<float> arrivals() const {
        std::vector<float> out(r);
        out.insert(out.end(), g.begin(), g.end());
        out.insert(out.end(), b.begin(), b.end());
        return out;
    }
};

bool SameBits(const std::vector<float> &a, const std::vector<float> &b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST(ShotKernelTest, TwoRowsAtOnceGiveTheBitsOfTwoRows) {
    // Tiles facing each other 2.5 m apart, and 5 mm apart with a pair at one spot (squared
    // distances below 1 cm2 held at 1); tiles of sizes that leave the last run of lanes part full.
    struct Case {
        int na, nb;
    };
    for (const Case c : {Case{6, 37}, Case{5, 16}, Case{4, 3}, Case{2, 50}}) {
        for (const int32_t width : {16, 8, 1}) {
            Shoot_LimitLanes(width);
            for (const float gap : {250.0f, 0.5f}) {
                std::mt19937 rng(static_cast<unsigned>(c.na * 1000 + c.nb));
                TileData a1(c.na, 0.0f, 1.0f, rng), b1(c.nb, gap, -1.0f, rng);
                if (gap < 1.0f) {
                    b1.x[1] = a1.x[0]; // a pair at one point
                    b1.y[1] = a1.y[0];
                }
                TileData a2 = a1, b2 = b1;
                const std::vector<float> before = b1.arrivals();
                const PairTile pa1 = a1.tile(), pb1 = b1.tile(), pa2 = a2.tile(), pb2 = b2.tile();
                std::vector<int32_t> slow(static_cast<std::size_t>(c.nb));
                int32_t i = 0;
                for (; i + 1 < c.na; i += 2) {
                    EXPECT_EQ(ShootPairRow(pa1, i, pb1, PairChecks{}, slow.data()), 0);
                    EXPECT_EQ(ShootPairRow(pa1, i + 1, pb1, PairChecks{}, slow.data()), 0);
                    ShootPairRows2(pa2, i, pb2);
                }
                const std::string what = std::to_string(c.na) + " x " + std::to_string(c.nb) + " points, " +
                                         std::to_string(width) + " lanes, gap " + std::to_string(gap);
                EXPECT_TRUE(SameBits(a1.arrivals(), a2.arrivals())) << what;
                EXPECT_TRUE(SameBits(b1.arrivals(), b2.arrivals())) << what;
                EXPECT_FALSE(SameBits(b1.arrivals(), before)) << what << ": nothing arrived";
            }
        }
    }
    Shoot_LimitLanes(0);
}

} // namespace
