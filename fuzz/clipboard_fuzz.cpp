// Fuzz entry point of the element clipboard's reader: the first byte picks the element kind, the
// rest is the record, read once as it is (the header checks) and once wrapped as a whole flavour of
// that kind (the value checks). An element it accepts must have values a paste may write.
#include "fuzz.h"
#include "fuzz_support.h"

#include "shell/clipboard.h"
#include "shell/layers.h"

#include <cmath>
#include <string>

namespace {

bool palette(int32_t c) {
    return c >= 0 && c <= 254;
}
bool layer(int32_t l) {
    return l >= 0 && l < NLyer;
}

void requirePasteable(const ClipElement &e) {
    switch (e.kind) {
    case 1:
        FUZZ_REQUIRE(layer(e.face.layer) && palette(e.face.colUP) && palette(e.face.colDN));
        break;
    case 2:
        FUZZ_REQUIRE(e.hole.col >= -255 && e.hole.col <= 255 && std::isfinite(e.hole.thic) &&
                     e.hole.thic >= 0);
        break;
    case 3:
        FUZZ_REQUIRE(layer(e.sorg.layer) && palette(e.sorg.Bc0) && palette(e.sorg.Bc1));
        FuzzRequirePossibleLuminaire(&e.sorg);
        break;
    case 4:
        FUZZ_REQUIRE(layer(e.objt.layer) && palette(e.objt.cUP) && std::isfinite(e.objt.sizeX) &&
                     std::isfinite(e.objt.Rz));
        break;
    case 6:
        FUZZ_REQUIRE(layer(e.line.layer) && e.line.col >= 1 && e.line.col <= 255);
        break;
    case 7:
        FUZZ_REQUIRE(layer(e.plin.layer) && e.plin.col >= 1 && e.plin.col <= 255);
        break;
    default:
        FUZZ_REQUIRE(false);
    }
}

void read(int32_t kind, const std::string &bytes) {
    ClipElement e;
    std::string why;
    if (ReadElementFlavour(kind, bytes, &e, &why)) {
        requirePasteable(e);
        ClipElement_Release(&e);
    } else {
        FUZZ_REQUIRE(!why.empty());
    }
}

} // namespace

int Fuzz_Clipboard(const uint8_t *data, std::size_t size) {
    if (size < 1) return 0;
    static constexpr int32_t kKinds[] = {1, 2, 3, 4, 6, 7};
    const int32_t kind = kKinds[data[0] % 6];
    const std::string record(reinterpret_cast<const char *>(data + 1), size - 1);
    read(kind, record);
    read(kind, ElementFlavourOfRecord(kind, record));
    return 0;
}

QRV_FUZZER(Fuzz_Clipboard)
