// Lamp recognition: turns the free lamp texts of photometric files into a luminaire record's
// lamp family, model, socket, colour temperature and light colour, by keywords found anywhere
// in the text, tested in a fixed order (the first keyword found decides).
#pragma once

#include "photometry/sorg.h"

// Writes Lspet, Ltcol, Lred, Lgreen, Lblue, Lmodel and Lplug of s from the lamp text and a second
// text (for IES files "-", for EULUMDAT the colour appearance). 1 when the lamp text was
// examined, 0 when it was blank.
int SorgMgr_ChooseBulb(const char *lampText, const char *secondText, SORG *s);
