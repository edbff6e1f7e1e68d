// The input loop the drawing and editing tools share: the view made ready for a tool, and the wait
// for one point with the 3D cursor, the point snap and an optional rubber line from the last point
// to the cursor. The drawer's fields are the point a tool accepts (the cursor, the point snap or
// the user's typing wrote them).
#pragma once

#include "fGraf3D/3d.h"
#include "platform/qdtypes.h"

#include <cstdint>
#include <functional>

// How Tool_TrackPoint ends.
inline constexpr uint32_t kPickDouble = 1;     // a double click takes the point too
inline constexpr uint32_t kPickNoCancel = 2;   // Esc does not end the wait
inline constexpr uint32_t kPickInsideOnly = 4; // a click outside the view rectangle is ignored
inline constexpr uint32_t kPickOnPlane = 8;    // the point lies on the UCS plane (the drawer's z is 0,
                                               // its field disabled meanwhile: Drawer_PlaneOnly)
inline constexpr uint32_t kPickNoSnap = 16;    // a click is taken where it is, without the point snap
inline constexpr uint32_t kPickNoFinish = 32;  // Return does not end the wait
// The base point of the scale dialog: a click or Return, Esc ignored.
inline constexpr uint32_t Tool_ScalePickFlags = kPickNoCancel | kPickInsideOnly;

// The view without painted result patches (redrawn without them when they are shown), otherwise
// prepared as it is.
void Tool_ClearPaintedResults();
// The view ready for a creation tool: painted result patches off, the plan drawn as the 3D view,
// the view prepared, the highlight removed, pending events flushed and one idle step run.
void Tool_PrepareView();

// Waits for one point with tool cursor `cursor` and the prompt of promptKey: the 3D cursor follows
// the mouse; with an anchor (world point) a rubber line runs from it to the cursor, drawn while the
// mouse is inside the view and erased at the end; after a view change the view's UCS is set again,
// the prompt and the line are redrawn and `redrawn` (when given) draws what the tool shows. A click
// goes through the point snap (a click it withdraws is no point). Returns the code that ended the
// wait: -1 a click, -2 a double click (with kPickDouble), -3 Return, -6 Esc; -6 also when there is
// no main window, the program stops, or nobody can answer (no person at a real display and no
// scripted step left, counted as a starved loop). *point gets the drawer's point in world coordinates (z
// included) and the number of an equal existing point is returned in *existing (0 none) when given.
int32_t Tool_TrackPoint(int32_t cursor, const char *promptKey, const Point3D *anchor, uint32_t flags,
                        Point3D *point, int32_t *existing = nullptr,
                        const std::function<void()> &redrawn = nullptr);

// What Tool_Track shows while it waits: rubber lines from up to two world points to the cursor,
// the drawer's relative fields from a base point, the flags above, and what the tool draws again
// after a view change.
struct ToolTrack {
    const Point3D *anchors[2] = {nullptr, nullptr};
    const Point3D *relative = nullptr;
    uint32_t flags = 0;
    std::function<void()> redrawn;
    // Where the rubber lines are drawn (everywhere in the view when empty); a mouse elsewhere
    // erases them.
    std::function<bool(Point)> bandWhere;
    // Asked after every event: false ends the tracking as on Esc (the tool's subject went away).
    std::function<bool()> stillValid;
};
// Tool_TrackPoint with the options of t.
int32_t Tool_Track(int32_t cursor, const char *promptKey, const ToolTrack &t, Point3D *point,
                   int32_t *existing = nullptr);

// Draws the XOR rubber line between two world points on the current canvas (clipped to the view),
// as the tools do; drawing it again erases it.
void Tool_XorSegment(const Point3D &a, const Point3D &b);

// The pixel of a world point in the current view; false when it lies outside the view volume.
bool Tool_ScreenPoint(const Point3D &world, Point *out);

// The point of the last event in the view (the pick position of a click).
Point Tool_LastMouse();
