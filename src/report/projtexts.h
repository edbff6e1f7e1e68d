// The report settings that projects store: the project's descriptive texts (wizards/projecttexts.h)
// and the currency of the bill of quantities (reset with the report settings).
#pragma once

#include "wizards/projecttexts.h"

#include <cstdint>

extern int32_t expCurrency; // currency column of the price files, 0..12
