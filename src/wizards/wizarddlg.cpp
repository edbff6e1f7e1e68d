// What the wizard dialogs share.
#include "wizards/wizarddlg.h"

#include "calc/calccheck.h"
#include "dialogs/dialogframe.h"
#include "dialogs/sorgdlg.h"
#include "elementi/sources.h"
#include "photometry/catalogue.h"
#include "shell/alerts.h"
#include "wizards/lattice.h"
#include "wizards/projecttexts.h"

#include <cmath>

bool WizardDlg_ChooseCatalogue(std::string *relative, bool beepOutside) {
    const LibraryChoice choice = SorgDlg_ChooseCatalogue(relative);
    if (choice == LibraryChoice::Outside && beepOutside) SysBeep();
    return choice == LibraryChoice::Chosen;
}

bool WizardDlg_ChooseCatalogueFirst(std::string *relative, SORG *first) {
    if (!WizardDlg_ChooseCatalogue(relative, false)) return false;
    SORG read{};
    if (Sorg_Init(&read) != 1) return false;
    const bool ok = Sorg_Load(relative->c_str(), 0, &read) == noErr &&
                    SorgCat_BuildList(SorgCat_Path(relative->c_str()).c_str(), "") == noErr;
    if (ok) SorgToSorg(&read, first, kSorgAll);
    Sorg_Flush(&read);
    return ok;
}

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

bool WizardDlg_CheckGrid(platform::WindowRef w, platform::ControlID gridField, float grid, int32_t least) {
    const double step = std::isfinite(grid) ? std::trunc(static_cast<double>(grid)) : -1.0;
    if (step >= least && step <= kMaxGridStep) return true;
    NoteAlertKeyParams("WizardGridStep", {std::to_string(least), std::to_string(kMaxGridStep)});
    DlgRefuseField(w, gridField, false);
    return false;
}

bool WizardDlg_CheckLattice(platform::WindowRef w, platform::ControlID countField, bool ok,
                            const std::string &why) {
    if (ok) return true;
    NoteAlertKeyDetail("WizardLatticePoints", why);
    DlgRefuseField(w, countField, false);
    return false;
}

void WizardDlg_RefuseSize(platform::WindowRef w, platform::ControlID spacingField, const std::string &why) {
    NoteAlertKeyDetail("WizardSpacingPoints", why);
    DlgRefuseField(w, spacingField, false);
}

void WizardDlg_BuildFailed(const std::string &why) {
    NoteAlertKeyDetail("WizardNotBuilt", why);
}
