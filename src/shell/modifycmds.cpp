// The selection commands of the Elements and Modify menus (see modifycmds.h).
#include "shell/modifycmds.h"

#include "calc/resultgrids.h"
#include "dialogs/arraydlg.h"
#include "dialogs/offsetdlg.h"
#include "dialogs/transformdlg.h"
#include "elementi/drawtools.h"
#include "elementi/faceintersect.h"
#include "elementi/faces.h"
#include "elementi/grup.h"
#include "elementi/holes.h"
#include "elementi/join.h"
#include "elementi/lines.h"
#include "elementi/maincam.h"
#include "elementi/objects.h"
#include "elementi/plines.h"
#include "elementi/shapetools.h"
#include "elementi/sources.h"
#include "elementi/tooltrack.h"
#include "elementi/vertexedit.h"
#include "elementi/worldpoints.h"
#include "input/drawer.h"
#include "input/hittest.h"
#include "input/pointinput.h"
#include "input/regions.h"
#include "input/selection.h"
#include "input/visibility.h"
#include "persist/undo.h"
#include "platform/localized.h"
#include "platform/windows.h"
#include "shell/alerts.h"
#include "shell/commands.h"
#include "shell/menus.h"
#include "support/paths.h"
#include "support/prefs.h"
#include "view/view.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr int32_t kRefused = 0;
constexpr int32_t kViewChanged = -4;
// Object types a template never takes from an element: free forms.
constexpr int32_t kObjtTypeFree = 0;
constexpr int32_t kObjtTypeFreeMesh = 13;

int32_t n(int32_t kind) {
    return ActiveCount(kind);
}
// The guard of a command: when its condition holds, the results must go (a refusal ends it).
bool guardRefused(uint32_t code) {
    return CommandGuardHolds(code) && EraseVectors() == 2;
}
// The results must go whatever the selection.
bool resultsRefused() {
    return EraseVectors() == 2;
}

// The frame before an edit: locks off, results (when the guard holds) and the undo snapshot.
// False when the user kept the results.
bool beginEdit(uint32_t code) {
    XYZ_Lock(0);
    if (guardRefused(code)) return false;
    SaveUndoFile();
    return true;
}

// The frame after an edit.
void endEdit() {
    DeletePts();
    MaskLayerZone();
    FileToSave(1);
    DrawView(View, 1);
}

// The selection is exactly one hole and nothing else.
bool loneHole() {
    return n(kKindHole) == 1 && TotalSelected() == 1;
}

// The move's and the duplicate's view: without painted results.
void clearViewForMove() {
    Tool_ClearPaintedResults();
}

// A selected group and a selected element that it holds (a click on a member in group mode selects
// both): the transforms walk the element lists first and the groups last, so such an element
// would be transformed twice, once on its own and once with its group. While this lives, the
// elements that a selected group holds are out of their own lists and go with their group only.
// Afterwards each comes back at its place in its list when a selected group still holds it; after
// a copy that leaves the copied group selected instead of its source, the source's member stays
// out, so that nothing unseen stays selected.
class GroupMembersAside {
public:
    GroupMembersAside() {
        for (std::size_t k = 0; k < std::size(kKinds); ++k) {
            ActiveList &list = *ActiveListOf(kKinds[k]);
            std::vector<int32_t> kept;
            for (int32_t p = 1; p <= list[0]; ++p) {
                const int32_t i = list[static_cast<std::size_t>(p)];
                const bool held = heldBySelectedGroup(kKinds[k], i);
                wasHeld_[k].push_back(held);
                (held ? aside_[k] : kept).push_back(i);
            }
            if (!aside_[k].empty()) setList(list, kept);
        }
    }
    ~GroupMembersAside() {
        for (std::size_t k = 0; k < std::size(kKinds); ++k) {
            if (aside_[k].empty()) continue;
            ActiveList &list = *ActiveListOf(kKinds[k]);
            const std::vector<int32_t> now(list.begin() + 1, list.begin() + 1 + list[0]);
            std::vector<int32_t> merged;
            auto nextNow = now.begin();
            auto nextAside = aside_[k].cbegin();
            for (const bool held : wasHeld_[k]) {
                if (!held) {
                    if (nextNow != now.end()) merged.push_back(*nextNow++);
                } else if (heldBySelectedGroup(kKinds[k], *nextAside)) {
                    merged.push_back(*nextAside++);
                } else {
                    ++nextAside;
                }
            }
            merged.insert(merged.end(), nextNow, now.end());
            setList(list, merged);
        }
    }
    GroupMembersAside(const GroupMembersAside &) = delete;
    GroupMembersAside &operator=(const GroupMembersAside &) = delete;

private:
    static constexpr int32_t kKinds[] = {kKindFace, kKindSorg, kKindObjt, kKindLine, kKindPlin};
    static bool heldBySelectedGroup(int32_t kind, int32_t i) {
        for (int32_t k = 1; k <= n(kKindGrup); ++k)
            if (GrupContain(ActiveEntry(kKindGrup, k), kind, i) != 0) return true;
        return false;
    }
    static void setList(ActiveList &list, const std::vector<int32_t> &entries) {
        list.assign(1, static_cast<int32_t>(entries.size()));
        list.insert(list.end(), entries.begin(), entries.end());
    }
    std::vector<bool> wasHeld_[std::size(kKinds)];
    std::vector<int32_t> aside_[std::size(kKinds)];
};

// A transform dialog run with the members of the selected groups aside; its result.
int32_t withGroupMembersAside(int32_t (*dialog)()) {
    const GroupMembersAside aside;
    return dialog();
}

// A dialog that transforms the selection; the tail follows a non-zero result.
int32_t transformDialog(uint32_t code, int32_t (*dialog)()) {
    if (!beginEdit(code)) return kRefused;
    if (withGroupMembersAside(dialog) != 0) endEdit();
    return kCommandNotHandled;
}

} // namespace

int32_t Cmd_Move() {
    if (!beginEdit(platform::fourCharCode("MMOV"))) return kRefused;
    clearViewForMove();
    if (loneHole()) {
        (void)MoveHole(actH[1]);
        endEdit();
        return kCommandNotHandled;
    }
    int32_t from = 0, to = 0;
    Point3D v;
    if (DoMove(&from, &to, &v, 20) == 0) return kRefused;
    {
        const GroupMembersAside aside;
        for (int32_t k = 1; k <= n(kKindFace); ++k)
            (void)MoveFace(ActiveEntry(kKindFace, k), v);
        for (int32_t k = 1; k <= n(kKindSorg); ++k)
            (void)MoveSorg(ActiveEntry(kKindSorg, k), &v);
        for (int32_t k = 1; k <= n(kKindObjt); ++k)
            (void)MoveObjt(ActiveEntry(kKindObjt, k), &v);
        for (int32_t k = 1; k <= n(kKindLine); ++k)
            (void)MoveLine(ActiveEntry(kKindLine, k), &v);
        for (int32_t k = 1; k <= n(kKindPlin); ++k)
            (void)MovePlin(ActiveEntry(kKindPlin, k), &v);
        for (int32_t k = 1; k <= n(kKindCamr); ++k)
            (void)MoveCamr(ActiveEntry(kKindCamr, k), &v);
        for (int32_t k = 1; k <= n(kKindGrup); ++k)
            (void)MoveGrup(ActiveEntry(kKindGrup, k), &v);
    }
    endEdit();
    return kCommandNotHandled;
}

int32_t Cmd_Duplicate() {
    if (!beginEdit(platform::fourCharCode("MDPL"))) return kRefused;
    if (loneHole()) {
        (void)DuplicateHole(actH[1]);
        endEdit();
        return kCommandNotHandled;
    }
    clearViewForMove();
    int32_t from = 0, to = 0;
    Point3D v;
    if (DoMove(&from, &to, &v, 19) == 0) return kRefused;
    {
        const GroupMembersAside aside;
        // The copies take their sources' places in the selection; a refused copy leaves its source
        // selected.
        const auto copyAll = [](int32_t kind, const int32_t &count, auto duplicate) {
            for (int32_t k = 1; k <= n(kind); ++k) {
                const int32_t before = count;
                duplicate(ActiveEntry(kind, k));
                if (count > before) SetActiveEntry(kind, k, count);
            }
        };
        copyAll(kKindFace, NFace, [&v](int32_t i) { (void)DuplicateFace(i, v); });
        copyAll(kKindSorg, NSorg, [&v](int32_t i) { (void)DuplicateSorg(i, &v); });
        copyAll(kKindObjt, NObjt, [&v](int32_t i) { (void)DuplicateObjt(i, &v); });
        copyAll(kKindLine, NLin_, [&v](int32_t i) { (void)DuplicateLine(i, &v); });
        copyAll(kKindPlin, NPlin, [&v](int32_t i) { (void)DuplicatePlin(i, &v); });
        copyAll(kKindGrup, NGrup, [&v](int32_t i) { (void)DuplicateGrup(i, &v); });
    }
    endEdit();
    return kCommandNotHandled;
}

int32_t Cmd_Rotate() {
    return transformDialog(platform::fourCharCode("MROT"), RotateDlg);
}

int32_t Cmd_Mirror() {
    return transformDialog(platform::fourCharCode("MMIR"), MirrorDlg);
}

int32_t Cmd_Scale() {
    if (!beginEdit(platform::fourCharCode("MSCA"))) return kRefused;
    if (loneHole()) {
        (void)ScaleHole(); // a hole keeps its size
        return kCommandNotHandled;
    }
    if (withGroupMembersAside(ScaleDlg) != 0) endEdit();
    return kCommandNotHandled;
}

int32_t Cmd_ArrayPolar() {
    return transformDialog(platform::fourCharCode("MMPL"), ArrayPolarDlg);
}

int32_t Cmd_ArrayRect() {
    return transformDialog(platform::fourCharCode("MMRT"), ArrayRectDlg);
}

int32_t Cmd_Offset() {
    if (n(kKindPlin) > 0)
        (void)OffsetPlin(actP[1]);
    else if (n(kKindLine) > 0)
        (void)OffsetLine(actL[1]);
    else if (n(kKindFace) + n(kKindHole) > 0)
        (void)OffsetDlg();
    return kCommandNotHandled;
}

int32_t Cmd_Extrude() {
    XYZ_Lock(0);
    if (resultsRefused()) return kRefused;
    SaveUndoFile();
    // Faces, lines, polylines and holes, each list from its last entry; the first element that
    // cannot be extruded stops the command, and the user is told which one it was.
    const struct {
        int32_t kind;
        int32_t (*extrude)(int32_t);
        int32_t done;
        const char *name;
    } kinds[] = {{kKindFace, ExtrudeFace, kFaceOpDone, "ExtrudeKindFace"},
                 {kKindLine, ExtrudeLine, kTransformDone, "ExtrudeKindLine"},
                 {kKindPlin, ExtrudePlin, kTransformDone, "ExtrudeKindPlin"},
                 {kKindHole, ExtrudeHole, kFaceOpDone, "ExtrudeKindHole"}};
    bool stopped = false;
    for (const auto &kind : kinds) {
        for (int32_t k = n(kind.kind); k >= 1 && !stopped; --k) {
            const int32_t i = ActiveEntry(kind.kind, k);
            const int alerts = AlertCount();
            if (kind.extrude(i) == kind.done) continue;
            stopped = true;
            // The element's own refusal may have said why already.
            if (AlertCount() == alerts)
                NoteAlertKeyParams("ExtrudeStopped",
                                   {platform::localizedString(kind.name), std::to_string(i)});
        }
        if (stopped) break;
    }
    endEdit();
    MakeRgns();
    return kTransformDone;
}

int32_t Cmd_Explode() {
    if (guardRefused(platform::fourCharCode("MXPL"))) return kRefused;
    XYZ_Lock(0);
    SaveUndoFile();
    // The pieces of what is exploded become the selection of their kind.
    const auto selectNew = [](int32_t kind, int32_t firstNew, int32_t count) {
        const int32_t made = std::max(0, count - firstNew);
        if (ResizeActiveH(kind, made) != 0) return;
        for (int32_t k = 1; k <= made; ++k)
            SetActiveEntry(kind, k, firstNew + k);
    };
    const int32_t lines = NLin_;
    for (int32_t k = n(kKindPlin); k >= 1; --k) {
        (void)ExplodePlin(ActiveEntry(kKindPlin, k));
        ResizeActiveH(kKindPlin, k - 1);
    }
    selectNew(kKindLine, lines, NLin_);
    const int32_t plines = NPlin;
    for (int32_t k = n(kKindFace); k >= 1; --k) {
        (void)ExplodeFace(ActiveEntry(kKindFace, k));
        ResizeActiveH(kKindFace, k - 1);
    }
    selectNew(kKindPlin, plines, NPlin);
    endEdit();
    return kCommandNotHandled;
}

int32_t Cmd_Join() {
    SaveUndoFile();
    if (n(kKindFace) == 2)
        (void)FaceToHole(actF[1], actF[2]);
    else
        while (Join() != 0) {
        }
    DeletePts();
    MaskLayerZone();
    FileToSave(1);
    MakeRgns();
    DrawView(View, 1);
    return kCommandNotHandled;
}

int32_t Cmd_Trim() {
    XYZ_Lock(0);
    SaveUndoFile();
    if (n(kKindLine) == 1 && TotalSelected() == 1) {
        (void)IntersectLine2Line(actL[1]);
    } else if (n(kKindObjt) == 1 && n(kKindFace) >= 1) {
        if (resultsRefused()) return kRefused;
        for (int32_t k = 1; k <= n(kKindFace); ++k)
            (void)IntersectFace2Objt(ActiveEntry(kKindFace, k), actO[1]);
        DeletePts();
        DrawView(View, 1);
    } else if (n(kKindFace) == 1 && TotalSelected() == 1) {
        (void)IntersectLine2Face(actF[1]);
    }
    FileToSave(1);
    return kCommandNotHandled;
}

int32_t Cmd_Reshape() {
    // The first kind selected of faces, holes, luminaires, lines and polylines decides; the
    // results go (with the user's consent) unless a line or polyline is selected.
    if (n(kKindFace) + n(kKindHole) + n(kKindSorg) + n(kKindLine) + n(kKindPlin) == 0)
        return kCommandNotHandled;
    if (!beginEdit(platform::fourCharCode("MRSH"))) return kRefused;
    if (n(kKindFace) > 0)
        (void)ReshapeFace(actF[1]);
    else if (n(kKindHole) > 0)
        (void)ReshapeHole(actH[1]);
    else if (n(kKindSorg) > 0)
        (void)ReshapeSorg(actS[1]);
    else if (n(kKindLine) > 0)
        (void)ReshapeLine(actL[1]);
    else
        (void)ReshapePlin(actP[1]);
    FileToSave(1);
    return kCommandNotHandled;
}

int32_t Cmd_Stretch() {
    // The first selected polyline is the outline; the stretch writes its own undo snapshot.
    if (n(kKindPlin) == 0) return kCommandNotHandled;
    if (guardRefused(platform::fourCharCode("MSCH"))) return kRefused;
    (void)StretchRgn(Plin[actP[1]].vertices);
    return kCommandNotHandled;
}

int32_t Cmd_Group() {
    if (AddGrup2List() != 0) return kCommandNotHandled;
    const int32_t g = NGrup;
    SelectRgn(0, 0);
    for (const int32_t kind : {kKindFace, kKindSorg, kKindObjt, kKindLine, kKindPlin, kKindCamr}) {
        for (int32_t k = 1; k <= n(kind); ++k)
            (void)AddElement2Grup(g, kind, ActiveEntry(kind, k));
        ResizeActiveH(kind, 0);
    }
    if (ResizeActiveH(kKindGrup, 1) == 0) actG[1] = g;
    MakeRgns();
    SelectRgn(kKindGrup, g);
    FileToSave(1);
    SetMenus();
    return kCommandNotHandled;
}

int32_t Cmd_Ungroup() {
    SelectRgn(0, 0);
    // The last entry comes off the list before its group is dissolved, so the entries left keep
    // naming the groups the user selected.
    while (n(kKindGrup) > 0) {
        const int32_t g = ActiveEntry(kKindGrup, n(kKindGrup));
        ResizeActiveH(kKindGrup, n(kKindGrup) - 1);
        (void)ExplodeGrup(g);
    }
    ResizeActiveH(kKindGrup, 0);
    FileToSave(1);
    SetMenus();
    return kCommandNotHandled;
}

int32_t Cmd_MakeDefault() {
    if (n(kKindFace) > 0) {
        FaceToFace(&Face[actF[1]], &Face[0], 1);
        Update4Layer(Face[0].layer);
    } else if (n(kKindHole) > 0) {
        HoleToHole(&Hole[actH[1]], &Hole[0], 1);
    } else if (n(kKindObjt) > 0) {
        const int32_t keptType = Objt[0].type;
        ObjtToObjt(&Objt[actO[1]], &Objt[0], 1);
        if (Objt[0].type == kObjtTypeFree || Objt[0].type == kObjtTypeFreeMesh) Objt[0].type = keptType;
        Update4Layer(Objt[0].layer);
    } else if (n(kKindSorg) > 0) {
        const SORG &s = Sorg[actS[1]];
        SorgToSorg(&s, &Sorg[0], kSorgAll);
        Update4Layer(Sorg[0].layer);
        // The catalogue name as a path with '/' (the luminaire's own record keeps its text).
        char name[sizeof s.CATname];
        std::memcpy(name, s.CATname, sizeof name);
        name[sizeof name - 1] = '\0';
        CPath_ColumnToSlash(name);
        (void)SetPrefString("F_sgnam", name);
    } else if (n(kKindLine) > 0) {
        LineToLine(&Lin_[actL[1]], &Lin_[0], 1);
        Update4Layer(Lin_[0].layer);
    } else if (n(kKindPlin) > 0) {
        PlinToPlin(&Plin[actP[1]], &Plin[0]);
        Update4Layer(Plin[0].layer);
    }
    return kCommandNotHandled;
}
