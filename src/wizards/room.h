// The project wizards' settings that projects store besides the road and area definitions: the
// room globals and the road sweep's luminaire choice.
#pragma once

#include "fGraf3D/3d.h"

#include <cstdint>

extern Point3D RoomDim;    // length, width, room height, cm
extern Point3D RoomUSH;    // working-plane height, mounting height (CIE project), wall height, cm
extern float RoomCWF[5];   // colours of ceiling, walls, floor (palette indices held as floats)
extern int32_t RoomShape;  // roof shape 0..8
extern int32_t RoomGrid;   // calculation grid step, cm
extern int32_t RoomLux;    // target illuminance of the CIE project, lx
extern int32_t RoomSor[2]; // 1-based catalogue rows of luminaire types A and B

// meaningful flags of dlg_listSel (catalogue rows, at most 1024); a count of 0 (as a new document
// and many files hold it) is to be taken by the road sweep as its first row chosen
extern int16_t dlg_listSelN;
extern uint8_t dlg_listSel[1024]; // flag k - 1 set: catalogue row k - 1 takes part in the sweep

// A 500 x 400 x 300 cm room, working plane 85, mounting 270, walls 200 cm, grid 50 cm, 300 lx,
// flat roof, type rows 1 and 1; no luminaires chosen for the sweep.
void Room_Reset();

// The count of meaningful sweep flags a file may hold: within 0..1024.
int16_t Room_ListSelCount(int16_t n);
