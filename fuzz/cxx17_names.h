// The C++20 library names that the headers of a file built as C++17 in the fuzz build use
// (CMakeLists.txt: qpdf's headers do not compile as C++20 under clang with libstdc++ 12).
#pragma once

#include <type_traits>

#if __cplusplus < 202002L
namespace std {
template <class T> using remove_cvref_t = remove_cv_t<remove_reference_t<T>>;
} // namespace std
#endif
