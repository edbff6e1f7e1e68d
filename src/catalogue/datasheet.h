// Printed data sheets of the luminaires selected in the catalogue manager's list: an options
// dialog, then one print job in which every luminaire gives a page of data, optional pages of its
// candela table and pages of its photometric diagrams. The data and table pages are numbered on
// across the luminaires of the job; the diagram pages carry no number.
#pragma once

#include "platform/qdtypes.h"
#include "platform/windows.h"

#include <cstdint>
#include <vector>

namespace platform {
class Canvas;
}

// Options of the run (not kept in the preferences).
extern int32_t Pr_NumFields; // non-zero: print the candela tables
extern int32_t Pr_Curves;    // diagram pages: 2 C0/C180, 4 also C90/C270, 16 one page per plane pair
extern int32_t Pr_Picture;   // non-zero: the luminaire picture on the first page
extern Rect SorgMgr_PrintDlgR;
// Number of the last numbered page of the job.
extern int32_t SMprintPag;

// The frame of a page (x, y, width, height in points, y downwards).
struct PrintFrame {
    double x = 0, y = 0, width = 0, height = 0;
};

// The whole job: options dialog, page set-up when none was made yet, print dialog, pages. The
// mode has no effect. 0.
int32_t SorgMgr_PrintStuff(int32_t mode);
// The options dialog "SMprint": 1 OK, 2 cancelled.
int32_t SorgMgr_PrintDlg();
int32_t SorgMgr_PrintDlg_EventHandle(platform::WindowRef w, const platform::WindowEvent &event);
// The data sheets of the selected rows of the manager window into the open job.
void SorgMgr_PrintSorg();
// The same for explicit rows (from 1, in list order) of the current catalogue (FileIllum), which
// must lie in the luminaire folder. noErr; 1 when the catalogue lies elsewhere (nothing
// printed); else the status of the record that could not be read (printing ends there).
OSErr SorgMgr_PrintSorgRows(const std::vector<int32_t> &rows);
// The standard head of a page on paper (its printable rectangle): the frame, the page title and
// the luminaire's name line, whose y is handed back. 0.
int32_t SorgMgr_PrintPageInit(platform::Canvas &context, const Rect &paper, PrintFrame *F, double *y);
// The page title, centred at the top of the frame, at y.
void SorgMgr_PrintHeaders(platform::Canvas &context, const PrintFrame &F, double y);
// The page number "- n -" centred at the bottom of the frame.
void SorgMgr_PrintPage(platform::Canvas &context, const PrintFrame &F, int32_t page);

// Options back to their first values (new program state, tests).
void DataSheet_Reset();
