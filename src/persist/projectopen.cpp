// Opening a project of either form.
#include "persist/projectopen.h"

#include "persist/projectfile.h"
#include "persist/textproject.h"

#include <cstdio>
#include <cstring>

namespace {

// Whether the file begins as a plain-text project does (an editor's byte-order mark allowed).
bool LooksLikeTextProject(const std::string &path) {
    std::FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char head[11] = {};
    const std::size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    const char *p = head;
    std::size_t left = n;
    if (left >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0) {
        p += 3;
        left -= 3;
    }
    return left >= 8 && std::memcmp(p, "QRVLvers", 8) == 0;
}

} // namespace

int OpenProjectFile(const std::string &path, std::string *error) {
    if (LooksLikeTextProject(path)) {
        if (TEXT_Import(path) == 1) return 1;
        *error = TEXT_LastError();
    } else {
        if (DoOpen(path) == 1) return 1;
        *error = ProjectFile_LastError();
    }
    if (error->empty()) *error = "cannot open " + path;
    return 0;
}
