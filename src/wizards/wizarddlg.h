// What the wizard dialogs share: the three project-text fields (designer, customer, reference)
// shown and read back, and the refusal of a lattice with more rows than luminaires.
#pragma once

#include "platform/windows.h"

#include <cstdint>

// The project texts into the three fields, and the fields back into the project texts.
void WizardDlg_ShowTexts(platform::WindowRef w, platform::ControlID agent, platform::ControlID customer,
                         platform::ControlID reference);
void WizardDlg_ReadTexts(platform::WindowRef w, platform::ControlID agent, platform::ControlID customer,
                         platform::ControlID reference);

// False, after saying why and keeping the dialog open on the rows field, when count luminaires in
// rows rows would place none of them (more rows than luminaires).
bool WizardDlg_CheckRows(platform::WindowRef w, platform::ControlID rowsField, int32_t count, int32_t rows,
                         bool roundedStart);
