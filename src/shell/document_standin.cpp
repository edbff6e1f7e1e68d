// Stand-in document state of the shell: the current document's file.
#include "shell/document.h"

std::string OpnFileRef;

void Document_Reset() {
    OpnFileRef.clear();
}
