// Writing and reading the element sections of the plain-text project.
#include "persist/textproject_elements.h"

#include "calc/calccheck.h"
#include "elementi/faces.h"
#include "elementi/holes.h"
#include "elementi/lines.h"
#include "elementi/maincam.h"
#include "elementi/objects.h"
#include "elementi/plines.h"
#include "elementi/sources.h"
#include "elementi/worldpoints.h"
#include "input/ucs.h"
#include "persist/endian.h"
#include "photometry/sorgtext.h"
#include "shell/appinfo.h"
#include "support/strings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using K = TextKind;

TextField F(TextKind kind, void *at) {
    return TextField{kind, at};
}

void ints(TextRecord &r, std::initializer_list<int32_t *> v) {
    for (int32_t *p : v)
        r.push_back(F(K::Int32, p));
}
void reals(TextRecord &r, std::initializer_list<float *> v) {
    for (float *p : v)
        r.push_back(F(K::Real, p));
}
void entries(TextRecord &r, uint16_t *list, int n) {
    for (int k = 0; k < n; ++k)
        r.push_back(F(K::UInt16, list + k));
}
void sys(TextRecord &r, Sys3D &s) {
    reals(r, {&s.XX, &s.XY, &s.XZ, &s.YX, &s.YY, &s.YZ, &s.ZX, &s.ZY, &s.ZZ, &s.ZD, &s.OX, &s.OY, &s.OZ});
}

// Entries of the vertex runs (the count and up to 95 vertices) and the hole run (the count and up
// to 23 holes), written whole whatever the count.
constexpr int kVertexRun = 96;
constexpr int kHoleRun = 24;

// ---- Section labels ----

constexpr const char *kPointLabels = "PTWD\rX\tY\tZ\r";
constexpr const char *kHoleLabels =
    "HOLE\rfram\tglas\tcol\townT\townN\tthic\texco\ttrsp\tKter\tvertices[95]:\r";
constexpr const char *kObjtLabels =
    "OBJT\ruser\tlayer\tvis\ttype\tflags\tnxy\tnz\tcUP\tcDN\tg0\tg1\tn0\tn1\tn2\tmini\tmend\trefl\tsizeX\t"
    "sizeY\tsizeZ\tRx\tRy\tRz\tRd\tAxy\tucsXX\tucsXY\tucsXZ\tucsYX\tucsYY\tucsYZ\tucsZX\tucsZY\tucsZZ\t"
    "ucsZD\tucsOX\tucsOY\tucsOZ\r";
constexpr const char *kMiniLabels =
    "MINI\rownN\townT\tside\tcol\tn0\tn1\tn2\tn3\tn4\tn5\tn6\tn7\tn8\tn9\tucsXX\tucsXY\tucsXZ\tucsYX\t"
    "ucsYY\tucsYZ\tucsZX\tucsZY\tucsZZ\tucsZD\tucsOX\tucsOY\tucsOZ\r";
constexpr const char *kLineLabels = "LINE\rlayer\tvis\tcol\tthick\ttype\tflag\tn0\tn1\r";
constexpr const char *kPlinLabels = "PLIN\rlayer\tvis\tcol\tthick\ttype\trx\try\tang\tvertices[95]:\r";

std::string faceLabels() {
    std::string s = "FACE\ruser\tlayer\tcolUP\tcolDN\tgrid0\tgrid1\tlimL\tlimT\tlimR\tlimB\tcolumns\trows\t"
                    "offset\trefl\tlaneN\tlaneW\twalkL\twalkR\tqo\tholes[23]:";
    s.append(kHoleRun, '\t');
    s += "vertices[95]:\r";
    return s;
}

// ---- Writing ----

// Tag and label lines, then records 0..count, each formatted from a copy bound to the format.
template <class T>
void writeSection(TextOut &out, const std::string &labels, const T *records, int32_t count,
                  TextRecord (*format)(T &)) {
    std::string line = labels;
    out.numbers(line);
    T scratch = T{};
    const TextRecord fields = format(scratch);
    for (int32_t i = 0; i <= count; ++i) {
        scratch = records[i];
        TEXT_AppendFields(line, fields);
        line += '\r';
        out.numbers(line);
    }
}

// ---- Reading ----

// Where the records of each table begin in the file, to name the line of a refused record.
struct RecordLines {
    std::size_t first[int(ElementTableId::Groups) + 1] = {};
    std::vector<std::size_t> sorgs; // the first line of each luminaire block
    std::size_t of(const CheckFailure &f) const {
        if (f.table == ElementTableId::Sorgs)
            return f.index >= 0 && std::size_t(f.index) < sorgs.size() ? sorgs[std::size_t(f.index)] : 0;
        return first[int(f.table)] + std::size_t(std::max(f.index, 0));
    }
};

template <class T> void appendBytes(std::vector<uint8_t> &bytes, const T &record) {
    const auto *p = reinterpret_cast<const uint8_t *>(&record);
    bytes.insert(bytes.end(), p, p + sizeof record);
}

// Passes over the tag and label lines and reads records 0..count into bytes: record 0 over
// `templ`, the others over the record 0 just read as `fromTemplate` makes it a new element's.
template <class T, class FromTemplate>
bool readSection(TextCursor &in, const char *what, int32_t count, T templ, TextRecord (*format)(T &),
                 FromTemplate fromTemplate, std::vector<uint8_t> &bytes, std::size_t *firstLine) {
    if (!in.skip(2, what)) return false;
    if (std::size_t(count) + 1 > in.remaining())
        return in.fail(std::string("the file ends before its ") + std::to_string(count) + " " + what);
    bytes.reserve((std::size_t(count) + 1) * sizeof(T));
    *firstLine = in.position() + 1;
    T scratch = templ;
    const TextRecord fields = format(scratch);
    std::string_view line;
    for (int32_t i = 0; i <= count; ++i) {
        if (!in.next(&line, what)) return false;
        if (i > 0) {
            scratch = templ;
            fromTemplate(scratch);
        }
        if (!TEXT_ReadRecord(line, fields, in)) return false;
        appendBytes(bytes, scratch);
        if (i == 0) templ = scratch;
    }
    return true;
}

// The luminous sizes a block may give reach across the widest model and no further.
static_assert(kSorgMaxLuminousSize == 2.0 * double(kMaxCoordinate));

// The luminaire section: the tag line, three header lines, then count + 1 blocks read by the
// luminaire block reader from the bytes that follow, strictly (a value that is no number or no
// possible one is refused with its line, where a catalogue's block would read it as 0); nothing
// but blank lines may follow the last.
bool readLuminaires(TextCursor &in, int32_t count, std::vector<uint8_t> &bytes, RecordLines &at) {
    if (!in.skip(4, "the luminaires")) return false;
    const TextLines &lines = in.lines();
    if (in.remaining() == 0) return in.fail("the luminaire blocks are missing");
    const std::string_view text = lines.text();
    const std::size_t from = lines.offset(in.position());
    std::FILE *mem = fmemopen(const_cast<char *>(text.data() + from), text.size() - from, "r");
    if (!mem) return in.fail("there is not enough memory to read the luminaires");

    // The line where a block starts: the first line after the position's line ends.
    auto lineOf = [&](long pos) {
        std::size_t at = from + std::size_t(pos);
        while (at < text.size() && (text[at] == '\r' || text[at] == '\n'))
            ++at;
        return lines.lineAt(at) + 1;
    };
    SORG scratch{};
    bool ok = true;
    for (int32_t i = 0; ok && i <= count; ++i) {
        const std::size_t line = lineOf(std::ftell(mem));
        at.sorgs.push_back(line);
        if (!Sorg_Init(&scratch)) {
            ok = in.fail("there is not enough memory to read luminaire " + std::to_string(i), line);
            break;
        }
        bool complete = false;
        ReadError fault;
        // Block 0 is the template, which may be left without lamps; the others are luminaires.
        const OSErr status = Sorg_TXTload(&scratch, mem, &complete, &fault, i > 0);
        if (status == memFullErr)
            ok = in.fail("there is not enough memory to read luminaire " + std::to_string(i), line);
        else if (fault.failed())
            ok = in.fail("luminaire " + std::to_string(i) + ": " + fault.what, lineOf(long(fault.offset)));
        else if (!complete)
            ok = in.fail("the block of luminaire " + std::to_string(i) +
                             " is incomplete (it must end with its line of '=')",
                         line);
        if (ok) {
            bytes.insert(bytes.end(), reinterpret_cast<const uint8_t *>(&scratch),
                         reinterpret_cast<const uint8_t *>(&scratch) + kSorgStoredSize);
            for (int c = 0; c < kCandPlanes; ++c) {
                const auto *row = reinterpret_cast<const uint8_t *>(Sorg_Row(&scratch, c));
                bytes.insert(bytes.end(), row, row + kCandRowBytes);
            }
        }
        Sorg_Flush(&scratch);
    }
    const std::size_t end = from + std::size_t(std::max(std::ftell(mem), 0L));
    std::fclose(mem);
    if (!ok) return false;
    const std::size_t extra = text.find_first_not_of(" \t\r\n", end);
    if (extra != std::string_view::npos)
        return in.fail("text follows the last luminaire block", lines.lineAt(extra) + 1);
    return true;
}

} // namespace

// ---- Record formats ----

TextRecord TEXTout_Point(Point3D &p) {
    TextRecord r;
    for (float *v : {&p.x, &p.y, &p.z})
        r.push_back(TextField{K::Real, v, -kMaxCoordinate, kMaxCoordinate});
    return r;
}

TextRecord TEXTout16(FACE &f) {
    TextRecord r;
    ints(r, {&f.user, &f.layer, &f.colUP, &f.colDN, &f.grid0, &f.grid1});
    for (int16_t *v : {&f.limL, &f.limT, &f.limR, &f.limB})
        r.push_back(F(K::Int16, v));
    ints(r, {&f.columns, &f.rows, &f.offset});
    reals(r, {&f.refl});
    ints(r, {&f.laneN});
    reals(r, {&f.laneW, &f.walkL, &f.walkR, &f.qo});
    entries(r, f.holes, kHoleRun);
    entries(r, f.vertices, kVertexRun);
    return r;
}

TextRecord TEXTout17(HOLE &h) {
    TextRecord r;
    ints(r, {&h.fram, &h.glas, &h.col, &h.ownT, &h.ownN});
    reals(r, {&h.thic, &h.exco, &h.trsp, &h.Kter});
    entries(r, h.vertices, kVertexRun);
    return r;
}

TextRecord TEXTout18(OBJT &o) {
    TextRecord r;
    ints(r, {&o.user, &o.layer, &o.vis, &o.type, &o.flags, &o.nxy, &o.nz, &o.cUP, &o.cDN, &o.g0, &o.g1, &o.n0,
             &o.n1, &o.n2, &o.mini, &o.mend});
    reals(r, {&o.refl, &o.sizeX, &o.sizeY, &o.sizeZ, &o.Rx, &o.Ry, &o.Rz, &o.Rd, &o.Axy});
    sys(r, o.ucs);
    return r;
}

TextRecord TEXTout19(MINI &m) {
    TextRecord r;
    ints(r, {&m.ownN, &m.ownT, &m.side, &m.col});
    for (uint16_t *v : {&m.n0, &m.n1, &m.n2, &m.n3, &m.n4})
        r.push_back(F(K::UInt16, v));
    entries(r, m.n5_9, 5);
    sys(r, m.ucs);
    return r;
}

TextRecord TEXTout20(LINE &l) {
    TextRecord r;
    ints(r, {&l.layer, &l.vis, &l.col, &l.thick, &l.type, &l.flag, &l.n0, &l.n1});
    return r;
}

TextRecord TEXTout21(PLIN &p) {
    TextRecord r;
    ints(r, {&p.layer, &p.vis, &p.col, &p.thick, &p.type});
    reals(r, {&p.rx, &p.ry, &p.ang});
    entries(r, p.vertices, kVertexRun);
    return r;
}

// ---- Writing ----

namespace {
bool samePlace(const Point3D &a, const Point3D &b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
} // namespace

std::vector<Point3D> TEXT_PointsToWrite() {
    std::vector<Point3D> points(PtWd.data(), PtWd.data() + NPunt + 1);
    const int32_t cameras = std::clamp<int32_t>(NCamr, 0, kCamrMax);
    std::vector<Point3D> eyes;
    bool last = cameras <= NPunt;
    for (int32_t i = 1; i <= cameras; ++i) {
        const CAMR &c = Camr[std::size_t(i)];
        eyes.push_back(Point3D{c.ucs.OX, c.ucs.OY, c.ucs.OZ});
        const int32_t at = NPunt - cameras + i;
        last = last && at >= 1 && c.eye == at && samePlace(PtWd[std::size_t(at)], eyes.back());
    }
    if (!last && NPunt + cameras <= kMaxWorldPoints) points.insert(points.end(), eyes.begin(), eyes.end());
    return points;
}

void TEXT_WriteElements(TextOut &out) {
    const std::vector<Point3D> points = TEXT_PointsToWrite();
    writeSection(out, kPointLabels, points.data(), int32_t(points.size()) - 1, TEXTout_Point);
    // Each face with the grid limits its frame gives it now: the text has no field for the frame's
    // origin, and the reader finds the origin again from these limits (a face whose grid was never
    // laid out, as a wizard leaves it, would otherwise carry limits of no frame).
    std::vector<FACE> faces(Face.data(), Face.data() + NFace + 1);
    // The text has no field for the frame either: each outline is written turning the way its face
    // faces and starting where the reader's axes are the face's own.
    for (std::size_t i = 1; i < faces.size(); ++i) {
        FaceOutlineAlongFrame(&faces[i]);
        FACE probe = faces[i];
        if (GetFaceLimits(&probe) == 0) continue;
        faces[i].limT = probe.limT;
        faces[i].limL = probe.limL;
        faces[i].limB = probe.limB;
        faces[i].limR = probe.limR;
    }
    writeSection(out, faceLabels(), faces.data(), NFace, TEXTout16);
    writeSection(out, kHoleLabels, Hole.data(), NHole, TEXTout17);
    writeSection(out, kObjtLabels, Objt.data(), NObjt, TEXTout18);
    writeSection(out, kMiniLabels, Mini.data(), NMini, TEXTout19);
    writeSection(out, kLineLabels, Lin_.data(), NLin_, TEXTout20);
    writeSection(out, kPlinLabels, Plin.data(), NPlin, TEXTout21);

    std::string line = "SORG\r";
    out.numbers(line, 1);
    out.noteStatus(Sorg_TXTsaveHeader(out.fork()));
    for (int32_t i = 0; i <= NSorg; ++i)
        out.noteStatus(Sorg_TXTsave(&Sorg[i], out.buffer(), out.length(), out.fork()));
}

// ---- Reading ----

namespace {

constexpr int32_t kPaletteLast = 255; // element colours are indices into the 256-colour palette

bool paletteIndex(int32_t c) {
    return c >= 0 && c <= kPaletteLast;
}

// The values of the read tables that the project file's checks let pass but a calculation could
// not use or would turn into nonsense. False with the reason and the record.
bool checkValues(const uint8_t *data, const ElementSpan &s, std::string *why, CheckFailure *where) {
    const auto fail = [&](ElementTableId table, int32_t i, const std::string &what) {
        *why = what;
        *where = CheckFailure{table, i};
        return false;
    };
    for (int32_t i = 1; i <= s.n.NFace; ++i) {
        FACE f;
        ReadFace(data + s.faces + sizeof(FACE) * std::size_t(i), s.level, &f);
        const std::string face = "face " + std::to_string(i);
        if (!paletteIndex(f.colUP) || !paletteIndex(f.colDN))
            return fail(ElementTableId::Faces, i,
                        face + " has the colours " + std::to_string(f.colUP) + " and " +
                            std::to_string(f.colDN) + "; a colour is a palette index from 0 to " +
                            std::to_string(kPaletteLast));
        // The share of the light a mirror or translucent face passes on (its dialog's percentage).
        if (!(f.refl >= 0.0f && f.refl <= 1.0f))
            return fail(ElementTableId::Faces, i,
                        face + " has the reflection or transmission factor " + FormatGeneral(f.refl, 7) +
                            "; a factor lies between 0 and 1");
    }
    for (int32_t i = 1; i <= s.n.NHole; ++i) {
        HOLE h;
        ReadHole(data + s.holes + sizeof(HOLE) * std::size_t(i), &h);
        // 0 an opening; otherwise the palette index + 1, negative for an opaque pane.
        if (h.col < -(kPaletteLast + 1) || h.col > kPaletteLast + 1)
            return fail(ElementTableId::Holes, i,
                        "hole " + std::to_string(i) + " has the colour " + std::to_string(h.col) +
                            "; a hole's colour is a palette index + 1, from -" +
                            std::to_string(kPaletteLast + 1) + " to " + std::to_string(kPaletteLast + 1));
    }
    for (int32_t i = 1; i <= s.n.NObjt; ++i) {
        OBJT o;
        ReadObjt(data + s.objts + sizeof(OBJT) * std::size_t(i), &o);
        const std::string object = "object " + std::to_string(i);
        if (!paletteIndex(o.cUP))
            return fail(ElementTableId::Objts, i,
                        object + " has the colour " + std::to_string(o.cUP) +
                            "; a colour is a palette index from 0 to " + std::to_string(kPaletteLast));
        // The objects whose three sizes are the extents of their box (the others keep shape
        // coefficients there, which may be negative).
        const bool extents = o.type == kObjtFree || o.type == kObjtFreeMesh ||
                             (o.type >= kObjtTable && o.type <= kObjtArmchair);
        if (extents && (o.sizeX < 0 || o.sizeY < 0 || o.sizeZ < 0))
            return fail(ElementTableId::Objts, i, object + " has a negative size");
        // The share of the light its surfaces reflect, as a face's.
        if (!(o.refl >= 0.0f && o.refl <= 1.0f))
            return fail(ElementTableId::Objts, i,
                        object + " has the reflection factor " + FormatGeneral(o.refl, 7) +
                            "; a factor lies between 0 and 1");
    }
    for (int32_t i = 1; i <= s.n.NSorg; ++i) {
        SORG r{};
        ReadSorgRecord(data + s.sorgs + kSorgFileSize * std::size_t(i), s.level, &r);
        const std::string luminaire = "luminaire " + std::to_string(i);
        if (!paletteIndex(r.Bc0) || !paletteIndex(r.Bc1))
            return fail(ElementTableId::Sorgs, i,
                        luminaire + " has the colours " + std::to_string(r.Bc0) + " and " +
                            std::to_string(r.Bc1) + "; a colour is a palette index from 0 to " +
                            std::to_string(kPaletteLast));
    }
    return true;
}

} // namespace

bool TEXT_ReadElements(TextCursor &in, const ModelCounts &counts, TextElements *out) {
    ModelCounts n = counts;
    n.NGrup = 0;
    RecordLines at;
    using T = ElementTableId;
    auto first = [&](T t) { return &at.first[int(t)]; };

    std::vector<uint8_t> points, faces, holes, sorgs, objts, minis, lines, plines;
    const auto same = [](auto &) {};
    if (!readSection(in, "world points", n.NPunt, Point3D{}, TEXTout_Point, same, points, first(T::Points)))
        return false;
    if (!readSection(
            in, "faces", n.NFace, Face[0], TEXTout16,
            [](FACE &f) {
                f.vis = 1; // as a face made from the template: visible until the layers say otherwise
                f.rgn = 0;
            },
            faces, first(T::Faces)))
        return false;
    if (!readSection(in, "holes", n.NHole, HOLE{}, TEXTout17, same, holes, first(T::Holes))) return false;
    if (!readSection(
            in, "objects", n.NObjt, Objt[0], TEXTout18, [](OBJT &o) { o.rgn = 0; }, objts, first(T::Objts)))
        return false;
    if (!readSection(in, "mini-faces", n.NMini, MINI{}, TEXTout19, same, minis, first(T::Minis)))
        return false;
    if (!readSection(
            in, "lines", n.NLin_, Lin_[0], TEXTout20, [](LINE &l) { l.rgn = 0; }, lines, first(T::Lines)))
        return false;
    if (!readSection(in, "polylines", n.NPlin, PLIN{}, TEXTout21, same, plines, first(T::Plines)))
        return false;
    if (!readLuminaires(in, n.NSorg, sorgs, at)) return false;

    // The tables in the order of a project file's element region; the reserved record is not
    // carried (the document keeps its own).
    std::vector<uint8_t> &image = out->image;
    image.clear();
    for (const std::vector<uint8_t> *t : {&points, &faces, &holes, &sorgs, &objts, &minis})
        image.insert(image.end(), t->begin(), t->end());
    image.insert(image.end(), kSpkrSize, 0);
    for (const std::vector<uint8_t> *t : {&lines, &plines})
        image.insert(image.end(), t->begin(), t->end());

    const int32_t fileOrder = ByteOrderOpnfile;
    ByteOrderOpnfile = ByteOrderCurrent; // the image is this host's
    std::string why;
    CheckFailure where;
    bool ok = LayoutElements(image.data(), image.size(), 0, n, kFormatLevel, TableOrder::Project, &out->span,
                             &why) &&
              CheckElements(image.data(), out->span, CheckContext{}, &why, &where) &&
              CheckElementSettings(image.data(), out->span, &why, &where) &&
              checkValues(image.data(), out->span, &why, &where);
    ByteOrderOpnfile = fileOrder;
    if (!ok) return in.fail(why, at.of(where));

    // Every face's plane system from its outline, as AddFace2List gives it to a new face.
    std::vector<Point3D> table(std::size_t(n.NPunt) + 1);
    std::memcpy(table.data(), image.data() + out->span.points, sizeof(Point3D) * table.size());
    for (int32_t i = 1; i <= n.NFace; ++i) {
        uint8_t *p = image.data() + out->span.faces + sizeof(FACE) * std::size_t(i);
        FACE f;
        std::memcpy(&f, p, sizeof f);
        if (!SetUCSfromPts(f.vertices, table.data(), n.NPunt, &f.ucs))
            return in.fail("face " + std::to_string(i) +
                               " has no plane: its outline has fewer than three vertices, or they all lie on "
                               "one line",
                           at.of(CheckFailure{T::Faces, i}));
        std::memcpy(p, &f, sizeof f);
    }
    return true;
}

OSErr TEXT_LoadElements(const TextElements &e) {
    const int32_t fileOrder = ByteOrderOpnfile;
    ByteOrderOpnfile = ByteOrderCurrent;
    const OSErr status = LoadElements(e.image.data(), e.span);
    ByteOrderOpnfile = fileOrder;
    return status;
}
