// The redraw pipeline of the main view: the view-mode word `View`, the two kept view ports, the
// projection of every visible world point (PrepareView), the one redraw entry that every command
// ends in (DrawView), the cached pictures of the three view modes with their replay on update
// (UpdateMainWindow) and their pixel refresh (UpdateOffscreen), and the main window's layout after
// a resize (GrowMainWindow).
//
// Drawing goes to the platform's current canvas, which the caller has made the main window's port
// (the window, or the raster or PDF canvas of a headless picture). A recorded redraw draws into a
// display list, the cached picture of the mode, and replays it into that canvas; update events,
// printing and the picture exports replay the same list.
#pragma once

#include "fGraf3D/3d.h"

#include <cstdint>
#include <memory>

namespace platform {
class DisplayList;
class RasterCanvas;
}

// ---- The view mode ----

// Bits of View. Neither kViewPlan nor kViewResult: the 3D model view.
inline constexpr int32_t kViewPlan = 0x01;           // plan drawing through thePort3D0
inline constexpr int32_t kViewPaintedResults = 0x02; // painted result patches in the 3D view
inline constexpr int32_t kViewResult = 0x08;    // result view of the selected surface (wins over kViewPlan)
inline constexpr int32_t kViewOtherSide = 0x10; // plan or result view seen from the other side, mirrored
inline constexpr int32_t kViewOutlined = 0x20;  // outlined result patches; in the plan the calculation points
inline constexpr int32_t kViewOpenGL = 0x40;    // the OpenGL viewer is open: updates replay no picture
inline constexpr int32_t kViewQuarterTurn = 0x80; // plan or result view turned a quarter turn

// The mode of the main view. DrawView is the only writer of the whole word; commands toggle single
// bits and call DrawView(View, 1).
extern int32_t View;

// ---- Depths and bounds ----

// Smallest and largest view depth of the visible points, less and plus 10 (-100 and 100 without
// visible points); written by PrepareView, saved with the project.
extern float SezMin;
extern float SezMax;
// Depth of the section plane: a point is drawn when its view depth is greater. PrepareView sets it
// from the section slider between SezMax (slider at its minimum) and SezMin (at its maximum) and
// copies it into thePort3D.near.
extern float ClipNear;

// Extent of the plan or result drawing in the plan frame (minimum and maximum corner, z 0), reset
// empty at every redraw and widened by the plan drawing of the elements.
extern Point3D drawBounds[2];

// The text settings of the main view's drawings: font 3 (Geneva), 10 pixels, plain.
extern int16_t myTxFont;
extern int16_t myTxSize;
extern uint8_t myTxFace;

// ---- Cached pictures ----

// The recorded picture of each mode, null until the mode is first drawn with recording on:
// WPic0 the 3D view, WPic1 the plan drawing, WPic2 the result view. The plan and result pictures
// are cropped to what they drew (their frame, plus 2 pixels, plus 25 on the right).
using ViewPicture = std::unique_ptr<platform::DisplayList>;
extern ViewPicture WPic0;
extern ViewPicture WPic1;
extern ViewPicture WPic2;
// What the result probe drew over the result view (its frames and result table): replayed over
// WPic2 by the updates of the result view; every redraw drops it.
extern ViewPicture WPic2Probe;

// ---- The pipeline ----

// Redraws the main view in mode viewFlags (the new View) on the current canvas; with record
// non-zero the drawing becomes the cached picture of the mode and is replayed onto the canvas.
// Each mode keeps its own view port: the port shown so far is parked in thePort3D0 (plan and
// result) or thePort3D3 (3D view) and the new mode's port becomes thePort3D. Returns 0.
int32_t DrawView(int32_t viewFlags, int32_t record);
// Whether DrawView in mode viewFlags ends with the selection's highlight on the canvas: the 3D
// view does, over the cached picture; the plan drawing and the result view do not (their
// drawings are of the selection).
bool DrawViewHighlightsSelection(int32_t viewFlags);

// Draws the elements of the model in the 3D view (faces with their holes, objects, luminaires,
// lines, polylines, cameras) on the current canvas, as the redraw does after the reference grid;
// the view must be prepared (PrepareView).
void DrawModelElements();
// The projection step: derives thePort3D's 3D window, writes PtTr and Pt2D of every visible point,
// SezMin and SezMax, the viewing side of every visible face and of every mini-face of a visible
// owner, and ClipNear from the section slider. Returns 1.
int32_t PrepareView();

// View transform of a world point with thePort3D (no projection, no clipping); in the result view
// the point is first expressed in the user coordinate system World.
void myTransform(const Point3D *p, Point3D *out);

// Update of the main window: erases the view in its background colour and, unless the OpenGL
// viewer is open, replays the cached picture of the mode (WPic2 in the result view, WPic1 in the
// plan drawing, when they exist; otherwise WPic0). Called outside a paint on the window, it drops
// what was drawn over the view and highlights the selection again, as DrawView ends. Pending
// events are left alone. Returns -5.
int32_t UpdateMainWindow();
// The window's paint of the view into a canvas of the view's size, fresh from the window system:
// the same pixels as UpdateMainWindow, with the picture (and the probe's layer over a result
// picture) copied from pixels kept since they last changed, so that a repaint after the window
// was resized does not replay the picture. A view rectangle that does not hold the whole canvas,
// or the OpenGL viewer, paints as UpdateMainWindow does. Returns -5.
int32_t PaintMainView(platform::RasterCanvas &window);

// Replaces the cached picture of the current mode by a copy of the pixels that the current canvas
// shows in the view rectangle; the element tools call it after drawing a new element straight
// into the window. A canvas without pixels of its own to copy (a PDF page, no window) leaves the
// picture as it is.
void UpdateOffscreen();

// Resizes the main window's content to at most height x width (held to the display from the
// window's corner) and lays out the view and its section slider and scroll bars.
void GrowMainWindow(int32_t height, int32_t width);

// Shows the 3D model view for a tool that takes points in it: without the painted result patches,
// or out of the plan drawing (each a redraw without recording), else the view as it is, prepared.
void ShowModelViewForInput();

// No pictures, the 3D view, depths of an empty model (new project, tests).
void View_Reset();
