// The report settings that projects store: the project's descriptive texts (wizards/projecttexts.h)
// and the currency of the bill of quantities.
#pragma once

#include "wizards/projecttexts.h"

#include <cstdint>

extern int32_t expCurrency; // currency column of the price files, 0..12

// Currency 2.
void ProjTexts_Reset();
