// The memory the system can still give this process, from /proc, the resource limits and the
// control groups.
#include "platform/memory.h"

#include "support/strings.h"

#include <sys/resource.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <fstream>
#include <limits>
#include <mutex>
#include <optional>
#include <sstream>
#include <string_view>

namespace platform {

namespace {

// Doubles as the "no bound found" result and as the ceiling when a 64-bit amount does not fit
// std::size_t.
constexpr std::size_t kUnknown = std::numeric_limits<std::size_t>::max();

// Copies the stream to its end without asking for a size first, since /proc files report a size of
// 0. A file that cannot be opened gives an empty text, the mark of a reading not made.
std::string readText(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::string();
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Only the leading digits count: "2048 kB" gives 2048, while "max", an empty text or a number
// beyond 64 bits gives nullopt. Blanks go first because from_chars skips none.
std::optional<uint64_t> wholeNumber(std::string_view s) {
    s = TrimBlanks(s);
    uint64_t v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr == s.data()) return std::nullopt;
    return v;
}

// The value of "key:   N kB" in a /proc text, in bytes.
std::optional<uint64_t> kilobytesField(std::string_view text, std::string_view key) {
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        // The length test comes first so that the index of the colon stays inside the line. The
        // colon makes the key match whole, not as the start of a longer name.
        if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != ':')
            continue;
        const std::optional<uint64_t> kb = wholeNumber(line.substr(key.size() + 1));
        // Tested before multiplying, as the product in bytes could wrap round to a small number.
        if (!kb || *kb > std::numeric_limits<uint64_t>::max() / 1024) return std::nullopt;
        return *kb * 1024;
    }
    return std::nullopt;
}

// The room left under a limit for a usage; 0 when the usage has reached it.
uint64_t roomUnder(uint64_t limit, uint64_t used) {
    // The values are unsigned, so a plain subtraction would wrap to a huge room once usage passes
    // the limit.
    return used >= limit ? 0 : limit - used;
}

// The control-group folders of this process, its own first, then each one above it.
std::vector<std::string> groupFolders() {
    std::vector<std::string> out;
    const std::string text = readText("/proc/self/cgroup");
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // "0::/path" (version 2) or "N:memory:/path" (version 1, the memory controller).
        const std::size_t a = line.find(':'), b = a == std::string::npos ? a : line.find(':', a + 1);
        if (b == std::string::npos) continue;
        // For "4:memory:/x" the colons are at 1 and 8, which leaves the 6 characters "memory"; for
        // "0::/x" the list is empty.
        const std::string controllers = line.substr(a + 1, b - a - 1);
        std::string root;
        if (line.compare(0, a, "0") == 0 && controllers.empty())
            root = "/sys/fs/cgroup";
        else if (controllers.find("memory") != std::string::npos)
            root = "/sys/fs/cgroup/memory";
        else
            continue;
        std::string path = line.substr(b + 1);
        // "/a/b" gives the folders root/a/b, root/a and root. The ancestors matter because a limit
        // on any of them also binds this process.
        for (;;) {
            out.push_back(root + (path == "/" ? "" : path));
            if (path.empty() || path == "/") break;
            const std::size_t slash = path.rfind('/');
            path = slash == 0 ? "/" : path.substr(0, slash);
        }
    }
    return out;
}

MemoryReadings readNow() {
    MemoryReadings r;
    r.meminfo = readText("/proc/meminfo");
    r.status = readText("/proc/self/status");
    rlimit lim{};
    // A failed call or an infinite limit leaves the field at 0, which availableFromReadings takes
    // as no limit.
    if (getrlimit(RLIMIT_AS, &lim) == 0 && lim.rlim_cur != RLIM_INFINITY) r.limitAS = lim.rlim_cur;
    if (getrlimit(RLIMIT_DATA, &lim) == 0 && lim.rlim_cur != RLIM_INFINITY) r.limitData = lim.rlim_cur;
    for (const std::string &folder : groupFolders()) {
        std::string max = readText(folder + "/memory.max"), current;
        if (!max.empty()) {
            current = readText(folder + "/memory.current");
        } else {
            max = readText(folder + "/memory.limit_in_bytes");
            current = readText(folder + "/memory.usage_in_bytes");
        }
        // A folder with neither limit file adds nothing.
        if (!max.empty()) r.groups.emplace_back(max, current);
    }
    return r;
}

} // namespace

// Each usable reading can only lower the result. With MemAvailable at 2048 kB (2097152 bytes) and
// a group limit of 1048576 with 262144 used, the result is 786432.
std::size_t availableFromReadings(const MemoryReadings &r) {
    uint64_t least = std::numeric_limits<uint64_t>::max();
    const auto take = [&](uint64_t v) { least = std::min(least, v); };
    if (const auto avail = kilobytesField(r.meminfo, "MemAvailable")) take(*avail);
    // A missing usage counts as 0, so the whole limit is then taken as room.
    if (r.limitAS > 0) take(roomUnder(r.limitAS, kilobytesField(r.status, "VmSize").value_or(0)));
    if (r.limitData > 0) take(roomUnder(r.limitData, kilobytesField(r.status, "VmData").value_or(0)));
    for (const auto &[max, current] : r.groups) {
        // "max", or a version 1 hierarchy's huge number for no limit, sets none.
        const std::optional<uint64_t> limit = wholeNumber(max);
        if (!limit || *limit >= (uint64_t(1) << 60)) continue;
        take(roomUnder(*limit, wholeNumber(current).value_or(0)));
    }
    // Where std::size_t is narrower than 64 bits, the cast alone would cut off the high bits.
    if (least > uint64_t(kUnknown)) return kUnknown;
    return static_cast<std::size_t>(least);
}

std::size_t availableMemory() {
    static std::mutex lock;
    static std::chrono::steady_clock::time_point readAt;
    static std::size_t last = kUnknown;
    static bool read = false;
    // Held through the reading too, so threads that arrive together share one refresh.
    const std::lock_guard<std::mutex> hold(lock);
    const auto now = std::chrono::steady_clock::now();
    // The flag forces the first reading whatever the clock shows. Until 100 ms have passed,
    // callers get the stored figure, which leaves out anything allocated since.
    if (!read || now - readAt >= std::chrono::milliseconds(100)) {
        last = availableFromReadings(readNow());
        readAt = now;
        read = true;
    }
    return last;
}

} // namespace platform
