// The start wizard: the window that greets the user when the program starts without a project and
// leads to a new empty project, an existing file, one of the project wizards (room, road, CIE
// utilisation-factor room, outdoor area, tunnel) or the luminaire catalogues, or quits. Its check
// box keeps it from showing at the next start (preference "G_wizar": 1 show, 0 not).
#pragma once

#include <cstdint>

// Runs the wizard and carries out the choice: 2 quit (the caller ends the program), 3 the new
// empty project stays, 0 another choice was carried out; without its window the exit code as it
// stood (0).
int16_t WizardDlg();
// At start-up without a project: the wizard when "G_wizar" asks for it (1, also when missing);
// what WizardDlg returned, or 0 when it was not shown.
int16_t StartWizardIfWanted();
