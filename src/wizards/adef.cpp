// The outdoor area project definition.
#include "wizards/adef.h"

AreaDef ADEF = {};

void ADEF_Reset() {
    ADEF = AreaDef{};
}
