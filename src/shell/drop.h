// Files dropped on the main window's view. Only the first file of a drop is taken: a picture
// (".pict", ".pct") becomes model elements added to the model (one undo step removes them); a
// project, binary or plain text, told by its content, replaces the document after the question
// about unsaved changes; a luminaire catalogue (".srg") opens the catalogue manager on the current
// catalogue; any other file is refused with a message and opens nothing.
#pragma once

#include <cstdint>
#include <string>

// Takes the file dropped at path. 1 when the model or the document changed, 0 otherwise.
int32_t DragReceive(const std::string &path);
