// The luminance threshold of the reflection passes: a cumulative histogram of the unshot light of
// every ordinary face cell and object mini-face after a pass, its knee, and the app-modal dialog
// "lumin" in which the user sets the threshold over the histogram. The calculation settings
// dialog opens it and takes the chosen value as Lmin = LuminV x 10000.
//
// The user drags the threshold line over the histogram (the pointer turns to the up-and-down
// resize shape over it) or types the value into the field beside it; the drag writes the field,
// and OK takes the field. The histogram view keeps room for its axes inside itself: the caption
// turned along the value axis and the value labels on its left, the count labels below.
#pragma once

#include "platform/qdtypes.h"
#include "platform/windows.h"

#include <cstdint>
#include <string>

extern float LuminX; // the largest unshot value found since start-up; only ever raised
extern float LuminV; // the threshold in value units (outside the dialog)
extern float LuminM; // vertical zoom of the histogram, 1 .. 1/16
extern Rect LuminH;  // the histogram's bounds in the view, as last laid out
extern Rect LuminR;  // the threshold line's hit rectangle in the view, as wide as the histogram

// The value of an element side: its unshot intensity as a diffuse emitter, rho E A / pi.
// Fills hist[0..n]: hist[0] the elements whose unshot light is above 0, hist[b] those that reach
// max x (b - 0.5) / n on either side; *max is raised to the largest value first. 0 without
// results (NReflex 0), else 1.
int32_t LuminDlg_Calc(int32_t n, float *hist, float *max);
// The knee of the histogram: n - 1 when n <= 10 or no bin qualifies; else the last bin 1 .. n - 11
// with the largest second difference 2 h[i] - h[i-1] - h[i+1] (truncated, at least 0) and more
// than a tenth of hist[0].
int32_t LuminDlg_CalKnee(int32_t n, const float *hist);
// The threshold the knee proposes: (64 - knee) x LuminX / 64.
float LuminStartThreshold(int32_t knee);

// Runs the dialog: 0 without results, 1 after OK (LuminV holds the value), 2 after Cancel (LuminV
// as it was).
int32_t LuminDlg();

// The value axis's label of a value: 3 decimals below 10, 2 below 100, 1 below 1000, else none,
// always with a '.'.
std::string LuminDlg_AxisLabel(double value);
// The count axis's label of a count: no decimals.
std::string LuminDlg_CountLabel(double count);
// LuminH and LuminR from the histogram view's present bounds (the view lays itself out when shown).
void LuminDlg_PlaceLine(platform::WindowRef w);
// A press in the histogram view at where (view coordinates): inside LuminR it starts a drag of the
// threshold line; elsewhere it does nothing.
void LuminDlg_DoContentClick(platform::WindowRef w, Point where);
// The mouse over the view: without a drag, a hover turns the pointer to the resize shape over
// LuminR and to the arrow elsewhere; during a drag the line follows the mouse, and the release
// inside the histogram lowers LuminV by LuminM x (release y - press y) view units (LuminX over the
// histogram's height each) and writes it into the field; a release outside changes nothing.
void LuminDlg_DoMouseTracking(platform::WindowRef w, Point where, platform::ViewMouse kind);

// Start-up values (new session, tests): LuminX 0, LuminV 0, LuminM 1.
void LuminThreshold_Reset();
