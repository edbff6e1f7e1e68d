// The OpenGL view's window and nested loop, its menu commands, mouse and wheel, and the
// re-rendering from the main 3D port.
#include "glview/glwindow.h"

#include "calc/resultgrids.h"
#include "dialogs/renderingdlg.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3d.h"
#include "glview/gldraw.h"
#include "glview/glparams.h"
#include "platform/alertbox.h"
#include "platform/localized.h"
#include "platform/mainwindow.h"
#include "platform/windows.h"
#include "results/cellcolour.h"
#include "results/modemap.h"
#include "shell/alerts.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"
#include "shell/menus.h"
#include "shell/navdialogs.h"
#include "shell/quit.h"
#include "support/paths.h"
#include "view/view.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>

uint8_t INFOON = 0, ANIMATEON = 0;
float APERTURE = 40.0f;
uint32_t glACTIVE_COMMAND = FourCharCode("glzo");

namespace {

using platform::GLViewEvent;
using platform::GLViewEventKind;
using platform::GLViewRef;

GLViewRef gWindow = nullptr;     // the open view window
GLWindowInfo *gRecord = nullptr; // its record
int64_t gStartTime = 0;          // microseconds of the steady clock at the last opening
// The main view's port when the view was last closed (APERTURE is the aperture it was left at).
Port3D gClosedPort{};
bool gClosedPortKept = false;

// The same view of the main window: the same eye, turn, lens and view rectangle.
bool samePortView(const Port3D &a, const Port3D &b) {
    return std::memcmp(&a.sys, &b.sys, sizeof a.sys) == 0 &&
           std::memcmp(&a.eyeIN, &b.eyeIN, sizeof a.eyeIN) == 0 &&
           std::memcmp(&a.vRect, &b.vRect, sizeof a.vRect) == 0 && a.zoom == b.zoom &&
           a.parallel == b.parallel;
}

// The animation ticks at the display's refresh rate: a shorter interval would only spin the
// processor, since a frame is shown once per refresh.
constexpr int32_t kAnimationIntervalMs = 16;
// The options palette's toggle of the results mesh.
constexpr int32_t kPaletteMeshToggle = 72;

int64_t nowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The view's menu: captures, close, display switches, then the wheel targets.
constexpr const char *kMenuCodes[] = {"glex", "glcp", "glqt", "-",    "glsc", "glin", "glms", "gl3d",
                                      "glar", "glwm", "-",    "glam", "glsp", "glco", "glat", "glde", "glfd",
                                      "glfs", "glcn", "glcf", "glap", "glzo", "glsa", "gltr"};

// The commands that switch something on and off, whose items carry a check mark while it is on.
bool isToggle(uint32_t command) {
    for (const char *code : {"glsc", "glin", "glms", "gl3d", "glar"})
        if (command == FourCharCodeOf(code)) return true;
    return false;
}

std::vector<platform::GLMenuItem> viewMenu() {
    std::vector<platform::GLMenuItem> items;
    for (const char *code : kMenuCodes) {
        if (code[0] == '-') {
            items.push_back({0, std::string(), false});
            continue;
        }
        const uint32_t command = FourCharCodeOf(code);
        items.push_back(
            {command, platform::localizedString(std::string("GLView_") + code), isToggle(command)});
    }
    return items;
}

bool isWheelTarget(uint32_t command) {
    for (const char *code : {"glam", "glsp", "glco", "glat", "glde", "glfd", "glfs", "glcn", "glcf", "glap",
                             "glzo", "glsa", "gltr"})
        if (command == FourCharCodeOf(code)) return true;
    return false;
}

void installAnimation(GLWindowInfo *record) {
    if (record->timer != nullptr) return;
    GLViewRef window = record->window;
    record->timer = platform::installTimer(0, kAnimationIntervalMs, [window] { timerWindowCB(window); });
}

void removeAnimation(GLWindowInfo *record) {
    if (record->timer == nullptr) return;
    platform::removeTimer(record->timer);
    record->timer = nullptr;
}

void windowHandler(GLViewRef window, const GLViewEvent &event) {
    GLWindowInfo *record = GLRecordOf(window);
    if (record == nullptr) return;
    switch (event.kind) {
    case GLViewEventKind::Shown:
        glBuild(window);
        platform::selectGLView(window);
        platform::invalidateGLView(window);
        break;
    case GLViewEventKind::Draw:
        glDrawAll(window);
        break;
    case GLViewEventKind::Resized:
        glResize(window);
        break;
    case GLViewEventKind::Close:
        glCloseView(window);
        break;
    case GLViewEventKind::Key:
        // H shows the whole model again, however the view was moved.
        if (event.character == 'h' || event.character == 'H') {
            glShowWholeModel(record);
            break;
        }
        // Esc stops the animation; with the animation stopped it closes the view.
        if (event.character == 27) {
            if (record->animate != 0) {
                GLViewEvent stop;
                stop.kind = GLViewEventKind::Command;
                stop.command = FourCharCode("glar");
                OPGL_appEventHandler(stop);
            } else {
                glCloseView(window);
            }
        }
        break;
    case GLViewEventKind::DisplayChanged:
        handleWindowDMEvent(window, 2);
        break;
    case GLViewEventKind::Quit:
        // As Quit from the main window's menus: the question about unsaved changes, then the view
        // closes and the program ends (or, on Cancel, the view stays as it was).
        DoEnd();
        break;
    default:
        OPGL_appEventHandler(event);
        break;
    }
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

} // namespace

void glFitSaturation(GLWindowInfo *record) {
    if (!SaturationAuto || NReflex <= 0) return;
    if ((ModeMap[0] & kMapFalseColour) != 0) {
        FitSaturationToResults();
        glScenePass(record);
        return;
    }
    const double seen = glSeenLight(record);
    if (!(seen > 0.0)) return;
    // The median light seen at half the full intensity, on a round scale top for the legend.
    const float top = RoundedScaleTop(static_cast<float>(std::max(2.0 * seen, 1.0)), Treshold, spectreMap);
    if (!(top > Treshold) || !std::isfinite(top)) return;
    Saturation = top;
    glScenePass(record);
    if (record->window != nullptr) platform::invalidateGLView(record->window);
}

void glSetResultsMesh(uint8_t on) {
    myGLparam[3] = on;
    SetPaletteToggle(kPaletteMeshToggle, on != 0 ? 1 : 2);
}

void GLView_Reset() {
    INFOON = ANIMATEON = 0;
    APERTURE = 40.0f;
    glACTIVE_COMMAND = FourCharCode("glzo");
    gClosedPortKept = false;
    TRANSFORM_SCALE = 0.01f;
    gTrackBallRotation[0] = gTrackBallRotation[1] = gTrackBallRotation[2] = gTrackBallRotation[3] = 0.0f;
    gTrackingWindowInfo = nullptr;
    gTrackball = gDolly = gPan = 0;
    gTrackAboutEye = 0;
    gDollyPanStartPoint[0] = gDollyPanStartPoint[1] = 0;
}

void glShowWholeModel(GLWindowInfo *record) {
    if (record == nullptr) return;
    glFrameModelCamera(record);
    glUpdateProjection(record);
    glUpdateModelView(record);
    if (record->window != nullptr) platform::invalidateGLView(record->window);
}

GLWindowInfo *GLRecordOf(GLViewRef window) {
    return window != nullptr && gRecord != nullptr && gRecord->window == window ? gRecord : nullptr;
}

GLViewRef GLActiveWindow() {
    return gWindow;
}

float getElapsedTime() {
    return static_cast<float>(double(nowMicros() - gStartTime) / 1e6);
}

double glOpeningAperture(int32_t width, int32_t height) {
    if (gClosedPortKept && samePortView(gClosedPort, thePort3D)) return APERTURE;
    const double lens = glPortAperture(thePort3D, width, height);
    return lens > 0.0 ? lens : APERTURE;
}

Rect GLWindowFrame(const Rect &mainFrame, const Rect &screen) {
    // One axis: the span [lo, hi) inside [min, max): shrunk to its length, then moved in.
    const auto fit = [](int32_t lo, int32_t hi, int32_t min, int32_t max) {
        const int32_t length = std::min(hi - lo, max - min);
        lo = std::clamp(lo, min, max - length);
        return std::pair<int32_t, int32_t>{lo, lo + length};
    };
    if (screen.right <= screen.left || screen.bottom <= screen.top) return mainFrame;
    const auto [left, right] = fit(mainFrame.left, mainFrame.right, screen.left, screen.right);
    const auto [top, bottom] = fit(mainFrame.top, mainFrame.bottom, screen.top, screen.bottom);
    return Rect{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(bottom),
                static_cast<int16_t>(right)};
}

int32_t OPGL_openWindow() {
    auto *record = new GLWindowInfo;
    record->velocity[0] = 0.3f;
    record->velocity[1] = 0.1f;
    record->velocity[2] = 0.2f;
    record->acceleration[0] = 0.003f;
    record->acceleration[1] = -0.005f;
    record->acceleration[2] = 0.004f;
    record->info = INFOON;
    // A project with results is shown with them: every surface in the cells of its calculation
    // grid, coloured by the light they received.
    if (NReflex > 0 && myGLparam[3] == 0) glSetResultsMesh(1);
    // The view takes the main window's place exactly: its structure bounds, as they were when the
    // main window was hidden for the view.
    Rect frame{0, 0, 0, 0};
    const bool haveFrame = platform::mainWindowStructure(&frame);
    if (haveFrame) frame = GLWindowFrame(frame, platform::mainScreenBounds());

    OSErr status = noErr;
    GLViewRef window = platform::createGLView(platform::localizedString("GLViewTitle"),
                                              platform::localizedString("GLViewMenu"), viewMenu(), &status);
    if (window == nullptr) {
        delete record;
        NoteAlertKey("GLViewNoWindow");
        return status != noErr ? status : -1;
    }
    record->window = window;
    gRecord = record;
    gWindow = window;
    if (haveFrame) platform::setGLViewBounds(window, frame);
    platform::setGLViewHandler(window, windowHandler);
    platform::setGLMenuChecked(window, FourCharCode("gl3d"), myGLparam[0] == 0);
    platform::setGLMenuChecked(window, FourCharCode("glin"), record->info != 0);
    platform::setGLMenuChecked(window, FourCharCode("glsc"), (ModeMap[0] & kMapFalseColour) != 0);
    platform::setGLMenuChecked(window, FourCharCode("glms"), myGLparam[3] != 0);
    const bool shown = platform::showGLView(window);
    // Showing the window serves events, and a request among them may have closed the view (its
    // close box, Esc, the quit key, a quit of the program): the record is then gone, and so is
    // everything the view holds but the window itself.
    if (GLRecordOf(window) == nullptr) {
        platform::disposeGLView(window);
        gWindow = nullptr;
        return userCanceledErr;
    }
    if (!shown || record->context == nullptr) {
        // No context: say so and leave nothing open, so that the main window comes back.
        platform::hideGLView(window);
        glDispose(window);
        platform::disposeGLView(window);
        gWindow = nullptr;
        NoteAlertKey("GLViewNoContext");
        return -1;
    }
    // False colour keeps the scale the main view's legend gives.
    if ((ModeMap[0] & kMapFalseColour) == 0) glFitSaturation(record);
    record->animate = ANIMATEON;
    platform::setGLMenuChecked(window, FourCharCode("glar"), record->animate != 0);
    if (record->animate != 0) installAnimation(record);
    return 0;
}

void OPGL_start() {
    if ((View & kViewOpenGL) != 0) return;
    View |= kViewOpenGL;
    platform::setMenusEnabled(false);
    platform::setMainWindowVisible(false);
    gStartTime = nowMicros();
    if (OPGL_openWindow() == 0) {
        platform::showFloatingWindows(false);
        platform::runGLViewLoop(gWindow);
        platform::showFloatingWindows(true);
    }
    OPGL_disposeWindow();
    platform::setMainWindowVisible(true);
    View &= ~kViewOpenGL;
    platform::setMenusEnabled(true);
    SetMenus();
    DrawView(View, 1);
}

void OPGL_disposeWindow() {
    if (gWindow == nullptr) return;
    glDispose(gWindow);
    platform::disposeGLView(gWindow);
    gWindow = nullptr;
}

void OPGL_settings() {
    if (RenderingDlg() == 1 && (View & kViewOpenGL) != 0) OPGL_update();
}

void handleWindowUpdate(GLViewRef window) {
    platform::redrawGLView(window);
}

int32_t glDispose(GLViewRef window) {
    GLWindowInfo *record = GLRecordOf(window);
    if (record == nullptr) return 0;
    INFOON = record->info;
    ANIMATEON = record->animate;
    APERTURE = static_cast<float>(record->camera.aperture);
    gClosedPort = thePort3D;
    gClosedPortKept = true;
    record->displayNotify = false;
    if (record->context != nullptr && platform::makeGLViewCurrent(record->context)) {
        if (record->sceneList != 0) glDeleteLists(record->sceneList, 1);
        glDeleteFont(record->fontList);
        platform::doneGLViewCurrent(record->context);
    }
    record->context = nullptr;
    record->sceneList = 0;
    record->fontList = 0;
    removeAnimation(record);
    if (gTrackingWindowInfo == record) gTrackingWindowInfo = nullptr;
    gTrackball = gDolly = gPan = 0;
    delete record;
    gRecord = nullptr;
    return 0;
}

void glCloseView(GLViewRef window) {
    if (GLRecordOf(window) == nullptr) return;
    platform::hideGLView(window);
    glDispose(window);
    platform::quitGLViewLoop(window);
}

void handleWindowDMEvent(GLViewRef window, int32_t message) {
    if (message != 2) return;
    GLWindowInfo *record = GLRecordOf(window);
    if (record == nullptr || !record->displayNotify) return;
    const float t = getElapsedTime();
    std::snprintf(record->message, sizeof record->message, "Event: Display Change at %0.1f secs", double(t));
    record->messageTime = t;
    glResize(window);
    platform::invalidateGLView(window);
}

// ---- commands, mouse and wheel ----

int32_t OPGL_appEventHandler(const GLViewEvent &event) {
    GLViewRef window = gWindow;
    if (window == nullptr) return 1;
    GLWindowInfo *record = GLRecordOf(window);
    if (record == nullptr) return platform::eventNotHandledErr;
    switch (event.kind) {
    case GLViewEventKind::MouseDown:
    case GLViewEventKind::MouseDragged:
    case GLViewEventKind::MouseUp:
    case GLViewEventKind::Wheel:
        handleWindowMouseEvents(window, event);
        break;
    case GLViewEventKind::Command: {
        const uint32_t c = event.command;
        auto check = [window, c](bool on) { platform::setGLMenuChecked(window, c, on); };
        if (c == FourCharCode("glex") || c == FourCharCode("glcp")) {
            platform::ImagePixels picture;
            if (CompositeGLBufferIntoWindow(&picture) != 0) {
                platform::beep();
            } else if (c == FourCharCode("glcp")) {
                if (!platform::copyImageToClipboard(picture)) platform::beep();
            } else {
                std::string path;
                if (NavExport(&path) != 0 && !glWriteFrame(picture, path))
                    NoteAlertKeyParam("GLViewNotWritten", path);
            }
        } else if (c == FourCharCode("glqt")) {
            glCloseView(window);
        } else if (c == FourCharCode("glsc")) {
            ModeMap[0] ^= kMapFalseColour;
            glFitSaturation(record);
            glScenePass(record);
            platform::invalidateGLView(window);
            check((ModeMap[0] & kMapFalseColour) != 0);
        } else if (c == FourCharCode("glin")) {
            record->info = record->info != 0 ? 0 : 1;
            platform::invalidateGLView(window);
            check(record->info != 0);
        } else if (c == FourCharCode("glms")) {
            glSetResultsMesh(myGLparam[3] != 0 ? 0 : 1);
            glScenePass(record);
            platform::invalidateGLView(window);
            check(myGLparam[3] != 0);
        } else if (c == FourCharCode("gl3d")) {
            myGLparam[0] = myGLparam[0] != 0 ? 0 : 1;
            glScenePass(record);
            platform::invalidateGLView(window);
            check(myGLparam[0] == 0);
        } else if (c == FourCharCode("glar")) {
            record->animate = record->animate != 0 ? 0 : 1;
            if (record->animate != 0)
                installAnimation(record);
            else
                removeAnimation(record);
            check(record->animate != 0);
        } else if (c == FourCharCode("glwm")) {
            glShowWholeModel(record);
        } else if (isWheelTarget(c)) {
            glACTIVE_COMMAND = c;
            platform::invalidateGLView(window);
        }
        break;
    }
    default:
        break;
    }
    return platform::eventNotHandledErr;
}

int32_t handleWindowMouseEvents(GLViewRef window, const GLViewEvent &event) {
    GLWindowInfo *record = GLRecordOf(window);
    if (record == nullptr) return platform::eventNotHandledErr;
    switch (event.kind) {
    case GLViewEventKind::MouseDown: {
        const bool pan = event.button == 2 || (event.button == 1 && event.control);
        const bool dolly = !pan && (event.button == 3 || (event.button == 1 && event.option));
        if (pan || dolly) {
            if (gTrackball != 0)
                glTrackballEnd(record);
            else if (pan)
                gDolly = 0;
            else
                gPan = 0;
            gDollyPanStartPoint[0] = static_cast<int32_t>(event.x);
            gDollyPanStartPoint[1] = static_cast<int32_t>(event.y);
            (pan ? gPan : gDolly) = 1;
            gTrackingWindowInfo = record;
        } else if (event.button == 1) {
            if (gDolly != 0)
                gDolly = 0;
            else
                gPan = 0;
            gTrackingWindowInfo = nullptr;
            glTrackballStart(event.x, event.y, record);
        }
        break;
    }
    case GLViewEventKind::MouseDragged:
        if (gTrackball != 0) {
            rollToTrackball(static_cast<long>(event.x), static_cast<long>(event.y), gTrackBallRotation);
            glUpdateModelView(record);
        } else if (gDolly != 0) {
            glMouseDolly(event.x, event.y, record);
        } else if (gPan != 0) {
            glMousePan(event.x, event.y, record);
        } else {
            break;
        }
        platform::invalidateGLView(window);
        break;
    case GLViewEventKind::MouseUp:
        platform::invalidateGLView(window);
        if (gDolly != 0)
            gDolly = 0;
        else if (gPan != 0)
            gPan = 0;
        else if (gTrackball != 0)
            glTrackballEnd(record);
        gTrackingWindowInfo = nullptr;
        break;
    case GLViewEventKind::Wheel:
        if (event.wheelDelta == 0) break;
        glWheelTarget(record, glACTIVE_COMMAND, event.wheelDelta);
        if (glACTIVE_COMMAND == FourCharCode("glap")) handleWindowUpdate(window);
        glUpdateProjection(record);
        platform::invalidateGLView(window);
        break;
    default:
        return platform::eventNotHandledErr;
    }
    return 0;
}

namespace {

// Share of its measure that one wheel step moves a distance (the model's size), the threshold
// (the saturation), and the fog density (the inverse of the model's size).
constexpr float kWheelShare = 0.02f;
// Wheel steps that change the saturation by a factor of ten: the light of a room seen from within
// and of the daylight outside lie a few factors of ten apart.
constexpr double kSaturationStepsPerDecade = 4.0;
// Factor of one wheel step on the world scale.
constexpr double kWheelScaleFactor = 1.05;

float modelSizeOf(const GLWindowInfo &record) {
    return record.modelSize > 0.0f && std::isfinite(record.modelSize) ? record.modelSize : 1.0f;
}

// The model scaled by f about the point the camera looks at: the camera keeps its place and turn
// relative to that point in view units, so that it comes nearer the model (f above 1) or goes
// away from it; the model's measures and the clip distances follow the scale, and the near plane
// keeps its distance from the eye in the model.
void scaleAboutTarget(GLWindowInfo *record, double f) {
    GLCamera &c = record->camera;
    const double nearDistance = -c.viewPos[2] - record->nearClip;
    for (int i = 0; i < 3; ++i)
        c.viewPos[i] = f * (c.viewPos[i] + c.viewDir[i]) - c.viewDir[i];
    record->extent = static_cast<float>(record->extent * f);
    record->modelSize = static_cast<float>(record->modelSize * f);
    record->farClip = static_cast<float>(record->farClip * f);
    record->nearClip =
        static_cast<float>(-c.viewPos[2] - std::max(nearDistance * f, glLeastNearDistance(*record)));
}

} // namespace

void glWheelTarget(GLWindowInfo *record, uint32_t target, int32_t delta) {
    const float d = static_cast<float>(delta);
    // A distance's step: a share of the model's size (view units).
    const float distanceStep = kWheelShare * modelSizeOf(*record) * d;
    if (target == FourCharCode("glam")) {
        myGLdiffLight = clamp01(myGLdiffLight + 0.005f * d);
    } else if (target == FourCharCode("glsp")) {
        myGLdirLight = clamp01(myGLdirLight + 0.005f * d);
    } else if (target == FourCharCode("glco")) {
        myGLptLight = clamp01(myGLptLight + 0.001f * d);
    } else if (target == FourCharCode("glat")) {
        myGLspotLight = clamp01(myGLspotLight + 0.001f * d);
    } else if (target == FourCharCode("glde")) {
        myGLdecayLight = clamp01(myGLdecayLight + 0.001f * d);
    } else if (target == FourCharCode("glfd")) {
        // Density per view unit: a step thickens the fog over the model's size by a share.
        myGLfogDensity = clamp01(myGLfogDensity + kWheelShare / modelSizeOf(*record) * d);
    } else if (target == FourCharCode("glfs")) {
        myGLfogStart = std::clamp(myGLfogStart + distanceStep, 0.0f, std::max(record->extent, 1.0f));
    } else if (target == FourCharCode("glcn")) {
        // Counted from where the near plane stands: never behind the eye.
        const float most = glNearClipMost(*record);
        record->nearClip = std::min(record->nearClip, most) - distanceStep;
        if (record->nearClip >= record->extent) record->nearClip = record->extent - 0.1f;
        record->nearClip = std::min(record->nearClip, most);
        if (record->nearClip < 0.001f) record->nearClip = 0.001f;
    } else if (target == FourCharCode("glcf")) {
        record->farClip += distanceStep;
        if (record->farClip < 0.001f) record->farClip = 0.001f;
        if (record->farClip >= record->extent) record->farClip = record->extent - 0.1f;
    } else if (target == FourCharCode("glap")) {
        const double old = record->worldScale > 0.0f ? record->worldScale : 0.00001;
        const double scale = std::max(old / std::pow(kWheelScaleFactor, double(delta)), 0.00001);
        scaleAboutTarget(record, scale / old);
        record->worldScale = static_cast<float>(scale);
        // Everything is sent at the new scale.
        glScenePass(record);
        glUpdateModelView(record);
    } else if (target == FourCharCode("glzo")) {
        const float step = static_cast<float>(record->camera.aperture) * d / 200.0f;
        record->camera.aperture = std::clamp(record->camera.aperture - step, 0.1, 179.9);
    } else if (target == FourCharCode("glsa")) {
        Saturation =
            static_cast<float>(Saturation * std::pow(10.0, double(delta) / kSaturationStepsPerDecade));
        SaturationAuto = false; // turned by hand: no longer the scale of the results
        if (Saturation < Treshold) Saturation = Treshold + 0.1f;
        if (Saturation < 0.1f) Saturation = 0.1f;
        glScenePass(record);
    } else if (target == FourCharCode("gltr")) {
        Treshold += kWheelShare * std::max(Saturation, 0.1f) * d;
        if (Treshold > Saturation) Treshold = Saturation - 0.1f;
        if (Treshold < 0.1f) Treshold = 0.1f;
        glScenePass(record);
    }
}

// ---- re-rendering from the main 3D port ----

double glPortScale(float zoom) {
    return 0.01 + (double(zoom) - 12.0) * 99.99 / 99988.0;
}

int32_t OPGL_update() {
    GLWindowInfo *record = GLRecordOf(gWindow);
    if (record == nullptr) return 0;
    float lo = 10000.0f, hi = -10000.0f;
    Point3D bl{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
               std::numeric_limits<float>::max()};
    Point3D bh{-bl.x, -bl.y, -bl.z};
    for (int32_t i = 1; i <= NPunt; ++i) {
        const Point3D p = glTransformPt(PtWd[i]);
        PtTr[i] = p;
        lo = std::min(lo, p.z);
        hi = std::max(hi, p.z);
        bl = Point3D{std::min(bl.x, p.x), std::min(bl.y, p.y), std::min(bl.z, p.z)};
        bh = Point3D{std::max(bh.x, p.x), std::max(bh.y, p.y), std::max(bh.z, p.z)};
    }
    GLCamera &c = record->camera;
    c.viewHeight = thePort3D.vRect.bottom - thePort3D.vRect.top;
    c.viewWidth = thePort3D.vRect.right - thePort3D.vRect.left;
    c.viewDir[0] = c.viewDir[1] = 0.0;
    c.viewDir[2] = 1.0;
    c.viewPos[0] = c.viewPos[1] = 0.0;
    c.viewPos[2] = thePort3D.eyeIN.z / -32717.0;
    c.aperture = 40.0;
    record->extent = 1.0f;
    if (!platform::makeGLViewCurrent(gWindow)) return 0;
    glViewport(0, 0, c.viewWidth, c.viewHeight);
    const double aspect = c.viewHeight > 0 ? double(c.viewWidth) / c.viewHeight : 1.0;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (BWdrawing == 1 || BWdrawing == 2) {
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    } else {
        const CGDC b = PaletteColourf(BckgColor);
        glClearColor(b.r, b.g, b.b, 1.0f);
    }
    if ((View & kViewOutlined) != 0) {
        myGLparam[1] = 0;
        glEnable(GL_POLYGON_SMOOTH);
    } else {
        glDisable(GL_POLYGON_SMOOTH);
    }
    if (myGLparam[1] == 0) {
        glEnable(GL_POINT_SMOOTH);
        glEnable(GL_LINE_SMOOTH);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    glPolygonMode(GL_FRONT_AND_BACK, myGLparam[2] == 0 ? GL_FILL : myGLparam[2] == 1 ? GL_LINE : GL_POINT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const double s = glPortScale(thePort3D.zoom);
    glScaled(s, s, s);
    // The far distance spans the whole model, not only its heights: a flat model would otherwise
    // get a far distance of 0 and show nothing.
    double farD = double(hi) - lo;
    if (bl.x <= bh.x) {
        const double dx = double(bh.x) - bl.x, dy = double(bh.y) - bl.y, dz = double(bh.z) - bl.z;
        farD = std::max(farD, std::sqrt(dx * dx + dy * dy + dz * dz));
    }
    if (!(farD > 0.01)) farD = 1.0;
    gluPerspective(20.0, aspect, 0.01, farD);
    gluLookAt(c.viewPos[0], c.viewPos[1], c.viewPos[2], 0.0, 0.0, 0.0, c.viewUp[0], c.viewUp[1], c.viewUp[2]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    glScenePass(record);
    glDrawObjects(record);
    glPopMatrix();
    platform::invalidateGLView(gWindow);
    return 1;
}
