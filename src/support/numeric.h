// Small numeric helpers used across the program: angle conversion, signs, parity, linear
// interpolation, value swapping, float byte reversal and version packing.
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

inline constexpr double kDegToRad = 0.01745329252; // radians per degree
inline constexpr double kRadToDeg = 57.29577951;   // degrees per radian

// A double narrowed to float as float arithmetic would round it: beyond the float range an
// infinity of its sign (a plain conversion of such a value is undefined behaviour).
inline float FloatOrInfinity(double v) {
    constexpr double kFloatMax = std::numeric_limits<float>::max();
    if (v > kFloatMax) return std::numeric_limits<float>::infinity();
    if (v < -kFloatMax) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(v);
}

// Degrees to radians and back, computed in double and returned as float.
inline float gra2rad(double deg) {
    return static_cast<float>(deg * kDegToRad);
}
inline float rad2gra(double rad) {
    return static_cast<float>(rad * kRadToDeg);
}

// -1, 0 or +1 by the sign of the value.
inline int fsgn(float v) {
    return v > 0.0f ? 1 : (v < 0.0f ? -1 : 0);
}
inline int32_t lsgn(int32_t v) {
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

inline int isOdd(int32_t n) {
    return n & 1;
}
inline int isEven(int32_t n) {
    return !(n & 1);
}

// y0 + (y1 - y0)(x - x0)/(x1 - x0); y0 when x1 == x0.
float LInterpolate(const float *x, const float *x0, const float *x1, const float *y0, const float *y1);
// The value at e of the line through (d, yd) and (c, yc); 0 when c == d.
float LinearInterpolation(float yc, float yd, float c, float d, float e);

// A version a.b.c.d as one comparable number in base 255 (each part below 255).
uint32_t Vers2UInt32(int16_t a, int16_t b, int16_t c, int16_t d);
// The integer written by a four-character code's characters in printed order ('0123' -> 123).
int32_t OSType2Int(uint32_t code);

// The float with its four bytes in reverse order.
inline float fEndianSwap(float v) {
    uint32_t u;
    std::memcpy(&u, &v, sizeof u);
    u = (u >> 24) | ((u >> 8) & 0x0000FF00u) | ((u << 8) & 0x00FF0000u) | (u << 24);
    std::memcpy(&v, &u, sizeof v);
    return v;
}

// Exchange two values.
inline void ucswap(uint8_t *a, uint8_t *b) {
    std::swap(*a, *b);
}
inline void cswap(int8_t *a, int8_t *b) {
    std::swap(*a, *b);
}
inline void usswap(uint16_t *a, uint16_t *b) {
    std::swap(*a, *b);
}
inline void sswap(int16_t *a, int16_t *b) {
    std::swap(*a, *b);
}
inline void iswap(int32_t *a, int32_t *b) {
    std::swap(*a, *b);
}
inline void lswap(int32_t *a, int32_t *b) {
    std::swap(*a, *b);
}
inline void ulswap(uint32_t *a, uint32_t *b) {
    std::swap(*a, *b);
}
inline void fswap(float *a, float *b) {
    std::swap(*a, *b);
}
