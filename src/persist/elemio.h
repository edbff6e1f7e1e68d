// The element tables as binary files hold them: world points, faces, holes, luminaires with their
// candela tables, objects, mini-faces, lines, polylines and groups, each table from its record 0
// (the template) to its last record, as memory images. The project file, its merge and the undo
// snapshot share this module: it writes the tables, finds where they lie in a file's bytes with
// every count checked against the bytes that are there, checks every record (counts within their
// lists, every point, hole, mini-face, owner and member number within its table, finite numbers),
// and reads the records into the tables, converted and upgraded from older format levels.
//
// Readers work on the whole file in memory: LayoutElements and CheckElements touch no global, so
// a damaged file is refused before anything of the open document is discarded.
#pragma once

#include "elementi/faces.h"
#include "elementi/holes.h"
#include "elementi/lines.h"
#include "elementi/maincam.h"
#include "elementi/objects.h"
#include "elementi/plines.h"
#include "persist/bytestream.h"
#include "photometry/sorg.h"

#include <cstddef>
#include <cstdint>
#include <string>

// A luminaire in a file: its 1192 stored bytes, then 36 rows of 181 floats.
inline constexpr std::size_t kSorgFileSize = kSorgStoredSize + kCandPlanes * kCandRowBytes;
static_assert(kSorgFileSize == 27256);
// The reserved record between the mini-faces and the lines of a project file.
inline constexpr std::size_t kSpkrSize = 236;
// A polyline of format level 25, without its type word.
inline constexpr std::size_t kPlinSizeLevel25 = 224;
// The largest magnitude a stored coordinate may have, cm (100 km).
inline constexpr float kMaxCoordinate = 1e7f;

struct ModelCounts {
    int32_t NPunt = 0, NFace = 0, NHole = 0, NSorg = 0, NObjt = 0, NMini = 0, NLin_ = 0, NPlin = 0;
    int32_t NGrup = 0;
    int32_t NCamr = 0; // cameras, for the eye numbers (the project file keeps it in its settings)
};

// The memory a model of these counts needs in its tables (28 bytes a point cover its three
// parallel tables), for the check a reader makes before it replaces the model.
uint64_t ModelBytes(const ModelCounts &n);

// The order of the tables in a file.
enum class TableOrder {
    Project,  // points ... mini-faces, the reserved record, lines, polylines, groups
    Snapshot, // points ... mini-faces, lines, polylines, the camera block, groups
};

// Where the tables lie in a file's bytes (offsets from the start of the bytes).
struct ElementSpan {
    ModelCounts n;
    int32_t level = 29;     // format level: decides the polyline size and the upgrades
    std::size_t points = 0; // world points 0..NPunt
    std::size_t faces = 0;  // faces 0..NFace
    std::size_t holes = 0;  // holes 0..NHole
    std::size_t sorgs = 0;  // luminaires 0..NSorg with their rows
    std::size_t objts = 0;  // objects 0..NObjt
    std::size_t minis = 0;  // mini-faces 0..NMini
    std::size_t spkr = 0;   // the reserved record (project order)
    std::size_t lines = 0;  // lines 0..NLin_
    std::size_t plines = 0; // polylines 0..NPlin
    std::size_t plinSize = sizeof(PLIN);
    std::size_t cameras = 0; // the camera block (snapshot order)
    std::size_t groups = 0;  // groups 1..NGrup: count word, then the members
    std::size_t end = 0;     // just after the last group
    // Files get the readers' corrections and upgrades; an undo snapshot is this program's own
    // memory image and is taken exactly as written.
    bool corrections = true;
};

// Fills span with the places of the tables from byte `at`, for counts n and format level; walks
// the groups. False with the reason when a count is negative, too large for the table it counts,
// or the bytes end before the tables do. With data nullptr (a file not read yet, of size bytes)
// the groups are not walked: each counts its count word only, and span.end is where the groups'
// members would begin at the earliest.
bool LayoutElements(const uint8_t *data, std::size_t size, std::size_t at, const ModelCounts &n,
                    int32_t level, TableOrder order, ElementSpan *span, std::string *why);

// What the records may refer to besides their own tables.
struct CheckContext {
    int32_t faceMaskDim = -1; // result grids present when 0 or more: faces' cells must fit them
};

// The tables of a model, for naming the record a check refused.
enum class ElementTableId { Points, Faces, Holes, Sorgs, Objts, Minis, Lines, Plines, Cameras, Groups };
struct CheckFailure {
    ElementTableId table = ElementTableId::Points;
    int32_t index = -1; // the record's number in its table
};

// True when every record can be taken: counts within their lists, every number that refers to
// another record within its table, mini-face runs owned by their object or luminaire, group
// members naming existing elements, coordinates and other numbers finite (coordinates within
// kMaxCoordinate, candela values and flux not negative). Otherwise false with the reason, and in
// *where (when given) the record it is about.
bool CheckElements(const uint8_t *data, const ElementSpan &span, const CheckContext &ctx, std::string *why,
                   CheckFailure *where = nullptr);
// The calculation settings the records hold, for the readers of project files: every face's grid
// steps (CalcCheck_FaceGrid) and every luminaire's aiming frame (CalcCheck_SorgFrame), templates
// aside. False with the reason, which names the setting and the element, and in *where (when
// given) the record.
bool CheckElementSettings(const uint8_t *data, const ElementSpan &span, std::string *why,
                          CheckFailure *where = nullptr);
// Where the record a check refused begins in the file's bytes (a luminaire with its rows).
uint64_t RecordOffset(const ElementSpan &span, const CheckFailure &where);
// The camera block's cameras 1..nCamr: eye points within the points, finite frames.
bool CheckCamera(const CAMR &c, int i, int32_t nPunt, std::string *why);

// One record of each kind from its bytes in a file: copied, converted from the file's byte order
// and upgraded from older format levels (level 26 and below: face q0 from Qo and luminaire texts
// that were length-prefixed; level 25: 224-byte polylines without their type word). Corrections of
// every reader: a hole's transmittance follows its colour, a measuring object has Rd 1, a
// mini-face's point numbers above nPunt become 0, a line with a negative colour is a cable. The
// screen-region words are set to 0; luminaire handles are left as the destination had them.
void ReadFace(const uint8_t *p, int32_t level, FACE *out);
void ReadHole(const uint8_t *p, HOLE *out);
void ReadSorgRecord(const uint8_t *p, int32_t level, SORG *out); // 1192 bytes, handles kept
// Writes a luminaire as files hold it, in the host's order: its 1192 stored bytes, then its 36
// candela rows (rows it has no table for as zeros).
void WriteSorgRecord(ByteWriter &w, const SORG &s);
void ReadObjt(const uint8_t *p, OBJT *out);
void ReadMini(const uint8_t *p, int32_t nPunt, MINI *out);
void ReadLine(const uint8_t *p, LINE *out);
void ReadPlin(const uint8_t *p, int32_t level, PLIN *out);
// The 36 stored candela rows into the rows the record owns, converted (rows it lacks are skipped).
void ReadCandelaRows(const uint8_t *p, SORG *s);

// Replaces the model's tables by those of the span (the caller has released the previous model's
// regions, candela tables and groups, and loaded NCamr). Every table grows once; records 1..N get
// new screen regions, luminaires their own candela tables (record 0 keeps its own, or gets one),
// faces their plane constants. noErr, or memFullErr when a table, a candela table or a group list
// cannot be allocated: the counts then describe only what was read whole.
OSErr LoadElements(const uint8_t *data, const ElementSpan &span);

// What both project readers derive for the faces once the whole model is loaded: the lanes of
// road faces (from the lane lines) and the colour in which faces of the virtual and road uses
// are drawn. Holes keep the colour and transmittance the file gives them: an opaque band beside
// a road stays opaque, whichever form the project was read from.
void SettleLoadedFaces();

// Writes the tables of the model in the given order (the snapshot's camera block included); the
// screen-region words are written as 0.
void WriteElements(ByteWriter &w, TableOrder order);
// Bytes WriteElements writes for the current model.
uint64_t ElementsByteSize(TableOrder order);

// Releases what the model's records hold outside the tables (regions of every element, the
// candela tables of luminaires 1..NSorg, every group) and empties the selection. The tables keep
// their records; the caller replaces them.
void ReleaseModelResources();
