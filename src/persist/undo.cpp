// Undo snapshot (counted only, until the snapshot file exists) and the document-changed flag.
#include "persist/undo.h"

int32_t Changed = 0;

namespace {
int snapshots = 0;
}

int32_t FileToSave(int32_t flag) {
    Changed = flag ? 1 : 0;
    return Changed;
}

OSErr SaveUndoFile() {
    ++snapshots;
    return noErr;
}

int UndoSnapshotCount() {
    return snapshots;
}

void Undo_Reset() {
    Changed = 0;
    snapshots = 0;
}
