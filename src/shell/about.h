// The about box (the program's picture, its version and three figures of the project: the
// luminaires with their mirror copies, their total power and the calculation patches) and the
// help book: local HTML pages shipped with the program, opened in the user's browser.
#pragma once

#include <cstdint>
#include <string>

// Runs the about box until its close box.
void AboutDlg();
// The texts of the about box's figures: "n / p.ppkW" (luminaires with their mirror copies and
// their total power) and the number of calculation patches.
std::string AboutLuminaireText();
std::string AboutPatchText();

// Finds the help book in the application folder (data/help/index.html): 0, or -43 (file not
// found) when it is missing.
int32_t RegisterMyHelpBook();
// Opens the help book's first page in the browser; false when there is none.
bool ShowHelpBook();
