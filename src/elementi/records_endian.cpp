// Byte-order conversion of the scene model's stored records by their maps.
#include "elementi/records_endian.h"

// Each function pairs one record type with its field map and leaves the work to EndianCheck_Map,
// so a change of record layout is followed in the map, not here.
void EndianCheck_FAC(FACE *f) {
    EndianCheck_Map(f, kFaceEndianMap);
}
void EndianCheck_HOL(HOLE *h) {
    EndianCheck_Map(h, kHoleEndianMap);
}
void EndianCheck_OBJ(OBJT *o) {
    EndianCheck_Map(o, kObjtEndianMap);
}
void EndianCheck_MIN(MINI *m) {
    EndianCheck_Map(m, kMiniEndianMap);
}
void EndianCheck_LIN(LINE *l) {
    EndianCheck_Map(l, kLineEndianMap);
}
void EndianCheck_PLI(PLIN *p) {
    EndianCheck_Map(p, kPlinEndianMap);
}
void EndianCheck_CAM(CAMR *c) {
    EndianCheck_Map(c, kCamrEndianMap);
}
