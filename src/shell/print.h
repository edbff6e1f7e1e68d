// Printing of the view: the page set-up command, the print preferences dialog (header and footer
// texts, fit and centre switches) and the print command, which prints the cached picture of the
// view shown on one page, scaled into a frame, with a header and a footer line. The texts may hold
// the placeholders #D (date), #h (time) and #N (the project file's name); "@" cuts them into a
// left, a centre and (in the header) a right part.
#pragma once

#include "platform/qdtypes.h"

#include <cstdint>
#include <string>

// Header and footer texts (PrHeader, PrFooter: shell/globals.h); fit the picture to the page, up
// or down (1), or only shrink a picture larger than the page (0); centre it on the page (1).
extern int32_t PrAdjust;
extern int32_t PrCenter;
// The print preferences window's last bounds (never placed at first).
extern Rect PrintPrefDlgR;

// The page set-up dialog; the page format is made with the printer's defaults the first time and
// kept for the whole run. 1 when accepted, else 0.
int32_t DoPageSetup();
// The print preferences dialog: 0 confirmed (texts and switches copied), 1 cancelled.
int32_t PrintPrefDlg();
// The print command: the preferences dialog, the page set-up when none was made yet, the print
// dialog, then exactly one page. Nothing is printed when a dialog is cancelled.
void PrintStuff();
// Draws the page into the current canvas: page is its printable rectangle.
void PrintStuff_Do(const Rect &page);
// The text with its placeholders replaced ("#" becomes a blank and its letter goes: #D and #d the
// date, #h the time, #N and #n the project file's name, any other letter nothing; a final "#" a
// blank). Inserted texts are not scanned again, so a file name holding "#N" stays as it is.
std::string TranslateCtrlChars(const std::string &text);
// The user-break poll between the parts of a page: never a break. 0.
int32_t CheckPrintBreak();

// The switches as at start-up, the window never placed (new program state, tests).
void Print_Reset();
