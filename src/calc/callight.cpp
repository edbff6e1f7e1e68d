// The calculate command: preparation, the direct component, the reflection passes and the end.
#include "calc/callight.h"

#include "calc/calccheck.h"
#include "calc/calcclose.h"
#include "calc/callightdlg.h"
#include "calc/calcsettings.h"
#include "calc/direct.h"
#include "calc/intensity.h"
#include "calc/luminthreshold.h"
#include "calc/occlusion.h"
#include "calc/refill.h"
#include "calc/resultgrids.h"
#include "calc/shoot.h"
#include "calc/site.h"
#include "elementi/faces.h"
#include "elementi/holes.h"
#include "elementi/objects.h"
#include "elementi/sources.h"
#include "elementi/tables.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3dSystems.h"
#include "fGraf3D/3dUtils.h"
#include "input/ucs.h"
#include "input/regions.h"
#include "input/layerchange.h"
#include "input/visibility.h"
#include "persist/projectfile.h"
#include "persist/undo.h"
#include "platform/localized.h"
#include "platform/savefile.h"
#include "shell/alerts.h"
#include "shell/document.h"
#include "shell/eventpump.h"
#include "shell/globals.h"
#include "shell/layers.h"
#include "shell/menus.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <new>

namespace {

float luminance(const CGDC &c) {
    return CGDCLuminance(c.r, c.g, c.b);
}

// The share of a cell that its corner mask covers: one corner a quarter, two adjacent corners a
// half, three corners three quarters, anything else (the diagonal pairs, all four) the whole.
float coverageWeight(int32_t mask) {
    switch (mask) {
    case 1:
    case 2:
    case 4:
    case 8:
        return 0.25f;
    case 3:
    case 6:
    case 9:
    case 12:
        return 0.5f;
    case 7:
    case 11:
    case 13:
    case 14:
        return 0.75f;
    default:
        return 1.0f;
    }
}

// The re-emitting cells of the faces of use 0 whose unshot light exceeds Lmin.
void faceEmitters(std::vector<ShotEmitter> &out) {
    const int32_t down = LuxDownOffset();
    for (int32_t f = 1; f <= NFace; ++f) {
        const FACE &face = Face[f];
        if (face.user != kUseReflecting || face.vis == 0) continue;
        float sx, sy;
        if (!FaceCellSize(face, &sx, &sy) || face.columns < 1 || face.rows < 1 || face.offset < 0 ||
            face.offset + int64_t(face.columns) * face.rows > FaceMaskDim)
            continue;
        ShotEmitter e{kEmitFaceCell, 0, TheShot};
        ShotState &s = e.state;
        s.ELST = f;
        s.UCST = face.ucs;
        s.SUST = sx * sy;
        s.Dist4Elst = FaceCellDiagonal(face);
        const CGDC up = PaletteCGDC(face.colUP), dn = PaletteCGDC(face.colDN);
        const float kUp = iPi * s.SUST * multLum * luminance(up);
        const float kDn = iPi * s.SUST * multLum * luminance(dn);
        for (int32_t r = 1; r <= face.rows; ++r) {
            for (int32_t k = 1; k <= face.columns; ++k) {
                const int32_t c = face.offset + (r - 1) * face.columns + k;
                const int32_t m = FaceMask[static_cast<std::size_t>(c)];
                const CGDC &unshotUp = Lux1[static_cast<std::size_t>(c)];
                const CGDC &unshotDn = Lux1[static_cast<std::size_t>(c + down)];
                if (m >= 1) {
                    const float w = coverageWeight(m);
                    s.COUP = up;
                    s.CODN = dn;
                    s.E_UP = w * kUp * luminance(unshotUp);
                    s.E_DN = w * kDn * luminance(unshotDn);
                } else if (m < 0 && -m <= NHole && Hole[-m].col < 0) {
                    // A filled pane reflects with its own colour.
                    const CGDC pane = PaletteCGDC(-Hole[-m].col - 1);
                    s.COUP = s.CODN = pane;
                    const float kPane = iPi * s.SUST * multLum * luminance(pane);
                    s.E_UP = kPane * luminance(unshotUp);
                    s.E_DN = kPane * luminance(unshotDn);
                } else {
                    continue;
                }
                if (!(Lmin < s.E_UP || Lmin < s.E_DN)) continue;
                PtFromLux(&s.PTST, m < 0 ? kCellFull : m, r, k, f);
                TresholdOK = 1;
                e.index = c;
                out.push_back(e);
            }
        }
    }
}

// The re-emitting mini-faces of the objects of use 0 whose unshot light exceeds Lmin.
void objectEmitters(std::vector<ShotEmitter> &out) {
    const int32_t down = LuxDownOffset();
    for (int32_t o = 1; o <= NObjt; ++o) {
        const OBJT &obj = Objt[o];
        if (ObjtUse(obj) != kUseReflecting || obj.vis == 0 || obj.mini < 1 || obj.mend > NMini) continue;
        const CGDC up = PaletteCGDC(obj.cUP), dn = PaletteCGDC(obj.cDN);
        const float kUp = iPi * luminance(up) * multLum;
        const float kDn = iPi * luminance(dn) * multLum;
        for (int32_t m = obj.mini; m <= obj.mend; ++m) {
            const MINI &mf = Mini[m];
            const int32_t c = FaceMaskDim + m;
            ShotEmitter e{kEmitMini, c, TheShot};
            ShotState &s = e.state;
            const uint16_t list[5] = {static_cast<uint16_t>(mf.n0 == 3 ? 3 : 4), mf.n1, mf.n2, mf.n3, mf.n4};
            s.SUST = CalcArea(list, &mf.ucs);
            s.COUP = up;
            s.CODN = dn;
            s.E_UP = s.SUST * kUp * luminance(Lux1[static_cast<std::size_t>(c)]);
            s.E_DN = s.SUST * kDn * luminance(Lux1[static_cast<std::size_t>(c + down)]);
            if (!(Lmin < s.E_UP || Lmin < s.E_DN)) continue;
            s.ELST = NFace + m;
            s.UCST = mf.ucs;
            s.PTST = Point3D{mf.ucs.OX, mf.ucs.OY, mf.ucs.OZ};
            if (obj.type == kObjtQuadric) {
                Point3D l;
                PtToLocal(&l, &s.PTST, &obj.ucs);
                l.z = HyPar_Z(&obj, l.x, l.y);
                PtToGlobal(&s.PTST, &l, &obj.ucs);
            }
            TresholdOK = 1;
            const Point3D &v1 = WorldPointOrOrigin(mf.n1), &v3 = WorldPointOrOrigin(mf.n3);
            s.Dist4Elst = DistPt3D(&v1, &v3);
            out.push_back(e);
        }
    }
}

// While no result exists, the groups the document marks absent are made present as the settings
// dialog makes them.
void presentSourceGroups() {
    const bool sky = Sun.powSky != 0.0f;
    const bool sun = Sun.powSun * Sun.effSun != 0.0f;
    if (SorgON[kSorgONSky] == kSourceAbsent && sky) SorgON[kSorgONSky] = kSourceOff;
    if (SorgON[kSorgONSun] == kSourceAbsent && sun) SorgON[kSorgONSun] = kSourceOff;
    if (SorgON[kSorgONDaylight] == kSourceAbsent && (sky || sun)) {
        for (int32_t h = 1; h <= NHole; ++h) {
            const int32_t f = Hole[h].ownN;
            if (f >= 1 && f <= NFace && Face[f].user == kUseReflecting) {
                SorgON[kSorgONDaylight] = kSourceOff;
                break;
            }
        }
    }
    if (SorgON[kSorgONLuminaires] == kSourceAbsent && NSorg > 0) SorgON[kSorgONLuminaires] = kSourceOn;
}

// A calculation takes in the faces, objects and luminaires of the visible layers only; before it
// starts it says how many it leaves out on hidden layers, so that a result without them is not
// read as the whole model's.
void noteHiddenElements(CalcRunResult *result) {
    const HiddenCalcElements hidden = CountHiddenCalcElements();
    result->hiddenFaces = hidden.faces;
    result->hiddenObjects = hidden.objects;
    result->hiddenLuminaires = hidden.luminaires;
    if (hidden.Total() > 0)
        NoteAlertKeyParams("CalcHiddenLeftOut", {std::to_string(hidden.faces), std::to_string(hidden.objects),
                                                 std::to_string(hidden.luminaires)});
}

// Result grids for the run: kept when results continue, built afresh otherwise. A direct component
// the user stopped and kept is a result as well (its grids stay in state kGridsBuilt): the passes go
// on from it. False when the user declined to discard (result kDeclined) or memory ran short
// (kNoGrids).
bool prepareGrids(CalcRunResult *result, bool wholeModel) {
    // Partial results are no start for the whole model: the elements left out lack the direct
    // component.
    const bool continuing = NReflex > 0 && FaceMaskDim >= 0 && ResultGrids_Check() != 0 &&
                            FaceMask[0] != kGridsNone && !(wholeModel && CalcResults_Partial());
    if (continuing) return true;
    if (EraseVectors() == 2) {
        result->status = CalcRunStatus::kDeclined;
        return false;
    }
    NReflex = 0;
    if (DimVectors(1) == 0) {
        result->status = CalcRunStatus::kNoGrids;
        result->message = platform::localizedString(DimVectors_LastFailure());
        // Short of memory: how much the run needs and the bound it passes.
        if (std::string(DimVectors_LastFailure()) == "Error3" && DimVectors_LastNeed() > 0)
            result->message += " (" + ResultGrids_MemoryShortText(DimVectors_LastNeed()) + ")";
        return false;
    }
    return true;
}

// A calculation with this many emitter-receiver pairs or more says its size in its progress text:
// it takes minutes at the least, and may take hours.
constexpr double kLargePairs = 1e9;

// The size of the calculation about to run, "N cells, P emitter-receiver pairs", or "" when it is
// not large. Receivers are the face cells and mini-faces; the emitters are those of the direct
// component when it is to be computed, and at most every re-emitting cell and mini-face in each
// reflection pass.
std::string sizeNote(bool direct, int32_t passes) {
    const double receivers = double(FaceMaskDim) + NMini;
    double reemitters = 0.0;
    for (int32_t f = 1; f <= NFace; ++f)
        if (Face[f].user == kUseReflecting && Face[f].vis != 0)
            reemitters += double(Face[f].columns) * Face[f].rows;
    for (int32_t o = 1; o <= NObjt; ++o)
        if (ObjtUse(Objt[o]) == kUseReflecting && Objt[o].vis != 0 && Objt[o].mend >= Objt[o].mini)
            reemitters += double(Objt[o].mend) - Objt[o].mini + 1;
    const double emitters = (direct ? double(DirectEmitters().size()) : 0.0) + reemitters * passes;
    const double pairs = receivers * emitters;
    if (!(pairs >= kLargePairs)) return std::string();
    char cells[32], total[32];
    const auto c = std::to_chars(cells, cells + sizeof cells, static_cast<long long>(receivers));
    const auto t = std::to_chars(total, total + sizeof total, pairs, std::chars_format::fixed, 0);
    return CalcText("CalcSize", {std::string(cells, c.ptr), std::string(total, t.ptr)});
}

std::string stageText(const char *key, int32_t pass) {
    std::string text = platform::localizedString(key);
    if (pass > 0) {
        char buf[16];
        const auto r = std::to_chars(buf, buf + sizeof buf, pass);
        // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on " " + std::string(...).
        text += ' ';
        text.append(buf, r.ptr);
    }
    return text;
}

} // namespace

std::string CalcElapsedMessage(double seconds) {
    if (!(seconds >= 0.0) || !std::isfinite(seconds)) seconds = 0.0;
    const long hours = static_cast<long>(seconds / 3600.0);
    const long minutes = static_cast<long>((seconds - hours * 3600.0) / 60.0);
    const double rest = seconds - hours * 3600.0 - minutes * 60.0;
    char buf[64];
    std::string text = platform::localizedString("Message8") + " ";
    auto r = std::to_chars(buf, buf + sizeof buf, hours);
    text += std::string(buf, r.ptr) + "h ";
    r = std::to_chars(buf, buf + sizeof buf, minutes);
    text += std::string(buf, r.ptr) + "' ";
    r = std::to_chars(buf, buf + sizeof buf, rest, std::chars_format::fixed, 1);
    text += std::string(buf, r.ptr) + "\"";
    return text;
}

namespace {

// The end of a calculation whose memory ran out (an allocation failed, in the main thread or in a
// worker): what the batches keep is freed, the running pass discarded (the direct component
// leaves no results), the model back at its own scale, and the memory alert.
void endWithoutMemory(CalcMonitor &monitor, CalcRunResult *result) {
    Shoot_ReleaseScratch();
    Shoot_ForgetVisibility();
    const bool grids = FaceMaskDim >= 0 && ResultGrids_Check() != 0;
    if (grids) RefillLux(-1);
    if (ModelScaled()) SetGScale(1.0 / CalcScale());
    if (grids && NReflex == 0) ResultGrids_Reset();
    FreeBoxes();
    StopAlertKey("Error3");
    monitor.Close("", false);
    result->status = CalcRunStatus::kNoMemory;
    result->message = platform::localizedString("Error3");
}

CalcRunResult runCalculation(const CalcRunOptions &options);

} // namespace

CalcRunResult CalLight(CalcMonitor &monitor, const CalcRunOptions &options) {
    CalcMonitorScope scope(monitor);
    // The arrays the batches keep for one another go when the calculation ends, however it ends.
    // What each re-emitter sees stays for a later calculation of the same model (pairvisibility.h),
    // but serves no other shots.
    struct ScratchRelease {
        ~ScratchRelease() {
            Shoot_ReleaseScratch();
            Shoot_EndPasses();
        }
    } releaseScratch;
    try {
        return runCalculation(options);
    } catch (const std::bad_alloc &) {
        CalcRunResult result;
        endWithoutMemory(monitor, &result);
        return result;
    }
}

namespace {

// Every face and object receives for the duration of a run for the whole model.
class ReceiversScope {
public:
    explicit ReceiversScope(bool everywhere) { Shoot_ReceiveEverywhere(everywhere); }
    ~ReceiversScope() { Shoot_ReceiveEverywhere(false); }
    ReceiversScope(const ReceiversScope &) = delete;
    ReceiversScope &operator=(const ReceiversScope &) = delete;
};

CalcRunResult runCalculation(const CalcRunOptions &options) {
    CalcRunResult result;
    const ReceiversScope receivers(options.wholeModel);
    // The faces and objects that alone receive (0: the whole model).
    const int32_t selected = Shoot_SelectedReceivers();
    if (options.checkPlanes && CheckElementsUCS() == 2) {
        result.status = CalcRunStatus::kDeclined;
        return result;
    }
    PrepareClimate(&Sun, &Place);
    // Settings out of their ranges stop the calculation before anything is built or changed.
    const int64_t requested = options.passes >= 0 ? options.passes : MaxNReflex;
    std::string why;
    if (!CalcCheck_Document(requested, &why)) {
        // The message names the project (a text project is calculated from the command line
        // among others, and the desktop may hold one imported a while ago).
        const std::string name = Document_SourceName();
        if (!name.empty()) why = name + ": " + why;
        StopAlertKeyDetail("CalcRefused", why);
        result.status = CalcRunStatus::kRefused;
        result.message = CalcCheck_RefusalText(why);
        return result;
    }
    // The grids are laid out on the model at its own scale, before it is scaled. New grids are
    // built only when they and everything the run keeps beside them fit (DimVectors); kept ones
    // leave room for the rest.
    if (!prepareGrids(&result, selected == 0)) return result;
    // The grids are what the saved results will hold: the project is now the size its save will
    // write, and the disk must hold it before hours of passes rather than after.
    if (!options.roomFor.empty()) {
        std::string room;
        if (const OSErr status = ProjectFile_CheckRoom(options.roomFor, &room); status != noErr) {
            result.status = CalcRunStatus::kNoRoom;
            result.message =
                SaveFile_FailureEnglish(options.roomFor, status) + (room.empty() ? "" : ": " + room);
            return result;
        }
    }
    if (static_cast<double>(Shoot_RunBytes()) >= static_cast<double>(AskMemory())) {
        StopAlertKey("Error3");
        result.status = CalcRunStatus::kNoMemory;
        result.message = platform::localizedString("Error3") + " (" +
                         ResultGrids_MemoryShortText(static_cast<double>(Shoot_RunBytes())) + ")";
        return result;
    }
    // The request is taken once the grids stand: discarding results on the way asks for their
    // passes again, and a run that does not start leaves the document's counts as they were.
    MaxNReflex = static_cast<int32_t>(requested);
    if (NReflex == 0) {
        presentSourceGroups();
        noteHiddenElements(&result);
    }
    SetGScale(CalcScale());
    ObstacleMemory_Reset();
    // The calculation runs in front of the user: the pump shapes the cursor again from here on,
    // whatever suspend it saw last.
    bkgRunning = 0;
    FillBoxes();

    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    const bool direct = NReflex == 0;
    const int32_t passes = std::max(MaxNReflex, 0);
    const double parts = (direct ? 1.0 : 0.0) + passes;
    // Results received by the selection alone cover part of the model: a direct component so
    // computed, or passes that leave the other elements behind.
    if (direct)
        SorgON[kSorgONPartial] = selected > 0 ? 1 : 0;
    else if (selected > 0)
        SorgON[kSorgONPartial] = 1;
    result.selectedReceivers = selected;
    std::string size = sizeNote(direct, passes);
    if (selected > 0) {
        const std::string only = platform::localizedCount("CalcOnlySelected", selected);
        size = size.empty() ? only : only + ", " + size;
    }
    const auto stage = [&](double done, const char *key, int32_t pass) {
        std::string text = stageText(key, pass);
        if (!size.empty()) text += " (" + size + ")";
        return ShotStage{parts > 0 ? done / parts : 0.0, parts > 0 ? 1.0 / parts : 1.0, text};
    };
    // Each stage says that it begins, with the passes after it (for the time left), and shows its
    // name: a pass that finds no cell above the threshold shoots nothing but is a pass all the
    // same, and the last one named is the last pass the results hold.
    CalcMonitor &monitor = CurrentCalcMonitor();
    const auto begin = [&](const ShotStage &s, bool pass, int32_t later) {
        monitor.BeginStage(s.base, s.span, pass, later);
        monitor.Report(s.base, s.stage);
        return s;
    };
    double done = 0.0;
    if (direct) {
        qrv::CheckContextScope context([] { return std::string("the direct component"); });
        if (CalDiretta(begin(stage(done, "CalcStageDirect", 0), false, passes)) == 0) {
            result.status = CalcRunStatus::kStopped;
            result.seconds = elapsed();
            return result;
        }
        done += 1.0;
    }
    if (std::memcmp(MLyer, MLyer4calc, sizeof MLyer) != 0) {
        std::memcpy(MLyer, MLyer4calc, sizeof MLyer);
        MaskLayerZone();
    }
    FileToSave(1);
    // From here on MaxNReflex is the pass at which to stop, the direct component counting as pass
    // 1: the passes done plus those asked for. A run that asks for none more (a finished project
    // calculated again) stops where it stands and keeps that count, so a project saved after it
    // holds the passes it was calculated with. Both are at most kMaxPassNumber
    // (CalcCheck_Document): the sum cannot overflow.
    MaxNReflex += NReflex;
    TresholdOK = 0;
    // One list of emitters for every pass, with room for every cell and mini-face made once:
    // growing a new list pass after pass touches fresh memory each time, and where the system
    // makes a first touch of a page dear that costs as much as millions of pairs.
    std::vector<ShotEmitter> emitters;
    if (NReflex < MaxNReflex && Mem_TakeResizeFault()) throw std::bad_alloc();
    if (NReflex < MaxNReflex)
        emitters.reserve(static_cast<std::size_t>(std::max(FaceMaskDim, 0)) +
                         static_cast<std::size_t>(std::max(NMini, 0)));
    // What each re-emitter sees of every receiving point is worked out once, in the pass where it
    // first shoots, and kept for the passes after it within the memory the calculation leaves.
    if (NReflex < MaxNReflex) Shoot_BeginPasses(Shoot_VisibilityBudget());
    while (NReflex < MaxNReflex) {
        qrv::CheckContextScope context([] { return "reflection pass " + std::to_string(NReflex + 1); });
        // The automatic threshold: the knee of the histogram of the unshot light as it stands
        // before this pass, as a share of the largest value found (m2 there, cm2 here).
        if (Calc_ottimizzaLuminanza != 0 && LuminDlg_Calc(kLuminBins, LuminF, &LuminX) != 0) {
            const int32_t knee = LuminDlg_CalKnee(kLuminBins, LuminF);
            Lmin = double(LuminX) * 10000.0 * (kLuminBins - knee) / kLuminBins;
        }
        Shoot_LastPass(NReflex + 1 >= MaxNReflex);
        emitters.clear();
        faceEmitters(emitters);
        objectEmitters(emitters);
        if (CycleRawBatch(emitters, begin(stage(done, "CalcStagePass", NReflex), true,
                                          MaxNReflex - NReflex - 1)) == 0) {
            result.status = CalcRunStatus::kStopped;
            result.seconds = elapsed();
            return result;
        }
        done += 1.0;
        ++NReflex;
        if (TresholdOK) RefillLux(NReflex);
        FileToSave(1);
    }
    SetGScale(1.0 / CalcScale());
    result.seconds = elapsed();
    if (Calc_conservaRisultati && options.allowSave && !OpnFileRef.empty()) Save();
    SetMenus();
    SysBeep();
    // A run that lit nothing (no luminaire on, all of them outside the model, no sun or sky) is
    // not a result to read as 0 lx without a word.
    if (!ResultGrids_AnyLight()) {
        result.noLight = true;
        NoteAlertKey("CalcNoLight");
    }
    result.message = CalcElapsedMessage(result.seconds);
    if (selected > 0) result.message += "\n" + platform::localizedCount("CalcPartialDone", selected);
    CalcExit(result.message.c_str(), 0);
    return result;
}

} // namespace

int32_t CalLight() {
    // The stray points first, so that declining them leaves the model and its results untouched;
    // then the settings dialog: it sets the passes to run (MaxNReflex), and discards the results
    // and builds the grids when the calculation starts afresh.
    if (CheckElementsUCS() == 2) return 0;
    PrepareClimate(&Sun, &Place);
    const int32_t exit = CalLightDlg();
    if (exit != 1 && exit != kCalLightRestart) return 0;
    ProgDlgCalcMonitor monitor;
    CalcRunOptions options;
    options.checkPlanes = false;
    CalLight(monitor, options);
    return 0;
}
