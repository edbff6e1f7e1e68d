// The mini-face table invariant: one pass over the runs marks every mini-face, one pass over the
// table checks owners and vertices, so the check is linear in the size of the model.
#include "elementi/miniruns.h"

#include "elementi/objects.h"
#include "elementi/sources.h"
#include "elementi/worldpoints.h"

#include <cstdio>
#include <vector>

namespace {

std::string describe(const char *what, int32_t a, int32_t b = 0, int32_t c = 0) {
    char text[160];
    std::snprintf(text, sizeof text, "%s (%d, %d, %d)", what, static_cast<int>(a), static_cast<int>(b),
                  static_cast<int>(c));
    return text;
}

bool isPoint(int32_t p) {
    return p >= 1 && p <= NPunt;
}

} // namespace

std::string MiniRunsFault() {
    if (NMini < 0 || NMini >= Mini.Records())
        return describe("NMini outside its table", NMini, Mini.Records());
    if (NObjt < 0 || NObjt >= Objt.Records())
        return describe("NObjt outside its table", NObjt, Objt.Records());
    if (NSorg < 0 || NSorg >= Sorg.Records())
        return describe("NSorg outside its table", NSorg, Sorg.Records());
    if (NPunt < 0 || static_cast<std::size_t>(NPunt) >= PtWd.size())
        return describe("NPunt outside the point store", NPunt, static_cast<int32_t>(PtWd.size()));

    // owner[m]: the owner whose run covers mini-face m; kind 0 while uncovered.
    struct Owner {
        int32_t kind = 0, num = 0;
    };
    std::vector<Owner> owner(static_cast<std::size_t>(NMini) + 1);
    auto cover = [&](int32_t kind, int32_t num, int32_t first, int32_t last) -> std::string {
        if (first > last) return "";
        if (first < 1 || last > NMini) return describe("run outside 1..NMini", kind, num, first);
        for (int32_t m = first; m <= last; ++m) {
            Owner &o = owner[static_cast<std::size_t>(m)];
            if (o.kind != 0) return describe("runs overlap at mini-face", m, kind, num);
            o = Owner{kind, num};
        }
        return "";
    };
    for (int32_t i = 1; i <= NObjt; ++i) {
        const OBJT &o = Objt[i];
        if (std::string f = cover(kKindObjt, i, o.mini, o.mend); !f.empty()) return f;
        if (!isPoint(o.n0) || !isPoint(o.n1) || !isPoint(o.n2))
            return describe("object defining point out of range", i, o.n0, o.n1);
    }
    for (int32_t i = 1; i <= NSorg; ++i) {
        const SORG &s = Sorg[i];
        if (std::string f = cover(kKindSorg, i, s.Bmini, s.Bmend); !f.empty()) return f;
        if (!isPoint(s.Bn0) || !isPoint(s.Bn1) || !isPoint(s.Bn2))
            return describe("luminaire defining point out of range", i, s.Bn0, s.Bn1);
    }
    for (int32_t m = 1; m <= NMini; ++m) {
        const Owner &o = owner[static_cast<std::size_t>(m)];
        const MINI &r = Mini[m];
        if (o.kind == 0) return describe("mini-face in no run", m);
        if (r.ownT != o.kind || r.ownN != o.num)
            return describe("mini-face names another owner", m, r.ownT, r.ownN);
        if (r.n0 != 3 && r.n0 != 4) return describe("mini-face vertex count", m, r.n0);
        if (r.n0 == 3 && r.n4 != r.n3) return describe("triangle without its third vertex repeated", m);
        if (!isPoint(r.n1) || !isPoint(r.n2) || !isPoint(r.n3) || !isPoint(r.n4))
            return describe("mini-face vertex out of range", m, r.n1, r.n4);
    }
    return "";
}

void CheckMiniRuns(const char *file, int line) {
    const std::string fault = MiniRunsFault();
    if (!fault.empty()) qrv::CheckFailed(file, line, "the mini-face runs tile the table", fault.c_str());
}
