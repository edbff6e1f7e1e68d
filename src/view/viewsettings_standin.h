// Stand-in for the view settings that projects store, until the view rendering defines them: the
// section depths, the navigation steps, the construction grid, the ray-path display filters of the
// optic simulation, and the main window's scroll bars and section slider. Replace with the view
// module's own definitions; keep the names.
#pragma once

#include "platform/qdtypes.h"

#include <cstdint>

extern float SezMax, SezMin; // far and near ends of the section slider (view depth)
extern float DeltaScrl;      // scroll step, pixels
extern float Delta_Rot;      // rotation step, degrees
extern float DeltaZoom;      // zoom factor of one step
extern float Delta_Eye;      // eye-distance step
extern float DeltaTime;      // pause between live preview steps
extern int32_t AutoRegen;    // full redraw after each navigation step
extern int32_t Grid;         // construction grid shown
extern int32_t GridColor;    // palette index of the grid
extern float GridR[4];       // grid extent x0, y0, x1, y1, cm
extern float scale4copy;     // enlargement of copied pictures

extern int32_t beamViewNref;     // fewest reflections of a drawn ray path
extern uint32_t beamViewFlag;    // flag set of the ray-path display
extern Rect beamViewRect;        // gamma and C-plane range of the drawn paths
extern int16_t beamViewStep[2];  // gamma step, C-plane step (at least 1)
extern int16_t beamViewElem[2];  // element and sub-face owner a drawn path must hit
extern int16_t beamViewAngle[2]; // upper and lower final angle, degrees

// A scroll bar or slider of the main window.
struct ScrollControl {
    int32_t value;
    int32_t minimum;
    int32_t maximum;
};
extern ScrollControl Hscr, Vscr, Sscr;

void ViewSettings_StandinReset();
