// The luminaire dialog "sorg": shows and edits one placed luminaire, or the luminaire template
// (record 0) when no luminaire is selected. The user may pick another model from the current
// luminaire catalogue (a double click on its list) or list another catalogue, choose the body model,
// set the lamp data the project may change (lumens, watts, colour temperature or a lamp colour
// from the colour picker, maintenance factor), the shades and grid of the optic, the
// body and group colours, the layer, the on/off state, the mirror copies with their offsets and the
// luminaire's number, while the lamp colour, the polar candela diagram and the picture follow the
// working copy tSorg. On OK the luminaire is written back in one undo step: a change of model or
// number rebuilds it in place (and every other luminaire of the same model); a change that alters
// the light asks to discard the results first; a descriptive change does not. "OK for the colour
// group" applies the change to every luminaire of the same group colour.
#pragma once

#include "platform/windows.h"

#include <cstdint>
#include <string>
#include <vector>

// Runs the dialog: 0 when the working copy cannot be made (nothing shown), else 1.
int32_t SorgDlg();

// The dialog's event handler (commands and the close box).
int32_t SorgDlg_EventHandle(platform::WindowRef w, const platform::WindowEvent &e);

// The lamp-set choice of a EULUMDAT file, the window "LDTbulbs": one pop-up of the sets' lamp
// types. The chosen set counted from 1, or 0 when the user cancelled.
int SorgDlg_LampSetChoice(int count, const std::vector<std::string> &types);

// What the choice of a library file gave.
enum class LibraryChoice {
    Chosen,  // the file's name relative to its library folder is given
    Ignored, // the user cancelled, or the file is not of the kind asked for: nothing to say
    Outside, // the file lies outside the library folder, even after the folder was asked for
};
// The name of the file at path (UTF-8) relative to the library folder of kind (kDirSorg, the
// luminaire folder; kDirSorg3D, the body-model folder; kDirSorgPictures, the picture folder), in
// *relative (Mac OS Roman). When the file lies outside the folder the user is asked for the
// folder (AssignDIR) and the file is tried once more against the folder chosen.
LibraryChoice SorgDlg_RelativeToLibrary(const std::string &path, int32_t kind, std::string *relative);
// Asks for another luminaire catalogue (Nav_SMopen): only a binary catalogue of a version this
// program reads is taken, by its name relative to the luminaire folder. The luminaire dialog and
// the wizards' "change catalogue" buttons.
LibraryChoice SorgDlg_ChooseCatalogue(std::string *relative);
// Remembers the luminaire folder (SorgDirC) and the catalogue chosen (relative to that folder) as
// the preferences "F_sgdir" and "F_sgnam", with '/' for ':', so the next list shows it.
void SorgDlg_RememberCatalogue(const char *catName);

// The texts of the lamp spectrum pop-ups, codes 1 to 11, in the interface's language.
std::vector<std::string> SorgDlg_SpectrumNames();

// Back to the start of the program: no mirror-copy offsets, the dialogs never placed.
void SorgDlg_Reset();
