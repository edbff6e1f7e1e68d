// The tunnel's pictures: the luminance diagram (zones, the limit curve the method requires, the
// staircase of the sections' required luminances and the luminances computed along the road), the
// approach-view (Adrian) diagram of the portal over its reference photograph, the cross-section
// drawing, and the two printed pages built on them (the luminance page and the entrance page).
// Called by the result view (Tunnel_PlotResults), the tunnel dialog's panes, the printed tunnel
// report and `quorvel-cli tunnel --diagram`.
//
// Frames. The five parts of the luminance diagram draw in a user space with y upwards: the caller
// flips the canvas first (Tunnel_PlotResults and Tunnel_PageLumi do). They take the plot rectangle
// (x, y, w, h), a margin m in points (also the font size in use), the distance shown dmax (m) and,
// where they draw levels, the top level ymax (cd/m2). A distance d from the portal lies at
// x + m + d (w - m) / dmax and a level L at y + m + L' (h - m) / ymax, L' being L on a linear axis
// and ymax log10 L / log10 ymax on the logarithmic one (ModeMap's isoline word, kIsoLogarithmic).
// Every caller shows dmax = 1.2 (stopping distance + transition length) and ymax = 1.2 Lth.
// These five set their own colours, widths and dashes and leave them set (dashes off); they draw
// nothing when dmax or ymax is not a positive number.
//
// The pages take a canvas as the print job gives it (y downwards, one unit a point) and the page
// rectangle in it; inside, they draw with y upwards from the rectangle's lower left corner.
#pragma once

#include "platform/fonts.h"
#include "platform/image.h"
#include "platform/windows.h"

#include <cstdint>
#include <memory>

namespace platform {
class Canvas;
}

// A rectangle of the diagrams' y-upwards user space, points.
struct TunnelRect {
    float x, y, w, h;
};

// The radii of the approach-view diagram's ten circles, m, as last drawn.
extern float TinRad[10];

// The tunnel dialog's window (its surface-kind popup names the diagram's cells; its pane and
// veiling-luminance label size and label the printed entrance page) and the reference photograph
// of the portal it loaded; null and empty while the dialog is not open.
extern platform::WindowRef tunnelWindow;
extern std::shared_ptr<const platform::ImagePixels> TREF;

// Text styles of the printed tunnel pages: a face (font, whole-point size, style bits) and a
// rise of the baseline in points. The print job may set them before its pages; they start as the
// report's styles: Arial 9 normal, underlined, bold, italic, bold italic, and the 6-point
// superscripts raised by 3.6 points (plain and underlined).
struct TunnelTextStyle {
    platform::FontSpec face;
    float rise = 0;
};
extern TunnelTextStyle styleN, styleU, styleB, styleI, styleBI, styleE, styleEU;

// Axes, grid, tick labels and units: nx distance lines (their step a whole 10 m, at least 10 m;
// lines beyond the right edge left out), level lines every fifth of ymax or, on the logarithmic
// axis, at 2..10 of every decade (decades solid and labelled) up to the first above ymax. ny is
// accepted for symmetry.
void Tunnel_DrawAxes(const TunnelRect &r, platform::Canvas &context, int16_t m, float dmax, float ymax,
                     int16_t nx, int16_t ny);
// The threshold zone (up to the stopping distance) and the interior zone (from the end of the
// transition) as translucent bands with their distances.
void Tunnel_DrawZones(const TunnelRect &r, platform::Canvas &context, int16_t m, float dmax);
// The limit curve: Lth over half the stopping distance, the linear fall to its end, the
// transition's decay and the interior level dashed on to dmax, with the Lth and Lin labels. With
// permanent lighting only, just the dashed interior level.
void Tunnel_DrawLimit(const TunnelRect &r, platform::Canvas &context, int16_t m, float dmax, float ymax);
// The project curve: the staircase of the sections' required luminances (the interior level
// alone with permanent lighting only).
void Tunnel_DrawProject(const TunnelRect &r, platform::Canvas &context, int16_t m, float dmax, float ymax);
// The luminances computed along the road axis and on each lane observer's row of the road face
// (the first face of road use, whichever face `face` the result view shows, or none), with their
// labels: each grid column drawn at the distance of its cells' centres from the portal (where the
// road face begins along its own x axis), the columns of the grid's margin before the portal and
// beyond the exit left out; nothing without a road or a calculation grid.
void Tunnel_DrawResult(const TunnelRect &r, platform::Canvas &context, int16_t m, float dmax, float ymax,
                       int16_t face);
// Draws the diagram of road face `face` on the path model of context, inside the current view
// port's rectangle less 10 points on every side, clipped to it on white, with the canvas state
// saved and restored. The limit and project curves only while CurvaLimiteON is set.
void Tunnel_PlotResults(platform::Canvas &context, uint16_t face);

// Size of the cross-section drawing, points: it is drawn with y upwards from the origin.
inline constexpr float kTunnelGeoWidth = 473.0f;
inline constexpr float kTunnelGeoHeight = 370.0f;
// The cross-section of the tunnel type (0 the vault, any other the rectangular section) with its
// dimension lines, from the origin of context with y upwards. 0.
int16_t Tunnel_DrawGeo(platform::Canvas &context);
// The approach-view diagram on a pane of w x h with y downwards from the origin of context (the
// pane's own bounds at (x, y)): the reference photograph, the ten circles at the angles of
// TinTan seen from the stopping distance, the sector lines and each assigned cell's letter. The
// state is saved and restored; TinRad is written. 0.
int16_t Tunnel_DrawAdr(platform::Canvas &context, float x, float y, float w, float h);

// The printed luminance page: title and the luminance diagram with the limit and project curves.
// margin M, in points. 0.
int16_t Tunnel_PageLumi(platform::Canvas &context, float x, float y, float w, float h, float M);
// The printed entrance page: title, the approach-view diagram framed and fitted to at most 70 % of
// the page each way (its size that of the dialog's pane, or 480 x 360 while the dialog is not
// open), the legend of the surface kinds with their luminances for the driving direction and the
// equivalent veiling luminance (italic when entered by the user). 0.
int16_t Tunnel_PageAdrn(platform::Canvas &context, float x, float y, float w, float h, float M);
