/*
 * Turns a photometric diagram, drawn as a PICT picture or a DXF text, into a luminaire's candela
 * table. Both importers reset the point lists and photoScale, sort the drawing's points by colour
 * into one list per colour (black for the axes, the others for the curves) and call
 * SorgMgr_ImportDrawing. That measures the curves against the axes, fills the planes not drawn,
 * scales the values and writes the record's rows. The lists and photoScale are global state shared
 * by all these steps, so one import has to end before another begins.
 */
#include "photometry/digitise.h"

#include "exchange/dxfread.h"
#include "exchange/pictexplode.h"
#include "photometry/catalogue_store.h"
#include "shell/alerts.h"
#include "support/textfile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <new>

float photoScale = 1.0f;
// Slot 0 of each list is a placeholder: points count from 1, and the count beside a list is its
// size less one. An empty list therefore has one element and the count 0.
std::vector<Point3D> Rpts(1), Bpts(1), Cpts(1), Gpts(1), Mpts(1), Kpts(1);
int32_t NRpts = 0, NBpts = 0, NCpts = 0, NGpts = 0, NMpts = 0, NKpts = 0;

namespace {

constexpr double kDegToRad = 0.0174533;
// Drawings are outside input: a coordinate beyond this is no diagram's.
constexpr double kMaxCoordinate = 1.0e7;

struct ListRef {
    std::vector<Point3D> *pts;
    int32_t *count;
};

// Ignored falls through to the black list, so a caller has to sort out Ignored first, as append
// and PhPoly do.
ListRef listOf(DigitiseClass c) {
    switch (c) {
    case DigitiseClass::Red:
        return {&Rpts, &NRpts};
    case DigitiseClass::Blue:
        return {&Bpts, &NBpts};
    case DigitiseClass::Cyan:
        return {&Cpts, &NCpts};
    case DigitiseClass::Green:
        return {&Gpts, &NGpts};
    case DigitiseClass::Magenta:
        return {&Mpts, &NMpts};
    case DigitiseClass::Black:
    case DigitiseClass::Ignored:
        break;
    }
    return {&Kpts, &NKpts};
}

// The one place where points enter the lists; an ignored colour, a value that is not finite or one
// beyond kMaxCoordinate is dropped without a message. The count is taken from the vector after the
// push, which keeps the two in step.
void append(DigitiseClass c, double h, double v) {
    if (c == DigitiseClass::Ignored || !std::isfinite(h) || !std::isfinite(v) || std::fabs(h) > kMaxCoordinate ||
        std::fabs(v) > kMaxCoordinate)
        return;
    ListRef l = listOf(c);
    l.pts->push_back(Point3D{static_cast<float>(h), static_cast<float>(v), 0.0f});
    *l.count = static_cast<int32_t>(l.pts->size()) - 1;
}

// Hue, saturation and value of a colour, each 0..65535.
void toHSV(const RGBColor &c, double *hue, double *sat, double *val) {
    const double r = c.red, g = c.green, b = c.blue;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
    *val = mx;
    *sat = mx > 0 ? d / mx * 65535.0 : 0.0;
    // A grey has no spread between its components and keeps hue 0. Otherwise the largest component
    // chooses the sixth of the circle: pure green gives 2 / 6, stored as 21845, and magenta gives
    // -1 / 6, which is wrapped to 5 / 6, about 54613.
    double h = 0;
    if (d > 0) {
        if (mx == r)
            h = (g - b) / d;
        else if (mx == g)
            h = 2 + (b - r) / d;
        else
            h = 4 + (r - g) / d;
        h /= 6;
        if (h < 0) h += 1;
    }
    *hue = h * 65535.0;
}

// The picture being captured: its centre, whose coordinates become the origin, axes reversed.
struct Capture final : PictReceiver {
    double ch = 0, cv = 0;
    // PhLine takes the end point before the start point, hence the order here.
    void line(const PictPen &pen, Point from, Point to) override { PhLine(pen, at(to), at(from)); }
    void rect(const PictPen &, int, const Rect &) override {}
    void oval(const PictPen &, int, const Rect &) override {}
    void poly(const PictPen &pen, int verb, const std::vector<Point> &points) override {
        std::vector<Point> moved;
        moved.reserve(points.size());
        for (const Point &p : points)
            moved.push_back(at(p));
        PhPoly(pen, verb, moved);
    }
    void text(const PictPen &, const std::string &t) override { MyText(t); }
    // Vertical picture coordinates grow downwards, so subtracting from the centre makes up
    // positive, as the measuring expects. The difference of two 16-bit values can leave the 16-bit
    // range (32000 less -32000 is 64000), so it is clamped before the cast.
    Point at(Point p) const {
        auto c = [](double v) { return static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0)); };
        return Point{c(cv - p.v), c(ch - p.h)};
    }
};

// Capture coordinates are whole pixels measured from the picture's centre; twice the centre keeps
// a half pixel exact.
Capture captureOf(const Rect &frame) {
    Capture c;
    // Rounds down on both sides of zero: edges 0 and 101 give 50, edges -5 and 0 give -3.
    c.ch = std::floor((frame.left + frame.right) / 2.0);
    c.cv = std::floor((frame.top + frame.bottom) / 2.0);
    return c;
}

bool intensityTablePossible(const std::vector<std::array<double, kCandGammas>> &t) {
    for (const auto &plane : t)
        for (double v : plane)
            if (!Sorg_IntensityPossible(v)) return false;
    return true;
}

// Where the segment from the origin to (rx, ry) crosses the segment a-b: the distance from the
// origin, or -1 when they do not cross.
double rayCrossing(double rx, double ry, const Point3D &a, const Point3D &b) {
    // Solves t * r = a + u * s with cross products. With the ray (0, -10) and the segment from
    // (-1, -4) to (1, -4), den is 20, t is 0.4 and u is 0.5, so the distance is 4.
    const double sx = b.x - a.x, sy = b.y - a.y;
    const double den = rx * sy - ry * sx;
    // Parallel lines, and a ray or segment of no length, have no single crossing and would divide
    // by zero.
    if (den == 0) return -1;
    const double t = (a.x * sy - a.y * sx) / den; // along the ray
    const double u = (a.x * ry - a.y * rx) / den; // along the segment
    if (t < 0 || t > 1 || u < 0 || u > 1) return -1;
    return t * std::hypot(rx, ry);
}

// One curve colour with the two planes it supplies: right for the half of the diagram towards
// positive x, left for the opposite plane, whose index is 18 higher.
struct ColourPlanes {
    const std::vector<Point3D> *pts;
    int32_t count;
    int right, left;
};

} // namespace

// Darkness is tested first, so a dark colour counts as black whatever its hue. Polygons must also
// be more than half saturated, which leaves out pale fills and greys; lines are not tested for
// that. Red lies at both ends of the hue circle and so needs two ranges, while the yellows from
// 2730 to 13650 belong to no class.
DigitiseClass Digitise_ClassOf(const RGBColor &colour, bool polygon) {
    double hue = 0, sat = 0, val = 0;
    toHSV(colour, &hue, &sat, &val);
    if (val < 21626.55) return DigitiseClass::Black;
    if (polygon && !(sat > 32767.5)) return DigitiseClass::Ignored;
    const long h = std::lround(hue);
    if (h >= 13651 && h <= 25479) return DigitiseClass::Green;
    if (h >= 25481 && h <= 40949) return DigitiseClass::Cyan;
    if (h >= 40951 && h <= 50959) return DigitiseClass::Blue;
    if (h >= 50961 && h <= 63699) return DigitiseClass::Magenta;
    if (h < 2730 || h > 63700) return DigitiseClass::Red;
    return DigitiseClass::Ignored;
}

void Digitise_ClearLists() {
    for (DigitiseClass c : {DigitiseClass::Red, DigitiseClass::Blue, DigitiseClass::Cyan, DigitiseClass::Green,
                            DigitiseClass::Magenta, DigitiseClass::Black}) {
        // Leaves the placeholder in slot 0, without which the first point appended would land
        // there and the counts would be one short.
        ListRef l = listOf(c);
        l.pts->assign(1, Point3D{0, 0, 0});
        *l.count = 0;
    }
}

// A line adds its two ends next to each other, so a list built from lines holds one segment at
// points 1 and 2, the next at 3 and 4. A pen without width or height draws nothing, and a line of
// no length would give a segment without direction.
void PhLine(const PictPen &pen, Point to, Point from) {
    if (pen.size.h == 0 || pen.size.v == 0) return;
    if (to.h == from.h && to.v == from.v) return;
    const DigitiseClass c = Digitise_ClassOf(pen.colour, false);
    if (c == DigitiseClass::Ignored) return;
    append(c, to.h, to.v);
    append(c, from.h, from.v);
}

void PhPoly(const PictPen &pen, int, const std::vector<Point> &points) {
    const DigitiseClass c = Digitise_ClassOf(pen.colour, true);
    if (c == DigitiseClass::Ignored) return;
    // A polygon replaces what its colour has collected so far, lines included, so the last polygon
    // of a colour is the one measured.
    ListRef l = listOf(c);
    l.pts->assign(1, Point3D{0, 0, 0});
    *l.count = 0;
    for (const Point &p : points)
        append(c, p.h, p.v);
}

void ImportPhotometryPICT(const std::vector<uint8_t> &picture) {
    Rect frame{0, 0, 0, 0};
    // A picture without a readable frame adds no points; after the clearing in SorgMgr_ImportPICT,
    // SorgMgr_ImportDrawing then refuses for want of black points.
    if (!PictFrame(picture.data(), picture.size(), &frame)) return;
    MyText_Start();
    Capture capture = captureOf(frame);
    // The result of playing is not used: points captured before a failure stay in the lists, and
    // SorgMgr_ImportDrawing decides whether they are enough.
    std::string why;
    (void)PictPlay(picture.data(), picture.size(), capture, &why);
}

// Returns 0 when the record was filled, otherwise 1. A null s means smSorg, as
// SorgMgr_ImportDrawing resolves it.
int32_t SorgMgr_ImportPICT(const std::string &path, SORG *s) {
    std::vector<uint8_t> picture;
    if (!OpenPICTFile(path, &picture)) return 1;
    int32_t result = 1;
    try {
        Digitise_ClearLists();
        // 0 marks the scale as not yet known, so a value left by an earlier import cannot scale
        // this one.
        photoScale = 0;
        ImportPhotometryPICT(picture);
        result = SorgMgr_ImportDrawing(s);
    } catch (const std::bad_alloc &) {
        result = 1;
    }
    Digitise_ClearLists();
    return result;
}

namespace {

// The number a DXF text shows: behind its formatting codes (which end at a ';') when it has any.
float dxfTextNumber(std::string text) {
    // Only what follows the last ';' counts: "{\H3;1200}" becomes "1200}", and without its brace
    // "1200". A result that is not finite becomes 0, which readDxf treats as no scale found.
    const std::size_t semicolon = text.rfind(';');
    if (semicolon != std::string::npos) text = text.substr(semicolon + 1);
    std::erase_if(text, [](char ch) { return ch == '{' || ch == '}'; });
    const float v = ChgVirgola(text.c_str());
    return std::isfinite(v) ? v : 0.0f;
}

// The numbers are those of the DXF colour palette. 256, the value an entity has without a colour
// of its own, means "by layer" and ends in the default, so such entities are ignored.
DigitiseClass dxfClass(int32_t colour) {
    switch (colour) {
    case 1:
        return DigitiseClass::Red;
    case 3:
        return DigitiseClass::Green;
    case 4:
        return DigitiseClass::Cyan;
    case 5:
        return DigitiseClass::Blue;
    case 6:
        return DigitiseClass::Magenta;
    case 7:
        return DigitiseClass::Black;
    default:
        return DigitiseClass::Ignored;
    }
}

// Reads the pairs of the entity just named: its colour (62), its points (10/20 pairs, in order)
// and its text (1, and 3 for long texts). kDxfEntityEnd, kDxfTextEnd or kDxfDamaged.
struct DxfEntity {
    int32_t colour = 256;
    std::vector<std::pair<double, double>> points;
    std::vector<std::pair<double, double>> ends; // a LINE's second point (11/21)
    std::string text;
};

int32_t readEntity(DxfText *t, DxfEntity *e) {
    DxfPair pair;
    // The x of a pair is held here until its y arrives, since DXF gives them as separate groups;
    // the point is added only on code 20 or 21.
    double x = 0, x2 = 0;
    for (;;) {
        const int32_t r = DxfReadEntityPair(t, &pair);
        if (r != kDxfLineTaken) return r;
        double v = 0;
        switch (pair.code) {
        case 62:
            if (!DxfPairInt(pair, &e->colour)) return DxfDamaged(t, "a colour number");
            break;
        case 10:
        case 11:
            if (!DxfPairReal(pair, &v) || std::fabs(v) > kMaxCoordinate) return DxfDamaged(t, "a coordinate");
            (pair.code == 10 ? x : x2) = v;
            break;
        case 20:
        case 21:
            if (!DxfPairReal(pair, &v) || std::fabs(v) > kMaxCoordinate) return DxfDamaged(t, "a coordinate");
            (pair.code == 20 ? e->points : e->ends).emplace_back(pair.code == 20 ? x : x2, v);
            break;
        case 1:
        case 3:
            // Long texts come in several pieces, joined in file order; a piece marked as cut is
            // left out whole.
            if (!pair.cut) e->text += pair.value;
            break;
        default:
            break;
        }
    }
}

void appendEntity(const DxfEntity &e, std::size_t maxPoints) {
    const DigitiseClass c = dxfClass(e.colour);
    // n runs on across both loops, so maxPoints limits the points and the ends together. For a
    // LINE the limit 2 takes its start and its end, in that order.
    std::size_t n = 0;
    for (const auto &[x, y] : e.points)
        if (n++ < maxPoints) append(c, x, y);
    for (const auto &[x, y] : e.ends)
        if (n++ < maxPoints) append(c, x, y);
}

// The entities of an upper-cased DXF text into the lists. 0, or the alert key of the failure.
const char *readDxf(DxfText *t) {
    if (STRLook4Entities(t) != kDxfEntitiesFound) return "Message26";
    char name[kDxfLineSize];
    int32_t r = DxfNextEntity(t, name);
    // r carries the reader's state: kDxfLineTaken means name holds an entity whose pairs are still
    // to be read. Each branch must leave r so that the checks at the bottom can tell damage from
    // the end of the text.
    while (r == kDxfLineTaken) {
        const std::string entity = name;
        if (entity == "EOF") return nullptr;
        DxfEntity e;
        if (entity == "POLYLINE") {
            r = readEntity(t, &e);
            int32_t colour = e.colour;
            // Its vertices follow as entities of their own up to "SEQEND".
            while (r == kDxfEntityEnd && (r = DxfNextEntity(t, name)) == kDxfLineTaken &&
                   std::string(name) == "VERTEX") {
                DxfEntity vertex;
                r = readEntity(t, &vertex);
                e.points.insert(e.points.end(), vertex.points.begin(), vertex.points.end());
            }
            e.colour = colour;
            appendEntity(e, dxfClass(colour) == DigitiseClass::Black ? 2 : e.points.size());
            // Asking for another name here would skip the entity that ended the vertex loop.
            if (r == kDxfLineTaken) continue; // the entity after the vertices is already named
        } else {
            r = readEntity(t, &e);
            if (entity == "LINE") {
                appendEntity(e, 2);
            } else if (entity == "LWPOLYLINE") {
                // A black path gives its first two points only, one axis, so that the second axis
                // finds its place at points 3 and 4.
                appendEntity(e, dxfClass(e.colour) == DigitiseClass::Black ? 2 : e.points.size());
            } else if ((entity == "TEXT" || entity == "MTEXT") && photoScale == 0) {
                // The first text that yields a number other than 0 sets the scale; words that give
                // 0 leave the search open.
                photoScale = dxfTextNumber(e.text);
            }
        }
        if (r == kDxfDamaged) return "Message27";
        if (r == kDxfTextEnd) return nullptr;
        r = DxfNextEntity(t, name);
    }
    return r == kDxfDamaged ? "Message27" : nullptr;
}

} // namespace

// Returns 0 when the record was filled, fnfErr or ioErr when the file could not be read, and 1 for
// other failures.
int32_t SorgMgr_ImportDXF(const std::string &path, SORG *s) {
    // Only a regular file is read (a pipe would wait for a writer).
    std::string text;
    const OSErr read = ReadWholeFile(path, text);
    if (read != noErr) {
        StopAlertKey("Message27");
        return read == fnfErr ? fnfErr : ioErr;
    }
    // Entity names are compared in capitals. Only a to z change, so bytes of other alphabets stay
    // as they are.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char ch) { return static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch); });
    int32_t result = 1;
    try {
        Digitise_ClearLists();
        photoScale = 0;
        DxfText t{text.data(), text.size()};
        if (const char *failure = readDxf(&t)) {
            StopAlertKey(failure);
        } else {
            result = SorgMgr_ImportDrawing(s);
        }
    } catch (const std::bad_alloc &) {
        result = 1;
    }
    Digitise_ClearLists();
    return result;
}

// Needs the lists filled and photoScale set or 0. Two or three black points are read as the base
// line of a rectangular diagram, four or more as the two axes of a polar one. Returns 0 on success
// and 1 otherwise; s is written only at the very end.
int32_t SorgMgr_ImportDrawing(SORG *s) {
    if (s == nullptr) s = &smSorg;
    if (NKpts < 2 || NRpts < 3) {
        StopAlertKey(NKpts < 2 ? "Message56" : "Message57");
        return 1;
    }
    // The other colours count only beside a blue curve: planes between 0 and 9 can be interpolated
    // only when both ends are known.
    const bool blue = NBpts >= 3;
    std::vector<ColourPlanes> colours = {{&Rpts, NRpts, 0, 18}};
    if (blue) {
        colours.push_back({&Bpts, NBpts, 9, 27});
        if (NCpts >= 3) colours.push_back({&Cpts, NCpts, 1, 19});
        if (NGpts >= 3) colours.push_back({&Gpts, NGpts, 3, 21});
        if (NMpts >= 3) colours.push_back({&Mpts, NMpts, 6, 24});
    }
    // A scale read from the drawing is used as it is; without one above 1 the user is asked, and
    // the answer is multiplied by 100.
    if (!(photoScale > 1)) {
        if (SorgMgr_DlgPhotoScale(0) != 0) return 1;
        photoScale *= 100;
    }
    std::vector<std::array<double, kCandGammas>> table(kCandPlanes);
    for (auto &plane : table)
        plane.fill(0.0);
    // The largest reading, later the divisor of the scale. Starting at 1 keeps a diagram without
    // any reading from dividing by zero.
    double M = 1;
    if (NKpts < 4) {
        Point3D a = Kpts[1], b = Kpts[2];
        if (std::fabs(a.y - b.y) > 1) return 1;
        if (b.x < a.x) std::swap(a, b);
        // The base line spans -180 to 180 degrees: from x = 100 to x = 820 a degree is 2 units
        // wide and 0 degrees lies at x = 460.
        const double step = (static_cast<double>(b.x) - a.x) / 360.0;
        if (!(step > 0)) return 1;
        for (int deg = -180; deg <= 180; ++deg) {
            const double x = a.x + (deg + 180) * step;
            for (const ColourPlanes &c : colours) {
                double value = 0;
                bool found = false;
                // Steps by two because the points are taken as separate segments, (1, 2), (3, 4)
                // and so on. Where several cover x, the last one gives the value.
                for (int32_t i = 1; i + 1 <= c.count; i += 2) {
                    const Point3D &p = (*c.pts)[static_cast<std::size_t>(i)], &q = (*c.pts)[static_cast<std::size_t>(i + 1)];
                    if (x < std::min(p.x, q.x) || x > std::max(p.x, q.x)) continue;
                    const double span = static_cast<double>(q.x) - p.x;
                    const double y = span != 0 ? p.y + (x - p.x) * (static_cast<double>(q.y) - p.y) / span : p.y;
                    value = y - a.y;
                    found = true;
                }
                if (!found) continue;
                // 0 degrees belongs to both halves and is written to both planes; -30 goes to
                // index 30 of the left plane.
                if (deg >= 0) table[static_cast<std::size_t>(c.right)][static_cast<std::size_t>(deg)] = value;
                if (deg <= 0) table[static_cast<std::size_t>(c.left)][static_cast<std::size_t>(-deg)] = value;
                M = std::max(M, value);
            }
        }
    } else {
        Point3D centre{0, 0, 0};
        const int32_t crossing = IntersectPt3D(&Kpts[1], &Kpts[2], &Kpts[3], &Kpts[4], &centre);
        if (crossing == 0) return 1;
        if (crossing == 2 || crossing == 3) {
            // The lines share an end point: that is the centre.
            const Point3D &a = Kpts[1], &b = Kpts[2];
            auto same = [](const Point3D &p, const Point3D &q) { return p.x == q.x && p.y == q.y && p.z == q.z; };
            centre = same(a, Kpts[3]) || same(a, Kpts[4]) ? a : b;
        }
        // The farthest curve point from the centre. Rays twice as long end beyond every curve,
        // which matters because rayCrossing accepts nothing past the ray's tip.
        double R = 0;
        for (const ColourPlanes &c : colours)
            for (int32_t i = 1; i <= c.count; ++i) {
                const Point3D &p = (*c.pts)[static_cast<std::size_t>(i)];
                R = std::max(R, std::hypot(static_cast<double>(p.x) - centre.x, static_cast<double>(p.y) - centre.y));
            }
        std::vector<std::vector<Point3D>> moved;
        for (const ColourPlanes &c : colours) {
            std::vector<Point3D> m(static_cast<std::size_t>(c.count) + 1, Point3D{0, 0, 0});
            for (int32_t i = 1; i <= c.count; ++i) {
                const Point3D &p = (*c.pts)[static_cast<std::size_t>(i)];
                m[static_cast<std::size_t>(i)] = Point3D{p.x - centre.x, p.y - centre.y, 0};
            }
            moved.push_back(std::move(m));
        }
        // g is measured from straight down: 0 points along negative y, 90 sideways (right for side
        // 0, left for side 1) and 180 up.
        for (int g = 0; g <= 180; ++g) {
            const double a = g * kDegToRad;
            const double rays[2][2] = {{2 * R * std::sin(a), -2 * R * std::cos(a)}, {-2 * R * std::sin(a), -2 * R * std::cos(a)}};
            for (std::size_t k = 0; k < colours.size(); ++k) {
                const std::vector<Point3D> &pts = moved[k];
                for (int side = 0; side < 2; ++side) {
                    // Here neighbouring points form a chain, (1, 2), (2, 3) and so on. The first
                    // segment crossed in list order ends the search, and a direction without a
                    // crossing keeps 0.
                    for (int32_t i = 1; i + 1 <= colours[k].count; ++i) {
                        const double d = rayCrossing(rays[side][0], rays[side][1], pts[static_cast<std::size_t>(i)],
                                                     pts[static_cast<std::size_t>(i + 1)]);
                        if (d < 0) continue;
                        const int plane = side == 0 ? colours[k].right : colours[k].left;
                        table[static_cast<std::size_t>(plane)][static_cast<std::size_t>(g)] = d;
                        M = std::max(M, d);
                        break;
                    }
                }
            }
        }
    }
    // With one curve the light is taken as the same all round, so plane 0 replaces all others, the
    // red left half in plane 18 included.
    if (!blue) {
        for (int p = 1; p < kCandPlanes; ++p)
            table[static_cast<std::size_t>(p)] = table[0];
    } else {
        // Flags for planes 0 to 9. They serve planes 18 to 27 as well, since each colour supplies
        // both its right plane and the one 18 higher.
        std::array<bool, 10> measured{};
        for (const ColourPlanes &c : colours)
            measured[static_cast<std::size_t>(c.right)] = true;
        for (int p : {0, 18}) {
            for (int j = 1; j <= 8; ++j) {
                if (measured[static_cast<std::size_t>(j)]) continue;
                // Planes 0 and 9 are measured whenever blue is there, so both searches stop in
                // range. Filled planes are not flagged, so weights rest on drawn curves only: with
                // green and magenta, plane 4 lies between 3 and 6, w is 1/3, and it gets 2/3 of
                // plane 3 and 1/3 of plane 6.
                int below = j - 1, above = j + 1;
                while (!measured[static_cast<std::size_t>(below)])
                    --below;
                while (!measured[static_cast<std::size_t>(above)])
                    ++above;
                const double w = static_cast<double>(j - below) / (above - below);
                for (int g = 0; g < kCandGammas; ++g)
                    table[static_cast<std::size_t>(p + j)][static_cast<std::size_t>(g)] =
                        (1 - w) * table[static_cast<std::size_t>(p + below)][static_cast<std::size_t>(g)] +
                        w * table[static_cast<std::size_t>(p + above)][static_cast<std::size_t>(g)];
            }
        }
        // Mirrors the filled quarters into the two still empty, so it must follow the
        // interpolation: plane 17 copies 1, 10 copies 8, 35 copies 19 and 28 copies 26.
        for (int j = 1; j <= 8; ++j) {
            table[static_cast<std::size_t>(18 - j)] = table[static_cast<std::size_t>(j)];
            table[static_cast<std::size_t>(36 - j)] = table[static_cast<std::size_t>(18 + j)];
        }
    }
    // Brings the largest reading to photoScale: with M = 240 and a scale of 1200 every value is
    // multiplied by 5.
    const double factor = photoScale / M;
    for (auto &plane : table)
        for (double &v : plane)
            v *= factor;
    // Straight down and straight up are the same direction in every plane, so all take the values
    // of plane 0.
    for (auto &plane : table) {
        plane[0] = table[0][0];
        plane[180] = table[0][180];
    }
    if (!intensityTablePossible(table)) return 1;
    // Every row is obtained before the first is written, so a missing one ends the import with no
    // value stored.
    for (int p = 0; p < kCandPlanes; ++p) {
        float *row = Sorg_Row(s, p);
        if (row == nullptr) return 1;
    }
    for (int p = 0; p < kCandPlanes; ++p) {
        float *row = Sorg_Row(s, p);
        for (int g = 0; g < kCandGammas; ++g)
            row[g] = static_cast<float>(table[static_cast<std::size_t>(p)][static_cast<std::size_t>(g)]);
    }
    return 0;
}
