// Scenes for the calculation tests, built in code: rectangles with their grids, isotropic
// luminaires, boxes, and the monitor that drives a calculation (and stops it when told), with the
// readings of the result grids the checks need.
#pragma once

#include "../elementi/model_fixture.h"
#include "calc/callight.h"
#include "calc/direct.h"
#include "calc/refill.h"
#include "calc/shoot.h"
#include "calc/transfer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

// A monitor that records what the calculation reports and, at the n-th poll, asks to stop with a
// given choice (a choice of kCalcGoOn asks and goes on).
class ScriptedMonitor final : public CalcMonitor {
public:
    int32_t stopAtPoll = -1; // the poll that asks to stop; -1 never
    int32_t choice = kCalcDiscardPass;
    int32_t polls = 0;
    int32_t questions = 0;
    double lastFraction = 0.0;
    std::string lastMessage;
    bool closed = false;

    void Report(double fraction, const std::string &) override { lastFraction = fraction; }
    bool StopRequested() override { return polls++ == stopAtPoll; }
    int32_t StopChoice() override {
        ++questions;
        return choice;
    }
    void Close(const std::string &message, bool) override {
        closed = true;
        lastMessage = message;
    }
};

class CalcSceneTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        ConfirmON = 0;
        SorgON[kSorgONLuminaires] = kSourceOn;
    }

    // A rectangle from corner o along edges u and v (cm), grid steps gx along u and gy along v
    // (a rectangular grid, grid1 = -gy), use, palette colours; its normal is u x v.
    static int32_t Rect(Point3D o, Point3D u, Point3D v, int32_t gx, int32_t gy, int32_t colour,
                        int32_t use = 0) {
        const Point3D a = o, b{o.x + u.x, o.y + u.y, o.z + u.z}, c{b.x + v.x, b.y + v.y, b.z + v.z},
                      d{o.x + v.x, o.y + v.y, o.z + v.z};
        const int32_t f =
            MakeFace({Pt(a.x, a.y, a.z), Pt(b.x, b.y, b.z), Pt(c.x, c.y, c.z), Pt(d.x, d.y, d.z)});
        EXPECT_GT(f, 0);
        Face[f].grid0 = gx;
        Face[f].grid1 = -gy;
        Face[f].colUP = Face[f].colDN = colour;
        Face[f].user = use;
        return f;
    }

    // The six faces of the box [0, w] x [0, d] x [0, h], each with its normal inward, cells of the
    // given size along each axis.
    static void Box(float w, float d, float h, int32_t sx, int32_t sy, int32_t sz, int32_t colour) {
        Rect({0, 0, 0}, {w, 0, 0}, {0, d, 0}, sx, sy, colour); // floor, up
        Rect({0, 0, h}, {0, d, 0}, {w, 0, 0}, sy, sx, colour); // ceiling, down
        Rect({0, 0, 0}, {0, 0, h}, {w, 0, 0}, sz, sx, colour); // wall y = 0
        Rect({0, d, 0}, {w, 0, 0}, {0, 0, h}, sx, sz, colour); // wall y = d
        Rect({0, 0, 0}, {0, d, 0}, {0, 0, h}, sy, sz, colour); // wall x = 0
        Rect({w, 0, 0}, {0, 0, h}, {0, d, 0}, sz, sy, colour); // wall x = w
    }

    // An isotropic luminaire of `lumens` at p: every candela value 1000 / (4 pi) per 1000 lm.
    static int32_t Isotropic(Point3D p, float lumens, float cdPerKlm = 1000.0f / (4.0f * 3.14159265f)) {
        EXPECT_EQ(Sorg.Resize(NSorg + 2), noErr);
        const int32_t s = ++NSorg;
        SORG &r = Sorg[s];
        EXPECT_EQ(Sorg_Init(&r), 1);
        for (int c = 0; c < kCandPlanes; ++c)
            for (int g = 0; g < kCandGammas; ++g)
                Sorg_Row(&r, c)[g] = cdPerKlm;
        r.lumen = lumens;
        r.Lnum = 1;
        r.manut = 1.0f;
        r.on = 1;
        r.vis = 1;
        r.Lred = r.Lgreen = r.Lblue = 65535;
        r.lsizeX = r.lsizeY = r.lsizeZ = 0.0f;
        for (float *shade : {r.Sleft, r.Stop, r.Srigh, r.Sbot, r.Sgrid})
            shade[0] = shade[1] = shade[2] = 0.0f;
        r.Bn0 = Pt(p.x, p.y, p.z);
        r.Bn1 = Pt(p.x, p.y, p.z - 100);
        r.Bn2 = Pt(p.x + 100, p.y, p.z);
        r.Bmini = 0;
        r.Bmend = -1;
        UcsToIdentity(&r.Bucs);
        r.Bucs.OX = p.x;
        r.Bucs.OY = p.y;
        r.Bucs.OZ = p.z;
        UcsAllign(&r.Bucs);
        r.sym = 0;
        return s;
    }

    // Runs the calculate command with `passes` reflection passes on `threads` workers.
    CalcRunResult Calculate(int32_t passes, int32_t threads = 0) {
        CalcThreads = threads;
        CalcRunOptions options;
        options.passes = passes;
        options.allowSave = false;
        return CalLight(monitor, options);
    }

    // The cell of face f whose centre lies nearest to p: its up-side index (0 when none).
    static int32_t CellNear(int32_t f, Point3D p) {
        const FACE &face = Face[f];
        int32_t best = 0;
        float bestD = 1e30f;
        for (int32_t r = 1; r <= face.rows; ++r)
            for (int32_t k = 1; k <= face.columns; ++k) {
                const int32_t c = face.offset + (r - 1) * face.columns + k;
                if (FaceMask[static_cast<std::size_t>(c)] == 0) continue;
                Point3D q;
                PtFromLux(&q, 15, r, k, f);
                const float d = DistPt3D(&p, &q);
                if (d < bestD) {
                    bestD = d;
                    best = c;
                }
            }
        return best;
    }

    // The illuminance of side index i: luminance of Lux0 + Lux1.
    static double Illuminance(int32_t i) {
        const CGDC &a = Lux0[static_cast<std::size_t>(i)], &b = Lux1[static_cast<std::size_t>(i)];
        return CGDCLuminance(a.r + b.r, a.g + b.g, a.b + b.b);
    }
    static double IlluminanceUp(int32_t c) { return Illuminance(c); }
    static double IlluminanceDown(int32_t c) { return Illuminance(c + LuxDownOffset()); }

    // The area-weighted mean illuminance over the full cells of faces of use 0, each face read on
    // the side its normal points to (down side when down is set for it) or on both sides summed.
    static double MeanOverSurfaces() {
        double sum = 0.0, area = 0.0;
        for (int32_t f = 1; f <= NFace; ++f) {
            const FACE &face = Face[f];
            if (face.user != 0) continue;
            float sx, sy;
            if (!FaceCellSize(face, &sx, &sy)) continue;
            for (int32_t c = face.offset + 1; c <= face.offset + face.columns * face.rows; ++c) {
                if (FaceMask[static_cast<std::size_t>(c)] != 15) continue;
                sum += (IlluminanceUp(c) + IlluminanceDown(c)) * sx * sy;
                area += double(sx) * sy;
            }
        }
        return area > 0 ? sum / area : 0.0;
    }

    // Every accumulator of the grids, bit for bit.
    static std::vector<float> GridBits() {
        std::vector<float> out;
        for (const std::vector<CGDC> *lux : {&Lux0, &Lux1, &Lux2})
            for (const CGDC &c : *lux) {
                out.push_back(c.r);
                out.push_back(c.g);
                out.push_back(c.b);
            }
        for (const LUXU &u : LuxU)
            out.insert(out.end(), u.v, u.v + 15);
        return out;
    }
    static bool SameBits(const std::vector<float> &a, const std::vector<float> &b) {
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
    }

    ScriptedMonitor monitor;
};
