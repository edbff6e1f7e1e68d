// Conversion of photometric file records into luminaire records (see photconv.h).
#include "photometry/photconv.h"

#include "photometry/lampchoice.h"
#include "photometry/photscan.h"
#include "fGraf3D/3dSystems.h"
#include "photometry/summary.h"
#include "support/check.h"
#include "support/numeric.h"
#include "support/strings.h"
#include "support/unicode.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

int32_t az_90 = 9;
int32_t az180 = 18;
int32_t az270 = 27;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRadD = kPi / 180.0;
constexpr double kRadToDegD = 180.0 / kPi;
constexpr float kFeetToCm = 30.48f;
constexpr float kMetresToCm = 100.0f;
constexpr float kMmToCm = 0.1f;
constexpr float kKiloLumens = 1000.0f; // lamp flux the candela table is given for
constexpr int kPlaneStep = 10;         // degrees between candela-table planes
constexpr float kAngleTolerance = 1e-3f;
constexpr std::size_t kModelChars = sizeof(SORG::model) - 1;
constexpr std::size_t kEulumdatNameLimit = 60; // bytes a EULUMDAT-built name may reach

void copyPlane(SORG *s, int dst, int src) {
    QRV_CHECK(dst >= 0 && dst < kCandPlanes && src >= 0 && src < kCandPlanes);
    if (dst == src) return;
    std::memcpy(Sorg_Row(s, dst), Sorg_Row(s, src), sizeof(float) * kCandGammas);
}

void clearTable(SORG *s) {
    for (int c = 0; c < kCandPlanes; ++c)
        std::fill_n(Sorg_Row(s, c), kCandGammas, 0.0f);
}

// Resamples one profile (values at ascending angles, degrees) onto gamma 0..180: linear between
// angles, the first value down to the first angle's whole degree, 0 above the last angle and
// below the first angle's whole degree; negatives become 0.
void fillGamma(const float *angles, const float *values, int n, float *out) {
    const int lo = static_cast<int>(std::floor(angles[0] + kAngleTolerance));
    const float hiAngle = angles[n - 1];
    int k = 0; // angles[k] <= g < angles[k + 1]
    for (int g = 0; g < kCandGammas; ++g) {
        float v = 0.0f;
        if (g >= lo && g <= hiAngle + kAngleTolerance) {
            const float gg = static_cast<float>(g);
            while (k + 1 < n && angles[k + 1] <= gg)
                ++k;
            if (gg <= angles[k] || k + 1 >= n) {
                v = values[k];
            } else {
                const float span = angles[k + 1] - angles[k];
                v = values[k] + (values[k + 1] - values[k]) * (gg - angles[k]) / span;
            }
        }
        out[g] = v > 0.0f ? v : 0.0f;
    }
}

// The table stays finite whatever the file's factors: a value that overflowed (a huge multiplier
// over a tiny lamp flux) becomes the largest float, which the record's check refuses
// (Sorg_CheckPhotometry), and one that has no value at all (an infinite scale times a zero
// intensity) becomes 0.
void saturateNonFinite(SORG *s) {
    for (int c = 0; c < kCandPlanes; ++c) {
        float *row = Sorg_Row(s, c);
        for (int g = 0; g < kCandGammas; ++g) {
            if (std::isnan(row[g]))
                row[g] = 0.0f;
            else if (std::isinf(row[g]))
                row[g] = row[g] > 0.0f ? std::numeric_limits<float>::max() : 0.0f;
        }
    }
}

// Every plane takes plane 0's values at gamma 0 and 180.
void copyPoles(SORG *s) {
    const float *p0 = Sorg_Row(s, 0);
    for (int c = 1; c < kCandPlanes; ++c) {
        float *row = Sorg_Row(s, c);
        row[0] = p0[0];
        row[kCandGammas - 1] = p0[kCandGammas - 1];
    }
}

// Planes 36-i, 18+i, 18-i from plane i (i = 1..8); 18 from 0; 27 from 9.
void completeQuadrant(SORG *s) {
    for (int i = 1; i < az_90; ++i) {
        copyPlane(s, kCandPlanes - i, i);
        copyPlane(s, az180 + i, i);
        copyPlane(s, az180 - i, i);
    }
    copyPlane(s, az180, 0);
    copyPlane(s, az270, az_90);
}

// Turns the whole table about the vertical axis by degrees (any angle): what was at C is then at
// C + degrees. A turn by a multiple of 10 moves whole planes; otherwise each plane is interpolated
// linearly between the two planes it falls between.
void turnTable(SORG *s, double degrees) {
    std::vector<float> old(static_cast<std::size_t>(kCandPlanes) * kCandGammas);
    for (int c = 0; c < kCandPlanes; ++c)
        std::memcpy(old.data() + static_cast<std::size_t>(c) * kCandGammas, Sorg_Row(s, c),
                    sizeof(float) * kCandGammas);
    for (int i = 0; i < kCandPlanes; ++i) {
        const double from = std::fmod(kPlaneStep * i - degrees, 360.0);
        const double pos = (from < 0.0 ? from + 360.0 : from) / kPlaneStep;
        int p = static_cast<int>(std::floor(pos));
        double f = pos - p;
        if (f < 1e-6) f = 0.0;
        if (f > 1.0 - 1e-6) f = 0.0, ++p;
        const float *a = old.data() + static_cast<std::size_t>(p % kCandPlanes) * kCandGammas;
        const float *b = old.data() + static_cast<std::size_t>((p + 1) % kCandPlanes) * kCandGammas;
        float *row = Sorg_Row(s, i);
        for (int g = 0; g < kCandGammas; ++g)
            row[g] = static_cast<float>(a[g] + (b[g] - a[g]) * f);
    }
}

// Planes 36-i from plane i (i = 1..17): symmetry about the C0-C180 plane.
void completeHalf(SORG *s) {
    for (int i = 1; i < az180; ++i)
        copyPlane(s, kCandPlanes - i, i);
}

void zeroInstance(SORG *s) {
    s->Bc0 = s->Bc1 = 0;
    s->Bn0 = s->Bn1 = s->Bn2 = 0;
    s->Bmini = s->Bmend = 0;
    UcsToIdentity(&s->Bucs);
    for (int i = 0; i < 3; ++i)
        s->Sleft[i] = s->Stop[i] = s->Srigh[i] = s->Sbot[i] = s->Sgrid[i] = 0.0f;
    s->rgn = 0;
}

bool nonBlank(const char *t) {
    return t[0] != '\0' && t[0] != ' ';
}

// The lamp as the file describes it ("T26 58W 840", "LED 22W 830") is the record's lamp model
// text, so that the catalogue and every export keep it; lamp recognition has already taken the
// family, socket and colour temperature from it. A blank text leaves what recognition gave.
void keepLampText(SORG *s, const char *text) {
    while (*text == ' ')
        ++text;
    if (*text == '\0') return;
    CopyTextField(s->Lmodel, text, sizeof s->Lmodel);
    cutSpaces(s->Lmodel);
}

// The lamp power and colour temperature a file this program wrote gives under its own keywords
// (ies.h), in place of what the input watts and the lamp text give; a value that is no possible
// power (0 up to the luminaire's input watts, as written to a tenth) or temperature is passed over.
constexpr double kWattsWritten = 0.05;
void takeOwnLampKeywords(const std::vector<IesKeyword> &keywords, SORG *s) {
    for (const IesKeyword &k : keywords) {
        double v = 0;
        if (!PhotScan_Number(TrimBlanks(k.value), &v)) continue;
        if (k.keyword == kIesLampWattsKeyword && v >= 0 && v * s->Lnum <= s->Ewtot + kWattsWritten)
            s->Ewatt = static_cast<float>(v);
        else if (k.keyword == kIesLampKelvinKeyword && v >= kSorgKelvinLowest && v <= kSorgKelvinHighest)
            Sorg_SetLampKelvin(s, static_cast<int32_t>(v));
    }
}

// The length of the name a record keeps of `name`: cut to what its field holds, and a cut inside
// the " - " before the next part keeps none of it, so that the name ends with the last part it
// holds, not with a blank or a dash (read back from an IES file written of it, the name is then
// the same).
std::size_t keptNameLength(const char *name) {
    std::size_t n = std::strlen(name);
    if (n > kModelChars) {
        n = kModelChars;
        for (std::size_t k = 1; k <= 3; ++k)
            if (n >= k && std::strncmp(name + n - k, " - ", 3) == 0) {
                n -= k;
                break;
            }
    }
    return n;
}

// The name into the record, cut to what its field keeps (one byte a character); true when cut.
bool setModel(SORG *s, const char *name) {
    const std::size_t n = keptNameLength(name);
    const bool cut = n < std::strlen(name);
    std::memcpy(s->model, name, n);
    s->model[n] = '\0';
    return cut;
}

// Absolute photometry: the table holds the real intensities for the record's lamp flux. The
// lamp flux becomes the luminaire's own flux (efficiency 100 %) and the table is rescaled so
// that every intensity stays what it was. A table that emits no light, or so little that its
// scale would overflow, is left as it is: the record's check then refuses what is not possible.
void makeAbsolute(SORG *s) {
    // The photometric summary's own integration, so that it shows an efficiency of 100 %.
    PhotometricSummary sum{};
    Sorg_CalcData(s, &sum);
    const double lampFlux = static_cast<double>(s->lumen) * s->Lnum;
    const double tableFlux = sum.cumFlux[kCum0to180] * 1000.0 / lampFlux; // lm per 1000 lamp lumens
    const double k = 1000.0 / tableFlux;
    if (!(tableFlux > 0.0) || !std::isfinite(tableFlux) || !std::isfinite(k)) return;
    for (int c = 0; c < kCandPlanes; ++c) {
        float *row = Sorg_Row(s, c);
        for (int g = 0; g < kCandGammas; ++g)
            row[g] = FloatOrInfinity(row[g] * k);
    }
    s->lumen = FloatOrInfinity(tableFlux * lampFlux / 1000.0 / s->Lnum);
}

// Linear interpolation in an ascending list: index k and fraction t with value
// (1 - t) a[k] + t a[k + 1]; false when x lies outside the list.
bool bracket(const std::vector<float> &a, float x, int *k, float *t) {
    const int n = static_cast<int>(a.size());
    if (x < a.front() - kAngleTolerance || x > a.back() + kAngleTolerance) return false;
    if (n == 1) {
        *k = 0;
        *t = 0.0f;
        return true;
    }
    const int j = static_cast<int>(std::upper_bound(a.begin(), a.end(), x) - a.begin()) - 1;
    *k = std::clamp(j, 0, n - 2);
    const float span = a[*k + 1] - a[*k];
    *t = span > 0.0f ? std::clamp((x - a[*k]) / span, 0.0f, 1.0f) : 1.0f;
    return true;
}

// Factor from a file's candela values to cd per 1000 lamp lumens. The values are the whole
// luminaire's, so the lamp flux is that of all its lamps together.
float iesScale(const IesRecord *rec) {
    return rec->ballastLampFactor * rec->multiplier * kKiloLumens /
           (rec->lumensPerLamp * static_cast<float>(rec->lamps));
}

// Factor of a EULUMDAT file's intensities (already cd per 1000 lamp lumens). A factor not above
// 0 (which the reader refuses) would turn every intensity into 0; it counts as 1.
float edScale(const EulumdatRecord *rec) {
    return rec->convFactor > 0.0f ? rec->convFactor : 1.0f;
}

// The flux of one lamp of a EULUMDAT lamp set whose lamps give flux lumens together. A flux in
// whole lumens is shared in whole lumens, the remainder dropped (3 lamps of 1000 lm in all give
// 333 lm each), as catalogues made from such files have always held it; a flux with a fraction, or
// one smaller than the lamps are many, is shared exactly, so that no lamp is left with less than
// its share or with none. A set that gives no flux (a file without lamp sets; the reader refuses a
// set whose flux is not possible) counts its intensities as per 1000 lm rather than giving a dark
// luminaire.
float eulumdatLampFlux(double flux, int32_t lamps, int32_t recordLamps) {
    if (!(flux > 0) || lamps < 1) return kKiloLumens / static_cast<float>(std::max(recordLamps, 1));
    const double each = flux / lamps;
    if (flux == std::trunc(flux) && each >= 1.0) return static_cast<float>(std::trunc(each));
    return static_cast<float>(each);
}

// The stored row of a EULUMDAT record whose C angle lies nearest to c degrees.
std::size_t rowNearest(const EulumdatRecord *rec, float c) {
    std::size_t best = 0;
    float bestDist = 1e30f;
    for (std::size_t r = 0; r < rec->intens.size(); ++r) {
        const std::size_t k = static_cast<std::size_t>(rec->firstPlane) + r;
        if (k >= rec->cAngles.size()) break;
        const float d = std::fabs(rec->cAngles[k] - c);
        if (d < bestDist) bestDist = d, best = r;
    }
    return best;
}

} // namespace

int IESNA2Sorg_TypeC(const IesRecord *rec, SORG *s, int flags[kCandPlanes]) {
    const int nh = rec->nHoriz, nv = rec->nVert;
    if (nh < 1 || nv < 1 || static_cast<int>(rec->cand.size()) < nh) return 0;
    const float scale = iesScale(rec);
    std::vector<float> profile(static_cast<std::size_t>(nv));
    for (int i = 0; i < kCandPlanes; ++i) {
        const float c = static_cast<float>(kPlaneStep * i);
        int j = -1;
        float w = 1.0f;
        if (nh == 1) {
            j = 0;
        } else {
            for (int k = 0; k + 1 < nh; ++k) {
                if (rec->hAngles[k] <= c + kAngleTolerance && c <= rec->hAngles[k + 1] + kAngleTolerance) {
                    j = k;
                    break;
                }
            }
            if (j < 0) continue;
            const float span = rec->hAngles[j + 1] - rec->hAngles[j];
            w = span > 0.0f ? 1.0f - (c - rec->hAngles[j]) / span : 1.0f;
            w = std::clamp(w, 0.0f, 1.0f);
        }
        flags[i] = 1;
        const std::vector<float> &r0 = rec->cand[j];
        for (int v = 0; v < nv; ++v) {
            float val = r0[v] * w;
            if (nh > 1) val += rec->cand[j + 1][v] * (1.0f - w);
            profile[v] = val * scale;
        }
        fillGamma(rec->vAngles.data(), profile.data(), nv, Sorg_Row(s, i));
    }
    return 0;
}

namespace {

// Resamples a type B or type A grid onto the whole table. The file's planes share a horizontal
// axis; `typeB` says which: the axis across the luminaire (C90-C270, type B), whose
// planes turn from the nadir towards C0, or the axis along it (C0-C180, type A), whose planes
// turn towards C90. Each table direction is looked up in the file's grid and interpolated
// bilinearly. A grid given for non-negative angles only is symmetric about 0 in that angle.
void resampleAxisGrid(const IesRecord *rec, SORG *s, bool typeB) {
    const int nh = rec->nHoriz, nv = rec->nVert;
    if (nh < 1 || nv < 1 || static_cast<int>(rec->cand.size()) < nh) return;
    const float scale = iesScale(rec);
    const bool hMirror = rec->hAngles.front() >= -kAngleTolerance;
    const bool vMirror = rec->vAngles.front() >= -kAngleTolerance;
    for (int i = 0; i < kCandPlanes; ++i) {
        const double c = kPlaneStep * i * kDegToRadD;
        // The direction's components towards C0, towards C90 and down.
        const double cosC = std::cos(c), sinC = std::sin(c);
        float *row = Sorg_Row(s, i);
        for (int g = 0; g < kCandGammas; ++g) {
            const double gr = g * kDegToRadD;
            const double toC0 = std::sin(gr) * cosC, toC90 = std::sin(gr) * sinC, down = std::cos(gr);
            // Type B: V turns the plane towards C0, H leaves it towards C90. Type A: H turns the
            // plane towards C90, V leaves it towards C0.
            const double turn = std::atan2(typeB ? toC0 : toC90, down) * kRadToDegD;
            const double within = std::asin(std::clamp(typeB ? toC90 : toC0, -1.0, 1.0)) * kRadToDegD;
            float vDeg = static_cast<float>(typeB ? turn : within);
            float hDeg = static_cast<float>(typeB ? within : turn);
            if (hMirror) hDeg = std::fabs(hDeg);
            if (vMirror) vDeg = std::fabs(vDeg);
            int kh, kv;
            float th, tv;
            float val = 0.0f;
            if (bracket(rec->hAngles, hDeg, &kh, &th) && bracket(rec->vAngles, vDeg, &kv, &tv)) {
                const int kh1 = nh > 1 ? kh + 1 : kh, kv1 = nv > 1 ? kv + 1 : kv;
                const float a = rec->cand[kh][kv] * (1 - tv) + rec->cand[kh][kv1] * tv;
                const float b = rec->cand[kh1][kv] * (1 - tv) + rec->cand[kh1][kv1] * tv;
                val = (a * (1 - th) + b * th) * scale;
            }
            row[g] = val > 0.0f ? val : 0.0f;
        }
    }
}

} // namespace

int IESNA2Sorg_TypeB(const IesRecord *rec, SORG *s) {
    // Type B (floodlights): the planes share the horizontal axis across the luminaire (C90-C270);
    // a vertical angle V turns the plane about it from the nadir towards C0, a horizontal angle H
    // leaves the plane towards C90: V = atan2(sin g cos C, cos g), H = asin(sin g sin C).
    resampleAxisGrid(rec, s, true);
    return 0;
}

int IESNA2Sorg_TypeA(const IesRecord *rec, SORG *s) {
    // Type A (automotive): the same grid turned a quarter about the beam. The planes share the
    // axis along the luminaire (C0-C180); a horizontal angle H turns the plane about it from the
    // nadir towards C90, a vertical angle V leaves the plane towards C0:
    // H = atan2(sin g sin C, cos g), V = asin(sin g cos C).
    resampleAxisGrid(rec, s, false);
    return 0;
}

std::string PhotConv_KeptName(const std::string &name) {
    return name.substr(0, keptNameLength(name.c_str()));
}

int IESNA2Sorg(IesRecord *rec, SORG *s, int naming, bool *nameCut, std::vector<std::string> *leftOut) {
    if (nameCut) *nameCut = false;
    // A record whose table could not be allocated is left as it is.
    if (!Sorg_Row(s, 0)) return 0;
    s->on = 0;
    s->layer = 0;
    s->zone = 0;
    s->vis = 1;
    s->Lnum = rec->lamps;
    s->lumen = rec->lumensPerLamp;
    // TM14 records have no units type of their own and count as metres.
    const float f =
        (rec->format != kIesFormatTM14 && rec->unitsType == kIesUnitsFeet) ? kFeetToCm : kMetresToCm;
    SorgMgr_ChooseBulb(rec->lampText, "-", s);
    keepLampText(s, rec->lampText);

    // Luminous opening from the file's width W, length L and height H (signs give the shape).
    const float W = rec->width, L = rec->length, H = rec->height;
    float x, y, z;
    if (W < 0) {
        if (L == 0) {
            // A round opening of diameter -W: flat, a ball (negative height), or with luminous
            // sides as high as a positive height gives.
            x = y = -W * f;
            z = H == 0 ? 0.0f : (H < 0 ? -W * f : H * f);
        } else if (H > 0) {
            x = 0, y = W * f, z = H * f;
        } else {
            x = L * f, y = -W * f, z = -H * f;
        }
    } else if (W == 0) {
        if (L == 0)
            x = y = z = 1.0f;
        else
            x = L * f, y = -H * f, z = -H * f;
    } else {
        if (L == 0)
            x = -H * f, y = W * f, z = -H * f;
        else if (L < 0)
            x = H > 0 ? L * f : -L * f, y = H > 0 ? 0.0f : W * f, z = H > 0 ? H * f : -H * f;
        else
            x = L * f, y = W * f, z = H * f;
    }
    s->lsizeX = s->BsizeX = x;
    s->lsizeY = s->BsizeY = y;
    s->lsizeZ = s->BsizeZ = z;
    zeroInstance(s);
    s->Ewtot = rec->inputWatts;
    s->Ewatt = rec->inputWatts * rec->ballastFactor / static_cast<float>(rec->lamps);
    takeOwnLampKeywords(rec->keywords, s);

    // Name: maker, then the name text, the lamp text (option 8) and the other text, joined with
    // " - "; a part that no longer fits replaces what was built.
    char name[256] = {};
    bool cut = std::strlen(rec->maker) > 62 && nonBlank(rec->maker);
    CopyTextField(name, rec->maker, 63);
    if (!nonBlank(name)) name[0] = '\0';
    auto join = [&](const char *text) {
        if (name[0] && std::strlen(name) + std::strlen(text) + 3 < sizeof name) {
            std::strcat(name, " - ");
            std::strcat(name, text);
        } else {
            if (name[0] && leftOut) leftOut->emplace_back(name);
            CopyTextField(name, text, sizeof name);
        }
    };
    if (rec->name[0]) join(rec->name);
    if ((naming & kNameLamp) && nonBlank(rec->lampText)) join(rec->lampText);
    if (rec->format != kIesFormatTM14 && nonBlank(rec->otherText)) join(rec->otherText);
    // A file this program wrote of a name its keywords do not build gives the name whole, taken
    // when the name is to hold every part.
    if ((naming & kEveryNamePart) == kEveryNamePart)
        for (const IesKeyword &k : rec->keywords)
            if (k.keyword == kIesNameKeyword && nonBlank(k.value.c_str())) {
                CopyTextField(name, k.value.c_str(), sizeof name);
                ForeignTextToMacRoman(name, sizeof name);
                cut = false;
                break;
            }
    if (setModel(s, name)) cut = true;
    if (nameCut) *nameCut = cut;
    s->PICname[0] = '\0';

    clearTable(s);
    int flags[kCandPlanes] = {};
    if (rec->photoType == kPhotTypeB) {
        IESNA2Sorg_TypeB(rec, s);
    } else if (rec->photoType == kPhotTypeA) {
        IESNA2Sorg_TypeA(rec, s);
    } else if (rec->photoType == kPhotTypeC && rec->nHoriz >= 1 && !rec->hAngles.empty()) {
        // The resampling and the completion work on data that start at plane 0. A first C angle
        // above 0 stays there (a file over C90..C270 lands on planes 0..18); a negative one is a
        // plane of its own (C-90 is C270), so such data are turned back to their angles below.
        const float h0 = rec->hAngles[0];
        for (float &h : rec->hAngles)
            h -= h0;
        IESNA2Sorg_TypeC(rec, s, flags);

        int k = -1;
        while (k + 1 < kCandPlanes && flags[k + 1])
            ++k;
        if (rec->nHoriz == 1) {
            for (int i = 1; i < kCandPlanes; ++i)
                copyPlane(s, i, 0);
        } else if (k == az_90) {
            completeQuadrant(s);
        } else if (k == az180) {
            completeHalf(s);
        } else if (k < kCandPlanes - 1) {
            // Beyond the file's last C-plane the intensities run linearly from that plane to
            // plane 0 (C360). The blend starts from the file's own last plane, not from the table
            // plane below it, so data ending at C345 or C355 keep their last plane's values.
            const float hLast = rec->hAngles.back();
            std::vector<float> profile(static_cast<std::size_t>(rec->nVert));
            const float scale = iesScale(rec);
            for (int v = 0; v < rec->nVert; ++v)
                profile[static_cast<std::size_t>(v)] = rec->cand.back()[static_cast<std::size_t>(v)] * scale;
            float last[kCandGammas];
            fillGamma(rec->vAngles.data(), profile.data(), rec->nVert, last);
            const float *p0 = Sorg_Row(s, 0);
            for (int i = k + 1; i < kCandPlanes; ++i) {
                const float c = static_cast<float>(kPlaneStep * i);
                if (c <= hLast + kAngleTolerance) continue;
                float *row = Sorg_Row(s, i);
                const float t = (c - hLast) / (360.0f - hLast);
                for (int g = 0; g < kCandGammas; ++g)
                    row[g] = last[g] + (p0[g] - last[g]) * t;
            }
        }
        if (h0 < 0.0f) {
            for (float &h : rec->hAngles)
                h += h0;
            turnTable(s, h0);
        }
    }
    copyPoles(s);
    removeSpaces(s->model);
    if (rec->absolute) makeAbsolute(s);
    saturateNonFinite(s);
    return 0;
}

void ED_FillPhotometry(const EulumdatRecord *rec, SORG *s, int flags[kCandPlanes]) {
    const int first = rec->firstPlane, last = rec->lastPlane;
    const int stored = static_cast<int>(rec->intens.size());
    const int ng = static_cast<int>(rec->gAngles.size());
    if (stored < 1 || ng < 1 || last - first + 1 != stored ||
        static_cast<int>(rec->cAngles.size()) < last + 2) {
        for (int i = 0; i < kCandPlanes; ++i)
            flags[i] = 0;
        return;
    }
    std::vector<float> profile(static_cast<std::size_t>(ng));
    for (int i = 0; i < kCandPlanes; ++i) {
        flags[i] = 0;
        const float c = static_cast<float>(kPlaneStep * i);
        int j = -1;
        for (int p = first; p <= last; ++p) {
            if (rec->cAngles[p] <= c + kAngleTolerance && c <= rec->cAngles[p + 1] + kAngleTolerance) {
                j = p;
                break;
            }
        }
        if (j < 0) continue;
        float w = 1.0f;
        const float span = rec->cAngles[j + 1] - rec->cAngles[j];
        if (stored > 1 && span > 0.0f) w = std::clamp(1.0f - (c - rec->cAngles[j]) / span, 0.0f, 1.0f);
        flags[i] = 1;
        const std::vector<float> &r0 = rec->intens[j - first];
        const std::vector<float> &r1 = rec->intens[j < last ? j + 1 - first : 0];
        for (int v = 0; v < ng; ++v) {
            float val = r0[v] * w;
            if (last > 0) val += r1[v] * (1.0f - w);
            profile[v] = val * edScale(rec);
        }
        fillGamma(rec->gAngles.data(), profile.data(), ng, Sorg_Row(s, i));
    }
}

int EULUM2Sorg(EulumdatRecord *rec, int set, SORG *s, int naming, bool *nameCut,
               std::vector<std::string> *leftOut) {
    if (nameCut) *nameCut = false;
    if (rec->sets.empty() || !Sorg_Row(s, 0)) return 0;
    if (set < 0 || set >= static_cast<int>(rec->sets.size())) set = 0;
    const EulumdatLampSet &ls = rec->sets[static_cast<std::size_t>(set)];

    // Name, built in place: parts that would take it to 60 bytes or more are left out.
    char name[256] = {};
    bool cut = false;
    if ((naming & kNameMaker) && nonBlank(rec->company)) {
        CopyTextField(name, rec->company, kModelChars + 1);
        cut = std::strlen(rec->company) > kModelChars;
    }
    auto add = [&](const char *text) {
        if (!text[0]) return;
        if (std::strlen(text) + std::strlen(name) + 3 >= kEulumdatNameLimit) {
            if (leftOut) leftOut->emplace_back(text);
            return;
        }
        if (name[0]) std::strcat(name, " - ");
        std::strcat(name, text);
    };
    if (naming & kNameNumber) add(rec->lumNumber);
    if (naming & kNameLabel) add(rec->lumName);
    if ((naming & kNameLamp) && rec->nSets == 1) add(rec->sets[0].type);
    if (rec->nSets > 1) add(ls.type);
    if (setModel(s, name)) cut = true;
    if (nameCut) *nameCut = cut;
    s->PICname[0] = '\0';

    s->on = 0;
    s->layer = 0;
    s->zone = 0;
    s->vis = 1;
    s->Lnum = ls.nLamps;
    s->lumen = eulumdatLampFlux(ls.flux, ls.nLamps, s->Lnum);
    SorgMgr_ChooseBulb(ls.type, ls.colour, s);
    keepLampText(s, ls.type);
    zeroInstance(s);
    s->Ewtot = ls.watts;
    s->Ewatt = s->Ewtot / static_cast<float>(s->Lnum);

    clearTable(s);
    // A rotationally symmetric luminaire is made of the file's C0 plane. The row that holds it is
    // found before Isym changes: a file symmetric about the C90-C270 plane is kept by the reader
    // as the mirror image of its stored half, where the file's C0 plane is the row at C180; every
    // other file stores C0 first.
    const std::size_t rotationalRow = rec->Isym == 3 ? rowNearest(rec, 180.0f) : 0;
    if (rec->Ityp == 1) rec->Isym = 1;
    int flags[kCandPlanes] = {};
    switch (rec->Isym) {
    case 1:
        if (rotationalRow < rec->intens.size() && !rec->gAngles.empty()) {
            std::vector<float> profile(rec->intens[rotationalRow]);
            for (float &v : profile)
                v *= edScale(rec);
            fillGamma(rec->gAngles.data(), profile.data(), static_cast<int>(profile.size()), Sorg_Row(s, 0));
            for (int i = 1; i < kCandPlanes; ++i)
                copyPlane(s, i, 0);
        }
        break;
    case 2:
        ED_FillPhotometry(rec, s, flags);
        completeHalf(s);
        break;
    case 3:
        // Symmetry about the C90-C270 plane: intensity at C equals that at 180 - C.
        ED_FillPhotometry(rec, s, flags);
        // The file stores C90..C270; every other plane is the mirror image of one of those.
        for (int i = 0; i < kCandPlanes; ++i)
            if (i < az_90 || i > az270) copyPlane(s, i, (az180 - i + kCandPlanes) % kCandPlanes);
        break;
    case 4:
        ED_FillPhotometry(rec, s, flags);
        completeQuadrant(s);
        break;
    default:
        ED_FillPhotometry(rec, s, flags);
        break;
    }
    copyPoles(s);

    s->f3Dname[0] = '\0';
    s->BsizeX = std::fabs(rec->lumLength * kMmToCm);
    s->BsizeY = std::fabs((rec->lumWidth > 0 ? rec->lumWidth : rec->lumLength) * kMmToCm);
    s->BsizeZ = std::fabs(rec->lumHeight * kMmToCm);
    s->lsizeX = std::fabs(rec->areaLength * kMmToCm);
    if (!(s->lsizeX > 0)) s->lsizeX = s->BsizeX;
    s->lsizeY = std::fabs((rec->areaWidth > 0 ? rec->areaWidth : rec->areaLength) * kMmToCm);
    if (!(s->lsizeY > 0)) s->lsizeY = s->BsizeY;
    s->lsizeZ = std::fabs(rec->areaHeight[0] * kMmToCm);
    s->manut = 1.0f;
    removeSpaces(s->model);
    if (ls.absolute) makeAbsolute(s);
    saturateNonFinite(s);
    return 0;
}
