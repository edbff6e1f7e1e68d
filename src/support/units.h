// Display units. The model is held in centimetres (metres in derived quantities, square metres for
// areas); the user sees and types either metric units (cm, m, m2) or imperial ones (inch, foot,
// square foot). Dialogs, reports and exports multiply by the six factors below, which only
// SetActiveUnit writes. Localized texts write their unit names as placeholders: "&cm" (short
// length), "&m " (long length, followed by a blank) and "&m2" (area).
#pragma once

#include <cstdint>
#include <string>

// Imperial lengths and areas in metric units: the inch, foot and square foot are exact by
// definition; their reciprocals are the nearest float values.
inline constexpr float kCmPerInch = 2.54f;
inline constexpr float kInchPerCm = 0.3937008f;
inline constexpr float kMPerFoot = 0.3048f;
inline constexpr float kFootPerM = 3.2808399f;
inline constexpr float kSqMPerSqFoot = 0.09290304f;
inline constexpr float kSqFootPerSqM = 10.76391f;

extern float unit2cm; // shown short length -> centimetres
extern float cm2unit; // centimetres -> shown short length
extern float unit2m;  // shown long length -> metres
extern float m2unit;  // metres -> shown long length
extern float unit2mq; // shown area -> square metres
extern float mq2unit; // square metres -> shown area

// The unit system in use: 0 metric, 1 imperial (set by SetActiveUnit).
extern int32_t unitActive;

// Imperial display when imperial is non-zero, else metric (every factor exactly 1).
void SetActiveUnit(int16_t imperial);
// Metric display; for tests and a new session.
void ResetUnits();

// The unit system saved in the preferences ("G_unLen": 0 metric, 1 imperial); 0 when the setting
// is missing. Start-up stores it and passes it to SetActiveUnit.
int16_t UnitSystemFromPrefs();

// The text with its unit placeholders written out: imperial "&cm" -> " in", "&m " -> " ft",
// "&m2" -> "ft2" (other '&' pairs unchanged); metric: every '&' becomes a blank. A '&' in one of
// the last two places is left as it is. The text is UTF-8 and is kept whole (no length limit).
std::string CFStringCorrectUnit(const std::string &text, int16_t imperial);

// Typed values in the shown units (a decimal comma accepted) into the model's units.
float ShortLengthTextToCm(const char *text);
float LongLengthTextToM(const char *text);
float AreaTextToMq(const char *text);
