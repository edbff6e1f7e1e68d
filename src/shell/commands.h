// The command dispatcher: every menu command ends in AppCommandHandler, which runs the generated
// submenus' numeric ranges (model files, layers, saved views, palette colours) or the command of a
// four-character code. Commands whose subsystem is not built yet answer with a note that they are
// not available yet; nothing is ever dropped silently.
//
// The result is the old handler's status: kCommandNotHandled (-9874) after most commands, 0 when
// the user refused to discard results and after the commands that consume the event, -6 after a
// completed undo and the select command, or the toggles' own result.
#pragma once

#include <cstdint>

inline constexpr int32_t kCommandNotHandled = -9874;

// Dispatches one command: its code (or generated ID), and the menu and item it was chosen from
// (0 when unknown).
int32_t AppCommandHandler(uint32_t command, int32_t menu, int32_t item);
// Removes what a command left over the view (the overlay) before the next one runs.
void ActiveCommandClear();
// Makes AppCommandHandler the handler of every menu choice.
void InstallAppCommandHandler();

// True when the code is one that AppCommandHandler carries out today; the others answer "not
// available yet".
bool CommandAvailable(uint32_t command);
// The answer to a command whose subsystem is not built yet: the note "CmdNotYet" naming the
// command's menu item.
void CommandNotAvailable(uint32_t command);

// The stale-result guard of the editing commands: true when the command's guard condition holds
// for the current selection (a command without a guard never holds).
bool CommandGuardHolds(uint32_t command);
