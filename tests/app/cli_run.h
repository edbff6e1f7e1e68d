// Running the real quorvel-cli from a test: the command line through the shell, its standard
// output split into lines and its exit status; "key: value" lines looked up by key.
#pragma once

#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <vector>

// s as one word of a POSIX shell command line.
inline std::string quoted(const std::string &s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

struct CliRun {
    std::vector<std::string> lines; // standard output
    int status = -1;
};

// Runs the shell command line and collects its standard output.
inline CliRun RunCommandLine(const std::string &command) {
    CliRun r;
    std::FILE *p = popen(command.c_str(), "r");
    if (!p) return r;
    std::string out;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    std::size_t at = 0;
    while (at < out.size()) {
        const std::size_t end = out.find('\n', at);
        r.lines.push_back(out.substr(at, end - at));
        at = end == std::string::npos ? out.size() : end + 1;
    }
    return r;
}

// The value of "key: value" (the first such line), or "".
inline std::string CliValue(const CliRun &r, const std::string &key) {
    for (const std::string &l : r.lines)
        if (l.rfind(key + ": ", 0) == 0) return l.substr(key.size() + 2);
    return "";
}
