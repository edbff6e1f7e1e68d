// The candela list of the catalogue manager: the working luminaire's candela table as texts
// (181 gamma rows by 36 C-plane columns and the angle), and the elastic edit of one value, in
// which the neighbouring values along the plane follow the change and fade out linearly over a
// width of gamma degrees that a small dialog asks for.
#pragma once

#include "photometry/sorg.h"
#include "platform/qdtypes.h"
#include "platform/windows.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int32_t kCandListColumns = kCandPlanes + 1; // the planes and the angle column
inline constexpr int32_t kElasticWidthMax = 90;

// Row g (gamma g degrees): columns 0 .. 35 the value of plane C = 10 c as "%.1f", column 36 the
// angle g. Empty when no table is built.
extern std::vector<std::array<std::string, kCandListColumns>> CandDB_name;
extern int32_t CandDB_items; // 181 while a table is built, else 0
// The fading width of the elastic edit in degrees (0 .. 90); 15 at start, kept for the run.
extern int32_t SMnElasAng;
// The last bounds of the elastic-width dialog (never placed at start).
extern Rect SorgMgr_Cand_ElasticAngleDlgR;

// Builds the texts from the record's candela table, replacing the previous ones. 0; 1 when memory
// runs out or the record has no table (then no table is kept).
int32_t Cand_CFstrBuild(const SORG &s);

// The elastic edit of the record's table: the value of plane `plane` at gamma `gamma` becomes
// value; with a width N of 2 or more the values at gamma g -/+ m (m = 1 .. N - 1) change by
// (N - m)/N of the change, continuing over the pole into the opposite plane, and the opposite
// plane's value at gamma 0 or 180 follows the plane's own when a side reaches that pole. Every
// changed value is kept between 0 and the largest possible intensity, and its text in the list is
// rewritten when a table is built. paramErr, with nothing changed, for a gamma, plane or width out
// of range or a value that is not a possible intensity; noErr otherwise.
OSErr Cand_ElasticEdit(SORG *s, int32_t gamma, int32_t plane, float value, int32_t width);

// The elastic-width dialog ("SMphotoValues", the width in field 'nang' 3) and, when confirmed,
// the elastic edit of smSorg with the width typed. Returns dlg_Exit: 1 applied, 2 cancelled.
int32_t Cand_ElasticAngleDlg(uint32_t gamma, int32_t plane, float value);
// The dialog's handler: OK takes a width of 0 .. 90 into SMnElasAng and closes the dialog (any
// other width beeps and leaves it open); Cancel and the close box close it.
int32_t Cand_ElasticAngleDlg_EventHandle(platform::WindowRef w, const platform::WindowEvent &event);

// A value typed into the candela list's cell of gamma `gamma` and plane column `plane` (the list's
// set callback): the text is stored and read as a number (a decimal comma accepted), and the
// elastic-width dialog edits smSorg. When the dialog is cancelled, or the text is no possible
// intensity (a beep, no dialog), the cell shows the record's value again. Returns dlg_Exit (2 for
// a refused text); paramErr for a cell outside the table.
int32_t Cand_CellEdited(int32_t gamma, int32_t plane, const char *text);

// Makes the catalogue manager's candela list 'cand' 28 show the table's texts (181 rows; the angle
// column, then C0 .. C350), its plane cells editable through Cand_CellEdited.
void Cand_InitDBControl(platform::WindowRef w);

// Back to the start of the run: no table, width 15, the dialog never placed.
void CandDB_Reset();
