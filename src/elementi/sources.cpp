// Luminaire placement table: field-group copy, comparison, deletion and the model index.
#include "elementi/sources.h"

#include "dialogs/dialogsettings.h"
#include "elementi/grup.h"
#include "elementi/objects.h"
#include "input/gridres.h"
#include "input/selection.h"
#include "input/ucs.h"

#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>

// Holds the luminaire placements, numbered from 1 to NSorg, and copies, compares, labels, swaps,
// mirrors and deletes them. Numbers stay without gaps: KillSorg copies the last record into the
// freed slot with SorgToSorg, then shortens the table. Other tables refer to placements by number,
// so a deletion or a swap must also correct the owners in Mini, the groups, the selection and the
// user coordinate system. Photometric rows belong to their slot and are released by Sorg_Flush
// before the slot goes.
ElementTable<SORG> Sorg{"Sorg"};
int32_t NSorg = 0;

// Groups can be combined in mask; a field outside the chosen groups keeps its value in dst.
void SorgToSorg(const SORG *src, SORG *dst, int32_t mask) {
    if (src == dst) return;
    if (mask & kSorgLamp) {
        dst->manut = src->manut;
        dst->Ewatt = src->Ewatt;
        dst->Ewtot = src->Ewtot;
        dst->Ltcol = src->Ltcol;
        dst->Lred = src->Lred;
        dst->Lgreen = src->Lgreen;
        dst->Lblue = src->Lblue;
        CopyTextField(dst->f3Dname, src->f3Dname, sizeof dst->f3Dname);
        CopyTextField(dst->PICname, src->PICname, sizeof dst->PICname);
        CopyTextField(dst->CATname, src->CATname, sizeof dst->CATname);
        dst->lumen = src->lumen;
        dst->free1 = src->free1;
        dst->free2 = src->free2;
        dst->on = src->on;
    }
    if (mask & kSorgPhotometry) {
        CopyTextField(dst->model, src->model, sizeof dst->model);
        dst->Lnum = src->Lnum;
        dst->Lspet = src->Lspet;
        dst->Llen = src->Llen;
        CopyTextField(dst->Lplug, src->Lplug, sizeof dst->Lplug);
        CopyTextField(dst->Lmodel, src->Lmodel, sizeof dst->Lmodel);
        dst->BsizeX = src->BsizeX;
        dst->BsizeY = src->BsizeY;
        dst->BsizeZ = src->BsizeZ;
        dst->lsizeX = src->lsizeX;
        dst->lsizeY = src->lsizeY;
        dst->lsizeZ = src->lsizeZ;
        // Values are copied row by row and the CAND handle stays as it is, so the two records
        // never come to share a table here. A plane without a row on either side is skipped, which
        // leaves dst's values there.
        for (int c = 0; c < kCandPlanes; ++c) {
            const float *from = Sorg_Row(src, c);
            float *to = Sorg_Row(dst, c);
            if (from && to && from != to) std::memcpy(to, from, sizeof(float) * kCandGammas);
        }
    }
    if (mask & kSorgPlacement) {
        dst->Bc0 = src->Bc0;
        dst->Bc1 = src->Bc1;
        dst->Bn0 = src->Bn0;
        dst->Bn1 = src->Bn1;
        dst->Bn2 = src->Bn2;
        dst->Bucs = src->Bucs;
    }
    if (mask & kSorgLayer) {
        dst->layer = src->layer;
        dst->zone = src->zone;
        dst->vis = src->vis;
        dst->sym = src->sym;
        std::memcpy(dst->Sleft, src->Sleft, sizeof dst->Sleft);
        std::memcpy(dst->Stop, src->Stop, sizeof dst->Stop);
        std::memcpy(dst->Srigh, src->Srigh, sizeof dst->Srigh);
        std::memcpy(dst->Sbot, src->Sbot, sizeof dst->Sbot);
        std::memcpy(dst->Sgrid, src->Sgrid, sizeof dst->Sgrid);
    }
    // Only the bounds of the run are copied. The ownN of its Mini entries still names the old
    // placement until the caller sets it, as KillSorg does.
    if (mask & kSorgRun) {
        dst->Bmini = src->Bmini;
        dst->Bmend = src->Bmend;
    }
    // These fields also belong to other groups; this mask alone carries exactly those whose
    // difference makes EqualSorg answer 2.
    if (mask & kSorgDescr) {
        dst->Llen = src->Llen;
        dst->Ewatt = src->Ewatt;
        dst->Ewtot = src->Ewtot;
        dst->Bc0 = src->Bc0;
        dst->Bc1 = src->Bc1;
        CopyTextField(dst->PICname, src->PICname, sizeof dst->PICname);
        CopyTextField(dst->CATname, src->CATname, sizeof dst->CATname);
        CopyTextField(dst->Lplug, src->Lplug, sizeof dst->Lplug);
        CopyTextField(dst->Lmodel, src->Lmodel, sizeof dst->Lmodel);
        CopyTextField(dst->f3Dname, src->f3Dname, sizeof dst->f3Dname);
    }
}

// The first difference decides: 0 for another label, 1 for lamp, size, layer or state, 2 for
// descriptive fields only, 3 for none. Photometric rows, points and aiming frame are not compared,
// so 3 does not mean identical records.
int32_t EqualSorg(const SORG *a, const SORG *b) {
    if (std::strncmp(a->model, b->model, sizeof a->model) != 0) return 0;
    if (a->Lspet != b->Lspet || a->Lnum != b->Lnum || a->lumen != b->lumen || a->Ltcol != b->Ltcol ||
        a->Lred != b->Lred || a->Lgreen != b->Lgreen || a->Lblue != b->Lblue || a->BsizeX != b->BsizeX ||
        a->BsizeY != b->BsizeY || a->BsizeZ != b->BsizeZ || a->lsizeX != b->lsizeX ||
        a->lsizeY != b->lsizeY || a->lsizeZ != b->lsizeZ || a->manut != b->manut || a->sym != b->sym ||
        a->layer != b->layer || a->on != b->on)
        return 1;
    auto textDiffers = [](const char *x, const char *y, std::size_t cap) {
        return std::strncmp(x, y, cap) != 0;
    };
    if (a->Llen != b->Llen || a->Ewatt != b->Ewatt || a->Ewtot != b->Ewtot || a->Bc0 != b->Bc0 ||
        a->Bc1 != b->Bc1 || textDiffers(a->PICname, b->PICname, sizeof a->PICname) ||
        textDiffers(a->CATname, b->CATname, sizeof a->CATname) ||
        textDiffers(a->Lplug, b->Lplug, sizeof a->Lplug) ||
        textDiffers(a->Lmodel, b->Lmodel, sizeof a->Lmodel) ||
        textDiffers(a->f3Dname, b->f3Dname, sizeof a->f3Dname))
        return 2;
    return 3;
}

// Leaves in free1 a negative running number for the first visible placement of a label, the number
// of that placement for a repeat, and 0 for a hidden one. Labels A, B, A, A with the third hidden
// give -1, -2, 0, 1.
void IndexSorg() {
    // Each visible placement looks its reduced label up among the labels seen so far: one pass
    // instead of comparing every pair, with the same numbers.
    std::unordered_map<std::string, int32_t> firstOfLabel;
    float n = 0.0f;
    for (int32_t j = 1; j <= NSorg; ++j) {
        SORG &s = Sorg[j];
        s.free1 = 0.0f;
        if (!s.vis) continue;
        char label[sizeof s.model + 1];
        CopyTextField(label, s.model, sizeof label); // a full 64-byte label is terminated too
        cutBetween(label, '[', ']');
        const auto [at, fresh] = firstOfLabel.try_emplace(label, j);
        if (fresh) {
            n -= 1.0f;
            s.free1 = n;
        } else {
            s.free1 = static_cast<float>(at->second);
        }
    }
}

Point3D SorgMirror(const Point3D &p, int32_t k) {
    Point3D m = p;
    if (k & kSymMirrorY) m.y = -m.y;
    if (k & kSymMirrorX) m.x = -m.x;
    return m;
}

// k must be at least 1, since it indexes symbeamP at k - 1. The offset is added after mirroring
// and so is not mirrored itself: y = 2 with an offset of 10 becomes 8 when y is mirrored.
Point3D SorgMirrorMoved(const Point3D &p, int32_t k) {
    const Point3D m = SorgMirror(p, k);
    const Point3D &off = symbeamP[k - 1];
    return Point3D{m.x + off.x, m.y + off.y, m.z + off.z};
}

void KillSorg(int32_t i) {
    if (i < 1 || i > NSorg) return;
    const int32_t N = NSorg;

    // Must come first: the copy below overwrites the bounds of the run being deleted.
    Mini_RemoveRun(Sorg[i].Bmini, Sorg[i].Bmend);
    RenumberActiveOnDelete(kKindSorg, i, N);

    if (i != N) {
        // The values go into the rows slot i owns. A slot without rows (its table could not be
        // allocated) takes over the moving record's table instead, which is released just below
        // otherwise: the moved luminaire keeps its photometry either way.
        if (Sorg_Row(&Sorg[i], 0) == nullptr && Sorg_Row(&Sorg[N], 0) != nullptr) {
            Sorg[i].CAND = Sorg[N].CAND;
            // Slot N gives the table up, or Sorg_Flush below would release what slot i now holds.
            Sorg[N].CAND = 0;
        }
        SorgToSorg(&Sorg[N], &Sorg[i], kSorgAll);
        // The moved run still names N as its owner. A start below 1 is raised to 1, and an end
        // below 1 gives no passes.
        for (int32_t m = Sorg[i].Bmini < 1 ? 1 : Sorg[i].Bmini; m <= Sorg[i].Bmend && m <= NMini; ++m)
            Mini[m].ownN = i;
    }
    Sorg_Flush(&Sorg[N]);
    --NSorg;
    Mini.Resize(NMini + 1);
    Sorg.Resize(NSorg + 1);

    AdjustMiniIndex();
    // Both numbers are passed because NSorg is already lowered: i was deleted, and the former N
    // now answers to i.
    Grup_OnElementDeleted(kKindSorg, i, N);
    Ucs_OnElementDeleted(kKindSorg, i, N);
}

int32_t ExchangeSorg(int32_t a, int32_t b) {
    if (a < 1 || a > NSorg || b < 1 || b > NSorg || a == b) return 0;
    std::swap(Sorg[a], Sorg[b]);
    for (const int32_t i : {a, b})
        for (int32_t m = Sorg[i].Bmini < 1 ? 1 : Sorg[i].Bmini; m <= Sorg[i].Bmend && m <= NMini; ++m)
            Mini[m].ownN = i;
    // Through a number no placement has, so that the two renamings do not meet.
    Grup_RenameMember(kKindSorg, a, -1);
    // With a = 2 and b = 5, renaming 2 to 5 directly would mix both memberships, and the way back
    // would move them all to 2.
    Grup_RenameMember(kKindSorg, b, a);
    Grup_RenameMember(kKindSorg, -1, b);
    for (int32_t p = 1; p <= actS[0]; ++p) {
        int32_t &entry = actS[static_cast<std::size_t>(p)];
        if (entry == a)
            entry = b;
        else if (entry == b)
            entry = a;
    }
    if (ucsT == kKindSorg && (ucsN == a || ucsN == b)) ucsN = ucsN == a ? b : a;
    return 1;
}

void Sorg_ResetTable() {
    // Runs over every slot of the table, not just up to NSorg, and before Reset, while the slots
    // can still be reached.
    for (int32_t i = 0; i < Sorg.Records(); ++i)
        Sorg_Flush(&Sorg[i]);
    Sorg.Reset();
    NSorg = 0;
}
