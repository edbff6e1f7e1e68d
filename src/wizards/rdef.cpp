// The road project definition and its byte-order conversion.
#include "wizards/rdef.h"

RoadDef RDEF = {};

void EndianCheck_ROD(RoadDef *r) {
    EndianCheck_Map(r, kRoadDefEndianMap);
}

void RDEF_Reset() {
    RDEF = RoadDef{};
}
