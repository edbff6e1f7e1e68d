// Reading a whole project file into the document. The header, the counts and the size they give
// the element tables are checked against the file's size before the file is read; the file is then
// read into memory and checked to its last byte before anything of the open document is
// discarded; then the document is replaced.
#include "persist/projectfile.h"

#include "calc/calcsettings.h"
#include "calc/resultgrids.h"
#include "calc/site.h"
#include "elementi/faces.h"
#include "elementi/grup.h"
#include "elementi/miniruns.h"
#include "elementi/sources.h"
#include "elementi/maincam.h"
#include "elementi/tables.h"
#include "elementi/worldpoints.h"
#include "glview/glparams.h"
#include "input/gridres.h"
#include "input/inputsettings.h"
#include "input/rgnhandles.h"
#include "input/ucs.h"
#include "input/visibility.h"
#include "persist/docsettings.h"
#include "persist/endian.h"
#include "persist/projectfile_internal.h"
#include "persist/undo.h"
#include "shell/reset.h"
#include "shell/alerts.h"
#include "shell/document.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"
#include "shell/menus.h"
#include "shell/progdlg.h"
#include "support/unicode.h"
#include "support/paths.h"
#include "support/recentitems.h"
#include "support/savefile.h"
#include "support/textfile.h"
#include "tunnel/tdef.h"
#include "view/grid.h"
#include "view/view.h"
#include "view/viewsettings.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <sys/stat.h>

namespace {

// Where the parts of an accepted file lie.
struct ProjectScan {
    uint8_t version[5] = {};
    int32_t level = 0;
    ElementSpan span;
    std::size_t trailer = 0;
    int32_t faceMaskDim = -1;
    std::size_t results = 0;    // 0: none
    std::size_t resultsEnd = 0; // where the block after the results begins
    std::size_t tunnel = 0;     // 0: no tunnel block
    std::size_t optic = 0;      // 0: no optic block
};

inline constexpr std::size_t kRayBlockBytes = sizeof(TracedRay) * kRayGammas;

// The last index of the accumulators for a face-cell count and the mini-faces, 64-bit.
int64_t luxLast(int32_t faceMaskDim, int32_t nMini) {
    return 2 * (int64_t(faceMaskDim) + nMini);
}

int32_t i32At(const uint8_t *p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return EndianCheck_INT(v);
}
float f32At(const uint8_t *p) {
    float v;
    std::memcpy(&v, p, 4);
    return EndianCheck_FLT(v);
}
bool finiteFloats(const uint8_t *p, std::size_t n, float limit) {
    for (std::size_t k = 0; k < n; ++k) {
        const float v = f32At(p + 4 * k);
        if (!(std::fabs(v) <= limit)) return false;
    }
    return true;
}

// The results block: its size from the trailer, then its contents.
bool checkResults(const uint8_t *data, std::size_t size, ProjectScan &s, std::string *why) {
    const int64_t lux = luxLast(s.faceMaskDim, s.span.n.NMini);
    if (lux > INT32_MAX - 1) {
        *why = "its result grids are too large (" + std::to_string(lux) + " entries)";
        return false;
    }
    const uint64_t luxEntries = uint64_t(lux) + 1;
    uint64_t bytes =
        64 + kMarkerSize + 4 * (uint64_t(s.faceMaskDim) + 1) + 3 * (kMarkerSize + 12 * luxEntries);
    if (s.level > 25) bytes += kMarkerSize + 60 * luxEntries;
    if (bytes > size - s.results) {
        *why = "it ends inside its results";
        return false;
    }
    s.resultsEnd = s.results + std::size_t(bytes);

    // Each grid sits behind its marker: a marker out of place means the counts before it do not
    // describe this block, and what follows would be read as the wrong grid.
    const auto markerAt = [](const uint8_t *p, const char *mark) {
        return std::memcmp(p, mark, kMarkerSize) == 0;
    };
    const uint8_t *mask = data + s.results + 64 + kMarkerSize;
    if (!markerAt(mask - kMarkerSize, kMarkMask)) {
        *why = "its results block has no mask marker";
        return false;
    }
    for (int32_t c = 1; c <= s.faceMaskDim; ++c) {
        const int32_t code = i32At(mask + 4 * std::size_t(c));
        if (code < -s.span.n.NHole || code > 15) {
            *why = "its result cell " + std::to_string(c) + " has the code " + std::to_string(code);
            return false;
        }
    }
    // Light is accumulated in floats: each value is finite and small enough that sums and
    // weighted luminances of it stay finite.
    const uint8_t *grid = mask + 4 * (std::size_t(s.faceMaskDim) + 1);
    const char *const gridMarks[3] = {kMarkLux0, kMarkLux1, kMarkLux2};
    for (int k = 0; k < 3; ++k) {
        if (!markerAt(grid, gridMarks[k])) {
            *why = "its result grid " + std::to_string(k) + " does not start with its marker";
            return false;
        }
        grid += kMarkerSize;
        if (!finiteFloats(grid, 3 * luxEntries, 1e30f)) {
            *why = "its result grid " + std::to_string(k) + " holds a value that is not finite";
            return false;
        }
        grid += 12 * luxEntries;
    }
    if (s.level > 25 && !markerAt(grid, kMarkLuxU)) {
        *why = "its per-point results do not start with their marker";
        return false;
    }
    if (s.level > 25 && !finiteFloats(grid + kMarkerSize, 15 * luxEntries, 1e30f)) {
        *why = "its per-point results hold a value that is not finite";
        return false;
    }
    return true;
}

bool checkTunnel(const uint8_t *p, std::string *why) {
    TunnelDef t;
    std::memcpy(&t, p, sizeof t);
    EndianCheck_TNL(&t);
    // The reserved floats that end the record are never used and are not looked at.
    static_assert(std::size(kTunnelTailEndianMap) > 1 &&
                  kTunnelTailEndianMap[std::size(kTunnelTailEndianMap) - 1].offset ==
                      offsetof(TunnelDef, reserved7264));
    if (!EndianMapFinite(&t, kTunnelHeadEndianMap, std::size(kTunnelHeadEndianMap)) ||
        !EndianMapFinite(&t, kTunnelTailEndianMap, std::size(kTunnelTailEndianMap) - 1)) {
        *why = "its tunnel definition holds a number that is not finite";
        return false;
    }
    // Fields the tunnel's dialog, calculation and builder use as indices or counts.
    std::string bad;
    if (!TunnelDef_CheckIndices(t, &bad)) {
        *why = "its tunnel definition is damaged: " + bad;
        return false;
    }
    for (const TunnelStep &s : t.steps)
        if (s.rowsUsed < 0 || s.rowsUsed > 9 ||
            !EndianMapFinite(&s, kTunnelStepEndianMap, std::size(kTunnelStepEndianMap))) {
            *why = "a section of its tunnel is damaged";
            return false;
        }
    return true;
}

bool checkRays(const uint8_t *p, const ModelCounts &n, std::string *why) {
    for (std::size_t k = 0; k < std::size_t(kRayPlanes) * kRayGammas; ++k) {
        TracedRay r;
        std::memcpy(&r, p + sizeof r * k, sizeof r);
        const int32_t last = EndianCheck_INT(r.n);
        bool ok = last >= 0 && last < 20;
        for (int h = 0; ok && h < 20; ++h) {
            const int32_t from = EndianCheck_INT(r.hop[h].from);
            ok = from >= 0 && int64_t(from) <= int64_t(n.NFace) + n.NMini;
        }
        ok = ok && finiteFloats(p + sizeof r * k + 4, 20 * 7, 1e30f) &&
             finiteFloats(p + sizeof r * k + offsetof(TracedRay, intensity), 3, 1e30f);
        if (!ok) {
            *why = "its traced ray " + std::to_string(k) + " is damaged";
            return false;
        }
    }
    return true;
}

// Walks the whole file after its header (s.version and s.level already set): counts, settings,
// elements, trailer and the optional blocks, each count against the bytes that are there, then
// every record. False with the reason in *reason and the byte where the refused part begins in
// *offset.
bool scanBody(const std::vector<uint8_t> &bytes, ProjectScan &s, std::string *reason, uint64_t *offset) {
    const uint8_t *data = bytes.data();
    const std::size_t size = bytes.size();

    std::string why;
    auto refuse = [&](const std::string &text, uint64_t at = ReadError::kNoOffset) {
        *reason = text;
        *offset = at;
        return false;
    };
    if (size < kElementRegionOffset) return refuse("it ends before its settings do", size);
    const uint8_t *settings = data + kSettingsOffset;
    if (!Settings_Check(settings, &why)) return refuse(why, kSettingsOffset);

    ModelCounts n = ProjectFile_Counts(data + kCountRegionOffset);
    n.NCamr = Settings_NCamr(settings);
    if (!LayoutElements(data, size, kElementRegionOffset, n, s.level, TableOrder::Project, &s.span, &why))
        return refuse(why, kCountRegionOffset);

    s.trailer = s.span.end;
    if (size - s.trailer < kTrailerSize) return refuse("it ends before its trailer", size);
    if (!Trailer_Check(data + s.trailer, &why)) return refuse(why, s.trailer);
    if (!Settings_CheckCalculation(settings, data + s.trailer, &why)) return refuse(why, s.trailer);
    s.faceMaskDim = Trailer_FaceMaskDim(data + s.trailer);

    std::size_t at = s.trailer + kTrailerSize;
    if (s.faceMaskDim >= 0) {
        s.results = at;
        if (!checkResults(data, size, s, &why)) return refuse(why, s.results);
        at = s.resultsEnd;
    }
    if (size - at >= kMarkerSize && std::memcmp(data + at, kMarkTunnel, kMarkerSize) == 0) {
        if (size - at < kTunnelBlockSize) return refuse("it ends inside its tunnel definition", at);
        s.tunnel = at + kMarkerSize;
        if (!checkTunnel(data + s.tunnel, &why)) return refuse(why, s.tunnel);
        at += kTunnelBlockSize;
    }
    if (size - at >= kMarkerSize && std::memcmp(data + at, kMarkOptic, kMarkerSize) == 0) {
        if (size - at < kOpticBlockSize) return refuse("it ends inside its traced rays", at);
        s.optic = at + kMarkerSize;
        if (!checkRays(data + s.optic, n, &why)) return refuse(why, s.optic);
        at += kOpticBlockSize;
    }
    if (at != size)
        return refuse("it holds " + std::to_string(size - at) + " bytes more than its contents", at);

    for (int32_t i = 1; i <= n.NCamr; ++i)
        if (!CheckCamera(Settings_Camera(settings, i), i, n.NPunt, &why)) return refuse(why, kSettingsOffset);
    CheckContext ctx;
    ctx.faceMaskDim = s.faceMaskDim;
    CheckFailure where;
    if (!CheckElements(data, s.span, ctx, &why, &where)) return refuse(why, RecordOffset(s.span, where));
    if (!CheckElementSettings(data, s.span, &why, &where))
        return refuse(why, RecordOffset(s.span, where));
    return true;
}

// The whole file checked as scanBody checks it, after its header. False after the alert.
bool scanProject(const std::vector<uint8_t> &bytes, const std::string &path, ProjectScan &s) {
    if (!GetMyVersionBytes(bytes.data(), bytes.size(), ProjectFile_Name(path), s.version)) return false;
    s.level = ProjectFile_Level(s.version);
    std::string why;
    uint64_t at = ReadError::kNoOffset;
    if (scanBody(bytes, s, &why, &at)) return true;
    ProjectFile_Damaged(path, why, at);
    return false;
}

void refuseForMemory() {
    NoteAlertKey("Error3");
    ProjectFile_SetError("There is not enough memory to open the project.");
}

} // namespace

bool ProjectFile_CheckWritten(const std::vector<uint8_t> &bytes, std::string *why, uint64_t *offset) {
    *offset = 0;
    // This machine's file in the current form: the mark, this byte order and the version bytes.
    if (bytes.size() < kProjectHeaderSize || bytes[0] != kProjectMark ||
        static_cast<int8_t>(bytes[2]) != static_cast<int8_t>(ByteOrderCurrent)) {
        *why = "it does not begin with a project header of this program";
        return false;
    }
    ProjectScan s;
    std::memcpy(s.version, bytes.data() + 3, 4);
    s.level = ProjectFile_Level(s.version);
    const int32_t fileOrder = ByteOrderOpnfile;
    ByteOrderOpnfile = ByteOrderCurrent;
    const bool whole = scanBody(bytes, s, why, offset);
    ByteOrderOpnfile = fileOrder;
    return whole;
}

bool ProjectFile_ReadChecked(const std::string &path, std::vector<uint8_t> *bytes) {
    const std::string name = ProjectFile_Name(path);
    auto unreadable = [&] {
        ProjectFile_SetError("The file \"" + name + "\" cannot be read.");
        return false;
    };
    std::FILE *f = OpenRegularFile(path);
    if (!f) return unreadable();
    struct Closer {
        std::FILE *f;
        ~Closer() { std::fclose(f); }
    } closer{f};
    struct stat st {};
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) return unreadable();
    const uint64_t size = uint64_t(st.st_size);

    uint8_t head[kCountRegionOffset + kCountRegionSize];
    const std::size_t got = std::fread(head, 1, sizeof head, f);
    if (std::ferror(f)) return unreadable();
    uint8_t version[5];
    if (!GetMyVersionBytes(head, got, name, version)) return false;
    if (size < kElementRegionOffset) {
        ProjectFile_Damaged(path, "it ends before its settings do", size);
        return false;
    }
    ElementSpan span;
    std::string why;
    if (!LayoutElements(nullptr, std::size_t(std::min<uint64_t>(size, SIZE_MAX)), kElementRegionOffset,
                        ProjectFile_Counts(head + kCountRegionOffset), ProjectFile_Level(version),
                        TableOrder::Project, &span, &why)) {
        ProjectFile_Damaged(path, why, kCountRegionOffset);
        return false;
    }
    if (size - span.end < kTrailerSize) {
        ProjectFile_Damaged(path, "it ends before its trailer", size);
        return false;
    }
    try {
        bytes->resize(std::size_t(size));
    } catch (const std::bad_alloc &) {
        refuseForMemory();
        return false;
    }
    std::memcpy(bytes->data(), head, got);
    const std::size_t rest = bytes->size() - got;
    if (std::fread(bytes->data() + got, 1, rest, f) != rest || std::fgetc(f) != EOF) {
        bytes->clear();
        return unreadable();
    }
    return true;
}

namespace {

// A load that ran out of memory: an empty model tied to no file, so that no later save writes it
// over the file that could not be loaded or the document that was released.
void stopEmpty() {
    ProgDlgClose("", 0);
    ShowHideFloaters(1);
    ShowHideMenus(1);
    refuseForMemory();
    ReleaseModelResources();
    NGrup = NCamr = NPlin = NLin_ = NMini = NObjt = NSorg = NHole = NFace = NPunt = 0;
    ResetDocumentState();
    OpnFileRef.clear();
    ImportedFileRef.clear();
    FileToSave(0);
    DrawView(View, 1);
}

// The application in line with the loaded document.
void alignApplication(const std::string &path) {
    PrepareClimate(&Sun, &Place);
    UpdateDrawer();
    CheckCommand(FourCharCode("OGRD"), (snapON & 0xFF) != 0);
    CheckCommand(FourCharCode("OSNP"), (AutoSnap & 0xFF) != 0);
    CheckCommand(FourCharCode("OGRP"), (grupON & 0xFF) != 0);
    CheckCommand(FourCharCode("OHRS"), (GridRes & 0xFF) != 0);
    if (myGLparam[0] != 0) SetPaletteToggle(71, 2);
    if (myGLparam[3] == 0) SetPaletteToggle(72, 2);
    if (AutoSnap == 0) SetPaletteToggle(73, 2);
    if (AutoRegen == 0) SetPaletteToggle(74, 2);
    if (Grid == 0) SetPaletteToggle(75, 2);
    if (snapON == 0) SetPaletteToggle(76, 2);
    ClearLayerMenu();
    BuildLayerMenu();
    ClearViewMenu();
    BuildViewMenu();
    SetWindTitle(ProjectFile_Name(path).c_str());
    MaskLayerZone();
    thePort3D = thePort3D3;
    DoUCS(0);
    SetMenus();
    ProjectFile_AlignScrollers();

    FileToSave(0);
    IndexSorg();
    RecentItems_Update("Recent Docs", path, 1);
    RecentItems_PopulateMenu(FourCharCode("RecD"), "Recent Docs", FourCharCode("RecD"));
}

} // namespace

void ProjectFile_AlignScrollers() {
    // Scroll bars from the eye offset, the section slider from the section depths.
    Hscr.value = static_cast<int32_t>(std::trunc(std::clamp(thePort3D.eyeIN.x, -2e9f, 2e9f)));
    Vscr.value = static_cast<int32_t>(std::trunc(std::clamp(thePort3D.eyeIN.y, -2e9f, 2e9f)));
    const float span = SezMax - SezMin;
    float slider = span != 0 ? Sscr.minimum + (Sscr.maximum - Sscr.minimum) * (SezMax - ClipNear) / span : 0;
    if (!(slider >= 0)) slider = 0;
    Sscr.value = static_cast<int32_t>(std::min(slider, float(Sscr.maximum)));
}

// ---- The optional blocks ----

OSErr LoadSimulation(ByteReader &r, int32_t formatLevel) {
    if (FaceMaskDim < 0) return noErr;
    const int64_t last = luxLast(FaceMaskDim, NMini);
    const std::size_t entries = std::size_t(last) + 1;
    const std::size_t cells = std::size_t(FaceMaskDim) + 1;
    std::size_t blockBytes = 64 + kMarkerSize + 4 * cells + 3 * (kMarkerSize + 12 * entries);
    if (formatLevel > 25) blockBytes += kMarkerSize + 60 * entries;

    auto withoutResults = [&] {
        ResultGrids_Reset();
        r.skip(std::min(blockBytes, r.remaining()));
    };
    const uint64_t need = uint64_t(entries) * (4 * sizeof(CGDC) + sizeof(LUXU)) + 4 * uint64_t(cells);
    if (AskMemory() <= need) {
        NoteAlertKey("Error3");
        ProjectFile_SetError("There is not enough memory for the results of the project (Error4).");
        withoutResults();
        return noErr;
    }
    try {
        for (int k = 0; k < 6; ++k)
            if (Mem_TakeResizeFault()) throw std::bad_alloc();
        FaceMask.assign(cells, 0);
        for (std::vector<CGDC> *lux : {&Lux0, &Lux1, &Lux2, &Lux3})
            lux->assign(entries, CGDC{0, 0, 0});
        LuxU.assign(entries, LUXU{});
    } catch (const std::bad_alloc &) {
        StopAlertKey("Error3");
        ProjectFile_SetError("The result grids of the project could not be allocated.");
        withoutResults();
        return memFullErr;
    }
    luxDim[0] = static_cast<int32_t>(last);

    bool ok = r.take(MLyer4calc, 32) && r.take(MZone, 32) && r.skip(kMarkerSize) &&
              r.take(FaceMask.data(), 4 * cells);
    ProgDlgUpdate(0, 8);
    for (std::vector<CGDC> *lux : {&Lux0, &Lux1, &Lux2}) {
        ok = ok && r.skip(kMarkerSize) && r.take(lux->data(), sizeof(CGDC) * entries);
        ProgDlgUpdate(0, lux == &Lux0 ? 9 : lux == &Lux1 ? 10 : 11);
    }
    if (ok && formatLevel > 25) {
        ok = r.skip(kMarkerSize) && r.take(LuxU.data(), sizeof(LUXU) * entries);
        ProgDlgUpdate(0, 12);
    }
    for (int32_t &code : FaceMask)
        code = EndianCheck_INT(code);
    if (EndianCheck_Differ()) {
        for (std::vector<CGDC> *lux : {&Lux0, &Lux1, &Lux2})
            EndianSwapValues(lux->data(), 3 * entries, 4);
        EndianSwapValues(LuxU.data(), 15 * entries, 4);
    }
    return ok ? noErr : eofErr;
}

OSErr LoadTunnel(ByteReader &r) {
    if (r.atEnd()) return eofErr;
    if (!r.startsWith(kMarkTunnel, kMarkerSize)) return 1;
    TunnelDef t;
    if (!r.skip(kMarkerSize) || !r.take(&t, sizeof t)) return eofErr;
    EndianCheck_TNL(&t);
    TDEF = t;
    return noErr;
}

OSErr LoadOptic(ByteReader &r) {
    if (r.atEnd()) return eofErr;
    if (!r.startsWith(kMarkOptic, kMarkerSize)) return 1;
    r.skip(kMarkerSize);
    if (!BPath_Allocate()) {
        r.skip(std::min(r.remaining(), kOpticBlockSize - kMarkerSize));
        return 1;
    }
    for (int c = 0; c < kRayPlanes; ++c) {
        if (!r.take(bpath[c], kRayBlockBytes)) return eofErr;
        for (int g = 0; g < kRayGammas; ++g) {
            TracedRay &ray = bpath[c][g];
            ray.n = EndianCheck_INT(ray.n);
            for (TracedHop &h : ray.hop) {
                h.start = EndianCheck_P3D(h.start);
                h.end = EndianCheck_P3D(h.end);
                h.from = EndianCheck_INT(h.from);
            }
            ray.intensity = EndianCheck_FLT(ray.intensity);
            ray.exitC = EndianCheck_FLT(ray.exitC);
            ray.exitGamma = EndianCheck_FLT(ray.exitGamma);
        }
    }
    return noErr;
}

// ---- The document ----

int32_t DoOpenBytes(const std::vector<uint8_t> &bytes, const std::string &path) {
    ProjectFile_SetError("");
    ProjectScan scan;
    try {
        if (!scanProject(bytes, path, scan)) return 0;
    } catch (const std::bad_alloc &) {
        refuseForMemory();
        return 0;
    }
    const ElementSpan &span = scan.span;

    if (AskMemory() < ModelBytes(span.n)) {
        refuseForMemory();
        return 0;
    }

    // The file is whole: from here on it replaces the document.
    if (FaceMaskDim >= 0 && !FaceMask.empty()) {
        NReflex = 0;
        FaceMask[0] = 1;
    }
    EraseVectors();
    ResetDocumentState();
    BPath_Free();
    OpnFileRef = path;
    ImportedFileRef.clear();

    ReleaseModelResources();
    CheckCommand(FourCharCode("OHRS"), false);

    const uint8_t *data = bytes.data();
    Settings_Apply(data + kSettingsOffset, scan.level);
    for (int32_t i = 1; i <= NCamr; ++i)
        Camr[std::size_t(i)].rgn = NewRgnHandle();

    ShowHideFloaters(0);
    ShowHideMenus(0);
    // The progress window takes its title in the stored character set, as every caller gives it.
    ProgDlgOpen(ProjectFile_ProgressSteps(bytes.size()),
                Utf8ToMacRoman(ProjectFile_ProgressTitle(path, scan.version)).c_str());
    ProgDlgEvent();
    ProgDlgUpdate(ProjectFile_ProgressSteps(kElementRegionOffset), 0);

    OSErr loaded;
    try {
        loaded = LoadElements(data, span);
    } catch (const std::bad_alloc &) {
        loaded = memFullErr;
    }
    if (loaded != noErr) {
        stopEmpty();
        return 0;
    }
    std::memcpy(&Spkr, data + span.spkr, sizeof Spkr); // kept as stored, never converted
    Spkr.rgn = 0;
    ProgDlgUpdate(ProjectFile_ProgressSteps(span.end - kElementRegionOffset), 7);

    Trailer_Apply(data + scan.trailer);
    LumMax = LumMin = LumMed = -1.0f;

    ByteReader r(data, bytes.size());
    r.seek(scan.trailer + kTrailerSize);
    LoadSimulation(r, scan.level);
    if (FaceMaskDim < 0) CalcSettings_NoResultsRead();
    if (LoadTunnel(r) != noErr) TDEF_Reset(); // a file without a tunnel has the default one
    LoadOptic(r);
    ProgDlgUpdate(ProjectFile_ProgressSteps(bytes.size() - span.end), -1);

    ProgDlgClose("", 0);
    ShowHideFloaters(1);
    ShowHideMenus(1);

    SettleLoadedFaces(); // once the lane lines are there
    // The file passed the same invariant before it was loaded; a debug build checks the model too.
    QRV_CHECK_LOADED_MODEL();
    alignApplication(path);
    return 1;
}

int32_t DoOpen(const std::string &path) {
    ProjectFile_SetError("");
    // What an interrupted save of this project left beside it.
    std::string target;
    SaveFile_Target(path, &target);
    SaveFile_RemoveStale(target);
    std::vector<uint8_t> bytes;
    if (!ProjectFile_ReadChecked(path, &bytes)) return 0;
    return DoOpenBytes(bytes, path);
}
