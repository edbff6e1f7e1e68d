// Fuzz entry point of the PICT reader: the bytes as a picture (without the file header) played
// back for its extent and exploded into an empty model. Whatever it made must lie within the
// model's range and name existing points. The model is emptied after each input.
#include "fuzz.h"
#include "fuzz_support.h"

#include "elementi/lines.h"
#include "elementi/plines.h"
#include "elementi/tables.h"
#include "elementi/worldpoints.h"
#include "exchange/pict.h"
#include "exchange/pictexplode.h"
#include "persist/elemio.h"

#include <cmath>
#include <vector>

int Fuzz_Pict(const uint8_t *data, std::size_t size) {
    // The seeds are PICT files: their header is dropped as the import drops it.
    const std::size_t skip = size > kPictFileHeader ? kPictFileHeader : 0;
    const std::vector<uint8_t> picture(data + skip, data + size);
    Rect extent;
    LimitsPICT(picture, &extent, 2);
    ExplodePICT(picture);
    for (int32_t p = 1; p <= NPunt; ++p) {
        const Point3D &q = PtWd[static_cast<std::size_t>(p)];
        FUZZ_REQUIRE(std::isfinite(q.x) && std::isfinite(q.y) && std::fabs(q.x) <= kMaxCoordinate &&
                     std::fabs(q.y) <= kMaxCoordinate);
    }
    for (int32_t i = 1; i <= NLin_; ++i)
        FUZZ_REQUIRE(Lin_[i].n0 >= 1 && Lin_[i].n0 <= NPunt && Lin_[i].n1 >= 1 && Lin_[i].n1 <= NPunt);
    for (int32_t i = 1; i <= NPlin; ++i)
        FUZZ_REQUIRE(PlinCount(Plin[i]) <= kPlinMaxVertices);
    Model_Reset();
    return 0;
}

QRV_FUZZER(Fuzz_Pict)
