// The import dispatcher (see importdispatch.h).
#include "exchange/importdispatch.h"

#include "calc/resultgrids.h"
#include "dialogs/polydlg.h"
#include "elementi/faces.h"
#include "elementi/tables.h"
#include "elementi/worldpoints.h"
#include "exchange/dxfimport.h"
#include "exchange/dxfiodlg.h"
#include "exchange/dxfsettings.h"
#include "exchange/pdfimport.h"
#include "exchange/pict.h"
#include "support/strings.h"
#include "support/textfile.h"
#include "exchange/pictexplode.h"
#include "input/regions.h"
#include "input/selection.h"
#include "input/visibility.h"
#include "persist/projectfile.h"
#include "persist/projectopen.h"
#include "persist/textproject.h"
#include "persist/undo.h"
#include "photometry/photfile.h"
#include "platform/alertbox.h"
#include "platform/localized.h"
#include "shell/alerts.h"
#include "shell/layers.h"
#include "shell/menus.h"
#include "shell/navdialogs.h"
#include "shell/progdlg.h"
#include "view/view.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <vector>

namespace {

// Swaps the four bytes end for end, so 0x11223344 becomes 0x44332211; ImportKindOf uses it to
// accept a type code stored in the other byte order.
uint32_t reversed(uint32_t c) {
    return (c >> 24) | ((c >> 8) & 0xFF00u) | ((c << 8) & 0xFF0000u) | (c << 24);
}

// The whole file, or false when it cannot be read (or is beyond kImportMaxDxfBytes).
bool readWhole(const std::string &path, std::vector<char> *bytes) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // The size is checked before the buffer is allocated, so an oversized file costs no memory.
    // file_size reports its failure through ec, which must be tested before size is believed.
    if (ec || size > kImportMaxDxfBytes || !std::filesystem::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    try {
        bytes->resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc &) {
        return false;
    }
    in.read(bytes->data(), static_cast<std::streamsize>(size));
    // Fewer bytes than the size found above, as when the file shrinks meanwhile, count as a
    // failure. An empty file succeeds with an empty buffer.
    return static_cast<std::uintmax_t>(in.gcount()) == size;
}

int32_t importDXF(const std::string &path, bool oneObject, Progress *progress, ImportSummary *summary,
                  bool *changes) {
    // Taken before anything is read, so that DxfGatherFaces can tell the faces and layers of this
    // import from those the model already had.
    const int32_t NLyer0 = NLyer, NFace0 = NFace;
    std::vector<char> bytes;
    if (!readWhole(path, &bytes)) return kImportUnreadable;
    // The readers below work on text, so a binary file is turned away first. This return, like the
    // others before changes is set, leaves the user's undo snapshot alone.
    if (DxfIsBinary(bytes.data(), bytes.size())) {
        summary->why = "a binary DXF file, which is not read: save the drawing as an ASCII DXF file";
        return kImportBinaryDxf;
    }
    // The drawing ends at its end marker: what follows it (bytes another program left, a second
    // drawing) is not read.
    const std::size_t marker = DxfEofMarkerEnd(bytes.data(), bytes.size());
    const std::size_t size = marker == kDxfNoEofMarker ? bytes.size() : marker;
    DxfReport report;
    DxfReadHeader(bytes.data(), size, &report);
    DxfSource src = DxfSourceOf(bytes.data(), size, progress);
    src.report = &report;
    src.layerColours = DxfReadLayerColours(bytes.data(), size, report);
    DXFlinea = 0;
    if (DXFLook4Entities(&src) != kDxfEntitiesFound) return kImportNoEntities;
    *changes = true;
    // changes is already true here, so a drawing that fails halfway still gets its undo snapshot
    // in ImportFile and the elements read so far can be undone.
    const int32_t status = DxfImportEntities(&src, &summary->why);
    // The reason names the line; with the file before it, as every reader names a fault.
    if (status != kDxfRead && !summary->why.empty()) summary->why = path + ", " + summary->why;
    summary->notes = DxfReportLines(report, DXFsca);
    // Blanks or line ends after the marker are ignored without a word; only other content earns a
    // note, whose byte count runs from the marker to the end of the file.
    if (marker != kDxfNoEofMarker && DxfHoldsMoreThanBlanks(bytes.data(), marker, bytes.size()))
        summary->notes.emplace_back("passed_over", std::to_string(bytes.size() - marker) +
                                                       " bytes after the end marker (a group 0 EOF)");
    // The faces are gathered into one object only after a full read. This comes before the end
    // marker test, so the faces of an incomplete drawing are gathered as well.
    if (status == kDxfRead && oneObject && DxfGatherFaces(NFace0, NLyer0) != 0) {
        summary->why = "memory is short for the object of the imported faces";
        return kImportFailed;
    }
    // Reached when every entity was read but no end marker was found. Import keeps what was read
    // and finishes as usual, but shows the reason instead of the normal counts.
    if (status == kDxfRead && marker == kDxfNoEofMarker) {
        summary->why = "the file ends before its end marker (a group 0 EOF): it is incomplete, and only the "
                       "elements read before its end were imported";
        return kImportIncomplete;
    }
    return status == kDxfRead ? kImportDone : kImportFailed;
}

} // namespace

std::string ImportNotesText(const ImportSummary &summary) {
    static const std::pair<const char *, const char *> kLabels[] = {
        {"declared_unit", "Declared unit"}, {"scale", "Scale"},     {"warning", "Warning"},
        {"passed_over", "Passed over"},     {"changed", "Changed"}, {"read", "Read"}};
    std::string text;
    // A key without an entry in kLabels is shown as it stands, so a new kind of note still
    // appears, only with its raw key as the label. Each note takes one line, with no line break
    // after the last.
    for (const auto &[key, line] : summary.notes) {
        const char *label = key.c_str();
        for (const auto &[k, l] : kLabels)
            if (key == k) label = l;
        text += (text.empty() ? "" : "\n") + std::string(label) + ": " + line;
    }
    return text;
}

std::string ImportTooLarge(const std::string &path, uint32_t kind) {
    kind = ImportKindOf(kind);
    // Only DXF and PDF have a size bound; an empty answer means that the import may go on.
    if (kind != kKindDXF && kind != kKindPDF) return {};
    const std::uintmax_t bound = kind == kKindDXF ? kImportMaxDxfBytes : kImportMaxPdfBytes;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // A file whose size cannot be read is not called too large: the importer that opens it later
    // has to report that failure.
    if (ec || size <= bound) return {};
    constexpr double kMB = 1024.0 * 1024.0;
    // The size is shown in units of 1024 * 1024 bytes with one decimal, so 1572864 bytes read as
    // 1.5 MB; the bound is shifted by 20 bits, which gives whole units.
    return "the file is " + std::to_string(size) + " bytes (" + FormatFixed(double(size) / kMB, 1) +
           " MB), more than the " + std::to_string(bound >> 20) + " MB an import of a " +
           (kind == kKindDXF ? "DXF drawing" : "PDF page") + " reads";
}

std::string ImportPhotometricFormat(const std::string &path) {
    // The content decides first and the name only when the content is not recognised, so a
    // photometric file with the wrong extension is still named by its real format.
    PhotFileKind kind = PhotFile_KindOfContent(path.c_str());
    if (kind == kPhotFileUnknown) kind = PhotFile_KindOfName(path.c_str());
    switch (kind) {
    case kPhotFileIES:
        return "IES";
    case kPhotFileTM14:
        return "TM14";
    case kPhotFileLDT:
        return "EULUMDAT";
    default:
        return {};
    }
}

uint32_t ImportKindOf(uint32_t code) {
    // Either byte order gives back the one constant of the kind, so callers can compare the result
    // directly. A code of no known kind gives 0.
    for (uint32_t kind : {kKindDXF, kKindPICT, kKindPDF, kKindTEXT, kKindPRJT})
        if (code == kind || code == reversed(kind)) return kind;
    return 0;
}

uint32_t ImportKindOfFile(const std::string &path) {
    auto endsWith = [&](const char *suffix) {
        const std::size_t n = std::strlen(suffix);
        if (path.size() < n) return false;
        // Only the path is lowered in case, so the suffixes passed in must be lower case: ".dxf"
        // matches "PLAN.DXF", but a suffix ".DXF" would match nothing.
        for (std::size_t k = 0; k < n; ++k)
            if (std::tolower(static_cast<unsigned char>(path[path.size() - n + k])) != suffix[k])
                return false;
        return true;
    };
    const uint32_t project = ProjectFileKind(path);
    // For these two extensions what ProjectFileKind finds goes before the name, so a project saved
    // as .txt opens as the kind it is. For .dxf, .pdf and .pict below the extension wins over it.
    if (endsWith(".qrv") || endsWith(".txt"))
        return project != 0 ? project : (endsWith(".qrv") ? kKindPRJT : kKindTEXT);
    if (endsWith(".dxf")) return kKindDXF;
    if (endsWith(".pdf")) return kKindPDF;
    if (endsWith(".pict") || endsWith(".pct")) return kKindPICT;
    if (project != 0) return project;
    // Without a telling name the first 63 bytes decide. If the file cannot be opened n stays 0,
    // the tests below match nothing and the answer is 0.
    char head[64] = {};
    std::size_t n = 0;
    if (std::FILE *f = OpenRegularFile(path)) {
        n = std::fread(head, 1, sizeof head - 1, f);
        std::fclose(f);
    }
    const std::string start(head, n);
    if (start.rfind("%PDF", 0) == 0) return kKindPDF;
    if (DxfIsBinary(start.data(), start.size())) return kKindDXF;
    // A text DXF opens with group code 0 and the value SECTION, perhaps after blanks, as in "  0",
    // a line end and "SECTION". Both must lie within the bytes read, so a drawing that begins with
    // long comments is not recognised here.
    const std::size_t zero = start.find_first_not_of(" \t\r\n");
    if (zero != std::string::npos && start[zero] == '0' && start.find("SECTION", zero) != std::string::npos)
        return kKindDXF;
    return 0;
}

int32_t ImportFile(const std::string &path, uint32_t kind, bool oneObject, Progress *progress,
                   ImportSummary *summary) {
    // These counters are shared with the importers; zeroing them keeps an earlier import out of
    // this summary.
    importedFace = importedObjt = importedLine = 0;
    if (std::string why = ImportTooLarge(path, kind); !why.empty()) {
        summary->why = std::move(why);
        return kImportTooLarge;
    }
    int32_t status = kImportDone;
    // A drawing is read into the model as it is taken apart, so what it makes is known only at its
    // end: the model is kept as it was beforehand, and the drawing is taken back whole when its
    // points do not fit (nothing imported, undo as it was), or kept with that model as its undo
    // snapshot.
    const uint32_t k = ImportKindOf(kind);
    const bool drawing = k == kKindDXF || k == kKindPICT || k == kKindPDF;
    std::vector<uint8_t> before;
    bool changes = false;
    // Read before the import adds points, so that the message of a refused drawing can give the
    // number in use beforehand.
    const int32_t pointsBefore = NPunt;
    if (drawing) {
        try {
            // A failed snapshot is thrown as bad_alloc so that both ways of failing end in the one
            // handler, before anything is read: without the copy a refused drawing could not be
            // taken back.
            if (Undo_WriteSnapshot(&before) != noErr) throw std::bad_alloc();
        } catch (const std::bad_alloc &) {
            summary->why = "memory is short for a copy of the model to go back to";
            return kImportFailed;
        }
        WorldPoints_NewOperation(true);
    }
    switch (k) {
    case kKindDXF:
        status = importDXF(path, oneObject, progress, summary, &changes);
        break;
    case kKindPICT: {
        std::vector<uint8_t> picture;
        if (OpenPICTFile(path, &picture)) {
            changes = true;
            const PictExplodeSummary pict = ExplodePICT(picture);
            importedFace = pict.faces;
            importedLine = pict.lines + pict.polylines;
            summary->split = pict.split;
        }
        break;
    }
    case kKindPDF: {
        // Set before the call, since a page that fails partway may already have added lines; the
        // snapshot is then kept for undo whatever the result.
        changes = true;
        PdfImportSummary pdf;
        const int32_t r = PDF_Import(path, &pdf);
        importedLine = pdf.lines + pdf.polylines;
        summary->split = pdf.split;
        summary->why = pdf.why;
        if (pdf.rotate != 0)
            summary->notes.emplace_back("read", "the page rotated by " + std::to_string(pdf.rotate) +
                                                    " degrees, as it is shown");
        if (pdf.forms > 0)
            summary->notes.emplace_back("read",
                                        std::to_string(pdf.forms) + " form XObject(s) the page draws");
        // The kinds and counts are joined into a single note with commas between them, count
        // first: 3 of one kind and 1 of another give "3 x, 1 y".
        if (!pdf.passedOver.empty()) {
            std::string text;
            for (const auto &[what, count] : pdf.passedOver)
                text += (text.empty() ? "" : ", ") + std::to_string(count) + " " + what;
            summary->notes.emplace_back("passed_over", text);
        }
        status = r == 0 ? kImportDone : r == 1 ? kImportUnreadable : kImportFailed;
        break;
    }
    case kKindTEXT:
        status = TEXT_Import(path) ? kImportDone : kImportFailed;
        break;
    case kKindPRJT:
        // The merge answers 0 also when it refused the project; its reason tells the two apart.
        status = DoOpenMerge(path) == 0 && ProjectFile_LastError().empty() ? kImportDone : kImportFailed;
        if (status == kImportFailed) summary->why = ProjectFile_LastError();
        break;
    default:
        break; // a kind no importer reads: nothing is read
    }
    if (drawing) {
        // The refusal belongs to the operation begun before the import, so it must be read before
        // the next line begins a new one.
        const bool refused = WorldPoints_LimitRefused();
        WorldPoints_NewOperation();
        if (refused) {
            // The model is reloaded first, then the counters and the whole summary are cleared, so
            // that no count or note of the withdrawn drawing reaches the user. SaveUndoSnapshot is
            // not reached on this path.
            UndoRedo_Load(before);
            importedFace = importedObjt = importedLine = 0;
            *summary = ImportSummary{};
            summary->why = ImportNoRoomText(path, pointsBefore);
            return kImportNoRoom;
        }
        // The model from before the import becomes the undo step, but only when the importer got
        // as far as touching the model; otherwise undo would lead back to an identical model.
        if (changes) SaveUndoSnapshot(before);
    }
    summary->faces = importedFace;
    summary->objects = importedObjt;
    summary->lines = importedLine;
    return status;
}

std::string ImportNoRoomText(const std::string &path, int32_t inUse) {
    // The difference is held at 0 so that a model already at or over the limit does not show a
    // negative number of points left.
    const int64_t left = std::max<int64_t>(kMaxWorldPoints - int64_t(inUse), 0);
    return "the model cannot hold what " + std::filesystem::path(path).filename().string() +
           " draws: it holds at most " + std::to_string(kMaxWorldPoints) + " points, " +
           std::to_string(inUse) + " are already in use, and the file needs more than the " +
           std::to_string(left) + " left; nothing was imported";
}

void ImportNoRoomAlert() {
    NoteAlertKeyParams("ImportPoints", {std::to_string(kMaxWorldPoints), std::to_string(NPunt),
                                        std::to_string(std::max(kMaxWorldPoints - NPunt, 0))});
    // The model is the one from before the import: only the view is brought back to it.
    MaskLayerZone();
    PrepareView();
    MakeRgns();
    DrawView(View, 1);
}

void ImportFinish() {
    AskMemory();
    // Sets the selection of these five kinds to no entries before the points are tidied and the
    // view is rebuilt. The regions are made after PrepareView and the drawing comes last, the same
    // order as in ImportNoRoomAlert, which does not call FileToSave.
    for (int32_t kind : {kKindFace, kKindHole, kKindSorg, kKindObjt, kKindLine})
        ResizeActiveH(kind, 0);
    DeletePts();
    MaskLayerZone();
    PrepareView();
    MakeRgns();
    FileToSave(1);
    DrawView(View, 1);
}

// Answers 1 when the user backs out in a dialog after choosing a file, and 0 in the other cases,
// including an import that was refused or failed; the result does not tell success from failure.
int32_t Import() {
    std::string path;
    if (NavImport(&path) == 0) {
        // A file was chosen that no importer reads: the user is told why nothing happens, and where
        // a photometric file is taken in.
        if (!path.empty()) {
            const std::string format = ImportPhotometricFormat(path);
            if (!format.empty())
                NoteAlertKeyParams("ImportPhotometric", {format});
            else
                NoteAlertKey("ImportUnknownKind");
        }
        return 0;
    }
    const uint32_t kind = ImportKindOf(fType2load);
    bool oneObject = false;
    // DXFsca is shared and is overwritten by the proposal and the dialog, so each way out before
    // the import starts has to put this value back. Once the import runs, the new scale stays.
    const float storedScale = DXFsca;
    // A file beyond the importer's size bound is refused before any dialog or reading.
    if (const std::string why = ImportTooLarge(path, kind); !why.empty()) {
        NoteAlertKeyDetail("ImportTooLarge", why);
        return 0;
    }
    if (kind == kKindDXF) {
        // The dialog shows the unit the drawing declares beside the scale field, and proposes that
        // unit's scale (the scale last used when the drawing declares none); the user may change it.
        std::vector<char> bytes;
        DxfReport header;
        if (readWhole(path, &bytes)) {
            const std::size_t marker = DxfEofMarkerEnd(bytes.data(), bytes.size());
            // Cut at the end marker as importDXF does, so that the header and the arc test see the
            // same drawing that will be imported.
            if (marker != kDxfNoEofMarker) bytes.resize(marker);
            DxfReadHeader(bytes.data(), bytes.size(), &header);
        }
        // The proposal must be stored before the dialog opens, because the dialog works on DXFsca
        // itself; the old value goes in as the one to fall back on.
        DXFsca = DxfProposedScale(header.insunits, DXFsca);
        const int32_t answer = DXFioDlg(1, DxfDeclaredUnitText(header.insunits));
        if (answer == kDxfIoCancelled) {
            DXFsca = storedScale;
            return 1;
        }
        oneObject = answer == kDxfIoOneObject;
        // The drawing's arcs and circles take the arc tool's edge count: when it has any, the count
        // is asked for first, and cancelling it abandons the import with the scale as it was.
        if (DxfHasArcs(bytes.data(), bytes.size()) && PgonDlg() == 0) {
            DXFsca = storedScale;
            return 1;
        }
        UpdateMainWindow();
    }
    // The results are discarded only now that the import will change the model: cancelling the
    // file choice or a dialog before this point keeps them.
    if (EraseVectors() == 2) {
        DXFsca = storedScale;
        return 1;
    }
    ImportSummary summary;
    int32_t status = kImportDone;
    // Compared with NLyer after the import, so the layer menu is rebuilt only when the number of
    // layers has changed.
    const int32_t NLyer0 = NLyer;
    {
        const std::string name = std::filesystem::path(path).filename().string();
        // The progress object lives only in this inner block, so it is destroyed before an alert
        // comes up.
        ProgDlgProgress progress(platform::localizedString("Message19") + " '" + name + "'");
        status = ImportFile(path, kind, oneObject, &progress, &summary);
    }
    if (NLyer != NLyer0) {
        ClearLayerMenu();
        BuildLayerMenu();
    }
    // Tested ahead of the kinds because DXF, PICT and PDF can all end this way. The model has been
    // put back, so ImportFinish, which marks the project as changed, must not run.
    if (status == kImportNoRoom) {
        ImportNoRoomAlert();
        return 0;
    }
    if (kind == kKindDXF) {
        if (status == kImportNoEntities) {
            NoteAlertKey("Message26");
            return 0;
        }
        if (status == kImportBinaryDxf) {
            NoteAlertKey("DxfBinary");
            return 0;
        }
        // Both cases show their reason in the same alert, yet they part below: an incomplete
        // drawing goes on to ImportFinish, a failed one does not.
        if (status == kImportFailed || status == kImportIncomplete) {
            NoteAlertKeyDetail("Message27", summary.why);
        } else if (status == kImportDone) {
            NoteAlertKeyParamsDetail("DXFinDlg",
                                     {platform::localizedCount("CountFace", summary.faces),
                                      platform::localizedCount("CountObject", summary.objects),
                                      platform::localizedCount("CountLine", summary.lines)},
                                     ImportNotesText(summary));
        }
    }
    // A page that was read but gave no elements gets its own alert with the notes, so the user
    // sees what was passed over. The split count is reported only when this case does not apply.
    if (kind == kKindPDF && status == kImportDone && !summary.madeSomething())
        NoteAlertKeyDetail("PdfNothing", ImportNotesText(summary));
    else if ((kind == kKindPDF || kind == kKindPICT) && status == kImportDone && summary.split > 0)
        NoteAlertKeyParams(summary.split == 1 ? "PdfSplitOne" : "PdfSplitMany",
                           {std::to_string(summary.split)});
    if (status == kImportDone || status == kImportIncomplete) ImportFinish();
    return 0;
}
