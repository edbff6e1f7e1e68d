// Group table, member lists and membership bookkeeping.
#include "elementi/grup.h"

#include "elementi/faces.h"
#include "elementi/lines.h"
#include "elementi/objects.h"
#include "elementi/plines.h"
#include "elementi/sources.h"
#include "input/regions.h"
#include "input/selection.h"

#include <new>
#include <unordered_set>
#include <vector>

ElementTable<GRUP> Grup;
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

// The member kinds, in the order the group operations walk them.
constexpr int32_t kMemberKinds[] = {kKindFace, kKindSorg, kKindObjt, kKindLine, kKindPlin};

void deleteElement(int32_t kind, int32_t n) {
    switch (kind) {
    case kKindFace:
        KillFace(n);
        break;
    case kKindSorg:
        KillSorg(n);
        break;
    case kKindObjt:
        KillObjt(n);
        break;
    case kKindLine:
        KillLine(n);
        break;
    case kKindPlin:
        KillPlin(n);
        break;
    default:
        break;
    }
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
    for (int32_t kind : kMemberKinds)
        ResizeActiveH(kind, 0);
    const GrupMember *m = GrupMembers(g);
    if (!m) return 0;
    for (int32_t p = Grup[g].count - 1; p >= 0; --p) {
        const GrupMember member = GrupMembers(g)[p];
        const int32_t n = ActiveCount(member.kind);
        bool memberKind = false;
        for (int32_t kind : kMemberKinds)
            memberKind = memberKind || kind == member.kind;
        if (!memberKind) continue;
        if (ResizeActiveH(member.kind, n + 1) != 0) {
            for (int32_t kind : kMemberKinds)
                ResizeActiveH(kind, 0);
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
    return 0;
}

int32_t KillGrup(int32_t g) {
    if (!validGroup(g)) return 0;
    const int32_t had = Grup[g].count;
    if (Grup2Selection(g) != 0) return memFullErr;
    for (int32_t kind : kMemberKinds) {
        ActiveList &list = *ActiveListOf(kind);
        dropRepeatedEntries(kind);
        while (list[0] > 0) {
            deleteElement(kind, list[static_cast<std::size_t>(list[0])]);
            ResizeActiveH(kind, list[0] - 1);
        }
    }
    for (int32_t kind : kMemberKinds)
        ResizeActiveH(kind, 0);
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

void Grup_Reset() {
    Grup.Reset();
    NGrup = 0;
    memberLists.clear();
    freeLists.clear();
}
