// Occlusion tests: is the straight segment from an emitter to a receiving point free?
//
// IsVisible answers with a transmission factor: 0 when something opaque lies on the segment, 1
// when nothing does, and the product of the crossed glazings' and translucent faces' factors in
// between, their colours tinting the light. It is made of three tests: faces (with their holes),
// parametric objects (opaque) and luminaire bodies (which never shadow).
//
// The three tests scan the element tables with the axis-aligned boxes of FillBoxes and the memory
// of the last obstacle found. Underneath, FillBoxes also builds a bounding-volume hierarchy over
// faces, objects and mini-faces (occlusion_index.h): IsVisible then visits only the elements whose
// boxes the segment passes, so a query costs about log n instead of n. It also works out once the
// outlines of faces, holes and mini-faces in their planes' coordinates, which the tests would
// otherwise work out again for every segment (the same numbers). Both ways give the same
// answers: a blocked segment 0, a free one 1, and the factors of a partly transmitting one
// multiplied in one fixed order (descending face number), so neither the obstacle memory nor the
// index changes a single bit of a result.
//
// Concurrency: the boxes and the index are built before the shots and only read by the queries.
// Everything a query reads or writes of its own lives in a VisQuery owned by its caller (the
// emitting and receiving elements, the ray, the obstacle memory and scratch space), so workers
// running receivers on their own threads each pass their own VisQuery and share nothing mutable.
// The shot-state entry points (the forms without a VisQuery) use one VisQuery of the main thread,
// synchronised with the OBST_* globals and the driver's shot state around each call.
#pragma once

#include "elementi/holes.h"
#include "fGraf3D/3d.h"
#include "support/colour.h"

#include <cstdint>
#include <vector>

// One box of the occlusion tests (min and max corners).
struct BOX3D {
    Point3D min;
    Point3D max;
};

// The boxes: entry f the outline of face f (1..NFace), NFace + o the mini-faces of object o,
// NFace + NObjt + s the body mini-faces of luminaire s; entry 0 unused. Empty when there are none
// (not built, freed, or the allocation failed): the tests then run without boxes.
extern std::vector<BOX3D> box;

// Kinds of the last obstacle (OBST_TYPE): the test tried first by the next query.
inline constexpr int32_t kObstFace = 1;
inline constexpr int32_t kObstSorg = 3;
inline constexpr int32_t kObstObjt = 4;

// The obstacle memory of the shot-state entry points. 0 in OBST_FACE, OBST_OBJT or OBST_SORG means
// nothing is remembered. OBST_MINI, the mini-face that blocked last, is only used by the index
// (the scans remember objects).
extern int32_t OBST_TYPE, OBST_FACE, OBST_MINI, OBST_OBJT, OBST_SORG;
// All five 1, as the calculation and light pollution set them before they start.
void ObstacleMemory_Reset();

// The memory of one caller: the last obstacle of each kind (0 none) and the kind that blocked last.
struct ObstacleMemory {
    int32_t type = kObstFace;
    int32_t face = 1;
    int32_t objt = 1;
    int32_t sorg = 1;
    int32_t mini = 1;
};

// A glazed hole or translucent face crossed by the segment: its face, its factor and its colour.
struct FaceTransmission {
    int32_t face;
    float factor;
    CGDC tint;
};

// What IsVisible found of a segment, as far as it holds for every ray along it: the ray only
// counts where glazing or a translucent face is met (their factors, and whether a translucent face
// lets the light through, follow the angle at which the ray meets them).
enum class SegmentSeen : uint8_t {
    kUnknown, // not asked
    kClear,   // nothing met: the answer 1, the colour untouched
    kBlocked, // an opaque face or an object stops it: the answer 0
    kOther,   // glazing or a translucent face met: the answer follows the ray
};

// What one caller's queries read and remember. Set ELST, ELEN and ray per receiving point (they
// mean what the shot state's fields of the same names mean; ray is the unit direction from the
// receiving point towards the emitter).
struct VisQuery {
    int32_t ELST = 0;
    int32_t ELEN = 0;
    Point3D ray{0, 0, 0};
    // Openings whose daylight their own cells shoot (DaylightHoleShot) count as closed: set by
    // IsVisible for the rays of sky patches while the daylight group is on, so that the sky seen
    // through an opening is counted once, by the opening's cells.
    bool closeDaylightHoles = false;
    // Set by IsVisible (and IsVisibleScan): what it found of its segment.
    SegmentSeen seen = SegmentSeen::kUnknown;
    // Set by the caller of the transfer (CalcRadiosity): what an earlier query found of the
    // segment it is about to test, kClear or kBlocked (which hold for every ray along it); the
    // transfer then takes that answer instead of asking. kUnknown (or kOther): it asks.
    SegmentSeen known = SegmentSeen::kUnknown;
    // Set by the caller: IsVisible also finds what the query with the ends and the emitting and
    // receiving elements exchanged would find (the receiving point's element shooting back to the
    // emitter's point), in backSeen; kUnknown when it could not (the segment leaves the scene's box,
    // or there is no index). The elements met are looked for once, for both ways.
    bool back = false;
    SegmentSeen backSeen = SegmentSeen::kUnknown;
    // While a query runs: the face that stopped it is translucent (met too steeply, or dark).
    bool blockOnRay = false;
    ObstacleMemory memory;
    // Scratch kept between calls so that queries do not allocate.
    std::vector<FaceTransmission> passes;
    std::vector<Point3D> outline;
    std::vector<uint16_t> ids;
};

// Builds the boxes of every face, object and luminaire body (min starting at the largest float,
// max at minus it, each widened over the element's points) and the index over them, replacing
// earlier ones. When memory runs out there are no boxes (or no index) and the tests run without.
void FillBoxes();
// Frees the boxes and the index (the end of a calculation).
void FreeBoxes();
// True when FillBoxes built an index that still matches the element counts.
bool OcclusionIndexReady();

// The transmission of segment a-b (emitter point a, receiving point b): 0 blocked, 1 free, else
// the product of the crossed transmissions, with *colour (when not null) tinted channel by channel
// by the crossed glass and translucent colours. The colour means nothing when the answer is 0.
// kind and index name the emitter (EmitterKind and its index). Only the part of the segment inside
// the box of the scene's elements (widened by 1 % and 1 m) is tested, so the far points of the
// sun and the sky are as exact as any. The ray of a sky patch does not pass
// an opening whose daylight its cells shoot (DaylightHoleShot). Uses the index when it is ready,
// the scans otherwise.
float IsVisible(const Point3D *a, const Point3D *b, CGDC *colour, int32_t kind, int32_t index, VisQuery *q);
// The same by the scans only, in the order the memory gives (the reference of the index).
float IsVisibleScan(const Point3D *a, const Point3D *b, CGDC *colour, int32_t kind, int32_t index,
                    VisQuery *q);

// The scans. Faces: from the remembered face down to 1, then from NFace down; calculation grids
// (use 1, 2), invisible faces and the emitting and receiving faces are skipped; a crossing inside
// an empty or glazed hole passes (glazing multiplies by ExtTransparence and its colour), inside
// the outline (or within 0.01 cm of it, so that no ray slips through the joint of two faces) a
// translucent face (use 64) met at |cos| >= 0.3 passes with the luminance of its up colour times
// multLum, anything else blocks. Objects: opaque, use-0 visible objects by their
// type's test; 0 or 1. Luminaire bodies: always 1; a crossed body only becomes the remembered one.
float IsVisible4Face(const Point3D *a, const Point3D *b, CGDC *colour, VisQuery *q);
float IsVisible4Objt(const Point3D *a, const Point3D *b, CGDC *colour, VisQuery *q);
float IsVisible4Sorg(const Point3D *a, const Point3D *b, int32_t kind, int32_t index, VisQuery *q);

// The shot-state entry points: the driver's shot state (ELST, ELEN, RAGG) and the OBST_* memory.
float IsVisible(const Point3D *a, const Point3D *b, CGDC *colour, int32_t kind, int32_t index);
float IsVisible4Face(const Point3D *a, const Point3D *b, CGDC *colour);
float IsVisible4Objt(const Point3D *a, const Point3D *b, CGDC *colour);
float IsVisible4Sorg(const Point3D *a, const Point3D *b, int32_t kind, int32_t index);

// ---- Proof of free segments ----
// The shots ask IsVisible for every emitter-receiver pair; most pairs of a room see each other
// freely. ProveShaftClear shows, once for an emitter point and a box of receiving points, that no
// face or object can block or tint any segment from the point into the box: every face that
// could be met lies with the emitter and the box on the same side of its plane, by a margin the
// plane crossing's rounding cannot bridge, and no object is in reach. A pair is then proven free by
// SegmentProvenClear, which checks the margin against the pair's own rounding bound (the crossing
// of a segment steep against its first changing axis strays further). For a proven pair IsVisible
// returns exactly 1 and leaves the colour as it is, so skipping it changes no bit of a result.
struct ShaftProof {
    bool clear = false; // pairs of this shaft may be proven
    float mu = 0.0f;    // the smallest plane margin, cm
    float c1 = 0.0f;    // rounding bound per unit of slope, cm
    float c2 = 0.0f;    // rounding bound per unit of length
};
// The proof for segments from emitter points inside ebox (all of emitting element elst, or of
// none) to points inside rbox, all of receiving element elen (face f, or NFace + mini-face m), as
// IsVisible would test them.
ShaftProof ProveShaftClear(const BOX3D &ebox, const BOX3D &rbox, int32_t elst, int32_t elen);
// The same from the one emitter point a.
inline ShaftProof ProveShaftClear(const Point3D &a, const BOX3D &rbox, int32_t elst, int32_t elen) {
    return ProveShaftClear(BOX3D{a, a}, rbox, elst, elen);
}
// Whether the pair whose difference (emitter point minus receiving point) is (dx, dy, dz) is
// proven free by p.
inline bool SegmentProvenClear(const ShaftProof &p, float dx, float dy, float dz) {
    const float ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy, az = dz < 0 ? -dz : dz;
    const float L = ax > ay ? (ax > az ? ax : az) : (ay > az ? ay : az);
    const float Lk = dx != 0.0f ? ax : (dy != 0.0f ? ay : az);
    return p.clear && Lk > 0.0f && p.mu * Lk >= p.c1 * (L + Lk) + p.c2 * (L * Lk);
}

// True when the direct component shoots the daylight of hole h through its cells: the daylight
// group is on, the sky gives light, and the hole transmits (trsp > 0) in a visible face of use 0.
bool DaylightHoleShot(const HOLE &h);

// Transmission of hole h along the ray (RAGG words 6..8, the unit ray direction): 1 for an empty
// opening, 0 for an opaque one; glazed: 0 when the ray meets the owner face at |cos| < 0.3, else
// trsp x exp(-exco thic / 100 / |cos|), thic in cm. A hole whose owner is no face lets nothing through.
float ExtTransparence(const HOLE *h, const float *ragg);

// No boxes, no index, memory 1 (tests, new project).
void Occlusion_Reset();
