// Paste of properties (see pasteprops.h).
#include "shell/pasteprops.h"

#include "dialogs/dialogframe.h"
#include "elementi/faces.h"
#include "elementi/holes.h"
#include "elementi/lines.h"
#include "elementi/objects.h"
#include "elementi/plines.h"
#include "elementi/sources.h"
#include "elementi/worldpoints.h"
#include "input/selection.h"
#include "persist/undo.h"
#include "results/cellvalues.h"
#include "shell/clipboard.h"
#include "support/paths.h"

#include <cstring>
#include <vector>

uint8_t PasteForm[256];
Rect PasteFormatR = kRectNeverPlaced;

namespace {

using platform::ControlID;

// The check box of each flag: its signature, number flag + 3.
constexpr const char *kSignatures[kPasteFlags] = {
    "grd0", "grd1", "lyer", "col0", "col1", "user", "exti", "thik", "leng", "widt", "heig", "angl",
    "radx", "rady", "radz", "radu", "type", "modl", "stat", "manu", "shld", "symf", "wire", "angi"};

ControlID box(int flag) {
    return ControlID{FourCharCodeOf(kSignatures[flag]), flag + 3};
}

bool on(int flag) {
    return PasteForm[flag] != 0;
}

// The selected elements of kind, first to last.
template <typename Fn> void each(int32_t kind, Fn fn) {
    const ActiveList &list = *ActiveListOf(kind);
    for (int32_t k = 1; k <= ActiveCount(kind); ++k)
        fn(list[static_cast<std::size_t>(k)]);
}

// The steps every per-kind paste starts and ends with.
void begin(PasteFollowUp *follow) {
    SaveUndoFile();
    follow->redraw = true;
}
void end() {
    FileToSave(1);
}

// The layer and colours that every source gives the faces, objects, luminaires, lines and
// polylines; col0 and col1 are palette indexes (not shifted), objectCol1 what objects take for
// col1 (an object source's factor of use 32 or 64 is no colour: col1 < 0 then leaves the other
// kinds' lower colour alone).
void pasteLayerAndColours(int32_t layer, int32_t col0, int32_t col1, int32_t objectCol1, bool lineCol1,
                          PasteFollowUp *follow) {
    if (on(kPasteLyer) && ActiveCount(1) + ActiveCount(4) + ActiveCount(3) > 0) follow->visibility = true;
    const bool col1On = on(kPasteCol1) && col1 >= 0;
    each(1, [&](int32_t i) {
        FACE &f = Face[i];
        if (on(kPasteLyer)) f.layer = layer;
        if (on(kPasteCol0)) f.colUP = col0;
        if (col1On) f.colDN = col1;
    });
    each(4, [&](int32_t i) {
        OBJT &o = Objt[i];
        if (on(kPasteLyer)) o.layer = layer;
        if (on(kPasteCol0)) o.cUP = col0;
        if (on(kPasteCol1)) o.cDN = objectCol1;
    });
    each(3, [&](int32_t i) {
        SORG &s = Sorg[i];
        if (on(kPasteLyer)) s.layer = layer;
        if (on(kPasteCol0)) s.Bc0 = col0;
        if (col1On) s.Bc1 = col1;
    });
    const auto stroke = [&](int32_t &l, int32_t &c) {
        if (on(kPasteLyer)) l = layer;
        if (on(kPasteCol0)) c = col0 + 1;
        if (lineCol1 && col1On) c = col1 + 1;
    };
    each(6, [&](int32_t i) { stroke(Lin_[i].layer, Lin_[i].col); });
    each(7, [&](int32_t i) { stroke(Plin[i].layer, Plin[i].col); });
}

// Objects rebuilt from their records at their defining points, then luminaires; false at the first
// that cannot be built.
bool rebuildSelection() {
    const ActiveList objects(actO.begin(), actO.end());
    for (int32_t k = 1; k <= objects[0]; ++k) {
        const int32_t i = objects[static_cast<std::size_t>(k)];
        const OBJT rec = Objt[i];
        if (rec.type == kObjtFree || rec.type == kObjtFreeMesh) continue; // their shape is their mini-faces
        const Point3D pts[3] = {WorldPointOrOrigin(rec.n0), WorldPointOrOrigin(rec.n1),
                                WorldPointOrOrigin(rec.n2)};
        if (BuildObjt(rec, pts) != 1) return false;
        ReplaceObjt(i);
    }
    const ActiveList sources(actS.begin(), actS.end());
    for (int32_t k = 1; k <= sources[0]; ++k) {
        const int32_t i = sources[static_cast<std::size_t>(k)];
        const SORG rec = Sorg[i]; // shares the candela table until the rebuild copies it
        if (RebuildSorg(i, rec) != kSorgOpDone) return false;
    }
    return true;
}

} // namespace

void PasteForm_Reset() {
    std::memset(PasteForm, 0, sizeof PasteForm);
    PasteForm[kPasteCol1] = PasteForm[kPasteType] = PasteForm[kPasteStat] = PasteForm[kPasteManu] = 1;
    PasteFormatR = kRectNeverPlaced;
}

int32_t PasteEssentials(const uint8_t *flags) {
    for (int k = 0; k < kPasteFlags; ++k)
        if (flags[k] != 0) return 1;
    return 0;
}

void PasteFace(FACE src, PasteFollowUp *follow) {
    begin(follow);
    if ((on(kPasteGrd0) || on(kPasteGrd1)) && ActiveCount(4) > 0) follow->rebuild = true;
    each(1, [&](int32_t i) {
        if (on(kPasteGrd0)) Face[i].grid0 = src.grid0;
        if (on(kPasteGrd1)) Face[i].grid1 = src.grid1;
    });
    each(4, [&](int32_t i) {
        if (on(kPasteGrd0)) Objt[i].g0 = src.grid0;
        if (on(kPasteGrd1)) Objt[i].g1 = src.grid1;
    });
    pasteLayerAndColours(src.layer, src.colUP, src.colDN, src.colDN, false, follow);
    // The use comes after the colours and overrides them.
    if (on(kPasteUser)) {
        if (src.user > 0)
            each(1, [&](int32_t i) {
                FACE &f = Face[i];
                f.user = src.user;
                f.colUP = src.colUP;
                f.colDN = src.colUP;
                for (int k = 1; k <= f.holes[0] && k <= kFaceMaxHoles; ++k) {
                    const int32_t h = f.holes[k];
                    if (h >= 1 && h <= NHole) Hole[h].col = src.colUP;
                }
            });
        each(4, [&](int32_t i) { Objt[i].user = src.user; });
    }
    end();
}

void PasteHole(HOLE src, PasteFollowUp *follow) {
    begin(follow);
    each(2, [&](int32_t i) {
        HOLE &h = Hole[i];
        if (on(kPasteThik)) h.thic = src.thic;
        if (on(kPasteExti)) h.exco = src.exco;
        const bool ordinaryOwner = h.ownN >= 1 && h.ownN <= NFace && Face[h.ownN].user == 0;
        if (on(kPasteCol0) && ordinaryOwner) {
            h.col = src.col;
            h.trsp = h.col == 0 ? 1.0f : h.col < 0 ? 0.0f : PaletteReflectance(h.col - 1);
        }
    });
    end();
}

void PasteSorg(const SORG &src, PasteFollowUp *follow) {
    begin(follow);
    pasteLayerAndColours(src.layer, src.Bc0, src.Bc1, src.Bc1, false, follow);
    each(3, [&](int32_t i) {
        SORG &s = Sorg[i];
        if (on(kPasteType)) {
            SorgToSorg(&src, &s, kSorgLamp | kSorgPhotometry);
            follow->rebuild = true;
        }
        if (on(kPasteStat)) s.on = src.on;
        if (on(kPasteManu)) s.manut = src.manut;
        if (on(kPasteShld)) {
            std::memcpy(s.Sleft, src.Sleft, sizeof s.Sleft);
            std::memcpy(s.Stop, src.Stop, sizeof s.Stop);
            std::memcpy(s.Srigh, src.Srigh, sizeof s.Srigh);
            std::memcpy(s.Sbot, src.Sbot, sizeof s.Sbot);
            std::memcpy(s.Sgrid, src.Sgrid, sizeof s.Sgrid);
        }
        if (on(kPasteSymf)) s.sym = src.sym;
        if (on(kPasteModl)) std::memcpy(s.f3Dname, src.f3Dname, sizeof s.f3Dname);
        if (on(kPasteStat) || on(kPasteManu) || on(kPasteShld) || on(kPasteSymf)) follow->visibility = true;
    });
    end();
}

void PasteObjt(OBJT src, PasteFollowUp *follow) {
    begin(follow);
    each(1, [&](int32_t i) {
        if (on(kPasteGrd0)) Face[i].grid0 = src.g0;
        if (on(kPasteGrd1)) Face[i].grid1 = src.g1;
    });
    pasteLayerAndColours(src.layer, src.cUP, ObjtCdnIsFactor(src) ? -1 : src.cDN, src.cDN, false, follow);
    const struct {
        int flag;
        float OBJT::*field;
    } sizes[] = {{kPasteLeng, &OBJT::sizeX}, {kPasteWidt, &OBJT::sizeY}, {kPasteHeig, &OBJT::sizeZ},
                 {kPasteAngl, &OBJT::Axy},   {kPasteRadx, &OBJT::Rx},    {kPasteRady, &OBJT::Ry},
                 {kPasteRadz, &OBJT::Rz},    {kPasteRadu, &OBJT::Rd}};
    each(4, [&](int32_t i) {
        OBJT &o = Objt[i];
        if (on(kPasteGrd0)) o.g0 = src.g0;
        if (on(kPasteGrd1)) o.g1 = src.g1;
        for (const auto &s : sizes)
            if (on(s.flag)) o.*s.field = src.*s.field;
        if (on(kPasteType)) o.type = src.type;
        if (on(kPasteUser)) o.user = src.user;
        if (on(kPasteModl)) std::memcpy(o.model, src.model, sizeof o.model);
        // After the type: the test sees the pasted type.
        if (on(kPasteAngi)) o.sizeZ = o.type == kObjtSphere ? src.sizeZ : src.Rz;
    });
    // Faces take the object's use code without its grid turn angle, and not the objects-only use 2.
    const int32_t use = ObjtUseCode(src);
    each(1, [&](int32_t i) {
        if (on(kPasteUser) && use != 2) Face[i].user = use;
    });
    bool reshaped = on(kPasteGrd0) || on(kPasteGrd1) || on(kPasteType) || on(kPasteAngi);
    for (const auto &s : sizes)
        reshaped = reshaped || on(s.flag);
    if (reshaped && ActiveCount(4) > 0) follow->rebuild = true;
    end();
}

namespace {

void pasteStroke(int32_t layer, int32_t col, int32_t thick, int32_t type, PasteFollowUp *follow) {
    begin(follow);
    // Lines and polylines take either colour flag; the others the palette index.
    pasteLayerAndColours(layer, col - 1, col - 1, col - 1, true, follow);
    const auto apply = [&](int32_t &t, int32_t &w) {
        if (on(kPasteThik)) w = thick;
        if (on(kPasteWire)) t = type;
    };
    each(6, [&](int32_t i) { apply(Lin_[i].type, Lin_[i].thick); });
    each(7, [&](int32_t i) { apply(Plin[i].type, Plin[i].thick); });
    end();
}

} // namespace

void PasteLine(LINE src, PasteFollowUp *follow) {
    pasteStroke(src.layer, src.col, src.thick, src.type, follow);
}

void PastePlin(PLIN src, PasteFollowUp *follow) {
    pasteStroke(src.layer, src.col, src.thick, src.type, follow);
}

bool PasteElement(const ClipElement &e, PasteFollowUp *follow) {
    std::vector<uint8_t> before;
    const bool kept = Undo_WriteSnapshot(&before) == noErr;
    const int32_t changed = Changed;
    switch (e.kind) {
    case 1:
        PasteFace(e.face, follow);
        break;
    case 2:
        PasteHole(e.hole, follow);
        break;
    case 3:
        PasteSorg(e.sorg, follow);
        break;
    case 4:
        PasteObjt(e.objt, follow);
        break;
    case 6:
        PasteLine(e.line, follow);
        break;
    case 7:
        PastePlin(e.plin, follow);
        break;
    default:
        return false;
    }
    if (follow->rebuild) {
        if (!rebuildSelection()) {
            if (kept) UndoRedo_Load(before);
            FileToSave(changed);
            follow->visibility = true;
            return false;
        }
        DeletePts();
        follow->visibility = true;
    }
    return true;
}

// ---- the dialog ----

int32_t PasteFormat_EventHandle(platform::WindowRef w, const platform::WindowEvent &e) {
    if (e.command != platform::kCommandOK) return platform::eventNotHandledErr;
    for (int k = 0; k < kPasteFlags; ++k)
        if (platform::controlExists(w, box(k))) PasteForm[k] = platform::controlValue(w, box(k)) != 0 ? 1 : 0;
    DlgQuit(w, 1);
    return noErr;
}

void PasteFormat() {
    DialogSpec dialog;
    dialog.windowName = "paste";
    dialog.remembered = &PasteFormatR;
    dialog.handler = PasteFormat_EventHandle;
    dialog.fill = [](platform::WindowRef w) {
        for (int k = 0; k < kPasteFlags; ++k)
            if (platform::controlExists(w, box(k))) platform::setControlValue(w, box(k), PasteForm[k]);
    };
    if (DlgRun(dialog) == 1) Paste();
}
