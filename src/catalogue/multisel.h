// The catalogue manager's operations on the rows selected in its catalogue list (declared with the
// window's other entry points).
#pragma once

#include "catalogue/sorgmgr.h"
