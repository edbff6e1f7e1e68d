// The File > Import command ('IMPR'): asks for a file, reads it with the importer of its kind
// (DXF drawings, pictures, PDF pages, plain-text and binary projects merged into the model) and
// brings the model's bookkeeping and the view up to date. ImportFile is the same without the
// dialogs, for the headless "quorvel-cli import" and the tests.
#pragma once

#include "support/paths.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class Progress;

// The kinds of imported files.
inline constexpr uint32_t kKindDXF = FourCharCode("DXF ");
inline constexpr uint32_t kKindPICT = FourCharCode("PICT");
inline constexpr uint32_t kKindPDF = FourCharCode("PDF ");
inline constexpr uint32_t kKindTEXT = FourCharCode("TEXT");
inline constexpr uint32_t kKindPRJT = FourCharCode("PRJT");

// A kind code in either byte order ('DXF ' or ' FXD') as the host writes it; 0 for none of the five.
uint32_t ImportKindOf(uint32_t code);

// The kind of the file at path: by its name's ending (".dxf", ".pdf", ".pict", ".pct", ".qrv",
// ".txt", any case), a project's kind taken from its content (a ".txt" file holding a binary
// project is one); without a known ending by its first bytes (a project, a plain-text project,
// "%PDF", a DXF text's first "0" and "SECTION"). 0 when neither tells.
uint32_t ImportKindOfFile(const std::string &path);

// The format of a photometric file ("IES", "EULUMDAT", "TM14"), told by its content or else by
// its name's ending; empty for any other file. Such a file is not imported into the model:
// luminaires come in through a catalogue.
std::string ImportPhotometricFormat(const std::string &path);

// Results of ImportFile besides the importers' own failures.
inline constexpr int32_t kImportDone = 0;
inline constexpr int32_t kImportUnreadable = 1; // the file cannot be read: nothing changed
inline constexpr int32_t kImportNoEntities = 2; // a DXF text without an ENTITIES section
inline constexpr int32_t kImportFailed = 3;     // an importer stopped: what it made stays
inline constexpr int32_t kImportBinaryDxf = 4;  // a binary DXF file, which is not read: nothing changed
inline constexpr int32_t kImportIncomplete = 5; // a DXF text cut short (no end marker): what was read stays
inline constexpr int32_t kImportTooLarge = 6;   // a DXF or PDF file beyond its size bound: nothing is read
// A drawing (DXF, picture, PDF page) whose points the model cannot hold: it is taken back whole,
// the model and undo as they were before the import, and the summary's reason says how many
// points were left.
inline constexpr int32_t kImportNoRoom = 7;

// The largest DXF and PDF files an import reads, in bytes. A larger file draws far more than the
// model's 65535 points can take, and reading it would hold the program for many seconds before it
// could say so.
inline constexpr std::uintmax_t kImportMaxDxfBytes = std::uintmax_t{64} << 20;  // 64 MB
inline constexpr std::uintmax_t kImportMaxPdfBytes = std::uintmax_t{128} << 20; // 128 MB

// Why the file at path is too large for the importer of kind (either byte order): "the file is N
// bytes (X MB), more than the Y MB an import of a DXF drawing reads"; empty when it is not (or its
// size cannot be told, which the reading then reports). Told from the size alone, before any reading.
std::string ImportTooLarge(const std::string &path, uint32_t kind);

// What an import made, for the summary.
struct ImportSummary {
    int32_t faces = 0, objects = 0, lines = 0;
    int32_t split = 0; // paths of a PDF page or polygons of a picture split into several polylines
    std::string why;   // a failure's reason, with the line of the file
    // What else the summary says, one (key, text) pair per line: the drawing's declared unit and
    // the scale used, warnings, what was passed over and what was changed ("declared_unit",
    // "scale", "warning", "passed_over", "changed", "read").
    std::vector<std::pair<std::string, std::string>> notes;

    bool madeSomething() const { return faces + objects + lines > 0; }
};

// The notes of a summary as lines for people ("Passed over: 2 LWPOLYLINE, 1 INSERT"), one per line.
std::string ImportNotesText(const ImportSummary &summary);

// Reads the file at path of kind (either byte order) into the model, after the undo snapshot.
// oneObject: gather the imported DXF faces into one object. DXF coordinates are divided by DXFsca;
// arcs get PolygonEdgeNum edges. Shows no alert; the caller reports from the result and summary.
int32_t ImportFile(const std::string &path, uint32_t kind, bool oneObject, Progress *progress,
                   ImportSummary *summary);

// The reason of kImportNoRoom for the file at path, with inUse points in the model: "the model
// cannot hold what FILE draws: it holds at most 65535 points, N are already in use, and the file
// needs more than the M left; nothing was imported".
std::string ImportNoRoomText(const std::string &path, int32_t inUse);

// The message of kImportNoRoom ("ImportPoints": the points the model holds, has in use and has
// left), and the view brought back to the model as it was before the import.
void ImportNoRoomAlert();

// The bookkeeping after an import that ran: the selections of faces, holes, luminaires, objects
// and lines emptied, the unused points collected, visibility, view and regions rebuilt, the
// document marked changed and the view redrawn.
void ImportFinish();

// The command: asks for the file (none: 0), for a DXF file the DXF options (cancel: 1) and the
// arcs' edge count (cancel: 1); only then discards the results (the user may refuse: 1, nothing
// changed), so that a choice given up keeps them; imports with the progress window and reports:
// the summary "DXFinDlg", "Message26" for a DXF file without entities, "Message27" when an importer
// stopped. 1 also when memory for the one-object gathering is short.
int32_t Import();
