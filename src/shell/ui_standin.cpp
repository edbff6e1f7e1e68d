// Stand-in interface services: recorded, not shown.
#include "shell/ui_standin.h"

#include <map>

namespace {
std::map<uint32_t, bool> enabled;
std::map<uint32_t, bool> checked;
std::map<int32_t, int16_t> toggles;
int layerBuilds = 0;
} // namespace

void EnableCommand(uint32_t command, bool on) {
    enabled[command] = on;
}
void CheckCommand(uint32_t command, bool on) {
    checked[command] = on;
}
void SetPaletteToggle(int32_t number, int16_t value) {
    toggles[number] = value;
}

void ClearLayerMenu() {}
void BuildLayerMenu() {
    ++layerBuilds;
}
void ClearViewMenu() {}
void BuildViewMenu() {}
void UpdateDrawer() {}

bool CommandEnabled(uint32_t command) {
    const auto it = enabled.find(command);
    return it != enabled.end() && it->second;
}
bool CommandChecked(uint32_t command) {
    const auto it = checked.find(command);
    return it != checked.end() && it->second;
}
int16_t PaletteToggle(int32_t number) {
    const auto it = toggles.find(number);
    return it == toggles.end() ? 0 : it->second;
}
int LayerMenuBuilds() {
    return layerBuilds;
}

void UiStandin_Reset() {
    enabled.clear();
    checked.clear();
    toggles.clear();
    layerBuilds = 0;
}
