// The catalogue manager's operations on the rows selected in its catalogue list.
#pragma once

#include "platform/qdtypes.h"

#include <cstdint>

// Loads record index (from 0) of the current catalogue (FileIllum) into smSorg with its picture
// and photometric summary. noErr, or the status of the failed load (smSorg then keeps its values).
OSErr SorgMgr_GetSorg(int32_t index);
