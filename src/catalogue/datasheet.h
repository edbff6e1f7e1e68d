// The catalogue manager's printed data sheets of the selected luminaires.
#pragma once

#include <cstdint>

// Runs the whole print job (options dialog, then one sheet per selected luminaire); the mode has
// no effect. Returns 0.
int32_t SorgMgr_PrintStuff(int32_t mode);
