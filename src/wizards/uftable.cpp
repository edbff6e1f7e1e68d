// The utilisation-factor table file.
#include "wizards/uftable.h"

#include "platform/localized.h"
#include "support/savefile.h"
#include "support/strings.h"
#include "support/unicode.h"

#include <cstring>

namespace {

// A label of the strings tables in the program's text encoding, at most 255 bytes.
std::string label(const char *key) {
    std::string s = Utf8ToMacRoman(platform::localizedString(key));
    if (s.size() > 255) s.resize(255);
    return s;
}

void reflectanceLine(std::string &out, const char *key, const float *set) {
    out += label(key);
    for (int i = 0; i < kReflectanceSets; ++i)
        out += "\t" + FormatFixed(100.0 * set[i], 0);
    out += "\r";
}

} // namespace

std::string CIE_TableText(const SORG &s, PhotometricSummary *p) {
    Sorg_CalcData(&s, p);
    std::string out = label("CIEapparec");
    out.append(s.model, strnlen(s.model, sizeof s.model));
    out += "\r";
    reflectanceLine(out, "CIErifsoff", Cr);
    reflectanceLine(out, "CIErifpare", Wr);
    reflectanceLine(out, "CIErifpavi", Fr);
    out += label("CIEindista");
    for (int r = 0; r < kRoomIndexes; ++r) {
        out += FormatFixed(rI[r], 2) + "\t";
        for (int i = 0; i < kReflectanceSets; ++i)
            out += std::to_string(p->uf[r][i]) + "\t";
        out += "\r";
    }
    return out;
}

OSErr CIE_TableWrite(const std::string &path, const SORG &s, PhotometricSummary *p) {
    const std::string text = CIE_TableText(s, p);
    return SaveFile_WriteBytes(path, text.data(), text.size());
}
