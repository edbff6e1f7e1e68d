// Stand-in DXF settings.
#include "exchange/dxf_standin.h"

// Keeps the DXF scale and text heights as globals; the reset restores these same starting values.
float DXFsca = 1;
float DXFtx0 = 0;
float DXFtx1 = 0;

void Dxf_StandinReset() {
    DXFsca = 1;
    DXFtx0 = 0;
    DXFtx1 = 0;
}
