// The mini-face table invariant: one pass over the runs marks every mini-face, one pass over the
// table checks owners and vertices, so the check is linear in the size of the model.
#include "elementi/miniruns.h"

#include "elementi/faces.h"
#include "elementi/grup.h"
#include "elementi/holes.h"
#include "elementi/lines.h"
#include "elementi/plines.h"
#include "elementi/sources.h"
#include "elementi/worldpoints.h"

#include <cstdio>
#include <vector>

namespace {

// Checks that the run bounds held by owners and the back references held by mini-faces agree, and
// reports the first disagreement as text, with an empty string meaning none. The core check reads
// through the abstract record interface, so it does not depend on where the records live. The
// overload without arguments bounds the global counts first, since the adapter indexes the global
// tables with no test of its own. The two functions at the end pass a non-empty text to
// CheckFailed.
std::string describe(const char *what, int32_t a, int32_t b = 0, int32_t c = 0) {
    char text[160];
    std::snprintf(text, sizeof text, "%s (%d, %d, %d)", what, static_cast<int>(a), static_cast<int>(b),
                  static_cast<int>(c));
    return text;
}

// The model's own tables as the invariant reads them.
class ModelRecords final : public MiniRunsRecords {
public:
    ModelRecords() {
        nObjt = NObjt;
        nSorg = NSorg;
        nMini = NMini;
        nPunt = NPunt;
    }
    MiniRunOwner Object(int32_t i) const override {
        const OBJT &o = Objt[i];
        return MiniRunOwner{o.mini, o.mend, o.n0, o.n1, o.n2};
    }
    MiniRunOwner Placement(int32_t i) const override {
        const SORG &s = Sorg[i];
        return MiniRunOwner{s.Bmini, s.Bmend, s.Bn0, s.Bn1, s.Bn2};
    }
    MINI MiniFace(int32_t m) const override { return Mini[m]; }
};

} // namespace

std::string MiniRunsFault(const MiniRunsRecords &r, MiniRunsPlace *where) {
    // Number 0 is refused, so a record whose points were never set fails even though its run is
    // empty.
    auto isPoint = [&](int32_t p) { return p >= 1 && p <= r.nPunt; };
    auto fault = [&](int32_t kind, int32_t index, const char *what, int32_t a, int32_t b = 0, int32_t c = 0) {
        if (where) *where = MiniRunsPlace{kind, index};
        return describe(what, a, b, c);
    };
    // owner[m]: the owner whose run covers mini-face m; kind 0 while uncovered.
    struct Owner {
        int32_t kind = 0, num = 0;
    };
    // Slot 0 stays unused so that mini-face numbers index directly. nMini must not be negative
    // here; the overload for the model's tables tests that before calling.
    std::vector<Owner> owner(static_cast<std::size_t>(r.nMini) + 1);
    auto cover = [&](int32_t kind, int32_t num, int32_t first, int32_t last) -> std::string {
        // Emptiness is tested before the range, so an owner without mini-faces passes whatever its
        // bounds are: the default 0..-1 is accepted although 0 lies outside 1..nMini.
        if (first > last) return "";
        if (first < 1 || last > r.nMini) return fault(kind, num, "run outside 1..NMini", kind, num, first);
        for (int32_t m = first; m <= last; ++m) {
            Owner &o = owner[static_cast<std::size_t>(m)];
            // With runs 1..4 and 4..6, the second stops at m = 4, already marked by the first. The
            // later owner is the one reported.
            if (o.kind != 0) return fault(kind, num, "runs overlap at mini-face", m, kind, num);
            o = Owner{kind, num};
        }
        return "";
    };
    for (int32_t i = 1; i <= r.nObjt; ++i) {
        const MiniRunOwner o = r.Object(i);
        if (std::string f = cover(kKindObjt, i, o.first, o.last); !f.empty()) return f;
        if (!isPoint(o.p0) || !isPoint(o.p1) || !isPoint(o.p2))
            return fault(kKindObjt, i, "object defining point out of range", i, o.p0, o.p1);
    }
    for (int32_t i = 1; i <= r.nSorg; ++i) {
        const MiniRunOwner s = r.Placement(i);
        if (std::string f = cover(kKindSorg, i, s.first, s.last); !f.empty()) return f;
        if (!isPoint(s.p0) || !isPoint(s.p1) || !isPoint(s.p2))
            return fault(kKindSorg, i, "luminaire defining point out of range", i, s.p0, s.p1);
    }
    for (int32_t m = 1; m <= r.nMini; ++m) {
        const Owner &o = owner[static_cast<std::size_t>(m)];
        const MINI f = r.MiniFace(m);
        // Gaps show only now, after both kinds of owner have marked their runs: with nMini = 6 and
        // runs 1..2 and 4..6, mini-face 3 still has kind 0.
        if (o.kind == 0) return fault(0, m, "mini-face in no run", m);
        if (f.ownT != o.kind || f.ownN != o.num)
            return fault(0, m, "mini-face names another owner", m, f.ownT, f.ownN);
        if (f.n0 != 3 && f.n0 != 4) return fault(0, m, "mini-face vertex count", m, f.n0);
        if (f.n0 == 3 && f.n4 != f.n3) return fault(0, m, "triangle without its third vertex repeated", m);
        // All four words can be tested whatever the vertex count, because a triangle's fourth was
        // just found equal to its third.
        if (!isPoint(f.n1) || !isPoint(f.n2) || !isPoint(f.n3) || !isPoint(f.n4))
            return fault(0, m, "mini-face vertex out of range", m, f.n1, f.n4);
    }
    return "";
}

std::string MiniRunsFault() {
    // Numbering starts at 1, so the count must stay below the record count: NMini = 10 needs at
    // least 11 records.
    if (NMini < 0 || NMini >= Mini.Records())
        return describe("NMini outside its table", NMini, Mini.Records());
    if (NObjt < 0 || NObjt >= Objt.Records())
        return describe("NObjt outside its table", NObjt, Objt.Records());
    if (NSorg < 0 || NSorg >= Sorg.Records())
        return describe("NSorg outside its table", NSorg, Sorg.Records());
    if (NPunt < 0 || static_cast<std::size_t>(NPunt) >= PtWd.size())
        return describe("NPunt outside the point store", NPunt, static_cast<int32_t>(PtWd.size()));
    return MiniRunsFault(ModelRecords());
}

std::string ModelCountsFault() {
    struct Table {
        const char *name;
        int32_t count, records;
    };
    const Table tables[] = {
        {"NFace", NFace, Face.Records()}, {"NHole", NHole, Hole.Records()}, {"NSorg", NSorg, Sorg.Records()},
        {"NObjt", NObjt, Objt.Records()}, {"NMini", NMini, Mini.Records()}, {"NLin_", NLin_, Lin_.Records()},
        {"NPlin", NPlin, Plin.Records()}, {"NGrup", NGrup, Grup.Records()},
    };
    // The sign needs its own test, since a count of -1 with an empty table would satisfy the sum.
    for (const Table &t : tables)
        if (t.count < 0 || t.count + 1 != t.records)
            return describe("count does not match its table", t.count, t.records) + " " + t.name;
    const std::size_t points = PtWd.size();
    // The four point arrays must have one common length, so a number valid in one is valid in all.
    if (NPunt < 0 || static_cast<std::size_t>(NPunt) >= points || PtTr.size() != points ||
        Pt2D.size() != points || PtON.size() != points)
        return describe("NPunt does not match the point store", NPunt, static_cast<int32_t>(points));
    if (NCamr < 0 || NCamr > kCamrMax) return describe("NCamr outside its block", NCamr, kCamrMax);
    return "";
}

void CheckMiniRuns(const char *file, int line) {
    const std::string fault = MiniRunsFault();
    if (!fault.empty()) qrv::CheckFailed(file, line, "the mini-face runs tile the table", fault.c_str());
}

void CheckLoadedModel(const char *file, int line) {
    // Counts go first because the run check accepts a table with surplus records.
    const std::string counts = ModelCountsFault();
    if (!counts.empty()) qrv::CheckFailed(file, line, "every count matches its table", counts.c_str());
    CheckMiniRuns(file, line);
}
