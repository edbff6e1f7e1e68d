// The OpenGL view of the lit model: its window record, opening and closing with the nested event
// loop (the main window and palettes hidden meanwhile), the view's menu commands, mouse and wheel,
// and the re-rendering from the main 3D port.
#pragma once

#include "glview/glcamera.h"
#include "platform/glview.h"

#include <cstdint>

// The record of one view window, found through the window (GLRecordOf).
struct GLWindowInfo {
    platform::GLViewRef window = nullptr;  // the window the record belongs to
    platform::GLViewRef context = nullptr; // the window whose context is built; null until built
    uint32_t fontList = 0;                 // first of the font's 256 display lists; 0 none
    platform::TimerRef timer = nullptr;    // the animation timer; null while stopped
    bool displayNotify = false;            // display changes are reported to the record
    uint8_t animate = 0;
    uint8_t info = 0;
    int64_t lastTime = 0; // microseconds of the steady clock at the last animation tick
    float rotation[3] = {0, 0, 0};
    float velocity[3] = {0, 0, 0};
    float acceleration[3] = {0, 0, 0};
    GLCamera camera{};
    float worldRotation[4] = {0, 0, 0, 0};
    float objectRotation[4] = {0, 0, 0, 0};
    float extent = 0.0f;
    float nearClip = 0.0f;
    float farClip = 0.0f;
    float worldScale = 0.0f;
    // Diagonal of the bounding box of the model's visible points, view units: the measure of the
    // wheel's steps in distances, and of dolly and pan near the plane of the model's origin.
    float modelSize = 0.0f;
    // Bounding box of the model's visible points, scene units (lo above hi: no point).
    Point3D modelLo{1, 1, 1};
    Point3D modelHi{0, 0, 0};
    char message[256] = {};
    float messageTime = 0.0f;
    // The scene as one display list, compiled by a scene pass and called by every frame.
    uint32_t sceneList = 0;
    bool sceneDirty = true;
};

// Switches and aperture carried from one opening of the view to the next.
extern uint8_t INFOON, ANIMATEON;
extern float APERTURE;
// The wheel target (a command code).
extern uint32_t glACTIVE_COMMAND;

// The viewer's switches, wheel target, scale and drag state back to their start-up values (the
// view itself must be closed).
void GLView_Reset();

// Command "glwm" and key H: the camera back where the view opened, the whole model in sight
// (turns undone, clips as at the opening).
void glShowWholeModel(GLWindowInfo *record);

// The record of the view window, or nullptr when the window is not one.
GLWindowInfo *GLRecordOf(platform::GLViewRef window);
// The open view window, or nullptr.
platform::GLViewRef GLActiveWindow();

// Command "VRND": opens the view and runs it until it is closed.
void OPGL_start();
// Command "VRNR": the rendering dialog; after OK the open view is re-rendered.
void OPGL_settings();
// The structure bounds of the view window taken over from the main window's: the same, moved and
// if need be shrunk into the display's free area `screen`, so that the whole window is on it.
Rect GLWindowFrame(const Rect &mainFrame, const Rect &screen);
// Creates the view window and its record; 0, or the error when the window or its context could
// not be made (reported to the user; nothing is left open), or userCanceledErr when a request that
// came while the window was being shown closed the view (nothing is left open either).
int32_t OPGL_openWindow();
// Destroys the view window once it is closed (after its nested loop has ended): its record is
// disposed of first when it still has one.
void OPGL_disposeWindow();
// Draws one frame of the window now.
void handleWindowUpdate(platform::GLViewRef window);
// Writes the switches back and frees what the record holds. Returns 0.
int32_t glDispose(platform::GLViewRef window);
// Closing the view: hide, dispose of, end the nested loop (close box, "glqt", quit).
void glCloseView(platform::GLViewRef window);
// A change of the display configuration.
void handleWindowDMEvent(platform::GLViewRef window, int32_t message);
// Seconds since the view was opened.
float getElapsedTime();

// The view's commands, mouse and wheel (the application-level handler of the open view).
int32_t OPGL_appEventHandler(const platform::GLViewEvent &event);
int32_t handleWindowMouseEvents(platform::GLViewRef window, const platform::GLViewEvent &event);
// Delta wheel steps on the wheel target: the value changed and limited. Distances (the clip
// distances, the fog start) step by a fiftieth of the model's size, the fog density by a fiftieth
// of its inverse, the saturation by a factor of ten every four steps and the threshold by a
// fiftieth of the saturation; the world scale by a factor of 1.05 a step, about the point the
// camera looks at; the aperture by a two-hundredth of itself, the light values by fixed shares of
// their range. The results mesh stays as it is.
void glWheelTarget(GLWindowInfo *record, uint32_t target, int32_t delta);
// The aperture a view opens with in a window of width x height pixels: the one it was closed with
// when the main view has not moved since, else the main view's lens (glPortAperture), else APERTURE.
double glOpeningAperture(int32_t width, int32_t height);
// While the scale follows the results (SaturationAuto) and there are results, Saturation for what
// the view shows: in true colour twice the light the view's eye sees (glSeenLight), rounded up for
// the legend, so that a view from within a room shows the room and not the daylight outside at
// full intensity (unchanged when the view shows no results); in false colour the scale of all
// results, as the main view's legend gives it (FitSaturationToResults). A scene pass follows.
void glFitSaturation(GLWindowInfo *record);
// The results-mesh switch (myGLparam[3]) set, with its toggle in the options palette.
void glSetResultsMesh(uint8_t on);
// A scene pass: the scene is built anew for the next frame.
void glScenePass(GLWindowInfo *record);

// The uniform scale of a frame rendered from the port: its zoom 12 .. 100000 mapped linearly onto
// 0.01 .. 100.
double glPortScale(float zoom);
// Renders the open view once from thePort3D (after the settings dialog, the grid dialog and for
// picture sequences).
int32_t OPGL_update();
