// The ranges of the settings a calculation runs with, checked with messages that name them.
#include "calc/calccheck.h"

#include "calc/calcsettings.h"
#include "calc/resultgrids.h"
#include "elementi/sources.h"
#include "input/gridres.h"
#include "platform/localized.h"
#include "shell/layers.h"
#include "support/unicode.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <initializer_list>
#include <utility>

std::string CalcText(const char *key, std::initializer_list<std::string> values) {
    std::string text = platform::localizedString(key);
    int k = 0;
    for (const std::string &v : values) {
        const std::string mark = "^" + std::to_string(k++);
        const std::size_t at = text.find(mark);
        if (at != std::string::npos) text.replace(at, mark.size(), v);
    }
    return text;
}

namespace {

// A number as the messages show it: the shortest text that reads back to it, with a '.' (as a
// float when it is one, so that a stored 1e30 shows as 1e+30).
std::string number(double v) {
    char buf[64];
    const float f = static_cast<float>(v);
    const auto r =
        double(f) == v ? std::to_chars(buf, buf + sizeof buf, f) : std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

bool inRange(double v, double lo, double hi, const char *name, std::string *why) {
    if (v >= lo && v <= hi) return true;
    *why = CalcText("ChkRange", {name, number(v), number(lo), number(hi)});
    return false;
}

bool gridStep(int64_t step, int32_t face, const char *name, std::string *why) {
    if (step >= 1 && step <= kMaxGridStep) return true;
    *why = CalcText("ChkFaceGrid",
                    {std::to_string(face), name, std::to_string(step), std::to_string(kMaxGridStep)});
    return false;
}

// A step the calculation lays its cells with. 0 is a face without a grid, which a project may
// hold (a face is built before its grid is chosen) but which cannot be calculated: the message
// says so and names the face's layer, so that the face can be found.
bool stepInForce(int64_t step, const FACE &f, int32_t face, const char *name, std::string *why) {
    if (step != 0) return gridStep(step, face, name, why);
    const std::string layer = f.layer >= 0 && f.layer < std::min<int32_t>(NLyer, kMaxLayers)
                                  ? MacRomanToUtf8(std::string_view(
                                        LyerName[f.layer], strnlen(LyerName[f.layer], sizeof LyerName[0])))
                                  : std::to_string(f.layer);
    *why = CalcText("ChkFaceNoGrid", {std::to_string(face), layer, name, std::to_string(kMaxGridStep)});
    return false;
}

// The steps of face f under the grid resolution in force, each named by its field.
bool gridStepsInForce(const FACE &f, int32_t face, std::string *why) {
    if (f.grid1 < 0)
        return stepInForce(f.grid0, f, face, "grid0", why) &&
               stepInForce(-int64_t(f.grid1), f, face, "grid1", why);
    return GridRes == 0 ? stepInForce(f.grid0, f, face, "grid0", why)
                        : stepInForce(f.grid1, f, face, "grid1", why);
}

} // namespace

bool CalcCheck_PassRequest(int64_t passes, const char *name, std::string *why) {
    return inRange(double(passes), 0, kMaxReflectionPasses, name, why);
}

bool CalcCheck_StoredPasses(int64_t nReflex, int64_t maxNReflex, std::string *why) {
    for (const auto &[count, name] : {std::pair{nReflex, "NReflex"}, std::pair{maxNReflex, "MaxNReflex"}})
        if (count < 0 || count > kMaxPassNumber) {
            *why = CalcText("ChkStoredPasses", {name, std::to_string(count), std::to_string(kMaxPassNumber),
                                                std::to_string(kMaxReflectionPasses)});
            return false;
        }
    return true;
}

bool CalcCheck_Sky(int64_t level, std::string *why) {
    return inRange(double(level), 0, 3, "precSkyStep", why);
}

bool CalcCheck_Irradiance(float powSun, float powSky, std::string *why) {
    // A value that is not a number fails both comparisons.
    return inRange(powSun, -kSolarConstant, kSolarConstant, "powSun", why) &&
           inRange(powSky, 0, kSolarConstant, "powSky", why);
}

bool CalcCheck_FaceGrid(const FACE &f, int32_t face, std::string *why) {
    // A step of 0 is a face without a grid (as a face is built before its grid is chosen): the
    // calculation refuses it by name. grid1 is the high-resolution step, or minus the row step
    // of a rectangular grid.
    return (f.grid0 == 0 || gridStep(f.grid0, face, "grid0", why)) &&
           (f.grid1 == 0 || gridStep(std::llabs(int64_t(f.grid1)), face, "grid1", why));
}

bool CalcCheck_SorgFrame(const SORG &s, int32_t sorg, std::string *why) {
    constexpr double kTolerance = 0.01;
    const Sys3D &u = s.Bucs;
    const double axes[3][3] = {{u.XX, u.XY, u.XZ}, {u.YX, u.YY, u.YZ}, {u.ZX, u.ZY, u.ZZ}};
    const auto dot = [&](int a, int b) {
        return axes[a][0] * axes[b][0] + axes[a][1] * axes[b][1] + axes[a][2] * axes[b][2];
    };
    bool ok = true;
    for (int a = 0; a < 3; ++a)
        ok = ok && std::fabs(std::sqrt(dot(a, a)) - 1.0) <= kTolerance;
    ok = ok && std::fabs(dot(0, 1)) <= kTolerance && std::fabs(dot(0, 2)) <= kTolerance &&
         std::fabs(dot(1, 2)) <= kTolerance;
    if (!ok) *why = CalcText("ChkSorgFrame", {std::to_string(sorg)});
    return ok;
}

bool CalcCheck_Document(int64_t passes, std::string *why) {
    if (!CalcCheck_PassRequest(passes, "MaxNReflex", why) || !CalcCheck_StoredPasses(NReflex, 0, why))
        return false;
    // The pass the loop stops at, in 64 bits: the direct component (when it is still to come)
    // and the requested passes on top of those done.
    const int64_t done = NReflex > 0 ? NReflex : 1;
    if (done + passes > kMaxPassNumber) {
        *why = CalcText("ChkPassTotal", {std::to_string(done - 1), std::to_string(passes),
                                         std::to_string(kMaxReflectionPasses)});
        return false;
    }
    if (!CalcCheck_Sky(precSkyStep, why) || !CalcCheck_Irradiance(Sun.powSun, Sun.powSky, why)) return false;
    for (int32_t f = 1; f <= NFace; ++f)
        if (!gridStepsInForce(Face[f], f, why)) return false;
    for (int32_t s = 1; s <= NSorg; ++s)
        if (!CalcCheck_SorgFrame(Sorg[s], s, why)) return false;
    return true;
}

std::string CalcCheck_RefusalText(const std::string &why) {
    return platform::localizedString("CalcRefused") + " " + why + ".";
}
