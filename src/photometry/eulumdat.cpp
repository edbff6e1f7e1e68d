// The EULUMDAT reader (see eulumdat.h).
#include "photometry/eulumdat.h"

#include "photometry/photalert.h"
#include "photometry/photscan.h"
#include "photometry/sorg.h"
#include "support/strings.h"
#include "support/unicode.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

EulumdatRecord EDData;
char fileName[256];
BulbChooser SorgMgr_BulbChooser;

namespace {

constexpr int kLineSize = 256;
// Characters the format gives its text fields.
constexpr std::size_t kEdTextChars = 78;     // company, report, luminaire name and number, date
constexpr std::size_t kEdLampTypeChars = 24; // a lamp set's lamp type
constexpr std::size_t kEdColourChars = 16;   // its colour appearance
constexpr std::size_t kEdRenderingChars = 6; // its colour rendering
constexpr float kAngleTolerance = 1e-3f;     // degrees

void trimRight(char *s) {
    s[TrimTrailingBlanks(s).size()] = '\0';
}

constexpr const char *kNotValid = "Not a valid EULUMDAT file";

// A value that breaks its check fails the read; the alert is shown only when the reader's alert
// flag asks for alerts, so that a folder import passes over such a file silently and lists it.
[[noreturn]] void invalid(int alert, const std::string &what, int line) {
    PhotAlert_Fail("SMErr6", kNotValid, ReadError::AtLine(fileName, std::size_t(line), what), alert != 0);
    PhotAlert_Throw();
}

// Reads line n of the file, failing the read at the end of the file.
struct Lines {
    Lines(PhotText *text, int alertFlag, int lineNumber = 0) : in(text), alert(alertFlag), n(lineNumber) {}
    PhotText *in;
    int alert;
    int n;
    char buf[kLineSize] = {};
    const char *next() {
        ++n;
        if (!ED_GetLine(buf, in, alert)) {
            if (PhotLastAlert.key == "SMErr6") PhotAlert_SetLine(std::size_t(n));
            PhotAlert_Throw();
        }
        return buf;
    }
    // A text line: an empty line is an empty text (not the "0" of a number line).
    const char *text() {
        const std::size_t mark = in->pos;
        const char *line = next();
        char raw[kLineSize];
        const std::size_t save = in->pos;
        in->pos = mark;
        // The same line again, as written: next() has just read it, so it is there.
        if (PhotText_Line(in, raw, 255) != noErr) raw[0] = '\0';
        in->pos = save;
        cutSpaces(raw);
        // A line of blanks, tabs or other control characters alone holds no text either.
        const bool none = std::all_of(raw, raw + std::strlen(raw), [](char c) {
            return static_cast<unsigned char>(c) <= ' ' || c == 127;
        });
        return none ? "" : line;
    }
    // A number line: the whole line is one number (a decimal comma allowed). An empty line, a
    // word, "nan" or a number with anything after it is refused with its line, rather than read
    // as 0 or as its leading digits.
    double number() {
        const std::size_t mark = in->pos;
        const char *line = next();
        if (blankSince(mark)) invalid(alert, "empty line where a number belongs", n);
        double v = 0;
        if (!PhotScan_Line(line, &v)) {
            if (PhotScan_Line(line, &v, std::numeric_limits<double>::max()))
                invalid(alert,
                        PhotMsg({"number out of range: ", std::string_view(line).substr(0, 20), " (at most ",
                                 PhotNum(kPhotMaxMagnitude), " in size)"}),
                        n);
            invalid(alert, PhotMsg({"\"", std::string_view(line).substr(0, 20), "\" is not a number"}), n);
        }
        return v;
    }
    // True when the line just read (from mark) held nothing but blanks, quotes and its line end:
    // the line reader gives such a line as "0".
    bool blankSince(std::size_t mark) const {
        for (std::size_t i = mark; i < in->pos && i < in->data.size(); ++i) {
            const char c = in->data[i];
            if (c != ' ' && c != '\t' && c != '"' && c != '\r' && c != '\n') return false;
        }
        return true;
    }
    // A count or an indicator: a whole number, never its leading digits ("37.9" or "37,9" is
    // refused, not read as 37). field names it in the message.
    int32_t integer(const char *field) {
        const double v = number();
        if (v != std::trunc(v))
            invalid(alert, PhotMsg({field, " ", PhotNum(v), " is not a whole number"}), n);
        if (v < -2147483647.0 || v > 2147483647.0)
            invalid(alert, PhotMsg({field, " ", PhotNum(v), " out of range"}), n);
        return static_cast<int32_t>(v);
    }
};

void checkAngles(int alert, const std::vector<float> &a, float lo, float hi, const char *what, int line) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] < lo - kAngleTolerance || a[i] > hi + kAngleTolerance)
            invalid(alert, PhotMsg({what, " angle ", PhotNum(a[i]), " out of range"}), line);
        if (i > 0 && a[i] < a[i - 1]) invalid(alert, PhotMsg({what, " angles not in ascending order"}), line);
    }
}

// Lines from pos up to the last one that holds something (an empty line inside reads as a value
// 0; blank lines at the end of the file are no values). A CR LF pair ends one line.
int64_t valueLinesFrom(const PhotText &t, std::size_t pos) {
    int64_t lines = 0, upToContent = 0;
    bool content = false;
    const std::size_t n = t.data.size();
    for (std::size_t i = pos; i < n; ++i) {
        const char c = t.data[i];
        if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < n && t.data[i + 1] == '\n') ++i;
            ++lines;
            if (content) upToContent = lines;
            content = false;
        } else if (c != ' ' && c != '\t') {
            content = true;
        }
    }
    return content ? lines + 1 : upToContent;
}

} // namespace

void ED_Reset() {
    ED_Flush(&EDData);
    EDData = EulumdatRecord{};
    fileName[0] = '\0';
    SorgMgr_BulbChooser = nullptr;
}

void ED_Flush(EulumdatRecord *rec) {
    rec->company[0] = rec->reportNumber[0] = rec->lumName[0] = rec->lumNumber[0] = '\0';
    rec->filePath[0] = rec->dateUser[0] = '\0';
    rec->sets = {};
    rec->cAngles = {};
    rec->gAngles = {};
    rec->intens = {};
    rec->nSets = 0;
}

void ED_AllocErr(int flag) {
    ED_Flush(&EDData);
    if (flag)
        PhotAlert_Set("SMErr1", "Not enough memory to read the photometric file.", 1);
    else
        PhotAlert_Set("SMErr6", PhotMsg({"'", fileName, "' is not a valid EULUMDAT file."}), 1);
}

char *ED_GetLine(char *buf, PhotText *in, int alert) {
    // Every line of the file has its place, so none is passed over (a name may begin with a
    // Latin-1 letter); a line longer than 254 characters continues as the next line.
    if (PhotText_Line(in, buf, 255) != noErr) {
        PhotAlert_Fail("SMErr6", kNotValid, ReadError::InFile(fileName, "the file ends too early"),
                       alert != 0);
        return nullptr;
    }
    cutSpaces(buf);
    if (buf[0] == '\0') std::strcpy(buf, "0");
    return buf;
}

namespace {

// ---- the steps of the EULUMDAT reader -----------------------------------------------------------

// Lines 1 to 7: the company, the type and symmetry indicators, the C-plane and gamma counts and
// their distances, each checked on its line.
void readIndicators(Lines &L, EulumdatRecord *rec) {
    CopyTextField(rec->company, L.text(), kEdTextChars + 1);
    ForeignTextToMacRoman(rec->company, sizeof rec->company);
    rec->Ityp = L.integer("type indicator");
    if (rec->Ityp < 1 || rec->Ityp > 3)
        invalid(L.alert, PhotMsg({"type indicator ", PhotNum(rec->Ityp)}), L.n);
    rec->Isym = L.integer("symmetry indicator");
    if (rec->Isym < 0 || rec->Isym > 4)
        invalid(L.alert, PhotMsg({"symmetry indicator ", PhotNum(rec->Isym)}), L.n);
    rec->Mc = L.integer("C-plane count");
    if (rec->Mc < 1 || rec->Mc > kEdMaxAngles)
        invalid(L.alert, PhotMsg({"C-plane count ", PhotNum(rec->Mc)}), L.n);
    rec->Dc = static_cast<float>(L.number());
    if (rec->Dc < 0) invalid(L.alert, "negative C-plane distance", L.n);
    rec->Ng = L.integer("gamma angle count");
    // A plane needs two gamma angles at least.
    if (rec->Ng < 2 || rec->Ng > kEdMaxAngles)
        invalid(L.alert, PhotMsg({"gamma angle count ", PhotNum(rec->Ng)}), L.n);
    rec->Dg = static_cast<float>(L.number());
    if (rec->Dg < 0) invalid(L.alert, "negative gamma distance", L.n);
}

// Lines 8 to 12 are texts; a missing one does not by itself fail the read.
void readTexts(Lines &L, PhotText *t, EulumdatRecord *rec, const char *path) {
    const int silent = 0;
    Lines T{t, silent, L.n};
    char *texts[] = {rec->reportNumber, rec->lumName, rec->lumNumber, nullptr, rec->dateUser};
    for (char *dst : texts) {
        const char *line = T.text();
        if (dst) CopyTextField(dst, line, kEdTextChars + 1);
    }
    L.n = T.n;
    trimRight(rec->reportNumber);
    trimRight(rec->dateUser);
    ForeignTextToMacRoman(rec->lumName, sizeof rec->lumName);
    ForeignTextToMacRoman(rec->lumNumber, sizeof rec->lumNumber);
    CopyTextField(rec->filePath, path, sizeof rec->filePath);
}

// Lines 13 to 26: the dimensions, the flux fractions, the conversion factor, the tilt and the
// lamp set count.
void readDimensions(Lines &L, EulumdatRecord *rec) {
    rec->lumLength = static_cast<float>(L.number());
    rec->lumWidth = static_cast<float>(L.number());
    rec->lumHeight = static_cast<float>(L.number());
    rec->areaLength = static_cast<float>(L.number());
    rec->areaWidth = static_cast<float>(L.number());
    for (float &h : rec->areaHeight)
        h = static_cast<float>(L.number());
    rec->downward = static_cast<float>(L.number());
    if (rec->downward < 0) invalid(L.alert, "negative downward flux fraction", L.n);
    rec->lor = static_cast<float>(L.number());
    // Every intensity is multiplied by it: 0 or a negative factor would turn the luminaire's light
    // into none or into a negative amount, so it is refused rather than taken as 1.
    rec->convFactor = static_cast<float>(L.number());
    if (!(rec->convFactor > 0))
        invalid(L.alert,
                PhotMsg({"conversion factor ", PhotNumF(rec->convFactor), " out of range (above 0)"}), L.n);
    rec->tilt = static_cast<float>(L.number());
    rec->nSets = L.integer("lamp set count");
    if (rec->nSets < 0 || rec->nSets > kEdMaxLampSets)
        invalid(L.alert, PhotMsg({"lamp set count ", PhotNum(rec->nSets)}), L.n);
}

// Lines 26a to 26f of each lamp set, then the ten direct ratios (line 27) into the first set.
void readLampSets(Lines &L, EulumdatRecord *rec) {
    rec->sets.assign(static_cast<std::size_t>(rec->nSets > 0 ? rec->nSets : 1), EulumdatLampSet{});
    for (int s = 0; s < rec->nSets; ++s) {
        EulumdatLampSet &set = rec->sets[static_cast<std::size_t>(s)];
        // A negative count is the format's mark of absolute photometry; no lamps at all is no
        // luminaire, refused rather than read as one lamp.
        set.nLamps = L.integer("lamp count");
        if (set.nLamps == 0 || set.nLamps < -kSorgMaxLamps || set.nLamps > kSorgMaxLamps)
            invalid(L.alert,
                    PhotMsg({"lamp count ", PhotNum(set.nLamps), " out of range (1 to ",
                             PhotNum(kSorgMaxLamps), ", or negative for absolute photometry)"}),
                    L.n);
        if (set.nLamps < 0) {
            set.absolute = 1;
            set.nLamps = -set.nLamps;
        }
        CopyTextField(set.type, L.text(), kEdLampTypeChars + 1);
        cutSpaces(set.type);
        ForeignTextToMacRoman(set.type, sizeof set.type);
        // The flux of the set's lamps as written, fraction and all: a flux no lamp can give (none,
        // a negative one, less than the faintest lamp) is refused, never replaced by the flux a
        // relative table is given for or cut to its whole lumens.
        const double flux = L.number();
        if (!(flux >= kSorgMinLampFlux && flux <= kEdMaxLampFlux))
            invalid(L.alert,
                    PhotMsg({"lamp flux ", PhotNum(flux), " lm out of range (", PhotNum(kSorgMinLampFlux),
                             " to ", PhotNum(kEdMaxLampFlux), ")"}),
                    L.n);
        set.flux = flux;
        CopyTextField(set.colour, L.text(), kEdColourChars + 1);
        trimRight(set.colour);
        CopyTextField(set.rendering, L.text(), kEdRenderingChars + 1);
        trimRight(set.rendering);
        // The power of the set's lamps with their gear: 0 when the file gives none; a negative one
        // would turn the luminaire's consumption negative.
        const double watts = L.number();
        if (watts < 0)
            invalid(L.alert, PhotMsg({"wattage ", PhotNum(watts), " W out of range (0 or more)"}), L.n);
        set.watts = static_cast<float>(watts);
    }
    for (float &r : rec->sets[0].directRatios)
        r = static_cast<float>(L.number());
}

// Line 28: the C angles. The list closes on its first plane a full circle on: the planes after
// the last stored one lie between it and the first. (Continuing the last step instead would put
// the first plane's data too early when the steps are uneven, and leave a gap when a file without
// symmetry stops short of 360 degrees.)
void readCAngles(Lines &L, EulumdatRecord *rec) {
    if (static_cast<int64_t>(rec->Mc) * rec->Ng > kEdMaxValues)
        invalid(L.alert, "intensity table too large", L.n);
    rec->McFile = rec->Mc;
    rec->cAngles.assign(static_cast<std::size_t>(rec->Mc) + 1, 0.0f);
    for (int i = 0; i < rec->Mc; ++i)
        rec->cAngles[static_cast<std::size_t>(i)] = static_cast<float>(L.number());
    const std::size_t mc = static_cast<std::size_t>(rec->Mc);
    rec->cAngles[mc] = rec->cAngles[0] + 360.0f;
    checkAngles(L.alert, std::vector<float>(rec->cAngles.begin(), rec->cAngles.end() - 1), 0.0f, 360.0f,
                "C-plane", L.n);
}

// The first and last stored plane by the symmetry indicator; the number of stored planes.
int storedPlanes(EulumdatRecord *rec) {
    switch (rec->Isym) {
    case 0:
        rec->firstPlane = 0, rec->lastPlane = rec->Mc - 1;
        break;
    case 1:
        rec->firstPlane = 0, rec->lastPlane = 0;
        break;
    case 2:
        rec->firstPlane = 0, rec->lastPlane = rec->Mc / 2;
        break;
    case 3:
        rec->firstPlane = rec->Mc / 4, rec->lastPlane = 3 * rec->Mc / 4;
        break;
    default:
        rec->firstPlane = 0, rec->lastPlane = rec->Mc / 4;
        break;
    }
    if (rec->lastPlane > rec->Mc - 1) rec->lastPlane = rec->Mc - 1;
    return rec->lastPlane - rec->firstPlane + 1;
}

// Line 29: the gamma angles. Some files list one gamma angle more than they declare: the line
// after the list continues the step (and stays within 180 degrees) only then, and the file holds
// enough lines for the stored planes at the larger count; an intensity that happens to continue
// the step thus stays an intensity.
void readGammaAngles(Lines &L, PhotText *t, EulumdatRecord *rec, int stored) {
    rec->gAngles.assign(static_cast<std::size_t>(rec->Ng), 0.0f);
    for (int i = 0; i < rec->Ng; ++i)
        rec->gAngles[static_cast<std::size_t>(i)] = static_cast<float>(L.number());
    const std::size_t mark = t->pos;
    const int64_t needed = 1 + static_cast<int64_t>(stored) * (rec->Ng + 1);
    const int markLine = L.n;
    const std::size_t ng = rec->gAngles.size();
    char extra[kLineSize];
    if (PhotText_Line(t, extra, 255) == noErr) {
        cutSpaces(extra);
        double value = 0;
        const bool isNumber = PhotScan_Line(extra, &value);
        const float g = static_cast<float>(value);
        const float step = rec->gAngles[ng - 1] - rec->gAngles[ng - 2];
        if (isNumber && step > 0 && g - rec->gAngles[ng - 1] == step && g <= 180.0f + kAngleTolerance &&
            rec->Ng < kEdMaxAngles && valueLinesFrom(*t, mark) >= needed) {
            rec->gAngles.push_back(g);
            ++rec->Ng;
            ++L.n;
        } else {
            t->pos = mark;
            L.n = markLine;
        }
    }
    checkAngles(L.alert, rec->gAngles, 0.0f, 180.0f, "gamma", L.n);
}

// Line 30 on: the intensities of the stored planes, Ng values each.
void readIntensities(Lines &L, EulumdatRecord *rec, int stored) {
    if (static_cast<int64_t>(stored) * rec->Ng > kEdMaxValues)
        invalid(L.alert, "intensity table too large", L.n);
    rec->intens.assign(static_cast<std::size_t>(stored),
                       std::vector<float>(static_cast<std::size_t>(rec->Ng), 0.0f));
    // An intensity is light sent out: a negative one is refused, as the other readers refuse it.
    for (auto &row : rec->intens)
        for (float &v : row) {
            v = static_cast<float>(L.number());
            if (v < 0) invalid(L.alert, PhotMsg({"negative intensity ", PhotNum(v)}), L.n);
        }
    // A file with symmetry to the C90-C270 plane stores the half from C270 through C0 to C90 (the
    // format's first stored plane is 3 Mc/4 + 1, counted from 1). Mirrored across that plane,
    // which the symmetry allows, its rows in reverse order are the half from C90 through C180 to
    // C270 that the stored-plane range above and the conversion work with.
    if (rec->Isym == 3) std::reverse(rec->intens.begin(), rec->intens.end());
    if (rec->Isym != 1) rec->Mc = stored;
}

} // namespace

int ED_ReadFile(const char *path, EulumdatRecord *rec, int alert) {
    PhotAlert_Reset();
    ED_Flush(rec);
    if (!path || !*path) return 0;
    CopyTextField(fileName, path, sizeof fileName);
    PhotText t;
    if (PhotText_Load(&t, path) != noErr) {
        PhotAlert_Set("SMErr4", PhotMsg({"The file could not be read '", path, "'."}), alert != 0);
        return 0;
    }
    Lines L{&t, alert};
    try {
        readIndicators(L, rec);
        readTexts(L, &t, rec, path);
        readDimensions(L, rec);
        readLampSets(L, rec);
        readCAngles(L, rec);
        const int stored = storedPlanes(rec);
        readGammaAngles(L, &t, rec, stored);
        readIntensities(L, rec, stored);
    } catch (const ReadError &) {
        ED_Flush(rec);
        ED_Flush(&EDData);
        return 0;
    } catch (const std::bad_alloc &) {
        ED_Flush(rec);
        ED_AllocErr(1);
        return 0;
    }
    return 1;
}

int SorgMgr_BulbDlg(int count, const std::vector<std::string> &types) {
    if (count < 1) return 0;
    if (!SorgMgr_BulbChooser) return 1;
    const int choice = SorgMgr_BulbChooser(count, types);
    return choice >= 0 && choice <= count ? choice : 0;
}
