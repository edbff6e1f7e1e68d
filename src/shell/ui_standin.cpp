// Stand-in interface services: recorded, not shown.
#include "shell/ui_standin.h"

#include <map>

namespace {
std::map<uint32_t, bool> enabled;
std::map<uint32_t, bool> checked;
std::map<int32_t, int16_t> toggles;
bool progOpen = false;
int64_t progTotal = 0;
int64_t progPosition = 0;
int32_t progCount = -1;
bool floaters = true;
bool menus = true;
int layerBuilds = 0;
} // namespace

OSErr ProgDlgOpen(int64_t total, const char * /*title*/) {
    progOpen = true;
    progTotal = total;
    progPosition = 0;
    progCount = -1;
    return noErr;
}

void ProgDlgUpdate(int64_t delta, int32_t count) {
    if (!progOpen) return;
    progPosition += delta;
    if (count >= 0) progCount = count;
}

int32_t ProgDlgEvent() {
    return 0;
}

void ProgDlgClose(const char * /*text*/, int32_t /*wait*/) {
    progOpen = false;
}

void ShowHideFloaters(int32_t on) {
    floaters = on != 0;
}
void ShowHideMenus(int32_t on) {
    menus = on != 0;
}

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
bool ProgDlgIsOpen() {
    return progOpen;
}
int64_t ProgDlgTotal() {
    return progTotal;
}
int64_t ProgDlgPosition() {
    return progPosition;
}
int32_t ProgDlgLastCount() {
    return progCount;
}
bool FloatersShown() {
    return floaters;
}
bool MenusShown() {
    return menus;
}
int LayerMenuBuilds() {
    return layerBuilds;
}

void UiStandin_Reset() {
    enabled.clear();
    checked.clear();
    toggles.clear();
    progOpen = false;
    progTotal = progPosition = 0;
    progCount = -1;
    floaters = menus = true;
    layerBuilds = 0;
}
