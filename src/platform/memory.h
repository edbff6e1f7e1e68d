// The memory the system can still give this process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// What the system can still give this process, in bytes: the least of the memory the kernel
// counts as available (MemAvailable), the room left under the process's address-space and data
// limits (RLIMIT_AS, RLIMIT_DATA, against its VmSize and VmData), and the room left under the
// memory.max of its control group and of each group above it (memory.limit_in_bytes of a
// version 1 hierarchy). SIZE_MAX when none of them can be read. Read again at most every 100 ms:
// the checks before table growths ask often.
std::size_t availableMemory();

// The readings availableMemory combines, so that the rule can be tested on any numbers. An empty
// text is a reading that could not be made.
struct MemoryReadings {
    std::string meminfo;    // /proc/meminfo
    std::string status;     // /proc/self/status
    uint64_t limitAS = 0;   // RLIMIT_AS soft limit, bytes; 0 none (infinite)
    uint64_t limitData = 0; // RLIMIT_DATA soft limit, bytes; 0 none
    // The limit and the usage of the process's control group and of each group above it:
    // memory.max and memory.current ("max" or a number of bytes), or their version 1 names.
    std::vector<std::pair<std::string, std::string>> groups;
};
std::size_t availableFromReadings(const MemoryReadings &r);

} // namespace platform
