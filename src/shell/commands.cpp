// The command dispatcher: the generated ranges, the commands carried out today, and the answer
// of the others.
#include "shell/commands.h"

#include "calc/callight.h"
#include "calc/photocalc.h"
#include "calc/pollution.h"
#include "calc/resultgrids.h"
#include "calc/sitedlg.h"
#include "catalogue/sorgmgr.h"
#include "dialogs/cameradlg.h"
#include "dialogs/facedlg.h"
#include "dialogs/griddlg.h"
#include "dialogs/holedlg.h"
#include "dialogs/layerdlg.h"
#include "dialogs/linedlg.h"
#include "dialogs/extrudedlg.h"
#include "dialogs/objectdlg.h"
#include "dialogs/offsetdlg.h"
#include "dialogs/polydlg.h"
#include "dialogs/prefsdlg.h"
#include "dialogs/sorgdlg.h"
#include "dialogs/viewsdlg.h"
#include "elementi/drawtools.h"
#include "dialogs/ucsdlg.h"
#include "elementi/faces.h"
#include "elementi/grup.h"
#include "elementi/holes.h"
#include "elementi/maincam.h"
#include "elementi/lines.h"
#include "elementi/objects.h"
#include "elementi/plines.h"
#include "elementi/shapetools.h"
#include "elementi/sources.h"
#include "elementi/tables.h"
#include "elementi/worldpoints.h"
#include "exchange/exportdispatch.h"
#include "exchange/importdispatch.h"
#include "fGraf3D/3d.h"
#include "glview/glparams.h"
#include "glview/glwindow.h"
#include "input/drawer.h"
#include "input/gridres.h"
#include "input/selection.h"
#include "input/ucs.h"
#include "input/ucscommands.h"
#include "input/layerchange.h"
#include "input/visibility.h"
#include "persist/projectfile.h"
#include "persist/undo.h"
#include "platform/application.h"
#include "platform/menubar.h"
#include "platform/windows.h"
#include "results/displaydlg.h"
#include "results/glaredlg.h"
#include "results/probe.h"
#include "results/resultpicture.h"
#include "shell/about.h"
#include "shell/alerts.h"
#include "shell/clipboard.h"
#include "shell/clipboardpict.h"
#include "shell/appinfo.h"
#include "shell/document.h"
#include "shell/eventpump.h"
#include "shell/globals.h"
#include "shell/layers.h"
#include "shell/mainwindow.h"
#include "shell/menus.h"
#include "shell/modifycmds.h"
#include "shell/navdialogs.h"
#include "shell/pasteprops.h"
#include "shell/print.h"
#include "shell/quit.h"
#include "shell/selfilter.h"
#include "shell/update.h"
#include "support/keys.h"
#include "support/paths.h"
#include "support/prefs.h"
#include "support/recentitems.h"
#include "support/unicode.h"
#include "tunnel/tunneldlg.h"
#include "view/grid.h"
#include "view/navigation.h"
#include "view/view.h"
#include "view/viewexport.h"
#include "view/viewsettings.h"
#include "wizards/areadlg.h"
#include "wizards/ciedlg.h"
#include "wizards/roaddlg.h"
#include "wizards/roomdlg.h"

#include <cmath>
#include <filesystem>
#include <string>

namespace {

constexpr int32_t kHandled = 0;
constexpr int32_t kSelectionChanged = -6;
constexpr int32_t kViewChanged = -4;

// Selection counts by element kind (1 faces ... 9 cameras; 5 the reserved kind, always empty).
int32_t n(int32_t kind) {
    return ActiveCount(kind);
}

bool optionHeld() {
    KeyMap keys{};
    GetKeys(keys);
    return KeyControl(keys, kKeyMaskOption) != 0;
}

// The redraw that ends every command that changes what is shown; it re-enables the menus.
void redraw() {
    DrawView(View, 1);
}

// The tail of an edit: visibility from the layers, the document changed, the redraw.
void visibilityChangedRedraw() {
    MaskLayerZone();
    FileToSave(1);
    redraw();
}

// A project merged from the Projects menu ends as one merged through File > Import: the selection
// emptied, points no element uses removed, the project marked changed (so that Save, Undo and the
// question at Quit take the merged model) and the view redrawn.
void mergeProject(const std::string &path) {
    if (DoOpenMerge(path) == 0) ImportFinish();
}

// ---- the generated ranges ----

int32_t modelFile(int32_t id) {
    const int32_t menu = platform::submenuOfCommand(FourCharCode("SIMP"));
    const std::string name = platform::menuItemText(menu, id);
    if (menu == 0 || name.empty() || ModelsFolder().empty()) return kCommandNotHandled;
    const std::string path = ModelsFolder() + "/" + Utf8ToMacRoman(name);
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) mergeProject(path);
    return kCommandNotHandled;
}

int32_t moveToLayer(int32_t layer) {
    const bool selection = n(1) + n(3) + n(4) + n(5) + n(6) + n(7) + n(8) + n(9) > 0; // holes do not count
    if (selection) {
        // Faces, luminaires and objects moved to a hidden layer leave the calculation: results
        // computed with them go, as after any edit.
        if (!LayerBitSet(layer) && n(1) + n(3) + n(4) > 0 && EraseVectors() == 2) return kHandled;
        SaveUndoFile();
        for (int32_t i = 1; i <= n(1); ++i)
            Face[actF[static_cast<std::size_t>(i)]].layer = layer;
        for (int32_t i = 1; i <= n(3); ++i)
            Sorg[actS[static_cast<std::size_t>(i)]].layer = layer;
        for (int32_t i = 1; i <= n(4); ++i)
            Objt[actO[static_cast<std::size_t>(i)]].layer = layer;
        for (int32_t i = 1; i <= n(6); ++i)
            Lin_[actL[static_cast<std::size_t>(i)]].layer = layer;
        for (int32_t i = 1; i <= n(7); ++i)
            Plin[actP[static_cast<std::size_t>(i)]].layer = layer;
        // Elements moved to a hidden layer have just become invisible: they leave the selection.
        if (!LayerBitSet(layer))
            for (int32_t kind = 1; kind <= 7; ++kind)
                ResizeActiveH(kind, 0);
    } else {
        // Making a hidden layer the active one shows it.
        if (!LayerBitSet(layer) && !DiscardResultsForLayerChange(layer)) return kHandled;
        Update4Layer(layer);
    }
    visibilityChangedRedraw();
    return kCommandNotHandled;
}

int32_t showOrHideLayer(int32_t layer) {
    if (layer == ALyer)
        SysBeep(); // the active layer stays visible
    else if (!DiscardResultsForLayerChange(layer))
        return kHandled; // the user keeps the results: the layer stays as it is
    else
        SetLayerBit(layer, !LayerBitSet(layer));
    visibilityChangedRedraw();
    return kCommandNotHandled;
}

// The section slider placed from the near plane.
void placeSectionSlider() {
    const float span = SezMax - SezMin;
    if (!(span > 0) || !std::isfinite(ClipNear)) return; // no depth range: the slider stays
    const double share = static_cast<double>(SezMax - ClipNear) / static_cast<double>(span);
    const double value = Sscr.minimum + std::trunc(share * (Sscr.maximum - Sscr.minimum));
    Sscr.value = static_cast<int32_t>(
        std::clamp(value, static_cast<double>(Sscr.minimum), static_cast<double>(Sscr.maximum)));
}

int32_t savedView(int32_t view) {
    Port3D &saved = ViewSet[view];
    const bool store = view >= 6 && optionHeld();
    // The plan drawing has its own fixed orientation: a view recalled there is shown in the 3D
    // view, whose port is taken up again (the plan's is kept for when the plan comes back).
    if (!store && (View & kViewPlan) != 0 && (View & kViewResult) == 0) {
        thePort3D0 = thePort3D;
        thePort3D = thePort3D3;
        View &= ~kViewPlan;
    }
    if (view < 6) {
        // A standard view gives its orientation; the eye and the perspective then frame the
        // model from that side (the eye and zoom of another orientation could stand inside the
        // model or look past it).
        thePort3D.sys = saved.sys;
        FitViewToModel(&thePort3D);
    } else if (store) {
        saved.sys = thePort3D.sys;
        saved.eyeIN = thePort3D.eyeIN;
        saved.eye = thePort3D.eye;
        saved.zoom = thePort3D.zoom;
        saved.near = thePort3D.near;
        SaveUndoFile();
        FileToSave(1);
    } else {
        thePort3D.sys = saved.sys;
        thePort3D.eyeIN = saved.eyeIN;
        thePort3D.eye = saved.eye;
        thePort3D.zoom = saved.zoom;
        thePort3D.near = saved.near;
        ClipNear = thePort3D.near;
        PrepareView();
    }
    placeSectionSlider();
    if (const int32_t menu = platform::submenuOfCommand(FourCharCode("VSVW")); menu != 0) {
        for (int32_t item = 3; item <= NView + 2; ++item)
            platform::checkMenuItem(menu, item, false);
        platform::checkMenuItem(menu, view + 3, true);
    }
    redraw();
    return kCommandNotHandled;
}

int32_t paletteColour(int32_t colour) {
    const bool coloured = n(1) + n(3) + n(4) + n(5) + n(6) + n(7) + n(8) + n(9) > 0; // holes do not count
    if (!coloured) {
        BckgColor = colour;
        redraw();
        return kHandled;
    }
    if (n(1) + n(4) + n(5) + n(8) + n(9) > 0 && EraseVectors() == 2) return kHandled;
    SaveUndoFile();
    for (int32_t i = 1; i <= n(1); ++i) {
        FACE &f = Face[actF[static_cast<std::size_t>(i)]];
        f.colDN = colour;
        f.colUP = f.colDN;
    }
    for (int32_t i = 1; i <= n(3); ++i)
        Sorg[actS[static_cast<std::size_t>(i)]].Bc1 = colour;
    for (int32_t i = 1; i <= n(4); ++i) {
        OBJT &o = Objt[actO[static_cast<std::size_t>(i)]];
        o.cDN = colour;
        o.cUP = colour;
    }
    // Lines and polylines hold the palette index + 1.
    for (int32_t i = 1; i <= n(6); ++i)
        Lin_[actL[static_cast<std::size_t>(i)]].col = colour + 1;
    for (int32_t i = 1; i <= n(7); ++i)
        Plin[actP[static_cast<std::size_t>(i)]].col = colour + 1;
    FileToSave(1);
    redraw();
    return kCommandNotHandled;
}

// ---- four-character commands ----

int32_t undo() {
    if (CommandGuardHolds(FourCharCode("undo")) && EraseVectors() == 2) return kHandled;
    if (UndoRedo() == 0) return kCommandNotHandled;
    EnableCommand(FourCharCode("undo"), false);
    EnableCommand(FourCharCode("redo"), true);
    redraw();
    return kSelectionChanged;
}

int32_t redo() {
    // Results belong to the model they were computed on: like undo, redo first discards them (No
    // keeps them and abandons the redo), or they would stay on the model the swap brings back.
    if (CommandGuardHolds(FourCharCode("redo")) && EraseVectors() == 2) return kHandled;
    if (UndoRedo() == 0) return kCommandNotHandled;
    EnableCommand(FourCharCode("undo"), true);
    EnableCommand(FourCharCode("redo"), false);
    redraw();
    return kCommandNotHandled;
}

// The copy commands: the axis locks released, then the copy of the given kind.
template <int32_t Kind> int32_t copyCommand() {
    XYZ_Lock(0);
    Copy(nullptr, Kind);
    return kCommandNotHandled;
}

// 'VPST': the copied view port with its near plane, section slider, redraw and window size.
int32_t pastePort() {
    if (!ClipboardPastePort()) return kCommandNotHandled;
    ClipNear = thePort3D.near;
    placeSectionSlider();
    redraw();
    const Rect &r = thePort3D.vRect;
    GrowMainWindow(r.bottom - r.top + 15, r.right - r.left + 15 + LeftEdge);
    return kCommandNotHandled;
}

// Deletes the selection: each list from its last entry to its first, holes before faces (a face
// takes its holes with it), groups last with all their members.
int32_t deleteSelection() {
    XYZ_Lock(0); // an edit releases the axis locks first
    if (CommandGuardHolds(FourCharCode("MKIL")) && EraseVectors() == 2) return kHandled;
    SaveUndoFile();
    const std::pair<int32_t, void (*)(int32_t)> kinds[] = {{2, KillHole}, {1, KillFace}, {3, KillSorg},
                                                           {4, KillObjt}, {6, KillLine}, {7, KillPlin},
                                                           {9, KillCamr}};
    for (const auto &[kind, kill] : kinds) {
        ActiveList &list = *ActiveListOf(kind);
        for (int32_t count = n(kind); count > 0; --count) {
            kill(list[static_cast<std::size_t>(count)]);
            ResizeActiveH(kind, count - 1);
        }
    }
    for (int32_t count = n(8); count > 0; --count) {
        KillGrup(actG[static_cast<std::size_t>(count)]);
        ResizeActiveH(8, count - 1);
    }
    DeletePts();
    visibilityChangedRedraw();
    return kViewChanged;
}

// Project clean-up: unreferenced points go, faces whose points left their plane are offered for
// repair, the mini-faces' owners are renumbered, and the view is shown again from its picture.
int32_t cleanUpProject() {
    DeletePts();
    CheckElementsUCS();
    AdjustMiniIndex();
    UpdateMainWindow();
    (void)AskMemory();
    return kCommandNotHandled;
}

// Quit: with unsaved changes the question comes first; Cancel, or a save that did not complete,
// keeps the program running.
int32_t quit() {
    return DoEnd() == noErr ? kCommandNotHandled : kHandled;
}

// The drawing scale a fixed-scale command spells with its four digits ('0010' .. '1000'); 0 for
// any other command.
float fixedScale(uint32_t command) {
    for (const char *code : {"0010", "0015", "0020", "0025", "0030", "0040", "0050", "0075", "0100", "0150",
                             "0200", "0250", "0300", "0400", "0500", "0750", "1000"})
        if (command == FourCharCodeOf(code))
            return static_cast<float>((code[0] - '0') * 1000 + (code[1] - '0') * 100 + (code[2] - '0') * 10 +
                                      (code[3] - '0'));
    return 0;
}

using CommandFn = int32_t (*)();

// An element dialog opened by a command.
template <int32_t (*Dialog)()> int32_t elementDialog() {
    Dialog();
    return kCommandNotHandled;
}

// A quarter turn of the UCS about axis 0 X, 1 Y, 2 Z; a face or object selected first asks to
// discard the results.
template <int32_t Axis> int32_t ucsQuarterTurn() {
    static constexpr const char *kCodes[] = {"CR_X", "CR_Y", "CR_Z"};
    if (CommandGuardHolds(FourCharCodeOf(kCodes[Axis])) && EraseVectors() == 2) return kHandled;
    UcsQuarterTurn(Axis);
    return kCommandNotHandled;
}

struct CommandCase {
    uint32_t code;
    CommandFn run;
};

const CommandCase kCommands[] = {
    {FourCharCode("undo"), undo},
    {FourCharCode("redo"), redo},
    {FourCharCode("save"),
     [] {
         Document_SaveCommand();
         return kCommandNotHandled;
     }},
    // Projects > Merge Model > Other Project…: any project file merged into the model.
    {FourCharCode("SIMO"),
     [] {
         std::string path;
         MakeModelsFolder();
         if (NavMergeProject(ModelsFolder(), &path) == 1) mergeProject(path);
         return kCommandNotHandled;
     }},
    {FourCharCode("svas"),
     [] {
         NavSaveAs();
         return kCommandNotHandled;
     }},
    {FourCharCode("new "),
     [] {
         New(1);
         return kCommandNotHandled;
     }},
    {FourCharCode("open"),
     [] {
         Document_OpenCommand();
         return kCommandNotHandled;
     }},
    {FourCharCode("RecC"),
     [] {
         RecentItems_Clear(kRecentDocs);
         RecentItems_PopulateMenu(FourCharCode("RecD"), kRecentDocs, FourCharCode("RecD"));
         return kCommandNotHandled;
     }},
    // View navigation: the menu's zoom commands and the space palette's buttons, one step each.
    {FourCharCode("VZIN"), [] { return DoZoom(1 + DeltaZoom); }},
    {FourCharCode("VZOU"), [] { return DoZoom(1 - DeltaZoom); }},
    {FourCharCode("fzin"), [] { return DoZoom(1 + DeltaZoom); }},
    {FourCharCode("fzou"), [] { return DoZoom(1 - DeltaZoom); }},
    {FourCharCode("fcen"), DoCenter},
    {FourCharCode("VZWN"), DoZoomWindow},
    {FourCharCode("fzwn"), DoZoomWindow},
    {FourCharCode("fein"), [] { return DoEye(Delta_Eye); }},
    {FourCharCode("feou"), [] { return DoEye(-Delta_Eye); }},
    {FourCharCode("fxrr"), [] { return DoRot(1, Delta_Rot); }},
    {FourCharCode("fxrl"), [] { return DoRot(1, -Delta_Rot); }},
    {FourCharCode("fyrr"), [] { return DoRot(2, Delta_Rot); }},
    {FourCharCode("fyrl"), [] { return DoRot(2, -Delta_Rot); }},
    {FourCharCode("fzrl"), [] { return DoRot(3, Delta_Rot); }},
    {FourCharCode("fzrr"), [] { return DoRot(3, -Delta_Rot); }},
    {FourCharCode("page"),
     [] {
         DoPageSetup();
         return kCommandNotHandled;
     }},
    {FourCharCode("prnt"),
     [] {
         PrintStuff();
         return kCommandNotHandled;
     }},
    {FourCharCode("abou"),
     [] {
         AboutDlg();
         return kCommandNotHandled;
     }},
    {FourCharCode("help"),
     [] {
         ShowHelpBook();
         return kCommandNotHandled;
     }},
    {FourCharCode("updt"),
     [] {
         char address[kPrefValueSize] = "";
         (void)GetPrefString("G_vechk", address);
         URLcheck(address, VERSION);
         return kCommandNotHandled;
     }},
    {FourCharCode("rvrt"),
     [] {
         Document_Revert();
         return kCommandNotHandled;
     }},
    {FourCharCode("quit"), quit},
    {FourCharCode("ICAL"),
     [] {
         CalLight();
         return kCommandNotHandled;
     }},
    {FourCharCode("IPOL"),
     [] {
         CalPollution();
         return kCommandNotHandled;
     }},
    // The optic simulation: trace the rays, rebuild the photometry from them, show the rays.
    {FourCharCode("IPHA"),
     [] {
         PhotoCalc_Start();
         return kCommandNotHandled;
     }},
    {FourCharCode("IPHS"),
     [] {
         PhotoCalc_Fill();
         return kCommandNotHandled;
     }},
    {FourCharCode("IPHV"),
     [] {
         PhotoCalc_ViewRay();
         return kCommandNotHandled;
     }},
    {FourCharCode("IGLR"),
     [] {
         GlareDlg();
         return kCommandNotHandled;
     }},
    {FourCharCode("IRSU"), [] { return ResultCommand() != 0 ? kHandled : kCommandNotHandled; }},
    {FourCharCode("ISET"),
     [] {
         IResultDlg();
         return kHandled; // whatever the user did in the dialog
     }},
    {FourCharCode("ISDE"),
     [] {
         View ^= 0x10; // the plan seen from the other side
         // The result view turned over shows the surface mirrored: it is framed again, so that
         // the surface and its ruler (now on its right) stand in the view as on the other side.
         if (View & kViewResult) FrameResultPort();
         redraw();
         return kCommandNotHandled;
     }},
    {FourCharCode("OHRS"),
     [] {
         ChangeGridResolution(optionHeld() ? 0 : 1);
         return kHandled;
     }},
    {FourCharCode("OCTY"),
     [] {
         CityDlg();
         return kCommandNotHandled;
     }},
    // The user coordinate system.
    {FourCharCode("CGLB"),
     [] {
         DoUCS(0);
         redraw();
         return kUcsChanged;
     }},
    {FourCharCode("CLOC"),
     [] {
         DoUCS(1);
         redraw();
         return kUcsChanged;
     }},
    {FourCharCode("CFLY"), DoUCSFly},
    {FourCharCode("CMOD"),
     [] {
         UcsDlg();
         return kCommandNotHandled;
     }},
    {FourCharCode("C3PT"),
     [] {
         if (CommandGuardHolds(FourCharCode("C3PT")) && EraseVectors() == 2) return kHandled;
         UcsDlg_Move();
         return kCommandNotHandled;
     }},
    {FourCharCode("CR_X"), ucsQuarterTurn<0>},
    {FourCharCode("CR_Y"), ucsQuarterTurn<1>},
    {FourCharCode("CR_Z"), ucsQuarterTurn<2>},
    {FourCharCode("CORI"),
     [] {
         MoveModelOrigin();
         return kCommandNotHandled;
     }},
    {FourCharCode("OGRD"), DoSnap2Grid},
    {FourCharCode("OSNP"), DoSnap2Objects},
    {FourCharCode("OGRP"), DoGrup},
    {FourCharCode("VRGN"),
     [] {
         redraw();
         return kCommandNotHandled;
     }},
    {FourCharCode("VBAW"),
     [] {
         BWdrawing = -BWdrawing;
         redraw();
         return kCommandNotHandled;
     }},
    // The result patches in the 3D view, the plan drawing, and the settings dialogs.
    {FourCharCode("VFAC"),
     [] {
         constexpr int32_t both = kViewPaintedResults | kViewOutlined;
         View = (View & both) == both ? View & ~both : View | both;
         redraw();
         return kCommandNotHandled;
     }},
    {FourCharCode("VHSR"),
     [] {
         View ^= kViewPaintedResults;
         redraw();
         return kCommandNotHandled;
     }},
    {FourCharCode("VHLN"),
     [] {
         View ^= kViewOutlined;
         redraw();
         return kCommandNotHandled;
     }},
    {FourCharCode("VPSR"),
     [] {
         IndexSorg(); // the plan numbers the luminaire models
         DrawView(View ^ kViewPlan, 1);
         return kCommandNotHandled;
     }},
    {FourCharCode("VSST"),
     [] {
         ViewDlg();
         return kCommandNotHandled;
     }},
    {FourCharCode("LDLG"),
     [] {
         LayerDlg();
         return kCommandNotHandled;
     }},
    {FourCharCode("OSGR"),
     [] {
         GridDlg();
         return kCommandNotHandled;
     }},
    {FourCharCode("OSCD"),
     [] {
         GScaleDlg();
         return kCommandNotHandled;
     }},
    {FourCharCode("OPRF"),
     [] {
         PrefDlg();
         return kCommandNotHandled;
     }},
    {FourCharCode("OCPR"), cleanUpProject},
    {FourCharCode("IMPR"),
     [] {
         Import();
         return kCommandNotHandled;
     }},
    {FourCharCode("EXPO"),
     [] {
         IndexSorg();
         Export();
         return kCommandNotHandled;
     }},
    {FourCharCode("VRND"),
     [] {
         OPGL_start();
         return kCommandNotHandled;
     }},
    {FourCharCode("VRNR"),
     [] {
         OPGL_settings();
         return kCommandNotHandled;
     }},
    {FourCharCode("MSEL"), [] { return kSelectionChanged; }},
    {FourCharCode("MSES"),
     [] {
         FilterSelection();
         return kSelectionChanged;
     }},
    // The clipboard: copies of the selection or the view, paste of properties, the view settings.
    {FourCharCode("COPT"), copyCommand<kCopyText>},
    {FourCharCode("COPP"), copyCommand<kCopyPicture>},
    {FourCharCode("COPF"), copyCommand<kCopyPdf>},
    {FourCharCode("COPB"),
     [] {
         CopyViewBitmap();
         return kCommandNotHandled;
     }},
    {FourCharCode("PSTE"),
     [] {
         Paste();
         return kCommandNotHandled;
     }},
    {FourCharCode("PSTF"),
     [] {
         PasteFormat();
         return kCommandNotHandled;
     }},
    {FourCharCode("VCPY"),
     [] {
         ClipboardCopyPort();
         SetMenus();
         return kCommandNotHandled;
     }},
    {FourCharCode("VPST"), pastePort},
    {FourCharCode("MKIL"), deleteSelection},
    // Creation tools and the selection commands of the Elements and Modify menus.
    {FourCharCode("ELIN"), [] { return NewLine(), kCommandNotHandled; }},
    {FourCharCode("EPLN"), [] { return NewPlin(), kCommandNotHandled; }},
    {FourCharCode("EPOL"), [] { return NewArc_(), kCommandNotHandled; }},
    {FourCharCode("ECAM"), [] { return NewCamr(), kCommandNotHandled; }},
    {FourCharCode("ESRC"), [] { return NewSorg(), kCommandNotHandled; }},
    {FourCharCode("EOBJ"), [] { return NewObjt(), kCommandNotHandled; }},
    // The face, wall, free-face and hole tools, and the elements palette's creation buttons, which
    // start the same tools as the Elements menu; the stretch of the Modify menu.
    {FourCharCode("ESUR"), [] { return NewFace(), kCommandNotHandled; }},
    {FourCharCode("ESUF"), [] { return NewFaceFree(), kCommandNotHandled; }},
    {FourCharCode("EWAL"), [] { return NewWall(), kCommandNotHandled; }},
    {FourCharCode("EHOL"), [] { return NewHole(), kCommandNotHandled; }},
    {FourCharCode("ffac"), [] { return NewFace(), kCommandNotHandled; }},
    {FourCharCode("ffaf"), [] { return NewFaceFree(), kCommandNotHandled; }},
    {FourCharCode("fwll"), [] { return NewWall(), kCommandNotHandled; }},
    {FourCharCode("fhol"), [] { return NewHole(), kCommandNotHandled; }},
    {FourCharCode("fsrg"), [] { return NewSorg(), kCommandNotHandled; }},
    {FourCharCode("fobj"), [] { return NewObjt(), kCommandNotHandled; }},
    {FourCharCode("flin"), [] { return NewLine(), kCommandNotHandled; }},
    {FourCharCode("fpln"), [] { return NewPlin(), kCommandNotHandled; }},
    {FourCharCode("farc"), [] { return NewArc_(), kCommandNotHandled; }},
    {FourCharCode("fcam"), [] { return NewCamr(), kCommandNotHandled; }},
    {FourCharCode("MSCH"), Cmd_Stretch},
    {FourCharCode("MDVD"), elementDialog<DivideDlg>},
    {FourCharCode("iwll"), elementDialog<ExtrDlg>},
    {FourCharCode("OSES"), elementDialog<ExtrDlg>},
    {FourCharCode("MMOV"), Cmd_Move},
    {FourCharCode("MDPL"), Cmd_Duplicate},
    {FourCharCode("MROT"), Cmd_Rotate},
    {FourCharCode("MMIR"), Cmd_Mirror},
    {FourCharCode("MSCA"), Cmd_Scale},
    {FourCharCode("MMPL"), Cmd_ArrayPolar},
    {FourCharCode("MMRT"), Cmd_ArrayRect},
    {FourCharCode("MOFF"), Cmd_Offset},
    {FourCharCode("MXTR"), Cmd_Extrude},
    {FourCharCode("MXPL"), Cmd_Explode},
    {FourCharCode("MJON"), Cmd_Join},
    {FourCharCode("MTRM"), Cmd_Trim},
    {FourCharCode("MRSH"), Cmd_Reshape},
    {FourCharCode("MGRP"), Cmd_Group},
    {FourCharCode("MUNG"), Cmd_Ungroup},
    {FourCharCode("MDFL"), Cmd_MakeDefault},
    {FourCharCode("MSOR"), elementDialog<SorgDlg>},
    {FourCharCode("isrg"), elementDialog<SorgDlg>},
    {FourCharCode("NRRM"),
     [] {
         RoomDlg();
         return kCommandNotHandled;
     }},
    {FourCharCode("NSTR"),
     [] {
         RoadDlg();
         return kCommandNotHandled;
     }},
    {FourCharCode("NTUN"),
     [] {
         TunnelDlg();
         return kCommandNotHandled;
     }},
    // The element dialogs, from the menu and the elements palette: with nothing of the kind
    // selected they edit the defaults for new elements.
    {FourCharCode("MFAC"), elementDialog<FaceDlg>},
    {FourCharCode("ifac"), elementDialog<FaceDlg>},
    {FourCharCode("ifaf"), elementDialog<FaceDlg>},
    {FourCharCode("MHOL"), elementDialog<HoleDlg>},
    {FourCharCode("ihol"), elementDialog<HoleDlg>},
    {FourCharCode("MCAM"), elementDialog<CamrDlg>},
    {FourCharCode("icam"), elementDialog<CamrDlg>},
    {FourCharCode("MLIN"), elementDialog<LineDlg>},
    {FourCharCode("ilin"), elementDialog<LineDlg>},
    {FourCharCode("MPLN"), elementDialog<PlinDlg>},
    {FourCharCode("ipln"), elementDialog<PlinDlg>},
    {FourCharCode("MPGN"), elementDialog<PgonDlg>},
    {FourCharCode("iarc"), elementDialog<PgonDlg>},
    {FourCharCode("MOBJ"), elementDialog<ObjtDlg>},
    {FourCharCode("iobj"), elementDialog<ObjtDlg>},
    {FourCharCode("NARE"),
     [] {
         char catalogue[kPrefValueSize] = "";
         (void)GetPrefString("F_sgnam", catalogue);
         AREAdlg(catalogue);
         return kCommandNotHandled;
     }},
    {FourCharCode("OSRC"),
     [] {
         SorgMgr();
         return kCommandNotHandled;
     }},
    {FourCharCode("ICIE"),
     [] {
         char catalogue[kPrefValueSize] = "";
         (void)GetPrefString("F_sgnam", catalogue);
         CIE_dlg(catalogue);
         return kCommandNotHandled;
     }},
    // The options palette's toggles (a button is pressed while its setting is on).
    {FourCharCode("fsnp"), DoSnap2Objects},
    {FourCharCode("fgrs"), DoSnap2Grid},
    {FourCharCode("fgrd"),
     [] {
         Grid = Grid != 0 ? 0 : 1;
         SetPaletteToggle(75, Grid != 0 ? 1 : 2);
         redraw();
         return kCommandNotHandled;
     }},
    {FourCharCode("frgn"),
     [] {
         AutoRegen = AutoRegen != 0 ? 0 : 1;
         SetPaletteToggle(74, AutoRegen != 0 ? 1 : 2);
         if (AutoRegen != 0) redraw();
         return kCommandNotHandled;
     }},
    {FourCharCode("fmod"),
     [] {
         myGLparam[0] = static_cast<uint8_t>(~myGLparam[0]);
         SetPaletteToggle(71, myGLparam[0] != 0 ? 2 : 1);
         redraw();
         return kCommandNotHandled;
     }},
    {FourCharCode("fmsh"),
     [] {
         myGLparam[3] = static_cast<uint8_t>(~myGLparam[3]);
         SetPaletteToggle(72, myGLparam[3] != 0 ? 1 : 2);
         return kCommandNotHandled;
     }},
};

// The buttons of the space and elements palettes: view navigation, creation tools and property
// dialogs, whose subsystems answer for themselves once built.
bool isPaletteCommand(uint32_t command) {
    for (const char *code :
         {"fcen", "fzwn", "fzou", "fzin", "feou", "fein", "fxrl", "fxrr", "fyrl", "fyrr", "fzrl",
          "fzrr", "ffac", "ffaf", "fwll", "fhol", "fsrg", "fobj", "flin", "fpln", "farc", "fcam",
          "ifac", "ifaf", "iwll", "ihol", "isrg", "iobj", "ilin", "ipln", "iarc", "icam"})
        if (command == FourCharCodeOf(code)) return true;
    return false;
}

const CommandCase *findCase(uint32_t command) {
    for (const CommandCase &c : kCommands)
        if (c.code == command) return &c;
    return nullptr;
}

// Items that only hold a submenu: choosing them is not a command.
bool isSubmenuParent(uint32_t command) {
    for (const char *code : {"RecD", "SIMP", "LACT", "LSTA", "VSVW", "OCOL", "VZSC", "ELEM", "MINF", "MODI",
                             "MARR", "COOR", "OPZI"})
        if (command == FourCharCodeOf(code)) return true;
    return false;
}

} // namespace

bool CommandGuardHolds(uint32_t command) {
    const auto is = [command](std::initializer_list<const char *> codes) {
        for (const char *code : codes)
            if (command == FourCharCodeOf(code)) return true;
        return false;
    };
    if (is({"MMOV", "MDPL", "MROT", "MMIR", "MSCA", "MKIL"}))
        return n(1) + n(2) + n(3) + n(4) + n(5) + n(9) > 0;
    if (is({"MMPL", "MMRT"})) return n(1) + n(3) + n(4) + n(5) + n(8) + n(9) > 0;
    if (command >= kPaletteColourBase && command < kPaletteColourBase + kPaletteColourCount)
        return n(1) + n(4) + n(5) + n(8) + n(9) > 0;
    if (is({"MXPL"})) return n(1) > 0;
    if (is({"MRSH"})) return n(6) + n(7) == 0;
    if (is({"MTRM"})) return n(4) == 1 && n(1) >= 1;
    if (is({"CR_X", "CR_Y", "CR_Z", "C3PT"})) return n(1) + n(4) > 0;
    if (is({"MXTR", "undo", "redo"})) return true;
    if (is({"MSCH"})) return n(7) > 0;
    return false;
}

bool CommandAvailable(uint32_t command) {
    if (command >= 1 && command < kPaletteColourBase + kPaletteColourCount) return true;
    return findCase(command) != nullptr || fixedScale(command) > 0;
}

void CommandNotAvailable(uint32_t command) {
    int32_t menu = 0;
    int32_t item = 0;
    const std::string name = platform::findMenuCommand(command, &menu, &item)
                                 ? platform::menuItemText(menu, item)
                                 : platform::fourCharText(command);
    NoteAlertKeyParam("CmdNotYet", name);
}

void ActiveCommandClear() {
    OverlayDestroy();
}

int32_t AppCommandHandler(uint32_t command, int32_t menu, int32_t item) {
    ActiveCommandClear(); // no transient overlay survives into a new command
    WorldPoints_NewOperation();
    const auto id = static_cast<int32_t>(command);
    if (command >= 1 && command <= 99) return modelFile(id);
    if (command >= 100 && command <= 199) return moveToLayer(id - kLayerActiveBase);
    if (command >= 200 && command <= 299) return showOrHideLayer(id - kLayerShowBase);
    if (command >= 300 && command <= 399) return savedView(id - kSavedViewBase);
    if (command >= 400 && command <= 655) return paletteColour(id - kPaletteColourBase);
    if (const CommandCase *c = findCase(command); c != nullptr) return c->run();
    if (const float scale = fixedScale(command); scale > 0) return DoFixedZoom(scale);
    if (command == FourCharCode("RecD") && menu != 0 && menu == platform::submenuOfCommand(command)) {
        Document_OpenRecent(menu, item);
        return kCommandNotHandled;
    }
    // A code of the menu bar whose subsystem is not built yet says so; any other ID changes nothing.
    if ((!platform::hasMenuCommand(command) && !isPaletteCommand(command)) || isSubmenuParent(command))
        return kCommandNotHandled;
    CommandNotAvailable(command);
    return kCommandNotHandled;
}

void InstallAppCommandHandler() {
    // A command that answers with the cancel code (Select, the selection filter) ends the tool
    // that is running as Esc would: its next step of the event pump returns the code.
    platform::setMenuCommandHandler([](uint32_t command, int32_t menu, int32_t item) {
        if (AppCommandHandler(command, menu, item) == kEventCancel) ReturnKeyed = kEventCancel;
    });
}
