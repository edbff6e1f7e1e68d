// Byte-order conversion of the luminaire record and its candela table.
#include "photometry/sorg_endian.h"

void EndianCheck_SOR(SORG *s) {
    if (!EndianCheck_Differ()) return;
    EndianCheck_Map(s, kSorgEndianMap);
    for (int c = 0; c < kCandPlanes; ++c)
        if (float *row = Sorg_Row(s, c)) EndianSwapValues(row, kCandGammas, sizeof(float));
}
