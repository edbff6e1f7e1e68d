// Stand-in view-mode state.
#include "view/view_standin.h"

int32_t View = 0;

void View_StandinReset() {
    View = 0;
}
