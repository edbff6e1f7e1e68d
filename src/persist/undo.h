// The one-level undo snapshot and the document-changed flag. For now the snapshot is only
// counted (the snapshot file comes with the project file); the changed flag is the real one.
#pragma once

#include "platform/qdtypes.h"

#include <cstdint>

// 1 when the document has changes not yet saved.
extern int32_t Changed;

// Sets Changed to flag (0 or 1) and returns it. Every editing operation calls it with 1 after its
// change; save and open call it with 0.
int32_t FileToSave(int32_t flag);

// Writes the current model as the undo snapshot; every editing command calls it before it changes
// the model. Returns noErr.
OSErr SaveUndoFile();

// ---- Test hooks ----
// Snapshots written since the reset.
int UndoSnapshotCount();
// Not changed, no snapshot (new project, tests).
void Undo_Reset();
