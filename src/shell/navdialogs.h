// The service-file and folder dialogs: the locate dialog for a missing service file and the
// choose-folder dialog; and the import and export file dialogs.
#pragma once

#include <cstdint>
#include <string>

// The locate dialog for a service data file of kind (ServFileKind, persist/servfiles.h), with the
// kind's prompt, starting in startFolder (UTF-8 POSIX path). 1 and the chosen file's UTF-8 POSIX
// path in *file; 0 when the user cancelled.
int32_t Nav_getServFile(int32_t kind, const std::string &startFolder, std::string *file);
// The choose-folder dialog with the localized prompt of promptKey. 1 and the chosen folder's
// UTF-8 POSIX path in *folder; 0 when the user cancelled.
int32_t NavStdGetFolder(std::string *folder, const char *promptKey);

// The kind of the file the last import dialog chose, and the format chosen in the last export
// dialog: four-character codes ('DXF ', 'PICT', 'PDF ', 'TEXT', 'PRJT'; 'JPEG', 'DXF ', ...).
extern uint32_t fType2load;
extern uint32_t fType2save;
// The import dialog: 1 with the chosen file's UTF-8 POSIX path in *file and its kind in
// fType2load; 0 when the user cancelled.
int32_t NavImport(std::string *file);
// The export dialog: 1 with the path of the file to write in *file and the chosen format in
// fType2save; 0 when the user cancelled. The file is not created: the writer creates it whole.
int32_t NavExport(std::string *file);
