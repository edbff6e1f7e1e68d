// Stand-in report settings.
#include "report/projtexts.h"

int32_t expCurrency = 2;

void ProjTexts_Reset() {
    expCurrency = 2;
}
