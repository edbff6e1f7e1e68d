// Export of the photometric diagrams of the selected catalogue luminaires as PICT pictures: the
// options dialog (curve choice, text height, line thicknesses, grid colour), the diagram drawn in
// pixel coordinates by its own routine, and one picture file per selected luminaire.
#pragma once

#include "photometry/sorg.h"
#include "platform/qdtypes.h"
#include "platform/windows.h"

#include <cstdint>
#include <string>
#include <vector>

// Options of the run (not kept in the preferences).
extern int16_t SorgMgr_curvN;  // curve choice: 1..18 one plane pair, 20 all pairs, 21 C0/C180 and C90/C270
extern int32_t SorgMgr_textH;  // text size of the diagram labels (0: no labels); also the data sheets' dialog
extern int16_t SorgMgr_gridT;  // pen size of the grid
extern int16_t SorgMgr_curvT;  // pen size of the curves
extern int16_t SorgMgr_gridC;  // palette index (0..254) of the grid colour
extern Rect SorgMgr_DlgExportPICTR;
// The drawing rectangle of a picture.
extern Rect SMprintPagRect;

// The options dialog "SMexportPICT": 1 OK (options stored, the grid colour made the colour of
// every later diagram's grid), 2 cancelled.
int32_t SorgMgr_DlgExportPICT();
int32_t SorgMgr_DlgExportPICT_EventHandle(platform::WindowRef w, const platform::WindowEvent &event);
void SorgMgr_DlgExportPICT_DrawHViews(platform::Canvas &canvas, const Rect &bounds);

// Draws plane `plane` (0..17) and its opposite plane + 18 of record into the current canvas, in
// SMprintPagRect, polar or cartesian as PhotoViewMode says; first != 0 also draws the header with
// the record's name, the grid, its labels and captions and starts the plane legend, first == 0
// adds one more plane pair and its legend line.
void SorgMgr_PrintDrawCurve(int32_t plane, float scale, int32_t first, const SORG &record);

// The picture of smSorg's diagram by SorgMgr_curvN: the picture data of a 1000 x 1100 frame.
std::string SorgMgr_DiagramPICT(float scale);

// The picture export to the chosen file: the options dialog (cancelled: userCanceledErr), then one
// picture per selected row of the manager window's list, each loaded into smSorg first. Several
// rows number the files (SorgMgr_RowFileName); a numbered name that is already taken is not
// replaced but the next free name is used. Every file is written whole (temporary file and
// rename). noErr; else the status of the first failure with *error naming the file; the other
// files are still written. The paths written are added to *written when given.
OSErr SorgMgr_ExportPICT(const std::string &file, std::string *error, std::vector<std::string> *written = nullptr);
// The same for explicit rows (from 1) and no dialog.
OSErr SorgMgr_ExportPICTRows(const std::string &file, const std::vector<int32_t> &rows, std::string *error,
                             std::vector<std::string> *written = nullptr);
// A free name for a file that must not replace an existing one: path itself when nothing is
// there, else path with " 2", " 3" ... before its extension.
std::string SorgMgr_FreeFileName(const std::string &path);

// Options back to their first values, the grid colour back to grey (new program state, tests).
void DiagPict_Reset();
