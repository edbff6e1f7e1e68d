// The memory the system can still give the process: the least of every bound that applies.
#include "platform/memory.h"

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace {

using platform::MemoryReadings;

// Tests the calculation of available memory on made-up system readings, then once on the running
// system. Readings builds the texts, a test adds limits or control groups, and
// availableFromReadings must return the smallest remaining amount in bytes. Expected amounts are
// kept in megabytes and multiplied by kMB when compared.
constexpr uint64_t kMB = uint64_t(1) << 20;

// Limits and groups keep their defaults, so a case sets only the bound it is about. The kernel
// texts count in kB, hence the factor 1024.
MemoryReadings Readings(uint64_t availMB, uint64_t sizeMB, uint64_t dataMB) {
    MemoryReadings r;
    r.meminfo =
        "MemTotal:       32000000 kB\nMemFree:  100 kB\nMemAvailable:   " + std::to_string(availMB * 1024) +
        " kB\nBuffers: 5 kB\n";
    // VmPeak is there to be passed over: the address-space limit is measured against VmSize.
    r.status = "Name:\tq\nVmPeak:\t 999999 kB\nVmSize:\t  " + std::to_string(sizeMB * 1024) +
               " kB\nVmData:\t  " + std::to_string(dataMB * 1024) + " kB\n";
    return r;
}

TEST(Memory, TheLeastOfEveryBoundThatApplies) {
    struct Case {
        const char *what;
        MemoryReadings r;
        uint64_t expectedMB;
    };
    MemoryReadings as = Readings(8000, 300, 200);
    as.limitAS = 1000 * kMB; // 700 MB left above VmSize
    MemoryReadings data = Readings(8000, 300, 200);
    data.limitData = 500 * kMB; // 300 MB left above VmData
    MemoryReadings used = Readings(8000, 300, 200);
    used.limitData = 100 * kMB; // already beyond: nothing left
    MemoryReadings group = Readings(8000, 300, 200);
    // Each pair is a limit and the usage under it. "max" sets no bound, and the middle pair leaves
    // 2147483648 - 1073741824 bytes, which is 1024 MB.
    group.groups = {{"max\n", "123456\n"}, {"2147483648\n", "1073741824\n"}, {"max", ""}};
    MemoryReadings groupV1 = Readings(8000, 300, 200);
    // The second group leaves 419430400 - 104857600 bytes, or 300 MB, far less than the first.
    groupV1.groups = {{"9223372036854771712\n", "5000\n"}, {"419430400\n", "104857600\n"}};
    MemoryReadings all = Readings(900, 300, 200);
    all.limitAS = 2000 * kMB;
    all.limitData = 1500 * kMB;
    // The bounds here are 900 available, 2000 - 300 = 1700, 1500 - 200 = 1300 and 3072 MB for the
    // group, so 900 wins.
    all.groups = {{"3221225472", "0"}};
    const Case cases[] = {
        {"available only", Readings(6000, 300, 200), 6000},
        {"address-space limit", as, 700},
        {"data limit", data, 300},
        {"data limit reached", used, 0},
        {"control group and the one above", group, 1024},
        {"version 1 group without limit, then one with", groupV1, 300},
        {"available the least", all, 900},
    };
    for (const Case &c : cases)
        EXPECT_EQ(platform::availableFromReadings(c.r), c.expectedMB * kMB) << c.what;
}

TEST(Memory, ReadingsThatCannotBeMadeSetNoBound) {
    EXPECT_EQ(platform::availableFromReadings(MemoryReadings{}), std::numeric_limits<std::size_t>::max());
    MemoryReadings damaged;
    // The first value is no number, and the second label only begins like the wanted one, so
    // neither may count.
    damaged.meminfo = "MemAvailable: lots kB\nMemAvailableX: 5 kB\n";
    damaged.groups = {{"", ""}, {"max", "7"}};
    EXPECT_EQ(platform::availableFromReadings(damaged), std::numeric_limits<std::size_t>::max());
}

TEST(Memory, TheSystemGivesABoundHere) {
    // Linux always has /proc/meminfo: the answer is a real amount, not "unlimited".
    const std::size_t now = platform::availableMemory();
    EXPECT_GT(now, std::size_t(0));
    EXPECT_LT(now, std::numeric_limits<std::size_t>::max());
}

} // namespace
