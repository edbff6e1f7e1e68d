// The luminaire catalogue manager: one app-modal window ("sorgmgr") that lists the luminaires of
// the current catalogue, edits one of them in the working record smSorg with its fields,
// photometric diagram, candela table and lamp database, and carries the catalogue and luminaire
// commands; the catalogue maintenance commands (new, merge, plain-ASCII names, picture
// extensions, the picture of the luminaire shown); and the operations on several selected
// catalogue rows at once.
//
// Every change to a catalogue file goes through a temporary file of its own beside the catalogue,
// which replaces it by one rename once it is completely written: a failure leaves the catalogue as
// it was. Names taken from records (catalogue, picture and body-model files) stay relative to their
// library folders and never lead out of them.
#pragma once

#include "photometry/sorg.h"
#include "photometry/summary.h"
#include "platform/qdtypes.h"
#include "platform/windows.h"

#include <cstdint>
#include <string>
#include <vector>

// ---- the window ----

// Summary of smSorg: recomputed when a luminaire is loaded from the list or imported, and after
// the scale command.
extern PhotometricSummary pcalc;
// The open window; nullptr while closed.
extern platform::WindowRef sorgmgrWind;
// The window's last bounds for the run (left -999: never placed).
extern Rect SorgMgrgR;

// Opens the window, runs it until it is closed and returns 1; 0 without showing anything when the
// working record cannot be made. Whichever way it closes, the working luminaire becomes the
// project's template luminaire (record 0), switched on; OK first reads the fields into it as a
// store does (SorgMgr_ReadFields; a field refused keeps the window open), Cancel does not.
int32_t SorgMgr();
// The window's handler: its commands and the close box.
int32_t SorgMgr_EventHandle(platform::WindowRef w, const platform::WindowEvent &event);
// The catalogue commands ('copn', 'cnew', 'cmrg', 'cimc', 'ccor', 'cexp', 'cprn').
void SorgMgr_MenuCat(uint32_t command);
// The luminaire commands ('simp', 'scor', 'ssav', 'skil', 'sexp', 'sprn').
void SorgMgr_MenuSor(uint32_t command);
// Makes the catalogue list show the name list and reveals its active row (row 1 when the active
// row lies outside the list).
void SorgMgr_InitDBControl(platform::WindowRef w);
// The catalogue list's notification: a row selected loads it into the working luminaire.
void SorgMgr_ItemNotification(platform::WindowRef w, int32_t row, platform::ListMessage message);
// Reads the window's fields back into smSorg before a store (installed as SorgMgr_ReadWindow) and
// on OK: false, with the name field selected and a beep, when the typed name is empty or longer
// than 63 characters, or with the total power field selected when its heavy gear is not confirmed.
// unnamedKept (OK): an empty name field is taken when the working luminaire has no name either.
bool SorgMgr_ReadFields(platform::WindowRef w, bool unnamedKept = false);
// The selected rows of the catalogue list (from 1), in list order; none while the window is closed.
std::vector<int32_t> SorgMgr_SelectedRows();

// ---- catalogue maintenance ----

// The picture of the luminaire shown: the bytes of its picture file after the 512-byte header;
// empty when none.
extern std::vector<uint8_t> SorgPic;

// A new, empty catalogue chosen with the put-file dialog becomes the current catalogue, when it
// lies inside the luminaire folder (the folder is asked for once when it does not).
void SorgMgr_CatNew();
// Adds every luminaire of the catalogue file other to the current one (a name already there gets
// the next numbered suffix), the current catalogue rewritten once. Only a catalogue in the host's
// byte order is merged ("Error16" otherwise). Returns 1.
int32_t SorgMgr_CatMerge(const char *other);
// Rewrites the names, sockets and lamp models of the current catalogue in plain ASCII.
void SorgMgr_CatTraslate2ASCII();
// Gives every non-empty picture name of the current catalogue that has no '.' the extension
// ".jpg" (a name without room for it within its 63 characters is left as it is).
void SorgMgr_CatAddExtensionJPG();
// Loads the picture file of that name (relative to the picture folder) into SorgPic.
void GetSorgPICT(const char *picName);
// Whether the host-order catalogue at path may be changed in place: an accepted catalogue whose
// byte order is the host's.
bool SorgMgr_HostOrderCatalogue(const char *path);

// ---- several selected rows ----

// Writes the field group of op (1 .. 15) into every selected record of the current catalogue:
// 1 picture name, 2 colour temperature and its colour, 3 lamp flux, 4 maintenance factor, 5 lamp
// model, 6 lamp socket, 7 luminous size, 8 body size, 9 spectrum, temperature and colour, 10
// spectrum, 11 body model, 12 shade height, 13 grid size, 14 lamp power, 15 total power.
void MultipleSelection_Save(int32_t op, const char *text, int32_t integer, float real, float x, float y,
                            float z);
// The same for the given rows (from 1) of the catalogue at path; noErr, 1 when it is not a
// host-order catalogue, or the status of the failed rewrite (the catalogue unchanged).
OSErr MultipleSelection_SaveRows(const char *path, const std::vector<int32_t> &rows, int32_t op,
                                 const char *text, int32_t integer, float real, float x, float y, float z);
// Swaps X and Y of the body size and of the luminous size in every selected record.
void MultipleSelection_SwitchXY();
// Applies candela operation op to every selected record and stores each back; returns the count.
int32_t MultipleSelection_PhotoModify(int32_t op);
// The picture and body-model choosers of the working luminaire: Cancel changes nothing.
void SorgMgr_Ask4PICT();
void SorgMgr_Ask4MD3D();
// Loads catalogue row (from 0) into smSorg with its picture and summary; 0 on success, 1 when the
// record cannot be loaded.
int32_t SorgMgr_GetSorg(int32_t row);

// Back to the start of the run: window never placed, no picture.
void SorgMgr_Reset();

// The folder import's options: the naming bits of ImportDir_flag and the rotation ImportDir_rot
// (steps of 10 degrees within -180 .. 180) in the window "SMimportDir". 1 on OK (the bits stored),
// 2 when cancelled or when no catalogue is current.
extern Rect SorgMgr_DlgImportDirR;
int32_t SorgMgr_DlgImportDir();
int32_t SorgMgr_DlgImportDir_EventHandle(platform::WindowRef w, const platform::WindowEvent &event);
// The folder import of the catalogue menu on a chosen folder: nothing without a current catalogue;
// the options (SorgMgr_DlgImportDir), then every photometric file of the folder into the current
// catalogue (SorgMgr_ImportDir) under the progress window titled "SMMesg12", one step per entry of
// the folder; two beeps, and the window closes with the report (SorgMgr_ImportDirReport), waiting
// for the user when ConfirmON is set. The files passed over follow in an alert with their reasons.
void SorgMgr_ImportFolder(const std::string &folder);
// The folder import's report: the number of luminaires stored, a blank and the text of "SMMesg19"
// (Mac OS Roman).
std::string SorgMgr_ImportDirReport(int32_t imported);
