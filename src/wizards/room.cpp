// The room globals both room wizards edit and projects store, with their start-up values.
#include "wizards/room.h"

#include <cstring>

// The start-up values stand here and again in Room_Reset, so a changed default must be changed in
// both places for a reset to match a fresh start.
Point3D RoomDim = {500, 400, 300};
Point3D RoomUSH = {85, 270, 200};
float RoomCWF[5] = {246, 246, 250, 0, 0};
int32_t RoomShape = 0;
int32_t RoomGrid = 50;
int32_t RoomLux = 300;
int32_t RoomSor[2] = {1, 1};
int16_t dlg_listSelN = 0;
uint8_t dlg_listSel[1024] = {};

void Room_Reset() {
    RoomDim = Point3D{500, 400, 300};
    RoomUSH = Point3D{85, 270, 200};
    const float cwf[5] = {246, 246, 250, 0, 0};
    std::memcpy(RoomCWF, cwf, sizeof RoomCWF);
    RoomShape = 0;
    RoomGrid = 50;
    RoomLux = 300;
    RoomSor[0] = RoomSor[1] = 1;
    dlg_listSelN = 0;
    std::memset(dlg_listSel, 0, sizeof dlg_listSel);
}

int16_t Room_ListSelCount(int16_t n) {
    // The array's size is the cap: -5 gives 0, 300 stays 300, 2000 gives 1024.
    const auto cap = static_cast<int16_t>(sizeof dlg_listSel);
    return n < 0 ? int16_t{0} : (n > cap ? cap : n);
}
