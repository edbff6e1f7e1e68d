// What the wizard dialogs share: the choice of another luminaire catalogue, the three project-text
// fields (designer, customer, reference) shown and read back, and the refusal of a lattice with
// more rows than luminaires.
#pragma once

#include "photometry/sorg.h"
#include "platform/windows.h"

#include <cstdint>
#include <string>

// 'ccat' of the wizards: asks for another luminaire catalogue and gives its name relative to the
// luminaire folder in *relative (Mac OS Roman). false when there is none to take: cancelled, not a
// catalogue, or (with a beep when beepOutside) outside the luminaire folder even after the
// question about that folder.
bool WizardDlg_ChooseCatalogue(std::string *relative, bool beepOutside);
// The same, for the wizards that take the catalogue's first luminaire at once: true only when that
// luminaire (copied into *first, an initialised record) and the list of the catalogue's names
// (ListDB_name) could both be read; otherwise neither changes.
bool WizardDlg_ChooseCatalogueFirst(std::string *relative, SORG *first);

// The project texts into the three fields, and the fields back into the project texts.
void WizardDlg_ShowTexts(platform::WindowRef w, platform::ControlID agent, platform::ControlID customer,
                         platform::ControlID reference);
void WizardDlg_ReadTexts(platform::WindowRef w, platform::ControlID agent, platform::ControlID customer,
                         platform::ControlID reference);

// False, after saying why and keeping the dialog open on the rows field, when count luminaires in
// rows rows would place none of them (more rows than luminaires).
bool WizardDlg_CheckRows(platform::WindowRef w, platform::ControlID rowsField, int32_t count, int32_t rows,
                         bool roundedStart);

// False, after saying why (the bounds) and keeping the dialog open on the grid field, when the
// step typed (cm, truncated to whole centimetres) is not from least to kMaxGridStep.
bool WizardDlg_CheckGrid(platform::WindowRef w, platform::ControlID gridField, float grid, int32_t least);
// False, after saying why (the reason `why` as the detail) and keeping the dialog open on the
// luminaire count field, when ok is false: the lattice asked for does not fit in the model.
bool WizardDlg_CheckLattice(platform::WindowRef w, platform::ControlID countField, bool ok,
                            const std::string &why);
// Says why (the reason `why` as the detail) the luminaires a spacing gives do not fit in the
// model, and keeps the dialog open on the spacing field.
void WizardDlg_RefuseSize(platform::WindowRef w, platform::ControlID spacingField, const std::string &why);
// Says that a wizard's build failed, with the reason; the caller discards what was built.
void WizardDlg_BuildFailed(const std::string &why);
