// The readers' error message (see readerror.h).
#include "support/readerror.h"

std::string ReadError::message() const {
    std::string place = file;
    if (line > 0)
        place += (place.empty() ? "line " : ", line ") + std::to_string(line);
    else if (offset != kNoOffset)
        place += (place.empty() ? "byte " : ", byte ") + std::to_string(offset);
    std::string out = place.empty() ? what : place + ": " + what;
    for (char &c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return out;
}
