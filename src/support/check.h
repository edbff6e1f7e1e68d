// Debug-only checks of invariants the code relies on: table indices in range, counts that match
// their records, runs that tile a table. QRV_CHECK(cond) stops the program with the file, the line
// and the failed condition when cond is false; QRV_CHECK_MSG adds a short explanation;
// QRV_CHECK_EQ, _NE, _LT, _LE, _GT and _GE compare two values and print both when the comparison
// fails. Builds configured with QRV_CHECKS (the debug preset) evaluate them; other builds compile
// the condition (so it stays well-formed and its names count as used) but never evaluate it.
//
// A failed check also prints what the program was doing: every qrv::CheckContextScope alive on
// the failing thread adds one line, innermost last ("while: reflection pass 3", "while: emitter
// 12"). A scope holds a callable that makes its text only when a check fails, so it costs two
// pointer writes where nothing fails.
//
// Use them where a check is cheap and the invariant is documented beside it. They are not error
// handling: bad input from a file or from the user gets its message and its refusal as before, and
// a condition that a file can make false never goes in a check.
//
// Header only, so that every layer (the platform layer included) can use it without linking to
// the engine.
#pragma once

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <type_traits>

namespace qrv {

#if defined(QRV_CHECKS) && QRV_CHECKS
constexpr bool kChecksOn = true;
#else
constexpr bool kChecksOn = false;
#endif

// ---- What the program was doing ----

// One frame of context; CheckContextScope makes them, innermost first in a list per thread.
class CheckContext {
public:
    CheckContext(const CheckContext &) = delete;
    CheckContext &operator=(const CheckContext &) = delete;

    // Writes one "  while: ..." line per live context of this thread, outermost first.
    static void PrintAll(std::FILE *out) { print(out, top()); }

protected:
    CheckContext() : outer_(top()) { top() = this; }
    ~CheckContext() { top() = outer_; }

private:
    virtual std::string describe() const = 0;
    static void print(std::FILE *out, const CheckContext *c) {
        if (c == nullptr) return;
        print(out, c->outer_);
        std::fprintf(out, "  while: %s\n", c->describe().c_str());
    }
    static CheckContext *&top() {
        thread_local CheckContext *innermost = nullptr;
        return innermost;
    }
    CheckContext *outer_;
};

// Adds describe() to every check that fails while the scope lives, on this thread:
//   qrv::CheckContextScope pass([&] { return "reflection pass " + std::to_string(p); });
template <class Describe> class CheckContextScope final : public CheckContext {
public:
    explicit CheckContextScope(Describe describe) : describe_(std::move(describe)) {}

private:
    std::string describe() const override { return describe_(); }
    Describe describe_;
};

// ---- Failure ----

// Writes "file:line: check failed: expr (msg)" and the context lines to standard error and aborts.
[[noreturn]] inline void CheckFailed(const char *file, int line, const char *expr, const char *msg) {
    if (msg != nullptr)
        std::fprintf(stderr, "%s:%d: check failed: %s (%s)\n", file, line, expr, msg);
    else
        std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, expr);
    CheckContext::PrintAll(stderr);
    std::fflush(stderr);
    std::abort();
}

// A value as a failed comparison prints it: numbers as std::to_chars writes them (never through
// the C library's locale), characters quoted, strings quoted, pointers in hexadecimal.
template <class T> std::string CheckValueText(const T &v) {
    using U = std::remove_cvref_t<T>;
    char text[64];
    if constexpr (std::is_same_v<U, bool>) {
        return v ? "true" : "false";
    } else if constexpr (std::is_same_v<U, char>) {
        return std::string("'") + v + "'";
    } else if constexpr (std::is_enum_v<U>) {
        return CheckValueText(static_cast<std::underlying_type_t<U>>(v));
    } else if constexpr (std::is_arithmetic_v<U>) {
        const auto r = std::to_chars(text, text + sizeof text, v);
        return std::string(text, r.ptr);
    } else if constexpr (std::is_convertible_v<const U &, std::string_view>) {
        return "\"" + std::string(std::string_view(v)) + "\"";
    } else if constexpr (std::is_pointer_v<U> || std::is_null_pointer_v<U>) {
        const auto r = std::to_chars(text, text + sizeof text, reinterpret_cast<std::uintptr_t>(v), 16);
        return "0x" + std::string(text, r.ptr);
    } else {
        static_assert(sizeof(U) == 0,
                      "a checked comparison prints numbers, characters, strings and pointers");
    }
}

// Writes "file:line: check failed: a OP b with a = 3, b = 4" and the context lines, and aborts.
template <class A, class B>
[[noreturn]] void CheckOpFailed(const char *file, int line, const char *aText, const char *op,
                                const char *bText, const A &a, const B &b) {
    const std::string expr = std::string(aText) + " " + op + " " + bText + " with " + aText + " = " +
                             CheckValueText(a) + ", " + bText + " = " + CheckValueText(b);
    CheckFailed(file, line, expr.c_str(), nullptr);
}

} // namespace qrv

#if defined(QRV_CHECKS) && QRV_CHECKS
#define QRV_CHECK_MSG(cond, msg)                                                                             \
    do {                                                                                                     \
        if (!(cond)) ::qrv::CheckFailed(__FILE__, __LINE__, #cond, msg);                                     \
    } while (0)
// Both operands are evaluated once.
#define QRV_CHECK_OP(a, op, b)                                                                               \
    do {                                                                                                     \
        const auto &qrvCheckA_ = (a);                                                                        \
        const auto &qrvCheckB_ = (b);                                                                        \
        if (!(qrvCheckA_ op qrvCheckB_))                                                                     \
            ::qrv::CheckOpFailed(__FILE__, __LINE__, #a, #op, #b, qrvCheckA_, qrvCheckB_);                   \
    } while (0)
#else
#define QRV_CHECK_MSG(cond, msg)                                                                             \
    do {                                                                                                     \
        (void)sizeof(!(cond));                                                                               \
    } while (0)
#define QRV_CHECK_OP(a, op, b)                                                                               \
    do {                                                                                                     \
        (void)sizeof((a)op(b));                                                                              \
    } while (0)
#endif

#define QRV_CHECK(cond) QRV_CHECK_MSG(cond, nullptr)
#define QRV_CHECK_EQ(a, b) QRV_CHECK_OP(a, ==, b)
#define QRV_CHECK_NE(a, b) QRV_CHECK_OP(a, !=, b)
#define QRV_CHECK_LT(a, b) QRV_CHECK_OP(a, <, b)
#define QRV_CHECK_LE(a, b) QRV_CHECK_OP(a, <=, b)
#define QRV_CHECK_GT(a, b) QRV_CHECK_OP(a, >, b)
#define QRV_CHECK_GE(a, b) QRV_CHECK_OP(a, >=, b)
