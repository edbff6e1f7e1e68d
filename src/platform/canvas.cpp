// The canvas front end: the state of the pixel and path models, shared by every back end, and the
// replay of recorded calls. The display list is in canvas_displaylist.cpp, the raster and PDF
// back ends in canvas_painter.cpp.
#include "platform/canvas.h"

#include "platform/palette.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace platform {

namespace {
constexpr int kCoordMin = -32768; // pixel coordinates are 16-bit
constexpr int kCoordMax = 32767;
int clampCoord(int x) {
    return std::clamp(x, kCoordMin, kCoordMax);
}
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
    std::vector<double> dash;
    double dashPhase = 0.0;
    std::vector<std::vector<double>> clip; // device quadrilaterals
};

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

struct Canvas::State {
    Rect port{0, 0, 0, 0};
    int penH = 0, penV = 0;
    int penW = 1, penHt = 1;
    PenMode mode = PenMode::Copy;
    RGBColor fore{0, 0, 0};
    RGBColor back{0xFFFF, 0xFFFF, 0xFFFF};
    FontSpec font;
    bool clipping = false;
    Region clip;
    PathState path;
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

Canvas::Canvas() : s_(std::make_unique<State>()) {
    liveCanvases().insert(this);
}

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
Canvas *theCurrentCanvas = nullptr;
NullCanvas &nullCanvas() {
    static NullCanvas canvas;
    return canvas;
}
} // namespace

Canvas &currentCanvas() {
    return theCurrentCanvas != nullptr ? *theCurrentCanvas : nullCanvas();
}

Canvas *setCurrentCanvas(Canvas *canvas) {
    Canvas *previous = theCurrentCanvas;
    const bool usable = canvas != nullptr && canvas != &nullCanvas() && liveCanvases().count(canvas) != 0;
    theCurrentCanvas = usable ? canvas : nullptr;
    return previous;
}

Canvas::~Canvas() {
    if (theCurrentCanvas == this) theCurrentCanvas = nullptr;
    liveCanvases().erase(this);
}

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
void Canvas::move(int dh, int dv) {
    moveTo(clampCoord((long long)s_->penH + dh), clampCoord((long long)s_->penV + dv));
}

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
void Canvas::setFont(const FontSpec &face) {
    textFont(face.font);
    textSize(face.size);
    textFace(face.style);
}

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
    if (utf8 == nullptr || *utf8 == '\0') return;
    DrawOp op{OpKind::DrawText};
    op.i[0] = s_->penH;
    op.i[1] = s_->penV;
    op.text = utf8;
    submit(std::move(op));
    s_->penH = clampCoord((long long)s_->penH + platform::textWidth(s_->font, utf8));
}

int Canvas::textWidth(const char *utf8) const {
    return platform::textWidth(s_->font, utf8);
}

// ---- path model ----

void Canvas::save() {
    s_->saved.push_back(s_->path);
    submit(DrawOp{OpKind::Save});
}
void Canvas::restore() {
    if (s_->saved.empty()) return;
    s_->path = s_->saved.back();
    s_->saved.pop_back();
    submit(DrawOp{OpKind::Restore});
}

namespace {
DrawOp floatOp(OpKind k, std::initializer_list<double> values) {
    DrawOp op{k};
    int n = 0;
    for (double v : values)
        op.f[n++] = static_cast<float>(v);
    return op;
}
} // namespace

void Canvas::translate(double x, double y) {
    s_->path.ctm = multiply(Affine{1, 0, 0, 1, x, y}, s_->path.ctm);
    submit(floatOp(OpKind::Translate, {x, y}));
}
void Canvas::scale(double sx, double sy) {
    s_->path.ctm = multiply(Affine{sx, 0, 0, sy, 0, 0}, s_->path.ctm);
    submit(floatOp(OpKind::Scale, {sx, sy}));
}
void Canvas::rotate(double radians) {
    const double c = std::cos(radians), s = std::sin(radians);
    s_->path.ctm = multiply(Affine{c, s, -s, c, 0, 0}, s_->path.ctm);
    submit(floatOp(OpKind::Rotate, {radians}));
}
void Canvas::concat(const Affine &m) {
    s_->path.ctm = multiply(m, s_->path.ctm);
    submit(floatOp(OpKind::Concat, {m.a, m.b, m.c, m.d, m.tx, m.ty}));
}
void Canvas::setLineWidth(double width) {
    s_->path.lineWidth = std::max(0.0, width);
    submit(floatOp(OpKind::LineWidth, {s_->path.lineWidth}));
}
void Canvas::setLineDash(const std::vector<double> &lengths, double phase) {
    bool any = false;
    for (double l : lengths)
        any = any || l > 0;
    DrawOp op = floatOp(OpKind::LineDash, {phase});
    if (any) {
        for (double l : lengths)
            op.values.push_back(static_cast<float>(std::max(0.0, l)));
        // The recorded (float) lengths are the state, so that a replay gives the same state.
        s_->path.dash.assign(op.values.begin(), op.values.end());
        s_->path.dashPhase = op.f[0];
    } else {
        s_->path.dash.clear();
        s_->path.dashPhase = 0.0;
    }
    submit(std::move(op));
}
void Canvas::clipToRect(double x, double y, double width, double height) {
    DrawOp op = floatOp(OpKind::ClipToRect, {x, y, width, height});
    const double corners[4][2] = {{op.f[0], op.f[1]},
                                  {op.f[0] + op.f[2], op.f[1]},
                                  {op.f[0] + op.f[2], op.f[1] + op.f[3]},
                                  {op.f[0], op.f[1] + op.f[3]}};
    std::vector<double> quad;
    const Affine &m = s_->path.ctm;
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
void Canvas::setPathFont(int16_t font, double size, uint8_t style) {
    s_->path.font = font;
    s_->path.size = size;
    s_->path.style = style;
    DrawOp op = floatOp(OpKind::PathFont, {size});
    op.i[0] = font;
    op.i[1] = style;
    submit(std::move(op));
}
void Canvas::beginPath() {
    submit(DrawOp{OpKind::BeginPath});
}
void Canvas::pathMoveTo(double x, double y) {
    submit(floatOp(OpKind::PathMoveTo, {x, y}));
}
void Canvas::pathLineTo(double x, double y) {
    submit(floatOp(OpKind::PathLineTo, {x, y}));
}
void Canvas::pathCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
    submit(floatOp(OpKind::PathCurveTo, {c1x, c1y, c2x, c2y, x, y}));
}
void Canvas::closePath() {
    submit(DrawOp{OpKind::ClosePath});
}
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
void Canvas::showText(double x, double y, const char *utf8) {
    if (utf8 == nullptr || *utf8 == '\0') return;
    DrawOp op = floatOp(OpKind::ShowText, {x, y});
    op.text = utf8;
    submit(std::move(op));
}

void Canvas::drawImage(std::shared_ptr<const ImagePixels> image, double x, double y, double width,
                       double height) {
    DrawOp op = floatOp(OpKind::DrawImage, {x, y, width, height});
    op.image = std::move(image);
    submit(std::move(op));
}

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

// ---- replay ----

void Canvas::apply(const DrawOp &op) {
    auto rgb = [&] {
        return RGBColor{static_cast<uint16_t>(op.i[0]), static_cast<uint16_t>(op.i[1]),
                        static_cast<uint16_t>(op.i[2])};
    };
    auto fcolor = [&] { return FColor{op.f[0], op.f[1], op.f[2], op.f[3]}; };
    const Region empty;
    const Region &rgn = op.region ? *op.region : empty;
    switch (op.kind) {
    case OpKind::PenSize:
        penSize(op.i[0], op.i[1]);
        break;
    case OpKind::PenMode:
        penMode(static_cast<PenMode>(std::clamp(op.i[0], 0, 3)));
        break;
    case OpKind::ForeColor:
        foreColor(rgb());
        break;
    case OpKind::BackColor:
        backColor(rgb());
        break;
    case OpKind::TextFont:
        textFont(static_cast<int16_t>(op.i[0]));
        break;
    case OpKind::TextSize:
        textSize(static_cast<int16_t>(op.i[0]));
        break;
    case OpKind::TextFace:
        textFace(static_cast<uint8_t>(op.i[0]));
        break;
    case OpKind::ClipRect:
        clipRect(op.rect);
        break;
    case OpKind::ClipRegion:
        clipRegion(rgn);
        break;
    case OpKind::NoClip:
        noClip();
        break;
    case OpKind::MoveTo:
        moveTo(op.i[0], op.i[1]);
        break;
    case OpKind::LineTo:
        lineTo(op.i[0], op.i[1]);
        break;
    case OpKind::FrameRect:
        frameRect(op.rect);
        break;
    case OpKind::PaintRect:
        paintRect(op.rect);
        break;
    case OpKind::EraseRect:
        eraseRect(op.rect);
        break;
    case OpKind::InvertRect:
        invertRect(op.rect);
        break;
    case OpKind::InvertRoundRect:
        invertRoundRect(op.rect, op.i[0], op.i[1]);
        break;
    case OpKind::InvertOval:
        invertOval(op.rect);
        break;
    case OpKind::InvertArc:
        invertArc(op.rect, op.i[0], op.i[1]);
        break;
    case OpKind::InvertPoly:
        invertPoly(op.points);
        break;
    case OpKind::InvertRegion:
        invertRegion(rgn);
        break;
    case OpKind::FrameRoundRect:
        frameRoundRect(op.rect, op.i[0], op.i[1]);
        break;
    case OpKind::PaintRoundRect:
        paintRoundRect(op.rect, op.i[0], op.i[1]);
        break;
    case OpKind::EraseRoundRect:
        eraseRoundRect(op.rect, op.i[0], op.i[1]);
        break;
    case OpKind::FrameOval:
        frameOval(op.rect);
        break;
    case OpKind::PaintOval:
        paintOval(op.rect);
        break;
    case OpKind::EraseOval:
        eraseOval(op.rect);
        break;
    case OpKind::FrameArc:
        frameArc(op.rect, op.i[0], op.i[1]);
        break;
    case OpKind::PaintArc:
        paintArc(op.rect, op.i[0], op.i[1]);
        break;
    case OpKind::EraseArc:
        eraseArc(op.rect, op.i[0], op.i[1]);
        break;
    case OpKind::FramePoly:
        framePoly(op.points);
        break;
    case OpKind::PaintPoly:
        paintPoly(op.points);
        break;
    case OpKind::ErasePoly:
        erasePoly(op.points);
        break;
    case OpKind::FrameRegion:
        frameRegion(rgn);
        break;
    case OpKind::PaintRegion:
        paintRegion(rgn);
        break;
    case OpKind::EraseRegion:
        eraseRegion(rgn);
        break;
    case OpKind::DrawText:
        // The pen position was recorded by the preceding calls; the text starts there.
        drawText(op.text.c_str());
        break;
    case OpKind::Save:
        save();
        break;
    case OpKind::Restore:
        restore();
        break;
    case OpKind::Translate:
        translate(op.f[0], op.f[1]);
        break;
    case OpKind::Scale:
        scale(op.f[0], op.f[1]);
        break;
    case OpKind::Rotate:
        rotate(op.f[0]);
        break;
    case OpKind::Concat:
        concat(Affine{op.f[0], op.f[1], op.f[2], op.f[3], op.f[4], op.f[5]});
        break;
    case OpKind::LineWidth:
        setLineWidth(op.f[0]);
        break;
    case OpKind::StrokeColor:
        setStrokeColor(fcolor());
        break;
    case OpKind::FillColor:
        setFillColor(fcolor());
        break;
    case OpKind::PathFont:
        setPathFont(static_cast<int16_t>(op.i[0]), op.f[0], static_cast<uint8_t>(op.i[1]));
        break;
    case OpKind::BeginPath:
        beginPath();
        break;
    case OpKind::PathMoveTo:
        pathMoveTo(op.f[0], op.f[1]);
        break;
    case OpKind::PathLineTo:
        pathLineTo(op.f[0], op.f[1]);
        break;
    case OpKind::PathCurveTo:
        pathCurveTo(op.f[0], op.f[1], op.f[2], op.f[3], op.f[4], op.f[5]);
        break;
    case OpKind::ClosePath:
        closePath();
        break;
    case OpKind::StrokePath:
        strokePath();
        break;
    case OpKind::FillPath:
        fillPath();
        break;
    case OpKind::EoFillPath:
        eoFillPath();
        break;
    case OpKind::ShowText:
        showText(op.f[0], op.f[1], op.text.c_str());
        break;
    case OpKind::DrawImage:
        drawImage(op.image, op.f[0], op.f[1], op.f[2], op.f[3]);
        break;
    case OpKind::LineDash:
        setLineDash(std::vector<double>(op.values.begin(), op.values.end()), op.f[0]);
        break;
    case OpKind::ClipToRect:
        clipToRect(op.f[0], op.f[1], op.f[2], op.f[3]);
        break;
    }
}

} // namespace platform
