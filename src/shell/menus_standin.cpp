// Stand-in menus: the refresh does nothing, commands are recorded, not shown; the active-layer
// change sets the layer state and the templates.
#include "shell/menus.h"
#include "shell/menus_testhooks.h"

#include "elementi/faces.h"
#include "elementi/lines.h"
#include "elementi/objects.h"
#include "elementi/plines.h"
#include "elementi/sources.h"
#include "shell/layers.h"

#include <map>

namespace {
std::map<uint32_t, bool> enabled;
std::map<uint32_t, bool> checked;
int layerBuilds = 0;
} // namespace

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

void EnableCommand(uint32_t command, bool on) {
    enabled[command] = on;
}
void CheckCommand(uint32_t command, bool on) {
    checked[command] = on;
}

void ClearLayerMenu() {}
void BuildLayerMenu() {
    ++layerBuilds;
}
void ClearViewMenu() {}
void BuildViewMenu() {}

bool CommandEnabled(uint32_t command) {
    const auto it = enabled.find(command);
    return it != enabled.end() && it->second;
}
bool CommandChecked(uint32_t command) {
    const auto it = checked.find(command);
    return it != checked.end() && it->second;
}
int LayerMenuBuilds() {
    return layerBuilds;
}

void MenusStandin_Reset() {
    enabled.clear();
    checked.clear();
    layerBuilds = 0;
}
