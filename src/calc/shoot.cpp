// Shooting: the receivers of a batch and their tiles, the plain path of one receiving point with
// its accumulation, the worker threads and the main thread's progress and cancel poll.
#include "calc/shoot.h"

#include "calc/calcclose.h"
#include "calc/calcsettings.h"
#include "calc/calccheck.h"
#include "calc/occlusion.h"
#include "calc/pairvisibility.h"
#include "calc/resultgrids.h"
#include "calc/shoot_detail.h"
#include "calc/site.h"
#include "calc/transfer.h"
#include "elementi/faces.h"
#include "elementi/holes.h"
#include "elementi/maincam.h"
#include "elementi/objects.h"
#include "elementi/sources.h"
#include "elementi/tables.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3dSystems.h"
#include "fGraf3D/3dUtils.h"
#include "input/regions.h"
#include "input/selection.h"
#include "shell/globals.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstring>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

int32_t CalcThreads = 0;

namespace {

// Tiles of face cells: blocks of rows and columns of one face, 16 x 32 cells at most, halved in
// the columns while that leaves fewer than kTilesWanted tiles of the ordinary cells (down to
// 16 x 16). The tiles fix the order in which every receiving point adds its contributions, so they
// depend on the model alone, never on the number of workers: kTilesWanted keeps eight workers
// busy with eight tiles each. 4 x 4 for roads, whose points cost far more, so that they spread over the
// workers; 8 x 8 for calculation grids, whose points mostly take the grid kernel (a run of 64
// points spreads the cost of each emitter's call over four runs of lanes).
constexpr int32_t kTileRows = 16;
constexpr int32_t kTileColumns = 32;
constexpr int32_t kTileColumnsLeast = 16;
constexpr int32_t kTilesWanted = 64;
constexpr int32_t kCostlyTileSide = 4;
constexpr int32_t kGridTileSide = 8;
// Tiles of mini-faces: runs of this many mini-faces of one object.
constexpr int32_t kTileMinis = 32;
// A worker looks at the stop and pause flags, and counts its pairs, every this many emitters.
constexpr std::size_t kCheckEvery = 16;
// The main thread's poll interval.
constexpr auto kPollInterval = std::chrono::milliseconds(20);

// Whether the slice of sky of light v lies on side `side` (1 front, -1 back) of plane (its Z axis):
// its light has a component along that side's normal.
bool sliceOn(const float *v, const Sys3D &plane, int32_t side) {
    return static_cast<float>(side) * (v[0] * plane.ZX + v[1] * plane.ZY + v[2] * plane.ZZ) > 0.0f;
}

// Whether some slice of sky patch `patch` lies on side `side` of plane.
bool skySlicesOn(const ShotEmitter &patch, const Sys3D &plane, int32_t side) {
    for (const int w : kSkySliceWords)
        if (sliceOn(&patch.state.RAGG[w], plane, side)) return true;
    return false;
}

bool plainShots = false;
ShootCounts lastCounts;
int32_t workersUsed = 0;

// What each re-emitter sees of every receiving point (pairvisibility.h), and what the passes of the
// running calculation allow the records: on between Shoot_BeginPasses and Shoot_EndPasses, for
// the model whose fingerprint is `model`, within `budget` bytes.
PairVisibility visibility;
struct VisibilityPasses {
    bool on = false;
    // The pass running is the calculation's last: what a test finds of the way back would serve
    // no emitter of this calculation, so it is not looked for.
    bool last = false;
    uint64_t model = 0;
    std::size_t budget = 0;
} visibilityPasses;
int64_t visibilityLimit = -1; // Shoot_LimitVisibility
// The share of what a calculation may still claim that the records may take.
constexpr double kVisibilityShare = 0.5;

// How a receiving element takes its light.
enum class RecvClass : uint8_t {
    kOrdinary, // Lux2 of the side facing the emitter (faces of use below 1 or 4, objects likewise)
    kGrid,     // a calculation grid (faces of use 1 and 2, objects of any other use)
    kRoad,     // a road surface (faces of use 8 and 16)
};

struct RecvElement {
    int32_t face = 0; // the receiving face, or 0 for a mini-face
    int32_t mini = 0; // the receiving mini-face, or 0 for a face
    int32_t elen = 0; // ELEN: the face, or NFace + the mini-face
    int32_t use = 0;
    RecvClass cls = RecvClass::kOrdinary;
    Sys3D frame{};     // UCEN
    float diag = 0.0f; // the near-field size: the cell diagonal, or the distance of vertices 1 and 3
    float area = 0.0f; // SUEN
    float q0en = 1.0f; // Q0EN
    int32_t slotBegin = 0, slotEnd = 0;
};

struct RecvTile {
    int32_t elemBegin = 0, elemEnd = 0; // elements [begin, end)
    int32_t slotBegin = 0, slotEnd = 0; // their receiving points
    BOX3D box{};                        // the points' bounds
    bool pairs = false;                 // cells of one ordinary face: shot both ways with other such tiles
};

// Channels of the ordinary arrivals of a batch: up side r, g, b, then down side r, g, b.
constexpr int kAccChannels = 6;

struct Receivers {
    std::vector<RecvElement> elems;
    std::vector<RecvTile> tiles;
    std::vector<float> x, y, z; // the receiving points
    std::vector<int32_t> cell;  // their up-side grid indices
    // The plane of each mini-face's point (its frame's normal and plane constant; 0 elsewhere).
    std::array<std::vector<float>, 4> plane;
    // Whether each point's cell or mini-face re-emits in the reflection passes (a cell of a visible
    // face of use 0 that covers some of it or lies in a filled pane, a mini-face of a visible object
    // of use 0): its point is then its emitter point, and its grid index its emitter index. And the
    // slot of each grid index that is a receiving point (-1 none).
    std::vector<uint8_t> reemits;
    std::vector<int32_t> slotOfIndex;
    std::array<std::vector<float>, kAccChannels> acc;
    // The light each point sends when its tile is shot both ways, in the channels of acc (0 for a
    // point that does not emit).
    std::array<std::vector<float>, kAccChannels> emit;
    // The arrivals of the calculation-grid points of a batch in the channels of the grid kernel
    // (Lux1 and the ten user-term words of LuxU), started from the grids and written back when
    // the batch ends; empty when no grid receives.
    std::array<std::vector<float>, kGridChannels> grid;
    // Each grid point's unit vector towards camera 1, as the user terms take it (0 for a point at
    // the camera); empty without a camera or a grid.
    std::array<std::vector<float>, 3> toCamera;

    // A slot that is no receiving point (the padding between tiles).
    static constexpr int32_t kNoCell = -1;

    int32_t addSlot(const Point3D &p, int32_t c, const Sys3D *frame = nullptr) {
        x.push_back(p.x);
        y.push_back(p.y);
        z.push_back(p.z);
        cell.push_back(c);
        const float none[4] = {0, 0, 0, 0};
        const float *v = frame != nullptr ? &frame->ZX : none;
        for (int k = 0; k < 4; ++k)
            plane[static_cast<std::size_t>(k)].push_back(v[k]);
        return static_cast<int32_t>(x.size()) - 1;
    }
};

RecvClass faceClass(int32_t use, bool *receives) {
    *receives = true;
    if (use < 1 || use == kUsePlayingField) return RecvClass::kOrdinary;
    if (use == kUseGridUp || use == kUseGridDown) return RecvClass::kGrid;
    if (use == kUseRoadC1 || use == kUseRoadC2) return RecvClass::kRoad;
    *receives = false; // mirrors, translucent faces and other uses store nothing
    return RecvClass::kOrdinary;
}

// Slots left empty after each tile: the arrays of two tiles, which different workers write, never
// share a cache line.
constexpr int32_t kTilePadding = 16;

void closeTile(Receivers &R, RecvTile t) {
    if (t.slotEnd <= t.slotBegin) return;
    t.box = BOX3D{{FLT_MAX, FLT_MAX, FLT_MAX}, {-FLT_MAX, -FLT_MAX, -FLT_MAX}};
    for (int32_t i = t.slotBegin; i < t.slotEnd; ++i) {
        const auto k = static_cast<std::size_t>(i);
        t.box.min = Point3D{std::fmin(t.box.min.x, R.x[k]), std::fmin(t.box.min.y, R.y[k]),
                            std::fmin(t.box.min.z, R.z[k])};
        t.box.max = Point3D{std::fmax(t.box.max.x, R.x[k]), std::fmax(t.box.max.y, R.y[k]),
                            std::fmax(t.box.max.z, R.z[k])};
    }
    R.tiles.push_back(t);
    for (int32_t i = 0; i < kTilePadding; ++i)
        R.addSlot(Point3D{0, 0, 0}, Receivers::kNoCell);
}

void addFace(Receivers &R, int32_t f, int32_t ordinaryColumns) {
    const FACE &face = Face[f];
    if (face.vis == 0) return;
    bool receives = false;
    const RecvClass cls = faceClass(face.user, &receives);
    if (!receives || face.columns < 1 || face.rows < 1 || face.offset < 0) return;
    const int64_t cells = static_cast<int64_t>(face.columns) * face.rows;
    if (face.offset + cells > FaceMaskDim) return; // grids out of step: nothing to write into
    float sx = 0.0f, sy = 0.0f;
    if (!FaceCellSize(face, &sx, &sy)) return;
    RecvElement el;
    el.face = f;
    el.elen = f;
    el.use = face.user;
    el.cls = cls;
    el.frame = face.ucs;
    el.diag = FaceCellDiagonal(face);
    el.area = sx * sy;
    const float q0 = face.user == kUseRoadC1 ? Qo[0] : Qo[1];
    el.q0en = q0 > 0.0f ? face.qo / q0 : 1.0f;
    el.slotBegin = static_cast<int32_t>(R.x.size());
    const auto element = static_cast<int32_t>(R.elems.size());
    const int32_t sideOfTile = cls == RecvClass::kGrid ? kGridTileSide : kCostlyTileSide;
    const int32_t tileRows = cls == RecvClass::kOrdinary ? kTileRows : sideOfTile;
    const int32_t tileColumns = cls == RecvClass::kOrdinary ? ordinaryColumns : sideOfTile;
    for (int32_t r0 = 1; r0 <= face.rows; r0 += tileRows) {
        for (int32_t k0 = 1; k0 <= face.columns; k0 += tileColumns) {
            RecvTile t;
            t.elemBegin = element;
            t.elemEnd = element + 1;
            t.pairs = cls == RecvClass::kOrdinary;
            t.slotBegin = static_cast<int32_t>(R.x.size());
            for (int32_t r = r0; r < r0 + tileRows && r <= face.rows; ++r) {
                for (int32_t k = k0; k < k0 + tileColumns && k <= face.columns; ++k) {
                    const int32_t c = face.offset + (r - 1) * face.columns + k;
                    const int32_t code = FaceMask[static_cast<std::size_t>(c)];
                    if (code == kCellOutside) continue;
                    Point3D p;
                    PtFromLux(&p, code < 0 ? kCellFull : code, r, k, f);
                    R.addSlot(p, c);
                }
            }
            t.slotEnd = static_cast<int32_t>(R.x.size());
            closeTile(R, t);
        }
    }
    el.slotEnd = static_cast<int32_t>(R.x.size());
    R.elems.push_back(el);
}

void addObjt(Receivers &R, int32_t o) {
    const OBJT &obj = Objt[o];
    if (obj.vis == 0 || obj.mini < 1 || obj.mend > NMini || obj.mini > obj.mend) return;
    const int32_t use = ObjtUse(obj);
    const RecvClass cls = use < 1 || use == kUsePlayingField ? RecvClass::kOrdinary : RecvClass::kGrid;
    RecvTile t;
    const auto flush = [&] {
        t.elemEnd = static_cast<int32_t>(R.elems.size());
        t.slotEnd = static_cast<int32_t>(R.x.size());
        closeTile(R, t);
    };
    for (int32_t m = obj.mini; m <= obj.mend; ++m) {
        if ((m - obj.mini) % kTileMinis == 0) {
            if (m != obj.mini) flush();
            t = RecvTile{};
            t.elemBegin = static_cast<int32_t>(R.elems.size());
            t.slotBegin = static_cast<int32_t>(R.x.size());
        }
        const MINI &mf = Mini[m];
        RecvElement el;
        el.mini = m;
        el.elen = NFace + m;
        el.use = use;
        el.cls = cls;
        el.frame = mf.ucs;
        Point3D p{mf.ucs.OX, mf.ucs.OY, mf.ucs.OZ};
        if (obj.type == kObjtQuadric) {
            // The point on the curved surface above the mini-face's centre.
            Point3D l;
            PtToLocal(&l, &p, &obj.ucs);
            l.z = HyPar_Z(&obj, l.x, l.y);
            PtToGlobal(&p, &l, &obj.ucs);
        }
        const Point3D &v1 = WorldPointOrOrigin(mf.n1), &v3 = WorldPointOrOrigin(mf.n3);
        el.diag = DistPt3D(&v1, &v3);
        const uint16_t list[5] = {static_cast<uint16_t>(mf.n0 == 3 ? 3 : 4), mf.n1, mf.n2, mf.n3, mf.n4};
        el.area = CalcArea(list, &mf.ucs);
        el.slotBegin = static_cast<int32_t>(R.x.size());
        R.addSlot(p, FaceMaskDim + m, &mf.ucs);
        el.slotEnd = el.slotBegin + 1;
        R.elems.push_back(el);
    }
    flush();
}

// Shoot_ReceiveEverywhere: every face and object receives whatever is selected.
bool receiveEverywhere = false;

// The selected faces and objects that receive (each once, in selection order, those that exist),
// or nothing when every face and object receives.
void selectedReceivers(std::vector<int32_t> *faces, std::vector<int32_t> *objts) {
    faces->clear();
    objts->clear();
    if (receiveEverywhere) return;
    const int32_t nf = ActiveCount(kKindFace), no = ActiveCount(kKindObjt);
    if (nf + no <= 0) return;
    std::vector<uint8_t> seenF(static_cast<std::size_t>(std::max(NFace, 0)) + 1),
        seenO(static_cast<std::size_t>(std::max(NObjt, 0)) + 1);
    for (int32_t i = 1; i <= nf; ++i) {
        const int32_t f = actF[static_cast<std::size_t>(i)];
        if (f < 1 || f > NFace || seenF[static_cast<std::size_t>(f)]) continue;
        seenF[static_cast<std::size_t>(f)] = 1;
        faces->push_back(f);
    }
    for (int32_t i = 1; i <= no; ++i) {
        const int32_t o = actO[static_cast<std::size_t>(i)];
        if (o < 1 || o > NObjt || seenO[static_cast<std::size_t>(o)]) continue;
        seenO[static_cast<std::size_t>(o)] = 1;
        objts->push_back(o);
    }
}

// The receivers of a shot: the selected faces and objects while any is selected (each once, in
// selection order), otherwise every face and object.
void buildReceivers(Receivers &R) {
    // The arrays of an earlier batch are refilled; what a batch without grids or camera leaves
    // empty is emptied.
    R.elems.clear();
    R.tiles.clear();
    for (std::vector<float> *a : {&R.x, &R.y, &R.z, &R.plane[0], &R.plane[1], &R.plane[2], &R.plane[3]})
        a->clear();
    R.cell.clear();
    for (std::vector<float> &a : R.grid)
        a.clear();
    for (std::vector<float> &a : R.toCamera)
        a.clear();
    std::vector<int32_t> faces, objts;
    selectedReceivers(&faces, &objts);
    if (faces.empty() && objts.empty()) {
        for (int32_t f = 1; f <= NFace; ++f)
            faces.push_back(f);
        for (int32_t o = 1; o <= NObjt; ++o)
            objts.push_back(o);
    }
    int64_t ordinaryCells = 0;
    for (const int32_t f : faces)
        if (Face[f].vis != 0 && (Face[f].user < 1 || Face[f].user == kUsePlayingField))
            ordinaryCells += int64_t(std::max(Face[f].columns, 0)) * std::max(Face[f].rows, 0);
    int32_t columns = kTileColumns;
    while (columns > kTileColumnsLeast &&
           ordinaryCells / (int64_t(kTileRows) * columns) < int64_t(kTilesWanted))
        columns /= 2;
    for (const int32_t f : faces)
        addFace(R, f, columns);
    for (const int32_t o : objts)
        addObjt(R, o);
    const std::size_t n = R.x.size();
    R.reemits.assign(n, 0);
    R.slotOfIndex.assign(static_cast<std::size_t>(std::max(FaceMaskDim, 0) + std::max(NMini, 0)) + 1, -1);
    for (const RecvElement &el : R.elems) {
        const bool reflecting = el.use == kUseReflecting;
        for (int32_t i = el.slotBegin; i < el.slotEnd; ++i) {
            const int32_t c = R.cell[static_cast<std::size_t>(i)];
            if (c < 1 || static_cast<std::size_t>(c) >= R.slotOfIndex.size()) continue;
            R.slotOfIndex[static_cast<std::size_t>(c)] = i;
            bool emits = reflecting && el.mini != 0;
            if (reflecting && el.face != 0) {
                const int32_t code = FaceMask[static_cast<std::size_t>(c)];
                emits = code >= 1 || (code < 0 && -code <= NHole && Hole[-code].col < 0);
            }
            R.reemits[static_cast<std::size_t>(i)] = emits ? 1 : 0;
        }
    }
    for (std::vector<float> &a : R.acc)
        a.assign(n, 0.0f);
    for (std::vector<float> &a : R.emit)
        a.assign(n, 0.0f);
    const bool grids = std::any_of(R.elems.begin(), R.elems.end(),
                                   [](const RecvElement &el) { return el.cls == RecvClass::kGrid; });
    if (grids)
        for (std::vector<float> &a : R.grid)
            a.assign(n, 0.0f);
    if (grids && NCamr > 0) {
        for (std::vector<float> &a : R.toCamera)
            a.assign(n, 0.0f);
        const Point3D cam{Camr[1].ucs.OX, Camr[1].ucs.OY, Camr[1].ucs.OZ};
        for (std::size_t i = 0; i < n; ++i) {
            const Point3D u{cam.x - R.x[i], cam.y - R.y[i], cam.z - R.z[i]};
            const float len = std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z);
            if (!(len > 0.0f)) continue;
            R.toCamera[0][i] = u.x / len;
            R.toCamera[1][i] = u.y / len;
            R.toCamera[2][i] = u.z / len;
        }
    }
}

// The words of a grid point's LuxU record that the grid channels 3 onwards hold.
constexpr int kGridUserWords = kGridChannels - 3;

// Each receiving point of the elements of class cls: its slot and its up-side grid index.
template <class Each> void forSlotsOf(const Receivers &R, RecvClass cls, Each &&each) {
    for (const RecvElement &el : R.elems) {
        if (el.cls != cls) continue;
        for (int32_t i = el.slotBegin; i < el.slotEnd; ++i) {
            const int32_t c = R.cell[static_cast<std::size_t>(i)];
            if (c != Receivers::kNoCell) each(static_cast<std::size_t>(i), static_cast<std::size_t>(c));
        }
    }
}

template <class Each> void forGridSlots(const Receivers &R, Each &&each) {
    forSlotsOf(R, RecvClass::kGrid, each);
}

// The ordinary arrivals start from Lux2 and go back into it when the batch ends.
template <class Each> void forOrdinarySlots(const Receivers &R, Each &&each) {
    const int32_t down = LuxDownOffset();
    for (const RecvElement &el : R.elems) {
        if (el.cls != RecvClass::kOrdinary) continue;
        for (int32_t i = el.slotBegin; i < el.slotEnd; ++i) {
            const int32_t c = R.cell[static_cast<std::size_t>(i)];
            if (c == Receivers::kNoCell) continue;
            each(static_cast<std::size_t>(i), static_cast<std::size_t>(c),
                 static_cast<std::size_t>(c + down));
        }
    }
}

// The plane illuminance of the roads' up sides collects in the channels of the up side as well.
template <class Each> void forRoadSlots(const Receivers &R, Each &&each) {
    forSlotsOf(R, RecvClass::kRoad, each);
}

// Adding 0 turns a negative zero into a positive one and leaves every other value: the kernel can
// then pass over contributions of 0, which could only change a negative zero.
void loadArrivals(Receivers &R) {
    forOrdinarySlots(R, [&](std::size_t i, std::size_t c, std::size_t d) {
        R.acc[0][i] = Lux2[c].r + 0.0f;
        R.acc[1][i] = Lux2[c].g + 0.0f;
        R.acc[2][i] = Lux2[c].b + 0.0f;
        R.acc[3][i] = Lux2[d].r + 0.0f;
        R.acc[4][i] = Lux2[d].g + 0.0f;
        R.acc[5][i] = Lux2[d].b + 0.0f;
    });
    forRoadSlots(R, [&](std::size_t i, std::size_t u) {
        R.acc[0][i] = Lux2[u].r + 0.0f;
        R.acc[1][i] = Lux2[u].g + 0.0f;
        R.acc[2][i] = Lux2[u].b + 0.0f;
    });
    forGridSlots(R, [&](std::size_t i, std::size_t u) {
        R.grid[0][i] = Lux1[u].r;
        R.grid[1][i] = Lux1[u].g;
        R.grid[2][i] = Lux1[u].b;
        for (int w = 0; w < kGridUserWords; ++w)
            R.grid[static_cast<std::size_t>(3 + w)][i] = LuxU[u].v[w];
    });
}

void storeArrivals(const Receivers &R) {
    forOrdinarySlots(R, [&](std::size_t i, std::size_t c, std::size_t d) {
        Lux2[c] = CGDC{R.acc[0][i], R.acc[1][i], R.acc[2][i]};
        Lux2[d] = CGDC{R.acc[3][i], R.acc[4][i], R.acc[5][i]};
    });
    forRoadSlots(R, [&](std::size_t i, std::size_t u) {
        Lux2[u] = CGDC{R.acc[0][i], R.acc[1][i], R.acc[2][i]};
    });
    forGridSlots(R, [&](std::size_t i, std::size_t u) {
        Lux1[u] = CGDC{R.grid[0][i], R.grid[1][i], R.grid[2][i]};
        for (int w = 0; w < kGridUserWords; ++w)
            LuxU[u].v[w] = R.grid[static_cast<std::size_t>(3 + w)][i];
    });
}

// The arrays of a batch that the next batch of the same calculation can use again (Scratch).
struct BatchArrays {
    std::vector<KernelEmitter> kernelEmitters; // for re-emitters
    // Groups of emitters: a run of cells of one face shares its plane and its points' box, so
    // what holds for the group and a tile is settled once for all of them.
    std::vector<int32_t> group;
    std::vector<BOX3D> groupBox;
    // Emitters whose cells lie in tiles shot both ways: those tiles' pair tasks carry them.
    std::vector<uint8_t> paired;
    std::vector<int32_t> unpaired;                  // the others, in list order
    std::vector<int32_t> slotEmitter;               // the paired emitter at a slot, or -1
    std::vector<std::vector<int32_t>> tileEmitters; // each tile's paired emitters in list order
    // The tasks: a pair of tiles shot both ways, or one tile with the emitters its pairs do not
    // carry (b = -1). Each tile runs its tasks in a fixed order (tileTasks), so every receiving
    // point adds its contributions in the same order whatever the number of threads; a task
    // starts when it is next for each of its tiles, so no two threads write one tile.
    struct Task {
        int32_t a = 0, b = -1;
    };
    std::vector<Task> tasks;
    std::vector<std::vector<int32_t>> tileTasks;
    std::vector<int32_t> cursor;
    std::vector<uint8_t> queued;
    // While the tasks are planned: the slot of each face cell, the tile of each slot.
    std::vector<int32_t> slotOfCell, slotTile;
};

// The receivers and arrays of the last batch, kept while a calculation runs so that its next
// batch writes into memory already in use: a first touch of fresh memory costs, on some
// systems, as much per page as thousands of pairs. Released by Shoot_ReleaseScratch.
struct Scratch {
    Receivers receivers;
    BatchArrays arrays;
    std::vector<int64_t> receiversKey; // what the receivers were built from (receiversKeyNow)
};
Scratch scratch;

// Everything the receivers of a batch are built from, but the model's geometry and cell grids
// (which no batch of one calculation changes): the faces' and objects' visibility, use and grids,
// the selection and camera 1. Batches with equal keys have equal receivers.
std::vector<int64_t> receiversKeyNow() {
    std::vector<int64_t> key{NFace, NObjt, NMini, FaceMaskDim, NCamr};
    for (int32_t f = 1; f <= NFace; ++f) {
        const FACE &face = Face[f];
        key.insert(key.end(), {face.vis, face.user, face.columns, face.rows, face.offset});
    }
    for (int32_t o = 1; o <= NObjt; ++o) {
        const OBJT &obj = Objt[o];
        key.insert(key.end(), {obj.vis, obj.mini, obj.mend, obj.type, ObjtUse(obj)});
    }
    key.push_back(receiveEverywhere ? 1 : 0);
    for (const int32_t kind : {kKindFace, kKindObjt}) {
        const int32_t n = ActiveCount(kind);
        key.push_back(n);
        for (int32_t i = 1; i <= n; ++i)
            key.push_back(kind == kKindFace ? actF[static_cast<std::size_t>(i)]
                                            : actO[static_cast<std::size_t>(i)]);
    }
    if (NCamr > 0)
        for (const float v : {Camr[1].ucs.OX, Camr[1].ucs.OY, Camr[1].ucs.OZ}) {
            uint32_t bits = 0;
            std::memcpy(&bits, &v, sizeof bits);
            key.push_back(bits);
        }
    return key;
}

// The receivers of this batch: those of the last batch when its key is this one's (their light
// to send cleared), else built anew.
void prepareReceivers(Receivers &R) {
    std::vector<int64_t> key = receiversKeyNow();
    if (key == scratch.receiversKey) {
        for (std::vector<float> &a : R.emit)
            std::fill(a.begin(), a.end(), 0.0f);
        return;
    }
    scratch.receiversKey.clear();
    if (Mem_TakeResizeFault()) throw std::bad_alloc();
    buildReceivers(R);
    scratch.receiversKey = std::move(key);
}

// The state one batch shares between its workers and the main thread.
struct Batch : BatchArrays {
    Receivers &R;
    const std::vector<ShotEmitter> &emitters;
    bool direct = false; // the direct component: calculation grids keep their direct terms apart
    bool kernel = false;
    int64_t totalPairs = 0;
    std::deque<int32_t> ready; // guarded by mutex, as cursor, queued and tasksLeft
    int32_t tasksLeft = 0;
    std::atomic<bool> stop{false};
    std::atomic<bool> pause{false};
    std::atomic<int64_t> pairsDone{0};
    std::atomic<int64_t> kernelPairs{0}, plainPairs{0}, unproven{0}, twoWay{0};
    // The records of what each re-emitter sees, when this batch keeps them (a reflection pass with
    // occlusion tests on the fast path); tests asked and answered by them.
    PairVisibility *seen = nullptr;
    std::atomic<int64_t> visibilityTests{0}, seenAnswers{0};
    // Which emitter indices shoot in this batch (when it keeps records): the records of the others
    // take, meanwhile, what the tests find of the way back from the receiving points they stand at.
    std::vector<uint8_t> shooting;
    std::mutex mutex;
    std::condition_variable cv;   // workers: a task is ready, the batch ends, the pause is over
    std::condition_variable idle; // the main thread: the last worker has returned
    int32_t running = 0;
    bool outOfMemory = false; // a worker's allocation failed (guarded by mutex)

    // Takes the arrays of an earlier batch (their contents are refilled).
    Batch(Receivers &r, const std::vector<ShotEmitter> &e, BatchArrays &&arrays)
        : BatchArrays(std::move(arrays)), R(r), emitters(e) {
        kernelEmitters.clear();
        group.clear();
        groupBox.clear();
    }

    // A worker's pause and stop point: false when the batch stops.
    bool checkpoint() {
        if (pause.load(std::memory_order_relaxed)) {
            std::unique_lock<std::mutex> lock(mutex);
            cv.wait(lock, [&] { return !pause.load() || stop.load(); });
        }
        return !stop.load(std::memory_order_relaxed);
    }

    bool isReady(int32_t k) const {
        const Task &t = tasks[static_cast<std::size_t>(k)];
        const auto next = [&](int32_t tile) {
            const auto u = static_cast<std::size_t>(tile);
            const std::vector<int32_t> &list = tileTasks[u];
            return static_cast<std::size_t>(cursor[u]) < list.size() &&
                   list[static_cast<std::size_t>(cursor[u])] == k;
        };
        return next(t.a) && (t.b < 0 || next(t.b));
    }

    // Call with the mutex held.
    void queueIfReady(int32_t k) {
        if (queued[static_cast<std::size_t>(k)] == 0 && isReady(k)) {
            queued[static_cast<std::size_t>(k)] = 1;
            ready.push_back(k);
        }
    }

    // Task k is done: its tiles move on to their next tasks.
    void complete(int32_t k) {
        std::size_t queuedNow = 0;
        bool last = false;
        {
            std::lock_guard<std::mutex> lock(mutex);
            const std::size_t before = ready.size();
            const Task t = tasks[static_cast<std::size_t>(k)];
            for (const int32_t tile : {t.a, t.b})
                if (tile >= 0) ++cursor[static_cast<std::size_t>(tile)];
            for (const int32_t tile : {t.a, t.b}) {
                if (tile < 0) continue;
                const auto u = static_cast<std::size_t>(tile);
                if (static_cast<std::size_t>(cursor[u]) < tileTasks[u].size())
                    queueIfReady(tileTasks[u][static_cast<std::size_t>(cursor[u])]);
            }
            --tasksLeft;
            queuedNow = ready.size() - before;
            last = tasksLeft == 0;
        }
        // Wake a waiting worker for each task that became ready (this one takes its next task
        // itself), or all of them when the batch is done; the main thread sleeps on until a
        // poll or the last worker's return.
        if (last)
            cv.notify_all();
        else
            for (std::size_t n = 0; n < queuedNow; ++n)
                cv.notify_one();
    }
};

// One worker's shot state, occlusion state and scratch.
class Worker {
public:
    explicit Worker(Batch &b) : b_(b), slow_(kTileRows * kTileColumns) {}

    void run() {
        for (;;) {
            int32_t k = 0;
            {
                std::unique_lock<std::mutex> lock(b_.mutex);
                b_.cv.wait(lock, [&] { return !b_.ready.empty() || b_.tasksLeft == 0 || b_.stop.load(); });
                if (b_.ready.empty() || b_.stop.load()) break;
                k = b_.ready.front();
                b_.ready.pop_front();
            }
            if (!b_.checkpoint()) break;
            const BatchArrays::Task t = b_.tasks[static_cast<std::size_t>(k)];
            if (!(t.b < 0 ? shootRest(t.a) : shootPair(t.a, t.b))) break;
            b_.complete(k);
        }
        finish();
    }

private:
    void finish() {
        b_.kernelPairs.fetch_add(kernelPairs_);
        b_.plainPairs.fetch_add(plainPairs_);
        b_.unproven.fetch_add(unproven_);
        b_.twoWay.fetch_add(twoWay_);
        b_.visibilityTests.fetch_add(visibilityTests_);
        b_.seenAnswers.fetch_add(seenAnswers_);
    }

    // The record of what re-emitter em sees (null when the batch keeps none, or em has none yet).
    uint8_t *recordOf(const ShotEmitter &em) const {
        if (b_.seen == nullptr || (em.kind != kEmitFaceCell && em.kind != kEmitMini)) return nullptr;
        return b_.seen->Record(em.index);
    }

    // Whether a test of re-emitter em and receiving point i is to find the way back too: the point
    // re-emits, does not shoot in this batch (so that nothing reads its record meanwhile), and em's
    // point is a receiving point (the way back's); and its record does not know that way yet.
    // *slot receives the slot of em's point, *record the point's record (null when it has none yet).
    bool wayBack(const ShotEmitter &em, int32_t i, int32_t *slot, uint8_t **record) const {
        const auto u = static_cast<std::size_t>(i);
        if (b_.seen == nullptr || (em.kind != kEmitFaceCell && em.kind != kEmitMini) || b_.R.reemits[u] == 0)
            return false;
        const int32_t to = b_.R.cell[u];
        if (to < 1 || static_cast<std::size_t>(to) >= b_.shooting.size() ||
            b_.shooting[static_cast<std::size_t>(to)])
            return false;
        if (em.index < 1 || static_cast<std::size_t>(em.index) >= b_.R.slotOfIndex.size()) return false;
        const int32_t from = b_.R.slotOfIndex[static_cast<std::size_t>(em.index)];
        if (from < 0) return false;
        const auto f = static_cast<std::size_t>(from);
        if (b_.R.x[f] != em.state.PTST.x || b_.R.y[f] != em.state.PTST.y || b_.R.z[f] != em.state.PTST.z)
            return false;
        *slot = from;
        *record = b_.seen->Record(to);
        return *record == nullptr || SeenAt(*record, b_.seen->SetBytes(), from) == SegmentSeen::kUnknown;
    }

    // What em's record says of the run of receiving points from slot first.
    SeenRun seenRun(const ShotEmitter &em, int32_t first) const {
        const uint8_t *r = recordOf(em);
        if (r == nullptr) return SeenRun{};
        return SeenRun{r, r + b_.seen->SetBytes(), first};
    }

    // Tile t's emitters that no pair task carries, in list order. False when the batch stops.
    bool shootRest(int32_t t) {
        const RecvTile &tile = b_.R.tiles[static_cast<std::size_t>(t)];
        qrv::CheckContextScope tileContext([t] { return "receiver tile " + std::to_string(t); });
        const int64_t points = tile.slotEnd - tile.slotBegin;
        std::size_t pending = 0;
        const std::size_t ne = tile.pairs ? b_.unpaired.size() : b_.emitters.size();
        for (std::size_t n = 0; n < ne; ++n) {
            const std::size_t e = tile.pairs ? static_cast<std::size_t>(b_.unpaired[n]) : n;
            if (pending == kCheckEvery) {
                b_.pairsDone.fetch_add(points * static_cast<int64_t>(pending));
                pending = 0;
                if (!b_.checkpoint()) return false;
            }
            ++pending;
            shootTile(tile, e);
        }
        b_.pairsDone.fetch_add(points * static_cast<int64_t>(pending));
        return true;
    }

    // The plane and near-field size of the face of a tile shot both ways, as its cells emit.
    static KernelEmitter facePlane(const RecvElement &el) {
        KernelEmitter k{};
        k.zx = el.frame.ZX;
        k.zy = el.frame.ZY;
        k.zz = el.frame.ZZ;
        k.zd = el.frame.ZD;
        k.nearSize = el.diag;
        k.nearField = Calc_controllaDimensioni != 0 && el.diag != FLT_MAX;
        return k;
    }

    // Tiles ta and tb shot both ways: each pair's geometric term once on lanes where the facts
    // allow, else every paired emitter of each tile over the other one way. Always true.
    bool shootPair(int32_t ta, int32_t tb) {
        const RecvTile &A = b_.R.tiles[static_cast<std::size_t>(ta)];
        const RecvTile &B = b_.R.tiles[static_cast<std::size_t>(tb)];
        qrv::CheckContextScope tileContext(
            [ta, tb] { return "receiver tiles " + std::to_string(ta) + " and " + std::to_string(tb); });
        const std::vector<int32_t> &emA = b_.tileEmitters[static_cast<std::size_t>(ta)];
        const std::vector<int32_t> &emB = b_.tileEmitters[static_cast<std::size_t>(tb)];
        const int32_t nA = A.slotEnd - A.slotBegin, nB = B.slotEnd - B.slotBegin;
        const int64_t work = int64_t(nA) * int64_t(emB.size()) + int64_t(nB) * int64_t(emA.size());
        b_.pairsDone.fetch_add(work);
        const RecvElement &elA = b_.R.elems[static_cast<std::size_t>(A.elemBegin)];
        const RecvElement &elB = b_.R.elems[static_cast<std::size_t>(B.elemBegin)];
        const bool occlusion = !NoShadows;
        PairFacts facts;
        // Both ways pays while most points emit; with few emitters one way costs less.
        if (5 * work >= 3 * int64_t(nA) * nB) {
            const ShaftProof ab =
                occlusion ? ProveShaftClear(A.box, B.box, elA.elen, elB.elen) : ShaftProof{};
            const ShaftProof ba =
                occlusion ? ProveShaftClear(B.box, A.box, elB.elen, elA.elen) : ShaftProof{};
            facts = PairFactsFor(facePlane(elA), A.box, facePlane(elB), B.box, occlusion, ab, ba);
        }
        if (!facts.lanes) {
            for (const int32_t e : emB)
                shootTile(A, static_cast<std::size_t>(e));
            for (const int32_t e : emA)
                shootTile(B, static_cast<std::size_t>(e));
            return true;
        }
        const auto tileSide = [&](const RecvTile &T, const RecvElement &el, int side) {
            const int ch = side < 0 ? 3 : 0;
            const auto f = static_cast<std::size_t>(T.slotBegin);
            return PairTile{&b_.R.x[f],
                            &b_.R.y[f],
                            &b_.R.z[f],
                            T.slotEnd - T.slotBegin,
                            el.frame.ZX,
                            el.frame.ZY,
                            el.frame.ZZ,
                            &b_.R.emit[ch][f],
                            &b_.R.emit[ch + 1][f],
                            &b_.R.emit[ch + 2][f],
                            &b_.R.acc[ch][f],
                            &b_.R.acc[ch + 1][f],
                            &b_.R.acc[ch + 2][f]};
        };
        const PairTile pa = tileSide(A, elA, facts.sideA), pb = tileSide(B, elB, facts.sideB);
        const int64_t plainBefore = plainPairs_;
        int32_t first = 0;
        if (!facts.checks.near && !facts.checks.prove)
            for (; first + 1 < nA; first += 2)
                ShootPairRows2(pa, first, pb);
        for (int32_t i = first; i < nA; ++i) {
            const int32_t ns = ShootPairRow(pa, i, pb, facts.checks, slow_.data());
            for (int32_t k = 0; k < ns; ++k) {
                const int32_t j = slow_[static_cast<std::size_t>(k)];
                onePair(A.slotBegin + i, elB, B.slotBegin + j, facts.checks.ab);
                onePair(B.slotBegin + j, elA, A.slotBegin + i, facts.checks.ba);
            }
        }
        kernelPairs_ += work - (plainPairs_ - plainBefore);
        twoWay_ += work - (plainPairs_ - plainBefore);
        return true;
    }

    // The plain path of the paired emitter at slot from (if any) to receiving point slot to of el.
    void onePair(int32_t from, const RecvElement &el, int32_t to, const ShaftProof &proof) {
        const int32_t e = b_.slotEmitter[static_cast<std::size_t>(from)];
        if (e < 0) return;
        const ShotEmitter &em = b_.emitters[static_cast<std::size_t>(e)];
        const int32_t side = EmitterSide(em.kind, em.state.PTST, el.frame);
        prepare(em, el);
        plainPoint(em, el, to, CheckUser(side, el.use), side < 0, NoShadows ? nullptr : &proof);
    }

    void shootTile(const RecvTile &tile, std::size_t e) {
        const ShotEmitter &em = b_.emitters[e];
        qrv::CheckContextScope context(
            [&em] { return "emitter " + std::to_string(em.index) + " of kind " + std::to_string(em.kind); });
        const bool reemitter = em.kind == kEmitFaceCell || em.kind == kEmitMini;
        if (b_.kernel && reemitter && tile.elemEnd - tile.elemBegin > 1 &&
            b_.R.elems[static_cast<std::size_t>(tile.elemBegin)].cls == RecvClass::kOrdinary) {
            shootMinis(tile, em, e);
            return;
        }
        for (int32_t k = tile.elemBegin; k < tile.elemEnd; ++k) {
            const RecvElement &el = b_.R.elems[static_cast<std::size_t>(k)];
            if (el.elen == em.state.ELST) continue; // an emitter never lights itself
            const int32_t first = std::max(el.slotBegin, tile.slotBegin);
            const int32_t last = std::min(el.slotEnd, tile.slotEnd);
            shootElement(tile, em, e, el, first, last);
        }
    }

    void shootElement(const RecvTile &tile, const ShotEmitter &em, std::size_t e, const RecvElement &el,
                      int32_t first, int32_t last) {
        // The side of the receiving plane the emitter lies on.
        const int32_t side = EmitterSide(em.kind, em.state.PTST, el.frame);
        const int32_t user = CheckUser(side, el.use);
        const bool down = side < 0;
        // Sun and sky points lie 10^7 cm away: no margin survives their rounding.
        const bool prove = !plainShots && !NoShadows && em.kind != kEmitSky && em.kind != kEmitSun;
        const bool reemitter = em.kind == kEmitFaceCell || em.kind == kEmitMini;
        // A road takes from a re-emitter its plane illuminance alone (the luminances of its views,
        // which the reflection tables give from a luminaire's intensity, are 0 for any other
        // emitter), and that only with the emitter in front of it: it then takes it on its up side
        // as an ordinary surface does, and from behind nothing at all.
        const bool road = b_.kernel && reemitter && el.cls == RecvClass::kRoad;
        if (road && user != 1) return;
        const bool kernel = b_.kernel && (el.cls == RecvClass::kOrdinary || road) && reemitter;
        // A face's calculation grid in a reflection pass (the direct component also stores the
        // veiling term, which the grid kernel leaves out).
        const bool gridKernel = b_.kernel && !b_.direct && reemitter && el.cls == RecvClass::kGrid &&
                                el.face != 0 && (el.use == kUseGridUp || el.use == kUseGridDown);
        // What holds for the emitter's group and this run, settled once per group on a tile of one
        // element (a tile of mini-faces settles it for each).
        const int32_t g = b_.group[e];
        if (tile.elemEnd - tile.elemBegin > 1 || g != factsGroup_ || &tile != factsTile_) {
            const bool perEmitter = tile.elemEnd - tile.elemBegin > 1;
            const BOX3D emitters =
                perEmitter ? BOX3D{em.state.PTST, em.state.PTST} : b_.groupBox[static_cast<std::size_t>(g)];
            proof_ = prove ? ProveShaftClear(emitters, tile.box, em.state.ELST, el.elen) : ShaftProof{};
            facts_ = kernel || gridKernel ? RunFactsFor(b_.kernelEmitters[e], emitters, tile.box, proof_)
                                          : RunFacts{};
            factsGroup_ = perEmitter ? -1 : g;
            factsTile_ = perEmitter ? nullptr : &tile;
        }
        int32_t n = first;
        if (kernel) {
            const int ch = down && !road ? 3 : 0;
            const std::size_t f = static_cast<std::size_t>(first);
            const KernelReceivers rv{&b_.R.x[f],           &b_.R.y[f],          &b_.R.z[f],  last - first,
                                     el.frame.ZX,          el.frame.ZY,         el.frame.ZZ, &b_.R.acc[ch][f],
                                     &b_.R.acc[ch + 1][f], &b_.R.acc[ch + 2][f]};
            int32_t nSlow = 0;
            const int32_t covered = ShootKernel(b_.kernelEmitters[e], rv, tile.box, facts_, !NoShadows,
                                                proof_, slow_.data(), &nSlow, seenRun(em, first));
            kernelPairs_ += covered - nSlow;
            if (nSlow > 0 || covered < last - first) prepare(em, el);
            for (int32_t s = 0; s < nSlow; ++s)
                plainPoint(em, el, first + slow_[static_cast<std::size_t>(s)], user, down,
                           prove ? &proof_ : nullptr);
            n = first + covered;
        } else if (gridKernel) {
            n = first + shootGrid(em, e, el, tile, first, last, user, down, prove);
        }
        // A sky patch gives an ordinary surface the light of its slices on each side of the
        // surface's plane. While all of them lie on the side of the patch's centre, that side takes
        // it along the ray to the centre. When the plane cuts the patch's sky (or holds its
        // centre), each side takes its own slices along their own mean direction: the centre's ray
        // would run near the plane, past the joints of the faces that close the space on that
        // side, or, for the other side, through the receiving face itself.
        const bool skyOnSurface = em.kind == kEmitSky && el.cls == RecvClass::kOrdinary;
        const int32_t towards = down ? -1 : 1;
        const bool skyCut = skyOnSurface && (side == 0 || skySlicesOn(em, el.frame, -towards));
        ShotEmitter front;
        const ShotEmitter *plain = &em;
        if (skyCut) plain = SkyPatchSide(em, el.frame, towards, &front) ? &front : nullptr;
        if (plain != nullptr && n < last) {
            if (!kernel && !gridKernel) prepare(*plain, el);
            for (int32_t i = n; i < last; ++i)
                plainPoint(*plain, el, i, user, down, prove ? &proof_ : nullptr);
        }
        ShotEmitter back;
        if (skyCut && first < last && SkyPatchSide(em, el.frame, -towards, &back)) {
            prepare(back, el);
            for (int32_t i = first; i < last; ++i)
                plainPoint(back, el, i, user, !down, prove ? &proof_ : nullptr);
        }
    }

    // A tile of mini-faces of one ordinary object from re-emitter e in one run of the batch of pairs,
    // each point on its own plane, the pairs it leaves through the plain path: what shootElement
    // does for each mini-face in turn, to the bit. The proof of free segments and the facts of the
    // run are those of each of them: the emitter's point against the tile's box (the receiving
    // element only counts in a proof where it is a face).
    void shootMinis(const RecvTile &tile, const ShotEmitter &em, std::size_t e) {
        const RecvElement &head = b_.R.elems[static_cast<std::size_t>(tile.elemBegin)];
        const bool prove = !plainShots && !NoShadows;
        const BOX3D at{em.state.PTST, em.state.PTST};
        proof_ = prove ? ProveShaftClear(at, tile.box, em.state.ELST, head.elen) : ShaftProof{};
        facts_ = RunFactsFor(b_.kernelEmitters[e], at, tile.box, proof_);
        factsGroup_ = -1;
        factsTile_ = nullptr;
        const auto f = static_cast<std::size_t>(tile.slotBegin);
        const int32_t n = tile.slotEnd - tile.slotBegin;
        std::array<std::vector<float>, kAccChannels> &acc = b_.R.acc;
        KernelReceivers rv{&b_.R.x[f], &b_.R.y[f], &b_.R.z[f], n,          0.0f,
                           0.0f,       0.0f,       &acc[0][f], &acc[1][f], &acc[2][f]};
        rv.planeX = &b_.R.plane[0][f];
        rv.planeY = &b_.R.plane[1][f];
        rv.planeZ = &b_.R.plane[2][f];
        rv.planeD = &b_.R.plane[3][f];
        rv.downR = &acc[3][f];
        rv.downG = &acc[4][f];
        rv.downB = &acc[5][f];
        // Each mini-face has one point, in the order of the elements.
        for (int32_t k = tile.elemBegin; k < tile.elemEnd; ++k)
            if (b_.R.elems[static_cast<std::size_t>(k)].elen == em.state.ELST) rv.skip = k - tile.elemBegin;
        int32_t nSlow = 0;
        const int32_t covered = ShootKernel(b_.kernelEmitters[e], rv, tile.box, facts_, !NoShadows, proof_,
                                            slow_.data(), &nSlow, seenRun(em, tile.slotBegin));
        kernelPairs_ += covered - nSlow - (rv.skip >= 0 ? 1 : 0);
        for (int32_t k = 0; k < nSlow; ++k) {
            const int32_t i = slow_[static_cast<std::size_t>(k)];
            const RecvElement &el = b_.R.elems[static_cast<std::size_t>(tile.elemBegin + i)];
            const int32_t side = EmitterSide(em.kind, em.state.PTST, el.frame);
            prepare(em, el);
            plainPoint(em, el, tile.slotBegin + i, CheckUser(side, el.use), side < 0,
                       prove ? &proof_ : nullptr);
        }
    }

    // Points first..last of grid el from re-emitter e on the grid kernel, the pairs it leaves
    // through the plain path. Returns the number of points covered.
    int32_t shootGrid(const ShotEmitter &em, std::size_t e, const RecvElement &el, const RecvTile &tile,
                      int32_t first, int32_t last, int32_t user, bool down, bool prove) {
        // Either end is subdivided nearer than its own size: the emitter's when it has one (the
        // grid's is never larger than that, as the transfer takes the smaller), else the grid's.
        KernelEmitter k = b_.kernelEmitters[e];
        k.nearSize = em.state.Dist4Elst != FLT_MAX ? em.state.Dist4Elst : el.diag;
        k.nearField = Calc_controllaDimensioni != 0 && k.nearSize != FLT_MAX;
        const auto f = static_cast<std::size_t>(first);
        GridReceivers g{};
        g.x = &b_.R.x[f];
        g.y = &b_.R.y[f];
        g.z = &b_.R.z[f];
        g.n = last - first;
        g.xx = el.frame.XX;
        g.xy = el.frame.XY;
        g.xz = el.frame.XZ;
        g.yx = el.frame.YX;
        g.yy = el.frame.YY;
        g.yz = el.frame.YZ;
        g.nx = el.frame.ZX;
        g.ny = el.frame.ZY;
        g.nz = el.frame.ZZ;
        if (!b_.R.toCamera[0].empty()) {
            g.ux = &b_.R.toCamera[0][f];
            g.uy = &b_.R.toCamera[1][f];
            g.uz = &b_.R.toCamera[2][f];
        }
        g.user = user;
        for (int ch = 0; ch < kGridChannels; ++ch)
            g.acc[ch] = &b_.R.grid[static_cast<std::size_t>(ch)][f];
        int32_t nSlow = 0;
        const int32_t covered = ShootGridKernel(k, g, tile.box, facts_, !NoShadows, proof_, slow_.data(),
                                                &nSlow, seenRun(em, first));
        kernelPairs_ += covered - nSlow;
        if (nSlow > 0 || covered < g.n) prepare(em, el);
        for (int32_t s = 0; s < nSlow; ++s)
            plainPoint(em, el, first + slow_[static_cast<std::size_t>(s)], user, down,
                       prove ? &proof_ : nullptr);
        return covered;
    }

    // The worker's shot state for emitter em and receiving element el.
    void prepare(const ShotEmitter &em, const RecvElement &el) {
        s_ = em.state;
        s_.ELEN = el.elen;
        s_.Dist4Elen = std::min(em.state.Dist4Elst, el.diag);
        s_.Q0EN = el.q0en;
        s_.SUEN = el.area;
        s_.UCEN = el.frame;
        s_.skipVeil = b_.direct ? 0 : 1;
    }

    // The plain path of receiving point i: DistAndTrace, the emitter's near-field subdivision,
    // the transfer of each sample and its accumulation.
    void plainPoint(const ShotEmitter &em, const RecvElement &el, int32_t i, int32_t user, bool down,
                    const ShaftProof *proof) {
        ++plainPairs_;
        const auto k = static_cast<std::size_t>(i);
        s_.PTEN = Point3D{b_.R.x[k], b_.R.y[k], b_.R.z[k]};
        s_.UCEN = el.frame;
        if (em.kind == kEmitSky || em.kind == kEmitSun)
            for (int w = 0; w < 3; ++w)
                s_.RAGG[kRaggRay + w] = em.state.RAGG[kRaggRay + w];
        DistAndTrace(s_, em.kind, em.index);
        const bool clear =
            proof != nullptr &&
            SegmentProvenClear(*proof, s_.PTST.x - s_.PTEN.x, s_.PTST.y - s_.PTEN.y, s_.PTST.z - s_.PTEN.z);
        if (!clear && !NoShadows) ++unproven_;
        // What an earlier test of this pair found, when the batch keeps records: the transfer then
        // takes that answer; a test it asks for is kept for the passes to come, and so is what it
        // finds of the way back when the receiving point re-emits but not in this batch.
        uint8_t *record = recordOf(em);
        q_.known = record != nullptr ? SeenAt(record, b_.seen->SetBytes(), i) : SegmentSeen::kUnknown;
        int32_t backSlot = -1;
        uint8_t *backRecord = nullptr;
        q_.back = wayBack(em, i, &backSlot, &backRecord);
        const auto transfer = [&](Contribution *c) {
            q_.seen = q_.backSeen = SegmentSeen::kUnknown;
            CalcRadiosity(s_, q_, em.kind, em.index, user, el.use, c, clear);
            if (q_.seen == SegmentSeen::kUnknown) {
                if (!clear && (q_.known == SegmentSeen::kClear || q_.known == SegmentSeen::kBlocked))
                    ++seenAnswers_;
                return;
            }
            ++visibilityTests_;
            if (q_.back && q_.backSeen != SegmentSeen::kUnknown) {
                if (backRecord == nullptr)
                    backRecord = b_.seen->MakeRecord(b_.R.cell[static_cast<std::size_t>(i)]);
                if (backRecord != nullptr) KeepSeen(backRecord, b_.seen->SetBytes(), backSlot, q_.backSeen);
            }
            q_.back = false;
            if (b_.seen == nullptr || q_.known != SegmentSeen::kUnknown ||
                (em.kind != kEmitFaceCell && em.kind != kEmitMini))
                return;
            if (record == nullptr) record = b_.seen->MakeRecord(em.index);
            if (record != nullptr) KeepSeen(record, b_.seen->SetBytes(), i, q_.seen);
            q_.known = q_.seen;
        };
        float xr[3], yr[3], w;
        // An emitter that the transfer takes over its outline is not sampled.
        const int32_t se = s_.DIST < s_.Dist4Elst && !NearFieldExact(s_, em.kind)
                               ? CheckElementDimension(s_.ELST, s_.DIST, s_.Dist4Elst, xr, yr, &w)
                               : 0;
        if (se == 0) {
            Contribution c{};
            transfer(&c);
            accumulate(el, k, down, c);
            return;
        }
        // The emitter in sub-cells. Where the receiving point is subdivided too, the transfer sees
        // its sub-cells from the emitter's point whatever the sample, so each of the two
        // subdivisions is computed once and its contribution added for every such sample.
        Contribution cached[2];
        bool have[2] = {false, false};
        int ny = 0;
        for (float y = yr[0]; y <= yr[1] && ny < 8; y += yr[2], ++ny) {
            int nx = 0;
            for (float x = xr[0]; x <= xr[1] && nx < 8; x += xr[2], ++nx) {
                const Point3D from{s_.PTST.x + x * s_.UCST.XX + y * s_.UCST.YX,
                                   s_.PTST.y + x * s_.UCST.XY + y * s_.UCST.YY,
                                   s_.PTST.z + x * s_.UCST.XZ + y * s_.UCST.YZ};
                SetShotDistance(&s_, DistPt3D(&from, &s_.PTEN));
                SetShotRay(&s_, Point3D{(from.x - s_.PTEN.x) * s_.iDIS, (from.y - s_.PTEN.y) * s_.iDIS,
                                        (from.z - s_.PTEN.z) * s_.iDIS});
                float rxr[3], ryr[3], rw;
                const int32_t rs = CheckElementDimension(s_.ELEN, s_.DIST, s_.Dist4Elen, rxr, ryr, &rw);
                const int key = rw < 1.0f / 32.0f ? 1 : 0;
                Contribution c{};
                if (rs == 1 && have[key]) {
                    c = cached[key];
                } else {
                    transfer(&c);
                    for (float &v : c.v)
                        v *= w;
                    if (rs == 1) {
                        cached[key] = c;
                        have[key] = true;
                    }
                }
                accumulate(el, k, down, c);
            }
        }
    }

    void accumulate(const RecvElement &el, std::size_t slot, bool down, Contribution &c) {
        std::array<std::vector<float>, kAccChannels> &acc = b_.R.acc;
        if (el.cls == RecvClass::kOrdinary) {
            const int ch = down ? 3 : 0;
            acc[ch][slot] += c.v[0];
            acc[ch + 1][slot] += c.v[1];
            acc[ch + 2][slot] += c.v[2];
            return;
        }
        const auto u = static_cast<std::size_t>(b_.R.cell[slot]);
        const auto d = u + static_cast<std::size_t>(LuxDownOffset());
        if (el.cls == RecvClass::kRoad) {
            // The up side's plane illuminance in the batch's arrays (storeArrivals puts it back).
            acc[0][slot] += c.v[0];
            acc[1][slot] += c.v[1];
            acc[2][slot] += c.v[2];
            Lux0[d].r += c.v[kCtbRoadStandard];
            CGDCAccumulate(&Lux1[d], c.v[6], c.v[7], c.v[8]);
            CGDCAccumulate(&Lux2[d], c.v[9], c.v[10], c.v[11]);
            return;
        }
        // The grid's words in the batch's channels: Lux1, then LuxU word w in channel 3 + w.
        const auto G = [&](int channel) -> float & {
            return b_.R.grid[static_cast<std::size_t>(channel)][slot];
        };
        G(0) += c.v[0];
        G(1) += c.v[1];
        G(2) += c.v[2];
        if (b_.direct) {
            Lux2[u].r += c.v[kCtbVxPlus];
            Lux0[d].g += c.v[kCtbVeil];
        } else {
            G(3 + 0) += c.v[kCtbVxPlus];
        }
        G(3 + 1) += c.v[kCtbObserver];
        G(3 + 2) += c.v[kCtbSxPlus];
        G(3 + 7) += c.v[kCtbVyPlus];
        G(3 + 8) += c.v[kCtbVxMinus];
        G(3 + 9) += c.v[kCtbVyMinus];
        G(3 + 3) += c.v[kCtbGlareSum];
        CalcCRF(&c, &s_.UCEN, &s_.PTST, &s_.PTEN);
        G(3 + 4) += c.v[kCtbReflectedL];
        G(3 + 5) += c.v[kCtbCrfBack];
        G(3 + 6) += c.v[kCtbCrfTask];
    }

    Batch &b_;
    ShotState s_{};
    VisQuery q_;
    ShaftProof proof_;
    RunFacts facts_;
    int32_t factsGroup_ = -1;
    const RecvTile *factsTile_ = nullptr;
    std::vector<int32_t> slow_;
    int64_t kernelPairs_ = 0, plainPairs_ = 0, unproven_ = 0, twoWay_ = 0;
    int64_t visibilityTests_ = 0, seenAnswers_ = 0;
};

// Threads that live as long as the program and run the workers of every batch: starting and
// joining a thread per worker and batch costs milliseconds on a loaded machine (mapping and
// unmapping its stack), waking a waiting thread a fraction of that. Threads are started the first
// time a batch needs that many.
class WorkerPool {
public:
    WorkerPool() = default;
    WorkerPool(const WorkerPool &) = delete;
    WorkerPool &operator=(const WorkerPool &) = delete;
    ~WorkerPool() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        for (std::thread &t : threads_)
            t.join();
    }

    // Runs job on n threads of the pool and returns at once; wait() waits for all of them to
    // return. A thread the system cannot start (std::system_error: no room for its stack, the
    // process's thread limit) leaves the job to the threads there are: returns how many run it,
    // 0 when the pool has none (the caller then runs the job itself).
    int32_t start(int32_t n, std::function<void()> job) {
        int32_t running = 0;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            while (static_cast<int32_t>(threads_.size()) < n) {
                const auto index = static_cast<int32_t>(threads_.size());
                try {
                    if (failStartsFrom >= 0 && index >= failStartsFrom)
                        throw std::system_error(
                            std::make_error_code(std::errc::resource_unavailable_try_again),
                            "thread start refused");
                    threads_.emplace_back([this, index] { loop(index); });
                } catch (const std::system_error &) {
                    break;
                }
            }
            running = std::min(n, static_cast<int32_t>(threads_.size()));
            if (running == 0) return 0;
            job_ = std::move(job);
            wanted_ = running;
            busy_ = running;
            ++generation_;
        }
        wake_.notify_all();
        return running;
    }

    int32_t size() {
        std::lock_guard<std::mutex> lock(mutex_);
        return static_cast<int32_t>(threads_.size());
    }

    // Test hook: threads of this index and beyond fail to start; -1 none.
    int32_t failStartsFrom = -1;

    void wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        idle_.wait(lock, [&] { return busy_ == 0; });
    }

private:
    void loop(int32_t index) {
        int64_t seen = 0;
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return quit_ || (generation_ != seen && index < wanted_); });
            if (quit_) return;
            seen = generation_;
            const std::function<void()> job = job_;
            lock.unlock();
            job();
            lock.lock();
            if (--busy_ == 0) idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::vector<std::thread> threads_;
    std::function<void()> job_;
    int64_t generation_ = 0;
    int32_t wanted_ = 0, busy_ = 0;
    bool quit_ = false;
};

WorkerPool &workerPool() {
    static WorkerPool pool;
    return pool;
}

KernelEmitter kernelEmitter(const ShotEmitter &em) {
    const ShotState &s = em.state;
    KernelEmitter k{};
    k.px = s.PTST.x;
    k.py = s.PTST.y;
    k.pz = s.PTST.z;
    k.zx = s.UCST.ZX;
    k.zy = s.UCST.ZY;
    k.zz = s.UCST.ZZ;
    k.zd = s.UCST.ZD;
    k.eUp = s.E_UP;
    k.eDn = s.E_DN;
    k.up = s.COUP;
    k.dn = s.CODN;
    k.lumUp = CGDCLuminance(s.COUP.r, s.COUP.g, s.COUP.b);
    k.lumDn = CGDCLuminance(s.CODN.r, s.CODN.g, s.CODN.b);
    k.nearSize = s.Dist4Elst;
    k.nearField = Calc_controllaDimensioni != 0 && s.Dist4Elst != FLT_MAX;
    return k;
}

// The emission of a side for a point shot both ways: the colour scaled by E over its luminance,
// or 0 for a side that gives nothing.
float emission(float e, float colour, float lum) {
    if (!(e > 0.0f) || !(lum > 0.0f)) return 0.0f;
    return static_cast<float>(double(e) * double(colour) / double(lum));
}

// Marks the emitters whose cells are receiving points of tiles shot both ways and fills their
// emission; then the tasks: the pairs of such tiles (of different faces, one of them emitting) in
// rounds where each tile meets one other (the circle method, so that many pairs can run at once),
// then each tile's own task; and the tasks that can start.
void planTasks(Batch &b) {
    Receivers &R = b.R;
    const std::size_t nTiles = R.tiles.size();
    b.paired.assign(b.emitters.size(), 0);
    b.slotEmitter.assign(R.x.size(), -1);
    b.tileEmitters.assign(nTiles, {});
    b.tileTasks.assign(nTiles, {});
    std::vector<int32_t> pairTiles;
    for (std::size_t t = 0; t < nTiles; ++t)
        if (R.tiles[t].pairs) pairTiles.push_back(static_cast<int32_t>(t));
    if (b.kernel && FaceMaskDim > 0) {
        std::vector<int32_t> &slotOfCell = b.slotOfCell;
        std::vector<int32_t> &slotTile = b.slotTile;
        slotOfCell.assign(static_cast<std::size_t>(FaceMaskDim) + 1, -1);
        slotTile.assign(R.x.size(), -1);
        for (const int32_t t : pairTiles) {
            const RecvTile &tile = R.tiles[static_cast<std::size_t>(t)];
            for (int32_t i = tile.slotBegin; i < tile.slotEnd; ++i) {
                const int32_t c = R.cell[static_cast<std::size_t>(i)];
                if (c < 1 || c > FaceMaskDim) continue;
                slotOfCell[static_cast<std::size_t>(c)] = i;
                slotTile[static_cast<std::size_t>(i)] = t;
            }
        }
        for (std::size_t e = 0; e < b.emitters.size(); ++e) {
            const ShotEmitter &em = b.emitters[e];
            if (em.kind != kEmitFaceCell || em.index < 1 || em.index > FaceMaskDim) continue;
            const int32_t i = slotOfCell[static_cast<std::size_t>(em.index)];
            if (i < 0) continue;
            const auto u = static_cast<std::size_t>(i);
            const int32_t t = slotTile[u];
            const RecvElement &el =
                R.elems[static_cast<std::size_t>(R.tiles[static_cast<std::size_t>(t)].elemBegin)];
            // The emitter must be the receiving point itself, once.
            if (b.slotEmitter[u] >= 0 || el.face != em.state.ELST || R.x[u] != em.state.PTST.x ||
                R.y[u] != em.state.PTST.y || R.z[u] != em.state.PTST.z)
                continue;
            const KernelEmitter &k = b.kernelEmitters[e];
            R.emit[0][u] = emission(k.eUp, k.up.r, k.lumUp);
            R.emit[1][u] = emission(k.eUp, k.up.g, k.lumUp);
            R.emit[2][u] = emission(k.eUp, k.up.b, k.lumUp);
            R.emit[3][u] = emission(k.eDn, k.dn.r, k.lumDn);
            R.emit[4][u] = emission(k.eDn, k.dn.g, k.lumDn);
            R.emit[5][u] = emission(k.eDn, k.dn.b, k.lumDn);
            b.paired[e] = 1;
            b.slotEmitter[u] = static_cast<int32_t>(e);
            b.tileEmitters[static_cast<std::size_t>(t)].push_back(static_cast<int32_t>(e));
        }
    }
    b.tasks.clear();
    b.totalPairs = 0;
    const auto points = [&](int32_t t) {
        const RecvTile &tile = R.tiles[static_cast<std::size_t>(t)];
        return int64_t(tile.slotEnd - tile.slotBegin);
    };
    const auto faceOf = [&](int32_t t) {
        return R.elems[static_cast<std::size_t>(R.tiles[static_cast<std::size_t>(t)].elemBegin)].face;
    };
    const auto addTask = [&](int32_t a, int32_t bt) {
        const auto k = static_cast<int32_t>(b.tasks.size());
        b.tasks.push_back(BatchArrays::Task{a, bt});
        b.tileTasks[static_cast<std::size_t>(a)].push_back(k);
        if (bt >= 0) b.tileTasks[static_cast<std::size_t>(bt)].push_back(k);
    };
    // Tiles not shot both ways first: their one task starts at once.
    const int64_t ne = static_cast<int64_t>(b.emitters.size());
    b.unpaired.clear();
    for (std::size_t e = 0; e < b.emitters.size(); ++e)
        if (b.paired[e] == 0) b.unpaired.push_back(static_cast<int32_t>(e));
    for (std::size_t t = 0; t < nTiles; ++t) {
        if (R.tiles[t].pairs) continue;
        addTask(static_cast<int32_t>(t), -1);
        b.totalPairs += points(static_cast<int32_t>(t)) * ne;
    }
    const auto m = static_cast<int32_t>(pairTiles.size());
    const int32_t slots = m + (m % 2);
    for (int32_t round = 0; round + 1 < slots; ++round) {
        for (int32_t k = 0; k < slots / 2; ++k) {
            const int32_t i = k == 0 ? slots - 1 : (round + k) % (slots - 1);
            const int32_t j = (round - k + slots - 1) % (slots - 1);
            if (i >= m || j >= m) continue;
            const int32_t ta = pairTiles[static_cast<std::size_t>(std::min(i, j))];
            const int32_t tb = pairTiles[static_cast<std::size_t>(std::max(i, j))];
            const std::size_t ea = b.tileEmitters[static_cast<std::size_t>(ta)].size();
            const std::size_t eb = b.tileEmitters[static_cast<std::size_t>(tb)].size();
            if (faceOf(ta) == faceOf(tb) || ea + eb == 0) continue;
            addTask(ta, tb);
            b.totalPairs += points(ta) * int64_t(eb) + points(tb) * int64_t(ea);
        }
    }
    for (const int32_t t : pairTiles) {
        addTask(t, -1);
        b.totalPairs += points(t) * static_cast<int64_t>(b.unpaired.size());
    }
    b.cursor.assign(nTiles, 0);
    b.queued.assign(b.tasks.size(), 0);
    b.ready.clear();
    b.tasksLeft = static_cast<int32_t>(b.tasks.size());
    for (std::size_t k = 0; k < b.tasks.size(); ++k)
        b.queueIfReady(static_cast<int32_t>(k));
}

// Runs the batch on the workers while the main thread reports and polls. kCalcGoOn when complete,
// else the user's stop choice.
int32_t runBatch(Batch &b, const ShotStage &stage) {
    const int32_t threads =
        std::max<int32_t>(1, std::min<int32_t>(CalcThreadCount(), static_cast<int32_t>(b.R.tiles.size())));
    CalcMonitor &monitor = CurrentCalcMonitor();
    b.running = threads;
    // The workers wait at their first check until the user has been polled once: a stop asked for
    // when the batch begins finds nothing of it done.
    b.pause.store(true);
    WorkerPool &pool = workerPool();
    const auto job = [&b] {
        try {
            if (Mem_TakeResizeFault()) throw std::bad_alloc();
            Worker w(b);
            w.run();
        } catch (const std::bad_alloc &) {
            // Memory ran out in this worker: the batch stops, and the calculation ends with the
            // memory alert once every worker has returned.
            std::lock_guard<std::mutex> lock(b.mutex);
            b.outOfMemory = true;
            b.stop.store(true);
            b.cv.notify_all();
        }
        std::lock_guard<std::mutex> lock(b.mutex);
        if (--b.running == 0) b.idle.notify_all();
    };
    const int32_t started = pool.start(threads, job);
    if (started < threads) {
        std::lock_guard<std::mutex> lock(b.mutex);
        b.running -= threads - started;
    }
    if (started == 0) {
        // No thread could be started at all: the main thread works the batch alone, without
        // polls while it does.
        b.pause.store(false);
        {
            std::lock_guard<std::mutex> lock(b.mutex);
            b.running = 1;
        }
        job();
    }
    workersUsed = std::max(workersUsed, std::max(started, 1));
    int32_t choice = kCalcGoOn;
    const auto release = [&](bool stop) {
        {
            std::lock_guard<std::mutex> lock(b.mutex);
            if (stop) b.stop.store(true);
            b.pause.store(false);
        }
        b.cv.notify_all();
    };
    // The stage's text, with a word on the emitters whose record found no room (since the records
    // were last dropped): what they see is worked out again in every pass.
    int32_t refused = 0;
    std::string text = stage.stage;
    const auto stageText = [&](bool end) {
        // The count as the batch starts, and as it ends: the text changes at most twice a pass.
        const int32_t now = b.seen != nullptr ? b.seen->Refused() : 0;
        if (now != refused && (refused == 0 || end)) {
            refused = now;
            const std::string note = CalcText("CalcSeenOverMemory", {std::to_string(now)});
            // Put together piece by piece: GCC 12 warns falsely (-Wrestrict) on ", " + note.
            const bool inBrackets = !stage.stage.empty() && stage.stage.back() == ')';
            text = inBrackets ? stage.stage.substr(0, stage.stage.size() - 1) : stage.stage;
            text += inBrackets ? ", " : " (";
            text += note;
            text += ')';
        }
        return text;
    };
    for (;;) {
        const double done = b.totalPairs > 0 ? double(b.pairsDone.load()) / double(b.totalPairs) : 1.0;
        monitor.Report(stage.base + stage.span * std::min(done, 1.0), stageText(false));
        if (monitor.StopRequested()) {
            // The workers wait at their next check while the user chooses.
            b.pause.store(true);
            choice = monitor.StopChoice();
            if (choice == kCalcKeepPass || choice == kCalcDiscardPass) {
                release(true);
                break;
            }
            choice = kCalcGoOn;
        }
        if (b.pause.load()) release(false);
        std::unique_lock<std::mutex> lock(b.mutex);
        if (b.idle.wait_for(lock, kPollInterval, [&] { return b.running == 0; })) break;
    }
    if (started > 0) pool.wait();
    if (b.outOfMemory) throw std::bad_alloc();
    if (choice == kCalcGoOn) {
        monitor.Report(stage.base + stage.span, stageText(true));
        monitor.StageDone();
    }
    lastCounts = ShootCounts{b.kernelPairs.load(), b.plainPairs.load(),      b.unproven.load(),
                             b.twoWay.load(),      b.visibilityTests.load(), b.seenAnswers.load()};
    return choice;
}

} // namespace

int32_t CheckUser(int32_t side, int32_t use) {
    if (use < 1 || use == kUsePlayingField) return 0;
    if (side > 0 && use == kUseGridUp) return 1;
    if (side < 0 && use == kUseGridDown) return 1;
    if (side <= 0) return -1;
    if (use == kUseRoadC1 || use == kUseRoadC2) return 1;
    return -1;
}

int32_t MeasuredSide(int32_t use) {
    if (CheckUser(1, use) == 1) return 1;
    if (CheckUser(-1, use) == 1) return -1;
    return 0;
}

bool SkyPatchSide(const ShotEmitter &patch, const Sys3D &plane, int32_t side, ShotEmitter *seen) {
    if (patch.kind != kEmitSky || !skySlicesOn(patch, plane, side)) return false;
    // The mean direction of the light of the slices on that side.
    double sx = 0.0, sy = 0.0, sz = 0.0;
    for (const int w : kSkySliceWords) {
        const float *v = &patch.state.RAGG[w];
        if (sliceOn(v, plane, side)) {
            sx += v[0];
            sy += v[1];
            sz += v[2];
        }
    }
    const double length = std::sqrt(sx * sx + sy * sy + sz * sz);
    if (!(length > 0.0)) return false;
    const Point3D d{static_cast<float>(sx / length), static_cast<float>(sy / length),
                    static_cast<float>(sz / length)};
    *seen = patch;
    // The far point and the ray lie on that side, so that what shadows that side of the plane
    // shadows this light, and nothing is looked for along the plane or through the receiving face.
    seen->state.PTST = Point3D{Infinity3D * d.x, Infinity3D * d.y, Infinity3D * d.z};
    SetShotRay(&seen->state, d);
    // The transfer takes the slices on the side of the plane where the far point lies (1 cm off
    // the plane at least): a sliver of sky too close to the plane to hold the point is left out.
    return Pt3DinHalfSpace(&seen->state.PTST, &plane.ZX, 1.0f) == side;
}

void DistAndTrace(ShotState &s, int32_t kind, int32_t index) {
    SetShotDistance(&s, DistPt3D(&s.PTEN, &s.PTST));
    const int h = kind <= kEmitSun ? SunHourIndex(Place.hour) : 0;
    const Point3D toEmitter{(s.PTST.x - s.PTEN.x) * s.iDIS, (s.PTST.y - s.PTEN.y) * s.iDIS,
                            (s.PTST.z - s.PTEN.z) * s.iDIS};
    switch (kind) {
    case kEmitHoleCell: {
        const int32_t col = index >= 1 && index <= NHole ? Hole[index].col : 0;
        const CGDC glass = PaletteCGDC(col);
        const CGDC &sky = Sun.colSky[h];
        s.COUP = CGDC{glass.r * sky.r, glass.g * sky.g, glass.b * sky.b};
        s.CODN = s.COUP;
        SetShotRay(&s, toEmitter);
        Point3D far;
        Pt3DToInfinity(&far, &s.PTEN, &toEmitter);
        const float d = DistPt3D(&far, &s.PTEN);
        s.DIST = d >= 1.0f ? d : 1.0f;
        break;
    }
    case kEmitSky:
        s.COUP = s.CODN = Sun.colSky[h];
        break;
    case kEmitSun:
        s.COUP = s.CODN = Sun.colSun[h];
        break;
    case kEmitSorg: {
        CGDC lamp{1, 1, 1};
        if (index >= 1 && index <= NSorg) {
            const RGBColor rgb{Sorg[index].Lred, Sorg[index].Lgreen, Sorg[index].Lblue};
            RGB2CGDC(&rgb, &lamp);
        }
        s.COUP = s.CODN = lamp;
        SetShotRay(&s, toEmitter);
        break;
    }
    default:
        SetShotRay(&s, toEmitter);
        break;
    }
}

int32_t DistShadowAndTrace(int32_t kind, int32_t index) {
    DistAndTrace(TheShot, kind, index);
    const int32_t c = CalcEvent();
    if (c == kCalcGoOn) return 0;
    CalcExit("", c);
    return 1;
}

int32_t CycleRawBatch(const std::vector<ShotEmitter> &emitters, const ShotStage &stage) {
    if (FaceMaskDim < 0 || !ResultGrids_Check()) return 1;
    Receivers &R = scratch.receivers;
    prepareReceivers(R);
    if (R.tiles.empty() || emitters.empty()) {
        lastCounts = ShootCounts{};
        return 1;
    }
    Batch b(R, emitters, std::move(scratch.arrays));
    b.direct = NReflex == 0;
    b.kernel = !plainShots;
    // A reflection pass on the fast path keeps what each re-emitter sees, for the model and the
    // receivers as they stand.
    if (visibilityPasses.on && !b.direct && !plainShots && !NoShadows &&
        visibility.Begin(FaceMaskDim + std::max(NMini, 0) + 1, static_cast<int32_t>(R.x.size()),
                         MixKey(visibilityPasses.model, scratch.receiversKey), visibilityPasses.budget)) {
        b.seen = &visibility;
        // Left empty on the last pass: no test then looks for the way back.
        if (!visibilityPasses.last) b.shooting.assign(R.slotOfIndex.size(), 0);
        for (const ShotEmitter &em : emitters)
            if ((em.kind == kEmitFaceCell || em.kind == kEmitMini) && em.index >= 1 &&
                static_cast<std::size_t>(em.index) < b.shooting.size())
                b.shooting[static_cast<std::size_t>(em.index)] = 1;
    }
    b.kernelEmitters.reserve(emitters.size());
    b.group.reserve(emitters.size());
    for (std::size_t e = 0; e < emitters.size(); ++e) {
        const ShotEmitter &em = emitters[e];
        b.kernelEmitters.push_back(kernelEmitter(em));
        const Point3D &p = em.state.PTST;
        const bool joins = e > 0 && em.kind == kEmitFaceCell && emitters[e - 1].kind == kEmitFaceCell &&
                           emitters[e - 1].state.ELST == em.state.ELST;
        if (joins) {
            BOX3D &g = b.groupBox.back();
            g.min = Point3D{std::min(g.min.x, p.x), std::min(g.min.y, p.y), std::min(g.min.z, p.z)};
            g.max = Point3D{std::max(g.max.x, p.x), std::max(g.max.y, p.y), std::max(g.max.z, p.z)};
        } else {
            b.groupBox.push_back(BOX3D{p, p});
        }
        b.group.push_back(static_cast<int32_t>(b.groupBox.size()) - 1);
    }
    if (Mem_TakeResizeFault()) throw std::bad_alloc();
    planTasks(b);
    loadArrivals(R);
    const int32_t choice = runBatch(b, stage);
    storeArrivals(R);
    scratch.arrays = std::move(static_cast<BatchArrays &>(b));
    if (choice == kCalcGoOn) return 1;
    CalcExit("", choice);
    return 0;
}

int32_t CycleRaw(int32_t kind, int32_t index) {
    const std::vector<ShotEmitter> one{ShotEmitter{kind, index, TheShot}};
    return CycleRawBatch(one);
}

void LoopRay(const ShotState &s, const Point3D &p, const Sys3D &cell, Point3D *image, Point3D *farPoint) {
    const Sys3D at = FrameAt(cell, p);
    Point3D l;
    PtToLocal(&l, &s.PTST, &at);
    const Point3D mirrored{-l.x, -l.y, l.z};
    PtToGlobal(image, &mirrored, &at);
    Point3D dir{image->x - p.x, image->y - p.y, image->z - p.z};
    NormalizePt3D(dir, &dir);
    Pt3DToInfinity(farPoint, image, &dir);
}

int32_t CalcThreadLimit() {
    const unsigned hw = std::thread::hardware_concurrency();
    const int64_t cores = hw > 0 ? static_cast<int64_t>(hw) : 1;
    return static_cast<int32_t>(std::clamp<int64_t>(kThreadsPerCore * cores, kThreadsAtLeast, 4096));
}

int32_t CalcThreadCount() {
    if (CalcThreads > 0) return std::min(CalcThreads, CalcThreadLimit());
    const unsigned hw = std::thread::hardware_concurrency();
    return hw > 0 ? std::min(static_cast<int32_t>(hw), CalcThreadLimit()) : 1;
}

int32_t Shoot_PoolThreads() {
    return workerPool().size();
}

void Shoot_FailThreadStartsFrom(int32_t index) {
    workerPool().failStartsFrom = index;
}

void Shoot_SetPlain(bool plain) {
    plainShots = plain;
}

ShootCounts Shoot_LastCounts() {
    return lastCounts;
}

int32_t Shoot_WorkersUsed() {
    return workersUsed;
}

void Shoot_ResetWorkersUsed() {
    workersUsed = 0;
    Shoot_LimitLanes(0);
}

void Shoot_ReleaseScratch() {
    scratch = Scratch{};
}

void Shoot_BeginPasses(std::size_t budget) {
    visibilityPasses.on = true;
    visibilityPasses.budget = budget;
    visibilityPasses.model = OcclusionModelKey();
}

void Shoot_LastPass(bool last) {
    visibilityPasses.last = last;
}

void Shoot_EndPasses() {
    visibilityPasses = VisibilityPasses{};
}

std::size_t Shoot_VisibilityBudget() {
    if (visibilityLimit >= 0) return static_cast<std::size_t>(visibilityLimit);
    // What the calculation may still claim: what the system gives now (the grids and the shots'
    // arrays stand), and what the memory preference leaves beside them.
    double room = static_cast<double>(AskMemory());
    if (MemoryLimitMB > 0) {
        const double held = ResultGrids_Bytes(std::max(FaceMaskDim, 0), std::max(NMini, 0)) +
                            static_cast<double>(Shoot_RunBytes());
        room = std::min(room, static_cast<double>(std::size_t(MemoryLimitMB) << 20) - held);
    }
    if (!(room > 0.0)) return 0;
    const double share = room * kVisibilityShare;
    return share >= double(SIZE_MAX) ? SIZE_MAX : static_cast<std::size_t>(share);
}

void Shoot_LimitVisibility(int64_t bytes) {
    visibilityLimit = bytes < 0 ? -1 : bytes;
}

void Shoot_ForgetVisibility() {
    visibility.Release();
}

int32_t Shoot_VisibilityRefused() {
    return visibility.Refused();
}

std::size_t Shoot_VisibilityBytes() {
    return visibility.Bytes();
}

std::size_t Shoot_RunBytes(const std::vector<std::pair<int32_t, int32_t>> *layout) {
    // Tiles of a run of n along a side of t (whole tiles, the last one short).
    const auto along = [](int64_t n, int64_t t) { return n > 0 ? (n + t - 1) / t : 0; };
    int64_t cells = 0, points = 0, tiles = 0;
    // Tiles shot both ways: their sum and the sum of their squares per face, for the pair tasks
    // (one for each two such tiles of different faces).
    double pairTiles = 0.0, sameFace = 0.0;
    bool grids = false;
    for (int32_t f = 1; f <= NFace; ++f) {
        const FACE &face = Face[f];
        const bool given = layout != nullptr && static_cast<std::size_t>(f) < layout->size();
        const int64_t columns =
            std::max(given ? (*layout)[static_cast<std::size_t>(f)].first : face.columns, 0);
        const int64_t rows = std::max(given ? (*layout)[static_cast<std::size_t>(f)].second : face.rows, 0);
        cells += columns * rows;
        bool receives = false;
        const RecvClass cls = faceClass(face.user, &receives);
        if (!receives) continue;
        points += columns * rows;
        if (cls == RecvClass::kOrdinary) {
            const int64_t t = along(rows, kTileRows) * along(columns, kTileColumnsLeast);
            tiles += t;
            pairTiles += double(t);
            sameFace += double(t) * double(t);
        } else {
            const int64_t side = cls == RecvClass::kGrid ? kGridTileSide : kCostlyTileSide;
            tiles += along(rows, side) * along(columns, side);
            grids = grids || cls == RecvClass::kGrid;
        }
    }
    for (int32_t o = 1; o <= NObjt; ++o) {
        const OBJT &obj = Objt[o];
        const int64_t n = obj.mend >= obj.mini ? int64_t(obj.mend) - obj.mini + 1 : 0;
        points += n;
        tiles += along(n, kTileMinis);
        const int32_t use = ObjtUse(obj);
        grids = grids || (n > 0 && !(use < 1 || use == kUsePlayingField));
    }
    const int64_t emitters = cells + std::max(NMini, 0);
    const int64_t slots = points + tiles * kTilePadding;
    // Per slot: its point, cell, plane, arrivals and light to send; with calculation grids their
    // channels and the unit vectors towards the camera; the batch's emitter and tile of a slot.
    int64_t perSlot =
        7 * sizeof(float) + sizeof(int32_t) + 2 * kAccChannels * sizeof(float) + 2 * sizeof(int32_t);
    if (grids) perSlot += (kGridChannels + 3) * sizeof(float);
    // Per emitter: the pass's list, the batch's copy on lanes, its group and box, the pairing
    // marks and lists.
    const int64_t perEmitter = sizeof(ShotEmitter) + sizeof(KernelEmitter) + sizeof(int32_t) + sizeof(BOX3D) +
                               sizeof(uint8_t) + 2 * sizeof(int32_t);
    // Per tile: its record, its lists of emitters and tasks, its cursor and own task; per task
    // its record, its place in the lists of its two tiles and its mark; a receiving element per
    // face and mini-face.
    const int64_t perTask = sizeof(BatchArrays::Task) + 2 * sizeof(int32_t) + sizeof(uint8_t);
    const int64_t perTile = sizeof(RecvTile) + 2 * sizeof(std::vector<int32_t>) + sizeof(int32_t) + perTask;
    const double pairTasks = (pairTiles * pairTiles - sameFace) / 2.0;
    const double bytes = double(slots) * double(perSlot) + double(emitters) * double(perEmitter) +
                         double(cells + 1) * sizeof(int32_t) + double(tiles) * double(perTile) +
                         pairTasks * double(perTask) +
                         (double(std::max(NFace, 0)) + std::max(NMini, 0)) * sizeof(RecvElement);
    return bytes >= double(SIZE_MAX) ? SIZE_MAX : static_cast<std::size_t>(bytes);
}

void Shoot_ReceiveEverywhere(bool everywhere) {
    receiveEverywhere = everywhere;
}

int32_t Shoot_SelectedReceivers() {
    std::vector<int32_t> faces, objts;
    selectedReceivers(&faces, &objts);
    return static_cast<int32_t>(faces.size() + objts.size());
}

void Shoot_Reset() {
    Shoot_ReleaseScratch();
    Shoot_EndPasses();
    Shoot_ForgetVisibility();
    visibilityLimit = -1;
    receiveEverywhere = false;
    Shoot_FailThreadStartsFrom(-1);
    CalcThreads = 0;
    plainShots = false;
    lastCounts = ShootCounts{};
    workersUsed = 0;
    Shoot_LimitLanes(0);
}
