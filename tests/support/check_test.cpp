// The debug-only invariant check: in builds that evaluate it, a false condition stops the program
// with the place and the condition; a true one evaluates its condition once and goes on.
#include "support/check.h"

#include <gtest/gtest.h>

namespace {

TEST(Check, TrueConditionIsEvaluatedOnceAndPasses) {
    int calls = 0;
    QRV_CHECK(++calls == 1);
    QRV_CHECK_MSG(calls == 1, "counted once");
    EXPECT_EQ(calls, qrv::kChecksOn ? 1 : 0);
}

TEST(CheckDeathTest, FalseConditionStopsWithPlaceAndCondition) {
    if (!qrv::kChecksOn) GTEST_SKIP() << "this build does not evaluate the checks";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int count = 3;
    EXPECT_DEATH(QRV_CHECK_MSG(count < 2, "count within the table"),
                 "check_test.cpp:[0-9]+: check failed: count < 2 \\(count within the table\\)");
}

} // namespace
