// Fuzz entry point of the DXF import: the bytes as a DXF text imported into an empty model the
// way the import command reads one (section search, entity loop, one-object gathering). Whatever
// it made must be a model of finite points within the model's range whose elements name existing
// points. The model is emptied after each input.
#include "fuzz.h"
#include "fuzz_support.h"

#include "elementi/faces.h"
#include "elementi/lines.h"
#include "elementi/objects.h"
#include "elementi/plines.h"
#include "elementi/tables.h"
#include "elementi/worldpoints.h"
#include "exchange/dxfimport.h"
#include "persist/elemio.h"
#include "shell/layers.h"

#include <cmath>
#include <string>

int Fuzz_DxfImport(const uint8_t *data, std::size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    const int32_t NLyer0 = NLyer;
    DxfSource src = DxfSourceOf(text.data(), text.size(), nullptr);
    if (DXFLook4Entities(&src) == kDxfEntitiesFound) {
        std::string why;
        const int32_t status = DxfImportEntities(&src, &why);
        FUZZ_REQUIRE(status == kDxfRead || !why.empty());
        if (status == kDxfRead) DxfGatherFaces(0, NLyer0);
    }
    for (int32_t p = 1; p <= NPunt; ++p) {
        const Point3D &q = PtWd[static_cast<std::size_t>(p)];
        FUZZ_REQUIRE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z));
        FUZZ_REQUIRE(std::fabs(q.x) <= kMaxCoordinate && std::fabs(q.y) <= kMaxCoordinate &&
                     std::fabs(q.z) <= kMaxCoordinate);
    }
    for (int32_t i = 1; i <= NLin_; ++i)
        FUZZ_REQUIRE(Lin_[i].n0 >= 1 && Lin_[i].n0 <= NPunt && Lin_[i].n1 >= 1 && Lin_[i].n1 <= NPunt);
    for (int32_t i = 1; i <= NPlin; ++i)
        for (int k = 1; k <= Plin[i].vertices[0]; ++k)
            FUZZ_REQUIRE(Plin[i].vertices[k] >= 1 && Plin[i].vertices[k] <= NPunt);
    for (int32_t i = 1; i <= NMini; ++i)
        FUZZ_REQUIRE(Mini[i].n1 >= 1 && Mini[i].n1 <= NPunt && Mini[i].n4 >= 1 && Mini[i].n4 <= NPunt);
    FUZZ_REQUIRE(NLyer >= NLyer0 && NLyer <= 255);
    Model_Reset();
    Layers_Reset();
    return 0;
}

QRV_FUZZER(Fuzz_DxfImport)
