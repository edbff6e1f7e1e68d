// A second way to convert a record to the other byte order for tests: field by field, by the
// fields' names and types, independent of the offset maps the readers use. A map that misses a
// field, names a wrong width or touches a text gives a different result.
#pragma once

#include "fGraf3D/3d.h"
#include "persist/endian.h"
#include "support/colour.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

template <class T> void SwapField(T &v) {
    if constexpr (std::is_same_v<T, Point3D> || std::is_same_v<T, CGDC>) {
        EndianSwapValues(&v, 3, 4);
    } else if constexpr (std::is_same_v<T, Sys3D>) {
        EndianSwapValues(&v, 13, 4);
    } else if constexpr (std::is_same_v<T, Rect>) {
        EndianSwapValues(&v, 4, 2);
    } else if constexpr (std::is_same_v<T, Point>) {
        EndianSwapValues(&v, 2, 2);
    } else if constexpr (std::is_array_v<T>) {
        for (auto &e : v)
            SwapField(e);
    } else {
        static_assert(std::is_arithmetic_v<T>);
        EndianSwapValues(&v, 1, sizeof(T));
    }
}

template <class... T> void SwapFields(T &...v) {
    (SwapField(v), ...);
}

// Fills every byte of a record with a pattern that differs from byte to byte, so a swap that
// misses or misplaces a value shows.
template <class T> void FillPattern(T *rec, unsigned seed = 1) {
    auto *b = reinterpret_cast<unsigned char *>(rec);
    for (std::size_t i = 0; i < sizeof(T); ++i)
        b[i] = static_cast<unsigned char>(i * 31 + seed * 7 + (i >> 8));
}
