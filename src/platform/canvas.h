// The drawing surface of the program. Two models share one canvas:
//  - the pixel model the view drawing code is written for: integer pixel coordinates in the
//    16-bit range, a pen with a position, a size (width x height) and a transfer mode, foreground
//    and background colours, lines, rectangles, rounded rectangles, ovals, arcs, polygons,
//    regions and text at the pen position, clipped to a rectangle or a region;
//  - a float path model for vector drawing: move, line, curve, close, stroke and fill with float
//    line widths, text, a transform and save/restore of that state.
// Back ends: a raster image (PNG or JPEG), a PDF file with vector shapes and real text, and a
// display list that records the calls, replays them into any canvas, reports their extent and
// dumps them as stable text for tests.
//
// Pixel conventions: pixel (h, v) is the unit square right of and below the point (h, v). The pen
// is a rectangle of penWidth x penHeight pixels hanging right of and below the pen position; a
// line covers every pixel the pen touches on its way, both ends included. Shapes given by a
// rectangle fill the pixels inside it (right and bottom edges exclusive); framing draws the pen
// inside the shape's outline.
#pragma once

#include "platform/fonts.h"
#include "platform/image.h"
#include "platform/qdtypes.h"
#include "platform/region.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QImage; // the raster back end's image, seen only inside the platform layer

namespace platform {

// How a pixel shape combines with what is drawn already.
enum class PenMode : uint8_t {
    Copy, // the pen's colour replaces the pixels
    Or,   // the pen's colour is laid over the pixels (a solid pen: the same as Copy)
    Xor,  // the pixels are inverted; drawing the same shape twice restores them
    Min,  // per-channel minimum of the pen's colour and the pixels
};

// A colour of the path model: channels 0..1, alpha 1 opaque.
struct FColor {
    float r = 0, g = 0, b = 0, a = 1;
};

// One recorded canvas call. The fields of DrawOp each kind uses:
//  - pen and colours: PenSize i0 width, i1 height; PenMode i0 mode; ForeColor, BackColor i0..i2
//    red, green, blue (0..65535); TextFont i0 font number; TextSize i0 pixels; TextFace i0 style;
//  - clipping: ClipRect rect; ClipRegion region; NoClip;
//  - pen motion: MoveTo i0 h, i1 v; LineTo i0 h, i1 v, drawn from the pen at i2 h, i3 v;
//  - shapes: rect, plus i0/i1 the corner oval's width/height (round rects) or the start and
//    extent angles in degrees (arcs); polygons: points; regions: region;
//  - DrawText: text, drawn at the pen (i0 h, i1 v), which then moves right by its width;
//  - path state: Translate, Scale f0 x, f1 y; Rotate f0 radians, from +x towards +y; Concat
//    f0..f5 a, b, c, d, tx, ty; LineWidth f0; StrokeColor, FillColor f0..f3 r, g, b, a; PathFont
//    i0 font number, i1 style, f0 size; LineDash f0 phase, values the dash and gap lengths;
//    ClipToRect f0 x, f1 y, f2 width, f3 height;
//  - path building: PathMoveTo, PathLineTo f0 x, f1 y; PathCurveTo f0..f5 the two control points
//    and the end point of a cubic Bezier; stroking and filling clear the path afterwards;
//  - ShowText f0 x, f1 y of the baseline start, text;
//  - DrawImage image, scaled into f0 x, f1 y, f2 width, f3 height in user units.
// clang-format off
enum class OpKind : uint8_t {
    PenSize, PenMode, ForeColor, BackColor, TextFont, TextSize, TextFace,
    ClipRect, ClipRegion, NoClip,
    MoveTo, LineTo,
    FrameRect, PaintRect, EraseRect, InvertRect,
    FrameRoundRect, PaintRoundRect, EraseRoundRect, InvertRoundRect,
    FrameOval, PaintOval, EraseOval, InvertOval,
    FrameArc, PaintArc, EraseArc, InvertArc,
    FramePoly, PaintPoly, ErasePoly, InvertPoly,
    FrameRegion, PaintRegion, EraseRegion, InvertRegion,
    DrawText,
    Save, Restore, Translate, Scale, Rotate, Concat,
    LineWidth, StrokeColor, FillColor, PathFont, LineDash, ClipToRect,
    BeginPath, PathMoveTo, PathLineTo, PathCurveTo, ClosePath,
    StrokePath, FillPath, EoFillPath,
    ShowText, DrawImage,
};
// clang-format on

struct DrawOp {
    DrawOp() = default;
    explicit DrawOp(OpKind k) : kind(k) {}
    OpKind kind{};
    int32_t i[4]{};
    float f[6]{};
    Rect rect{};
    std::vector<Point> points;
    std::shared_ptr<const Region> region;
    std::string text;
    std::vector<float> values;
    std::shared_ptr<const ImagePixels> image;
};

// A 2D affine transform of the path model: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};

class Canvas {
public:
    virtual ~Canvas();
    Canvas(const Canvas &) = delete;
    Canvas &operator=(const Canvas &) = delete;

    // The canvas's own rectangle in its pixel coordinates: (0, 0) to (height, width) for an
    // image or a page, the frame given to a display list.
    Rect portRect() const;

    // ---- pixel model: pen ----
    void moveTo(int h, int v);
    void move(int dh, int dv);
    void lineTo(int h, int v);
    void line(int dh, int dv);
    void penSize(int width, int height); // negative sizes are taken as 0 (nothing drawn)
    void penMode(PenMode mode);
    void penNormal(); // 1 x 1 pen in copy mode
    void foreColor(const RGBColor &c);
    void backColor(const RGBColor &c);
    void foreIndex(int paletteIndex); // an entry of the default palette (clamped to 0..255)
    void backIndex(int paletteIndex);
    void textFont(int16_t font);
    void textSize(int16_t size);
    void textFace(uint8_t style);
    void setFont(const FontSpec &face);

    Point penLocation() const;
    int penWidth() const;
    int penHeight() const;
    PenMode mode() const;
    RGBColor foreground() const;
    RGBColor background() const;
    const FontSpec &font() const;

    // ---- pixel model: clipping (a new clip replaces the old one) ----
    void clipRect(const Rect &r);
    void clipRegion(const Region &r);
    void noClip();
    // The current clip; false when nothing clips.
    bool clipping() const;
    const Region &clip() const;

    // ---- pixel model: shapes. Frame draws with the pen, paint fills in the foreground colour
    // with the pen mode, erase fills in the background colour, invert inverts the pixels. ----
    void frameRect(const Rect &r);
    void paintRect(const Rect &r);
    void eraseRect(const Rect &r);
    void invertRect(const Rect &r);
    void frameRoundRect(const Rect &r, int ovalWidth, int ovalHeight);
    void paintRoundRect(const Rect &r, int ovalWidth, int ovalHeight);
    void eraseRoundRect(const Rect &r, int ovalWidth, int ovalHeight);
    void invertRoundRect(const Rect &r, int ovalWidth, int ovalHeight);
    void frameOval(const Rect &r);
    void paintOval(const Rect &r);
    void eraseOval(const Rect &r);
    void invertOval(const Rect &r);
    // Arcs of the oval inscribed in r: start and extent in whole degrees, clockwise from
    // 12 o'clock (a negative extent runs anticlockwise). An angle is measured as if r were a
    // square, so 45 degrees passes through the top-right corner of r. The start is taken modulo
    // 360 and an extent beyond a full turn draws the whole oval.
    void frameArc(const Rect &r, int startAngle, int arcAngle);
    void paintArc(const Rect &r, int startAngle, int arcAngle);
    void eraseArc(const Rect &r, int startAngle, int arcAngle);
    void invertArc(const Rect &r, int startAngle, int arcAngle);
    // Polygons: frame draws pen lines from point to point (closed only when the last point
    // repeats the first); paint and erase fill the closed polygon by the even-odd rule.
    void framePoly(const std::vector<Point> &points);
    void paintPoly(const std::vector<Point> &points);
    void erasePoly(const std::vector<Point> &points);
    void invertPoly(const std::vector<Point> &points);
    void frameRegion(const Region &r);
    void paintRegion(const Region &r);
    void eraseRegion(const Region &r);
    void invertRegion(const Region &r); // the selection highlight
    // Draws UTF-8 text with its baseline at the pen position in the current font, then moves the
    // pen right by the text's width.
    void drawText(const char *utf8);
    void drawText(const std::string &utf8) { drawText(utf8.c_str()); }
    int textWidth(const char *utf8) const;

    // ---- float path model (user units; the transform maps them to pixels). A call with a NaN or
    // infinite argument, or one that would make the transform infinite, is ignored. ----
    void save();    // transform, line width, dashes, colours, path font and clip rectangles
    void restore(); // an unmatched restore does nothing
    void translate(double x, double y);
    void scale(double sx, double sy);
    void rotate(double radians);
    void concat(const Affine &m);
    void setLineWidth(double width);
    // Dashed strokes: alternating dash and gap lengths in user units, starting `phase` units into
    // the pattern; an empty list (or one with no positive length) draws solid lines.
    void setLineDash(const std::vector<double> &lengths, double phase = 0.0);
    // Narrows the clip of the path model to a rectangle in user units (kept by save/restore).
    // The path model is clipped by the pixel clip too; the pixel model only by the pixel clip.
    void clipToRect(double x, double y, double width, double height);
    void setStrokeColor(const FColor &c);
    void setFillColor(const FColor &c);
    void setPathFont(int16_t font, double size, uint8_t style);
    void beginPath();
    void pathMoveTo(double x, double y);
    void pathLineTo(double x, double y);
    void pathCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y);
    void closePath();
    void addRect(double x, double y, double width, double height); // a closed sub-path
    void strokePath();
    void fillPath();   // non-zero winding
    void eoFillPath(); // even-odd
    // Text with its baseline starting at (x, y) in user units, upright in the user space.
    void showText(double x, double y, const char *utf8);
    // A picture scaled into the rectangle (x, y, width, height) in user units, its first row at
    // y. An empty picture, or one whose pixel count does not match its size, draws nothing.
    void drawImage(std::shared_ptr<const ImagePixels> image, double x, double y, double width, double height);

    const Affine &transform() const;
    double lineWidth() const;
    const std::vector<double> &lineDash() const; // empty when solid
    double lineDashPhase() const;
    // The clip rectangles of the path model as device quadrilaterals (x0 y0 x1 y1 x2 y2 x3 y3),
    // all of which clip; empty when the path model is not clipped.
    const std::vector<std::vector<double>> &pathClip() const;
    FColor strokeColor() const;
    FColor fillColor() const;
    int16_t pathFontNumber() const;
    double pathFontSize() const;
    uint8_t pathFontStyle() const;

    // Performs one recorded call (used by display lists to replay).
    void apply(const DrawOp &op);
    // Performs recorded calls in order: the same as apply on each, with less work per call.
    void apply(const std::vector<DrawOp> &ops);

protected:
    Canvas();
    // Called after the canvas state has taken the op into account, except that for LineTo and
    // DrawText the pen position has not moved yet (the op carries the start). Back ends draw
    // here; the state accessors above give the current pen, colours, font, clip and transform.
    virtual void render(const DrawOp &op) = 0;
    // Back to the state of a new canvas (pen, colours, font, clip, path state); the port
    // rectangle stays.
    void resetState();
    void setPortRect(const Rect &r);

private:
    struct State;
    std::unique_ptr<State> s_;
    void submit(DrawOp &&op);
};

// ---- display list ----

// Records every call made on it; replays into any canvas; dumps one line per call.
class DisplayList : public Canvas {
public:
    // `frame` is the port rectangle (the picture's frame); it does not clip.
    explicit DisplayList(const Rect &frame = Rect{0, 0, 0, 0});
    ~DisplayList() override;

    const std::vector<DrawOp> &ops() const;
    std::size_t size() const;
    void clear(); // forgets the calls and resets the canvas state
    // Gives the picture another frame; the calls recorded stay as they are (a frame does not clip).
    void setFrame(const Rect &frame);

    // Replays every call into target, which starts from its own current state.
    void replay(Canvas &target) const;
    // Pixel extent of everything drawn (pen sizes, text extents and path line widths included);
    // {0, 0, 0, 0} when nothing was drawn. State changes and moves do not count.
    Rect bounds() const;
    // Where replaying the list can change pixels (a target's own clip aside): each call's extent,
    // widened by what may spill past it (anti-aliasing, overhanging glyphs, mitred corners), cut
    // to the clip it was drawn under.
    Rect clippedBounds() const;
    // A number that changes whenever the calls change (a call recorded, the list cleared) and
    // that no other list of this run ever has: what was drawn from the list is still good while
    // its revision is the same.
    uint64_t revision() const;
    // One line per call: its name and arguments, e.g. "lineTo 20 30", "foreColor ffff 0000 0000"
    // (hexadecimal channels), "frameRect 1 2 3 4" (top, left, bottom, right), "framePoly 2 (1 2)
    // (3 4)" (count, then h v pairs), "paintRegion [0 0 3 2]" (its rectangles), "pathLineTo 1.5 2"
    // (floats with at most 4 decimals), "drawText \"a\\x0a\"" (quotes and backslashes escaped,
    // control bytes as \xNN). The same calls always give the same text.
    std::string dump() const;

protected:
    void render(const DrawOp &op) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// ---- raster back end ----

class RasterCanvas;
const QImage &rasterImage(const RasterCanvas &canvas);

// Device scales a raster canvas accepts (image pixels per canvas pixel); others are held to them.
inline constexpr double kMinDeviceScale = 1.0;
inline constexpr double kMaxDeviceScale = 8.0;

// Draws into an image of width x height pixels, first filled with `fill`. With a device scale
// other than 1 (a screen's device pixel ratio) the image has width x scale by height x scale
// pixels: drawing stays in the canvas's pixels, each of which covers the block of image pixels
// under it; shapes, curves and text are drawn at the image's full resolution.
class RasterCanvas : public Canvas {
public:
    RasterCanvas(int width, int height, const RGBColor &fill = RGBColor{0xFFFF, 0xFFFF, 0xFFFF},
                 double deviceScale = 1.0);
    // A layer to lay over other pixels: it starts transparent, and what is drawn on it in the copy
    // mode covers what lies below (inverting drawing belongs on an opaque canvas).
    struct Transparent {};
    RasterCanvas(int width, int height, Transparent, double deviceScale = 1.0);
    ~RasterCanvas() override;

    // The canvas in its own pixels, and the image pixels per canvas pixel.
    int width() const;
    int height() const;
    double deviceScale() const;
    // The colour of canvas pixel (h, v) (its first image pixel), 8 bits per channel widened to 16
    // (0xAB -> 0xABAB); white outside.
    RGBColor pixel(int h, int v) const;
    // Writes the picture; false when the file cannot be written. Both save through the one safe way of
    // replacing a file (platform/savefile.h): only a regular file or a new name is written, never a device, a
    // pipe or a folder, and the old file stays whole when the save fails. *status (when given) receives noErr
    // or why it failed.
    bool savePng(const std::string &path, OSErr *status = nullptr) const;
    bool saveJpeg(const std::string &path, int quality = 90, OSErr *status = nullptr) const;
    // The picture as the bytes of a PNG file, for a writer that puts them in a file itself; false
    // when it cannot be encoded.
    bool encodePng(std::string *bytes) const;
    // The pixels of the image as drawn so far (width x scale by height x scale of them).
    ImagePixels pixels() const;
    // Anti-aliasing of the path model (on by default); the pixel model is never anti-aliased.
    void setAntialiasing(bool on);
    // The image itself, flushed (the platform's windows show it without a copy).
    friend const QImage &rasterImage(const RasterCanvas &canvas);
    // Copies the image pixels of `source` to the same place in this canvas, where both have them,
    // over whole canvas pixels (at a fractional scale the part-pixel column and row at this
    // canvas's right and bottom edges stay as they are, as the pixel model leaves them); the clip,
    // pen and mode play no part. Nothing is copied when the device scales differ.
    void copyPixels(const RasterCanvas &source);
    // Fills the whole image again as it was made (its fill colour, or transparent); the canvas
    // state (pen, colours, clip, path) stays.
    void refill();

protected:
    void render(const DrawOp &op) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
    void makeImage(int width, int height, double deviceScale, bool transparent);
};

// ---- PDF back end ----

// Draws into a one-page PDF file of width x height points (one pixel of the canvas is one point).
// Shapes stay vectors and text stays text. Inverting drawing (the xor pen mode, the invert calls) is
// left out, since a page cannot invert what lies below it and such drawing is screen feedback
// that a second drawing takes away; the minimum mode draws as copy.
class PdfCanvas : public Canvas {
public:
    // The page is made in memory and saved to path by finish() through the one safe way of
    // replacing a file (platform/savefile.h); a name that cannot be saved to (a device, a pipe, a
    // folder, a missing folder) is refused before anything is drawn.
    PdfCanvas(const std::string &path, double widthPt, double heightPt, const std::string &title = "");
    // The same page made in memory: finish(bytes) hands over the bytes of the PDF file.
    PdfCanvas(double widthPt, double heightPt, const std::string &title = "");
    ~PdfCanvas() override;
    // Ends the page and closes the file; false when it could not be written. Called by the
    // destructor when not called before.
    bool finish();
    // noErr, or why the page could not be saved (after finish()).
    OSErr status() const;
    // Ends a page made in memory; *bytes receives the PDF file. false when it could not be made.
    bool finish(std::string *bytes);

protected:
    void render(const DrawOp &op) override;

private:
    // Opens the page on the file or the memory the constructor chose.
    void begin(double widthPt, double heightPt, const std::string &title);
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// ---- the current canvas ----
// Drawing code that takes no canvas argument (the 3D pen, element outlines) draws into the current
// canvas, the port of whatever is being drawn. Without one set (or after the set canvas was destroyed) it is
// a canvas that keeps the pen state and draws nothing, so such code never draws through a dangling pointer.

Canvas &currentCanvas();
// Makes `canvas` current (nullptr, or a canvas that no longer exists: the drawing-nothing
// canvas); returns the previous one (nullptr when none was set).
Canvas *setCurrentCanvas(Canvas *canvas);
// The canvas that is current while none is set: the main window's view as drawing outside a paint
// reaches it (platform/mainwindow.h); nullptr (or a canvas that no longer exists) leaves the
// drawing-nothing canvas in that place.
void setWindowCanvas(Canvas *canvas);

// Makes a canvas current for the life of a scope and restores the previous one.
class CurrentCanvasScope {
public:
    explicit CurrentCanvasScope(Canvas &canvas) : previous_(setCurrentCanvas(&canvas)) {}
    ~CurrentCanvasScope() { setCurrentCanvas(previous_); }
    CurrentCanvasScope(const CurrentCanvasScope &) = delete;
    CurrentCanvasScope &operator=(const CurrentCanvasScope &) = delete;

private:
    Canvas *previous_;
};

} // namespace platform
