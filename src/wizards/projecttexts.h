// The project's descriptive texts: designer, customer and reference, edited by the road, area and
// CIE wizards, stored with the project and printed by the report.
#pragma once

#include <cstddef>

inline constexpr std::size_t kProjectTextSize = 256;

extern char Agent[kProjectTextSize];     // the project's designer, zero-terminated (Mac OS Roman)
extern char Customer[kProjectTextSize];  // the project's customer
extern char Reference[kProjectTextSize]; // the project's reference

// The designer empty, "-" in the customer and the reference.
void ProjectTexts_Reset();

// Stores a typed text into one of the three (at most kProjectTextSize - 1 bytes, the rest
// cleared).
void ProjectTexts_Set(char *text, const char *value);
