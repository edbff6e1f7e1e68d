// quorvel-cli info FILE...: what the program can tell of each file without opening a project.
#include "app/cli.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

int cliInfo(const CliArgs &args) {
    int status = 0;
    for (const std::string &name : args) {
        std::error_code ec;
        const fs::path path(name);
        std::printf("file: %s\n", name.c_str());
        if (!fs::is_regular_file(path, ec)) {
            std::printf("error: not a readable file\n\n");
            status = 1;
            continue;
        }
        const auto size = fs::file_size(path, ec);
        std::printf("size_bytes: %llu\n", static_cast<unsigned long long>(ec ? 0 : size));
        std::printf("extension: %s\n\n", path.extension().string().c_str());
    }
    return status;
}
