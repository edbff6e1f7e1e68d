#include "photometry/ieswrite.h"

#include "elementi/objects.h"
#include "elementi/sources.h"
#include "input/selection.h"
#include "photometry/lampchoice.h"
#include "photometry/photconv.h"
#include "photometry/photscan.h"
#include "results/cellaccess.h"
#include "support/savefile.h"
#include "support/strings.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

// value right-aligned in width characters, '.' as the decimal point whatever the locale. A value
// that is not finite (a damaged size or power in the record) is written as 0, so that every number
// line stays readable.
void IES_AppendFixed(std::string *out, double value, int decimals, std::size_t width) {
    if (!std::isfinite(value)) value = 0.0;
    const std::string s = FormatFixed(value + 0.0, decimals); // + 0.0: no "-0.0"
    if (s.size() < width) out->append(width - s.size(), ' ');
    *out += s;
}

void IES_AppendNumber(std::string *out, double value, int decimals, std::size_t width, float scale) {
    // The float the record holds (times scale) and the one a reader gets from a text: the text
    // read as a number, then as a float, then times the scale in floats, as the readers take it.
    const float target = static_cast<float>(std::fabs(value) * scale);
    const auto readsBack = [&](const std::string &text) {
        double v = 0;
        return PhotScan_Number(text, &v) && std::fabs(static_cast<float>(v) * scale) == target;
    };
    // Some floats no float times the scale gives (25.908 cm: no float near 0.25908 times 100 in
    // floats is 25.908): then the text that names the value itself, read and scaled exactly
    // ("0.25908"), which such a reader takes to within the float's last digit.
    const auto namesValue = [&](const std::string &text) {
        double v = 0;
        return PhotScan_Number(text, &v) && static_cast<float>(std::fabs(v) * scale) == target;
    };
    // The fewest decimals from `decimals` on that give a text `good` takes ("" when none does).
    const auto fewest = [&](const auto &good) {
        for (int d = decimals; d <= kIesMostDecimals && std::isfinite(value); ++d)
            if (const std::string text = FormatFixed(value + 0.0, d); good(text)) return text;
        return std::string();
    };
    std::string text = fewest(readsBack);
    if (text.empty()) text = fewest(namesValue);
    if (text.empty()) text = FormatFixed(std::isfinite(value) ? value + 0.0 : 0.0, decimals);
    if (text.size() < width) out->append(width - text.size(), ' ');
    *out += text;
}

namespace {
// The plain letter or sign of each Mac OS Roman character from 0x80 on, for a file that must hold
// ASCII only: accented letters lose their accent, ligatures keep their first letter, signs take the
// nearest ASCII sign, and what has none becomes '?'.
constexpr char kMacRomanPlain[129] = "AACENOUaaaaaaceeeeiiiinooooouuuu"    // 0x80-0x9F
                                     "+dcLS-PsRCT'\"#AO8+<>-udSPpSaoOao"   // 0xA0-0xBF
                                     "?d-Vf~D<>. AAOOo--\"\"''/?yY/E<>ff"  // 0xC0-0xDF
                                     "+.,\"%AEAEEIIIIOO?OUUUi^~-?.?,\"??"; // 0xE0-0xFF
static_assert(sizeof kMacRomanPlain == 129);
} // namespace

// A text field of a luminaire record (64 bytes, perhaps not terminated) as plain ASCII: the Mac
// characters that have a plain form are replaced (the degree sign by "deg" also in a name that
// fills its field: the text is spelt out in a buffer with room for every replacement), the other
// characters beyond ASCII take their plain letter or sign, and control characters become blanks
// so that a name never breaks a line of the file.
std::string IES_AsciiField(const char *field) {
    constexpr std::size_t kField = 64;
    constexpr std::size_t kLongestReplacement = 3; // "deg", "..."
    char buf[kField * kLongestReplacement];
    std::size_t n = 0;
    while (n + 1 < kField && field[n] != 0) {
        buf[n] = field[n];
        ++n;
    }
    buf[n] = 0;
    ctraslate2ASCII(buf, sizeof buf);
    std::string s(buf);
    for (char &c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || u == 127)
            c = ' ';
        else if (u >= 0x80)
            c = kMacRomanPlain[u - 0x80];
    }
    return s;
}

IesNameParts IES_NameParts(const SORG *s) {
    const std::string name = IES_AsciiField(s->model);
    std::vector<std::string> parts;
    for (std::size_t from = 0;;) {
        const std::size_t at = name.find(" - ", from);
        parts.push_back(name.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + 3;
    }
    // The lamp text ends the name when the import named the luminaires with it; in a name that
    // fills its field it may have been cut short with the name.
    const std::string lamp = IES_AsciiField(s->Lmodel);
    const bool full = strnlen(s->model, sizeof s->model) + 1 >= sizeof s->model;
    // A name that is the lamp text alone (a file that named nothing but its lamp) is the lamp.
    if (!parts.back().empty() && (parts.size() > 1 || parts.back() == lamp) &&
        (parts.back() == lamp || (full && lamp.rfind(parts.back(), 0) == 0)))
        parts.pop_back();
    IesNameParts out;
    std::size_t first = 0;
    if (parts.size() >= 2) out.maker = parts[first++];
    if (parts.size() >= 3) out.number = parts[first++];
    for (std::size_t i = first; i < parts.size(); ++i)
        out.label += (i > first ? " - " : "") + parts[i];
    return out;
}

namespace {

// The keywords LM-63-1995 defines; any other is a user keyword there, which begins with '_'.
constexpr const char *kKeywords1995[] = {
    "TEST",       "DATE",     "MANUFAC", "LUMCAT", "LUMINAIRE", "LAMPCAT",      "LAMP",      "BALLAST",
    "BALLASTCAT", "MAINTCAT", "OTHER",   "SEARCH", "MORE",      "DISTRIBUTION", "FLASHAREA", "COLORCONSTANT"};

bool known1995(const std::string &keyword) {
    for (const char *k : kKeywords1995)
        if (keyword == k) return true;
    return false;
}

// The remarks the writer puts under the number lines' keywords, explaining their values.
constexpr const char *kRemarkLamps =
    "lamps lm/lamp - cand.mult. - V.ang. - H.ang. - ph.type - units - width - length - height";
constexpr const char *kRemarkBallast = "ballast factor - future use - input watts";

// One of those remarks, as this program writes them (under [_REM], formerly [rem]), or one of its
// lamp keywords: a file written from a file this program wrote gets them once, from the writer.
bool ownRemark(const IesKeyword &k) {
    return ((k.keyword == "_REM" || k.keyword == "REM") &&
            (k.value == kRemarkLamps || k.value == kRemarkBallast)) ||
           k.keyword == kIesLampWattsKeyword || k.keyword == kIesLampKelvinKeyword;
}

bool hasKeyword(const std::vector<IesKeyword> &keywords, const char *keyword) {
    for (const IesKeyword &k : keywords)
        if (k.keyword == keyword) return true;
    return false;
}

// "[KEYWORD]" padded to the column the values start in, then the value.
std::string keywordLine(const std::string &keyword, const std::string &value) {
    std::string line = "[" + keyword + "]";
    line.append(line.size() < 12 ? 12 - line.size() : 1, ' ');
    line += value;
    return line + "\r\n";
}

} // namespace

std::string IES_KeywordLines(const std::vector<IesKeyword> &keywords) {
    std::string t;
    if (!hasKeyword(keywords, "TEST")) t += keywordLine("TEST", "Quorvel");
    if (!hasKeyword(keywords, "MANUFAC")) t += keywordLine("MANUFAC", "");
    // A keyword or value never breaks its line, and a keyword never closes its brackets early.
    const auto plain = [](std::string text, bool keyword) {
        for (char &c : text)
            if (static_cast<unsigned char>(c) < 32 || c == 127 || (keyword && c == ']')) c = ' ';
        return text;
    };
    for (const IesKeyword &k : keywords) {
        if (ownRemark(k)) continue;
        std::string keyword = plain(k.keyword, true);
        if (!known1995(keyword) && keyword.rfind('_', 0) != 0) keyword = "_" + keyword;
        t += keywordLine(keyword, plain(k.value, false));
    }
    return t;
}

IesOpening IES_OpeningOf(const SORG *s) {
    // The reader turns the file's width W, length L and height H (metres) into the record's sizes
    // by their signs; each size the import gives is written in the one form that reads back to it:
    //   W > 0, L > 0           x = L, y = W, z = H (a box; a negative H kept)
    //   W < 0, L != 0, H <= 0  x = L, y = -W, z = -H (x < 0: an ellipse |x| by y, an ellipsoid)
    //   W < 0, L != 0, H > 0   x = 0, y = W, z = H (an upright cylinder on a round base)
    //   W > 0, L < 0, H > 0    x = L, y = 0, z = H (the same, the round base given by x)
    //   W = 0, L != 0          x = L, y = z = -H (a cylinder along x; H = 0: a round opening)
    //   W > 0, L = 0           x = z = -H, y = W (a cylinder along y)
    // A size of the same shape that no import gives (the width and depth switched in the
    // catalogue) is written as the size of that shape the import gives.
    constexpr double m = 0.01; // metres per cm
    const double x = s->lsizeX, y = s->lsizeY, z = s->lsizeZ;
    const double ax = std::fabs(x), ay = std::fabs(y), az = std::fabs(z);
    if (z < 0) {
        if (y == z && x != 0) return {0.0, x * m, az * m};
        if (x == z && y != 0) return {ay * m, 0.0, az * m};
        return {ay * m, ax * m, x > 0 && y > 0 ? z * m : az * m};
    }
    if (x < 0 || y < 0) {
        // A round section: an ellipse (with a height an ellipsoid) when both diameters are given,
        // else a circle of the negative one (with a height a cylinder standing on it).
        if (x != 0 && y != 0) return {-ay * m, -ax * m, -az * m};
        const double round = x < 0 ? ax : ay;
        if (z > 0) return {x < 0 ? round * m : -round * m, -round * m, z * m};
        return {0.0, -round * m, 0.0};
    }
    return {y * m, x * m, z * m};
}

std::string IES_OwnLampLines(const SORG *s) {
    std::string t;
    // The lamp power the input watts (written as the record holds them, with a ballast factor of
    // 1) give back.
    const double lamps = s->Lnum > 0 ? s->Lnum : 1;
    const double given = double(s->Ewtot) / lamps;
    if (std::isfinite(s->Ewatt) && s->Ewatt >= 0 && std::fabs(given - s->Ewatt) > 0.005)
        t += keywordLine(kIesLampWattsKeyword, FormatGeneral(s->Ewatt, 7));
    // The colour temperature the lamp text gives back.
    if (s->Ltcol >= kSorgKelvinLowest && s->Ltcol <= kSorgKelvinHighest) {
        SORG lamp{};
        SorgMgr_ChooseBulb(IES_AsciiField(s->Lmodel).c_str(), "-", &lamp);
        if (lamp.Ltcol != s->Ltcol) t += keywordLine(kIesLampKelvinKeyword, std::to_string(s->Ltcol));
    }
    return t;
}

// Lines 1 to 12: the keywords, TILT=NONE and the two number lines.
std::string IES_Header(const SORG *s, int nV, int nH, const std::vector<IesKeyword> *keywords) {
    std::string t;
    auto line = [&t](const std::string &text) {
        t += text;
        t += "\r\n";
    };
    line("IESNA:LM-63-1995");
    if (keywords && !keywords->empty()) {
        t += IES_KeywordLines(*keywords);
    } else {
        line("[TEST]      Quorvel");
        // The maker, catalogue number and name as the name holds them, so that the file read back
        // builds the same name.
        const IesNameParts name = IES_NameParts(s);
        line("[MANUFAC]   " + name.maker);
        line("[LUMCAT]    " + name.number);
        line("[LUMINAIRE] " + name.label);
        line("[LAMPCAT]   ");
        // The lamp text alone, as the record keeps the one its file gave: read back, it is the
        // same lamp text and the same last part of the name. A record without one holds "-",
        // which is no lamp text: the keyword stays empty, so that nothing is added to the name.
        std::string lamp = IES_AsciiField(s->Lmodel);
        if (TrimBlanks(lamp) == "-") lamp.clear();
        line("[LAMP]      " + lamp);
        // A reader joins the parts it finds with " - ", blanks cut from each, and cuts the whole
        // as a record keeps it; where that is not the name, the whole name follows under the
        // program's own keyword.
        std::string joined;
        for (const std::string &part : {name.maker, name.number, name.label, lamp})
            if (const std::string p(TrimBlanks(part)); !p.empty())
                joined += (joined.empty() ? "" : " - ") + p;
        const std::string model = IES_AsciiField(s->model);
        const std::string whole(TrimBlanks(model));
        if (PhotConv_KeptName(joined) != PhotConv_KeptName(model) && !whole.empty())
            t += keywordLine(kIesNameKeyword, whole);
    }
    t += IES_OwnLampLines(s);
    // Remarks under a user keyword (which the standard starts with '_'), so that strict readers take them.
    line(std::string("[_REM]  ") + kRemarkLamps);
    line(std::string("[_REM]  ") + kRemarkBallast);
    line("TILT=NONE");
    // The candela values are per 1000 lamp lumens of all the lamps together, so the multiplier is
    // the flux of all of them in kilolumens. Both are written with the digits that give the
    // record's figures back, so that the lamps' flux and the multiplier agree.
    IES_AppendFixed(&t, s->Lnum, 0, 6);
    t += ' ';
    IES_AppendNumber(&t, s->lumen, 1, 6);
    t += ' ';
    IES_AppendNumber(&t, static_cast<float>(static_cast<double>(s->Lnum) * 0.001 * s->lumen), 4, 6);
    t += "    " + std::to_string(nV) + "     " + std::to_string(nH) + "      1      2 ";
    // The luminous opening's width, length and height in metres, signed for a round one: to the
    // millimetre, or as finely as the record's size in centimetres needs.
    const IesOpening opening = IES_OpeningOf(s);
    IES_AppendNumber(&t, opening.width, 3, 6, kCmPerMetre);
    t += ' ';
    IES_AppendNumber(&t, opening.length, 3, 6, kCmPerMetre);
    t += ' ';
    IES_AppendNumber(&t, opening.height, 3, 6, kCmPerMetre);
    t += "\r\n";
    t += "   1.0    1.0 ";
    IES_AppendNumber(&t, s->Ewtot, 1, 6);
    t += "\r\n";
    return t;
}

namespace {

constexpr const char *kEol = "\r\n";
constexpr int kPerLine = 16;           // values per line of the angle and goniometer blocks
constexpr std::size_t kCandLine = 100; // a luminaire-mode candela line ends once longer than this
constexpr int kMaxPlanes = 36;         // measuring objects the goniometer mode takes

// A block of count values, each formatted by put and followed by a blank, 16 to a line, with a line
// end after the block's last value too (so a block of a multiple of 16 ends with an empty line).
template <class Put> void appendBlock(std::string *t, int count, Put put) {
    for (int i = 0; i < count; ++i) {
        put(i);
        *t += ' ';
        if ((i + 1) % kPerLine == 0) *t += kEol;
    }
    *t += kEol;
}

bool lampsPossible(const SORG *s, std::string *error) {
    if (!Sorg_LampCountPossible(s->Lnum) ||
        !Sorg_LampFluxPossible(static_cast<double>(s->Lnum) * static_cast<double>(s->lumen))) {
        *error = "the luminaire's lamp count or lamp flux is not possible";
        return false;
    }
    return true;
}

} // namespace

bool IES_LuminaireText(const SORG *s, std::string *text, std::string *error,
                       const std::vector<IesKeyword> *keywords) {
    std::string why;
    if (!Sorg_CheckPhotometry(s, &why)) {
        *error = "the luminaire cannot be written: " + why;
        return false;
    }
    std::string t = IES_Header(s, kCandGammas, kIesPlanesWritten, keywords);
    appendBlock(&t, kCandGammas, [&](int i) { IES_AppendFixed(&t, i, 0, 6); });
    appendBlock(&t, kIesPlanesWritten, [&](int i) { IES_AppendFixed(&t, 10 * i, 0, 6); });
    IES_AppendCandelaRows(&t, s, false);
    *text = std::move(t);
    return true;
}

void IES_AppendCandelaRows(std::string *t, const SORG *s, bool trimBlank) {
    const auto endLine = [t, trimBlank] {
        if (trimBlank) t->pop_back();
        *t += kEol;
    };
    for (int c = 0; c < kIesPlanesWritten; ++c) {
        const float *row = Sorg_Row(s, c % kCandPlanes); // the set closes at 360 with plane 0
        std::size_t lineStart = t->size();
        for (int g = 0; g < kCandGammas; ++g) {
            *t += FormatFixed(row[g] + 0.0, 1);
            *t += "  ";
            if (t->size() - lineStart > kCandLine) {
                endLine();
                lineStart = t->size();
            }
        }
        if (t->size() > lineStart) endLine();
    }
}

bool IES_GoniometerText(const SORG *source, std::string *text, std::string *error) {
    if (!lampsPossible(source, error)) return false;
    if (FaceMaskDim < 0) {
        *error = "there are no calculated results";
        return false;
    }
    // Every plane must have as many values as the vertical angles the number line declares.
    int nH = 0, nV = 0;
    for (int32_t o = 1; o <= NObjt; ++o) {
        const OBJT &ob = Objt[o];
        if (ob.type != kObjtMeasuring) continue;
        if (nH == 0) nV = ob.nxy;
        ++nH;
        if (ob.nxy != nV) {
            *error = "the measuring objects have different numbers of mini-faces (" + std::to_string(nV) +
                     " and " + std::to_string(ob.nxy) + ")";
            return false;
        }
    }
    if (nH < 1 || nH > kMaxPlanes) {
        *error = "the model must hold 1 to 36 measuring objects (it holds " + std::to_string(nH) + ")";
        return false;
    }
    if (nV < 2) {
        *error = "a measuring object needs at least 2 mini-faces (it has " + std::to_string(nV) + ")";
        return false;
    }
    const double m = nH == kMaxPlanes ? 98.9951 : 10.0;
    const double flux = static_cast<double>(source->Lnum) * 0.001 * static_cast<double>(source->lumen);

    // More than one plane is a full set of horizontal angles, which closes at 360 with the first
    // plane again; one plane stands for every horizontal angle alike.
    const int written = nH > 1 ? nH + 1 : 1;
    std::string t = IES_Header(source, nV, written);
    appendBlock(&t, nV, [&](int i) { IES_AppendFixed(&t, i * 180.0 / (nV - 1), 1, 6); });
    appendBlock(&t, written, [&](int i) { IES_AppendFixed(&t, i * 360.0 / nH, 1, 6); });
    std::string first;
    for (int32_t o = 1; o <= NObjt; ++o) {
        const OBJT &ob = Objt[o];
        if (ob.type != kObjtMeasuring) continue;
        if (ob.mini < 1 || static_cast<int64_t>(ob.mini) + nV - 1 > NMini) {
            *error = "measuring object " + std::to_string(o) + " has no mini-faces in the results";
            return false;
        }
        std::string plane;
        bool ok = true;
        appendBlock(&plane, nV, [&](int j) {
            const int64_t cell = static_cast<int64_t>(FaceMaskDim) + ob.mini + j;
            float v = 0.0f;
            if (LuxIndexValid(cell)) {
                const float L = Luminance(LuxTotal(static_cast<std::size_t>(cell)));
                v = static_cast<float>(m * L / flux);
            }
            if (!LuxIndexValid(cell) || !std::isfinite(v)) ok = false;
            IES_AppendFixed(&plane, v, 2, 6);
        });
        if (!ok) {
            *error = "the results of measuring object " + std::to_string(o) + " are missing or not finite";
            return false;
        }
        t += plane;
        if (first.empty()) first = plane;
    }
    if (written > nH) t += first;
    *text = std::move(t);
    return true;
}

OSErr IES_WriteText(const std::string &path, const std::string &text, std::string *error) {
    const OSErr status = SaveFile_WriteBytes(path, text.data(), text.size());
    if (status != noErr) *error = SaveFile_CauseEnglish(status);
    return status;
}

OSErr IES_Export(const std::string &path, std::string *error) {
    std::string text;
    bool ok;
    if (actS.size() > 1 && actS[0] > 0) {
        const int32_t i = actS[1];
        if (i < 1 || i > NSorg) {
            *error = "the selected luminaire does not exist";
            return paramErr;
        }
        ok = IES_LuminaireText(&Sorg[i], &text, error);
    } else {
        // The measuring objects' values are normalised by the flux of luminaire 1.
        if (NSorg < 1) {
            *error = "the project has no luminaire to give the lamp flux";
            return paramErr;
        }
        ok = IES_GoniometerText(&Sorg[1], &text, error);
    }
    if (!ok) return paramErr;
    return IES_WriteText(path, text, error);
}
