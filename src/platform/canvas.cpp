// The canvas front end: the state of the pixel and path models, shared by every back end, and the
// replay of recorded calls. The display list is in canvas_displaylist.cpp, the raster and PDF
// back ends in canvas_painter.cpp.
#include "platform/canvas.h"

#include "platform/canvas_ops.h"
#include "platform/palette.h"
#include "support/check.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace platform {

namespace {
constexpr int kCoordMin = -32768; // pixel coordinates are 16-bit
constexpr int kCoordMax = 32767;
// Out-of-range pixel coordinates are held at the edge of the 16-bit range instead of wrapping:
// 40000 becomes 32767. Calling it on a clamped value changes nothing, which the batch replay uses
// to test whether a recorded coordinate is in range.
int clampCoord(int x) {
    return std::clamp(x, kCoordMin, kCoordMax);
}
// For sums of a pen position and an offset, which are formed in long long so that they cannot
// overflow int before the clamp: a pen at 32000 moved by 1000 gives 33000 and ends at 32767.
int clampCoord(long long x) {
    return static_cast<int>(std::clamp<long long>(x, kCoordMin, kCoordMax));
}

// State of the path model that save/restore keeps.
struct PathState {
    Affine ctm;
    double lineWidth = 1.0;
    FColor stroke{0, 0, 0, 1};
    FColor fill{0, 0, 0, 1};
    int16_t font = kHelveticaFont;
    double size = 12.0;
    uint8_t style = 0;
    // Empty means solid lines. Otherwise the lengths are finite and not negative, with at least
    // one above zero in the list that was set.
    std::vector<double> dash;
    double dashPhase = 0.0;
    // Each entry holds eight numbers, x and y of the four corners in turn. clipToRect only ever
    // appends, so the clip narrows until a restore brings back a shorter list.
    std::vector<std::vector<double>> clip; // device quadrilaterals
};

// The order of the arguments matters. A translation by (10, 5) under a current scale of 2 gives tx
// = 10*2 + 5*0 + 0 = 20 and ty = 10, so the offset is scaled too; with the arguments swapped it
// would stay (10, 5).
Affine multiply(const Affine &m, const Affine &t) {
    // Result applies m first, then t (user -> m -> t): a concatenated matrix acts before the current one.
    Affine r;
    r.a = m.a * t.a + m.b * t.c;
    r.b = m.a * t.b + m.b * t.d;
    r.c = m.c * t.a + m.d * t.c;
    r.d = m.c * t.b + m.d * t.d;
    r.tx = m.tx * t.a + m.ty * t.c + t.tx;
    r.ty = m.tx * t.b + m.ty * t.d + t.ty;
    return r;
}
} // namespace

// What both models remember between calls. The pen position stays within the 16-bit range, since
// every method that moves it clamps first. Only `path` is copied by save and brought back by
// restore; the pen, the pixel colours, the font and the pixel clip are untouched by them.
struct Canvas::State {
    Rect port{0, 0, 0, 0};
    int penH = 0, penV = 0;
    int penW = 1, penHt = 1;
    PenMode mode = PenMode::Copy;
    RGBColor fore{0, 0, 0};
    RGBColor back{0xFFFF, 0xFFFF, 0xFFFF};
    FontSpec font;
    // Tells an empty clip from no clip at all: noClip also leaves an empty region in `clip`, so
    // the region alone cannot say whether anything is clipped.
    bool clipping = false;
    Region clip;
    PathState path;
    // A stack with the latest save at the back; restore takes from the same end.
    std::vector<PathState> saved;
};

namespace {
// The canvases alive now, so that a canvas pointer kept after its canvas died (by a scope that
// outlived the canvas it restores) is never made current. Never destroyed: canvases in static
// storage may die after it would.
std::unordered_set<const Canvas *> &liveCanvases() {
    static auto *live = new std::unordered_set<const Canvas *>;
    return *live;
}
} // namespace

// Registering here makes every canvas, whatever its back end, acceptable to setCurrentCanvas and
// setWindowCanvas; the destructor takes the entry out again.
Canvas::Canvas() : s_(std::make_unique<State>()) {
    liveCanvases().insert(this);
}

// Swaps in a fresh State and carries over only the port rectangle, so unmatched saves are dropped
// as well. Nothing is submitted, so the back end gets no call for it. References handed out
// earlier by font(), clip(), transform(), lineDash() or pathClip() point into the old State and
// must not be used afterwards.
void Canvas::resetState() {
    const Rect port = s_->port;
    s_ = std::make_unique<State>();
    s_->port = port;
}

void Canvas::setPortRect(const Rect &r) {
    s_->port = r;
}
Rect Canvas::portRect() const {
    return s_->port;
}

// ---- the current canvas ----

namespace {
// Keeps the state and draws nothing.
class NullCanvas final : public Canvas {
protected:
    void render(const DrawOp &) override {}
};
// Neither pointer owns its canvas. Each is null or names a live canvas: the setters turn away
// others, and the destructor clears whichever names the canvas that is going.
Canvas *theCurrentCanvas = nullptr;
Canvas *theWindowCanvas = nullptr;
// Built at the first call and shared from then on, so pen state set through it persists between
// callers that draw with no real canvas set.
NullCanvas &nullCanvas() {
    static NullCanvas canvas;
    return canvas;
}
} // namespace

// An explicitly set canvas wins, then the window's canvas, then the one that draws nothing, so
// callers always get a usable reference.
Canvas &currentCanvas() {
    if (theCurrentCanvas != nullptr) return *theCurrentCanvas;
    return theWindowCanvas != nullptr ? *theWindowCanvas : nullCanvas();
}

void setWindowCanvas(Canvas *canvas) {
    // The drawing-nothing canvas is stored as null, since currentCanvas falls back to it anyway. A
    // canvas missing from the live set is treated the same way; the lookup compares the pointer
    // without following it.
    const bool usable = canvas != nullptr && canvas != &nullCanvas() && liveCanvases().count(canvas) != 0;
    theWindowCanvas = usable ? canvas : nullptr;
}

// Returns the raw setting, which is null when none was set, even if currentCanvas was giving out
// the window's canvas. A scope can therefore put null back and the fallback works again.
Canvas *setCurrentCanvas(Canvas *canvas) {
    Canvas *previous = theCurrentCanvas;
    // currentCanvas may have handed out the drawing-nothing canvas, and a scope may be opened on
    // it. Storing that pointer would hide a window canvas set later, so it counts as "none set".
    const bool usable = canvas != nullptr && canvas != &nullCanvas() && liveCanvases().count(canvas) != 0;
    theCurrentCanvas = usable ? canvas : nullptr;
    return previous;
}

// Clearing the two pointers covers a canvas that dies while it is current. A scope may still hold
// the address as the one to restore; the erased entry makes setCurrentCanvas turn that into null.
Canvas::~Canvas() {
    if (theCurrentCanvas == this) theCurrentCanvas = nullptr;
    if (theWindowCanvas == this) theWindowCanvas = nullptr;
    liveCanvases().erase(this);
}

// The way from a public drawing call to the back end: the method checks and clamps its arguments,
// updates State, builds a DrawOp and passes it here. render runs before this returns and sees the
// op as const, so a back end that wants to keep it has to copy it.
void Canvas::submit(DrawOp &&op) {
    render(op);
}

// ---- pixel model: state ----

void Canvas::moveTo(int h, int v) {
    s_->penH = clampCoord(h);
    s_->penV = clampCoord(v);
    DrawOp op{OpKind::MoveTo};
    op.i[0] = s_->penH;
    op.i[1] = s_->penV;
    submit(std::move(op));
}
// The offsets are added to the pen position in long long, then the result goes through moveTo, so
// a relative move is recorded as an absolute one.
void Canvas::move(int dh, int dv) {
    moveTo(clampCoord((long long)s_->penH + dh), clampCoord((long long)s_->penV + dv));
}

// The op holds the end in i0, i1 and the start in i2, i3. The pen is moved only after submit,
// because back ends are promised the old position during render; moving it earlier would make the
// accessors disagree with the op.
void Canvas::lineTo(int h, int v) {
    DrawOp op{OpKind::LineTo};
    op.i[0] = clampCoord(h);
    op.i[1] = clampCoord(v);
    op.i[2] = s_->penH;
    op.i[3] = s_->penV;
    submit(std::move(op));
    s_->penH = clampCoord(h);
    s_->penV = clampCoord(v);
}
void Canvas::line(int dh, int dv) {
    lineTo(clampCoord((long long)s_->penH + dh), clampCoord((long long)s_->penV + dv));
}

// Both sides are held to 0..32767: penSize(-3, 40000) sets a pen of 0 by 32767. The op records the
// clamped sizes.
void Canvas::penSize(int width, int height) {
    s_->penW = std::clamp(width, 0, kCoordMax);
    s_->penHt = std::clamp(height, 0, kCoordMax);
    DrawOp op{OpKind::PenSize};
    op.i[0] = s_->penW;
    op.i[1] = s_->penHt;
    submit(std::move(op));
}
void Canvas::penMode(PenMode mode) {
    s_->mode = mode;
    DrawOp op{OpKind::PenMode};
    op.i[0] = static_cast<int>(mode);
    submit(std::move(op));
}
// Goes through the two setters, so it is recorded as a PenSize and a PenMode call and has no kind
// of its own.
void Canvas::penNormal() {
    penSize(1, 1);
    penMode(PenMode::Copy);
}

void Canvas::foreColor(const RGBColor &c) {
    s_->fore = c;
    DrawOp op{OpKind::ForeColor};
    op.i[0] = c.red;
    op.i[1] = c.green;
    op.i[2] = c.blue;
    submit(std::move(op));
}
void Canvas::backColor(const RGBColor &c) {
    s_->back = c;
    DrawOp op{OpKind::BackColor};
    op.i[0] = c.red;
    op.i[1] = c.green;
    op.i[2] = c.blue;
    submit(std::move(op));
}
// The palette entry is looked up now and recorded as a plain colour, so a replay does not consult
// the palette.
void Canvas::foreIndex(int paletteIndex) {
    foreColor(paletteColor(paletteIndex));
}
void Canvas::backIndex(int paletteIndex) {
    backColor(paletteColor(paletteIndex));
}

void Canvas::textFont(int16_t font) {
    s_->font.font = font;
    DrawOp op{OpKind::TextFont};
    op.i[0] = font;
    submit(std::move(op));
}
void Canvas::textSize(int16_t size) {
    s_->font.size = size;
    DrawOp op{OpKind::TextSize};
    op.i[0] = size;
    submit(std::move(op));
}
void Canvas::textFace(uint8_t style) {
    s_->font.style = style;
    DrawOp op{OpKind::TextFace};
    op.i[0] = style;
    submit(std::move(op));
}
// Recorded as three separate calls. A back end sees the font change field by field, with font()
// mixing new and old values until the third.
void Canvas::setFont(const FontSpec &face) {
    textFont(face.font);
    textSize(face.size);
    textFace(face.style);
}

// Point takes v before h, the reverse of the argument order of moveTo. The casts lose nothing
// because the pen is kept within 16 bits.
Point Canvas::penLocation() const {
    return Point{static_cast<int16_t>(s_->penV), static_cast<int16_t>(s_->penH)};
}
int Canvas::penWidth() const {
    return s_->penW;
}
int Canvas::penHeight() const {
    return s_->penHt;
}
PenMode Canvas::mode() const {
    return s_->mode;
}
RGBColor Canvas::foreground() const {
    return s_->fore;
}
RGBColor Canvas::background() const {
    return s_->back;
}
const FontSpec &Canvas::font() const {
    return s_->font;
}

// ---- clipping ----

void Canvas::clipRect(const Rect &r) {
    // Set together with the region and before submit, so that a back end asking clipping() and
    // clip() during render already gets the new clip.
    s_->clipping = true;
    s_->clip = Region::fromRect(r);
    DrawOp op{OpKind::ClipRect};
    op.rect = r;
    submit(std::move(op));
}
void Canvas::clipRegion(const Region &r) {
    s_->clipping = true;
    s_->clip = r;
    DrawOp op{OpKind::ClipRegion};
    // The op gets its own heap copy, apart from the one in State, so a recorded call keeps the
    // region as it was even after the clip is replaced.
    op.region = std::make_shared<const Region>(r);
    submit(std::move(op));
}
void Canvas::noClip() {
    s_->clipping = false;
    s_->clip = Region();
    submit(DrawOp{OpKind::NoClip});
}
bool Canvas::clipping() const {
    return s_->clipping;
}
const Region &Canvas::clip() const {
    return s_->clip;
}

// ---- pixel model: shapes ----

namespace {
// `a` and `b` are the corner oval's width and height for round rectangles, or the start and extent
// angles for arcs. Other shapes leave them 0.
DrawOp rectOp(OpKind k, const Rect &r, int a = 0, int b = 0) {
    DrawOp op{k};
    op.rect = r;
    op.i[0] = a;
    op.i[1] = b;
    return op;
}
DrawOp polyOp(OpKind k, const std::vector<Point> &pts) {
    DrawOp op{k};
    op.points = pts;
    return op;
}
// Copies the region once; copies of the op then share that const copy instead of duplicating its
// contents.
DrawOp regionOp(OpKind k, const Region &r) {
    DrawOp op{k};
    op.region = std::make_shared<const Region>(r);
    return op;
}
} // namespace

void Canvas::frameRect(const Rect &r) {
    submit(rectOp(OpKind::FrameRect, r));
}
void Canvas::paintRect(const Rect &r) {
    submit(rectOp(OpKind::PaintRect, r));
}
void Canvas::eraseRect(const Rect &r) {
    submit(rectOp(OpKind::EraseRect, r));
}
void Canvas::invertRect(const Rect &r) {
    submit(rectOp(OpKind::InvertRect, r));
}
void Canvas::frameRoundRect(const Rect &r, int w, int h) {
    submit(rectOp(OpKind::FrameRoundRect, r, w, h));
}
void Canvas::paintRoundRect(const Rect &r, int w, int h) {
    submit(rectOp(OpKind::PaintRoundRect, r, w, h));
}
void Canvas::eraseRoundRect(const Rect &r, int w, int h) {
    submit(rectOp(OpKind::EraseRoundRect, r, w, h));
}
void Canvas::invertRoundRect(const Rect &r, int w, int h) {
    submit(rectOp(OpKind::InvertRoundRect, r, w, h));
}
void Canvas::invertOval(const Rect &r) {
    submit(rectOp(OpKind::InvertOval, r));
}
// The remainder keeps the sign of the start, so 450 becomes 90 and -450 becomes -90, the same
// direction either way. The extent keeps its sign too: -500 becomes -360, a full turn
// anticlockwise.
void Canvas::invertArc(const Rect &r, int start, int arc) {
    submit(rectOp(OpKind::InvertArc, r, start % 360, std::clamp(arc, -360, 360)));
}
void Canvas::invertPoly(const std::vector<Point> &p) {
    submit(polyOp(OpKind::InvertPoly, p));
}
void Canvas::invertRegion(const Region &r) {
    submit(regionOp(OpKind::InvertRegion, r));
}
void Canvas::frameOval(const Rect &r) {
    submit(rectOp(OpKind::FrameOval, r));
}
void Canvas::paintOval(const Rect &r) {
    submit(rectOp(OpKind::PaintOval, r));
}
void Canvas::eraseOval(const Rect &r) {
    submit(rectOp(OpKind::EraseOval, r));
}
// Arc angles: the start is taken modulo 360 and an extent beyond a full turn is a full turn.
void Canvas::frameArc(const Rect &r, int start, int arc) {
    submit(rectOp(OpKind::FrameArc, r, start % 360, std::clamp(arc, -360, 360)));
}
void Canvas::paintArc(const Rect &r, int start, int arc) {
    submit(rectOp(OpKind::PaintArc, r, start % 360, std::clamp(arc, -360, 360)));
}
void Canvas::eraseArc(const Rect &r, int start, int arc) {
    submit(rectOp(OpKind::EraseArc, r, start % 360, std::clamp(arc, -360, 360)));
}
void Canvas::framePoly(const std::vector<Point> &p) {
    submit(polyOp(OpKind::FramePoly, p));
}
void Canvas::paintPoly(const std::vector<Point> &p) {
    submit(polyOp(OpKind::PaintPoly, p));
}
void Canvas::erasePoly(const std::vector<Point> &p) {
    submit(polyOp(OpKind::ErasePoly, p));
}
void Canvas::frameRegion(const Region &r) {
    submit(regionOp(OpKind::FrameRegion, r));
}
void Canvas::paintRegion(const Region &r) {
    submit(regionOp(OpKind::PaintRegion, r));
}
void Canvas::eraseRegion(const Region &r) {
    submit(regionOp(OpKind::EraseRegion, r));
}

void Canvas::drawText(const char *utf8) {
    // Null and empty text leave no trace: no op is recorded and the pen stays.
    if (utf8 == nullptr || *utf8 == '\0') return;
    DrawOp op{OpKind::DrawText};
    // The start goes into the op for the back end. A replay does not read it back: it calls
    // drawText again, which starts at the target's own pen.
    op.i[0] = s_->penH;
    op.i[1] = s_->penV;
    op.text = utf8;
    submit(std::move(op));
    // Moved after submit, as in lineTo, so that render still sees the pen at the start of the
    // text. The width is measured in the pixel model's font, the one set by textFont, textSize and
    // textFace.
    s_->penH = clampCoord((long long)s_->penH + platform::textWidth(s_->font, utf8));
}

int Canvas::textWidth(const char *utf8) const {
    // The qualified name is needed: inside the class, textWidth alone would find this member and
    // not the free function.
    return platform::textWidth(s_->font, utf8);
}

// ---- path model ----

void Canvas::save() {
    s_->saved.push_back(s_->path);
    submit(DrawOp{OpKind::Save});
}
void Canvas::restore() {
    // Returning before submit keeps the op stream balanced: a back end sees a Restore only for a
    // Save that came before it.
    if (s_->saved.empty()) return;
    // The state is brought back before the op is submitted, so during render the accessors already
    // give the restored transform, colours and clip.
    s_->path = s_->saved.back();
    s_->saved.pop_back();
    submit(DrawOp{OpKind::Restore});
}

namespace {
// Fills f0, f1 and so on in the order given and leaves the rest 0. DrawOp has six float slots, so
// the list must not be longer than six. The values are narrowed from double to float here.
DrawOp floatOp(OpKind k, std::initializer_list<double> values) {
    DrawOp op{k};
    int n = 0;
    for (double v : values)
        op.f[n++] = static_cast<float>(v);
    return op;
}
// True when every value is a finite number. Path calls with a NaN or infinite argument, or that
// would make the transform infinite, are ignored: such values make the painter loop without end
// (an infinite dash) or fault (clipping with infinite corners).
bool allFinite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}
bool finiteAffine(const Affine &m) {
    return allFinite({m.a, m.b, m.c, m.d, m.tx, m.ty});
}
} // namespace

// The new matrix is worked out and checked before anything is stored, so an ignored call leaves
// the transform as it was and records nothing. The op holds the arguments, not the product, so a
// replay applies the shift on top of the target's own transform.
void Canvas::translate(double x, double y) {
    const Affine m = multiply(Affine{1, 0, 0, 1, x, y}, s_->path.ctm);
    if (!finiteAffine(m)) return;
    s_->path.ctm = m;
    submit(floatOp(OpKind::Translate, {x, y}));
}
void Canvas::scale(double sx, double sy) {
    // A factor of 0 is finite and accepted, so back ends cannot count on the transform having an
    // inverse. A negative factor mirrors the axis.
    const Affine m = multiply(Affine{sx, 0, 0, sy, 0, 0}, s_->path.ctm);
    if (!finiteAffine(m)) return;
    s_->path.ctm = m;
    submit(floatOp(OpKind::Scale, {sx, sy}));
}
void Canvas::rotate(double radians) {
    if (!std::isfinite(radians)) return;
    const double c = std::cos(radians), s = std::sin(radians);
    // A positive angle turns +x towards +y: for a quarter turn c is 0 and s is 1, so the point (1,
    // 0) maps to (c, s) = (0, 1).
    s_->path.ctm = multiply(Affine{c, s, -s, c, 0, 0}, s_->path.ctm);
    submit(floatOp(OpKind::Rotate, {radians}));
}
// The matrix given and its product with the current one both have to be finite. Otherwise the call
// is dropped whole, with the old transform still in force.
void Canvas::concat(const Affine &m) {
    const Affine product = multiply(m, s_->path.ctm);
    if (!finiteAffine(m) || !finiteAffine(product)) return;
    s_->path.ctm = product;
    submit(floatOp(OpKind::Concat, {m.a, m.b, m.c, m.d, m.tx, m.ty}));
}
void Canvas::setLineWidth(double width) {
    if (!std::isfinite(width)) return;
    // A negative width is stored and recorded as 0; reading it back from State for the op keeps
    // the two the same.
    s_->path.lineWidth = std::max(0.0, width);
    submit(floatOp(OpKind::LineWidth, {s_->path.lineWidth}));
}
void Canvas::setLineDash(const std::vector<double> &lengths, double phase) {
    if (!std::isfinite(phase)) return;
    bool any = false;
    // All lengths are checked before any state changes, so one bad length leaves the previous dash
    // pattern in force. The loop also finds out whether any length is positive; without one the
    // pattern would never advance and the line is taken as solid.
    for (double l : lengths) {
        if (!std::isfinite(l)) return;
        any = any || l > 0;
    }
    DrawOp op = floatOp(OpKind::LineDash, {phase});
    if (any) {
        // Negative lengths become 0 while the positions in the list are kept, since dash and gap
        // are told apart by position: {4, -1} is stored as {4, 0}.
        for (double l : lengths)
            op.values.push_back(static_cast<float>(std::max(0.0, l)));
        // The recorded (float) lengths are the state, so that a replay gives the same state.
        s_->path.dash.assign(op.values.begin(), op.values.end());
        s_->path.dashPhase = op.f[0];
    } else {
        // For a list such as {0, 0} or {} the op carries no lengths, so its replay arrives here as
        // well and sets solid lines, whatever phase it carries.
        s_->path.dash.clear();
        s_->path.dashPhase = 0.0;
    }
    submit(std::move(op));
}
void Canvas::clipToRect(double x, double y, double width, double height) {
    if (!allFinite({x, y, width, height})) return;
    DrawOp op = floatOp(OpKind::ClipToRect, {x, y, width, height});
    // The corners come from the op's float values, not from the double arguments, so a replay of
    // the op under the same transform gives the same quadrilateral. They run around the rectangle,
    // starting at (x, y).
    const double corners[4][2] = {{op.f[0], op.f[1]},
                                  {op.f[0] + op.f[2], op.f[1]},
                                  {op.f[0] + op.f[2], op.f[1] + op.f[3]},
                                  {op.f[0], op.f[1] + op.f[3]}};
    std::vector<double> quad;
    const Affine &m = s_->path.ctm;
    // Each corner is mapped to device coordinates at once, so later transform changes do not move
    // the clip. Under a scale of 2, clipToRect(1, 2, 3, 4) has the corners (1, 2), (4, 2), (4, 6),
    // (1, 6) and stores 2 4 8 4 8 12 2 12. Four points are kept because a rotated rectangle is no
    // longer upright.
    for (const auto &c : corners) {
        quad.push_back(m.a * c[0] + m.c * c[1] + m.tx);
        quad.push_back(m.b * c[0] + m.d * c[1] + m.ty);
    }
    s_->path.clip.push_back(std::move(quad));
    submit(std::move(op));
}
void Canvas::setStrokeColor(const FColor &c) {
    s_->path.stroke = c;
    submit(floatOp(OpKind::StrokeColor, {c.r, c.g, c.b, c.a}));
}
void Canvas::setFillColor(const FColor &c) {
    s_->path.fill = c;
    submit(floatOp(OpKind::FillColor, {c.r, c.g, c.b, c.a}));
}
// Separate from the pixel model's font: showText uses this one, and save and restore keep it. The
// size may be fractional and goes into f0, while font and style go into i0 and i1.
void Canvas::setPathFont(int16_t font, double size, uint8_t style) {
    if (!std::isfinite(size)) return;
    s_->path.font = font;
    s_->path.size = size;
    s_->path.style = style;
    DrawOp op = floatOp(OpKind::PathFont, {size});
    op.i[0] = font;
    op.i[1] = style;
    submit(std::move(op));
}
// Path points are not held in State. Each path call is only checked and passed on, so the back end
// gathers the path, and save and restore do not keep it.
void Canvas::beginPath() {
    submit(DrawOp{OpKind::BeginPath});
}
void Canvas::pathMoveTo(double x, double y) {
    if (!allFinite({x, y})) return;
    submit(floatOp(OpKind::PathMoveTo, {x, y}));
}
void Canvas::pathLineTo(double x, double y) {
    if (!allFinite({x, y})) return;
    submit(floatOp(OpKind::PathLineTo, {x, y}));
}
// The two control points come first and the end point last, the order that the PathCurveTo entry
// of the table reads them back in.
void Canvas::pathCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
    if (!allFinite({c1x, c1y, c2x, c2y, x, y})) return;
    submit(floatOp(OpKind::PathCurveTo, {c1x, c1y, c2x, c2y, x, y}));
}
void Canvas::closePath() {
    submit(DrawOp{OpKind::ClosePath});
}
// Has no kind of its own: it is recorded as a move, three lines and a close, and a replay sees
// those five calls. The close supplies the fourth side.
void Canvas::addRect(double x, double y, double width, double height) {
    pathMoveTo(x, y);
    pathLineTo(x + width, y);
    pathLineTo(x + width, y + height);
    pathLineTo(x, y + height);
    closePath();
}
void Canvas::strokePath() {
    submit(DrawOp{OpKind::StrokePath});
}
void Canvas::fillPath() {
    submit(DrawOp{OpKind::FillPath});
}
void Canvas::eoFillPath() {
    submit(DrawOp{OpKind::EoFillPath});
}
// Unlike drawText, this neither reads nor moves the pen; the position is given in user units on
// each call.
void Canvas::showText(double x, double y, const char *utf8) {
    if (utf8 == nullptr || *utf8 == '\0' || !allFinite({x, y})) return;
    DrawOp op = floatOp(OpKind::ShowText, {x, y});
    op.text = utf8;
    submit(std::move(op));
}

// Only the position and size are checked here; the picture goes on as given, even when the pointer
// is null. The op shares ownership of the pixels, so a recorded call keeps them alive after the
// caller lets go.
void Canvas::drawImage(std::shared_ptr<const ImagePixels> image, double x, double y, double width,
                       double height) {
    if (!allFinite({x, y, width, height})) return;
    DrawOp op = floatOp(OpKind::DrawImage, {x, y, width, height});
    op.image = std::move(image);
    submit(std::move(op));
}

// The reference follows the live state: it shows later changes, including those made by restore.
// Copy the value to keep it across other calls.
const Affine &Canvas::transform() const {
    return s_->path.ctm;
}
double Canvas::lineWidth() const {
    return s_->path.lineWidth;
}
const std::vector<double> &Canvas::lineDash() const {
    return s_->path.dash;
}
double Canvas::lineDashPhase() const {
    return s_->path.dashPhase;
}
const std::vector<std::vector<double>> &Canvas::pathClip() const {
    return s_->path.clip;
}

FColor Canvas::strokeColor() const {
    return s_->path.stroke;
}
FColor Canvas::fillColor() const {
    return s_->path.fill;
}
int16_t Canvas::pathFontNumber() const {
    return s_->path.font;
}
double Canvas::pathFontSize() const {
    return s_->path.size;
}
uint8_t Canvas::pathFontStyle() const {
    return s_->path.style;
}

// ---- the table of operations and replay ----

namespace {
// The casts keep the low 16 bits, which is exact for channels recorded by foreColor or backColor,
// as these come from 16-bit fields.
RGBColor rgbOf(const DrawOp &op) {
    return RGBColor{static_cast<uint16_t>(op.i[0]), static_cast<uint16_t>(op.i[1]),
                    static_cast<uint16_t>(op.i[2])};
}
FColor fcolorOf(const DrawOp &op) {
    return FColor{op.f[0], op.f[1], op.f[2], op.f[3]};
}
// An op without a region counts as an empty one. The static object lets a reference be returned in
// that case too; otherwise the reference is good as long as the op holds its region.
const Region &regionOf(const DrawOp &op) {
    static const Region empty;
    return op.region ? *op.region : empty;
}

using A = OpArgs;
using D = OpDraw;
using S = OpShape;
using F = OpFill;

// One entry per OpKind, in its order (checked below).
// clang-format off
constexpr OpInfo kOps[] = {
    {OpKind::PenSize, "penSize", A::Ints2, D::None, S::None, F::Pen,
     [](Canvas &c, const DrawOp &op) { c.penSize(op.i[0], op.i[1]); }},
    {OpKind::PenMode, "penMode", A::Mode, D::None, S::None, F::Pen,
     [](Canvas &c, const DrawOp &op) { c.penMode(static_cast<PenMode>(std::clamp(op.i[0], 0, 3))); }},
    {OpKind::ForeColor, "foreColor", A::Rgb, D::None, S::None, F::Pen,
     [](Canvas &c, const DrawOp &op) { c.foreColor(rgbOf(op)); }},
    {OpKind::BackColor, "backColor", A::Rgb, D::None, S::None, F::Pen,
     [](Canvas &c, const DrawOp &op) { c.backColor(rgbOf(op)); }},
    {OpKind::TextFont, "textFont", A::Ints1, D::None, S::None, F::Pen,
     [](Canvas &c, const DrawOp &op) { c.textFont(static_cast<int16_t>(op.i[0])); }},
    {OpKind::TextSize, "textSize", A::Ints1, D::None, S::None, F::Pen,
     [](Canvas &c, const DrawOp &op) { c.textSize(static_cast<int16_t>(op.i[0])); }},
    {OpKind::TextFace, "textFace", A::Ints1, D::None, S::None, F::Pen,
     [](Canvas &c, const DrawOp &op) { c.textFace(static_cast<uint8_t>(op.i[0])); }},
    {OpKind::ClipRect, "clipRect", A::Rect, D::None, S::None, F::Pen,
     [](Canvas &c, const DrawOp &op) { c.clipRect(op.rect); }},
    {OpKind::ClipRegion, "clipRegion", A::Region, D::None, S::None, F::Pen,
     [](Canvas &c, const DrawOp &op) { c.clipRegion(regionOf(op)); }},
    {OpKind::NoClip, "noClip", A::None, D::None, S::None, F::Pen,
     [](Canvas &c, const DrawOp &) { c.noClip(); }},
    {OpKind::MoveTo, "moveTo", A::Ints2, D::None, S::None, F::Pen,
     [](Canvas &c, const DrawOp &op) { c.moveTo(op.i[0], op.i[1]); }},
    {OpKind::LineTo, "lineTo", A::Ints2, D::PenLine, S::None, F::Pen,
     [](Canvas &c, const DrawOp &op) { c.lineTo(op.i[0], op.i[1]); }},
    {OpKind::FrameRect, "frameRect", A::Rect, D::Frame, S::Rect, F::Pen,
     [](Canvas &c, const DrawOp &op) { c.frameRect(op.rect); }},
    {OpKind::PaintRect, "paintRect", A::Rect, D::Fill, S::Rect, F::Pen,
     [](Canvas &c, const DrawOp &op) { c.paintRect(op.rect); }},
    {OpKind::EraseRect, "eraseRect", A::Rect, D::Fill, S::Rect, F::Background,
     [](Canvas &c, const DrawOp &op) { c.eraseRect(op.rect); }},
    {OpKind::InvertRect, "invertRect", A::Rect, D::Fill, S::Rect, F::Invert,
     [](Canvas &c, const DrawOp &op) { c.invertRect(op.rect); }},
    {OpKind::FrameRoundRect, "frameRoundRect", A::RectInts2, D::Frame, S::RoundRect, F::Pen,
     [](Canvas &c, const DrawOp &op) { c.frameRoundRect(op.rect, op.i[0], op.i[1]); }},
    {OpKind::PaintRoundRect, "paintRoundRect", A::RectInts2, D::Fill, S::RoundRect, F::Pen,
     [](Canvas &c, const DrawOp &op) { c.paintRoundRect(op.rect, op.i[0], op.i[1]); }},
    {OpKind::EraseRoundRect, "eraseRoundRect", A::RectInts2, D::Fill, S::RoundRect, F::Background,
     [](Canvas &c, const DrawOp &op) { c.eraseRoundRect(op.rect, op.i[0], op.i[1]); }},
    {OpKind::InvertRoundRect, "invertRoundRect", A::RectInts2, D::Fill, S::RoundRect, F::Invert,
     [](Canvas &c, const DrawOp &op) { c.invertRoundRect(op.rect, op.i[0], op.i[1]); }},
    {OpKind::FrameOval, "frameOval", A::Rect, D::Frame, S::Oval, F::Pen,
     [](Canvas &c, const DrawOp &op) { c.frameOval(op.rect); }},
    {OpKind::PaintOval, "paintOval", A::Rect, D::Fill, S::Oval, F::Pen,
     [](Canvas &c, const DrawOp &op) { c.paintOval(op.rect); }},
    {OpKind::EraseOval, "eraseOval", A::Rect, D::Fill, S::Oval, F::Background,
     [](Canvas &c, const DrawOp &op) { c.eraseOval(op.rect); }},
    {OpKind::InvertOval, "invertOval", A::Rect, D::Fill, S::Oval, F::Invert,
     [](Canvas &c, const DrawOp &op) { c.invertOval(op.rect); }},
    {OpKind::FrameArc, "frameArc", A::RectInts2, D::Frame, S::Arc, F::Pen,
     [](Canvas &c, const DrawOp &op) { c.frameArc(op.rect, op.i[0], op.i[1]); }},
    {OpKind::PaintArc, "paintArc", A::RectInts2, D::Fill, S::Arc, F::Pen,
     [](Canvas &c, const DrawOp &op) { c.paintArc(op.rect, op.i[0], op.i[1]); }},
    {OpKind::EraseArc, "eraseArc", A::RectInts2, D::Fill, S::Arc, F::Background,
     [](Canvas &c, const DrawOp &op) { c.eraseArc(op.rect, op.i[0], op.i[1]); }},
    {OpKind::InvertArc, "invertArc", A::RectInts2, D::Fill, S::Arc, F::Invert,
     [](Canvas &c, const DrawOp &op) { c.invertArc(op.rect, op.i[0], op.i[1]); }},
    {OpKind::FramePoly, "framePoly", A::Points, D::Frame, S::Poly, F::Pen,
     [](Canvas &c, const DrawOp &op) { c.framePoly(op.points); }},
    {OpKind::PaintPoly, "paintPoly", A::Points, D::Fill, S::Poly, F::Pen,
     [](Canvas &c, const DrawOp &op) { c.paintPoly(op.points); }},
    {OpKind::ErasePoly, "erasePoly", A::Points, D::Fill, S::Poly, F::Background,
     [](Canvas &c, const DrawOp &op) { c.erasePoly(op.points); }},
    {OpKind::InvertPoly, "invertPoly", A::Points, D::Fill, S::Poly, F::Invert,
     [](Canvas &c, const DrawOp &op) { c.invertPoly(op.points); }},
    {OpKind::FrameRegion, "frameRegion", A::Region, D::Frame, S::Region, F::Pen,
     [](Canvas &c, const DrawOp &op) { c.frameRegion(regionOf(op)); }},
    {OpKind::PaintRegion, "paintRegion", A::Region, D::Fill, S::Region, F::Pen,
     [](Canvas &c, const DrawOp &op) { c.paintRegion(regionOf(op)); }},
    {OpKind::EraseRegion, "eraseRegion", A::Region, D::Fill, S::Region, F::Background,
     [](Canvas &c, const DrawOp &op) { c.eraseRegion(regionOf(op)); }},
    {OpKind::InvertRegion, "invertRegion", A::Region, D::Fill, S::Region, F::Invert,
     [](Canvas &c, const DrawOp &op) { c.invertRegion(regionOf(op)); }},
    // The pen position was recorded by the preceding calls; the text starts there.
    {OpKind::DrawText, "drawText", A::Text, D::PixelText, S::None, F::Pen,
     [](Canvas &c, const DrawOp &op) { c.drawText(op.text.c_str()); }},
    {OpKind::Save, "save", A::None, D::None, S::None, F::Pen,
     [](Canvas &c, const DrawOp &) { c.save(); }},
    {OpKind::Restore, "restore", A::None, D::None, S::None, F::Pen,
     [](Canvas &c, const DrawOp &) { c.restore(); }},
    {OpKind::Translate, "translate", A::Floats2, D::None, S::None, F::Pen,
     [](Canvas &c, const DrawOp &op) { c.translate(op.f[0], op.f[1]); }},
    {OpKind::Scale, "scale", A::Floats2, D::None, S::None, F::Pen,
     [](Canvas &c, const DrawOp &op) { c.scale(op.f[0], op.f[1]); }},
    {OpKind::Rotate, "rotate", A::Floats1, D::None, S::None, F::Pen,
     [](Canvas &c, const DrawOp &op) { c.rotate(op.f[0]); }},
    {OpKind::Concat, "concat", A::Floats6, D::None, S::None, F::Pen,
     [](Canvas &c, const DrawOp &op) { c.concat(Affine{op.f[0], op.f[1], op.f[2], op.f[3], op.f[4], op.f[5]}); }},
    {OpKind::LineWidth, "lineWidth", A::Floats1, D::None, S::None, F::Pen,
     [](Canvas &c, const DrawOp &op) { c.setLineWidth(op.f[0]); }},
    {OpKind::StrokeColor, "strokeColor", A::Floats4, D::None, S::None, F::Pen,
     [](Canvas &c, const DrawOp &op) { c.setStrokeColor(fcolorOf(op)); }},
    {OpKind::FillColor, "fillColor", A::Floats4, D::None, S::None, F::Pen,
     [](Canvas &c, const DrawOp &op) { c.setFillColor(fcolorOf(op)); }},
    {OpKind::PathFont, "pathFont", A::PathFont, D::None, S::None, F::Pen,
     [](Canvas &c, const DrawOp &op) {
         // Mirrors setPathFont: i0 is the font number, f0 the size, i1 the style. A change to the
         // slots there has to be made here as well.
         c.setPathFont(static_cast<int16_t>(op.i[0]), op.f[0], static_cast<uint8_t>(op.i[1]));
     }},
    {OpKind::LineDash, "lineDash", A::Dash, D::None, S::None, F::Pen,
     [](Canvas &c, const DrawOp &op) { c.setLineDash(std::vector<double>(op.values.begin(), op.values.end()), op.f[0]); }},
    {OpKind::ClipToRect, "clipToRect", A::Floats4, D::None, S::None, F::Pen,
     [](Canvas &c, const DrawOp &op) { c.clipToRect(op.f[0], op.f[1], op.f[2], op.f[3]); }},
    {OpKind::BeginPath, "beginPath", A::None, D::PathBegin, S::None, F::Pen,
     [](Canvas &c, const DrawOp &) { c.beginPath(); }},
    {OpKind::PathMoveTo, "pathMoveTo", A::Floats2, D::PathMove, S::None, F::Pen,
     [](Canvas &c, const DrawOp &op) { c.pathMoveTo(op.f[0], op.f[1]); }},
    {OpKind::PathLineTo, "pathLineTo", A::Floats2, D::PathLine, S::None, F::Pen,
     [](Canvas &c, const DrawOp &op) { c.pathLineTo(op.f[0], op.f[1]); }},
    {OpKind::PathCurveTo, "pathCurveTo", A::Floats6, D::PathCurve, S::None, F::Pen,
     [](Canvas &c, const DrawOp &op) { c.pathCurveTo(op.f[0], op.f[1], op.f[2], op.f[3], op.f[4], op.f[5]); }},
    {OpKind::ClosePath, "closePath", A::None, D::PathClose, S::None, F::Pen,
     [](Canvas &c, const DrawOp &) { c.closePath(); }},
    {OpKind::StrokePath, "strokePath", A::None, D::PathStroke, S::None, F::Pen,
     [](Canvas &c, const DrawOp &) { c.strokePath(); }},
    {OpKind::FillPath, "fillPath", A::None, D::PathFill, S::None, F::Pen,
     [](Canvas &c, const DrawOp &) { c.fillPath(); }},
    {OpKind::EoFillPath, "eoFillPath", A::None, D::PathEoFill, S::None, F::Pen,
     [](Canvas &c, const DrawOp &) { c.eoFillPath(); }},
    {OpKind::ShowText, "showText", A::TextAt, D::PathText, S::None, F::Pen,
     [](Canvas &c, const DrawOp &op) { c.showText(op.f[0], op.f[1], op.text.c_str()); }},
    {OpKind::DrawImage, "drawImage", A::Image, D::Image, S::None, F::Pen,
     [](Canvas &c, const DrawOp &op) { c.drawImage(op.image, op.f[0], op.f[1], op.f[2], op.f[3]); }},
};
// clang-format on

constexpr bool tableInKindOrder() {
    for (std::size_t k = 0; k < std::size(kOps); ++k)
        if (static_cast<std::size_t>(kOps[k].kind) != k) return false;
    // The loop alone would accept a table that stops short. DrawImage stands for the last kind, so
    // a kind added after it has to take its place here.
    return std::size(kOps) == static_cast<std::size_t>(OpKind::DrawImage) + 1;
}
static_assert(tableInKindOrder(), "one entry per OpKind, in its order");
} // namespace

// The index needs no search, as the assertion above ties each kind to its place in the table.
const OpInfo &opInfo(OpKind kind) {
    const auto k = static_cast<std::size_t>(kind);
    QRV_CHECK_MSG(k < std::size(kOps), "a kind of recorded call the table describes");
    return kOps[k];
}

// The table entry calls the public method again, so a replayed call goes through the same checks,
// state changes and submit as a direct one. A kind outside the table is skipped before opInfo
// would check it.
void Canvas::apply(const DrawOp &op) {
    if (static_cast<std::size_t>(op.kind) >= std::size(kOps)) return; // a kind no table entry has
    opInfo(op.kind).apply(*this, op);
}

namespace {
// A channel outside 0..65535 would be cut to 16 bits by rgbOf (65536 would become 0) and no longer
// match the op, so such a call takes the general way through foreColor.
bool isChannel(int32_t v) {
    return v >= 0 && v <= 0xFFFF;
}
} // namespace

void Canvas::apply(const std::vector<DrawOp> &ops) {
    // Pen moves, lines and colours are most of a picture. A recorded one that the canvas state
    // would make again unchanged (its coordinates and channels in range; a line starting at this
    // canvas's pen) is handed to the back end as it is, sparing a new call record for each.
    for (const DrawOp &op : ops) {
        // The op is passed on only if moveTo would build the same one: coordinates already in
        // range and the two unused slots at 0, as moveTo leaves them. The pen is set before
        // render, in the order moveTo uses.
        if (op.kind == OpKind::MoveTo && op.i[0] == clampCoord(op.i[0]) && op.i[1] == clampCoord(op.i[1]) &&
            op.i[2] == 0 && op.i[3] == 0) {
            s_->penH = op.i[0];
            s_->penV = op.i[1];
            render(op);
        } else if (op.kind == OpKind::ForeColor && isChannel(op.i[0]) && isChannel(op.i[1]) &&
                   isChannel(op.i[2]) && op.i[3] == 0) {
            // Keeps foreground() in step before render, as foreColor does. Background colours have
            // no such branch and go through the general call.
            s_->fore = rgbOf(op);
            render(op);
        } else if (op.kind == OpKind::LineTo && op.i[0] == clampCoord(op.i[0]) &&
                   op.i[1] == clampCoord(op.i[1]) && op.i[2] == s_->penH && op.i[3] == s_->penV) {
            // Here render comes before the pen moves, as in lineTo. The start has to match because
            // the op is not rebuilt: a line recorded from (0, 0) but replayed with the pen at (5,
            // 5) goes to the general call, which records (5, 5) as its start.
            render(op);
            s_->penH = op.i[0];
            s_->penV = op.i[1];
        } else {
            // Everything else, and any of the three kinds that failed its test, is made again
            // through the public method, which clamps the values and builds a new op.
            apply(op);
        }
    }
}

} // namespace platform
