// The DXF settings of the exchange formats (see dxfsettings.h).
#include "exchange/dxfsettings.h"

#include "dialogs/dialogframe.h"
#include "exchange/dxfiodlg.h"
#include "exchange/picsequence.h"

float DXFsca = 1;
float DXFtx0 = 0;
float DXFtx1 = 0;

void DxfSettings_Reset() {
    DXFsca = 1;
    DXFtx0 = 0;
    DXFtx1 = 0;
    DXFioDlgR = kRectNeverPlaced;
    PicSequence_Reset();
}
