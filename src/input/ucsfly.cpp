// The flying UCS: the user coordinate system follows the face under the mouse.
#include "input/ucs.h"

#include "elementi/faces.h"
#include "input/regions.h"
#include "platform/mainwindow.h"
#include "view/view.h"

int32_t DoUCSFly() {
    Point m;
    if (!platform::mainViewMouse(&m)) return 0;
    const Point3D at{static_cast<float>(m.h), static_cast<float>(m.v), 0.0f};
    // Every face counts, whatever its visibility; the last one drawn is the one on top.
    for (int32_t f = NFace; f >= 1; --f) {
        if (f == ucsF || !_PtInRgnView(&at, Face[f].vertices)) continue;
        ucsF = f;
        World = Face[f].ucs;
        ucsN = -1;
        SetViewUCS(&ViewUCS);
        DrawView(View, 1);
        return kUcsChanged;
    }
    return 0;
}
