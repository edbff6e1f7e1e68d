// Light pollution: the share of upward light that escapes the model.
#include "calc/pollution.h"

#include "calc/calcstate.h"
#include "calc/intensity.h"
#include "calc/occlusion.h"
#include "elementi/sources.h"
#include "fGraf3D/3dUtils.h"
#include "platform/localized.h"
#include "shell/globals.h"
#include "shell/progdlg.h"
#include "support/colour.h"
#include "support/progress.h"
#include "support/strings.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kStep = 3.14159265358979323846 / 12.0; // 15 degrees
// Both bounds lie just under the exact quarter and full turns. Six steps of 15 degrees make
// 1.5708, past 1.57, so the upward rings stop at 75 degrees and leave the zenith to its own
// sample.
constexpr double kHalfTurn = 1.57;                      // the elevation bound, radians
// Steps 0 to 23 pass; step 24 gives 6.2832 and ends the loop, so azimuth 0 is not sampled twice.
constexpr double kFullTurn = 6.28;                      // the azimuth bound, radians
// Solid-angle weights of a ring sample (times sin of its angle from the zenith) and of the zenith
// and nadir samples.
constexpr double kRingWeight = 39.47841761;
constexpr double kPoleWeight = 14.07666;

// Made anew for each lamp, but sums refers to the caller's totals, so the samples of all lamps add
// up in one place.
struct Sampler {
    const SORG &s;
    int32_t index;
    Point3D P;
    PollutionSums &sums;
    VisQuery query;

    // Adds one sample in direction u with weight w; upward samples are tested for escape.
    void sample(double ux, double uy, double uz, double w, bool testEscape) {
        const Point3D T{static_cast<float>(Infinity3D * ux), static_cast<float>(Infinity3D * uy),
                        static_cast<float>(Infinity3D * uz)};
        const Point3D noOffset{0, 0, 0};
        const double v = w * CalcIntensity(&s, &P, &T, &s.Bucs, &noOffset);
        // Counted before the test below, so directions without light still weigh in the averages.
        ++sums.count;
        // Written as !(v > 0.0) so that a NaN is dropped too; one let through would spoil both
        // sums for good.
        if (!(v > 0.0) || !std::isfinite(v)) return;
        sums.total += v;
        if (!testEscape) return;
        query.ray = Point3D{static_cast<float>(-ux), static_cast<float>(-uy), static_cast<float>(-uz)};
        CGDC white{1, 1, 1};
        const float t = IsVisible(&P, &T, &white, kEmitSorg, index, &query);
        if (t > 0.0f) sums.escaped += t * v;
    }
};

} // namespace

// Averages run over the samples of all lit, shown lamps. sums must not be null; after a cancel it
// holds partial sums and the result is 0.
float CalPollutionSums(Progress &progress, PollutionSums *sums) {
    *sums = PollutionSums{};
    ObstacleMemory_Reset();
    FillBoxes();
    const int32_t n = std::max<int32_t>(NSorg, 1);
    for (int32_t i = 1; i <= NSorg && !sums->cancelled; ++i) {
        const SORG &s = Sorg[i];
        if (s.on != 0 && s.vis != 0) {
            Sampler sm{s, i, Point3D{s.Bucs.OX, s.Bucs.OY, s.Bucs.OZ}, *sums, {}};
            sm.query.ELST = -1;
            sm.query.ELEN = -1;
            int32_t taken = 0;
            for (double phi = 0.0; phi < kFullTurn && !sums->cancelled; phi += kStep) {
                const double cp = std::cos(phi), sp = std::sin(phi);
                const auto ring = [&](double e, bool up) {
                    const double uz = std::sin(e), ce = std::cos(e);
                    // The sine of the angle from the zenith shrinks the weight towards the poles:
                    // at 60 degrees elevation it is 0.5, giving about 19.74.
                    sm.sample(cp * ce, sp * ce, uz, std::sin(std::acos(uz)) * kRingWeight, up);
                    progress.setFraction((i - 1 + double(++taken) / kPollutionSamples) / n);
                    if (progress.cancelRequested()) sums->cancelled = true;
                };
                for (double e = kStep; e < kHalfTurn && !sums->cancelled; e += kStep)
                    ring(e, true);
                // Runs from -1.308 in five rings to -0.261; the next value, about 0.0008, ends the
                // loop.
                for (double e = kStep - kHalfTurn; e < 0.0 && !sums->cancelled; e += kStep)
                    ring(e, false);
            }
            // Leaves by break, not return, so that FreeBoxes below still runs.
            if (sums->cancelled) break;
            sm.sample(0, 0, 1, kPoleWeight, true);  // zenith
            sm.sample(0, 0, -1, kPoleWeight, true); // nadir: escapes when nothing lies below
        }
        progress.setFraction(double(i) / n);
    }
    FreeBoxes();
    if (sums->cancelled || !(sums->total > 0.0) || sums->count == 0) return 0.0f;
    const double e = sums->escaped / sums->count, t = sums->total / sums->count;
    return static_cast<float>(std::min(e, t));
}

// Escaped 30 of total 120 gives 25; the cap keeps the share at 100 or less.
double PollutionShare(const PollutionSums &sums) {
    if (sums.cancelled || !(sums.total > 0.0)) return 0.0;
    return 100.0 * std::min(sums.escaped, sums.total) / sums.total;
}

std::string PollutionText(const PollutionSums &sums) {
    if (sums.cancelled || !(sums.total > 0.0)) return "";
    std::string share = FormatFixed(PollutionShare(sums), 2);
    // Done before the message is joined, so dots in the localized text stay.
    std::replace(share.begin(), share.end(), '.', decimalPoint);
    return platform::localizedString("Message52") + " " + share + "%";
}

float CalPollution() {
    ProgDlgProgress progress(platform::localizedString("Message51"));
    PollutionSums sums;
    const float r = CalPollutionSums(progress, &sums);
    const std::string text = PollutionText(sums);
    // Empty text, after a cancel or with no light, also turns the second argument false.
    progress.finish(text, ConfirmON != 0 && !text.empty());
    return r;
}
