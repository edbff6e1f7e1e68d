// What the wizard dialogs share.
#include "wizards/wizarddlg.h"

#include "dialogs/dialogframe.h"
#include "shell/alerts.h"
#include "wizards/lattice.h"
#include "wizards/projecttexts.h"

void WizardDlg_ShowTexts(platform::WindowRef w, platform::ControlID agent, platform::ControlID customer,
                         platform::ControlID reference) {
    DlgSetText(w, agent, Agent);
    DlgSetText(w, customer, Customer);
    DlgSetText(w, reference, Reference);
}

void WizardDlg_ReadTexts(platform::WindowRef w, platform::ControlID agent, platform::ControlID customer,
                         platform::ControlID reference) {
    char text[kProjectTextSize];
    DlgGetText(w, agent, text, sizeof text);
    ProjectTexts_Set(Agent, text);
    DlgGetText(w, customer, text, sizeof text);
    ProjectTexts_Set(Customer, text);
    DlgGetText(w, reference, text, sizeof text);
    ProjectTexts_Set(Reference, text);
}

bool WizardDlg_CheckRows(platform::WindowRef w, platform::ControlID rowsField, int32_t count, int32_t rows,
                         bool roundedStart) {
    const LatticeStart start = roundedStart ? LatticeStart::Rounded : LatticeStart::Truncated;
    if (Wizard_Lattice(count, rows, start).result != LatticeResult::TooManyRows) return true;
    NoteAlertKey("AreaTooManyRows");
    DlgRefuseField(w, rowsField, false);
    return false;
}
