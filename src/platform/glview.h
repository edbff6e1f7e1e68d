// The OpenGL view window: a top-level window with its own menu whose content is an OpenGL drawing
// surface with a compatibility-profile context (fixed-function drawing, depth buffer, multisampling),
// and what the viewer needs around it: a nested event loop, repeating timers, bitmap glyphs of a
// font for display lists, and copying a picture to the clipboard. Plain C++; the drawing code calls
// the system's OpenGL while the window's context is current.
#pragma once

#include "platform/fonts.h"
#include "platform/image.h"
#include "platform/qdtypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

struct GLViewRecord;
using GLViewRef = GLViewRecord *;

// What reaches the view's handler. Draw and Shown come with the context current.
enum class GLViewEventKind {
    Shown,          // first shown with a working context: build the drawing state
    Draw,           // draw one frame (the window shows it afterwards)
    Resized,        // the drawing surface changed size
    Close,          // the close box
    Key,            // a key (character: Esc 27, Return 13 ...)
    MouseDown,      // button, x, y, control, option
    MouseDragged,   // x, y
    MouseUp,        // x, y
    Wheel,          // wheelDelta: vertical steps, positive away from the user
    Command,        // a choice of the window's menu (command)
    DisplayChanged, // the window moved to another screen or the screen configuration changed
    Quit,           // the program's quit key (Ctrl+Q) typed in the view: the person asks to end it
};

struct GLViewEvent {
    GLViewEventKind kind = GLViewEventKind::Draw;
    int32_t button = 0;       // 1 primary, 2 secondary, 3 tertiary
    float x = 0.0f, y = 0.0f; // window content coordinates
    bool control = false;     // the Control key held
    bool option = false;      // the Alt (option) key held
    int32_t wheelDelta = 0;
    int32_t character = 0;
    uint32_t command = 0;
};
using GLViewHandler = std::function<void(GLViewRef, const GLViewEvent &)>;

// One item of the window's menu: a command and its text (UTF-8); command 0 is a separator. Only a
// toggle's item carries a check mark (setGLMenuChecked).
struct GLMenuItem {
    uint32_t command = 0;
    std::string text;
    bool toggle = false;
};

// True when an OpenGL window can be made here; otherwise false with the reason in *why.
bool glViewsAvailable(std::string *why);

// Creates the window, hidden, with the title and one menu of the given items. nullptr with
// *status paramErr when windows are not available.
GLViewRef createGLView(const std::string &title, const std::string &menuTitle,
                       const std::vector<GLMenuItem> &menu, OSErr *status);
void setGLViewHandler(GLViewRef w, GLViewHandler handler);
// Hides and destroys the window (its context goes with it).
void disposeGLView(GLViewRef w);
// Shows the window and serves events until its context exists (or failed); true with a working
// context, after the Shown event has run.
bool showGLView(GLViewRef w);
void hideGLView(GLViewRef w);
bool glViewVisible(GLViewRef w);
// Brings the window to the front and gives it the keyboard.
void selectGLView(GLViewRef w);
// Structure bounds (frame included) in global coordinates; setting them places the window.
Rect glViewBounds(GLViewRef w);
void setGLViewBounds(GLViewRef w, const Rect &frame);
// The drawing surface: (0, 0, height, width) in pixels.
Rect glViewPortBounds(GLViewRef w);
// Resizes the drawing surface (tests; the user does it with the frame).
void resizeGLView(GLViewRef w, int32_t width, int32_t height);

// True while the window has a working context.
bool glViewHasContext(GLViewRef w);
// Makes the window's context current (its frame buffer bound); false without context.
bool makeGLViewCurrent(GLViewRef w);
void doneGLViewCurrent(GLViewRef w);
// Asks for a frame (a Draw event follows when events are served).
void invalidateGLView(GLViewRef w);
// Draws a frame now (a Draw event at once) and shows it.
void redrawGLView(GLViewRef w);
// Delivers an event as if the user had caused it (tests, the viewer's own dispatch).
void sendGLViewEvent(GLViewRef w, const GLViewEvent &event);

// The check mark of the menu item of a command (the first item carrying it).
void setGLMenuChecked(GLViewRef w, uint32_t command, bool checked);
bool glMenuChecked(GLViewRef w, uint32_t command);
// Whether the item of a command carries a check mark at all (a toggle's item).
bool glMenuCheckable(GLViewRef w, uint32_t command);

// The nested event loop of the window: runs until quitGLViewLoop (also asked before it started)
// or until the window is disposed. When nobody can answer (see interactive) and no timer is
// installed, the window gets a close event instead of waiting.
void runGLViewLoop(GLViewRef w);
void quitGLViewLoop(GLViewRef w);
bool inGLViewLoop(GLViewRef w);
// The program is asked to end from outside (the end of the desktop session) while a view window
// shows: the view gets a Quit event, as from its quit key, once control is back in the event loop
// (the view holds the program in its own loop, where the main window's events wait). False when no
// view window shows.
bool quitGLViewLater();

// ---- timers ----

struct TimerRecord;
using TimerRef = TimerRecord *;
// A repeating timer of the event loop: first tick after firstMs, then every intervalMs.
TimerRef installTimer(int32_t firstMs, int32_t intervalMs, std::function<void()> tick);
void removeTimer(TimerRef t);

// ---- bitmap glyphs and the clipboard ----

// One glyph as glBitmap takes it: rows from the bottom, each padded to whole bytes, most
// significant bit leftmost; origin and advance in pixels.
struct GlyphBitmap {
    int32_t width = 0, height = 0;
    float xorig = 0.0f, yorig = 0.0f, advance = 0.0f;
    std::vector<uint8_t> bits;
};
// The glyphs of the characters in the face, one per entry (characters below 32 give empty glyphs
// with no advance). False when the font cannot be drawn.
bool renderGlyphBitmaps(const FontSpec &face, const std::vector<char32_t> &characters,
                        std::vector<GlyphBitmap> *glyphs);

// Puts a picture on the clipboard; false when there is no clipboard.
bool copyImageToClipboard(const ImagePixels &image);

} // namespace platform
