// Edits of a luminaire's candela table: turning it about the vertical axis in 10- or 90-degree
// steps, tilting it by 90 degrees, turning it upside down, making it symmetric, and summing
// several catalogue luminaires into one. The catalogue manager applies them to its working
// record or to each selected catalogue record; the folder import rotates imported luminaires.
#pragma once

#include "photometry/sorg.h"
#include "platform/qdtypes.h"

#include <cstdint>

// Operation numbers (the catalogue manager's popup item number minus 2).
enum SorgEditOp : int {
    kEditTurnStepBack = 0,       // what was at C10 is now at C0
    kEditTurnStepForward = 1,    // what was at C0 is now at C10
    kEditTurnQuarterBack = 3,    // nine steps of kEditTurnStepBack
    kEditTurnQuarterForward = 4, // nine steps of kEditTurnStepForward
    kEditTilt = 6,               // 90 degrees about the axis normal to planes C0-C180 ... C170-C350
    kEditUpsideDown = 7,
    kEditSymmetricFirstHalf = 9,   // planes C190..C350 copy C170..C10
    kEditSymmetricSecondHalf = 10, // planes C10..C170 copy C350..C190
    kEditSymmetricAverage = 12,
    kEditSum = 14,
};

// The catalogue rows chosen for kEditSum: the catalogue's name (as Sorg_Load takes it; nullptr
// for the current catalogue, the preference "F_sgnam") and the selected rows of its list,
// counted from 1, in list order.
struct SorgMgr_Selection {
    const char *catalogue;
    const int32_t *rows;
    int count;
};

// Applies one edit to the record's candela table. Operations not listed above change nothing.
// kEditSum needs the selection: with fewer than two rows nothing changes; otherwise the record
// takes the fields of the last selected luminaire, all the selected lamps (Lnum the total number
// of lamps, lumen the mean flux per lamp, Ewtot the total power) and the sum of their real
// intensities expressed per 1000 lm of that total lamp flux.
// Returns noErr; memFullErr when the scratch table cannot be had (nothing changes); for kEditSum
// the error of a catalogue record that could not be read, in which case nothing changes.
OSErr SorgMgr_MenuMod(SORG *s, int op, const SorgMgr_Selection *selection = nullptr);
