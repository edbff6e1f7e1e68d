// Stand-in reserved record.
#include "elementi/model_standin.h"

SPKR Spkr = {};

void ModelStandin_Reset() {
    Spkr = SPKR{};
}
