/*
 * Looks the manager window up by name on each call instead of keeping a reference, so its readers
 * give empty text once the window is gone.
 */
#include "catalogue/mgrselection.h"

#include "catalogue/photoviews.h"
#include "platform/listselection.h"

#include <algorithm>
#include <cstdio>

namespace {

using platform::controlID;

constexpr const char *kWindowName = "sorgmgr";

} // namespace

platform::WindowRef SorgMgr_Window() {
    return platform::findWindow(kWindowName);
}

std::string SorgMgr_WindowTitle() {
    platform::WindowRef w = SorgMgr_Window();
    return w != nullptr ? platform::windowTitle(w) : std::string();
}

std::string SorgMgr_SpectrumText(int32_t item) {
    platform::WindowRef w = SorgMgr_Window();
    if (w == nullptr) return {};
    const std::vector<std::string> items = platform::popupItems(w, controlID("spet", 23));
    if (item < 1 || item > static_cast<int32_t>(items.size())) return {};
    return items[static_cast<std::size_t>(item - 1)];
}

void SorgMgr_RefreshShown() {
    SorgMgr_UpdateFields();
    SorgMgr_UpdateColors(1);
    platform::WindowRef w = SorgMgr_Window();
    // The two updates above run with or without a window; only the redraws need one.
    if (w == nullptr) return;
    for (int32_t pane : {35, 25, 6})
        if (platform::controlExists(w, controlID("sgmr", pane))) platform::invalidateControl(w, controlID("sgmr", pane));
}

std::string SorgMgr_RowFileName(const std::string &name, int32_t row) {
    char number[16];
    // Three digits are a minimum: row 7 gives "007", row 1234 gives "1234".
    std::snprintf(number, sizeof number, "%03d", static_cast<int>(row));
    // The size test must come first, since size() - 4 would wrap for shorter names. Case matters:
    // "a.pct" becomes "a007.pct", but "a.PCT" becomes "a.PCT007".
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".pct") == 0)
        return name.substr(0, name.size() - 4) + number + ".pct";
    return name + number;
}
