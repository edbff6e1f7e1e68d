// The drawer's coordinate fields, the axis locks and the prompt strip.
#include "input/drawer.h"

#include "calc/calcsettings.h"
#include "fGraf3D/3dSystems.h"
#include "fGraf3D/3dUtils.h"
#include "input/cursor3d.h"
#include "input/ucs.h"
#include "platform/canvas.h"
#include "platform/focus.h"
#include "platform/localized.h"
#include "platform/mainwindow.h"
#include "platform/windows.h"
#include "shell/alerts.h"
#include "shell/mainwindow.h"
#include "support/numeric.h"
#include "support/strings.h"
#include "support/textfile.h"
#include "support/units.h"
#include "view/view.h"

#include <algorithm>
#include <cmath>

int32_t XYZLock = 0;
float XYZfix[3] = {0, 0, 0};

namespace {

// Check boxes of the X, Y, Z locks.
constexpr int32_t kLockBoxX = 11;
// The coordinate field of z.
constexpr int32_t kFieldZ = 3;
// Points are taken on the plane of the user coordinate system: the z field is not read.
bool planeOnly = false;
// Height of a prompt line and the step from one line to the next, pixels.
constexpr int kPromptHeight = 13;
constexpr int kPromptStep = 12;

platform::ControlID field(int32_t n) {
    return platform::controlID("drwr", n);
}

bool fieldExists(int32_t n) {
    return WinDrawer != nullptr && platform::controlExists(WinDrawer, field(n));
}

// A number that shows as zero shows without a sign: "-0" and "-0.00" become "0" and "0.00".
std::string unsignedZero(std::string text) {
    const std::size_t minus = text.find('-');
    if (minus != std::string::npos &&
        text.find_first_not_of(" 0.,", minus + 1) == std::string::npos &&
        text.find_first_not_of(' ') == minus)
        text.erase(minus, 1);
    return text;
}

void setOther(int32_t n, double value) {
    if (!fieldExists(n)) return;
    std::string text = unsignedZero(FormatFixed(value, 0));
    if (text.size() < 6) text.insert(0, 6 - text.size(), ' ');
    platform::setControlText(WinDrawer, field(n), text);
}

} // namespace

int32_t XYZ_Lock(int32_t axis) {
    if (axis == 1 || axis == 2 || axis == 4) {
        XYZLock ^= axis;
        const int32_t box = kLockBoxX + (axis == 1 ? 0 : axis == 2 ? 1 : 2);
        if (fieldExists(box)) platform::setControlValue(WinDrawer, field(box), (XYZLock & axis) ? 1 : 0);
        return 0;
    }
    XYZLock = 0;
    for (int32_t box = kLockBoxX; box < kLockBoxX + 3; ++box)
        if (fieldExists(box)) platform::setControlValue(WinDrawer, field(box), 0);
    return 0;
}

void XYZ_SetField(int32_t n, const std::string &text) {
    if (!fieldExists(n) || (planeOnly && n == kFieldZ)) return;
    platform::setControlText(WinDrawer, field(n), unsignedZero(text));
    if (platform::dockOpen(WinDrawer)) platform::setKeyboardFocus(WinDrawer, field(n), true);
}

Point3D *XYZ_Get(Point3D *p, Point3D *also) {
    if (WinDrawer != nullptr && !platform::dockOpen(WinDrawer)) {
        platform::setDockOpen(WinDrawer, true);
        if (!platform::dockOpen(WinDrawer))
            SysBeep();
        else
            Drawer_Focus();
    }
    const float scale = GScale != 0.0f ? GScale : 1.0f;
    float c[3] = {0, 0, 0};
    for (int32_t n = 1; n <= 3; ++n) {
        if (!fieldExists(n)) continue;
        const std::string text = platform::controlText(WinDrawer, field(n));
        const float v = ChgVirgola(text.c_str()) * unit2cm / scale;
        c[n - 1] = std::isfinite(v) ? v : 0.0f;
    }
    if (planeOnly) c[kFieldZ - 1] = 0.0f;
    *p = Point3D{c[0], c[1], c[2]};
    if (also) *also = *p;
    return p;
}

int32_t XYZ_DrawOthers(const Point3D *base) {
    Point3D P, B;
    XYZ_Get(&P);
    PtToLocal(&B, base, &World);
    setOther(4, double(P.x) - B.x);
    setOther(5, double(P.y) - B.y);
    const Point3D D{P.x - B.x, P.y - B.y, P.z - B.z};
    Point3D s;
    Point3D2Spherical(&D, &s);
    setOther(6, s.x);
    setOther(7, (D.x == 0.0f && D.y == 0.0f) ? 0.0 : rad2gra(s.y));
    return 1;
}

Rect CommandMessageRect(int32_t line) {
    const Rect &v = thePort3D.vRect;
    const int bottom = v.bottom + 1 - line * kPromptStep;
    return Rect{static_cast<int16_t>(bottom - kPromptHeight), v.left, static_cast<int16_t>(bottom), v.right};
}

void DrawCommandMessage(int32_t line, const char *text) {
    const Rect band = CommandMessageRect(line);
    platform::Canvas &c = platform::currentCanvas();
    const platform::PenMode mode = c.mode();
    c.penMode(platform::PenMode::Copy);
    c.backColor(RGBColor{0xFFFF, 0xFFFF, 0xFFFF});
    c.eraseRect(band);
    const std::string shown = (text == nullptr || *text == '\0') ? platform::localizedString("Help1") : text;
    c.clipRect(band);
    c.moveTo(band.left + 2, band.bottom - 3);
    c.drawText(shown);
    c.noClip();
    c.frameRect(band);
    c.penMode(mode);
}

void DrawCommandMessageCF(int32_t line, const std::string &text) {
    constexpr std::size_t kMaxBytes = 255;
    std::size_t n = std::min(text.size(), kMaxBytes);
    // Never cut inside a character: back up over continuation bytes when the text was cut.
    if (n < text.size())
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
            --n;
    DrawCommandMessage(line, text.substr(0, n).c_str());
}

void Drawer_PlaneOnly(bool on) {
    planeOnly = on;
    if (!fieldExists(kFieldZ)) return;
    if (on) {
        char zero[32];
        CursorFieldText(0.0f, zero, sizeof zero);
        platform::setControlText(WinDrawer, field(kFieldZ), zero);
    }
    platform::setControlEnabled(WinDrawer, field(kFieldZ), !on);
    platform::setControlHelp(WinDrawer, field(kFieldZ),
                             on ? platform::localizedString("DrawerZOnPlane") : "");
}

bool Drawer_IsPlaneOnly() {
    return planeOnly;
}

void Drawer_Focus() {
    if (WinDrawer == nullptr || !platform::dockOpen(WinDrawer)) return;
    platform::makeFocusWindow(WinDrawer);
}

void DrawCommandMessageKey(int32_t line, const char *key) {
    DrawCommandMessage(line, platform::localizedString(key).c_str());
}

void Drawer_Reset() {
    planeOnly = false;
    XYZLock = 0;
    XYZfix[0] = XYZfix[1] = XYZfix[2] = 0.0f;
}
