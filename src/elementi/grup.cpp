// Group table, member lists, membership bookkeeping and the group transforms.
#include "elementi/grup.h"

#include "elementi/faces.h"
#include "elementi/lines.h"
#include "elementi/objects.h"
#include "elementi/plines.h"
#include "elementi/sources.h"
#include "input/rgnhandles.h"
#include "input/selection.h"

#include <iterator>
#include <new>
#include <unordered_set>
#include <utility>
#include <vector>

ElementTable<GRUP> Grup{"Grup"};
int32_t NGrup = 0;

namespace {

// Member lists, addressed by handle h as memberLists[h - 1].
std::vector<std::vector<GrupMember>> memberLists;
std::vector<uint32_t> freeLists;

uint32_t newMemberList() {
    try {
        if (Mem_TakeResizeFault()) return 0;
        if (!freeLists.empty()) {
            const uint32_t h = freeLists.back();
            freeLists.pop_back();
            memberLists[h - 1].clear();
            return h;
        }
        memberLists.emplace_back();
        return static_cast<uint32_t>(memberLists.size());
    } catch (const std::bad_alloc &) {
        return 0;
    }
}

std::vector<GrupMember> *listOf(uint32_t h) {
    if (h == 0 || h > memberLists.size()) return nullptr;
    return &memberLists[h - 1];
}

void disposeMemberList(uint32_t h) {
    if (std::vector<GrupMember> *l = listOf(h)) {
        l->clear();
        l->shrink_to_fit();
        try {
            freeLists.push_back(h);
        } catch (const std::bad_alloc &) {
        }
    }
}

bool validGroup(int32_t g) {
    return g >= 1 && g <= NGrup;
}

// The operations of each member kind, in the order the group operations walk the kinds. With the
// copy flag, faces, lines and polylines transform the element and append a copy at the old place;
// placements and objects keep the element and append the transformed one.
struct MemberKind {
    int32_t kind;
    const int32_t *count; // the kind's element count: a duplicate's number
    bool copyStaysBehind; // with copy, the appended element is the one at the old place
    void (*kill)(int32_t);
    int32_t (*move)(int32_t, const Point3D *);
    int32_t (*scale)(int32_t, const Point3D *);
    int32_t (*duplicate)(int32_t, const Point3D *);
    int32_t (*rotate)(int32_t, int32_t, float);
    int32_t (*mirror)(int32_t, int32_t);
};

const MemberKind kMemberKinds[] = {
    {kKindFace, &NFace, true, KillFace, [](int32_t i, const Point3D *v) { return MoveFace(i, *v); },
     [](int32_t i, const Point3D *f) { return ScaleFace(i, *f); },
     [](int32_t i, const Point3D *v) { return DuplicateFace(i, *v); }, RotateFace, MirrorFace},
    {kKindSorg, &NSorg, false, KillSorg, MoveSorg, ScaleSorg, DuplicateSorg, RotateSorg, MirrorSorg},
    {kKindObjt, &NObjt, false, KillObjt, MoveObjt, ScaleObjt, DuplicateObjt, RotateObjt, MirrorObjt},
    {kKindLine, &NLin_, true, KillLine, MoveLine, ScaleLine, DuplicateLine, RotateLine, MirrorLine},
    {kKindPlin, &NPlin, true, KillPlin, MovePlin, ScalePlin, DuplicatePlin, RotatePlin, MirrorPlin},
};

bool isMemberKind(int32_t kind) {
    for (const MemberKind &k : kMemberKinds)
        if (k.kind == kind) return true;
    return false;
}

void emptyMemberLists() {
    for (const MemberKind &k : kMemberKinds)
        ResizeActiveH(k.kind, 0);
}

// Keeps the first entry of each element number in list kind and drops the later repeats. A group
// read from a damaged file may name one element twice; deleting it a second time would delete
// whichever element the first deletion moved into its number.
void dropRepeatedEntries(int32_t kind) {
    ActiveList &list = *ActiveListOf(kind);
    std::unordered_set<int32_t> seen;
    int32_t kept = 0;
    for (int32_t p = 1; p <= list[0]; ++p)
        if (seen.insert(list[static_cast<std::size_t>(p)]).second)
            list[static_cast<std::size_t>(++kept)] = list[static_cast<std::size_t>(p)];
    ResizeActiveH(kind, kept); // shrinking needs no memory
}

// After group g is dissolved and the last group has taken its number: the group selection drops
// g and follows the moved group, so that it still names the groups the user selected.
void followDissolvedGroup(int32_t g, int32_t last) {
    int32_t kept = 0;
    for (int32_t p = 1; p <= actG[0]; ++p) {
        const int32_t e = actG[static_cast<std::size_t>(p)];
        if (e == g) continue;
        actG[static_cast<std::size_t>(++kept)] = e == last ? g : e;
    }
    ResizeActiveH(kKindGrup, kept); // shrinking needs no memory
}

} // namespace

GrupMember *GrupMembers(int32_t g) {
    if (!validGroup(g)) return nullptr;
    std::vector<GrupMember> *l = listOf(Grup[g].members);
    const int32_t count = Grup[g].count;
    if (!l || count <= 0 || l->size() < static_cast<std::size_t>(count)) return nullptr;
    return l->data();
}

int32_t AddGrup2List() {
    if (Grup.Resize(NGrup + 2) != noErr) return kAppendFailed;
    const uint32_t list = newMemberList();
    if (list == 0) {
        Grup.Resize(NGrup + 1);
        return kAppendFailed;
    }
    ++NGrup;
    GRUP &G = Grup[NGrup];
    G.count = 0;
    G.rgn = NewRgnHandle();
    G.members = list;
    return 0;
}

int32_t AddElement2Grup(int32_t g, int32_t kind, int32_t number) {
    if (!validGroup(g)) return paramErr;
    GRUP &G = Grup[g];
    std::vector<GrupMember> *l = listOf(G.members);
    if (!l) {
        G.members = newMemberList();
        l = listOf(G.members);
        if (!l) return kAppendFailed;
    }
    try {
        if (Mem_TakeResizeFault()) return kAppendFailed;
        l->resize(static_cast<std::size_t>(G.count));
        l->push_back(GrupMember{kind, number});
    } catch (const std::bad_alloc &) {
        return kAppendFailed;
    }
    ++G.count;
    return 0;
}

int32_t ElementInGrup(int32_t kind, int32_t number, int32_t *pos) {
    for (int32_t g = NGrup; g >= 1; --g) {
        const GrupMember *m = GrupMembers(g);
        if (!m) continue;
        for (int32_t p = Grup[g].count - 1; p >= 0; --p)
            if (m[p].kind == kind && m[p].num == number) {
                if (pos) *pos = p;
                return g;
            }
    }
    return 0;
}

int32_t GrupContain(int32_t g, int32_t kind, int32_t number) {
    const GrupMember *m = GrupMembers(g);
    if (!m) return 0;
    for (int32_t p = 0; p < Grup[g].count; ++p)
        if (m[p].kind == kind && m[p].num == number) return m[p].num;
    return 0;
}

int32_t Grup2Selection(int32_t g) {
    emptyMemberLists();
    const GrupMember *m = GrupMembers(g);
    if (!m) return 0;
    for (int32_t p = Grup[g].count - 1; p >= 0; --p) {
        const GrupMember member = GrupMembers(g)[p];
        const int32_t n = ActiveCount(member.kind);
        if (!isMemberKind(member.kind)) continue;
        if (ResizeActiveH(member.kind, n + 1) != 0) {
            emptyMemberLists();
            return memFullErr;
        }
        (*ActiveListOf(member.kind))[static_cast<std::size_t>(n) + 1] = member.num;
    }
    return 0;
}

int32_t ExplodeGrup(int32_t g) {
    if (!validGroup(g)) return paramErr;
    const int32_t last = NGrup;
    if (g < last) {
        disposeMemberList(Grup[g].members);
        Grup[g].members = Grup[last].members;
        Grup[g].count = Grup[last].count;
    } else {
        disposeMemberList(Grup[last].members);
    }
    DisposeRgnHandle(Grup[last].rgn);
    Grup[last] = GRUP{};
    Grup.Resize(last);
    --NGrup;
    followDissolvedGroup(g, last);
    return 0;
}

int32_t KillGrup(int32_t g) {
    if (!validGroup(g)) return 0;
    const int32_t had = Grup[g].count;
    if (Grup2Selection(g) != 0) return memFullErr;
    for (const MemberKind &k : kMemberKinds) {
        ActiveList &list = *ActiveListOf(k.kind);
        dropRepeatedEntries(k.kind);
        while (list[0] > 0) {
            k.kill(list[static_cast<std::size_t>(list[0])]);
            ResizeActiveH(k.kind, list[0] - 1);
        }
    }
    emptyMemberLists();
    if (had == 0) ExplodeGrup(g);
    return 0;
}

void Grup_OnElementDeleted(int32_t kind, int32_t i, int32_t N) {
    for (int32_t g = NGrup; g >= 1; --g) {
        std::vector<GrupMember> *l = listOf(Grup[g].members);
        if (!GrupMembers(g)) continue;
        int32_t &count = Grup[g].count;
        bool removed = false;
        for (int32_t p = count - 1; p >= 0; --p) {
            GrupMember &m = (*l)[static_cast<std::size_t>(p)];
            if (m.kind == kind && m.num == i) {
                m = (*l)[static_cast<std::size_t>(count) - 1];
                --count;
                removed = true;
            }
        }
        if (!removed) continue;
        l->resize(static_cast<std::size_t>(count));
        if (count == 0) ExplodeGrup(g);
    }
    if (i != N) Grup_RenameMember(kind, N, i);
}

void Grup_RenameMember(int32_t kind, int32_t from, int32_t to) {
    for (int32_t g = 1; g <= NGrup; ++g) {
        GrupMember *m = GrupMembers(g);
        if (!m) continue;
        for (int32_t p = 0; p < Grup[g].count; ++p)
            if (m[p].kind == kind && m[p].num == from) m[p].num = to;
    }
}

int32_t Grup_Append(const std::vector<GrupMember> &members) {
    if (AddGrup2List() != 0) return kAppendFailed;
    for (const GrupMember &m : members)
        if (AddElement2Grup(NGrup, m.kind, m.num) != 0) {
            ExplodeGrup(NGrup);
            return kAppendFailed;
        }
    return 0;
}

int32_t Grup_Replace(int32_t g, const std::vector<GrupMember> &members) {
    if (!validGroup(g)) return paramErr;
    if (members.empty()) return ExplodeGrup(g);
    const int32_t last = NGrup;
    if (!listOf(Grup[last].members)) Grup[last].members = newMemberList();
    std::vector<GrupMember> list;
    try {
        if (Mem_TakeResizeFault() || !listOf(Grup[last].members)) return kAppendFailed;
        list = members;
    } catch (const std::bad_alloc &) {
        return kAppendFailed;
    }
    // Dissolving g moves the last group into slot g; the new group then takes the last number.
    if (g != last) {
        std::swap(Grup[g].members, Grup[last].members);
        std::swap(Grup[g].count, Grup[last].count);
        for (int32_t p = 1; p <= actG[0]; ++p) {
            int32_t &e = actG[static_cast<std::size_t>(p)];
            e = e == g ? last : e == last ? g : e;
        }
    }
    *listOf(Grup[last].members) = std::move(list);
    Grup[last].count = static_cast<int32_t>(members.size());
    return 0;
}

// ---- Group transforms ----

namespace {

// The selection lists of the member kinds as the user left them, put back when the group
// operation that borrows them ends.
class MemberListsKept {
public:
    MemberListsKept() {
        for (std::size_t k = 0; k < std::size(kMemberKinds); ++k)
            saved_[k] = *ActiveListOf(kMemberKinds[k].kind);
    }
    ~MemberListsKept() {
        for (std::size_t k = 0; k < std::size(kMemberKinds); ++k)
            ActiveListOf(kMemberKinds[k].kind)->swap(saved_[k]);
    }
    MemberListsKept(const MemberListsKept &) = delete;
    MemberListsKept &operator=(const MemberListsKept &) = delete;

private:
    ActiveList saved_[std::size(kMemberKinds)];
};

// Lists the members of g in the selection lists, each element once; false when a list cannot grow.
bool listMembers(int32_t g) {
    if (Grup2Selection(g) != 0) return false;
    for (const MemberKind &k : kMemberKinds)
        dropRepeatedEntries(k.kind);
    return true;
}

// The entries of the lists as group members, kind by kind in list order; entries 0 are left out.
std::vector<GrupMember> listedMembers() {
    std::vector<GrupMember> out;
    for (const MemberKind &k : kMemberKinds) {
        const ActiveList &list = *ActiveListOf(k.kind);
        for (int32_t p = 1; p <= list[0]; ++p)
            if (list[static_cast<std::size_t>(p)] != 0)
                out.push_back(GrupMember{k.kind, list[static_cast<std::size_t>(p)]});
    }
    return out;
}

// Calls op(kind, entry) for every listed entry, kinds in order, entry by entry (op may rewrite the
// entry); stops at the first call that returns false.
template <class Op> bool forEachListed(Op op) {
    for (const MemberKind &k : kMemberKinds) {
        ActiveList &list = *ActiveListOf(k.kind);
        for (int32_t p = 1; p <= list[0]; ++p)
            if (!op(k, list[static_cast<std::size_t>(p)])) return false;
    }
    return true;
}

// Move and scale: every member, whatever its result, then the group made anew.
int32_t transformInPlace(int32_t g, int32_t (*MemberKind::*op)(int32_t, const Point3D *), const Point3D *v) {
    if (!validGroup(g)) return paramErr;
    const MemberListsKept kept;
    if (!listMembers(g)) return memFullErr;
    forEachListed([&](const MemberKind &k, int32_t &entry) {
        (k.*op)(entry, v);
        return true;
    });
    // When memory is short the group stays as it was: its members kept their numbers.
    Grup_Replace(g, listedMembers());
    return 0;
}

// Rotate and mirror: turn(kind, element) on every member until one refuses.
template <class Turn> int32_t turnGroup(int32_t g, int32_t copy, Turn turn) {
    if (!validGroup(g)) return 0;
    const MemberListsKept kept;
    if (!listMembers(g)) return 0;
    const bool done = forEachListed([&](const MemberKind &k, int32_t &entry) {
        const int32_t i = entry;
        if (turn(k, i) == 0) return false;
        // The element left at the old place keeps the groups of the original.
        if (copy && k.copyStaysBehind) Grup_RenameMember(k.kind, i, *k.count);
        return true;
    });
    if (!done) return 0;
    const std::vector<GrupMember> members = listedMembers();
    if (copy)
        Grup_Append(members);
    else
        Grup_Replace(g, members);
    return 1;
}

} // namespace

int32_t MoveGrup(int32_t g, const Point3D *v) {
    return transformInPlace(g, &MemberKind::move, v);
}

int32_t ScaleGrup(int32_t g, const Point3D *f) {
    return transformInPlace(g, &MemberKind::scale, f);
}

int32_t DuplicateGrup(int32_t g, const Point3D *v) {
    if (!validGroup(g)) return paramErr;
    const MemberListsKept kept;
    if (!listMembers(g)) return memFullErr;
    // Each entry becomes its copy, the new last element of its kind; a refused copy leaves none.
    forEachListed([&](const MemberKind &k, int32_t &entry) {
        entry = k.duplicate(entry, v) != 0 ? *k.count : 0;
        return true;
    });
    const std::vector<GrupMember> copies = listedMembers();
    if (!copies.empty()) Grup_Append(copies);
    return 0;
}

int32_t RotateGrup(int32_t g, int32_t copy, float angle) {
    return turnGroup(g, copy,
                     [copy, angle](const MemberKind &k, int32_t i) { return k.rotate(i, copy, angle); });
}

int32_t MirrorGrup(int32_t g, int32_t copy) {
    return turnGroup(g, copy, [copy](const MemberKind &k, int32_t i) { return k.mirror(i, copy); });
}

void Grup_Reset() {
    Grup.Reset();
    NGrup = 0;
    memberLists.clear();
    freeLists.clear();
}
