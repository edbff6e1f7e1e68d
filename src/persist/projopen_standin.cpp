// Stand-in project opening: no reader yet.
#include "persist/projopen_standin.h"

int32_t OpenProjectFile(const std::string &path, std::string *message) {
    *message = "project files cannot be read yet: " + path;
    return -1;
}
