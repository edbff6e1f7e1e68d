// Stand-in dialog settings.
#include "dialogs/dialogsettings.h"

Point3D Extr = {0, 0, 100};
float OffsetValue = 0;

void DialogSettings_Reset() {
    Extr = Point3D{0, 0, 100};
    OffsetValue = 0;
}
