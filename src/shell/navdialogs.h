// The service-file and folder dialogs: the locate dialog for a missing service file and the
// choose-folder dialog.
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
