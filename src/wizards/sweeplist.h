// The road optimisation as the user runs it from the road dialog: the sweep with its progress
// window (Esc or the close box stops it after the combination under way, keeping every record
// computed), then the result list window "road_optim": one row per record, sortable by any
// column, the threshold filter, the deletion of the filtered-out records, the export of the list
// as tab-separated text, and OK building the road of the selected row (one undo step).
#pragma once

#include "platform/qdtypes.h"
#include "platform/windows.h"
#include "wizards/roadsweep.h"

#include <cstdint>
#include <string>
#include <vector>

// The list window's last bounds; never placed at start-up.
extern Rect RoptDlgR;
// The records the open list shows (nullptr when no list is open) and the observers whose columns
// it has.
extern std::vector<RoadOptimRecord> *roptDB;
extern int32_t roptCamr;

// Runs the sweep of RDEF over the luminaires flagged in dlg_listSel with its progress window and
// result list; hooks replace the builder and the calculation (tests). 1 when a road was built, 0
// when none (the user's project is then as it was).
int32_t RoadOptim_Dialog(const RoadSweepHooks &hooks = {});

// The text a list cell shows: the record's figure in the user's units with the locale's
// separators; "" for a property the list does not have.
std::string RoadOptim_CellText(const RoadOptimRecord &r, uint32_t property);

// Sets up the list of an open "road_optim" window from roptDB: the twelve fixed columns, then
// Lm, Uo, Ul, TI of each observer, sorting by any column.
void RoadOptim_InitDBControl(platform::WindowRef w);

// The list window's handler: the filter, the deletion, the export, OK and the close box.
int32_t RoadOptim_EventHandle(platform::WindowRef w, const platform::WindowEvent &e);

// Back to the start of the program: never placed, no list.
void RoadOptim_Reset();
