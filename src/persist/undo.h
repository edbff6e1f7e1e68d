// One level of undo and redo, and the document-changed flag.
//
// Before every edit the whole model (element tables, cameras, groups, layers, site and sun, the
// 3D view port and the section depths) is written as an undo snapshot into the undo file; undo
// swaps the model with the snapshot, so that a second swap (redo) brings the edited model back.
// The snapshot is this machine's memory image and is never converted.
//
// The undo file lives in a private folder of the user (mode 0700, inside $XDG_RUNTIME_DIR or the
// application folder) and is only ever replaced whole: a snapshot is written into a file created
// exclusively beside it and renamed over it, so undo never meets a half-written snapshot. A
// snapshot that cannot be written disables undo for that edit. A normal quit deletes the file; one
// left at start-up holds the model of a run that ended abnormally and can be restored.
#pragma once

#include "platform/qdtypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// 1 when the document has changes not yet saved.
extern int32_t Changed;
// 1 while an undo file is in use (undo is unavailable when 0).
extern int16_t undofile_refN;
// Path of the undo file (UTF-8): the undo folder, "_", the program's name and "_UNDO".
extern char UndoFNameC[1024];

// Sets Changed to flag (0 or 1) and returns it. 1 enables the save and revert commands; 0
// disables save, revert, undo and redo. Every editing operation calls it with 1 after its change;
// save and open call it with 0.
int32_t FileToSave(int32_t flag);

// Writes the current model as the undo snapshot; every editing command calls it before it changes
// the model. On success undo is enabled and redo disabled; when the snapshot cannot be written,
// undo and redo are disabled until the next snapshot. Returns noErr.
OSErr SaveUndoFile();

// The same with a snapshot taken earlier (Undo_WriteSnapshot) as the undo snapshot: for an edit
// that is tried first and kept only when it succeeds, so that a refused one leaves undo as it was.
OSErr SaveUndoSnapshot(const std::vector<uint8_t> &bytes);

// Swaps the model with the snapshot. -6 when the swap was made (model and view changed); 0 when
// there is no usable snapshot or the current model could not be written for the swap back
// (nothing changed).
int32_t UndoRedo();

// Replaces the model by a snapshot's bytes: the snapshot is checked whole first (a damaged one is
// refused with paramErr and the model untouched); then the model's regions, candela tables, groups
// and selection are released and the snapshot read. memFullErr after a beep when memory runs out
// (the model is then left empty).
OSErr UndoRedo_Load(const std::vector<uint8_t> &snapshot);
// The current model as snapshot bytes.
OSErr Undo_WriteSnapshot(std::vector<uint8_t> *bytes);

// ---- Life of the undo file ----

// The folder of the undo file: "quorvel-undo" inside $XDG_RUNTIME_DIR when that is a private
// folder of the user, else inside the application folder; empty when neither is available.
std::string Undo_DefaultFolder();
// Start-up: prepares the private folder (created with mode 0700; refused when it is a link, not
// the user's or open to others), builds UndoFNameC and, when a non-empty undo file of an
// interrupted run is there, asks "Message11" and on OK restores its model (tied to no file and
// marked changed). Then a fresh, empty undo file is created exclusively. noErr, or the status that
// left undo unavailable.
OSErr Undo_Startup(const std::string &folder);
// Quit: deletes the undo file; undo is unavailable afterwards.
void Undo_Quit();

// ---- Test hooks ----
// Snapshots asked for since the reset (counted also when undo is unavailable).
int UndoSnapshotCount();
// Makes the next n snapshot writes fail as a full disk would (0: none).
void Undo_FailWrites(int n);
// Not changed, no snapshot, undo unavailable (new project, tests). An undo file in use is deleted.
void Undo_Reset();
