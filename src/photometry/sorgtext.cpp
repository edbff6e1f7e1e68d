// Writer and reader of the readable luminaire text block.
//
// Numbers are formatted and parsed with std::to_chars / std::from_chars, which ignore the C
// library's locale: the decimal separator of the file is decided by decimalPoint alone (the text
// buffer puts it in on writing, the reader accepts ',' and '.'), so a process running in a comma
// locale neither writes nor misreads numbers.
#include "photometry/sorgtext.h"

#include "persist/textbuffer.h"
#include "photometry/photfile.h"
#include "support/readerror.h"
#include "support/strings.h"
#include "support/textfile.h"
#include "support/unicode.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double kChannelToUnit = 1.52590218967e-5; // 1 / 65535: colour channel to 0..1
constexpr double kUnitToChannel = 65535.0;
constexpr std::size_t kLoadLineSize = 2000; // longest block line is a candela line of 18 values
constexpr int kHalfPlanes = kCandPlanes / 2;
constexpr int kPlaneStepDeg = 10;
constexpr int kFloatDigits = 6; // the "%f" form

// ---- writing -------------------------------------------------------------------------------

void putInt(std::string &line, long v) {
    char tmp[32];
    auto r = std::to_chars(tmp, tmp + sizeof tmp, v);
    line.append(tmp, r.ptr);
}

void putFixed(std::string &line, double v, int decimals) {
    char tmp[400];
    auto r = std::to_chars(tmp, tmp + sizeof tmp, v, std::chars_format::fixed, decimals);
    line.append(tmp, r.ptr);
}

// A text field of n bytes, up to its terminator or its last byte. A control character (a tab or
// line end inside a name would break the block's lines and fields) is written as a blank.
void putText(std::string &line, const char *field, std::size_t n) {
    const std::size_t len = strnlen(field, n);
    for (std::size_t i = 0; i < len; ++i) {
        const auto c = static_cast<unsigned char>(field[i]);
        line += c < 0x20 || c == 0x7F ? ' ' : field[i];
    }
}

// v with at least decimals decimals and as many more as the reader needs to get v back (a lamp of
// 0.5146 W is no lamp of 0.5 W), up to kMostDecimals.
constexpr int kMostDecimals = 12;
void putExact(std::string &line, float v, int decimals) {
    std::string text;
    for (int d = decimals; d <= kMostDecimals; ++d) {
        text.clear();
        putFixed(text, v, d);
        // Read back as the reader reads it: a double, then a float.
        double back = 0.0;
        const auto r = std::from_chars(text.data(), text.data() + text.size(), back);
        if (!std::isfinite(v) || (r.ec == std::errc() && static_cast<float>(back) == v)) break;
    }
    line += text;
}

void tabExact(std::string &line, const float *v, int count, int decimals) {
    for (int i = 0; i < count; ++i) {
        line += '\t';
        putExact(line, v[i], decimals);
    }
}

void tabFixed(std::string &line, const float *v, int count, int decimals) {
    for (int i = 0; i < count; ++i) {
        line += '\t';
        putFixed(line, v[i], decimals);
    }
}

struct BlockWriter {
    char *buffer;
    uint32_t *length;
    std::FILE *fork;
    OSErr status = noErr;

    void emit(std::string &line, int16_t flush = 0) {
        const OSErr r = static_cast<OSErr>(TEXT_saveToStringOrFile(flush, line.data(), buffer, length, fork));
        if (status == noErr) status = r;
        line.clear();
    }
    // A line whose value is a name: written as it stands, so that a name which looks like a
    // number ("1.5") keeps its point in a comma locale.
    void emitVerbatim(std::string &line) {
        const OSErr r = static_cast<OSErr>(TEXT_saveVerbatim(0, line.data(), buffer, length, fork));
        if (status == noErr) status = r;
        line.clear();
    }
};

// ---- reading -------------------------------------------------------------------------------

// The text after the first tab of a line; nullptr when the line has none.
const char *valueOf(const char *line) {
    const char *tab = std::strchr(line, '\t');
    return tab ? tab + 1 : nullptr;
}

// Splits the values of a line at its tabs (into the line itself).
std::vector<char *> splitValues(char *line) {
    std::vector<char *> out;
    char *p = std::strchr(line, '\t');
    while (p) {
        *p = '\0';
        out.push_back(p + 1);
        p = std::strchr(p + 1, '\t');
    }
    return out;
}

const char *skipBlanks(const char *s) {
    while (*s == ' ')
        ++s;
    if (*s == '+') ++s;
    return s;
}

// Whether nothing but blanks and line ends follows a number.
bool onlyBlanksFrom(const char *rest) {
    while (*rest == ' ' || *rest == '\t' || *rest == '\r' || *rest == '\n')
        ++rest;
    return *rest == '\0';
}

// The rest of a whole number's text past a zero fraction ("." or "," and zeros), as a hand edit
// writes a whole number ("2.0", "2."); rest itself when it has none.
const char *pastZeroFraction(const char *rest) {
    if (*rest != '.' && *rest != ',') return rest;
    const char *p = rest + 1;
    while (*p == '0')
        ++p;
    return p;
}

// A whole number as atoi reads it; false (and 0) when there is none or it does not fit. *whole
// (when given) tells whether the text is that number and nothing more, a zero fraction allowed
// ("7abc", "1e1" or "1.5" is not; "1.0" is).
bool parseInt(const char *s, int32_t *out, bool *whole = nullptr) {
    s = skipBlanks(s);
    int32_t v = 0;
    auto r = std::from_chars(s, s + std::strlen(s), v);
    *out = r.ec == std::errc() ? v : 0;
    if (whole) *whole = r.ec == std::errc() && onlyBlanksFrom(pastZeroFraction(r.ptr));
    return r.ec == std::errc();
}

// A real number with '.' or ',' as decimal separator; false (and 0) when there is none, or when it
// is not finite or no float holds it. *whole as for parseInt ("50.0abc" is not wholly a number).
bool parseFloat(const char *text, float *out, bool *whole = nullptr) {
    std::string s(skipBlanks(text));
    std::replace(s.begin(), s.end(), ',', '.');
    double v = 0.0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    const bool ok =
        r.ec == std::errc() && std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max();
    *out = ok ? static_cast<float>(v) : 0.0f;
    if (whole) *whole = ok && onlyBlanksFrom(r.ptr);
    return ok;
}

// A channel is written with six decimals, finer than one step of 1/65535, so rounding to the
// nearest step gives back the channel that was written (cutting towards zero lost one unit for
// about half of the values, and more over repeated saves).
uint16_t toChannel(float f) {
    const double v = static_cast<double>(f) * kUnitToChannel;
    if (!(v > 0.0)) return 0;
    if (v >= kUnitToChannel) return 0xFFFF;
    return static_cast<uint16_t>(std::lround(v));
}

// Reads the lines of a block. In the lenient form (the luminaire catalogue's) a value that is no
// number, or no possible one, reads as 0; in the strict form (a project's) it is refused: the first
// such fault goes into *strict with the position of its line in the stream, and the reading goes
// on to the block's end as before, so the caller still learns whether the block was whole.
struct BlockReader {
    std::FILE *fork;
    std::vector<char> line;
    ReadError *strict = nullptr;
    long lineStart = 0;
    OSErr status = noErr;

    // Reads the next non-empty line; false once a read has failed (nothing further is read).
    bool next() {
        if (status != noErr) return false;
        do {
            lineStart = std::ftell(fork);
            status = FLineIn(fork, line.data(), line.size());
            line.back() = '\0';
        } while (status == noErr && line[0] == '\0');
        // A last line without its line end still counts as read.
        return status == noErr || (status == eofErr && line[0] != '\0');
    }
    char *text() { return line.data(); }
    // A fault of the line just read (strict form only).
    void refuse(const std::string &what) {
        if (strict) strict->fail(ReadError::AtByte("", static_cast<uint64_t>(std::max(lineStart, 0L)), what));
    }
    // The values of the line just read; in the strict form the line must hold count values, no
    // fewer and no more (blanks and tabs after the last value end the line, as in the project's
    // other sections).
    std::vector<char *> values(std::size_t count) {
        if (strict) {
            std::size_t end = std::strlen(text());
            while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\t' || line[end - 1] == '\r' ||
                               line[end - 1] == '\n'))
                line[--end] = '\0';
        }
        std::vector<char *> v = splitValues(text());
        if (v.size() < count || (strict && v.size() > count))
            refuse(std::to_string(count) + (count == 1 ? " value" : " values") + " expected, " +
                   std::to_string(v.size()) + " found");
        return v;
    }
    // A number of the line just read. The lenient form takes a number's leading digits as atoi and
    // atof would; the strict form refuses a value that is not wholly the number ("110.0zz", "1e1"
    // for a whole number), as the project's other sections do.
    float real(const char *text) {
        float v;
        bool wholly = false;
        if (!parseFloat(text, &v, &wholly) || !wholly) refuse(quoted(text) + " is not a finite number");
        return v;
    }
    int32_t whole(const char *text) {
        int32_t v;
        bool wholly = false;
        if (!parseInt(text, &v, &wholly) || !wholly) refuse(quoted(text) + " is not a whole number");
        return v;
    }
    static std::string quoted(const char *text) { return "\"" + std::string(text).substr(0, 40) + "\""; }
};

void readInt(BlockReader &rd, int32_t *field) {
    if (!rd.next()) return;
    const std::vector<char *> v = rd.values(1);
    if (!v.empty()) *field = rd.whole(v[0]);
}

void readText(BlockReader &rd, char *field, std::size_t n) {
    if (!rd.next()) return;
    if (const char *v = valueOf(rd.text())) CopyTextField(field, v, n);
}

// Reads up to count real numbers of one line into the given fields.
void readFloats(BlockReader &rd, float *const *fields, int count) {
    if (!rd.next()) return;
    std::vector<char *> values = rd.values(static_cast<std::size_t>(count));
    for (int i = 0; i < count && i < static_cast<int>(values.size()); ++i)
        *fields[i] = rd.real(values[i]);
}

void readFloatArray(BlockReader &rd, float *v, int count) {
    std::vector<float *> fields;
    for (int i = 0; i < count; ++i)
        fields.push_back(v + i);
    readFloats(rd, fields.data(), count);
}

void readInts(BlockReader &rd, int32_t *const *fields, int count) {
    if (!rd.next()) return;
    std::vector<char *> values = rd.values(static_cast<std::size_t>(count));
    for (int i = 0; i < count && i < static_cast<int>(values.size()); ++i)
        *fields[i] = rd.whole(values[i]);
}

void readCandelaHalf(BlockReader &rd, SORG *s, int firstPlane) {
    rd.next(); // column heads
    for (int g = 0; g < kCandGammas; ++g) {
        if (!rd.next()) return;
        std::vector<char *> values = rd.values(kHalfPlanes);
        for (int k = 0; k < kHalfPlanes && k < static_cast<int>(values.size()); ++k) {
            if (float *row = Sorg_Row(s, firstPlane + k)) {
                const float v = rd.real(values[k]);
                if (!Sorg_IntensityPossible(v))
                    rd.refuse("the luminous intensity " + std::string(values[k]) + " of C-plane " +
                              std::to_string((firstPlane + k) * kPlaneStepDeg) + ", gamma " +
                              std::to_string(g) + " is out of range");
                row[g] = Sorg_IntensityPossible(v) ? v : 0.0f;
            }
        }
    }
}

} // namespace

OSErr Sorg_TXTsave(const SORG *s, char *buffer, uint32_t *length, std::FILE *fork) {
    BlockWriter w{buffer, length, fork};
    std::string line;
    line.reserve(1000);

    auto textLine = [&](const char *label, const char *field, std::size_t n) {
        line += label;
        line += '\t';
        putText(line, field, n);
        line += '\r';
        w.emitVerbatim(line);
    };
    auto intLine = [&](const char *label, long v) {
        line += label;
        line += '\t';
        putInt(line, v);
        line += '\r';
        w.emit(line);
    };
    auto floatsLine = [&](const char *label, const float *v, int count, int decimals) {
        line += label;
        tabFixed(line, v, count, decimals);
        line += '\r';
        w.emit(line);
    };
    // Sizes, powers and the lamp flux: to their usual decimals, or as finely as their value needs
    // to be read back the same.
    auto exactLine = [&](const char *label, const float *v, int count, int decimals) {
        line += label;
        tabExact(line, v, count, decimals);
        line += '\r';
        w.emit(line);
    };
    auto plainLine = [&](const char *text) {
        line += text;
        w.emit(line);
    };

    line += '\r';
    textLine("LABEL             :", s->model, sizeof s->model);
    textLine("PICTURE           :", s->PICname, sizeof s->PICname);
    intLine("ON/OFF            :", s->on);
    intLine("LAYER             :", s->layer);
    intLine("ZONE              :", s->zone);
    intLine("VISIBLE           :", s->vis);
    plainLine("LAMP              :\r");
    intLine(" NUMBER           :", s->Lnum);
    const int lumenDecimals = std::trunc(s->lumen) == s->lumen ? 0 : 2;
    exactLine(" LUMEN            :", &s->lumen, 1, lumenDecimals);
    intLine(" SPECTRE          :", s->Lspet);
    intLine(" COLOR TEMPERATURE:", s->Ltcol);
    // The fractions are printed from the double products, not rounded to float first: a float
    // would change the sixth decimal of some channels (859 would give 0.013108, not 0.013107).
    line += " COLOR RGB        :";
    for (uint16_t channel : {s->Lred, s->Lgreen, s->Lblue}) {
        line += '\t';
        putFixed(line, channel * kChannelToUnit, kFloatDigits);
    }
    line += '\r';
    w.emit(line);
    intLine(" LENGTH           :", s->Llen);
    textLine(" SOCKET           :", s->Lplug, sizeof s->Lplug);
    textLine(" MODEL            :", s->Lmodel, sizeof s->Lmodel);
    plainLine("BODY              :\r");
    const float bsize[3] = {s->BsizeX, s->BsizeY, s->BsizeZ};
    exactLine(" SIZE XYZ         :", bsize, 3, 1);
    intLine(" COLOR            :", s->Bc0);
    intLine(" GROUP            :", s->Bc1);
    line += " UCS PTS          :";
    for (int32_t v : {s->Bn0, s->Bn1, s->Bn2}) {
        line += '\t';
        putInt(line, v);
    }
    line += '\r';
    w.emit(line);
    line += " START/END        :";
    for (int32_t v : {s->Bmini, s->Bmend}) {
        line += '\t';
        putInt(line, v);
    }
    line += '\r';
    w.emit(line);
    const Sys3D &u = s->Bucs;
    const float ucs[13] = {u.XX, u.XY, u.XZ, u.YX, u.YY, u.YZ, u.ZX, u.ZY, u.ZZ, u.ZD, u.OX, u.OY, u.OZ};
    floatsLine(" UCS              :", ucs, 13, kFloatDigits);
    const float watts[2] = {s->Ewtot, s->Ewatt};
    exactLine("WTOT/WLAMP        :", watts, 2, 1);
    textLine("FILE 3D           :", s->f3Dname, sizeof s->f3Dname);
    const float lsize[3] = {s->lsizeX, s->lsizeY, s->lsizeZ};
    exactLine("LUMINOUS SIZE XYZ :", lsize, 3, 1);
    floatsLine("MANTEINANANCE     :", &s->manut, 1, kFloatDigits);
    floatsLine("-                 :", &s->free1, 1, kFloatDigits);
    floatsLine("-                 :", &s->free2, 1, kFloatDigits);
    textLine("CATALOG           :", s->CATname, sizeof s->CATname);
    intLine("SYMMETRY          :", s->sym);
    plainLine("SHADES            :\r");
    floatsLine(" LEFT  X,Y,ANGLE  :", s->Sleft, 3, kFloatDigits);
    floatsLine(" TOP   X,Y,ANGLE  :", s->Stop, 3, kFloatDigits);
    floatsLine(" RIGHT X,Y,ANGLE  :", s->Srigh, 3, kFloatDigits);
    floatsLine(" BOTTM X,Y,ANGLE  :", s->Sbot, 3, kFloatDigits);
    floatsLine(" GRID  X,Y,HEIGHT :", s->Sgrid, 3, kFloatDigits);
    plainLine("CANDLE VALUES (C-planes, g-angles):\r");
    for (int half = 0; half < 2; ++half) {
        const int first = half * kHalfPlanes;
        line += "g: C>";
        for (int c = first; c < first + kHalfPlanes; ++c) {
            line += '\t';
            putInt(line, c * kPlaneStepDeg);
        }
        line += '\r';
        w.emit(line);
        for (int g = 0; g < kCandGammas; ++g) {
            putInt(line, g);
            for (int c = first; c < first + kHalfPlanes; ++c) {
                const float *row = Sorg_Row(s, c);
                line += '\t';
                putFixed(line, row ? row[g] : 0.0f, 1);
            }
            line += '\r';
            w.emit(line);
        }
    }
    line += "=============================";
    w.emit(line, 1);
    if (w.status == noErr && (!fork || std::fflush(fork) != 0 || std::ferror(fork))) w.status = ioErr;
    return w.status;
}

OSErr Sorg_TXTload(SORG *s, std::FILE *fork, bool *complete, ReadError *strict, bool placed) {
    if (complete) *complete = false;
    BlockReader rd{fork, {}, strict};
    try {
        rd.line.assign(kLoadLineSize, '\0');
    } catch (const std::bad_alloc &) {
        return memFullErr;
    }

    readText(rd, s->model, sizeof s->model);
    readText(rd, s->PICname, sizeof s->PICname);
    readInt(rd, &s->on);
    readInt(rd, &s->layer);
    readInt(rd, &s->zone);
    readInt(rd, &s->vis);
    rd.next(); // LAMP
    readInt(rd, &s->Lnum);
    // 0 lamps and 0 lumens are the template's: a luminaire not yet given its lamps. A placed
    // luminaire without lamps or flux would give no light at all.
    if ((placed || s->Lnum != 0) && !Sorg_LampCountPossible(s->Lnum)) {
        rd.refuse("the lamp count " + std::to_string(s->Lnum) + " is out of range");
        s->Lnum = 0;
    }
    {
        float *f[] = {&s->lumen};
        readFloats(rd, f, 1);
        if ((placed || s->lumen != 0.0f) &&
            !Sorg_LampFluxPossible(static_cast<double>(s->lumen) * std::max(s->Lnum, 1))) {
            rd.refuse("the lamp flux " + FormatGeneral(s->lumen, 7) + " lm is out of range");
            s->lumen = 0.0f;
        }
    }
    readInt(rd, &s->Lspet);
    readInt(rd, &s->Ltcol);
    if (rd.next()) {
        std::vector<char *> v = rd.values(3);
        uint16_t *channels[] = {&s->Lred, &s->Lgreen, &s->Lblue};
        for (std::size_t i = 0; i < 3 && i < v.size(); ++i)
            *channels[i] = toChannel(rd.real(v[i]));
    }
    readInt(rd, &s->Llen);
    readText(rd, s->Lplug, sizeof s->Lplug);
    readText(rd, s->Lmodel, sizeof s->Lmodel);
    rd.next(); // BODY
    {
        float *f[] = {&s->BsizeX, &s->BsizeY, &s->BsizeZ};
        readFloats(rd, f, 3);
    }
    readInt(rd, &s->Bc0);
    readInt(rd, &s->Bc1);
    {
        int32_t *pts[] = {&s->Bn0, &s->Bn1, &s->Bn2};
        readInts(rd, pts, 3);
        int32_t *range[] = {&s->Bmini, &s->Bmend};
        readInts(rd, range, 2);
    }
    {
        Sys3D &u = s->Bucs;
        float *f[] = {&u.XX, &u.XY, &u.XZ, &u.YX, &u.YY, &u.YZ, &u.ZX,
                      &u.ZY, &u.ZZ, &u.ZD, &u.OX, &u.OY, &u.OZ};
        readFloats(rd, f, 13);
    }
    {
        float *watts[] = {&s->Ewtot, &s->Ewatt};
        readFloats(rd, watts, 2);
        // A negative power would turn the consumption and every figure made from it negative.
        if (s->Ewtot < 0)
            rd.refuse("the total power " + FormatGeneral(s->Ewtot, 7) + " W is out of range (0 W or more)");
        if (s->Ewatt < 0)
            rd.refuse("the lamp power " + FormatGeneral(s->Ewatt, 7) + " W is out of range (0 W or more)");
    }
    readText(rd, s->f3Dname, sizeof s->f3Dname);
    {
        float *lsize[] = {&s->lsizeX, &s->lsizeY, &s->lsizeZ};
        readFloats(rd, lsize, 3);
        // A negative size is only the shape of an opening, as an IES import keeps it.
        if (!Sorg_LuminousSizeKnown(s->lsizeX, s->lsizeY, s->lsizeZ)) {
            rd.refuse("the luminous size " + FormatGeneral(s->lsizeX, 10) + " " +
                      FormatGeneral(s->lsizeY, 10) + " " + FormatGeneral(s->lsizeZ, 10) +
                      " cm has negative values that give no opening shape");
        }
        if (std::fabs(s->lsizeX) > kSorgMaxLuminousSize || std::fabs(s->lsizeY) > kSorgMaxLuminousSize ||
            std::fabs(s->lsizeZ) > kSorgMaxLuminousSize)
            rd.refuse("the luminous size " + FormatGeneral(s->lsizeX, 7) + " " + FormatGeneral(s->lsizeY, 7) +
                      " " + FormatGeneral(s->lsizeZ, 7) + " cm is larger than any model (at most " +
                      FormatGeneral(kSorgMaxLuminousSize, 10) + " cm a side)");
        float *manut[] = {&s->manut};
        readFloats(rd, manut, 1);
        // The share of the flux kept in service: above 0 and at most the whole of it.
        if (placed && !(s->manut > 0.0f && s->manut <= 1.0f))
            rd.refuse("the maintenance factor " + FormatGeneral(s->manut, 7) +
                      " is not above 0 and at most 1");
        float *free1[] = {&s->free1};
        readFloats(rd, free1, 1);
        float *free2[] = {&s->free2};
        readFloats(rd, free2, 1);
    }
    readText(rd, s->CATname, sizeof s->CATname);
    readInt(rd, &s->sym);
    rd.next(); // SHADES
    readFloatArray(rd, s->Sleft, 3);
    readFloatArray(rd, s->Stop, 3);
    readFloatArray(rd, s->Srigh, 3);
    readFloatArray(rd, s->Sbot, 3);
    readFloatArray(rd, s->Sgrid, 3);
    rd.next(); // CANDLE VALUES
    readCandelaHalf(rd, s, 0);
    readCandelaHalf(rd, s, kHalfPlanes);
    if (rd.next() && complete) *complete = std::strncmp(rd.text(), "=====", 5) == 0;
    return rd.status;
}

OSErr Sorg_TXTsaveHeader(std::FILE *fork) {
    static const char *const kFirst[] = {"model", "PICname", "f3Dname", "CATname", "Lmodel", "Lplug"};
    static const char *const kSecond[] = {
        "on",     "layer",  "vis",    "sym",    "manut",  "free1",  "free2",  "lsizeX", "lsizeY", "lsizeZ",
        "Lnum",   "Lspet",  "Ltcol",  "Llen",   "Lred",   "Lgreen", "Lblue",  "lumen",  "Ewtot",  "Ewatt",
        "Bc0",    "Bc1",    "Bn0",    "Bn1",    "Bn2",    "Bmini",  "Bmend",  "BsizeX", "BsizeY", "BsizeZ",
        "BucsXX", "BucsXY", "BucsXZ", "BucsYX", "BucsYY", "BucsYZ", "BucsZX", "BucsZY", "BucsZZ", "BucsZD",
        "BucsOX", "BucsOY", "BuczOZ", "SleftX", "SleftY", "SleftZ", "StopZ",  "StopY",  "StopZ",  "SrighX",
        "SrighY", "SrighZ", "SbotX",  "SbotY",  "SbotZ",  "SgridX", "SgridY", "SgridZ"};
    std::string text;
    for (const char *name : kFirst) {
        if (!text.empty()) text += '\t';
        text += name;
    }
    text += '\r';
    for (std::size_t i = 0; i < std::size(kSecond); ++i) {
        if (i) text += '\t';
        text += kSecond[i];
    }
    text += '\r';
    text += "CAND[";
    putInt(text, kCandPlanes);
    text += "][";
    putInt(text, kCandGammas);
    text += ']';
    if (!fork) return ioErr;
    if (std::fwrite(text.data(), 1, text.size(), fork) != text.size()) return ioErr;
    return noErr;
}

std::string Sorg_TXTstring(const SORG *s, OSErr *status) {
    std::string out;
    std::FILE *f = std::tmpfile();
    OSErr err = ioErr;
    if (f) {
        std::vector<char> buffer(kTextBufferSize, '\0');
        uint32_t length = 0;
        err = Sorg_TXTsave(s, buffer.data(), &length, f);
        std::rewind(f);
        char chunk[4096];
        std::size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
            out.append(chunk, n);
        std::fclose(f);
    }
    if (status) *status = err;
    return out;
}

std::string Sorg_TXTreport(const char *path, int *ok) {
    std::string out = std::string("file: ") + path + "\n";
    *ok = 0;
    SORG s{};
    if (!Sorg_Init(&s)) return out + "error: not enough memory\n\n";
    std::string format, error;
    if (PhotFile_Load(path, &s, &format, &error) == kPhotFileUnknown) {
        Sorg_Flush(&s);
        return out + "error: " + error + "\n\n";
    }
    // Output for scripts: a '.' in every number whatever the user's locale, and UTF-8 text (the
    // record keeps its names in Mac OS Roman).
    const char decimal = decimalPoint, thousands = thousandSeparator;
    decimalPoint = '.';
    thousandSeparator = '\0';
    OSErr status = noErr;
    std::string block = Sorg_TXTstring(&s, &status);
    decimalPoint = decimal;
    thousandSeparator = thousands;
    Sorg_Flush(&s);
    if (status != noErr) return out + "error: the text block could not be written\n\n";
    if (!block.empty() && block[0] == '\r') block.erase(0, 1);
    std::replace(block.begin(), block.end(), '\r', '\n');
    *ok = 1;
    return out + MacRomanToUtf8(block) + "\n\n";
}
