// Stand-in menu refresh and active-layer change.
#include "shell/menus_standin.h"

#include "elementi/faces.h"
#include "elementi/lines.h"
#include "elementi/objects.h"
#include "elementi/plines.h"
#include "elementi/sources.h"
#include "shell/layers_standin.h"

void SetMenus() {}

void Update4Layer(int32_t n) {
    if (n < 0 || n >= kMaxLayers) return;
    ALyer = n;
    SetLayerBit(n, true);
    Face[0].layer = n;
    Lin_[0].layer = n;
    Plin[0].layer = n;
    Objt[0].layer = n;
    Sorg[0].layer = n;
}
