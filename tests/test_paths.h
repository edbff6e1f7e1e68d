// Where the tests and the benchmarks find the checkout's files and the programs built with them.
// Every test and benchmark file sees these names without including this header (the build passes
// it with -include). The paths themselves are compiled into one file the build generates
// (cmake/QuorvelTestPaths.cmake), not into each test file, so that a test file's object is the
// same in every checkout and the compiler cache shares it between fresh clones.
//
// They are run-time strings, not literals: build a path with std::string(QRV_TEST_DATA_DIR) + "/x",
// never by writing a literal next to the name.
#pragma once

namespace qrv_test_paths {
extern const char *const kTestDataDir; // tests/data of the checkout
extern const char *const kSourceDir;   // the checkout's top folder
extern const char *const kCliPath;     // the command-line program of this build
} // namespace qrv_test_paths

#define QRV_TEST_DATA_DIR (::qrv_test_paths::kTestDataDir)
#define QRV_SOURCE_DIR (::qrv_test_paths::kSourceDir)
#define QRV_CLI_PATH (::qrv_test_paths::kCliPath)
