// DXF entity readers over in-memory text (see dxfread.h). The text is never copied or moved: the
// readers advance a view of it, so taking a file apart costs one pass over its bytes.
#include "exchange/dxfread.h"

#include "fGraf3D/3dSystems.h"
#include "photometry/sorg.h"
#include "support/strings.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace {

constexpr const char *kNoGroupCode = "a group code that is no whole number";
constexpr const char *kNoWholeNumber = "a value that is no whole number";
constexpr const char *kNoCoordinate = "a coordinate that is no finite number within the body's range";

// A whole line (blanks around it allowed, a leading '+' too) as a number of type T.
template <class T> bool parseNumber(const char *s, T *out) {
    std::string_view v = TrimBlanks(s);
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    const auto r = std::from_chars(v.data(), v.data() + v.size(), *out);
    return !v.empty() && r.ec == std::errc() && r.ptr == v.data() + v.size();
}

bool parseInt(const char *s, int32_t *out) {
    int32_t n = 0;
    if (!parseNumber(s, &n)) return false;
    *out = n;
    return true;
}

// A coordinate: a finite number within kDxfMaxCoordinate.
bool parseCoordinate(const char *s, float *out) {
    double d = 0.0;
    if (!parseNumber(s, &d) || !std::isfinite(d) || std::fabs(d) > kDxfMaxCoordinate) return false;
    *out = static_cast<float>(d);
    return true;
}

// kDxfDamaged, with what is wrong with the line last taken recorded in the text.
int32_t damaged(DxfText *text, const char *what) {
    text->damage = what;
    text->damageLine = text->line;
    return kDxfDamaged;
}

// Reads the next pair: kDxfLineTaken, kDxfTextEnd, or kDxfDamaged when the code line is no
// integer or too long.
int32_t readPair(DxfText *text, DxfPair *pair) {
    char line[kDxfLineSize];
    int32_t r = sLineIn(text, line);
    if (r == kDxfTextEnd) return kDxfTextEnd;
    if (r == kDxfLineCut || !parseInt(line, &pair->code)) return damaged(text, kNoGroupCode);
    r = sLineIn(text, pair->value);
    if (r == kDxfTextEnd) return kDxfTextEnd;
    pair->cut = r == kDxfLineCut;
    return kDxfLineTaken;
}

// The next pair of the entity being read: as readPair, but kDxfEntityEnd at a group code 0, which
// is left unread (it starts the next entity).
int32_t readEntityPair(DxfText *text, DxfPair *pair) {
    const DxfText before = *text;
    const int32_t r = readPair(text, pair);
    if (r != kDxfLineTaken || pair->code != 0) return r;
    *text = before;
    return kDxfEntityEnd;
}

bool pairInt(const DxfPair &pair, int32_t *out) {
    return !pair.cut && parseInt(pair.value, out);
}
bool pairCoordinate(const DxfPair &pair, float *out) {
    return !pair.cut && parseCoordinate(pair.value, out);
}

// Group codes 10..13, 20..23, 30..33: the axis (0 x, 1 y, 2 z) and point index of a coordinate.
bool coordinateCode(int32_t code, int *axis, int *index) {
    if (code < 10 || code > 39 || code % 10 > 3) return false;
    *axis = code / 10 - 1;
    *index = code % 10;
    return true;
}

// Reads the pairs of an entity up to the next group code 0, which is left for the next read. Every
// coordinate of the points 0..maxIndex goes into pts[index] (other points are skipped); given[index]
// records which were present; the colour goes to *colour. The status of readPair, or kDxfEntityEnd.
int32_t readPoints(DxfText *text, Point3D *pts, bool *given, int maxIndex, int32_t *colour) {
    DxfPair pair;
    for (;;) {
        const int32_t r = readEntityPair(text, &pair);
        if (r != kDxfLineTaken) return r;
        int axis = 0, index = 0;
        if (pair.code == 62) {
            if (!pairInt(pair, colour)) return damaged(text, kNoWholeNumber);
        } else if (coordinateCode(pair.code, &axis, &index) && index <= maxIndex) {
            float v = 0.0f;
            if (!pairCoordinate(pair, &v)) return damaged(text, kNoCoordinate);
            float *c = axis == 0 ? &pts[index].x : axis == 1 ? &pts[index].y : &pts[index].z;
            *c = v;
            if (given) given[index] = true;
        }
    }
}

Point3D toWorld(const SORG *s, const Point3D &local) {
    Point3D w;
    PtToGlobal(&w, &local, &s->Bucs);
    return w;
}

// The n points through the aiming frame of s into out as x, y, z triples.
void toWorldFloats(const SORG *s, const Point3D *pts, int n, float *out) {
    for (int k = 0; k < n; ++k) {
        const Point3D w = toWorld(s, pts[k]);
        out[3 * k] = w.x;
        out[3 * k + 1] = w.y;
        out[3 * k + 2] = w.z;
    }
}

// The plane frame of a polyline: the DXF arbitrary-axis algorithm for the extrusion direction n
// (unit length): X = Wy x N when N lies near the world Z axis, else Wz x N; Y = N x X.
Sys3D ocsFrame(Point3D n) {
    constexpr double kArbitraryAxisLimit = 1.0 / 64.0;
    Sys3D sys;
    UcsToIdentity(&sys);
    const double len = std::sqrt(double(n.x) * n.x + double(n.y) * n.y + double(n.z) * n.z);
    if (!(len > 0.0)) return sys;
    const double nx = n.x / len, ny = n.y / len, nz = n.z / len;
    double ax, ay, az;
    if (std::fabs(nx) < kArbitraryAxisLimit && std::fabs(ny) < kArbitraryAxisLimit) {
        ax = nz, ay = 0.0, az = -nx; // (0, 1, 0) x N
    } else {
        ax = -ny, ay = nx, az = 0.0; // (0, 0, 1) x N
    }
    const double alen = std::sqrt(ax * ax + ay * ay + az * az);
    ax /= alen, ay /= alen, az /= alen;
    const double bx = ny * az - nz * ay, by = nz * ax - nx * az, bz = nx * ay - ny * ax;
    sys.XX = float(ax), sys.XY = float(ay), sys.XZ = float(az);
    sys.YX = float(bx), sys.YY = float(by), sys.YZ = float(bz);
    sys.ZX = float(nx), sys.ZY = float(ny), sys.ZZ = float(nz);
    return sys;
}

} // namespace

int32_t sLineIn(DxfText *text, char *line) {
    line[0] = '\0';
    if (text->length == 0) return kDxfTextEnd;
    const char *p = text->p;
    const char *end = p + text->length;
    const char *stop = p;
    while (stop < end && *stop != '\r' && *stop != '\n')
        ++stop;
    const std::size_t n = static_cast<std::size_t>(stop - p);
    const std::size_t kept = n < kDxfLineMax ? n : kDxfLineMax;
    std::memcpy(line, p, kept);
    line[kept] = '\0';
    if (stop < end) {
        if (*stop == '\r' && stop + 1 < end && stop[1] == '\n') ++stop;
        ++stop;
    }
    text->length -= static_cast<std::size_t>(stop - p);
    text->p = stop;
    ++text->line;
    return n > kDxfLineMax ? kDxfLineCut : kDxfLineTaken;
}

int32_t STRLook4Entities(DxfText *text) {
    constexpr std::string_view kEntities = "ENTITIES";
    const std::string_view all(text->p, text->length);
    const std::size_t at = all.find(kEntities);
    if (at == std::string_view::npos) return kDxfTextEnd;
    text->p += at + kEntities.size();
    text->length -= at + kEntities.size();
    char rest[kDxfLineSize];
    sLineIn(text, rest); // the rest of the line and its end
    return kDxfEntitiesFound;
}

int32_t STRLoadLine4Sorg(DxfText *text, const SORG *s, float out[6], int32_t *colour) {
    Point3D pts[2] = {};
    const int32_t r = readPoints(text, pts, nullptr, 1, colour);
    if (r != kDxfEntityEnd) return r;
    toWorldFloats(s, pts, 2, out);
    return kDxfEntityEnd;
}

int32_t STRLoad3DFace4Sorg(DxfText *text, const SORG *s, float out[12], int32_t *colour) {
    Point3D pts[4] = {};
    bool given[4] = {};
    const int32_t r = readPoints(text, pts, given, 3, colour);
    if (r != kDxfEntityEnd) return r;
    if (!given[3]) pts[3] = pts[2];
    toWorldFloats(s, pts, 4, out);
    return kDxfEntityEnd;
}

int32_t STRLoadPLine4Sorg(DxfText *text, const SORG *s, Point3D out[kDxfPolyPoints], int32_t *last,
                          int32_t *closed, int32_t *mesh, int32_t *colour) {
    *last = -1;
    *closed = 0;
    *mesh = 0;
    Point3D extrusion{0.0f, 0.0f, 1.0f};
    DxfPair pair;
    for (int32_t r; (r = readEntityPair(text, &pair)) != kDxfEntityEnd;) {
        if (r != kDxfLineTaken) return r;
        int32_t n = 0;
        float v = 0.0f;
        switch (pair.code) {
        case 70:
            if (!pairInt(pair, &n)) return damaged(text, kNoWholeNumber);
            *closed = (n & kDxfPolyClosedBit) ? 1 : 0;
            break;
        case 71:
            if (!pairInt(pair, &n)) return damaged(text, kNoWholeNumber);
            *mesh = n;
            break;
        case 62:
            if (!pairInt(pair, colour)) return damaged(text, kNoWholeNumber);
            break;
        case 210:
        case 220:
        case 230:
            if (!pairCoordinate(pair, &v)) return damaged(text, kNoCoordinate);
            (pair.code == 210 ? extrusion.x : pair.code == 220 ? extrusion.y : extrusion.z) = v;
            break;
        default:
            break;
        }
    }
    // A mesh has no outline of its own; its vertices are left for the caller to pass over.
    if (*mesh != 0) return kDxfEntityEnd;

    const Sys3D plane = ocsFrame(extrusion);
    char name[kDxfLineSize];
    int32_t ignored = 0;
    for (;;) {
        const DxfText before = *text;
        const int32_t r = DxfNextEntity(text, name);
        if (r != kDxfLineTaken) return r;
        if (std::strcmp(name, "VERTEX") == 0) {
            Point3D p{0.0f, 0.0f, 0.0f};
            const int32_t rv = readPoints(text, &p, nullptr, 0, &ignored);
            if (rv != kDxfEntityEnd) return rv;
            Point3D local;
            PtToGlobal(&local, &p, &plane);
            if (*last < kDxfPolyMaxIndex) ++*last;
            out[*last] = toWorld(s, local);
        } else if (std::strcmp(name, "SEQEND") == 0) {
            Point3D none{};
            return readPoints(text, &none, nullptr, -1, &ignored);
        } else {
            // A polyline cut short by another entity: that entity is the caller's to read.
            *text = before;
            return kDxfEntityEnd;
        }
    }
}

ReadError DxfDamage(const DxfText &text, const std::string &file) {
    return ReadError::AtLine(file, text.damageLine, text.damage ? text.damage : "a damaged value");
}

int32_t DxfNextEntity(DxfText *text, char *name) {
    DxfPair pair;
    for (;;) {
        const int32_t r = readPair(text, &pair);
        if (r != kDxfLineTaken) return r;
        if (pair.code != 0) continue;
        const std::string_view v = pair.cut ? std::string_view() : TrimBlanks(pair.value);
        v.copy(name, v.size());
        name[v.size()] = '\0';
        return kDxfLineTaken;
    }
}

int32_t DxfReadPair(DxfText *text, DxfPair *pair) {
    return readPair(text, pair);
}

int32_t DxfReadEntityPair(DxfText *text, DxfPair *pair) {
    return readEntityPair(text, pair);
}

bool DxfPairInt(const DxfPair &pair, int32_t *out) {
    return pairInt(pair, out);
}

bool DxfPairReal(const DxfPair &pair, double *out) {
    double d = 0.0;
    if (pair.cut || !parseNumber(pair.value, &d) || !std::isfinite(d)) return false;
    *out = d;
    return true;
}

int32_t DxfDamaged(DxfText *text, const char *what) {
    return damaged(text, what);
}

Sys3D DxfExtrusionPlane(Point3D n) {
    return ocsFrame(n);
}

namespace {
bool blankByte(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\x1A' || c == '\0';
}
} // namespace

std::size_t DxfEofMarkerEnd(const char *bytes, std::size_t size) {
    const std::string_view text(bytes, size);
    const auto isEof = [](std::string_view v) {
        return v.size() == 3 && std::toupper(static_cast<unsigned char>(v[0])) == 'E' &&
               std::toupper(static_cast<unsigned char>(v[1])) == 'O' &&
               std::toupper(static_cast<unsigned char>(v[2])) == 'F';
    };
    bool previousZero = false; // the line before is "0"
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos) end = text.size();
        // A CR LF pair ends one line.
        const std::size_t next = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : end < text.size() ? 1 : 0);
        const std::string_view line = TrimBlanks(text.substr(at, end - at));
        if (previousZero && isEof(line)) return next;
        previousZero = line == "0";
        at = next;
    }
    return kDxfNoEofMarker;
}

bool DxfHoldsMoreThanBlanks(const char *bytes, std::size_t from, std::size_t size) {
    for (std::size_t i = from; i < size; ++i)
        if (!blankByte(bytes[i])) return true;
    return false;
}
