// The shell's settings and drawing state with their built-in defaults.
#include "shell/globals.h"

#include "platform/palette.h"

int32_t ConfirmON = 1;
int32_t BWdrawing = 0;
int32_t EnumElements = 0;
int32_t mapTxSize = 9;
RGBColor roadColor = {6553, 6553, 6553};
int32_t SorgSymType = 0;
int32_t BckgColor = 0;
float multLum = 1.0f;
RGBColor PaletR[256] = {};
Port3D thePort3D0 = {};
Port3D thePort3D3 = {};
Port3D ViewSet[256] = {};

void Shell_GlobalsReset() {
    ConfirmON = 1;
    BWdrawing = 0;
    EnumElements = 0;
    mapTxSize = 9;
    roadColor = RGBColor{6553, 6553, 6553};
    SorgSymType = 0;
    BckgColor = 0;
    multLum = 1.0f;
    for (int i = 0; i < 256; ++i)
        PaletR[i] = platform::paletteColor(i);
    thePort3D0 = Port3D{};
    thePort3D3 = Port3D{};
    for (Port3D &p : ViewSet)
        p = Port3D{};
}
