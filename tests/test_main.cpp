// Shared main of every test executable. The application object is created only when tests run:
// CTest lists the tests by starting the binary with --gtest_list_tests, and creating a Qt
// application then would need a display and slow the listing down.
#include "platform/application.h"

#include <gtest/gtest.h>

#include <cstring>

int main(int argc, char **argv) {
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) listing = true;
    ::testing::InitGoogleTest(&argc, argv);
    if (listing) return RUN_ALL_TESTS();
    platform::ApplicationScope app(argc, argv, platform::AppKind::Gui);
    return RUN_ALL_TESTS();
}
