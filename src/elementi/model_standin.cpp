// Stand-in reserved record and luminaire model numbering.
#include "elementi/model_standin.h"

SPKR Spkr = {};

void IndexSorg() {}

void ModelStandin_Reset() {
    Spkr = SPKR{};
}
