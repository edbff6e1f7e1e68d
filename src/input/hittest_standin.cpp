// Stand-in select tool: reads one code from the event pump and picks nothing.
#include "input/hittest.h"

#include "shell/eventpump.h"

int32_t SelectElem() {
    return MainEvent(0);
}
