// Start-up of the program's engine state, shared by the desktop program and the headless command:
// the running version, every module's start-up state (the reset table), the application folder with
// its preferences, the locale's number separators, every default the preferences give (units,
// templates, place and sun, tunnel, road and area) and the view ports with the standard views; then
// the desktop program's own steps: windows, the undo file, the project named on the command line,
// the main loop and the write-back at quit.
#pragma once

#include "platform/mainwindow.h"
#include "platform/qdtypes.h"

#include <cstdint>
#include <string>

// The main loop runs while it is non-zero; quitting (DoEnd) clears it.
extern int32_t RUNNING;

// Runs the steps in order; noErr, or the status of the application folder when it could not be
// prepared (the program then runs on its built-in defaults, as with a missing preference), or
// memFullErr when the luminaire template could not be made.
OSErr Startup_Engine();

// Test builds only: the fault that a test of the real program asks for in the environment variable
// QUORVEL_TEST_FAULT, taken once the engine has started, so that the test can make memory run out
// where it chooses (a sanitised program cannot start under an address-space limit). "save": every
// save runs out of memory once its temporary file is made (SaveFile_FailForMemory); "memory": the
// free-memory check finds none (Mem_SetLargestBlock(0)), so every growth the engine checks first is
// refused. Returns the fault's name, any other name too (the program may take faults of its own);
// "" when there is none or the build takes no faults.
std::string Startup_TestFault();

// The desktop program's steps after the engine's: the main window (SetUpWindows), the undo file in
// undoFolder (offering to recover one an interrupted run left), the file given on the command
// line when `project` is not empty (DoOpenDoc: a project, or a catalogue for the manager), and the
// first drawing of the view. 0; a project that cannot be opened has had its one alert and leaves
// the empty model, with its reason in *error.
int32_t Startup_Desktop(const std::string &undoFolder, const std::string &project, std::string *error);
// Whether an event queued while the desktop starts is kept for the event pump: what the person did
// (a click or a key in the window, a menu choice, a dropped file, the close box, the session's
// request to end) is; the window system's reports of the window being set up are not.
bool Startup_KeepsLaunchEvent(platform::MainEventKind kind);
// The main loop: the select tool's turns while RUNNING.
void MainLoop();
// After the main loop: the window positions go back to the preferences.
void Startup_WriteBack();
