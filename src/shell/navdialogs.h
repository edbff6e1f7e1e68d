// The file dialogs of the application: opening a project, saving it under a new name, asking
// whether to save or discard unsaved changes, choosing a file to import and the name and format of
// an export; the locate dialog for a missing service file and the choose-folder dialog. Each
// builds its chooser, runs it to completion and returns a small result; the caller does the work.
#pragma once

#include "platform/qdtypes.h"

#include <cstdint>
#include <string>
#include <vector>

// The status of an operation the user cancelled.
inline constexpr OSErr userCanceledErr = -128;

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
// Which format family the last save dialog with a format pop-up offered (1 to 5; see
// Nav_FamilyFormats).
extern int16_t fExtensionFrom;
// The import dialog: 1 with the chosen file's UTF-8 POSIX path in *file and its kind in
// fType2load; 0 when the user cancelled (*file untouched) or the kind of the file is unknown
// (*file holds the chosen path, fType2load 0).
int32_t NavImport(std::string *file);
// The export dialog: 1 with the path of the file to write in *file and the chosen format in
// fType2save; 0 when the user cancelled. The file is not created: the writer creates it whole.
int32_t NavExport(std::string *file);

// ---- Projects ----

// The open dialog for a project. With unsaved changes the user is first asked to save them
// (NavRevert 1): Cancel, or a save that did not complete, gives 0. 1 when a project file (binary
// or plain text, told by its content) was chosen: it is in *file; the caller opens it.
int32_t NavOpen(std::string *file);
// The open dialog for a project to merge into the model, starting in startFolder (no question
// about unsaved changes: nothing is replaced). 1 when a file was chosen (in *file), else 0.
int32_t NavMergeProject(const std::string &startFolder, std::string *file);
// The save dialog for the project, proposing the current file's name (or "NewProject"), then Save
// into the chosen file through a temporary file renamed over it. 0 when saved (the file is then
// the document's, the window titled with it); 1 when cancelled; otherwise the status of the failed
// save, the document keeping its file and its changes.
int32_t NavSaveAs();
// The question about unsaved changes. mode 0: discard them (revert)? 1 when the user agreed, else
// 0. mode 1 (a new project or a wizard replaces the model, another project is opened): 1 go on
// (saved, or not to be saved), 0 stay (cancelled, or the save did not complete). mode 2 (quit):
// 0 quit after saving, 1 quit without saving, 3 stay.
// Save writes a project that has a file into it; only a new project gets the save dialog.
int32_t NavRevert(int32_t mode);
// 1 when results exist and the model holds from 1 to 36 photometric measuring objects.
int32_t PhotometryCalculated();

// path with extension (with the dot) appended when its file name has none (a name typed without
// one); otherwise path as it is. Every save dialog of a fixed kind passes its answer through it, so
// that the file is saved under the name the open dialogs' filters show.
std::string Nav_WithExtension(const std::string &path, const char *extension);

// ---- The format pop-up ----

struct NavFormat {
    const char *name;      // the pop-up's text
    const char *extension; // with the dot
    uint32_t code;         // fType2save
};
// The formats of family (1 luminaire export, 2 export from the OpenGL viewer, 3 export of the plan
// or result view, 4 export of the 3D model view, with IES only when withIES, 5 catalogue text);
// empty for any other family.
std::vector<NavFormat> Nav_FamilyFormats(int16_t family, bool withIES);
// The format a save chooser's answer asks for: the one whose extension ends the chosen name
// (letter case aside), so that a name typed with another format's extension is written in that
// format and never under a misleading name; else the one of the pop-up (index in formats); 0 when
// neither names one.
uint32_t Nav_FormatOfReply(const std::string &path, const std::vector<NavFormat> &formats, int index);
// The name after the user picked the format of index in the pop-up of family: the first of the
// family's extensions the name ends with is replaced by the chosen one, else the chosen one is
// appended. Sets fType2save to its code (unchanged for an index or family outside the table).
std::string Nav_EventProc_SetPopMenuSelection(const std::string &name, int16_t family, bool withIES,
                                              int index);

// ---- Catalogues, luminaires, pictures and tables ----
// The open choosers: 1 with the chosen file's path in *file, 0 when cancelled. The catalogue
// choosers start in the current catalogue's folder (the folder part of "F_sgnam" below the
// catalogue folder, else the catalogue folder); the picture and 3D model choosers in the
// catalogue's picture or model folder, each falling back to its parent and then to the chooser's
// own choice.

// A luminaire catalogue: 1 only for a catalogue (".srg", fType2load 'SORG') or a plain-text
// catalogue (".txc", 'TEXC'); any other file chosen gives 0.
int32_t Nav_SMopen(std::string *file);
// A photometric file of a luminaire (every file).
int32_t Nav_SMimport(std::string *file);
// A luminaire's picture, from the catalogue's picture folder.
int32_t Nav_SMpict(std::string *file);
// A picture (the tunnel portal).
int32_t Nav_OpenImage(std::string *file);
// A luminaire's 3D body model (a DXF drawing), from the catalogue's model folder.
int32_t Nav_getSORGmodel(std::string *file);

// The save choosers: the chosen name in *file; the file is not created (its writer creates it
// whole) and nothing is deleted.
// A luminaire export with the pop-up of PDF, IES-NA and PICT, proposing name (its first 30
// characters, as a file name); the file chosen ends with the extension of the format picked. 0
// when confirmed, 1 when cancelled.
int32_t Nav_SMexport(const std::string &name, std::string *file);
// The name proposed for a luminaire export.
std::string Nav_SMexportName(const std::string &name);
// A new catalogue, in the catalogue folder. 1 when chosen.
int32_t Nav_SMnew(std::string *file);
// A catalogue's text export with the pop-up of the plain-text catalogue and the list of sources.
// 1 when chosen.
int32_t Nav_SMexportCat(std::string *file);
// The CIE table, proposed as "table.txt". 1 when chosen.
int32_t Nav_CIEtableSave(std::string *file);
// The road optimisation list. noErr when chosen, userCanceledErr when cancelled.
OSErr Nav_RoadOptimExpo(std::string *file);
