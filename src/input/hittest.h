// The select tool: one turn of the main loop reads the next event and picks or opens what the
// user clicked.
#pragma once

#include <cstdint>

// One turn of the select tool: reads one code from the event pump and acts on it; returns it.
int32_t SelectElem();
