// Discarding of results before an edit.
#include "calc/resultgrids.h"

#include "shell/alerts.h"
#include "shell/globals.h"
#include "view/view_standin.h"

int32_t NReflex = 0;

int32_t EraseVectors() {
    if (NReflex <= 0) return 1;
    if (ConfirmON && CautionAlertKey("Error2", "No") == 2) return 2;
    NReflex = 0;
    View &= ~(2 | 8 | 32);
    return 1;
}

void ResultGrids_Reset() {
    NReflex = 0;
}
