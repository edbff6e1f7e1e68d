// The debug-only invariant check: in builds that evaluate it, a false condition stops the program
// with the place and the condition; a true one evaluates its condition once and goes on.
#include "support/check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// With the checks off neither macro evaluates its condition, so calls stays 0. Code must therefore
// not depend on a side effect inside a check.
TEST(Check, TrueConditionIsEvaluatedOnceAndPasses) {
    int calls = 0;
    QRV_CHECK(++calls == 1);
    QRV_CHECK_MSG(calls == 1, "counted once");
    EXPECT_EQ(calls, qrv::kChecksOn ? 1 : 0);
}

TEST(CheckDeathTest, FalseConditionStopsWithPlaceAndCondition) {
    if (!qrv::kChecksOn) GTEST_SKIP() << "this build does not evaluate the checks";
    // The threadsafe style starts the test program again for the child instead of only forking, so
    // the child runs this test from its top to the death statement.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int count = 3;
    // The expected text is a regular expression: the brackets round the message are escaped, and
    // the line number is left as a digit pattern so that moving the code does not break the test.
    EXPECT_DEATH(QRV_CHECK_MSG(count < 2, "count within the table"),
                 "check_test.cpp:[0-9]+: check failed: count < 2 \\(count within the table\\)");
}

TEST(CheckDeathTest, FailedComparisonPrintsBothValues) {
    if (!qrv::kChecksOn) GTEST_SKIP() << "this build does not evaluate the checks";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int count = 7;
    const int32_t records = 5;
    const float flux = 1.5f;
    const char sep = ',';
    EXPECT_DEATH(QRV_CHECK_LT(count, records), "check failed: count < records with count = 7, records = 5");
    EXPECT_DEATH(QRV_CHECK_EQ(flux, 2.0f), "check failed: flux == 2.0f with flux = 1.5, 2.0f = 2");
    // A char operand is printed as a quoted character, not as its number.
    EXPECT_DEATH(QRV_CHECK_NE(sep, ','), "check failed: sep != ',' with sep = ',', ',' = ','");
    // The whole operand expression is printed as written and then with its value: count - 8 is 7 -
    // 8 = -1.
    EXPECT_DEATH(QRV_CHECK_GE(count - 8, 0), "check failed: count - 8 >= 0 with count - 8 = -1, 0 = 0");
}

TEST(Check, ComparisonsThatHoldEvaluateEachOperandOnce) {
    int a = 0, b = 10;
    QRV_CHECK_LT(++a, b);
    // b-- hands over the old value, so this compares 1 <= 10 and leaves b at 9. A second
    // evaluation of either operand would show in the final values of a and b.
    QRV_CHECK_LE(a, b--);
    QRV_CHECK_EQ(a, qrv::kChecksOn ? 1 : 0);
    QRV_CHECK_GT(b, 0);
    EXPECT_EQ(a, qrv::kChecksOn ? 1 : 0);
    EXPECT_EQ(b, qrv::kChecksOn ? 9 : 10);
}

TEST(CheckDeathTest, AFailedCheckNamesEveryLiveContextOutermostFirst) {
    if (!qrv::kChecksOn) GTEST_SKIP() << "this build does not evaluate the checks";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int pass = 3;
    qrv::CheckContextScope outer([&] { return "reflection pass " + std::to_string(pass); });
    {
        // This scope ends at the closing brace, before the check fails. A line for it between the
        // two live contexts would break the match, because the pattern has them directly after
        // each other.
        qrv::CheckContextScope gone([] { return std::string("a finished emitter"); });
    }
    qrv::CheckContextScope inner([] { return std::string("emitter 12"); });
    EXPECT_DEATH(QRV_CHECK(pass == 2),
                 "check failed: pass == 2\n  while: reflection pass 3\n  while: emitter 12\n");
}

} // namespace
