// The one list of every module's reset: what brings the program's global state back to where it
// stands when the program starts, before the preferences are read. Start-up runs it before it
// reads anything, the test fixtures before and after each test, and the readers that replace the
// document run the part of it that belongs to the document.
//
// A module with state adds its reset here, once; nothing else keeps a list of resets.
#pragma once

#include <span>

struct StateReset {
    const char *name; // the reset function's name, for messages and tests
    void (*reset)();  // brings the module back to its start-up state
    bool perDocument; // also run when a project replaces the document (open, new project)
};

// Every entry, in the order they run: the memory faults and the element tables first, the
// preferences, the display units and the number separators last.
std::span<const StateReset> StateResets();

// Runs every entry: the whole program as it starts (start-up, test fixtures).
void ResetProgramState();

// Runs the entries that belong to the document (its results and what the calculation keeps of
// the model): a project that replaces the document starts without them.
void ResetDocumentState();
