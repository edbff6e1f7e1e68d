// Lamp recognition from photometric file texts (see lampchoice.h).
#include "photometry/lampchoice.h"
#include "photometry/sorg.h"

#include "support/colour.h"
#include "support/strings.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cctype>

namespace {

struct FamilyRow {
    const char *keywords[13]; // nullptr-terminated
    int32_t family;
    const char *model;
};

// Tested in this order; the first row with a keyword found decides.
const FamilyRow kFamilies[] = {
    {{"PAR20", "PAR 20"}, 1, "PAR20"},
    {{"PAR30", "PAR 30"}, 1, "PAR30"},
    {{"AR70", "AR 70"}, 1, "AR70"},
    {{"AR111", "AR 111"}, 1, "AR111"},
    {{"QT", "HALOLINE", "HALOLUX", "PLUSLINE", "ALOGENA", "HALOSTAR", "CAPSULINE"}, 1, "QT"},
    {{"QR38", "QR 38"}, 1, "QR38"},
    {{"QR51", "QR 51"}, 1, "QR51"},
    {{"QR111", "QR 111"}, 1, "QR111"},
    {{"QR-CB", "HALOSPOT", "DECOSTAR", "STANDARDLINE"}, 1, "QR-CB"},
    {{"HD"}, 1, "HD"},
    {{"HEG"}, 1, "HEG"},
    // The compact lamps' designations come before the tubes' wattage keywords: "TC-L 36W" holds
    // "L 36" but is a compact lamp, not a T26 tube.
    {{"TC-D", "DULUX"}, 3, "TC-D"},
    {{"TC-L"}, 3, "TC-L"},
    {{"T16", "T 16", "FH", "TL-5"}, 2, "T16"},
    {{"T26", "T 26", "T-26", "LUMILUX", "L18", "L 18", "L36", "L 36", "L58", "L 58", "TLD", "TL-D"},
     2,
     "T26"},
    {{"FL"}, 3, "FL"},
    {{"FC"}, 3, "FC"},
    {{"2D"}, 3, "2D"},
    {{"T-C", "COMPACTA"}, 3, "T-C"},
    {{"HPL"}, 5, "HME"},
    {{"PL"}, 3, "TC-L"},
    {{"TC"}, 3, "TC"},
    {{"T-R", "TLE"}, 3, "T-R"},
    {{"A60", "A 60"}, 4, "A60"},
    {{"A65", "A 65"}, 4, "A65"},
    {{"A80", "A 80"}, 4, "A80"},
    {{"NITRA", "STANDARD"}, 4, "Axx"},
    {{"G150", "OPALINA", "GLOBO"}, 4, "G150"},
    {{"D45", "D 45", "LUXUS", "SFERA"}, 4, "D45"},
    {{"R50", "R 50"}, 4, "R50"},
    {{"R63", "R 63"}, 4, "R63"},
    {{"R80", "R 80"}, 4, "R80"},
    {{"QR122", "QR 122"}, 4, "QR122"},
    {{"MBF"}, 5, "MBF"},
    {{"HME", "HQL"}, 5, "HME"},
    {{"HMR", "HWL", "ML"}, 5, "HMR"},
    {{"MD"}, 5, "MD"},
    {{"QE"}, 5, "QE"},
    {{"SAP-T"}, 6, "HST"},
    {{"SAP-E"}, 6, "HSE"},
    {{"SAP"}, 6, "SAP"},
    {{"HST"}, 6, "HST"},
    {{"ST"}, 6, "ST"},
    {{"HSE"}, 6, "HSE"},
    {{"SE"}, 6, "SE"},
    {{"NAV-T", "DSX", "SD", "SON"}, 6, "HST"},
    {{"NAV-E"}, 6, "HSE"},
    {{"SBP"}, 7, "SBP"},
    {{"JM"}, 8, "JM"},
    {{"HIE", "ME"}, 8, "HIE"},
    {{"HIT", "HQI", "HPI", "MH", "MT"}, 8, "HIT"},
    {{"CDM"}, 8, "CDM"},
};

struct SocketRow {
    const char *keywords[5];
    const char *socket;
};

const SocketRow kSockets[] = {
    {{"E14", "E 14"}, "E14"},
    {{"E27", "E 27"}, "E27"},
    {{"E40", "E 40"}, "E40"},
    {{"B15D", "B 15D"}, "B15d"},
    {{"BY22D", "BY 22D"}, "BY22d"},
    {{"H1-P14,5S", "H1-P 14,5S"}, "H1-P14.5s"},
    {{"R7S"}, "R7s"},
    {{"RX7S-24", "RX 7S-24"}, "Rx7s-24"},
    {{"RX7S", "RX 7S"}, "Rx7s"},
    {{"GY6,35", "GY 6,35", "GY6.35", "GY 6.35"}, "GY6.35"},
    {{"GZ4", "GZ 4"}, "GZ4"},
    {{"GU4", "GU 4"}, "GU4"},
    {{"GU5,3", "GU 5,3", "GU5.3", "GU 5.3"}, "GU5.3"},
    {{"GX5,3", "GX 5,3", "GX5.3", "GX 5.3"}, "GX5.3"},
    {{"G4", "G 4"}, "G4"},
    {{"G53", "G 53"}, "G53"},
    {{"G5", "G 5"}, "G5"},
    {{"G10Q", "G 10Q"}, "G10q"},
    {{"PG12-1", "PG 12-1"}, "PG12-1"},
    {{"PG12-2", "PG 12-2"}, "PG12-2"},
    {{"G12", "G 12"}, "G12"},
    {{"G13", "G 13"}, "G13"},
    {{"G23", "G 23"}, "G23"},
    {{"G24D-1", "G24 D-1"}, "G24d-1"},
    {{"G24D-2", "G24 D-2"}, "G24d-2"},
    {{"G24D-3", "G24 D-3"}, "G24d-3"},
    {{"G24Q-1", "G24 Q-1"}, "G24q-1"},
    {{"G24Q-2", "G24 Q-2"}, "G24q-2"},
    {{"G24Q-3", "G24 Q-3"}, "G24q-3"},
    {{"GR8", "GR 8"}, "GR8"},
    {{"GR10Q", "GR 10Q"}, "GR10q"},
    {{"GX24D-2", "GX 24 D-2"}, "GX24d-2"},
    {{"GX24D-3", "GX 24 D-3"}, "GX24d-3"},
    {{"GX24Q-2", "GX 24 Q-2"}, "GX24q-2"},
    {{"GX24Q-3", "GX 24 Q-3"}, "GX24q-3"},
    {{"GX24Q-4", "GX 24 Q-4"}, "GX24q-4"},
    {{"2G7", "2 G7"}, "2G7"},
    {{"2G10", "2 G10"}, "2G10"},
    {{"2G11", "2 G11"}, "2G11"},
    {{"FC2", "FC 2"}, "Fc2"},
};

struct ColourRow {
    const char *keywords[3];
    int32_t kelvin;
};

const ColourRow kColours[] = {
    {{"WDL", "WW"}, 3000},
    {{"NDL", "NW"}, 4200},
    {{"DDL", "TW"}, 5600},
};

constexpr int32_t kDefaultKelvin = 3000; // blank or unrecognised lamp
constexpr long kMinKelvin = 1000;        // smallest colour temperature read from a text
constexpr long kMaxKelvin = 100000;      // largest colour temperature read from a text

// The colour temperature a number of a lamp text stands for: a figure in kelvin (1000 and
// above), or the three-digit colour code of lamp makers, the colour rendering class followed by
// the colour temperature in hundreds of kelvin ("830" is 3000 K, "865" 6500 K). 0 for a number
// that is neither.
int32_t kelvinOfNumber(long number) {
    if (number >= kMinKelvin && number <= kMaxKelvin) return static_cast<int32_t>(number);
    if (number >= 100 && number <= 999 && number % 100 >= 10) return static_cast<int32_t>(number % 100 * 100);
    return 0;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A colour written inside a lamp text (upper case): a colour code standing alone ("TC-L
// 36W/830", "T5 54W 840") or a temperature followed by K ("LED 3000K"). Wattages ("150W"),
// sockets ("E40") and lamp sizes ("PAR30") are no colour. 0 when the text names none.
int32_t colourNumber(const char *upperText) {
    for (const char *p = upperText; *p; ++p) {
        if (!isDigit(*p) ||
            (p > upperText && (isDigit(p[-1]) || isLetter(p[-1]) || p[-1] == '.' || p[-1] == ',')))
            continue;
        const char *end = p;
        long number = 0;
        while (isDigit(*end) && end - p < 6)
            number = number * 10 + (*end++ - '0');
        if (isDigit(*end)) continue;
        const std::size_t digits = static_cast<std::size_t>(end - p);
        if (digits == 4 && *end == 'K' && !isLetter(end[1])) {
            if (const int32_t k = kelvinOfNumber(number); k != 0) return k;
        } else if (digits == 3 && !isLetter(*end) && *end != '.' && *end != ',' && number / 100 >= 6) {
            // Colour rendering classes 6 to 9 (Ra 60 and above) are the ones lamp codes use.
            if (const int32_t k = kelvinOfNumber(number); k != 0) return k;
        }
    }
    return 0;
}

// Default colour temperature of a lamp family, kelvin.
int32_t familyKelvin(int32_t family) {
    switch (family) {
    case 2:
        return 3500;
    case 3:
        return 3800;
    case 4:
        return 2800;
    case 5:
    case 8:
        return 4200;
    case 6:
        return 2000;
    case 7:
        return 2500;
    default:
        return kDefaultKelvin;
    }
}

// Case-insensitive substring search (keywords are upper case).
bool contains(const char *upperText, const char *keyword) {
    return std::strstr(upperText, keyword) != nullptr;
}

// The text cut to size and in upper case.
void upperCopy(char *dst, const char *src, std::size_t size) {
    CopyTextField(dst, src, size);
    uppercase(dst);
}

void setText(char *field, const char *text) {
    std::size_t n = std::strlen(text);
    if (n > 63) n = 63;
    std::memcpy(field, text, n);
    field[n] = '\0';
}

int32_t colourKeyword(const char *upperText) {
    for (const ColourRow &r : kColours)
        for (const char *const *k = r.keywords; *k; ++k)
            if (contains(upperText, *k)) return r.kelvin;
    return 0;
}

} // namespace

int SorgMgr_ChooseBulb(const char *lampText, const char *secondText, SORG *s) {
    if (!lampText) lampText = "";
    if (!secondText) secondText = "";
    char upper[256];
    upperCopy(upper, lampText, sizeof upper);

    // Colour temperature from the second text's leading number (kelvin, or a colour code such
    // as the "840" of a EULUMDAT colour appearance), else from colour keywords, else from a colour
    // written in the lamp text itself. A number beyond any colour temperature (a damaged text)
    // gives none rather than a wrapped value.
    int32_t kelvin = kelvinOfNumber(std::strtol(secondText, nullptr, 10));
    if (kelvin == 0 && secondText[0]) {
        char second[256];
        upperCopy(second, secondText, sizeof second);
        kelvin = colourKeyword(second);
    }
    if (kelvin == 0 && upper[0]) kelvin = colourKeyword(upper);
    if (kelvin == 0 && upper[0]) kelvin = colourNumber(upper);

    setText(s->Lplug, "-");
    setText(s->Lmodel, "-");
    s->Lspet = 11;

    if (upper[0] == '\0' || upper[0] == ' ') {
        Sorg_SetLampKelvin(s, kDefaultKelvin);
        return 0;
    }

    for (const FamilyRow &r : kFamilies) {
        bool found = false;
        for (const char *const *k = r.keywords; *k && !found; ++k)
            found = contains(upper, *k);
        if (found) {
            s->Lspet = r.family;
            setText(s->Lmodel, r.model);
            break;
        }
    }
    Sorg_SetLampKelvin(s, kelvin != 0 ? kelvin : familyKelvin(s->Lspet));

    for (const SocketRow &r : kSockets) {
        bool found = false;
        for (const char *const *k = r.keywords; *k && !found; ++k)
            found = contains(upper, *k);
        if (found) {
            setText(s->Lplug, r.socket);
            break;
        }
    }
    return 1;
}
