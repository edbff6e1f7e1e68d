// The result grids' storage and the discarding of results before an edit.
#include "calc/resultgrids.h"

#include "shell/alerts.h"
#include "shell/globals.h"
#include "view/view.h"

int32_t FaceMaskDim = -1;
int32_t luxDim[4] = {-1, 0, 0, 0};
std::vector<int32_t> FaceMask(1, 0);
std::vector<CGDC> Lux0(1), Lux1(1), Lux2(1), Lux3(1);
std::vector<LUXU> LuxU;
float LumMin = -1.0f, LumMed = -1.0f, LumMax = -1.0f;
int32_t NReflex = 0;

namespace {
void DiscardGrids() {
    FaceMask.assign(1, 0);
    for (std::vector<CGDC> *lux : {&Lux0, &Lux1, &Lux2, &Lux3})
        lux->assign(1, CGDC{0, 0, 0});
    LuxU.clear();
    LuxU.shrink_to_fit();
    FaceMaskDim = -1;
    luxDim[0] = -1;
    NReflex = 0;
    LumMin = LumMed = LumMax = -1.0f;
}
} // namespace

int32_t EraseVectors() {
    if (NReflex <= 0 && FaceMaskDim < 0) return 1;
    if (NReflex > 0 && ConfirmON && CautionAlertKey("Error2", "No") == 2) return 2;
    DiscardGrids();
    View &= ~(2 | 8 | 32);
    return 1;
}

void ResultGrids_Reset() {
    DiscardGrids();
}
