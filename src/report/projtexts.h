// The report settings that projects store: the project's descriptive texts and the currency of
// the bill of quantities.
#pragma once

#include <cstdint>

extern char Agent[256];     // the project's designer, zero-terminated
extern char Customer[256];  // the project's customer
extern char Reference[256]; // the project's reference
extern int32_t expCurrency; // currency column of the price files, 0..12

// "-" in each text, currency 2.
void ProjTexts_Reset();
