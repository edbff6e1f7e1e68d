// The table of resets. The order is the one the model needs: the memory faults before anything
// grows again, the element tables (which release the candela tables while the region table still
// knows them) before the other modules, the preferences, units and separators last.
#include "shell/reset.h"

#include "calc/calcclose.h"
#include "calc/calcsettings.h"
#include "calc/calcsettings_standin.h"
#include "calc/calcstate.h"
#include "calc/occlusion.h"
#include "calc/resultgrids.h"
#include "calc/shoot.h"
#include "calc/site.h"
#include "dialogs/dialogframe.h"
#include "dialogs/dialogs_standin.h"
#include "dialogs/listdb.h"
#include "elementi/arcs.h"
#include "elementi/model_standin.h"
#include "elementi/sorgmodel.h"
#include "elementi/tables.h"
#include "exchange/dxf_standin.h"
#include "fGraf3D/3d.h"
#include "glview/glparams_standin.h"
#include "input/gridres.h"
#include "input/inputsettings_standin.h"
#include "input/pointinput_standin.h"
#include "input/ucs.h"
#include "persist/endian.h"
#include "persist/servfiles.h"
#include "persist/undo.h"
#include "photometry/photfile.h"
#include "report/projtexts_standin.h"
#include "results/modemap.h"
#include "shell/alerts.h"
#include "shell/document_standin.h"
#include "shell/globals.h"
#include "shell/layers_standin.h"
#include "shell/mainwindow_standin.h"
#include "shell/navdialogs_standin.h"
#include "shell/progdlg.h"
#include "shell/ui_standin.h"
#include "support/keys_standin.h"
#include "support/prefs.h"
#include "support/recentitems_standin.h"
#include "support/strings.h"
#include "support/units.h"
#include "tunnel/tdef.h"
#include "view/grid.h"
#include "view/symbols.h"
#include "view/view.h"
#include "view/viewsettings_standin.h"
#include "wizards/adef.h"
#include "wizards/rdef.h"
#include "wizards/room_standin.h"

namespace {

constexpr bool kProgram = false; // start-up state only
constexpr bool kDocument = true; // also discarded with the document

#define QRV_RESET(fn, scope)                                                                                 \
    StateReset {                                                                                             \
#fn, fn, scope                                                                                       \
    }

constexpr StateReset kResets[] = {
    QRV_RESET(Mem_Reset, kProgram),
    QRV_RESET(Model_Reset, kProgram),
    QRV_RESET(Alerts_Reset, kProgram),
    QRV_RESET(Layers_StandinReset, kProgram),
    QRV_RESET(Ucs_Reset, kProgram),
    QRV_RESET(GridRes_Reset, kProgram),
    QRV_RESET(View_Reset, kProgram),
    QRV_RESET(Grid_Reset, kProgram),
    QRV_RESET(Symbols_Reset, kProgram),
    QRV_RESET(MainWindow_StandinReset, kProgram),
    QRV_RESET(InputSettings_StandinReset, kProgram),
    QRV_RESET(Dialogs_StandinReset, kProgram),
    QRV_RESET(ResetGraf3D, kProgram),
    QRV_RESET(ResultGrids_Reset, kDocument),
    QRV_RESET(CalcSettings_Reset, kProgram),
    QRV_RESET(ShotState_Reset, kProgram),
    QRV_RESET(Occlusion_Reset, kDocument),
    QRV_RESET(Keys_StandinReset, kProgram),
    QRV_RESET(Photometry_Reset, kProgram),
    QRV_RESET(Undo_Reset, kProgram),
    QRV_RESET(Shell_GlobalsReset, kProgram),
    QRV_RESET(GLParams_StandinReset, kProgram),
    QRV_RESET(Site_Reset, kProgram),
    QRV_RESET(ServFiles_Reset, kProgram),
    QRV_RESET(NavStandin_Reset, kProgram),
    QRV_RESET(PointInput_StandinReset, kProgram),
    QRV_RESET(Arcs_Reset, kProgram),
    QRV_RESET(ModeMap_Reset, kProgram),
    QRV_RESET(CalcSettings_StandinReset, kProgram),
    QRV_RESET(Dxf_StandinReset, kProgram),
    QRV_RESET(ModelStandin_Reset, kProgram),
    QRV_RESET(ViewSettings_StandinReset, kProgram),
    QRV_RESET(DialogFrame_Reset, kProgram),
    QRV_RESET(ListDB_Free, kProgram),
    QRV_RESET(ProgDlg_Reset, kProgram),
    QRV_RESET(TDEF_Reset, kProgram),
    QRV_RESET(RDEF_Reset, kProgram),
    QRV_RESET(ADEF_Reset, kProgram),
    QRV_RESET(DocumentStandin_Reset, kProgram),
    QRV_RESET(UiStandin_Reset, kProgram),
    QRV_RESET(Wizards_StandinReset, kProgram),
    QRV_RESET(ProjTexts_StandinReset, kProgram),
    QRV_RESET(RecentItems_StandinReset, kProgram),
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

std::span<const StateReset> StateResets() {
    return kResets;
}

void ResetProgramState() {
    for (const StateReset &r : kResets)
        r.reset();
}

void ResetDocumentState() {
    for (const StateReset &r : kResets)
        if (r.perDocument) r.reset();
}
