// DXF import: the section search, the entity readers of lines, arcs, circles, polylines and text,
// of 3D faces and polygon meshes (which become objects of mini-faces), the layer mapping, and the
// driver loop that appends what the readers return. The import dispatcher (importdispatch.h) and
// the headless "quorvel-cli import" call ImportDXFText.
//
// The file is read whole into memory and taken apart with the line and pair rules of the body-model
// reader (dxfread.h): a line ends at CR, LF or CR LF; a group code is a whole number; every value
// used must be a finite number (reals) or a whole number (integers), and a coordinate divided by
// DXFsca must lie within kMaxCoordinate of the model, else the reader stops with kDxfBadValue and
// the line that holds the value. Lengths are divided by DXFsca, points go through the user frame
// World into the point table (an equal point reused). Layer names keep their letters as the
// drawing writes them (compared exactly with the model's), at most 63 characters, converted from
// the drawing's encoding (UTF-8 from AutoCAD 2007 on, else the code page of $DWGCODEPAGE,
// ANSI_1252 when it names none) to the program's Mac OS Roman.
//
// Besides the elements, an import keeps a report (DxfReport): the drawing's declared unit and what
// it passed over or changed, so that the summary can say so.
#pragma once

#include "exchange/dxfread.h"
#include "fGraf3D/3d.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct FACE;
struct LINE;
struct PLIN;
class Progress;

// Counters of the import summary: faces (closed polylines), objects (runs of 3D faces, meshes),
// lines (lines, arcs, circles and open polylines). Set to 0 at the start of every import.
extern int32_t importedFace;
extern int32_t importedObjt;
extern int32_t importedLine;
// Lines read from the DXF text so far.
extern uint32_t DXFlinea;

// Results of the readers and of the driver.
inline constexpr int32_t kDxfRead = 0;           // an entity read (or nothing to do)
inline constexpr int32_t kDxfSkipped = 11;       // an entity read that makes no element
inline constexpr int32_t kDxfCancelled = -1;     // the user cancelled
inline constexpr int32_t kDxfNoTableRoom = -2;   // an element table cannot grow
inline constexpr int32_t kDxfNoPointRoom = -108; // the point table or a work array cannot grow
inline constexpr int32_t kDxfEndOfFile = -39;    // the text ended (also inside an entity)
inline constexpr int32_t kDxfBadValue = -50;     // a value that is no number or out of range

// What an import met besides the elements it made: the header values that matter to it, the
// entities it passed over and what it changed in the shapes it read.
struct DxfReport {
    std::string version;   // $ACADVER ("AC1009", "AC1032" ...), empty when the header has none
    std::string codepage;  // $DWGCODEPAGE ("ANSI_1252" ...), empty when the header has none
    int32_t insunits = -1; // $INSUNITS, -1 when the header has none
    // Entities not read, by kind (the entity's name, with what it is when the name alone does not
    // say why), with their counts, in the order first met.
    std::vector<std::pair<std::string, int32_t>> passedOver;
    int32_t cut = 0;     // polylines of more vertices than an element holds, cut to their first ones
    int32_t cutMost = 0; // the most vertices one of them had
    int32_t bulged = 0;  // polylines with arc segments (bulges), read with straight segments
    int32_t sectors = 0; // arcs and circles, which are kept as sectors from their centre
    bool ended = false;  // the entities ended at ENDSEC or EOF, or the user stopped the import

    void passOver(const std::string &kind);
};

// The colours of the drawing's layers, from its LAYER table: (name, colour 1..255) in the order
// the table lists them, names as the readers give them (Mac OS Roman, cut to a layer name's room).
using DxfLayerColours = std::vector<std::pair<std::string, int32_t>>;

// The colour number of an entity that takes its layer's colour (BYLAYER).
inline constexpr int32_t kDxfColourByLayer = 256;

// The DXF text being imported: what is left of it, its whole size, the progress to report to and
// poll for cancel (none: never cancelled), the report to fill (none: nothing kept) and the colours
// of the drawing's layers (which an entity at BYLAYER takes).
struct DxfSource {
    DxfText text;
    std::size_t size = 0;
    Progress *progress = nullptr;
    DxfReport *report = nullptr;
    DxfLayerColours layerColours;
};

// The source over bytes (not copied: they must outlive it).
DxfSource DxfSourceOf(const char *bytes, std::size_t size, Progress *progress);

// True when the bytes are a binary DXF file (its sentinel "AutoCAD Binary DXF"), which is not read.
bool DxfIsBinary(const char *bytes, std::size_t size);
// $ACADVER, $DWGCODEPAGE and $INSUNITS from the HEADER section of a DXF text into report, read to
// the section's end whatever variables come first (many hold a group 2 value: $DIMSTYLE ...);
// values that are missing or damaged leave the report's fields as they were.
void DxfReadHeader(const char *bytes, std::size_t size, DxfReport *report);
// The colours of the layers the LAYER table of a DXF text lists (a layer switched off writes its
// colour negative: its magnitude is the colour), names converted as the report's header says. A
// layer without a colour from 1 to 255 is left out; a damaged table ends the reading.
DxfLayerColours DxfReadLayerColours(const char *bytes, std::size_t size, const DxfReport &report);
// The colour an entity gets: its own colour number when it names one (0 to 255, 0 as the model's
// palette entry 0, which the exports write so); at BYLAYER (or without group 62) its layer's
// colour from the LAYER table (names compared without regard to case, as drawings treat them)
// when the table gives one; otherwise (a layer without a colour or missing from the table, a
// number that is no colour) fallback, the colour new elements of the kind get from the preferences.
int32_t DxfEntityColour(int32_t colour, const char *layer, const DxfLayerColours &layers, int32_t fallback);
// The name of a $INSUNITS unit ("millimetres" ...), "unitless" for 0, empty for an unknown code;
// and its length in centimetres (0 for unitless or unknown).
std::string DxfUnitName(int32_t insunits);
double DxfUnitCentimetres(int32_t insunits);
// The $INSUNITS code of the unit whose length is 1 / scale centimetres (scale: drawing units per
// centimetre, as DXFsca), within a relative 1e-4; 0 (unitless) when no unit has that length.
int32_t DxfUnitOfScale(double scale);
// The scale the DXF options dialog proposes (drawing units per centimetre, as DXFsca): that of the
// unit the drawing declares when it declares one of a length, else stored (the scale last used).
float DxfProposedScale(int32_t insunits, float stored);
// True when the ENTITIES section of a DXF text holds an ARC or a CIRCLE, the entities whose edge
// count the arc settings give (entities inside block definitions are not imported and not counted).
bool DxfHasArcs(const char *bytes, std::size_t size);
// The declared unit as the summary and the DXF options dialog name it: "millimetres (0.1 cm per
// drawing unit)", "unitless", "none" without $INSUNITS, "unknown ($INSUNITS 42)".
std::string DxfDeclaredUnitText(int32_t insunits);
// A name of the drawing (layer) in the encoding the report's header gives, as Mac OS Roman text:
// UTF-8 from AC1021 on, else the code page (ANSI_1252 when none or unknown); "\U+XXXX" escapes
// become their character. Characters Mac OS Roman lacks become '?'.
std::string DxfNameToMacRoman(std::string_view raw, const DxfReport &report);
// The summary of a report, one (key, text) pair per line: the declared unit, the scale used (cm
// per drawing unit: 1 / scale), a warning when the two disagree, the entities passed over and the
// shapes changed. Keys: "declared_unit", "scale", "warning", "passed_over", "changed".
std::vector<std::pair<std::string, std::string>> DxfReportLines(const DxfReport &report, float scale);

// Finds the line "ENTITIES" (upper-cased, blanks around it dropped), counting the lines read in
// DXFlinea. 10 with the source after that line, or kDxfEndOfFile.
int32_t DXFLook4Entities(DxfSource *src);

// The 0-based layer named name (compared byte for byte, the highest such layer), added as a new
// visible layer when there is none. When the 255 layers are in use the active layer ALyer.
int32_t AssignLayer(const char *name);

// The entity readers, each entered after the entity's name and leaving the source at the group
// code 0 that follows it. kDxfRead, kDxfSkipped or a failure code.
int32_t DXFLoadLine(DxfSource *src, LINE *out);
int32_t DXFLoadArc(DxfSource *src, PLIN *out);
int32_t DXFLoadCircle(DxfSource *src, PLIN *out);
// A POLYLINE: a closed one (flag bit 1) into face, an open one into polyline, a polygon mesh (flag
// 16 with group 71 and 72) as an object; a polyface mesh (flag 64) is passed over.
int32_t DXFLoadPLine(DxfSource *src, FACE *face, PLIN *polyline);
// The vertices of a polyline whose header was read; a vertex without a height of its own lies at
// the elevation (a 2D polyline's, 0 for a 3D one).
int32_t DXFLoadPLine_2D(DxfSource *src, const char *layer, int32_t colour, int32_t closed, const Sys3D *plane,
                        FACE *face, PLIN *polyline, float elevation = 0.0f);
// One 3DFACE as a mini-face of object owner; its layer name into layer (kDxfLineSize bytes).
// kDxfRead also when a face without a plane was dropped.
int32_t DXFLoad3DFace(DxfSource *src, int32_t owner, char *layer);
// A run of consecutive 3DFACE entities: one free object per layer. 10 at the end of the run (the
// next entity left for the driver), or a failure code.
int32_t DXFLoad3DFaceObjt(DxfSource *src);
// The M x N vertices of a polygon mesh as a free-mesh object of (M - 1) x (N - 1) quadrilaterals.
int32_t DXFLoadPLine_Mesh(DxfSource *src, const char *layer, int32_t colour, int32_t N, int32_t M);

// The driver: reads entity after entity to the end of the section or of the text, appending what
// the readers return. kDxfRead when the import ran to its end (also after a cancel); otherwise the
// failure that stopped it (what was appended before stays). *why: what failed, with the line.
int32_t DxfImportEntities(DxfSource *src, std::string *why);

// Gathers the faces NFace0 + 1 .. NFace of at most four vertices into one free object of
// mini-faces and deletes them; faces of more vertices stay faces. Layers NLyer0 .. NLyer - 1 that
// the import added and that no element uses any more are dropped. 1 when the memory for the object
// is short (nothing changed), else 0.
int32_t DxfGatherFaces(int32_t NFace0, int32_t NLyer0);
