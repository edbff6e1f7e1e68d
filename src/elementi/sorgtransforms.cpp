// Placement transforms: each computes the three placement points' new positions, builds a new
// placement from a copy of the record there, and (unless the old one is kept) deletes the old one,
// so that the new record moves into the old number.
#include "elementi/sources.h"

#include "elementi/faceutil.h"
#include "elementi/grup.h"
#include "elementi/miniruns.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3dSystems.h"
#include "input/selection.h"
#include "input/ucs.h"

#include <cmath>

namespace {

// Builds a copy of record at placement i's points sent through move. false (nothing changed) when i is
// out of range, a point number is damaged, a new position is not finite or the build is refused.
template <class Move> bool buildMoved(int32_t i, Move move, const SORG *record = nullptr) {
    if (i < 1 || i > NSorg) return false;
    const SORG &s = Sorg[i];
    const int32_t nums[3] = {s.Bn0, s.Bn1, s.Bn2};
    Point3D q[3];
    for (int k = 0; k < 3; ++k) {
        if (nums[k] < 1 || nums[k] > NPunt) return false;
        q[k] = move(PtWd[static_cast<std::size_t>(nums[k])]);
        if (!FinitePt3D(q[k])) return false;
    }
    return BuildSorg(record != nullptr ? *record : Sorg[i], q) == 1;
}

// The selection entry that names placement i (the last such entry) names the new last placement.
void selectionToLast(int32_t i) {
    for (int32_t p = actS[0]; p >= 1; --p)
        if (actS[static_cast<std::size_t>(p)] == i) {
            actS[static_cast<std::size_t>(p)] = NSorg;
            return;
        }
}

// Placement i gives way to the new last placement: its group memberships pass to that one, whose
// number the deletion of i then turns into i (with its selection entry).
void replaceByLast(int32_t i) {
    Grup_RenameMember(kKindSorg, i, NSorg);
    KillSorg(i);
    QRV_CHECK_MINI_RUNS();
}

auto translation(const Point3D &d) {
    return [d](const Point3D &p) { return Point3D{p.x + d.x, p.y + d.y, p.z + d.z}; };
}

Point3D inWorld(const Point3D &p) {
    Point3D l;
    PtToLocal(&l, &p, &World);
    return l;
}
Point3D fromWorld(const Point3D &l) {
    Point3D g;
    PtToGlobal(&g, &l, &World);
    return g;
}

} // namespace

int32_t MoveSorg(int32_t i, const Point3D *v) {
    const Point3D d = *v;
    if (!FinitePt3D(d)) return 0;
    if (!buildMoved(i, translation(d))) return 0;
    selectionToLast(i);
    replaceByLast(i);
    return kSorgOpDone;
}

int32_t DuplicateSorg(int32_t i, const Point3D *v) {
    const Point3D d = *v;
    if (!FinitePt3D(d)) return 0;
    if (!buildMoved(i, translation(d))) return 0;
    return kSorgOpDone;
}

int32_t ScaleSorg(int32_t i, const Point3D *f) {
    const Point3D k = *f;
    if (!FinitePt3D(k)) return 0;
    auto scale = [k](const Point3D &p) {
        Point3D l = inWorld(p);
        Scale3Pt3D(&l, &k);
        return fromWorld(l);
    };
    if (!buildMoved(i, scale)) return 0;
    selectionToLast(i);
    replaceByLast(i);
    return kSorgOpDone;
}

int32_t MirrorSorg(int32_t i, int32_t copy) {
    auto mirror = [](const Point3D &p) {
        Point3D l = inWorld(p);
        l.y = -l.y;
        return fromWorld(l);
    };
    if (!buildMoved(i, mirror)) return 0;
    selectionToLast(i);
    if (copy == 0) replaceByLast(i);
    return kSorgOpDone;
}

int32_t RotateSorg(int32_t i, int32_t copy, float angle) {
    if (!std::isfinite(angle)) return 0;
    auto turn = [angle](const Point3D &p) {
        Point3D l = inWorld(p);
        // Radius and angle kept in single precision, the trigonometry in double.
        const float r = static_cast<float>(std::sqrt(double(l.x) * l.x + double(l.y) * l.y));
        const float a = static_cast<float>(std::atan2(double(l.y), double(l.x)) + angle);
        l.x = static_cast<float>(r * std::cos(double(a)));
        l.y = static_cast<float>(r * std::sin(double(a)));
        return fromWorld(l);
    };
    if (!buildMoved(i, turn)) return 0;
    selectionToLast(i);
    if (copy == 0) replaceByLast(i);
    return kSorgOpDone;
}

int32_t RebuildSorg(int32_t i, const SORG &record) {
    if (!buildMoved(
            i, [](const Point3D &p) { return p; }, &record))
        return 0;
    selectionToLast(i);
    replaceByLast(i);
    return kSorgOpDone;
}

int32_t ReaimSorg(int32_t i, const Point3D &aim) {
    return RepointSorg(i, 1, aim);
}

int32_t RepointSorg(int32_t i, int32_t which, const Point3D &p) {
    if (i < 1 || i > NSorg || which < 0 || which > 2 || !FinitePt3D(p)) return 0;
    const SORG &s = Sorg[i];
    const int32_t nums[3] = {s.Bn0, s.Bn1, s.Bn2};
    Point3D q[3];
    for (int k = 0; k < 3; ++k) {
        if (nums[k] < 1 || nums[k] > NPunt) return 0;
        q[k] = PtWd[static_cast<std::size_t>(nums[k])];
    }
    q[which] = p;
    if (BuildSorg(Sorg[i], q) != 1) return 0;
    selectionToLast(i);
    replaceByLast(i);
    return 1;
}
