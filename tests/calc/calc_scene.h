// The fixture of the calculation tests: the scene builders of scene_build.h, the monitor that
// drives a calculation (and stops it when told), and a bit-for-bit copy of the result grids.
#pragma once

#include "../elementi/model_fixture.h"
#include "calc/callight.h"
#include "calc/direct.h"
#include "calc/refill.h"
#include "calc/shoot.h"
#include "calc/transfer.h"
#include "scene_build.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

// A monitor that records what the calculation reports and asks to stop, with a given choice (a
// choice of kCalcGoOn asks and goes on), at the n-th poll or at the first poll of a stage (which
// comes before any work of the stage's batch).
class ScriptedMonitor final : public CalcMonitor {
public:
    int32_t stopAtPoll = -1; // the poll that asks to stop; -1 never
    std::string stopAtStage; // or the first poll of this stage; empty never
    int32_t choice = kCalcDiscardPass;
    int32_t polls = 0;
    int32_t questions = 0;
    double lastFraction = 0.0;
    std::string lastStage;
    std::string lastMessage;
    bool closed = false;

    void Report(double fraction, const std::string &stage) override {
        lastFraction = fraction;
        lastStage = stage;
    }
    bool StopRequested() override {
        const bool atStage = !stopAtStage.empty() && lastStage == stopAtStage;
        if (atStage) stopAtStage.clear();
        return polls++ == stopAtPoll || atStage;
    }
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

    // Runs the calculate command with `passes` reflection passes on `threads` workers.
    CalcRunResult Calculate(int32_t passes, int32_t threads = 0) {
        return scene::RunCalculation(monitor, passes, threads);
    }

    static double IlluminanceUp(int32_t c) { return scene::Illuminance(c); }
    static double IlluminanceDown(int32_t c) { return scene::Illuminance(c + LuxDownOffset()); }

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
    // The largest difference of two copies of the grids relative to the reference entry, or to a
    // millionth of the largest reference entry where that is more (entries that cancel to nearly
    // nothing); infinity when the sizes differ, an entry is not finite, or the reference is all
    // zero where the other is not.
    static double WorstRelative(const std::vector<float> &a, const std::vector<float> &ref) {
        if (a.size() != ref.size()) return INFINITY;
        double top = 0.0;
        for (const float v : ref)
            top = std::fmax(top, std::fabs(double(v)));
        double worst = 0.0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!std::isfinite(a[i]) || !std::isfinite(ref[i])) return INFINITY;
            const double scale = std::fmax(std::fabs(double(ref[i])), 1e-6 * top);
            const double off = std::fabs(double(a[i]) - double(ref[i]));
            if (scale == 0.0 && off > 0.0) return INFINITY;
            if (scale > 0.0) worst = std::fmax(worst, off / scale);
        }
        return worst;
    }

    ScriptedMonitor monitor;
};
