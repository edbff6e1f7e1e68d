// Opening a project whatever its form: the plain-text project (its first line begins with
// "QRVLvers") through TEXT_Import, any other file through the binary reader DoOpen. Used by the
// headless commands, which take either form.
#pragma once

#include <cstdint>
#include <string>

// The project kind of the file at path from its first bytes: 'PRJT' a binary project (the
// project mark and a whole header), 'TEXT' a plain-text project (its first line begins with
// "QRVLvers", an editor's byte-order mark allowed), 0 neither or unreadable.
uint32_t ProjectFileKind(const std::string &path);

// Opens the project at path (a UTF-8 POSIX path) into the document. 1 when it was opened; 0 with
// the reader's message in *error (the open document unchanged, as the readers promise). Results
// that no longer fit the model read with them are discarded (ResultGrids_Check).
int OpenProjectFile(const std::string &path, std::string *error);

// The one stop alert of a file refused as a project: the text of key says what kind of refusal
// ("ProjDamaged", "TextRead", "Message16", "OpenUnreadable"); under it the reason, which names the
// file and the place in it as the command line does ("office.qrv, byte 256: it ends inside its
// luminaires"), and, only when a project is open (tied to a file, changed or holding elements),
// "OpenProjectKept": it is left as it was.
void ProjectOpen_Refused(const char *key, const std::string &reason);
