// The table of resets. The order is the one the model needs: the memory faults before anything
// grows again, the element tables (which release the candela tables while the region table still
// knows them) before the other modules, the preferences, units and separators last.
#include "shell/reset.h"

#include "calc/calcclose.h"
#include "calc/calcsettings.h"
#include "calc/callightdlg.h"
#include "calc/luminthreshold.h"
#include "calc/calcstate.h"
#include "calc/occlusion.h"
#include "calc/resultgrids.h"
#include "calc/shoot.h"
#include "calc/site.h"
#include "catalogue/candlist.h"
#include "catalogue/lampdb.h"
#include "catalogue/photoviews.h"
#include "catalogue/sorgmgr.h"
#include "catalogue/datasheet.h"
#include "catalogue/diagpict.h"
#include "calc/sitedlg.h"
#include "dialogs/dialogframe.h"
#include "dialogs/arraydlg.h"
#include "dialogs/extrudedlg.h"
#include "dialogs/offsetdlg.h"
#include "dialogs/transformdlg.h"
#include "dialogs/listdb.h"
#include "dialogs/linedlg.h"
#include "dialogs/objectdlg.h"
#include "dialogs/polydlg.h"
#include "dialogs/settingsdlg.h"
#include "dialogs/sorgdlg.h"
#include "dialogs/ucsdlg.h"
#include "elementi/arcs.h"
#include "elementi/sorgmodel.h"
#include "elementi/tables.h"
#include "exchange/pictexplode.h"
#include "exchange/dxfsettings.h"
#include "fGraf3D/3d.h"
#include "glview/glparams.h"
#include "glview/glwindow.h"
#include "input/gridres.h"
#include "input/inputsettings.h"
#include "input/cursor3d.h"
#include "input/drawer.h"
#include "input/pointinput.h"
#include "input/ucs.h"
#include "persist/endian.h"
#include "persist/servfiles.h"
#include "persist/undo.h"
#include "photometry/digitise.h"
#include "photometry/photfile.h"
#include "report/projtexts.h"
#include "report/reportsettings.h"
#include "results/displaydlg.h"
#include "results/glaredlg.h"
#include "results/modemap.h"
#include "results/surfaceview.h"
#include "shell/alerts.h"
#include "shell/document.h"
#include "shell/globals.h"
#include "shell/layers.h"
#include "shell/mainwindow.h"
#include "shell/menus.h"
#include "shell/navdialogs.h"
#include "shell/navdialogs_testhooks.h"
#include "shell/pasteprops.h"
#include "shell/selfilter.h"
#include "shell/print.h"
#include "shell/progdlg.h"
#include "shell/update.h"
#include "support/keys.h"
#include "support/prefs.h"
#include "support/recentitems.h"
#include "support/recentitems_testhooks.h"
#include "support/strings.h"
#include "support/units.h"
#include "tunnel/tdef.h"
#include "tunnel/tunneldlg.h"
#include "view/grid.h"
#include "view/symbols.h"
#include "view/view.h"
#include "view/viewsettings.h"
#include "wizards/adef.h"
#include "wizards/projecttexts.h"
#include "wizards/roomdlg.h"
#include "wizards/areadlg.h"
#include "wizards/ciedlg.h"
#include "wizards/sweeplist.h"
#include "wizards/rdef.h"
#include "wizards/room.h"

namespace {

// Keeps the modules' reset functions in one constant table and walks it from top to bottom. Each
// row joins a function to its name and a flag: one pass calls every row, the other only the rows
// flagged for the document, and callers can read the table itself through a span. The passes hold
// no state of their own, as all that changes lives in the modules the functions belong to. A row's
// position is therefore what settles which module is reset before which.
constexpr bool kProgram = false; // start-up state only
// A row with this flag is run by both passes, as ResetProgramState does not look at the flag.
// Three rows carry it: ResultGrids_Reset, SurfaceView_Reset and Occlusion_Reset.
constexpr bool kDocument = true; // also discarded with the document

// Takes the name from the function's own token, so the two cannot drift apart when a function is
// renamed: QRV_RESET(Undo_Reset, kProgram) gives {"Undo_Reset", Undo_Reset, false}. The function
// must be declared by one of the headers above, take no parameters and return void, or the row
// does not compile.
#define QRV_RESET(fn, scope)                                                                                 \
    StateReset {                                                                                             \
#fn, fn, scope                                                                                       \
    }

// Fixed at compile time, so it needs no set-up of its own at start-up. Put a new row below the
// resets it relies on and above the last three. The table is run many times in one process (before
// and after each test), so a listed function must bear being called on state that is already
// reset, as ProgDlg_Reset does by looking for an open window first. Some rows, such as ListDB_Free
// and MyText_Start, serve as resets under another kind of name.
constexpr StateReset kResets[] = {
    QRV_RESET(Mem_Reset, kProgram),
    QRV_RESET(Model_Reset, kProgram),
    QRV_RESET(Alerts_Reset, kProgram),
    QRV_RESET(Layers_Reset, kProgram),
    QRV_RESET(Ucs_Reset, kProgram),
    QRV_RESET(GridRes_Reset, kProgram),
    QRV_RESET(View_Reset, kProgram),
    QRV_RESET(Grid_Reset, kProgram),
    QRV_RESET(Symbols_Reset, kProgram),
    QRV_RESET(MainWindow_Reset, kProgram),
    QRV_RESET(InputSettings_Reset, kProgram),
    QRV_RESET(Cursor3D_Reset, kProgram),
    QRV_RESET(Drawer_Reset, kProgram),
    QRV_RESET(ExtrDlg_Reset, kProgram),
    QRV_RESET(OffsetDlg_Reset, kProgram),
    QRV_RESET(TransformDlg_Reset, kProgram),
    QRV_RESET(ArrayDlg_Reset, kProgram),
    QRV_RESET(ResetGraf3D, kProgram),
    QRV_RESET(ResultGrids_Reset, kDocument),
    QRV_RESET(SurfaceView_Reset, kDocument),
    QRV_RESET(CalcSettings_Reset, kProgram),
    QRV_RESET(ShotState_Reset, kProgram),
    QRV_RESET(Occlusion_Reset, kDocument),
    QRV_RESET(Photometry_Reset, kProgram),
    QRV_RESET(Undo_Reset, kProgram),
    QRV_RESET(Shell_GlobalsReset, kProgram),
    QRV_RESET(GLParams_Reset, kProgram),
    QRV_RESET(GLView_Reset, kProgram),
    QRV_RESET(Site_Reset, kProgram),
    QRV_RESET(ServFiles_Reset, kProgram),
    QRV_RESET(NavTest_Reset, kProgram),
    QRV_RESET(PointInput_Reset, kProgram),
    QRV_RESET(Arcs_Reset, kProgram),
    QRV_RESET(Digitise_Reset, kProgram),
    QRV_RESET(MyText_Start, kProgram),
    QRV_RESET(ModeMap_Reset, kProgram),
    QRV_RESET(CalcStartValues_Reset, kProgram),
    QRV_RESET(DxfSettings_Reset, kProgram),
    QRV_RESET(Spkr_Reset, kProgram),
    QRV_RESET(ViewSettings_Reset, kProgram),
    QRV_RESET(Print_Reset, kProgram),
    QRV_RESET(Update_Reset, kProgram),
    QRV_RESET(DialogFrame_Reset, kProgram),
    QRV_RESET(SettingsDlgs_Reset, kProgram),
    QRV_RESET(UcsDlg_Reset, kProgram),
    QRV_RESET(GlareDlg_Reset, kProgram),
    QRV_RESET(CalLightDlg_Reset, kProgram),
    QRV_RESET(IResultDlg_Reset, kProgram),
    QRV_RESET(CityDlg_Reset, kProgram),
    QRV_RESET(LuminThreshold_Reset, kProgram),
    QRV_RESET(ListDB_Free, kProgram),
    QRV_RESET(ProgDlg_Reset, kProgram),
    QRV_RESET(TDEF_Reset, kProgram),
    QRV_RESET(RDEF_Reset, kProgram),
    QRV_RESET(ADEF_Reset, kProgram),
    QRV_RESET(Document_Reset, kProgram),
    QRV_RESET(Menus_Reset, kProgram),
    QRV_RESET(Room_Reset, kProgram),
    QRV_RESET(ReportSettings_Reset, kProgram),
    QRV_RESET(ProjectTexts_Reset, kProgram),
    QRV_RESET(RoomDlg_Reset, kProgram),
    QRV_RESET(TunnelDlg_Reset, kProgram),
    QRV_RESET(LineDlg_Reset, kProgram),
    QRV_RESET(PgonDlg_Reset, kProgram),
    QRV_RESET(ObjtDlg_Reset, kProgram),
    QRV_RESET(AREAdlg_Reset, kProgram),
    QRV_RESET(CIE_dlg_Reset, kProgram),
    QRV_RESET(RoadOptim_Reset, kProgram),
    QRV_RESET(SorgDlg_Reset, kProgram),
    QRV_RESET(PasteForm_Reset, kProgram),
    QRV_RESET(FilterSelection_Reset, kProgram),
    QRV_RESET(LampDB_Reset, kProgram),
    QRV_RESET(CandDB_Reset, kProgram),
    QRV_RESET(SorgMgr_Reset, kProgram),
    QRV_RESET(PhotoViews_Reset, kProgram),
    QRV_RESET(DiagPict_Reset, kProgram),
    QRV_RESET(DataSheet_Reset, kProgram),
    QRV_RESET(RecentItems_Reset, kProgram),
    QRV_RESET(EndianCheck_Init, kProgram),
    QRV_RESET(SorgModel_Reset, kProgram),
    QRV_RESET(Shoot_Reset, kProgram),
    QRV_RESET(CalcClose_Reset, kProgram),
    QRV_RESET(ResetPrefs, kProgram),
    QRV_RESET(ResetUnits, kProgram),
    QRV_RESET(ResetNumberSeparators, kProgram),
};

#undef QRV_RESET

} // namespace

// The span refers to the static table without copying it, so it stays valid for the whole run and
// its rows cannot be changed through it. Its length comes from the array type: a new row is
// counted with no other edit.
std::span<const StateReset> StateResets() {
    return kResets;
}

// Preferences, units and separators fall back too, so values read from the preferences must be
// read after this call, not before it.
void ResetProgramState() {
    // No row reports a result, so the loop has nothing to check. An exception leaving one of them
    // would skip the rows below it.
    for (const StateReset &r : kResets)
        r.reset();
}

// Calls the same functions as the full pass, not a lighter form of them. Model_Reset, Layers_Reset
// and Undo_Reset are flagged kProgram and so are not called here: a caller that replaces the
// document cannot count on this call for them.
void ResetDocumentState() {
    // Filtering one table, instead of keeping a second one, leaves the flagged rows in the same
    // relative order as in the full pass.
    for (const StateReset &r : kResets)
        if (r.perDocument) r.reset();
}
