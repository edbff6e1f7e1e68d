// The empty model a wizard builds on: the element tables emptied down to their templates (which
// the builders prepare and keep), no results; layers, the project definitions, the templates and
// the settings stay. The wizards that replace the project call it right before they build.
#pragma once

#include <cstdint>

// Empties the model and discards the results; the document is then unchanged.
void Wizard_ClearModel();

// After a wizard changed the model: unreferenced points removed, visibility from the layers, the
// document marked changed.
void Wizard_FinishModel();

// Before a wizard changes the project: when the document has unsaved changes the user is asked
// whether to save them first. 0 when the user cancelled or the save failed (change nothing), else 1.
int32_t Wizard_AskToSaveChanges();

// A new empty project for a wizard that replaces the current one: the new-project command's New (1)
// (shell/document.h). With unsaved changes the user is asked whether to save them first (Cancel,
// or a save that was cancelled or failed: 0, nothing cleared); then the model is emptied, the
// document tied to no file and the window titled as a new project. 1 when the project was
// cleared. The face template then starts again from the preferences (Startup_ReadFaceTemplate),
// whatever an earlier wizard left in it.
int32_t Wizard_NewProject();
