// The project's luminaires as a luminaire catalogue: each model once, in project order, in the
// layout the catalogue lists read, so that the project's luminaires can be chosen again from a
// catalogue.
#pragma once

#include "platform/qdtypes.h"

#include <string>

// Writes the catalogue to path (UTF-8 POSIX): the header, then every luminaire 1..NSorg whose
// model name (compared byte for byte) no lower-numbered luminaire has. The file is written whole
// through a temporary file renamed over it. noErr, or the status of the failed save (any old file
// whole).
OSErr ExportSorgCatalog(const std::string &path);
