// The IES LM-63 and CIBSE TM14 readers (see ies.h).
#include "photometry/ies.h"

#include "photometry/photalert.h"
#include "photometry/photscan.h"
#include "photometry/sorg.h"
#include "support/strings.h"
#include "support/unicode.h"

#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>

IesRecord IEData;
char file_name[256];

namespace {

constexpr int kTextSize = 256;
constexpr int kOtherTexts = 10;
constexpr float kAngleTolerance = 1e-3f; // degrees: rounding of written angles

// Appends text after sep (without sep when dst is empty), only when it all fits in 256 bytes.
void appendWithSep(char *dst, const char *text, const char *sep) {
    const std::size_t dl = std::strlen(dst), tl = std::strlen(text), sl = std::strlen(sep);
    if (tl == 0) return;
    if (dl == 0) {
        if (tl < kTextSize) std::memcpy(dst, text, tl + 1);
        return;
    }
    if (dl + tl + sl >= kTextSize) return;
    std::memcpy(dst + dl, sep, sl);
    std::memcpy(dst + dl + sl, text, tl + 1);
}

constexpr const char *kDamaged = "The photometric file is damaged";

constexpr const char *kEndsEarly = "it ends before its data is complete";
// The end of the file before the TILT line: no header line has told where the data begin.
constexpr const char *kNoTilt = "it has no TILT line";

// The file ended where more was needed; why says what was missing.
void alertEof(int alert, const PhotText *in, const char *why = kEndsEarly) {
    PhotAlert_Fail("SMErr10", kDamaged,
                   ReadError::AtLine(file_name, std::size_t(PhotText_LineAt(in, in->data.size())), why),
                   alert >= 0);
}

// Records the damage, naming the line of the file that holds the byte at pos.
void alertBad(int alert, const PhotText *in, std::size_t pos, const std::string &what) {
    PhotAlert_Fail("SMErr10", kDamaged,
                   ReadError::AtLine(file_name, std::size_t(PhotText_LineAt(in, pos)), what), alert >= 0);
}

// The same, and the read fails.
[[noreturn]] void failBad(int alert, const PhotText *in, std::size_t pos, const std::string &what) {
    alertBad(alert, in, pos, what);
    PhotAlert_Throw();
}

void alertOpen(int alert, const char *path) {
    PhotAlert_Set("SMErr4", PhotMsg({"The file could not be read '", path, "'."}), alert >= 0);
}

// Reads one number token as a double; false at the end of the text or on a token that is no
// number (the reason recorded). *at (when given) receives the token's position.
bool scanNumber(PhotText *in, int alert, double *v, std::size_t *at = nullptr) {
    std::string_view tok;
    if (!PhotScan_Token(in, &tok)) {
        alertEof(alert, in);
        return false;
    }
    const std::size_t pos = static_cast<std::size_t>(tok.data() - in->data.data());
    if (at) *at = pos;
    if (!PhotScan_Number(tok, v)) {
        alertBad(alert, in, pos, PhotMsg({"\"", tok.substr(0, 20), "\" is not a number in range"}));
        return false;
    }
    return true;
}

bool toInt(double v, int32_t *out) {
    if (v != std::floor(v) || v < -2147483647.0 || v > 2147483647.0) return false;
    *out = static_cast<int32_t>(v);
    return true;
}

// A count just read (its line is the current one) within [lo, hi].
void checkCount(int alert, const PhotText *in, int32_t n, int32_t lo, int32_t hi, const char *what) {
    if (n < lo || n > hi) failBad(alert, in, in->pos, PhotMsg({what, " ", PhotNum(n), " out of range"}));
}

// The position of the k-th token (from 1) ahead in the value stream, without moving; the end of
// the text when fewer follow.
std::size_t tokenAhead(const PhotText *in, int k) {
    PhotText ahead = *in;
    std::string_view tok;
    std::size_t at = ahead.data.size();
    for (int i = 0; i < k && PhotScan_Token(&ahead, &tok); ++i)
        at = static_cast<std::size_t>(tok.data() - ahead.data.data());
    return at;
}

// A candela row: count values, none negative (the conversions take them for light), each bad one
// named with its own line.
std::vector<float> readRow(PhotText *in, int count, int alert) {
    std::vector<float> v(static_cast<std::size_t>(count));
    for (float &value : v) {
        double d;
        std::size_t at = 0;
        if (!scanNumber(in, alert, &d, &at)) PhotAlert_Throw();
        if (d < 0) failBad(alert, in, at, PhotMsg({"negative candela value ", PhotNum(d)}));
        value = static_cast<float>(d);
    }
    return v;
}

// count angles, each within [lo, hi] and none below the one before (equal neighbours allowed);
// a bad angle is named with its own line.
std::vector<float> readAngles(PhotText *in, int count, int alert, float lo, float hi, const char *what) {
    std::vector<float> a(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < a.size(); ++i) {
        double v;
        std::size_t at = 0;
        if (!scanNumber(in, alert, &v, &at)) PhotAlert_Throw();
        a[i] = static_cast<float>(v);
        if (a[i] < lo - kAngleTolerance || a[i] > hi + kAngleTolerance)
            failBad(alert, in, at, PhotMsg({what, " angle ", PhotNum(a[i]), " out of range"}));
        if (i > 0 && a[i] < a[i - 1])
            failBad(alert, in, at, PhotMsg({what, " angles not in ascending order"}));
    }
    return a;
}

// The angle counts, checked on the line that gives them (before anything is read for them).
void checkCounts(const IesRecord *rec, const PhotText *in, int alert) {
    checkCount(alert, in, rec->nVert, 2, kIesMaxAngles, "vertical angle count");
    checkCount(alert, in, rec->nHoriz, 1, kIesMaxAngles, "horizontal angle count");
    if (static_cast<int64_t>(rec->nVert) * rec->nHoriz > kIesMaxValues)
        failBad(alert, in, in->pos, "candela grid too large");
}

// Angle lists and candela rows, shared by the IES and TM14 readers (the counts already checked).
void readGrid(IesRecord *rec, PhotText *in, int alert) {
    const bool typeC = rec->photoType == kPhotTypeC;
    rec->vAngles =
        readAngles(in, rec->nVert, alert, typeC ? 0.0f : -180.0f, 180.0f, typeC ? "gamma" : "vertical");
    rec->hAngles = readAngles(in, rec->nHoriz, alert, typeC ? -360.0f : -180.0f, typeC ? 360.0f : 180.0f,
                              typeC ? "C-plane" : "horizontal");
    if (typeC && rec->hAngles.back() - rec->hAngles.front() > 360.0f + kAngleTolerance)
        failBad(alert, in, in->pos, "C-planes span more than 360 degrees");
    rec->cand.resize(static_cast<std::size_t>(rec->nHoriz));
    for (auto &row : rec->cand)
        row = readRow(in, rec->nVert, alert);
}

// Photometric types 1 to 3 are known (C, B and A); anything else is refused with a message
// (rather than read into a table of zeros).
void checkPhotoType(const IesRecord *rec, const PhotText *in, int alert) {
    if (rec->photoType < kPhotTypeC || rec->photoType > kPhotTypeA)
        failBad(alert, in, in->pos, PhotMsg({"photometric type ", PhotNum(rec->photoType), " unknown"}));
}

// The lamp count, checked at the line that gives it (at): a luminaire has a lamp at least.
void checkLamps(const IesRecord *rec, const PhotText *in, std::size_t at, int alert) {
    if (!Sorg_LampCountPossible(rec->lamps))
        failBad(alert, in, at,
                PhotMsg({"lamp count ", PhotNum(rec->lamps), " out of range (1 to ", PhotNum(kSorgMaxLamps),
                         ")"}));
}

// The lumens per lamp, checked at the line that gives them (at): above 0, or exactly -1 where the
// format lets -1 mark absolute photometry (allowAbsolute); the lamps' flux together possible.
// Anything else (0, another negative number, a flux no lamps can give) is refused rather than
// taken for absolute photometry.
void checkLumens(IesRecord *rec, const PhotText *in, std::size_t at, int alert, bool allowAbsolute) {
    if (allowAbsolute && rec->lumensPerLamp == -1.0f) {
        rec->absolute = 1; // the candela values are absolute
        rec->lumensPerLamp = 1;
        return;
    }
    if (!(rec->lumensPerLamp > 0))
        failBad(alert, in, at,
                PhotMsg({"lumens per lamp ", PhotNumF(rec->lumensPerLamp), " out of range (above 0",
                         allowAbsolute ? ", or -1 for absolute photometry)" : ")"}));
    const double flux = static_cast<double>(rec->lumensPerLamp) * rec->lamps;
    if (!Sorg_LampFluxPossible(flux))
        failBad(alert, in, at,
                PhotMsg({"lamp flux ", PhotNumF(static_cast<float>(flux)), " lm (", PhotNum(rec->lamps),
                         " x ", PhotNumF(rec->lumensPerLamp), ") out of range (", PhotNum(kSorgMinLampFlux),
                         " to ", PhotNum(kSorgMaxLampFlux), ")"}));
}

// A factor of the ballast line: 0 stands for 1 (the format's "not given"), a negative one would
// turn the light or the power negative and is refused.
void checkFactor(float *factor, const char *what, const PhotText *in, std::size_t at, int alert) {
    if (*factor < 0 || !std::isfinite(*factor))
        failBad(alert, in, at,
                PhotMsg({what, " ", PhotNumF(*factor), " out of range (above 0, or 0 for 1)"}));
    if (*factor == 0) *factor = 1;
}

// The input watts of the ballast line, checked at the value's position (at): a negative power
// would turn the luminaire's consumption and every figure made from it negative. 0 (the format's
// "not given") stays allowed; it reads as 1.
void checkWatts(float *watts, const PhotText *in, std::size_t at, int alert) {
    if (!(*watts >= 0) || !std::isfinite(*watts))
        failBad(alert, in, at, PhotMsg({"input watts ", PhotNumF(*watts), " out of range (0 or more)"}));
    if (*watts == 0) *watts = 1;
}

bool startsWith(const char *s, const char *prefix) {
    return std::strncmp(s, prefix, std::strlen(prefix)) == 0;
}

// Format code from the upper-cased first line: every keyword format from 1995 on reads as 1995
// (the year, see versionYear, decides what the second ballast value means).
int32_t formatOf(const char *upper) {
    if (startsWith(upper, "IESNA91")) return kIesFormat1991;
    if (startsWith(upper, "IESNA") || startsWith(upper, "IES:LM-63") || startsWith(upper, "IES LM-63"))
        return kIesFormat1995;
    return kIesFormat1986;
}

// The four-digit year in a format line ("IESNA:LM-63-2002" gives 2002), 0 when none.
int versionYear(const char *upper) {
    for (const char *p = upper; *p; ++p) {
        if (std::isdigit(static_cast<unsigned char>(p[0])) &&
            std::isdigit(static_cast<unsigned char>(p[1])) &&
            std::isdigit(static_cast<unsigned char>(p[2])) &&
            std::isdigit(static_cast<unsigned char>(p[3])) && !std::isdigit(static_cast<unsigned char>(p[4])))
            return std::atoi(p);
    }
    return 0;
}

// A tilt file named by the photometric file: a plain name of a regular file in the photometric
// file's own folder, never a path that leaves it.
bool tiltFilePath(const char *iesPath, const char *name, std::string *out) {
    namespace fs = std::filesystem;
    if (name[0] == '\0' || std::strchr(name, '/') || std::strchr(name, '\\') ||
        std::strcmp(name, "..") == 0 || std::strcmp(name, ".") == 0)
        return false;
    std::error_code ec;
    const fs::path dir = fs::path(iesPath).parent_path();
    const fs::path p = dir / name;
    const fs::file_status st = fs::symlink_status(p, ec);
    if (ec || !fs::is_regular_file(st)) return false;
    *out = p.string();
    return true;
}

} // namespace

void IE_Reset() {
    IE_Flush(&IEData);
    IEData = IesRecord{};
    file_name[0] = '\0';
}

void IE_Flush(IesRecord *rec) {
    rec->name[0] = rec->maker[0] = rec->lampText[0] = rec->tiltText[0] = rec->otherText[0] = '\0';
    rec->version[0] = '\0';
    rec->tiltAngles = {};
    rec->tiltFactors = {};
    rec->vAngles = {};
    rec->hAngles = {};
    rec->cand = {};
    rec->keywords = {};
    rec->nTilt = rec->nVert = rec->nHoriz = 0;
    rec->absolute = 0;
}

void IE_AllocErr() {
    IE_Flush(&IEData);
    PhotAlert_Set("SMErr1", "Not enough memory to read the photometric file.", 1);
}

namespace {

// IE_GetLine with the reason the end of the file is given: what the caller still needed.
char *nextLine(char *buf, int size, PhotText *in, int alert, const char *atEnd) {
    for (;;) {
        if (PhotText_Line(in, buf, static_cast<std::size_t>(size)) != noErr) {
            alertEof(alert, in, atEnd);
            IE_Flush(&IEData);
            return nullptr;
        }
        if (buf[0] == '\0' || static_cast<unsigned char>(buf[0]) >= 0x80) continue;
        if (buf[0] == '\r') std::memmove(buf, buf + 1, std::strlen(buf));
        cutSpaces(buf);
        return buf;
    }
}

} // namespace

char *IE_GetLine(char *buf, int size, PhotText *in, int alert) {
    return nextLine(buf, size, in, alert, kEndsEarly);
}

int IE_GetList(PhotText *in, int alert, const char *format, ...) {
    va_list ap;
    va_start(ap, format);
    int ok = 1;
    for (const char *f = format; *f && ok; f += 2) {
        const char kind = f[1];
        if (f[0] != '%' || kind == '\0') {
            ok = 0;
            break;
        }
        if (kind == 'c' || kind == 'C') {
            // A letter field (the 1986 photometric type): one character, not the first of a word.
            std::string_view tok;
            if (!PhotScan_Token(in, &tok)) {
                alertEof(alert, in);
                ok = 0;
                break;
            }
            if (tok.size() != 1) {
                alertBad(alert, in, static_cast<std::size_t>(tok.data() - in->data.data()),
                         PhotMsg({"\"", tok.substr(0, 20), "\" is not a one-letter field"}));
                ok = 0;
                break;
            }
            *va_arg(ap, char *) = tok[0];
            continue;
        }
        double v;
        std::size_t at = 0;
        if (!scanNumber(in, alert, &v, &at)) {
            ok = 0;
            break;
        }
        if (kind == 'd' || kind == 'D') {
            int32_t i;
            if (!toInt(v, &i)) {
                alertBad(alert, in, at, "whole number expected");
                ok = 0;
                break;
            }
            *va_arg(ap, int32_t *) = i;
        } else if (kind == 'f' || kind == 'F') {
            *va_arg(ap, float *) = static_cast<float>(v);
        } else {
            ok = 0;
        }
    }
    va_end(ap);
    return ok;
}

int IE_GetArray(PhotText *in, float *dest, int count, int alert) {
    for (int i = 0; i < count; ++i) {
        double v;
        if (!scanNumber(in, alert, &v)) return 0;
        dest[i] = static_cast<float>(v);
    }
    return 1;
}

int IE_ReadTilt(IesRecord *rec, PhotText *in, int alert) {
    if (!IE_GetList(in, alert, "%d", &rec->lampGeometry)) return 0;
    if (!IE_GetList(in, alert, "%d", &rec->nTilt)) return 0;
    if (rec->nTilt < 0 || rec->nTilt > kIesMaxTiltPairs) {
        alertBad(alert, in, in->pos, PhotMsg({"tilt pair count ", PhotNum(rec->nTilt), " out of range"}));
        return 0;
    }
    try {
        rec->tiltAngles.assign(static_cast<std::size_t>(rec->nTilt), 0.0f);
        rec->tiltFactors.assign(static_cast<std::size_t>(rec->nTilt), 0.0f);
    } catch (const std::bad_alloc &) {
        IE_AllocErr();
        return 0;
    }
    if (!IE_GetArray(in, rec->tiltAngles.data(), rec->nTilt, alert)) return 0;
    if (!IE_GetArray(in, rec->tiltFactors.data(), rec->nTilt, alert)) return 0;
    return 1;
}

namespace {

// ---- the steps of the IES reader ----------------------------------------------------------------

// The keyword texts of the header lines before the TILT line.
struct HeaderTexts {
    char lamp[3][kTextSize] = {}; // [LAMPCAT], [LAMP], [OPTC]
    char lum[4][kTextSize] = {};  // catalogue number, [LUMINAIRE], [MANUFAC], [PROJECT]
    char other[kOtherTexts][kTextSize] = {};
    int nOther = 0;
};

// Step 1: the format line. Sets the record's format and version; returns the year it names (0
// when none). A 1986 file has no format line: the text is set back so that its first line is read
// as a header line.
int readFormatLine(IesRecord *rec, PhotText *t, int alert) {
    char line[kTextSize];
    if (!IE_GetLine(line, kTextSize, t, alert)) PhotAlert_Throw();
    char upper[kTextSize];
    CopyTextField(upper, line, sizeof upper);
    uppercase(upper);
    rec->format = formatOf(upper);
    if (rec->format == kIesFormat1986) {
        t->pos = 0;
        return 0;
    }
    CopyTextField(rec->version, line, sizeof rec->version);
    return versionYear(upper);
}

// A keyword line ("[KEYWORD] value") as the file writes it, kept in the record so that a file
// written from the record can carry the same keywords.
void keepKeyword(IesRecord *rec, const char *line) {
    if (line[0] != '[' || rec->keywords.size() >= kIesMaxKeywords) return;
    const char *close = std::strchr(line, ']');
    if (!close || close == line + 1) return;
    IesKeyword k;
    k.keyword.assign(line + 1, close);
    for (char &c : k.keyword)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    k.value = std::string(TrimBlanks(close + 1));
    rec->keywords.push_back(std::move(k));
}

// Step 2: the header lines up to and including the TILT line, whose text goes into tiltText.
// Keyword lines fill the header texts; in a 1986 file every line adds its first 30 characters to
// the name.
void readHeader(IesRecord *rec, PhotText *t, int alert, HeaderTexts *h) {
    char line[kTextSize];
    char original[kTextSize];
    for (;;) {
        // The one reason, the same in the alert and in the record: no TILT line came.
        if (!nextLine(line, kTextSize, t, alert, kNoTilt)) PhotAlert_Throw();
        CopyTextField(original, line, sizeof original);
        keepKeyword(rec, original);
        uppercase(line);
        std::size_t len = std::strlen(line);
        while (len > 1 && std::strchr(" ]@\r\n", line[len - 1]))
            line[--len] = '\0';
        char *s = line;
        while (*s && std::strchr(" [@\r\n", *s))
            ++s;
        // The 1995 form writes a keyword it does not define as a user keyword ("[_PROJECT]",
        // "[_OPTC]"): the ones read below mean the same under either name.
        if (*s == '_' &&
            (startsWith(s + 1, "OPTC") || startsWith(s + 1, "PROJECT") || startsWith(s + 1, "CATN")))
            ++s;

        bool keyword = false;
        // A keyword matches when the text continues past it; the value follows blanks, ']' and
        // ':'. "LAMP" must end there, so "[LAMPPOSITION]" is no lamp text.
        auto match = [&](const char *kw, bool wholeWord) {
            const std::size_t k = std::strlen(kw);
            if (std::strlen(s) <= k || std::strncmp(s, kw, k) != 0) return false;
            if (wholeWord && std::isalpha(static_cast<unsigned char>(s[k]))) return false;
            s += k;
            while (*s == ' ' || *s == ']' || *s == ':')
                ++s;
            keyword = true;
            return true;
        };
        // The value as the file writes it (UTF-8 or Windows-1252), turned into Mac OS Roman, in
        // its own case: the line's upper-casing above is only for finding the ASCII keywords.
        auto textAt = [&](char *out, const char *from) {
            CopyTextField(out, original + (from - line),
                          std::min<std::size_t>(std::strlen(from) + 1, kTextSize));
            ForeignTextToMacRoman(out, kTextSize);
        };
        auto take = [&](char *coll) {
            if (*s == '\0') return;
            textAt(coll, s);
            cutSpaces(coll);
        };
        if (match("LAMPCAT", false)) take(h->lamp[0]);
        if (match("LAMP", true)) take(h->lamp[1]);
        if (match("OPTC", false))
            take(h->lamp[2]);
        else if (match("LUMCAT", false))
            take(h->lum[0]);
        else if (match("LUMINAIRE", false))
            take(h->lum[1]);
        else if (match("CATN", false))
            take(h->lum[0]);
        else if (match("PROJECT", false))
            take(h->lum[3]);
        else if (match("MANUFAC", false))
            take(h->lum[2]);
        else if (match("OTHER", false)) {
            take(h->other[h->nOther]);
            if (h->nOther < kOtherTexts - 1) ++h->nOther;
        }

        // The TILT line: "TILT", blanks, '='. A keyword line (a lamp text that mentions a tilt)
        // never is.
        if (!keyword && startsWith(s, "TILT")) {
            const char *q = s + 4;
            while (*q == ' ')
                ++q;
            if (*q == '=') {
                // The TILT text comes from the line as written, so a file name keeps its case.
                CopyTextField(rec->tiltText, original + (q + 1 - line), sizeof rec->tiltText);
                cutSpaces(rec->tiltText);
                return;
            }
        }
        char *lum0 = h->lum[0];
        if (rec->format == kIesFormat1986 && *s && std::strlen(s) + std::strlen(lum0) < kTextSize) {
            char part[kTextSize];
            textAt(part, s);
            cutSpaces(part);
            part[30] = '\0';
            if (std::strlen(lum0) + std::strlen(part) + 1 < kTextSize) {
                std::strcat(lum0, part);
                std::strcat(lum0, "-");
            }
        }
    }
}

// Step 3: the record's texts from the header texts and the naming options.
void composeTexts(IesRecord *rec, const HeaderTexts &h, int naming) {
    CopyTextField(rec->lampText, h.lamp[0], kTextSize);
    appendWithSep(rec->lampText, h.lamp[1], ", ");
    appendWithSep(rec->lampText, h.lamp[2], ", ");
    if (naming & kNameMaker) {
        CopyTextField(rec->maker, h.lum[2], kTextSize);
        appendWithSep(rec->maker, h.lum[3], ", ");
    }
    if ((naming & kNameNumber) && h.lum[0][0]) CopyTextField(rec->name, h.lum[0], kTextSize);
    if (naming & kNameLabel) appendWithSep(rec->name, h.lum[1], " - ");
    for (int i = 0; i <= h.nOther && i < kOtherTexts; ++i)
        appendWithSep(rec->otherText, h.other[i], ", ");
}

// Step 4: the tilt data the TILT line names: none, the block that follows, or a file beside the
// photometric file.
void readTiltData(IesRecord *rec, PhotText *t, const char *path, int alert) {
    char tiltUpper[kTextSize];
    CopyTextField(tiltUpper, rec->tiltText, sizeof tiltUpper);
    uppercase(tiltUpper);
    if (startsWith(tiltUpper, "NONE")) return;
    if (startsWith(tiltUpper, "INCLUDE")) {
        if (!IE_ReadTilt(rec, t, alert)) PhotAlert_Throw();
        return;
    }
    std::string tiltPath;
    PhotText tf;
    if (!tiltFilePath(path, rec->tiltText, &tiltPath) || PhotText_Load(&tf, tiltPath.c_str()) != noErr) {
        PhotAlert_Set("SMErr4",
                      PhotMsg({"The tilt file '", rec->tiltText,
                               "' is not a readable file beside the photometric file ", file_name}),
                      alert >= 0);
        PhotAlert_Throw();
    }
    if (!IE_ReadTilt(rec, &tf, alert)) PhotAlert_Throw();
}

// Step 5: the lamp line (lamps, lumens, multiplier, counts, type, units, sizes). The 1986 form
// writes the photometric type as a letter; the numbers of the later forms are accepted too.
void readLampLine(IesRecord *rec, PhotText *t, int alert) {
    const std::size_t lampsAt = tokenAhead(t, 1), lumensAt = tokenAhead(t, 2),
                      multiplierAt = tokenAhead(t, 3), unitsAt = tokenAhead(t, 7);
    int ok;
    if (rec->format == kIesFormat1986) {
        char type = 'C';
        ok = IE_GetList(t, alert, "%d%f%f%d%d%c%d%f%f%f", &rec->lamps, &rec->lumensPerLamp, &rec->multiplier,
                        &rec->nVert, &rec->nHoriz, &type, &rec->unitsType, &rec->width, &rec->length,
                        &rec->height);
        const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(type)));
        if (ok && (u == '\0' || !std::strchr("ABC123", u)))
            failBad(alert, t, t->pos, PhotMsg({"photometric type ", std::string_view(&type, 1), " unknown"}));
        rec->photoType = (u == 'A' || u == '3')   ? kPhotTypeA
                         : (u == 'B' || u == '2') ? kPhotTypeB
                                                  : kPhotTypeC;
    } else {
        ok = IE_GetList(t, alert, "%d%f%f%d%d%d%d%f%f%f", &rec->lamps, &rec->lumensPerLamp, &rec->multiplier,
                        &rec->nVert, &rec->nHoriz, &rec->photoType, &rec->unitsType, &rec->width,
                        &rec->length, &rec->height);
    }
    if (!ok) PhotAlert_Throw();
    checkLamps(rec, t, lampsAt, alert);
    checkLumens(rec, t, lumensAt, alert, true);
    // Every candela value is multiplied by it: 0 or a negative factor would turn the luminaire's
    // light into none or into a negative amount, so it is refused rather than taken as 1.
    if (!(rec->multiplier > 0))
        failBad(alert, t, multiplierAt,
                PhotMsg({"candela multiplier ", PhotNum(rec->multiplier), " not above 0"}));
    checkPhotoType(rec, t, alert);
    // The units decide every size of the luminaire: only feet and metres are known.
    if (rec->unitsType != kIesUnitsFeet && rec->unitsType != kIesUnitsMetres)
        failBad(alert, t, unitsAt,
                PhotMsg({"units type ", PhotNum(rec->unitsType), " unknown (1 for feet, 2 for metres)"}));
    checkCounts(rec, t, alert);
}

// Step 6: the ballast line. From LM-63-2002 on its second value is reserved (2019: the file
// generation type), so the ballast-lamp factor is 1.
void readBallastLine(IesRecord *rec, PhotText *t, int alert, int year) {
    const std::size_t ballastAt = tokenAhead(t, 1), lampFactorAt = tokenAhead(t, 2),
                      wattsAt = tokenAhead(t, 3);
    if (!IE_GetList(t, alert, "%f%f%f", &rec->ballastFactor, &rec->ballastLampFactor, &rec->inputWatts))
        PhotAlert_Throw();
    checkFactor(&rec->ballastFactor, "ballast factor", t, ballastAt, alert);
    if (year >= 2002)
        rec->ballastLampFactor = 1;
    else
        checkFactor(&rec->ballastLampFactor, "ballast-lamp photometric factor", t, lampFactorAt, alert);
    checkWatts(&rec->inputWatts, t, wattsAt, alert);
}

// The one failure path of the IES and TM14 readers: the file is loaded whole, parse reads it, and
// any failure empties the record (and IEData) and returns 0 with the reason in PhotLastAlert.
template <typename Parse> int readPhotometricText(const char *path, IesRecord *rec, int alert, Parse parse) {
    PhotAlert_Reset();
    CopyTextField(file_name, path, sizeof file_name);
    IE_Flush(rec);
    PhotText t;
    if (PhotText_Load(&t, path) != noErr) {
        alertOpen(alert, path);
        return 0;
    }
    try {
        parse(&t);
    } catch (const ReadError &) {
        IE_Flush(rec);
        IE_Flush(&IEData);
        return 0;
    } catch (const std::bad_alloc &) {
        IE_Flush(rec);
        IE_AllocErr();
        return 0;
    }
    return 1;
}

} // namespace

int IE_ReadFile(const char *path, IesRecord *rec, int alert, int naming) {
    return readPhotometricText(path, rec, alert, [&](PhotText *t) {
        const int year = readFormatLine(rec, t, alert);
        HeaderTexts header;
        readHeader(rec, t, alert, &header);
        composeTexts(rec, header, naming);
        readTiltData(rec, t, path, alert);
        readLampLine(rec, t, alert);
        readBallastLine(rec, t, alert, year);
        readGrid(rec, t, alert);
    });
}

int TM_ReadFile(const char *path, IesRecord *rec, int alert) {
    const int ok = readPhotometricText(path, rec, alert, [&](PhotText *t) {
        char line[kTextSize];
        if (!IE_GetLine(line, kTextSize, t, alert)) PhotAlert_Throw();
        if (std::strcmp(line, "CIBSE/1") != 0) failBad(alert, t, 0, "not a CIBSE TM14 file");
        rec->format = kIesFormatTM14;
        CopyTextField(rec->version, line, sizeof rec->version);
        // The file's name without its folders (in the records' Mac OS Roman), so that the name
        // leaves room for the lamp text and names no folder of the machine.
        Utf8ToMacRomanC(std::filesystem::path(path).filename().string(), rec->name, sizeof rec->name);
        // Lines 2 to 8: the maker on lines 4 and 7, the lamp on line 5, each after a 4-character tag.
        char maker1[kTextSize] = {}, maker2[kTextSize] = {};
        for (int n = 2; n <= 8; ++n) {
            if (!IE_GetLine(line, kTextSize, t, alert)) PhotAlert_Throw();
            char *dst = n == 4 ? maker1 : n == 5 ? rec->lampText : n == 7 ? maker2 : nullptr;
            if (dst && std::strlen(line) > 4) {
                CopyTextField(dst, line + 4, kTextSize);
                ForeignTextToMacRoman(dst, kTextSize);
            }
        }
        const std::size_t lampsAt = tokenAhead(t, 1);
        if (!IE_GetList(t, alert, "%d%d%f%f%f", &rec->lamps, &rec->photoType, &rec->width, &rec->length,
                        &rec->height))
            PhotAlert_Throw();
        checkLamps(rec, t, lampsAt, alert);
        checkPhotoType(rec, t, alert);
        float unused = 0;
        const std::size_t ballastAt = tokenAhead(t, 1), wattsAt = tokenAhead(t, 3);
        if (!IE_GetList(t, alert, "%f%f%f", &rec->ballastFactor, &unused, &rec->inputWatts))
            PhotAlert_Throw();
        checkFactor(&rec->ballastFactor, "ballast factor", t, ballastAt, alert);
        checkWatts(&rec->inputWatts, t, wattsAt, alert);
        // The lamps' flux: the format has no mark of absolute photometry.
        const std::size_t lumensAt = tokenAhead(t, 1);
        if (!IE_GetList(t, alert, "%f", &rec->lumensPerLamp)) PhotAlert_Throw();
        checkLumens(rec, t, lumensAt, alert, false);
        if (!IE_GetList(t, alert, "%d%d", &rec->nVert, &rec->nHoriz)) PhotAlert_Throw();
        checkCounts(rec, t, alert);
        rec->ballastLampFactor = 1;
        readGrid(rec, t, alert);
        // The intensity factor follows the grid; a factor not above 0 is refused with a message
        // (rather than read into a table of zeros).
        float factor = 0, u1 = 0, u2 = 0, u3 = 0;
        if (!IE_GetList(t, alert, "%f%f%f%f", &factor, &u1, &u2, &u3)) PhotAlert_Throw();
        rec->multiplier = factor * 0.001f;
        if (!(rec->multiplier > 0)) failBad(alert, t, t->pos, "intensity factor not above 0");
        CopyTextField(rec->maker, maker1, kTextSize);
        appendWithSep(rec->maker, maker2, " - ");
    });
    if (!ok && alert == 2 && PhotLastAlert.key.empty())
        PhotAlert_Set("SMErr10", PhotMsg({"Not a readable CIBSE TM14 file: ", file_name}), 1);
    return ok;
}
