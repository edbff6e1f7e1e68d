// Stand-in result overlay: nothing is drawn.
#include "results/resultview.h"

void IResult2Pict(int32_t /*kind*/, int32_t /*element*/, int32_t /*side*/) {}
