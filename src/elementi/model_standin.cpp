// Stand-in reserved element record.
#include "elementi/model_standin.h"

SPKR Spkr = {};

void ModelStandin_Reset() {
    Spkr = SPKR{};
}
