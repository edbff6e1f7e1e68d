// The plain-text project (type 'TEXT', first line "QRVLvers" and the format level): a whole
// document as readable text that people diff, script and repair by hand, and the form the
// calculation's test scenes are written in. It carries the element tables (world points, faces,
// holes, objects, mini-faces, lines, polylines, luminaires with their photometry) and the
// document's settings, saved views, layers, site and sun; it carries no results, no groups, no
// cameras but camera 1's position, no tunnel or outdoor-area definition and no traced rays.
//
// TEXT_Export writes the current document (textproject_write.cpp); TEXT_Import replaces the
// current document's model and settings by a file's (textproject_read.cpp). The sections and
// record formats are in persist/textproject_format.h and persist/textproject_elements.h.
#pragma once

#include "platform/qdtypes.h"

#include <cstdint>
#include <string>

// Writes the current document as a text project at path, through a temporary file in the same
// folder renamed over path once every byte is on disk: a failure leaves an existing file whole.
// The document is not changed, nor marked saved (the kept 3D or result port takes the current
// port, as saving does). noErr, or the status of the failure after the stop alert "TextWrite".
OSErr TEXT_Export(const std::string &path);

// Reads the text project at path into the current document: elements, saved views, layers and
// settings are replaced, groups and results go, the document keeps its file and is marked
// changed (the undo snapshot taken before restores it as it was). The whole file is
// read and checked first; a file that cannot be read, of a format level this program does not
// read, or damaged, is refused after the stop alert "TextRead" and changes nothing. Memory that
// runs out while the tables are replaced leaves an empty model (after the alert "Error3") that
// undo restores. 1 when the document was replaced, 0 otherwise.
int32_t TEXT_Import(const std::string &path);

// What the last export or import refused or failed on ("file, line N: reason"), in English; empty
// after a success.
const std::string &TEXT_LastError();
