// The luminance threshold of the reflection passes: a cumulative histogram of the unshot light of
// every ordinary face cell and object mini-face after a pass, its knee, and the app-modal dialog
// "lumin" in which the user sets the threshold over the histogram. The calculation settings
// dialog opens it and takes the chosen value as Lmin = LuminV x 10000.
//
// Here the threshold is moved with the dialog's steppers and typed into its field instead of by
// dragging a line over the histogram; the histogram view shows the curve and the threshold.
#pragma once

#include "platform/qdtypes.h"

#include <cstdint>

extern float LuminX; // the largest unshot value found since start-up; only ever raised
extern float LuminV; // the threshold in value units (outside the dialog)
extern float LuminM; // vertical zoom of the histogram, 1 .. 1/16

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

// Start-up values (new session, tests): LuminX 0, LuminV 0, LuminM 1.
void LuminThreshold_Reset();
