// Stand-in dialog settings.
#include "dialogs/dialogs_standin.h"

float GScale = 1.0f;
Point3D symbeamP[3] = {};

void Dialogs_StandinReset() {
    GScale = 1.0f;
    for (Point3D &p : symbeamP)
        p = Point3D{0, 0, 0};
}
