// The test main starts the application object that fonts, pictures and windows need.
#include "platform/application.h"

#include <gtest/gtest.h>

TEST(Application, StartedByTheTestMain) {
    EXPECT_TRUE(platform::applicationStarted());
}
