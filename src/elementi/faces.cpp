// Face table and the operations on the face record itself.
#include "elementi/faces.h"

#include "elementi/grup.h"
#include "elementi/holes.h"
#include "elementi/lines.h"
#include "elementi/worldpoints.h"
#include "input/rgnhandles.h"
#include "input/selection.h"
#include "fGraf3D/3dSystems.h"
#include "fGraf3D/3dUtils.h"
#include "input/ucs.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Faces are numbered from 1. The table is kept at NFace + 1 entries, so slot 0 never counts as a
// face and the last face is Face[NFace].
ElementTable<FACE> Face{"Face"};
int32_t NFace = 0;

namespace {

// Lane lines are lines of this type.
constexpr int32_t kLaneLineType = 3;
// Colour forced onto calculation and road faces and their holes.
constexpr int32_t kForcedColour = 254;

bool validPoint(int32_t p) {
    return p >= 1 && p <= NPunt;
}

} // namespace

// The screen region is left out because each slot owns its handle: copying it would leave two
// records holding one handle, and KillFace would then dispose of a region still in use.
void FaceToFace(const FACE *src, FACE *dst, int32_t full) {
    if (src == dst) return;
    dst->colUP = src->colUP;
    dst->colDN = src->colDN;
    dst->user = src->user;
    dst->side = src->side;
    dst->refl = src->refl;
    dst->spare12 = src->spare12;
    dst->spare24 = src->spare24;
    dst->grid0 = src->grid0;
    dst->grid1 = src->grid1;
    dst->ucs = src->ucs;
    dst->limT = src->limT;
    dst->limL = src->limL;
    dst->limB = src->limB;
    dst->limR = src->limR;
    dst->columns = src->columns;
    dst->rows = src->rows;
    dst->offset = src->offset;
    CopyCountedList(dst->vertices, src->vertices, kFaceMaxVertices);
    CopyCountedList(dst->holes, src->holes, kFaceMaxHoles);
    dst->laneN = src->laneN;
    dst->laneW = src->laneW;
    dst->walkL = src->walkL;
    dst->walkR = src->walkR;
    dst->qo = src->qo;
    CopyTextField(dst->shortText, src->shortText, sizeof dst->shortText);
    CopyTextField(dst->longText, src->longText, sizeof dst->longText);
    dst->spare876 = src->spare876;
    dst->spare880 = src->spare880;
    if (full) {
        dst->layer = src->layer;
        dst->vis = src->vis;
    }
}

int32_t EqualFace(const FACE *a, const FACE *b) {
    return a->colUP == b->colUP && a->colDN == b->colDN && a->grid0 == b->grid0 && a->grid1 == b->grid1;
}

namespace {
bool drawnInForcedColour(const FACE &f) {
    return f.user == 1 || f.user == 2 || f.user == 8 || f.user == 16;
}
} // namespace

void FaceUseColours(FACE *f) {
    if (!drawnInForcedColour(*f)) return;
    f->colUP = kForcedColour;
    f->colDN = kForcedColour;
}

void FaceUserColor(FACE *f) {
    if (!drawnInForcedColour(*f)) return;
    FaceUseColours(f);
    // The stored count is capped at the list's capacity, so a damaged record cannot send the loop
    // past the array.
    const int nh = f->holes[0] <= kFaceMaxHoles ? f->holes[0] : kFaceMaxHoles;
    for (int k = 1; k <= nh; ++k) {
        const int32_t h = f->holes[k];
        if (h >= 1 && h <= NHole) Hole[h].col = kForcedColour;
    }
}

namespace {
// For unit vectors the dot product is the cosine of the angle between them, so 0.99999 accepts
// about a quarter of a degree.
bool sameDirection(float ax, float ay, float az, float bx, float by, float bz) {
    return double(ax) * bx + double(ay) * by + double(az) * bz > 0.99999;
}
} // namespace

// Tries up to 2n orders of the same vertices and keeps the best scoring one, stopping as soon as
// an order scores 2.
int32_t FaceOutlineAlongFrame(FACE *f) {
    const int n = f->vertices[0];
    if (n < 3 || n > kFaceMaxVertices) return 0;
    const Sys3D &s = f->ucs;
    // 2 the outline gives the frame's X axis and normal, 1 the normal only, 0 neither.
    const auto agreement = [&s](const uint16_t *list) {
        Sys3D built;
        if (SetUCSfromPts(list, &built) == 0 || !sameDirection(s.ZX, s.ZY, s.ZZ, built.ZX, built.ZY, built.ZZ))
            return 0;
        return sameDirection(s.XX, s.XY, s.XZ, built.XX, built.XY, built.XZ) ? 2 : 1;
    };
    // Each start of the outline as it runs, then each start of it run backwards.
    uint16_t trial[kFaceMaxVertices + 1] = {};
    uint16_t best[kFaceMaxVertices + 1] = {};
    trial[0] = best[0] = f->vertices[0];
    int found = 0;
    for (int backwards = 0; backwards < 2 && found < 2; ++backwards)
        for (int start = 0; start < n && found < 2; ++start) {
            for (int k = 0; k < n; ++k) {
                // With n = 4 and start = 1 this reads positions 1, 2, 3, 0 forwards and 1, 0, 3, 2
                // backwards. Adding n keeps the remainder from going negative.
                const int from = backwards ? (start - k + n) % n : (start + k) % n;
                trial[1 + k] = f->vertices[1 + from];
            }
            const int a = agreement(trial);
            // Only a strictly better score replaces the best, so among equal orders the first
            // tried wins, and an outline that already agrees fully stays as it is.
            if (a > found) {
                found = a;
                std::copy(trial, trial + 1 + n, best);
            }
        }
    if (found > 0) std::copy(best + 1, best + 1 + n, f->vertices + 1);
    return found;
}

// A positive laneW is returned at once, so later changes to the lane lines have no effect on the
// width, or on laneN here, until laneW is set to 0 or less.
float UpdateFaceLaneSize(int32_t face) {
    if (face < 1 || face > NFace) return 0.0f;
    FACE &f = Face[face];
    if (f.user != 8 && f.user != 16) return 0.0f;
    if (f.laneW > 0.0f) return f.laneW;

    int32_t lanes = 0;
    for (int32_t l = 1; l <= NLin_; ++l)
        if (Lin_[l].type == kLaneLineType) ++lanes;
    if (lanes != f.laneN) f.laneN = lanes;

    auto localY = [&](int32_t p) {
        Point3D out{0, 0, 0};
        if (validPoint(p)) PtToLocal(&out, &PtWd[static_cast<std::size_t>(p)], &f.ucs);
        return out.y;
    };

    float width = 0.0f;
    // The starting width is the distance in the face's own Y between its second and third
    // vertices; it stands when no lane line gives a smaller one.
    if (f.vertices[0] >= 3) width = std::fabs(localY(f.vertices[2]) - localY(f.vertices[3]));

    bool haveFirst = false;
    float firstY = 0.0f;
    for (int32_t l = 1; l <= NLin_; ++l) {
        if (Lin_[l].type != kLaneLineType) continue;
        const float y = localY(Lin_[l].n0);
        if (!haveFirst) {
            haveFirst = true;
            firstY = y;
            continue;
        }
        // Distances are taken from the first lane line in the table, not between neighbours. With
        // a starting width of 700 and lines at 0, 350 and 700, the distances 350 and 700 leave
        // 350. A line at the same Y as the first is ignored.
        const float d = std::fabs(y - firstY);
        if (d > 0.0f && d < width) width = d;
    }
    f.laneW = width;
    return width;
}

int32_t AddFace2List(const FACE *rec) {
    const FACE copy = *rec; // the record may lie inside the table that is about to grow
    const FACE *src = &copy;
    const int n = src->vertices[0];
    if (n < 3 || n > kFaceMaxVertices) return kFaceDegenerate;
    for (int k = 1; k <= n; ++k)
        if (!validPoint(src->vertices[k])) return kFaceDegenerate;

    Sys3D sys = src->ucs;
    if (!SetUCSfromPts(src->vertices, &sys)) return kFaceDegenerate;
    for (int k = 1; k <= n; ++k) {
        const Point3D &p = PtWd[src->vertices[k]];
        // Signed distance of the vertex from the plane, in cm. For a level plane at height 300, ZD
        // is -300: a vertex at 300.8 gives 0.8 and passes, one at 301.5 gives 1.5 and is rejected.
        const double d = static_cast<double>(sys.ZX) * p.x + static_cast<double>(sys.ZY) * p.y +
                         static_cast<double>(sys.ZZ) * p.z + sys.ZD;
        if (d > kFacePlaneTol || d < -kFacePlaneTol) return kFaceNotPlanar;
    }

    // Room for slot 0, the present faces and the new one. NFace rises only after the growth
    // succeeds, so a failure leaves the count right.
    if (Face.Resize(NFace + 2) != noErr) return kAppendFailed;
    ++NFace;
    FACE &f = Face[NFace];
    FaceToFace(src, &f, 1);
    // Must follow the copy, which brought in the caller's plane system.
    f.ucs = sys;
    // The copied hole numbers belong to another face, so the new one starts with none.
    f.holes[0] = 0;
    f.vis = 1;
    f.rgn = NewRgnHandle();
    return kFaceAdded;
}

void KillFace(int32_t i) {
    if (i < 1 || i > NFace) return;

    // Its holes go first, from the end of its hole list; the hole selection ends empty.
    ResizeActiveH(kKindHole, 0);
    // The guard bounds the loop even if the hole count fails to drop.
    for (int guard = 0; Face[i].holes[0] > 0 && guard <= kFaceMaxHoles; ++guard) {
        const int32_t h = Face[i].holes[Face[i].holes[0]];
        if (h >= 1 && h <= NHole && Hole[h].ownN == i) {
            KillHole(h);
        } else {
            --Face[i].holes[0]; // a number that names no hole of this face: drop the entry
        }
    }

    const int32_t N = NFace;
    RenumberActiveOnDelete(kKindFace, i, N);

    // Slot i keeps its own region handle, since the copy skips that field, so the handle to
    // release is the last slot's. Deleting face 2 of 5 disposes of region 5, copies record 5 into
    // slot 2 and clears the handle in slot 5.
    DisposeRgnHandle(Face[N].rgn);
    if (i != N) FaceToFace(&Face[N], &Face[i], 1);
    Face[N].rgn = 0;
    --NFace;
    Face.Resize(NFace + 1);

    // Runs after the move, because the holes of the moved face still name N as their owner.
    Hole_RewriteOwners();
    Grup_OnElementDeleted(kKindFace, i, N);
    Ucs_OnElementDeleted(kKindFace, i, N);
}

void Face_Reset() {
    Face.Reset();
    NFace = 0;
}
