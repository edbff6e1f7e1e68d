// Result colours of mesh vertices and the emitter of one mesh polygon.
#include "glview/meshcolour.h"

#include "calc/resultgrids.h"
#include "elementi/objects.h"
#include "elementi/worldpoints.h"
#include "glview/glparams.h"
#include "results/cellaccess.h"
#include "results/cellcolour.h"
#include "results/modemap.h"

#include <algorithm>
#include <cmath>

namespace {

// Read by MeshDisplayColour at the moment of conversion, so switching it does not change colours
// already converted.
bool lightCodes = false;
// Decades of lux at the two ends of the code's scale.
constexpr double kCodeLow = -2.0, kCodeHigh = 6.0;

} // namespace

bool MeshShowsResults() {
    return NReflex > 0 && myGLparam[1] < 2;
}

void MeshLightCodes(bool on) {
    lightCodes = on;
}

CGDC MeshLightCode(const CGDC &light) {
    const double lum = CGDCLuminance(light.r, light.g, light.b);
    // For 100 lx the logarithm is 2, so the code is (2 + 2) / 8 = 0.5. Zero or negative luminance
    // skips the logarithm and gets 0.
    const double code = lum > 0.0 ? (std::log10(lum) - kCodeLow) / (kCodeHigh - kCodeLow) : 0.0;
    return CGDC{static_cast<float>(std::isfinite(code) ? std::clamp(code, 0.0, 1.0) : 0.0), 1.0f, 0.0f};
}

// Inverts MeshLightCode within its scale: 0.5 gives 10^(-2 + 4) = 100 lx. Code 0 reads back as
// 0.01 lx, even where the light was zero.
double MeshLightOfCode(double red) {
    return std::pow(10.0, kCodeLow + std::clamp(red, 0.0, 1.0) * (kCodeHigh - kCodeLow));
}

void MeshDisplayColour(CGDC *entry, const CGDC &surface) {
    // Tested first, so codes take precedence over false colour and the threshold, and the surface
    // colour plays no part.
    if (lightCodes) {
        *entry = MeshLightCode(*entry);
        return;
    }
    if ((ModeMap[0] & kMapFalseColour) != 0) {
        // SetFalseColor takes a non-const pointer, so it gets a copy and the caller's surface
        // stays untouched.
        CGDC s = surface;
        const int32_t k = std::clamp(SetFalseColor(entry, &s), 0, kFalseColourSteps - 1);
        // spectreMap is the position of a spectrum's first entry, not a spectrum number. Limiting
        // it to the start of the last spectrum, with k below kFalseColourSteps, keeps the sum
        // inside the table's kSpectrumCount spectra.
        const int32_t at = std::clamp(spectreMap, 0, (kSpectrumCount - 1) * kFalseColourSteps) + k;
        RGB2CGDC(&spectreC[static_cast<std::size_t>(at)], entry);
        return;
    }
    const float lum = CGDCLuminance(entry->r, entry->g, entry->b);
    // Written as a negated comparison so that a NaN luminance also takes this branch; lum <=
    // Treshold would let it through.
    if (!(lum > Treshold)) {
        *entry = PaletteColourf(TrshColor);
        return;
    }
    // With Saturation 200, a light of 100 on a surface channel of 0.5 gives 0.25 before the eye
    // filter. A Saturation of zero or less leaves the product undivided.
    const float k = Saturation > 0.0f ? 1.0f / Saturation : 1.0f;
    float ch[3] = {entry->r * surface.r * k, entry->g * surface.g * k, entry->b * surface.b * k};
    for (float &v : ch) {
        v = EyeFilterfChannel(std::max(v, 0.0f), EyeFilter);
        // The negated test catches NaN as well as values of 1 and above; NaN becomes 0, the rest
        // 1.
        if (!(v < 1.0f)) v = std::isnan(v) ? 0.0f : 1.0f;
    }
    *entry = CGDC{ch[0], ch[1], ch[2]};
}

CGDC MiniLight(int32_t m, int32_t side) {
    // With FaceMaskDim 1000 and NMini 50, mini-face 3 has its up side at 1003 and its down side at
    // 2053. The sum is formed in 64 bits so that large grids cannot overflow it before the index
    // check.
    int64_t i = static_cast<int64_t>(FaceMaskDim) + m;
    if (side != 0) i += static_cast<int64_t>(FaceMaskDim) + NMini;
    if (m < 1 || FaceMaskDim < 0 || !LuxIndexValid(i)) return CGDC{0, 0, 0};
    const auto k = static_cast<std::size_t>(i);
    return CGDC{Lux0[k].r + Lux1[k].r + Lux2[k].r, Lux0[k].g + Lux1[k].g + Lux2[k].g,
                Lux0[k].b + Lux1[k].b + Lux2[k].b};
}

void Mesh_ColorVertex(Point3D *points, CGDC *colours, int32_t *counts, int32_t slot, int32_t n, int32_t m,
                      int32_t k, float scale) {
    // An m outside the model gives the origin and black instead of a read outside Mini.
    const bool valid = m >= 1 && m <= NMini;
    Point3D p{0, 0, 0};
    if (valid) {
        const MINI &mf = Mini[m];
        const int32_t last = std::clamp<int32_t>(mf.n0, 1, 4);
        const uint16_t corners[4] = {mf.n1, mf.n2, mf.n3, mf.n4};
        // For a triangle (n0 = 3), k = 4 is limited to 3 and repeats corner n3.
        p = WorldPointOrOrigin(corners[std::clamp(k, 1, last) - 1]);
    }
    points[slot] = Point3D{p.x * scale, p.y * scale, p.z * scale};
    if (colours == nullptr) return;
    const CGDC up = valid ? MiniLight(m, 0) : CGDC{0, 0, 0};
    const CGDC down = valid ? MiniLight(m, 1) : CGDC{0, 0, 0};
    CGDC &a = colours[slot];
    CGDC &b = colours[n + slot];
    if (counts[slot] == 1) {
        a = up;
        b = down;
    } else {
        CGDCAccumulate(&a, up.r, up.g, up.b);
        CGDCAccumulate(&b, down.r, down.g, down.b);
        ++counts[slot];
    }
}

// Converts in place, so run it once, after the last Mesh_ColorVertex call: a second pass would
// treat display colours as light.
void Mesh_ColorVertexAssemble(CGDC *colours, const int32_t *counts, int32_t n, const CGDC surface[2]) {
    if (colours == nullptr || !MeshShowsResults()) return;
    for (int32_t i = 0; i < n; ++i) {
        // A count of zero or less leaves the entry undivided.
        const float w = counts[i] > 0 ? 1.0f / static_cast<float>(counts[i]) : 1.0f;
        for (int32_t side = 0; side < 2; ++side) {
            CGDC &e = colours[side * n + i];
            CGDCScale(&e, w);
            MeshDisplayColour(&e, surface[side]);
        }
    }
}

void Mesh_NewFace(MeshRecorder &rec, const Point3D *points, const Point3D *normals, const CGDC *colours,
                  int32_t count, int32_t a, int32_t b, int32_t c, int32_t d) {
    // Any count other than 4 records a triangle, and d is then not used.
    rec.Begin(count == 4 ? MeshPrim::kQuads : MeshPrim::kTriangles);
    const int32_t slots[4] = {a, b, c, d};
    for (int32_t k = 0; k < (count == 4 ? 4 : 3); ++k) {
        const int32_t s = slots[k];
        // Colour and normal go before Vertex, which copies them. Without an array, the recorder's
        // current value stays in force for every corner.
        if (colours != nullptr) rec.Colour(colours[s]);
        if (normals != nullptr) rec.Normal(normals[s]);
        rec.Vertex(points[s]);
    }
    rec.End();
}
