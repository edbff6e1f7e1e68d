// Linear interpolation, version packing and four-character number codes.
#include "support/numeric.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Weights of the version parts a.b.c.d in base 255 (255^3, 255^2, 255).
constexpr uint32_t kVersionA = 16581375u;
constexpr uint32_t kVersionB = 65025u;
constexpr uint32_t kVersionC = 255u;

} // namespace

float LInterpolate(const float *x, const float *x0, const float *x1, const float *y0, const float *y1) {
    if (*x1 == *x0) return *y0;
    return *y0 + (*y1 - *y0) * (*x - *x0) / (*x1 - *x0);
}

float LinearInterpolation(float yc, float yd, float c, float d, float e) {
    if (c == d) return 0.0f;
    return yd + (yc - yd) * (e - d) / (c - d);
}

uint32_t Vers2UInt32(int16_t a, int16_t b, int16_t c, int16_t d) {
    // Unsigned arithmetic: 254.x.x.x is above the signed 32-bit range.
    return static_cast<uint32_t>(a) * kVersionA + static_cast<uint32_t>(b) * kVersionB +
           static_cast<uint32_t>(c) * kVersionC + static_cast<uint32_t>(d);
}

int32_t OSType2Int(uint32_t code) {
    // The characters in printed order (most significant byte first), whatever the host order.
    const char text[5] = {static_cast<char>(code >> 24), static_cast<char>((code >> 16) & 0xFF),
                          static_cast<char>((code >> 8) & 0xFF), static_cast<char>(code & 0xFF), '\0'};
    return static_cast<int32_t>(std::atoi(text));
}
