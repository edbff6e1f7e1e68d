// Shooting: the light of one emitter sent to every receiving point of the model, each
// Contribution (transfer.h) added into the result grids.
//
// The direct component shoots once from the sun, once per sky patch, once per daylight hole cell
// and once per luminaire and mirrored copy; every reflection pass shoots once per face cell and
// mini-face whose unshot light is above the threshold. The receivers are every visible face and
// object, or, while faces or objects are selected, exactly the selected ones (each once) unless
// the calculation asks for the whole model (Shoot_ReceiveEverywhere).
//
// How the work is spread. CycleRawBatch shoots a list of emitters. The receiving points are cut
// into tiles (blocks of cells of one face, runs of mini-faces of one object). In a reflection
// pass every cell of a room shoots to every other, so two tiles of cells of ordinary faces are
// shot both ways at once: each pair's geometric term is computed once and carries the light
// either way (a pair task). Every tile also has its own task for the emitters no pair task
// carries (luminaires, daylight, mini-faces, emitters of faces that are not received on). Each
// tile runs its tasks in a fixed order and a task starts only when it is next for each of its
// tiles, so no two threads ever write the same grid entry and every receiving point adds its
// contributions in the same order whatever the number of threads: results are identical to the
// last bit for every thread count. The pair tasks come in rounds in which each tile meets one
// other, so that many run at once. The main thread meanwhile reports progress and polls the user
// (CalcEvent); on a stop the workers pause while the user chooses, and the calculation is closed
// by CalcExit. The worker threads are started once and wait between batches.
//
// What makes it fast. Pairs of a re-emitting cell and an ordinary surface cell far enough apart
// not to be subdivided are computed on vector lanes (shotkernel.cpp): one way with exactly the
// arithmetic of the plain transfer, both ways with the same terms in another order (the two
// differ by rounding only); in a reflection pass, pairs of a re-emitter and a point of a face's
// calculation grid likewise, one way with exactly the plain path's arithmetic, user terms and
// contrast-rendering terms included; their occlusion test is skipped where ProveShaftClear
// (occlusion.h) shows the segment free. The mini-faces of a run of one object are computed in one
// run of lanes, each on its own plane; a road takes a re-emitter's light on lanes as an ordinary
// surface (its luminances come from luminaires alone). In the reflection passes what each
// re-emitter sees of every receiving point is kept from pass to pass (pairvisibility.h): the
// pairs whose test found the segment free or stopped take that answer in the later passes, on the
// lanes or the plain path, and a test of a pair also finds the way back for a receiving point
// that re-emits in a later pass. Every other pair takes the plain path: DistAndTrace, the
// near-field test, CalcRadiosity with its occlusion test. Ordinary surfaces and the roads' up sides
// collect the arrivals of a batch in their own arrays, started from Lux2 and written back when the
// batch ends; grid points theirs, started from Lux1 and LuxU.
#pragma once

#include "calc/calcstate.h"

#include <cstdint>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// How the shooting loop classifies a receiving element for the current emitter from the side of
// its plane the emitter lies on (1 front, -1 behind, 0 in the plane) and its face use:
// 0 ordinary receiver (use below 1, or 4); 1 a measuring side that takes plane illuminance (a
// grid of use 1 seen from the front, of use 2 from behind, a road seen from the front); -1 user
// terms only (everything else).
int32_t CheckUser(int32_t side, int32_t use);
// The side of its plane whose plane illuminance a receiving element of face use `use` measures:
// 1 the front (a grid of use 1, a road), -1 the back (a grid of use 2), 0 neither (an ordinary
// surface, which takes light on both sides, and the uses that store no plane illuminance).
int32_t MeasuredSide(int32_t use);

// Steps 1 to 5 of DistShadowAndTrace on the caller's shot state: DIST, iDIS, iDIS2 from PTST to
// PTEN; the emitter's colours (a hole cell the glass colour times the sky colour of the hour, the
// sky and the sun their colours of the hour, a luminaire its lamp colour; re-emitters keep the
// caller's); the ray towards the emitter (the caller's for the sky and the sun). For a hole cell
// DIST then becomes the distance to the far point of the ray, which keeps daylight out of the
// near-field sampling.
void DistAndTrace(ShotState &s, int32_t kind, int32_t index);
// The same on the driver's shot state, then the cancel poll: 1 when the user stopped (the
// calculation is then closed by CalcExit), else 0.
int32_t DistShadowAndTrace(int32_t kind, int32_t index);

// An emitter of a batch: its kind, index and the emitter fields of a shot state (PTST, UCST,
// ELST, SUST, Dist4Elst, COUP, CODN, E_UP, E_DN for re-emitters, Dist4Sorg, Num_4Sorg, Mult4Sorg
// for luminaires, the ray in RAGG for the sun and the sky).
struct ShotEmitter {
    int32_t kind;
    int32_t index;
    ShotState state;
};

// Where a batch stands in the whole calculation, for the progress it reports: the fraction done
// before it, the share it takes, and what it does.
struct ShotStage {
    double base = 0.0;
    double span = 1.0;
    std::string stage;
};

// Sky patch `patch` (a shot of kind sky) as a receiving ordinary surface's side `side` (1 the
// front of plane, its Z axis and plane constant; -1 the back) sees it: when some of the patch's
// slices lie on that side, *seen becomes the patch with its far point and ray along the mean
// direction of those slices, so that the transfer gives that side the light of those slices alone
// and the occlusion test looks for obstacles on that side, never along the plane or through the
// receiving face itself. False when no slice lies there, or when they lie too close to the plane
// to place the far point on that side.
bool SkyPatchSide(const ShotEmitter &patch, const Sys3D &plane, int32_t side, ShotEmitter *seen);

// Shoots the emitters in order over every receiver. 1 when complete; 0 when the user stopped (the
// calculation has then been closed by CalcExit with the user's choice).
int32_t CycleRawBatch(const std::vector<ShotEmitter> &emitters, const ShotStage &stage = ShotStage{});

// One shot: the emitter (kind, index) with the emitter fields of TheShot, as CycleRawBatch.
int32_t CycleRaw(int32_t kind, int32_t index);

// The mirror step of a cell of a face of use 32 at point p with frame cell (origin p): the mirror
// image of the emitter point (its local x and y negated, z kept) and a far point along the
// reflected direction from that image. The shots carry no light on from mirrors: a mirror cell
// receives and re-emits nothing, and the emitter fields are never touched.
void LoopRay(const ShotState &s, const Point3D &p, const Sys3D &cell, Point3D *image, Point3D *farPoint);

// Worker threads of the shots: 0 (the default) uses every core. More than CalcThreadLimit() run
// as that many.
extern int32_t CalcThreads;
// The most workers a batch starts: four per core, at least 16 (more only cost memory and
// switching; the results are the same whatever the number).
inline constexpr int32_t kThreadsPerCore = 4;
inline constexpr int32_t kThreadsAtLeast = 16;
int32_t CalcThreadLimit();
// The number of workers a batch starts: CalcThreads, or every core, within CalcThreadLimit(). A
// thread that the system cannot start leaves its work to the others.
int32_t CalcThreadCount();
// The threads the pool of workers holds (started once, kept for later batches).
int32_t Shoot_PoolThreads();
// Test hook: the pool's threads of this index and beyond fail to start as a std::system_error
// would; -1 (the default, and after Shoot_Reset) none.
void Shoot_FailThreadStartsFrom(int32_t index);

// Test hook: every pair through the plain transfer with its full occlusion test (no batch of
// pairs, no proof of free segments), the reference of the fast path.
void Shoot_SetPlain(bool plain);
// Pairs of the last batch that took the kernel, the plain path, and a full occlusion test (tests
// and benchmarks); an emitter-receiver pair counts once for each way the light goes.
struct ShootCounts {
    int64_t kernelPairs = 0;
    int64_t plainPairs = 0;
    int64_t occlusionTests = 0;
    int64_t twoWayPairs = 0; // of kernelPairs, those of tiles shot both ways
    // Occlusion tests the plain path asked for, and those a record of an earlier pass answered in
    // its place (pairvisibility.h).
    int64_t visibilityTests = 0;
    int64_t seenAnswers = 0;
};
ShootCounts Shoot_LastCounts();
// Test hook: the widest lanes the batch of pairs may use (16, 8 or 1); 0, the default, lets it use
// the widest this processor has.
void Shoot_LimitLanes(int32_t width);
// The lane width the batch of pairs runs on: 16 (AVX-512), 8 (AVX2) or 1, the widest this
// processor has unless Shoot_LimitLanes asks for less.
int32_t ShootKernelLanes();
// The most worker threads that one batch ran since Shoot_ResetWorkersUsed (or Shoot_Reset): at
// most CalcThreadCount(), fewer when a batch had fewer receiver tiles; 0 when no batch ran.
int32_t Shoot_WorkersUsed();
void Shoot_ResetWorkersUsed();

// Frees the receivers and arrays that the batches of a calculation keep for the next batch; the
// calculation calls it when it ends.
void Shoot_ReleaseScratch();

// ---- What each re-emitter sees, from pass to pass (pairvisibility.h) ----
// The reflection passes of a calculation keep the occlusion tests' answers of their pairs within
// `budget` bytes, for the model as it stands (at calculation scale, its boxes built):
// Shoot_BeginPasses before the first pass, Shoot_EndPasses after the last. Records made by an
// earlier calculation of the same model, with the same receivers, serve again; any other are
// dropped.
void Shoot_BeginPasses(std::size_t budget);
void Shoot_EndPasses();
// Before each pass: whether it is the calculation's last. The last keeps what its tests find of
// each pair, but looks for no way back (which would serve only the passes after it).
void Shoot_LastPass(bool last);
// The memory the records may take: half of what the calculation may still claim beside its result
// grids and what its shots hold (the least of what the system gives and of what the memory
// preference G_memMB leaves), or the test bound of Shoot_LimitVisibility.
std::size_t Shoot_VisibilityBudget();
// Test hook: the records may take at most this many bytes (0: none are kept, every pair is tested
// in every pass, as without records); below 0 (the default) Shoot_VisibilityBudget's share.
void Shoot_LimitVisibility(int64_t bytes);
// Drops the records (the results are discarded, or another model comes).
void Shoot_ForgetVisibility();
// Emitters that found no room for their record since the records were last dropped (tested in
// every pass), and the bytes the records hold.
int32_t Shoot_VisibilityRefused();
std::size_t Shoot_VisibilityBytes();

// The bytes a calculation holds beside the result grids while it shoots: the receiving points
// with their tiles' padding and arrays, the list of emitters of a pass, and what each batch plans
// (its emitters on lanes, their groups, the tasks). `layout` gives each face's columns and rows
// (index 1..NFace, as DimVectors is about to lay them out); null takes the faces' present grids.
// Every face and object counts as a receiver (the selection can only make it less).
std::size_t Shoot_RunBytes(const std::vector<std::pair<int32_t, int32_t>> *layout = nullptr);

// Whether every face and object receives whatever is selected (true), or only the selected ones
// while any is selected (false, the default).
void Shoot_ReceiveEverywhere(bool everywhere);
// How many faces and objects a shot would receive on as the selection stands (each once): 0 when
// every face and object receives (nothing selected, or Shoot_ReceiveEverywhere).
int32_t Shoot_SelectedReceivers();

// Defaults: all cores, the fast path, the selection receiving; the batches' arrays freed.
void Shoot_Reset();
