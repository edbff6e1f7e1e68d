// Element tables in binary files: layout, checks, reading and writing.
#include "persist/elemio.h"

#include "calc/calccheck.h"
#include "calc/calcsettings.h"
#include "elementi/elemkinds.h"
#include "elementi/faces.h"
#include "elementi/grup.h"
#include "elementi/miniruns.h"
#include "elementi/maincam.h"
#include "elementi/tables.h"
#include "elementi/records_endian.h"
#include "elementi/sources.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3dSystems.h"
#include "input/rgnhandles.h"
#include "input/selection.h"
#include "persist/endian.h"
#include "photometry/sorg_endian.h"
#include "support/paths.h"
#include "support/strings.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// ---- Layout ----

struct Table {
    const char *name;
    // Counts the numbered records 1..count. Record 0, the template, comes on top, so the table
    // takes count + 1 records in the file.
    int32_t count;
    std::size_t recordSize;
    // Points at the offset member of the span being built; LayoutElements writes the table's start
    // through it, so the entry must not outlive that span.
    std::size_t *at;
    int32_t limit; // the most records of this kind that a model can hold
};

std::string num(int64_t v) {
    return std::to_string(v);
}

// ---- Checks ----

bool finite(float v) {
    return std::isfinite(v);
}
bool coordinate(float v) {
    return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate;
}
// Walks the system as 13 consecutive floats starting at XX, so a change in the order or number of
// the members of Sys3D has to be followed here. The origin is then held to the tighter coordinate
// bound, which the axes are not.
bool finiteSys(const Sys3D &s) {
    const float *f = &s.XX;
    for (int i = 0; i < 13; ++i)
        if (!finite(f[i])) return false;
    return coordinate(s.OX) && coordinate(s.OY) && coordinate(s.OZ);
}
bool layerOk(int32_t layer) {
    return layer >= 0 && layer <= 255;
}

// The table whose records a check's messages call `kind`.
ElementTableId tableOfKind(const char *kind) {
    // These words have to match the ones the checks pass to fail, letter for letter. A new kind of
    // record needs an entry here, since a word that is not found is reported as belonging to the
    // groups.
    static const std::pair<const char *, ElementTableId> kinds[] = {
        {"point", ElementTableId::Points},   {"face", ElementTableId::Faces},
        {"hole", ElementTableId::Holes},     {"luminaire", ElementTableId::Sorgs},
        {"object", ElementTableId::Objts},   {"mini-face", ElementTableId::Minis},
        {"line", ElementTableId::Lines},     {"polyline", ElementTableId::Plines},
        {"camera", ElementTableId::Cameras}, {"group", ElementTableId::Groups}};
    for (const auto &[name, table] : kinds)
        if (std::strcmp(name, kind) == 0) return table;
    return ElementTableId::Groups;
}

// Holds references to the counts and the context and pointers to the caller's results, so it must
// not outlive the call that made it. Record 0 of a table is the template: its links to other
// elements are not checked, but its list lengths, layer and numbers mostly are.
struct Checker {
    const ModelCounts &n;
    const CheckContext &ctx;
    std::string *why;
    // May be null when the caller wants the message alone.
    CheckFailure *where;

    // Returns false in all cases, so a check can report and leave in one statement. The message
    // puts kind and number first, as in "face 3 names hole 9 of 4"; why must not be null.
    bool fail(const char *kind, int32_t i, const std::string &what) const {
        *why = std::string(kind) + " " + num(i) + " " + what;
        if (where) *where = CheckFailure{tableOfKind(kind), i};
        return false;
    }
    // list[0] is the number of entries and the entries start at list[1]. The length is compared
    // with cap before an entry is read, because a larger one would carry the loop past the array.
    // Point number 0 passes here; the numbers are unsigned, so the upper bound is the one left to
    // test.
    bool pointList(const char *kind, int32_t i, const uint16_t *list, int cap) const {
        if (list[0] > cap)
            return fail(kind, i, "lists " + num(list[0]) + " vertices (at most " + num(cap) + ")");
        if (i == 0) return true; // the template's numbers are never used
        for (int k = 1; k <= list[0]; ++k)
            if (list[k] > n.NPunt)
                return fail(kind, i, "names point " + num(list[k]) + " of " + num(n.NPunt));
        return true;
    }
    // For single links stored as signed numbers, hence the test on both sides. 0 is accepted as
    // well as 1..NPunt.
    bool point(const char *kind, int32_t i, int32_t p) const {
        if (i == 0 || (p >= 0 && p <= n.NPunt)) return true;
        return fail(kind, i, "names point " + num(p) + " of " + num(n.NPunt));
    }

    // Expects a record already converted by ReadFace. The two list lengths are tested first, for
    // the template too, since the loops over the entries depend on them.
    bool face(const FACE &f, int32_t i) const {
        if (!pointList("face", i, f.vertices, kFaceMaxVertices)) return false;
        if (f.holes[0] > kFaceMaxHoles)
            return fail("face", i,
                        "lists " + num(f.holes[0]) + " holes (at most " + num(kFaceMaxHoles) + ")");
        // Unlike a point number, a hole number of 0 is refused: a listed hole has to be one of
        // 1..NHole.
        if (i > 0)
            for (int k = 1; k <= f.holes[0]; ++k)
                if (f.holes[k] < 1 || f.holes[k] > n.NHole)
                    return fail("face", i, "names hole " + num(f.holes[k]) + " of " + num(n.NHole));
        if (!layerOk(f.layer)) return fail("face", i, "lies on layer " + num(f.layer));
        if (!finiteSys(f.ucs) || !finite(f.refl) || !finite(f.laneW) || !finite(f.walkL) ||
            !finite(f.walkR) || !finite(f.qo))
            return fail("face", i, "holds a number that is not finite");
        // A negative faceMaskDim means that no result grids are stored, so there is nothing for
        // the cells to exceed.
        if (i > 0 && ctx.faceMaskDim >= 0) {
            // Widened before multiplying, as two large 32-bit sides would overflow. The face's
            // cells occupy offset to offset + cells - 1: with offset 100, 10 columns and 5 rows,
            // faceMaskDim must be at least 150.
            const int64_t cells = int64_t(f.columns) * f.rows;
            if (f.columns < 0 || f.rows < 0 || f.offset < 0 || f.offset + cells > ctx.faceMaskDim)
                return fail("face", i, "has calculation cells beyond the stored results");
        }
        return true;
    }
    bool hole(const HOLE &h, int32_t i) const {
        if (!pointList("hole", i, h.vertices, kHoleMaxVertices)) return false;
        if (i > 0) {
            // A hole belongs to a face or an object. Another owner kind gives -1, which is refused
            // whatever the owner number is.
            const int32_t owners = h.ownT == kKindFace ? n.NFace : h.ownT == kKindObjt ? n.NObjt : -1;
            if (owners < 0 || h.ownN < 1 || h.ownN > owners)
                return fail("hole", i, "belongs to no element (" + num(h.ownT) + " " + num(h.ownN) + ")");
        }
        if (!finite(h.thic) || !finite(h.exco) || !finite(h.trsp) || !finite(h.Kter))
            return fail("hole", i, "holds a number that is not finite");
        return true;
    }
    bool sorg(const SORG &s, int32_t i) const {
        if (!point("luminaire", i, s.Bn0) || !point("luminaire", i, s.Bn1) || !point("luminaire", i, s.Bn2))
            return false;
        if (!layerOk(s.layer)) return fail("luminaire", i, "lies on layer " + num(s.layer));
        // The values every reader of luminaires checks, the template allowed to be without lamps.
        if (const auto problem = Sorg_ValuesProblem(s, i == 0 ? SorgUse::kTemplate : SorgUse::kLuminaire))
            return fail("luminaire", i, "has " + *problem);
        // Goes through the numbers named by the conversion map, so a float added to that map is
        // covered here too. The origin is also held to the coordinate bound.
        if (!EndianMapFinite(&s, kSorgEndianMap, std::size(kSorgEndianMap)) || !coordinate(s.Bucs.OX) ||
            !coordinate(s.Bucs.OY) || !coordinate(s.Bucs.OZ))
            return fail("luminaire", i, "holds a number that is not finite");
        return true;
    }
    // Works on the rows as they lie in the file, because the SORG that CheckElements reads has no
    // candela tables attached. Each value is copied out and converted to this machine's byte order
    // before it is judged.
    bool candela(const uint8_t *rows, int32_t i) const {
        for (std::size_t k = 0; k < std::size_t(kCandPlanes) * kCandGammas; ++k) {
            float v;
            std::memcpy(&v, rows + 4 * k, 4);
            v = EndianCheck_FLT(v);
            // k runs plane by plane, so the quotient is the plane and the remainder the gamma. The
            // message multiplies the plane by 10: k = 2 * kCandGammas + 5 is reported as C-plane
            // 20, gamma 5.
            if (!Sorg_IntensityPossible(v))
                return fail("luminaire", i,
                            "has the intensity " + FormatGeneral(v, 7) + " cd/klm at C-plane " +
                                num(int64_t(k / kCandGammas) * 10) + ", gamma " +
                                num(int64_t(k % kCandGammas)) + ", outside 0 to " +
                                FormatGeneral(kSorgMaxIntensity, 7));
        }
        return true;
    }
    bool objt(const OBJT &o, int32_t i) const {
        if (!point("object", i, o.n0) || !point("object", i, o.n1) || !point("object", i, o.n2)) return false;
        if (!layerOk(o.layer)) return fail("object", i, "lies on layer " + num(o.layer));
        // The three sizes are held to the coordinate bound, as the origin is; the rotations and
        // the other numbers need only be finite.
        if (!finiteSys(o.ucs) || !finite(o.refl) || !coordinate(o.sizeX) || !coordinate(o.sizeY) ||
            !coordinate(o.sizeZ) || !finite(o.Rx) || !finite(o.Ry) || !finite(o.Rz) || !finite(o.Rd) ||
            !finite(o.Axy))
            return fail("object", i, "holds a number that is not finite");
        return true;
    }
    // corrected tells whether ReadMini has already set point numbers beyond the table to 0. The
    // template is not looked at at all.
    bool mini(const MINI &m, int32_t i, bool corrected) const {
        if (i == 0) return true;
        // Nine is what the record has room for: n1 to n4 and the five of n5_9.
        if (m.n0 > 9) return fail("mini-face", i, "lists " + num(m.n0) + " vertices");
        // A file's point numbers beyond its points were set to 0 when read; a snapshot's must fit.
        if (!corrected)
            for (uint16_t v : {m.n1, m.n2, m.n3, m.n4, m.n5_9[0], m.n5_9[1], m.n5_9[2], m.n5_9[3], m.n5_9[4]})
                if (v > n.NPunt) return fail("mini-face", i, "names point " + num(v) + " of " + num(n.NPunt));
        // The owner must be an object or a luminaire that exists. That the owner's run includes
        // this mini-face in return is left to checkRuns.
        const int32_t owners = m.ownT == kKindObjt ? n.NObjt : m.ownT == kKindSorg ? n.NSorg : -1;
        if (owners < 0 || m.ownN < 1 || m.ownN > owners)
            return fail("mini-face", i, "belongs to no element (" + num(m.ownT) + " " + num(m.ownN) + ")");
        if (!finiteSys(m.ucs)) return fail("mini-face", i, "holds a number that is not finite");
        return true;
    }
    bool line(const LINE &l, int32_t i) const {
        if (!point("line", i, l.n0) || !point("line", i, l.n1)) return false;
        if (!layerOk(l.layer)) return fail("line", i, "lies on layer " + num(l.layer));
        return true;
    }
    bool plin(const PLIN &p, int32_t i) const {
        if (!pointList("polyline", i, p.vertices, kPlinMaxVertices)) return false;
        if (!layerOk(p.layer)) return fail("polyline", i, "lies on layer " + num(p.layer));
        if (!finite(p.rx) || !finite(p.ry) || !finite(p.ang))
            return fail("polyline", i, "holds a number that is not finite");
        return true;
    }
};

// Mini-face m of the span as the reader loads it: with the file's corrections, or as it stands in
// a snapshot.
MINI miniOf(const uint8_t *data, const ElementSpan &s, int32_t m) {
    // CheckElements and FileRecords both read mini-faces through here, so the single-record check
    // and the run check judge the same values.
    MINI rec;
    const uint8_t *p = data + s.minis + sizeof(MINI) * std::size_t(m);
    if (s.corrections)
        ReadMini(p, s.n.NPunt, &rec);
    else
        std::memcpy(&rec, p, sizeof rec);
    return rec;
}

// The objects, luminaires and mini-faces of a file as the reader will load them, for the mini-face
// run invariant: the file is held to the same definition as the model it becomes.
class FileRecords final : public MiniRunsRecords {
public:
    // Keeps a reference to the span and the bare data pointer, so both must outlive the object.
    // The counts set here are members of the base class.
    FileRecords(const uint8_t *data, const ElementSpan &s) : data_(data), s_(s) {
        nObjt = s.n.NObjt;
        nSorg = s.n.NSorg;
        nMini = s.n.NMini;
        nPunt = s.n.NPunt;
    }
    // The record is read and converted anew at each call; nothing is cached.
    MiniRunOwner Object(int32_t i) const override {
        OBJT o;
        ReadObjt(data_ + s_.objts + sizeof(OBJT) * std::size_t(i), &o);
        return MiniRunOwner{o.mini, o.mend, o.n0, o.n1, o.n2};
    }
    MiniRunOwner Placement(int32_t i) const override {
        // Zeroed first because ReadSorgRecord fills just the first kSorgStoredSize bytes and
        // leaves the rest of the structure as it was.
        SORG r{};
        ReadSorgRecord(data_ + s_.sorgs + kSorgFileSize * std::size_t(i), s_.level, &r);
        return MiniRunOwner{r.Bmini, r.Bmend, r.Bn0, r.Bn1, r.Bn2};
    }
    MINI MiniFace(int32_t m) const override { return miniOf(data_, s_, m); }

private:
    const uint8_t *data_;
    const ElementSpan &s_;
};

// The mini-face runs of the file: every owner's run within the table and owned by it, the runs
// tiling the table, every mini-face a triangle or quadrilateral of the file's points.
bool checkRuns(const uint8_t *data, const ElementSpan &s, const Checker &check) {
    MiniRunsPlace place;
    // An empty text means that the runs hold. On a fault, place names the record to blame, and its
    // kind is turned into the word that fail and tableOfKind understand.
    const std::string fault = MiniRunsFault(FileRecords(data, s), &place);
    if (fault.empty()) return true;
    const char *kind = place.kind == kKindObjt   ? "object"
                       : place.kind == kKindSorg ? "luminaire"
                                                 : "mini-face";
    return check.fail(kind, place.index, "breaks the mini-face runs: " + fault);
}

// Number of records of a kind that a group may hold. A kind without a case here gives -1, which
// makes CheckElements refuse the member.
int32_t countOfKind(const ModelCounts &n, int32_t kind) {
    switch (kind) {
    case kKindFace:
        return n.NFace;
    case kKindSorg:
        return n.NSorg;
    case kKindObjt:
        return n.NObjt;
    case kKindLine:
        return n.NLin_;
    case kKindPlin:
        return n.NPlin;
    default:
        return -1;
    }
}

// Copied byte by byte because group words follow tables of various record sizes and need not be
// aligned for an int32_t.
int32_t i32At(const uint8_t *p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return EndianCheck_INT(v);
}

// Writes records 0..count of a table with the region word of each record zeroed, in blocks.
template <class T> void writeTable(ByteWriter &w, const T *recs, int32_t count, std::size_t regionAt) {
    // Works on a copy of up to 512 records, so the open model keeps its region handles and a large
    // table is not duplicated whole.
    constexpr std::size_t kBlock = 512;
    std::vector<T> block;
    for (std::size_t first = 0; first <= std::size_t(count); first += kBlock) {
        // The table has count + 1 records including the template: a count of 512 gives one block
        // of 512 and one of 1.
        const std::size_t k = std::min(kBlock, std::size_t(count) + 1 - first);
        block.assign(recs + first, recs + first + k);
        for (T &r : block)
            std::memset(reinterpret_cast<uint8_t *>(&r) + regionAt, 0, 4);
        w.put(block.data(), sizeof(T) * k);
    }
}

} // namespace

// The record has the same size whether or not the luminaire has a row for each plane: a plane
// without one is written as zeros. ReadCandelaRows relies on this fixed step of kCandRowBytes per
// plane.
void WriteSorgRecord(ByteWriter &w, const SORG &s) {
    w.put(&s, kSorgStoredSize);
    static const std::vector<float> zeros(kCandGammas, 0.0f);
    for (int c = 0; c < kCandPlanes; ++c) {
        const float *row = Sorg_Row(&s, c);
        w.put(row ? row : zeros.data(), kCandRowBytes);
    }
}

// Fills just the rows the luminaire already has and passes over the bytes of the others. Sorg_Init
// must therefore have run before, or the values would be dropped without any error.
void ReadCandelaRows(const uint8_t *p, SORG *s) {
    const bool swap = EndianCheck_Differ();
    for (int c = 0; c < kCandPlanes; ++c)
        if (float *row = Sorg_Row(s, c)) {
            std::memcpy(row, p + kCandRowBytes * std::size_t(c), kCandRowBytes);
            if (swap) EndianSwapValues(row, kCandGammas, sizeof(float));
        }
}

namespace {

// Copies the bytes out instead of casting the pointer, since a record in the file may be
// unaligned. The byte order is left to the caller.
template <class T> T record(const uint8_t *p) {
    T r;
    std::memcpy(&r, p, sizeof r);
    return r;
}

} // namespace

// ---- Layout ----

bool LayoutElements(const uint8_t *data, std::size_t size, std::size_t at, const ModelCounts &n,
                    int32_t level, TableOrder order, ElementSpan *span, std::string *why) {
    // Built locally and copied to *span at the two successful ends, so a refused file leaves the
    // caller's span as it was.
    ElementSpan s;
    s.n = n;
    s.level = level;
    // Polylines have a shorter record at level 25 and below. Later steps through that table must
    // use plinSize, not sizeof(PLIN).
    s.plinSize = level <= 25 ? kPlinSizeLevel25 : sizeof(PLIN);
    // The order of these entries is the order of the tables in the file; WriteElements has to
    // write them in the same one.
    const Table tables[] = {
        {"points", n.NPunt, sizeof(PTWD), &s.points, kMaxWorldPoints},
        {"faces", n.NFace, sizeof(FACE), &s.faces, INT32_MAX - 1},
        {"holes", n.NHole, sizeof(HOLE), &s.holes, 65535}, // faces list their holes in 16 bits
        {"luminaires", n.NSorg, kSorgFileSize, &s.sorgs, INT32_MAX - 1},
        {"objects", n.NObjt, sizeof(OBJT), &s.objts, INT32_MAX - 1},
        {"mini-faces", n.NMini, sizeof(MINI), &s.minis, INT32_MAX - 1},
        {"lines", n.NLin_, sizeof(LINE), &s.lines, INT32_MAX - 1},
        {"polylines", n.NPlin, s.plinSize, &s.plines, INT32_MAX - 1},
    };
    if (n.NGrup < 0) {
        *why = "it counts " + num(n.NGrup) + " groups";
        return false;
    }
    // Running offset. Each table moves it by (count + 1) * recordSize, so 3 counted points take 4
    // records.
    uint64_t pos = at;
    for (const Table &t : tables) {
        if (t.count < 0 || t.count > t.limit) {
            *why = "it counts " + num(t.count) + " " + t.name;
            return false;
        }
        // A project has one SPKR record between the mini-faces and the lines. Its bytes are
        // covered by the size test made for the lines just below.
        if (order == TableOrder::Project && t.at == &s.lines) {
            s.spkr = std::size_t(pos);
            pos += kSpkrSize;
        }
        *t.at = std::size_t(pos);
        // 64-bit sums: the counts are checked against the bytes that are really there.
        pos += (uint64_t(t.count) + 1) * t.recordSize;
        if (pos > size) {
            *why = "it ends inside its " + std::string(t.name) + " (" + num(t.count) + " counted)";
            return false;
        }
    }
    // A snapshot carries the whole fixed camera table, used or not. A nonzero cameras offset is
    // what later tells CheckElements and LoadElements that there are cameras to read.
    if (order == TableOrder::Snapshot) {
        s.cameras = std::size_t(pos);
        pos += sizeof(CAMR) * (kCamrMax + 1);
    }
    s.groups = std::size_t(pos);
    // Without data the member counts cannot be read, so end is then a lower bound: the groups'
    // count words without their members.
    if (data == nullptr) {
        // The tables alone, before the file is read: each group takes its count word at least.
        if (uint64_t(n.NGrup) * 4 > size - pos) {
            *why = "it ends inside its groups (" + num(n.NGrup) + " counted)";
            return false;
        }
        s.end = std::size_t(pos + uint64_t(n.NGrup) * 4);
        *span = s;
        return true;
    }
    // Groups vary in length, so their end is found by walking them: 4 bytes for the count and 8
    // for each member, 28 bytes for a group of 3. CheckElements and LoadElements repeat this walk
    // without bounds tests and depend on this one.
    for (int32_t g = 1; g <= n.NGrup; ++g) {
        if (pos + 4 > size) {
            *why = "it ends inside group " + num(g);
            return false;
        }
        const int32_t members = i32At(data + pos);
        pos += 4;
        // The sign is tested first, because a negative count cast to 64 unsigned bits would be
        // huge. The comparison with the bytes left also keeps the next addition within size.
        if (members < 0 || uint64_t(members) * 8 > size - pos) {
            *why = "group " + num(g) + " counts " + num(members) + " members";
            return false;
        }
        pos += uint64_t(members) * 8;
    }
    s.end = std::size_t(pos);
    *span = s;
    return true;
}

// ---- Checks ----

uint64_t RecordOffset(const ElementSpan &s, const CheckFailure &where) {
    // A negative index is taken as 0 and gives the start of the table.
    const uint64_t i = uint64_t(std::max(where.index, 0));
    switch (where.table) {
    case ElementTableId::Points:
        return s.points + i * sizeof(PTWD);
    case ElementTableId::Faces:
        return s.faces + i * sizeof(FACE);
    case ElementTableId::Holes:
        return s.holes + i * sizeof(HOLE);
    case ElementTableId::Sorgs:
        return s.sorgs + i * kSorgFileSize;
    case ElementTableId::Objts:
        return s.objts + i * sizeof(OBJT);
    case ElementTableId::Minis:
        return s.minis + i * sizeof(MINI);
    case ElementTableId::Lines:
        return s.lines + i * sizeof(LINE);
    case ElementTableId::Plines:
        return s.plines + i * s.plinSize;
    case ElementTableId::Cameras:
        return s.cameras + i * sizeof(CAMR);
    case ElementTableId::Groups:
        break;
    }
    return s.groups; // members are walked from the first group
}

// Eye point 0 is accepted. The place of the failure is not reported from here; CheckElements fills
// it in for a snapshot's cameras.
bool CheckCamera(const CAMR &c, int i, int32_t nPunt, std::string *why) {
    if (c.eye < 0 || c.eye > nPunt) {
        *why = "camera " + num(i) + " names point " + num(c.eye) + " of " + num(nPunt);
        return false;
    }
    if (!finiteSys(c.ucs) || !finite(c.Lveil) || !finite(c.TI)) {
        *why = "camera " + num(i) + " holds a number that is not finite";
        return false;
    }
    return true;
}

// Needs a span that LayoutElements made from these same bytes, as no offset is tested again.
// Records go through the same readers as in loading, so a value that a reader corrects is judged
// after its correction. It stops at the first failure and changes no table of the open model.
bool CheckElements(const uint8_t *data, const ElementSpan &s, const CheckContext &ctx, std::string *why,
                   CheckFailure *where) {
    const Checker check{s.n, ctx, why, where};
    for (int32_t i = 0; i <= s.n.NPunt; ++i) {
        Point3D p = EndianCheck_P3D(record<Point3D>(data + s.points + sizeof(PTWD) * std::size_t(i)));
        if (!coordinate(p.x) || !coordinate(p.y) || !coordinate(p.z))
            return check.fail("point", i, "lies nowhere");
    }
    for (int32_t i = 0; i <= s.n.NFace; ++i) {
        FACE f;
        ReadFace(data + s.faces + sizeof(FACE) * std::size_t(i), s.level, &f);
        if (!check.face(f, i)) return false;
    }
    for (int32_t i = 0; i <= s.n.NHole; ++i) {
        HOLE h;
        ReadHole(data + s.holes + sizeof(HOLE) * std::size_t(i), &h);
        if (!check.hole(h, i)) return false;
    }
    for (int32_t i = 0; i <= s.n.NSorg; ++i) {
        const uint8_t *p = data + s.sorgs + kSorgFileSize * std::size_t(i);
        SORG r{};
        ReadSorgRecord(p, s.level, &r);
        // The candela rows start right behind the stored part of the record.
        if (!check.sorg(r, i) || !check.candela(p + kSorgStoredSize, i)) return false;
    }
    for (int32_t i = 0; i <= s.n.NObjt; ++i) {
        OBJT o;
        ReadObjt(data + s.objts + sizeof(OBJT) * std::size_t(i), &o);
        if (!check.objt(o, i)) return false;
    }
    for (int32_t i = 0; i <= s.n.NMini; ++i)
        if (!check.mini(miniOf(data, s, i), i, s.corrections)) return false;
    // Comes after the loops over luminaires, objects and mini-faces, so a bad owner, point or
    // number in a single record is reported as such before the runs are compared.
    if (!checkRuns(data, s, check)) return false;
    for (int32_t i = 0; i <= s.n.NLin_; ++i) {
        LINE l;
        ReadLine(data + s.lines + sizeof(LINE) * std::size_t(i), &l);
        if (!check.line(l, i)) return false;
    }
    for (int32_t i = 0; i <= s.n.NPlin; ++i) {
        PLIN p;
        ReadPlin(data + s.plines + s.plinSize * std::size_t(i), s.level, &p);
        if (!check.plin(p, i)) return false;
    }
    // The template, record 0, and the unused places above NCamr are not checked.
    if (s.cameras)
        for (int32_t i = 1; i <= s.n.NCamr; ++i) {
            CAMR c = record<CAMR>(data + s.cameras + sizeof(CAMR) * std::size_t(i));
            EndianCheck_CAM(&c);
            if (!CheckCamera(c, i, s.n.NPunt, why)) {
                if (where) *where = CheckFailure{ElementTableId::Cameras, i};
                return false;
            }
        }
    std::size_t at = s.groups;
    for (int32_t g = 1; g <= s.n.NGrup; ++g) {
        const int32_t members = i32At(data + at);
        at += 4;
        for (int32_t k = 0; k < members; ++k, at += 8) {
            const int32_t kind = i32At(data + at);
            const int32_t number = i32At(data + at + 4);
            const int32_t count = countOfKind(s.n, kind);
            // Members are numbered from 1, so a template cannot belong to a group. With 12 faces,
            // face 12 is accepted and face 13 or 0 refused.
            if (count < 0 || number < 1 || number > count)
                return check.fail("group", g,
                                  "holds element " + num(kind) + " " + num(number) + ", which is not there");
        }
    }
    return true;
}

// Adds one template record to each count; a model with all counts 0 gives 3932. The record sizes
// are written as numbers, not sizeof, so they do not follow a change in a record type. The sums
// are 64-bit because the counts may be near the 32-bit limit.
uint64_t ModelBytes(const ModelCounts &n) {
    return (uint64_t(n.NPunt) + 1) * 28 + (uint64_t(n.NFace) + 1) * 884 + (uint64_t(n.NSorg) + 1) * 1200 +
           (uint64_t(n.NHole) + 1) * 232 + (uint64_t(n.NMini) + 1) * 88 + (uint64_t(n.NObjt) + 1) * 984 +
           (uint64_t(n.NLin_) + 1) * 40 + (uint64_t(n.NPlin) + 1) * 228 + (uint64_t(n.NGrup) + 1) * 12 + 236;
}

// ---- Records ----

void ReadFace(const uint8_t *p, int32_t level, FACE *out) {
    std::memcpy(out, p, sizeof *out);
    EndianCheck_FAC(out);
    // The stored word is no handle of this session. It has to be 0 before anything could dispose
    // of it.
    out->rgn = 0;
    // For these levels the value in the record is replaced by one of the program's current
    // defaults: Qo[0] when user is 8, Qo[1] otherwise. This happens before the face is checked.
    if (level <= 26) out->qo = out->user == 8 ? Qo[0] : Qo[1];
}

void ReadHole(const uint8_t *p, HOLE *out) {
    std::memcpy(out, p, sizeof *out);
    EndianCheck_HOL(out);
    out->rgn = 0;
    // The sign of col decides the sign of trsp: col -3 with 0.4 gives -0.4, and -0.4 stays as it
    // is. A col of 0 forces 1, and a positive col keeps the stored value.
    if (out->col < 0)
        out->trsp = -std::fabs(out->trsp);
    else if (out->col == 0)
        out->trsp = 1.0f;
}

// Writes just the first kSorgStoredSize bytes of *out. LoadElements depends on that: it attaches
// the candela tables with Sorg_Init first and then reads the record over them.
void ReadSorgRecord(const uint8_t *p, int32_t level, SORG *out) {
    std::memcpy(out, p, kSorgStoredSize);
    EndianCheck_Map(out, kSorgEndianMap);
    if (level <= 26) {
        // Texts were length-prefixed; the file names used ':' between folders.
        struct Text {
            char *text;
            std::size_t cap;
            bool path;
        };
        const Text texts[] = {
            {out->model, sizeof out->model, false},    {out->PICname, sizeof out->PICname, true},
            {out->Lplug, sizeof out->Lplug, false},    {out->Lmodel, sizeof out->Lmodel, false},
            {out->f3Dname, sizeof out->f3Dname, true}, {out->CATname, sizeof out->CATname, true}};
        for (const Text &t : texts) {
            auto *b = reinterpret_cast<uint8_t *>(t.text);
            std::size_t n = b[0];
            // One byte is kept for the terminator: with a cap of 64, a stored length of 200
            // becomes 63.
            if (n > t.cap - 1) n = t.cap - 1;
            // Source and target overlap by all but one byte, which memcpy does not allow. The
            // bytes 3, a, b, c become a, b, c, 0.
            std::memmove(b, b + 1, n);
            b[n] = 0;
            if (t.path) CPath_ColumnToSlash(t.text);
        }
    }
}

void ReadObjt(const uint8_t *p, OBJT *out) {
    std::memcpy(out, p, sizeof *out);
    EndianCheck_OBJ(out);
    out->rgn = 0;
    // Measuring objects get an Rd of 1 whatever the record says.
    if (out->type == kObjtMeasuring) out->Rd = 1.0f;
}

void ReadMini(const uint8_t *p, int32_t nPunt, MINI *out) {
    std::memcpy(out, p, sizeof *out);
    EndianCheck_MIN(out);
    uint16_t *v[] = {&out->n1,      &out->n2,      &out->n3,      &out->n4,     &out->n5_9[0],
                     &out->n5_9[1], &out->n5_9[2], &out->n5_9[3], &out->n5_9[4]};
    // With 100 points, 100 stays and 101 becomes 0. The vertex count n0 is left alone, so a corner
    // set to 0 is still counted and is left for the run check to judge.
    for (uint16_t *k : v)
        if (*k > nPunt) *k = 0;
}

void ReadLine(const uint8_t *p, LINE *out) {
    std::memcpy(out, p, sizeof *out);
    EndianCheck_LIN(out);
    out->rgn = 0;
    // A negative colour stands for type 1: -7 is read as type 1 with colour 7. INT32_MIN has no
    // positive counterpart, so it becomes INT32_MAX.
    if (out->col < 0) {
        out->type = 1;
        out->col = out->col == INT32_MIN ? INT32_MAX : -out->col;
    }
}

void ReadPlin(const uint8_t *p, int32_t level, PLIN *out) {
    if (level <= 25) {
        // The older record ends with its region word where the type now stands.
        std::memset(out, 0, sizeof *out);
        // Copies the shorter record; what lies beyond it stays at the zeros set above.
        std::memcpy(out, p, kPlinSizeLevel25);
        EndianCheck_PLI(out);
        // Cleared after the conversion, as the old region word has landed in it. The sign of the
        // colour then decides the type, as for lines.
        out->type = 0;
        if (out->col < 0) {
            out->type = 1;
            out->col = out->col == INT32_MIN ? INT32_MAX : -out->col;
        }
    } else {
        std::memcpy(out, p, sizeof *out);
        EndianCheck_PLI(out);
    }
    out->rgn = 0;
}

// ---- Loading ----

void ReleaseModelResources() {
    // Must run while the counts still describe the open model. LoadElements sets them to 0 as it
    // starts, after which these loops would find nothing to release.
    for (const ElementKindInfo &kind : ElementKinds()) {
        // A luminaire's flush releases its region with the rest of its memory; the cameras'
        // fixed table releases every record below, the template and the unused ones too.
        if (kind.kind == kKindSorg || kind.kind == kKindCamr) continue;
        for (int32_t i = 1; i <= kind.Last(); ++i) {
            DisposeRgnHandle(*kind.rgn(i));
            *kind.rgn(i) = 0;
        }
    }
    for (CAMR &c : Camr) {
        DisposeRgnHandle(c.rgn);
        c.rgn = 0;
    }
    // The second condition keeps the loop inside the table when NSorg is larger than the number of
    // records it holds.
    for (int32_t i = 1; i <= NSorg && i < Sorg.Records(); ++i)
        Sorg_Flush(&Sorg[i]);
    Grup_Reset();
    ClearSelection();
}

namespace {
// A record of the snapshot: copied as it stands, its region word cleared.
template <class T> void plain(const uint8_t *p, T *out) {
    // Copies sizeof(T) bytes without any conversion, so the bytes must already be in this
    // machine's order and layout.
    std::memcpy(out, p, sizeof *out);
    out->rgn = 0;
}

// Grows the table to count + 1 records and reads them from `at`, `size` bytes each, with the
// file's reader when fix is set or as they stand; records 1..count get new regions. False when
// the table cannot grow.
template <class T, class Read>
bool loadTable(ElementTable<T> &table, int32_t count, const uint8_t *at, std::size_t size, bool fix,
               Read read) {
    // The region words of the old records are overwritten without being disposed of, so
    // ReleaseModelResources has to come first. A size other than sizeof(T) is right only together
    // with fix, because plain copies a whole T.
    if (table.Resize(count + 1) != noErr) return false;
    for (int32_t i = 0; i <= count; ++i) {
        const uint8_t *p = at + size * std::size_t(i);
        fix ? read(p, &table[i]) : plain(p, &table[i]);
        // The template gets no region; its word stays 0 from the reader.
        if (i > 0) table[i].rgn = NewRgnHandle();
    }
    return true;
}
} // namespace

// Goes by the global NFace and so belongs after LoadElements has set it. The template is left out.
void SettleLoadedFaces() {
    for (int32_t i = 1; i <= NFace; ++i) {
        UpdateFaceLaneSize(i);
        FaceUseColours(&Face[i]);
    }
}

// Replaces the open model with a span that has passed the checks. On memFullErr the model is left
// partly loaded, with counts that cover what was read, so that a later release finds those
// records.
OSErr LoadElements(const uint8_t *data, const ElementSpan &s) {
    const ModelCounts &n = s.n;
    const bool fix = s.corrections;
    // Counts rise only as far as their records are read whole.
    NFace = NHole = NSorg = NObjt = NMini = NLin_ = NPlin = NGrup = 0;

    if (SetPointHSize(n.NPunt) != noErr) return memFullErr;
    std::memcpy(PtWd.data(), data + s.points, sizeof(PTWD) * (std::size_t(n.NPunt) + 1));
    for (int32_t i = 0; i <= n.NPunt; ++i)
        PtWd[std::size_t(i)] = EndianCheck_P3D(PtWd[std::size_t(i)]);
    // Not among the counts zeroed above: it keeps its old value until the new points are in place.
    NPunt = n.NPunt;
    WorldPointsMoved();

    // Binds the format level, since loadTable calls its reader with the bytes and the record
    // alone.
    auto readFace = [&](const uint8_t *p, FACE *f) { ReadFace(p, s.level, f); };
    if (!loadTable(Face, n.NFace, data + s.faces, sizeof(FACE), fix, readFace)) return memFullErr;
    if (fix)
        for (int32_t i = 1; i <= n.NFace; ++i)
            UcsAllign(&Face[i].ucs);
    NFace = n.NFace;

    if (!loadTable(Hole, n.NHole, data + s.holes, sizeof(HOLE), fix, ReadHole)) return memFullErr;
    NHole = n.NHole;

    // Luminaires 1..N get new candela tables (the previous ones were released); the template
    // keeps its own.
    if (Sorg.Resize(n.NSorg + 1) != noErr) return memFullErr;
    // The template's candela table is made just once, when it has no first row yet.
    if (Sorg_Row(&Sorg[0], 0) == nullptr && Sorg_Init(&Sorg[0]) == 0) return memFullErr;
    for (int32_t i = 0; i <= n.NSorg; ++i) {
        SORG &r = Sorg[i];
        if (i > 0) {
            r.rgn = 0;
            // Has to come before ReadCandelaRows, which skips planes that have no row.
            if (Sorg_Init(&r) == 0) return memFullErr;
        }
        const uint8_t *p = data + s.sorgs + kSorgFileSize * std::size_t(i);
        // Level 29 stands in for a snapshot: being above 26, it leaves the texts as they are,
        // already zero-terminated.
        ReadSorgRecord(p, fix ? s.level : 29, &r);
        ReadCandelaRows(p + kSorgStoredSize, &r);
        if (i > 0) {
            r.rgn = NewRgnHandle();
            // Raised one at a time, unlike the other tables: if memory runs out at luminaire 5,
            // NSorg is 4 and the four finished ones can be flushed.
            NSorg = i;
        }
    }

    // Saved before the table is read, because record 0 of the file overwrites it. A file whose
    // template is of one of the two free types gets the type held before.
    const int32_t templateType = Objt[0].type;
    if (!loadTable(Objt, n.NObjt, data + s.objts, sizeof(OBJT), fix, ReadObjt)) return memFullErr;
    if (fix && (Objt[0].type == kObjtFree || Objt[0].type == kObjtFreeMesh)) Objt[0].type = templateType;
    NObjt = n.NObjt;

    // Mini-faces have no region word, so loadTable, which sets one, cannot be used for them.
    if (Mini.Resize(n.NMini + 1) != noErr) return memFullErr;
    for (int32_t i = 0; i <= n.NMini; ++i) {
        const uint8_t *p = data + s.minis + sizeof(MINI) * std::size_t(i);
        if (fix)
            ReadMini(p, n.NPunt, &Mini[i]);
        else
            std::memcpy(&Mini[i], p, sizeof(MINI));
    }
    NMini = n.NMini;

    if (!loadTable(Lin_, n.NLin_, data + s.lines, sizeof(LINE), fix, ReadLine)) return memFullErr;
    NLin_ = n.NLin_;

    auto readPlin = [&](const uint8_t *p, PLIN *out) { ReadPlin(p, s.level, out); };
    if (!loadTable(Plin, n.NPlin, data + s.plines, s.plinSize, fix, readPlin)) return memFullErr;
    NPlin = n.NPlin;

    if (s.cameras) {
        std::memcpy(Camr.data(), data + s.cameras, sizeof(CAMR) * (kCamrMax + 1));
        NCamr = n.NCamr;
        // The copied words are replaced in all records: a new region for the cameras in use, 0 for
        // the template and the unused places.
        for (int32_t i = 0; i <= kCamrMax; ++i)
            Camr[std::size_t(i)].rgn = i >= 1 && i <= NCamr ? NewRgnHandle() : 0;
    }

    std::size_t at = s.groups;
    for (int32_t g = 1; g <= n.NGrup; ++g) {
        const int32_t members = i32At(data + at);
        at += 4;
        // Members go to group NGrup, not g, which relies on AddGrup2List having made the new group
        // the last one.
        if (AddGrup2List() != 0) return memFullErr;
        for (int32_t k = 0; k < members; ++k, at += 8)
            if (AddElement2Grup(NGrup, i32At(data + at), i32At(data + at + 4)) != 0) return memFullErr;
    }
    return noErr;
}

// ---- Writing ----

void WriteElements(ByteWriter &w, TableOrder order) {
    // Must keep to the order and record sizes that LayoutElements expects. Points and mini-faces
    // are written straight from their tables, having no region word to clear.
    w.put(PtWd.data(), sizeof(PTWD) * (std::size_t(NPunt) + 1));
    writeTable(w, Face.data(), NFace, offsetof(FACE, rgn));
    writeTable(w, Hole.data(), NHole, offsetof(HOLE, rgn));
    for (int32_t i = 0; i <= NSorg; ++i)
        WriteSorgRecord(w, Sorg[i]);
    writeTable(w, Objt.data(), NObjt, offsetof(OBJT, rgn));
    w.put(Mini.data(), sizeof(MINI) * (std::size_t(NMini) + 1));
    if (order == TableOrder::Project) {
        // A copy, so that clearing the region word does not touch the live record.
        SPKR stored = Spkr;
        stored.rgn = 0;
        w.put(&stored, sizeof stored);
    }
    writeTable(w, Lin_.data(), NLin_, offsetof(LINE, rgn));
    writeTable(w, Plin.data(), NPlin, offsetof(PLIN, rgn));
    // Writes records 0 to kCamrMax whatever NCamr is, matching the fixed size that LayoutElements
    // adds.
    if (order == TableOrder::Snapshot) writeTable(w, Camr.data(), kCamrMax, offsetof(CAMR, rgn));
    for (int32_t g = 1; g <= NGrup; ++g) {
        const GrupMember *m = GrupMembers(g);
        // A group without a member list is written as a count of 0, so it still takes its 4 bytes
        // and the groups after it keep their numbers.
        const int32_t members = m ? Grup[g].count : 0;
        w.value(members);
        if (m) w.put(m, sizeof(GrupMember) * std::size_t(members));
    }
}

// Has to add up to exactly what WriteElements writes, so a change in one needs the same change in
// the other. A group of 5 members adds 4 + 5 * 8 = 44 bytes.
uint64_t ElementsByteSize(TableOrder order) {
    uint64_t bytes = sizeof(PTWD) * (uint64_t(NPunt) + 1) + sizeof(FACE) * (uint64_t(NFace) + 1) +
                     sizeof(HOLE) * (uint64_t(NHole) + 1) + kSorgFileSize * (uint64_t(NSorg) + 1) +
                     sizeof(OBJT) * (uint64_t(NObjt) + 1) + sizeof(MINI) * (uint64_t(NMini) + 1) +
                     sizeof(LINE) * (uint64_t(NLin_) + 1) + sizeof(PLIN) * (uint64_t(NPlin) + 1);
    bytes += order == TableOrder::Project ? kSpkrSize : sizeof(CAMR) * (kCamrMax + 1);
    for (int32_t g = 1; g <= NGrup; ++g)
        bytes += 4 + (GrupMembers(g) ? 8 * uint64_t(Grup[g].count) : 0);
    return bytes;
}

// Judges whether the faces and luminaires can be calculated with, apart from the structural checks
// of CheckElements. It reads through a finished span without testing bounds, and the templates are
// left out.
bool CheckElementSettings(const uint8_t *data, const ElementSpan &s, std::string *why, CheckFailure *where) {
    for (int32_t i = 1; i <= s.n.NFace; ++i) {
        FACE f;
        ReadFace(data + s.faces + sizeof(FACE) * std::size_t(i), s.level, &f);
        if (!CalcCheck_FaceGrid(f, i, why)) {
            if (where) *where = CheckFailure{ElementTableId::Faces, i};
            return false;
        }
    }
    for (int32_t i = 1; i <= s.n.NSorg; ++i) {
        SORG r{};
        ReadSorgRecord(data + s.sorgs + kSorgFileSize * std::size_t(i), s.level, &r);
        if (!CalcCheck_SorgFrame(r, i, why)) {
            if (where) *where = CheckFailure{ElementTableId::Sorgs, i};
            return false;
        }
    }
    return true;
}
