// Stand-in catalogue outputs: the luminaire export, the data-sheet printing and the diagram
// picture options answer that they are not available yet.
#include "catalogue/catexport.h"
#include "catalogue/datasheet.h"
#include "catalogue/diagpict.h"

#include "shell/alerts.h"

int32_t SorgMgr_curvN = 21;

void SorgMgr_Export() {
    NoteAlertKeyParam("CmdNotYet", "Export");
}

int32_t SorgMgr_PrintStuff(int32_t /*mode*/) {
    NoteAlertKeyParam("CmdNotYet", "Print");
    return 0;
}

int32_t SorgMgr_DlgExportPICT() {
    NoteAlertKeyParam("CmdNotYet", "PICT");
    return 2;
}
