// Display-unit factors and the unit placeholders of localized texts.
#include "support/units.h"

#include "support/prefs.h"
#include "support/textfile.h"

float unit2cm = 1.0f;
float cm2unit = 1.0f;
float unit2m = 1.0f;
float m2unit = 1.0f;
float unit2mq = 1.0f;
float mq2unit = 1.0f;
int32_t unitActive = 0;

void SetActiveUnit(int16_t imperial) {
    const bool on = imperial != 0;
    unitActive = on ? 1 : 0;
    unit2cm = on ? kCmPerInch : 1.0f;
    cm2unit = on ? kInchPerCm : 1.0f;
    unit2m = on ? kMPerFoot : 1.0f;
    m2unit = on ? kFootPerM : 1.0f;
    unit2mq = on ? kSqMPerSqFoot : 1.0f;
    mq2unit = on ? kSqFootPerSqM : 1.0f;
}

void ResetUnits() {
    SetActiveUnit(0);
}

int16_t UnitSystemFromPrefs() {
    char value[kPrefValueSize] = "0";
    GetPrefString("G_unLen", value);
    return ChgVirgola(value) != 0.0f ? 1 : 0;
}

std::string CFStringCorrectUnit(const std::string &text, int16_t imperial) {
    // The placeholders are ASCII, and in UTF-8 an ASCII byte is never part of another character,
    // so the text is edited byte by byte as it stands.
    std::string s = text;
    for (std::size_t i = 0; i + 2 < s.size(); ++i) {
        if (s[i] != '&') continue;
        if (imperial == 0) {
            s[i] = ' ';
        } else if (s[i + 1] == 'm' && s[i + 2] == '2') {
            s.replace(i, 3, "ft2");
        } else if (s[i + 1] == 'c' && s[i + 2] == 'm') {
            s.replace(i, 3, " in");
        } else if (s[i + 1] == 'm' && s[i + 2] == ' ') {
            s.replace(i, 3, " ft");
        }
        i += 2; // the two characters after the '&' are never a placeholder's start
    }
    return s;
}

float ShortLengthTextToCm(const char *text) {
    return ChgVirgola(text) * unit2cm;
}
float LongLengthTextToM(const char *text) {
    return ChgVirgola(text) * unit2m;
}
float AreaTextToMq(const char *text) {
    return ChgVirgola(text) * unit2mq;
}
