// The shell's settings and drawing state with their built-in defaults.
#include "shell/globals.h"

#include "platform/palette.h"
#include "shell/startup.h"

#include <cstring>

// Holds the shell's settings as plain globals and puts them back to their defaults in one call.
// The initialisers and Shell_GlobalsReset repeat the same values, so a changed default must be
// changed in both. The palette differs: it is all zeros until the reset fills it from the
// platform.
int32_t ConfirmON = 1;
int32_t BWdrawing = 0;
int32_t ProjectSorgOFF = 0;
int32_t EnumElements = 0;
int32_t mapTxSize = 9;
RGBColor roadColor = {6553, 6553, 6553};
CGDC froadColor = {0.1f, 0.1f, 0.1f};
RGBColor userColor = {0, 0, 0};
int32_t SorgSymType = 0;
int32_t BckgColor = 0;
float multLum = 1.0f;
RGBColor PaletR[256] = {};
int32_t FloatSnap = 0;
float CurrencyConversion[12] = {};
char PrHeader[256] = "";
char PrFooter[256] = "";
Port3D thePort3D0 = {};
Port3D thePort3D3 = {};
Port3D ViewSet[256] = {};
char ViewName[256][64] = {};
int32_t NView = 0;

void Shell_GlobalsReset() {
    RUNNING = 1; // the program runs until it quits
    ConfirmON = 1;
    BWdrawing = 0;
    ProjectSorgOFF = 0;
    EnumElements = 0;
    mapTxSize = 9;
    roadColor = RGBColor{6553, 6553, 6553};
    froadColor = CGDC{0.1f, 0.1f, 0.1f};
    userColor = RGBColor{0, 0, 0};
    SorgSymType = 0;
    BckgColor = 0;
    multLum = 1.0f;
    for (int i = 0; i < 256; ++i)
        PaletR[i] = platform::paletteColor(i);
    FloatSnap = 0;
    for (float &c : CurrencyConversion)
        c = 0;
    // A zero first byte empties each text; later bytes keep old characters, which zero-terminated
    // reading never reaches.
    PrHeader[0] = PrFooter[0] = '\0';
    thePort3D0 = Port3D{};
    thePort3D3 = Port3D{};
    for (Port3D &p : ViewSet)
        p = Port3D{};
    std::memset(ViewName, 0, sizeof ViewName);
    NView = 0;
}
