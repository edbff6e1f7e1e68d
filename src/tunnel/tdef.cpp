// The tunnel definition, its default and its byte-order conversion.
#include "tunnel/tdef.h"

#include <cstring>

namespace {
TunnelDef startupTunnel() {
    TunnelDef t;
    TunnelDef_StartupValues(&t);
    return t;
}
TunnelDef keptDefault = startupTunnel();
} // namespace

TunnelDef TDEF = startupTunnel();

void EndianCheck_TSP(TunnelStep *s) {
    EndianCheck_Map(s, kTunnelStepEndianMap);
}

void EndianCheck_TNL(TunnelDef *t) {
    EndianCheck_Map(t, kTunnelHeadEndianMap);
    for (TunnelStep &s : t->steps)
        EndianCheck_TSP(&s);
    EndianCheck_Map(t, kTunnelTailEndianMap);
}

void TunnelDef_StartupValues(TunnelDef *t) {
    std::memset(t, 0, sizeof *t);
    for (TunnelStep &s : t->steps)
        s.row = 1;
    for (auto &sector : t->adrian)
        for (int16_t &code : sector)
            code = 255;
}

void TDEF_KeepAsDefault() {
    keptDefault = TDEF;
}

void TDEF_Reset() {
    TDEF = keptDefault;
}
