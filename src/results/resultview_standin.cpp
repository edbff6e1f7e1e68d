// Stand-in result display: the mode words are kept, nothing is drawn.
#include "results/resultview_standin.h"

uint32_t ModeMap[3] = {1, 0, 0};

void AdjustModeMap(uint32_t * /*modeMap*/, int32_t /*type*/) {}

void IResult2Pict(int32_t /*kind*/, int32_t /*element*/, int32_t /*side*/) {}

void ResultView_StandinReset() {
    ModeMap[0] = 1;
    ModeMap[1] = 0;
    ModeMap[2] = 0;
}
