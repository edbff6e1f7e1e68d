// The raster (QImage) and PDF (QPdfWriter) back ends of the canvas. Both draw through one
// QPainter renderer: the pixel model without anti-aliasing and without the path transform, the
// path model with the transform and (on the raster back end) anti-aliasing.
#include "platform/canvas.h"
#include "platform/canvas_qt.h"

#include "platform/canvas_ops.h"
#include "platform/polygonruns.h"
#include "platform/savefile.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPolygonF>
#include <QRegion>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace platform {

// Defined by the region and font modules of this layer.
const QRegion &qRegionOf(const Region &r);
QFont qFontFor(int16_t font, double size, uint8_t style);
double letterSpacingFor(uint8_t style);

namespace {
constexpr double kPointsPerInch = 72.0;
constexpr double kDotsPerMetreAt72Dpi = kPointsPerInch / 0.0254;
constexpr int kMaxImageSide = 32767; // pixel coordinates are 16-bit

QColor toQColor(const RGBColor &c) {
    return QColor::fromRgba64(c.red, c.green, c.blue, 0xFFFF);
}
QColor toQColor(const FColor &c) {
    return QColor::fromRgbF(std::clamp(c.r, 0.f, 1.f), std::clamp(c.g, 0.f, 1.f), std::clamp(c.b, 0.f, 1.f),
                            std::clamp(c.a, 0.f, 1.f));
}
QTransform toQTransform(const Affine &m) {
    return QTransform(m.a, m.b, m.c, m.d, m.tx, m.ty);
}
QRectF toQRectF(const Rect &r) {
    return QRectF(r.left, r.top, r.right - r.left, r.bottom - r.top);
}
bool isEmpty(const Rect &r) {
    return r.right <= r.left || r.bottom <= r.top;
}

// Convex hull of a few points (Andrew's monotone chain), counter-clockwise.
QPolygonF convexHull(std::vector<QPointF> p) {
    std::sort(p.begin(), p.end(), [](const QPointF &a, const QPointF &b) {
        return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y());
    });
    auto cross = [](const QPointF &o, const QPointF &a, const QPointF &b) {
        return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
    };
    std::vector<QPointF> h(2 * p.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0)
            --k;
        h[k++] = p[i];
    }
    for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0)
            --k;
        h[k++] = p[i - 1];
    }
    h.resize(k > 0 ? k - 1 : 0);
    return QPolygonF(QList<QPointF>(h.begin(), h.end()));
}

// The area the pen rectangle sweeps from (h0, v0) to (h1, v1): the hull of its two end positions.
QPolygonF penStroke(int h0, int v0, int h1, int v1, int pw, int ph) {
    return convexHull({QPointF(h0, v0), QPointF(h0 + pw, v0), QPointF(h0, v0 + ph), QPointF(h0 + pw, v0 + ph),
                       QPointF(h1, v1), QPointF(h1 + pw, v1), QPointF(h1, v1 + ph),
                       QPointF(h1 + pw, v1 + ph)});
}

// The pixels a pen of pw x ph pixels covers on its way from (h0, v0) to (h1, v1): the pen's
// top-left corner visits the pixels of the Bresenham line, and the pen rectangles at consecutive
// visits in one row (or, for steep lines, one column) are merged into one rectangle, given to
// `run` as (left, top, right, bottom). The line is walked from the same end whatever the order of
// the ends, so that a line drawn back over itself covers the same pixels.
template <class Run> void forEachPenRun(int h0, int v0, int h1, int v1, int pw, int ph, Run run) {
    if (h1 < h0 || (h1 == h0 && v1 < v0)) {
        std::swap(h0, h1);
        std::swap(v0, v1);
    }
    const int dx = h1 - h0, dy = std::abs(v1 - v0), sy = v1 >= v0 ? 1 : -1;
    if (dx >= dy) {
        int err = 2 * dy - dx, v = v0, start = h0;
        for (int h = h0; h <= h1; ++h) {
            if (h == h1) {
                run(start, v, h + pw, v + ph);
            } else if (err > 0) {
                run(start, v, h + pw, v + ph);
                v += sy;
                err -= 2 * dx;
                start = h + 1;
            }
            err += 2 * dy;
        }
    } else {
        int err = 2 * dx - dy, h = h0, start = v0;
        for (int k = 0, v = v0; k <= dy; ++k, v += sy) {
            if (k == dy) {
                run(h, std::min(start, v), h + pw, std::max(start, v) + ph);
            } else if (err > 0) {
                run(h, std::min(start, v), h + pw, std::max(start, v) + ph);
                ++h;
                err -= 2 * dy;
                start = v + sy;
            }
            err += 2 * dx;
        }
    }
}

// Number of pending pixel runs above which they are merged before more are added.
constexpr std::size_t kSpanMergeThreshold = 1u << 20;

// A horizontal run of pixels [x0, x1) in row y.
struct Span {
    int y, x0, x1;
};

void addRectSpans(std::vector<Span> &spans, int left, int top, int right, int bottom) {
    if (right <= left) return;
    for (int y = top; y < bottom; ++y)
        spans.push_back(Span{y, left, right});
}

void addRegionSpans(std::vector<Span> &spans, const QRegion &r) {
    for (const QRect &q : r)
        addRectSpans(spans, q.left(), q.top(), q.left() + q.width(), q.top() + q.height());
}

// Sorts the spans and merges those that overlap or touch, so that every pixel is in one span.
void mergeSpans(std::vector<Span> &spans) {
    std::sort(spans.begin(), spans.end(),
              [](const Span &a, const Span &b) { return a.y < b.y || (a.y == b.y && a.x0 < b.x0); });
    std::size_t out = 0;
    for (std::size_t k = 0; k < spans.size(); ++k) {
        if (out > 0 && spans[out - 1].y == spans[k].y && spans[k].x0 <= spans[out - 1].x1) {
            spans[out - 1].x1 = std::max(spans[out - 1].x1, spans[k].x1);
        } else {
            spans[out++] = spans[k];
        }
    }
    spans.resize(out);
}

// A region shrunk by w pixels at the left and right and h at the top and bottom.
QRegion erode(const QRegion &r, int w, int h) {
    // A pen as wide as the region leaves nothing inside (and the loops below stay short).
    const QRect b = r.boundingRect();
    if (2 * w >= b.width() || 2 * h >= b.height()) return QRegion();
    QRegion across = r;
    for (int k = 1; k <= w; ++k)
        across = across.intersected(r.translated(k, 0)).intersected(r.translated(-k, 0));
    QRegion out = across;
    for (int k = 1; k <= h; ++k)
        out = out.intersected(across.translated(0, k)).intersected(across.translated(0, -k));
    return out;
}

QRectF insetRect(const Rect &r, int dh, int dv) {
    return QRectF(r.left + dh, r.top + dv, (r.right - r.left) - 2 * dh, (r.bottom - r.top) - 2 * dv);
}

// Pie of the oval in `box`; angles clockwise from 12 o'clock in degrees.
QPainterPath pie(const QRectF &box, int start, int arc) {
    QPainterPath p;
    if (box.isEmpty()) return p;
    if (std::abs(arc) >= 360) {
        p.addEllipse(box);
        return p;
    }
    p.moveTo(box.center());
    // Qt counts anticlockwise from 3 o'clock, in the oval's parameter angle (which is the angle
    // measured as if the box were square).
    p.arcTo(box, 90.0 - start, -static_cast<double>(arc));
    p.closeSubpath();
    return p;
}

// Text with its baseline starting at `at`; with letter spacing the characters are placed one by
// one, each after the previous one's advance plus the spacing.
void drawSpacedText(QPainter &p, QPointF at, const QString &text, double spacing) {
    // Glyphs larger than this on the device are filled as outlines: the glyph cache of the font
    // engine faults on glyphs of huge device sizes.
    constexpr double kMaxCachedGlyphPixels = 1024.0;
    const QTransform &t = p.worldTransform();
    const double deviceSize =
        p.font().pointSizeF() * std::max(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()));
    if (!(deviceSize <= kMaxCachedGlyphPixels)) {
        QPainterPath outline;
        if (spacing == 0.0) {
            outline.addText(at, p.font(), text);
        } else {
            const QFontMetricsF fm(p.font(), p.device());
            for (qsizetype k = 0; k < text.size();) {
                const qsizetype n = (text[k].isHighSurrogate() && k + 1 < text.size()) ? 2 : 1;
                const QString character = text.mid(k, n);
                outline.addText(at, p.font(), character);
                at.rx() += fm.horizontalAdvance(character) + spacing;
                k += n;
            }
        }
        p.fillPath(outline, p.pen().color());
        return;
    }
    if (spacing == 0.0) {
        p.drawText(at, text);
        return;
    }
    const QFontMetricsF fm(p.font(), p.device());
    for (qsizetype k = 0; k < text.size();) {
        const qsizetype n = (text[k].isHighSurrogate() && k + 1 < text.size()) ? 2 : 1;
        const QString character = text.mid(k, n);
        p.drawText(at, character);
        at.rx() += fm.horizontalAdvance(character) + spacing;
        k += n;
    }
}

// The pixel-model shape of a call as a path, filled (frame calls have their own outline).
QPainterPath shapePath(OpShape shape, const DrawOp &op) {
    QPainterPath path;
    const Rect &r = op.rect;
    switch (shape) {
    case OpShape::Rect:
        if (!isEmpty(r)) path.addRect(toQRectF(r));
        break;
    case OpShape::RoundRect:
        if (!isEmpty(r)) path.addRoundedRect(toQRectF(r), op.i[0] / 2.0, op.i[1] / 2.0);
        break;
    case OpShape::Oval:
        if (!isEmpty(r)) path.addEllipse(toQRectF(r));
        break;
    case OpShape::Arc:
        if (!isEmpty(r)) path = pie(toQRectF(r), op.i[0], op.i[1]);
        break;
    case OpShape::Poly: {
        if (op.points.size() < 3) break;
        QPolygonF poly;
        for (const Point &pt : op.points)
            poly << QPointF(pt.h, pt.v);
        path.setFillRule(Qt::OddEvenFill);
        path.addPolygon(poly);
        path.closeSubpath();
        break;
    }
    case OpShape::Region:
        if (op.region) path.addRegion(qRegionOf(*op.region));
        break;
    case OpShape::None:
        break;
    }
    return path;
}
} // namespace

// One QPainter renderer shared by both back ends.
class PainterRenderer {
public:
    PainterRenderer(QPainter &painter, bool vector) : p_(painter), vector_(vector) {}
    // Lines, rectangles, polygons and regions of the pixel model are then written straight into
    // the image's pixels (an RGB32 image), which is many times faster than filling paths.
    // Called again whenever the painter begins anew: pixels are written through the address
    // taken here, and a reader may have shared the image since (the call detaches it).
    // The runs are found in the canvas's pixels (logical width x height); with a device scale other
    // than 1 each logical pixel is written as the block of image pixels it covers.
    void setDirectImage(QImage *image, int width, int height, double scale) {
        image_ = image;
        bits_ = image->bits();
        bytesPerLine_ = image->bytesPerLine();
        width_ = width;
        height_ = height;
        scale_ = scale;
        scaled_ = scale != 1.0;
    }
    void setAntialiasing(bool on) { antialias_ = on; }
    void render(const Canvas &c, const DrawOp &op);

private:
    void pixelSetup(const Canvas &c, OpFill fill, bool &skip);
    void fillPixels(const Canvas &c, const QPainterPath &path, OpFill fill);
    QPainterPath frameShape(const Canvas &c, const DrawOp &op) const;
    // A pen line: Bresenham pixels on the raster, the swept pen outline on a vector page.
    void addLine(QPainterPath &path, int h0, int v0, int h1, int v1, int pw, int ph) const {
        if (vector_) {
            path.addPolygon(penStroke(h0, v0, h1, v1, pw, ph));
            path.closeSubpath();
        } else {
            forEachPenRun(h0, v0, h1, v1, pw, ph,
                          [&](int l, int t, int r, int b) { path.addRect(l, t, r - l, b - t); });
        }
    }
    void pathSetup(const Canvas &c);
    bool renderSpans(const Canvas &c, const DrawOp &op);
    void writeSpans(const Canvas &c, std::vector<Span> &spans, OpFill fill, bool overlapping);
    // How the pixels of the next span are written: colour and mode from the canvas.
    struct PixelWrite {
        QRgb colour = 0;
        bool invert = false, darken = false;
    };
    PixelWrite pixelWrite(const Canvas &c, OpFill fill);
    // The pixel clip as row-banded rectangles, taken from the canvas when the clip has changed;
    // false when the clip leaves nothing to draw.
    bool clipRects(const Canvas &c);
    // One run of pixels [x0, x1) in row y, cut to the image and the clip.
    void writeRun(const PixelWrite &w, int y, int x0, int x1);
    // A line of the 1 x 1 pen: its runs are written as they are found (they never overlap).
    void thinLine(const Canvas &c, int h0, int v0, int h1, int v1);
    // Writes the logical run [x0, x1) of row y (inside the image) to the image's pixels.
    void writeDevice(const PixelWrite &w, int y, int x0, int x1);
    // The image pixel where logical column x (row y) begins; the image's width (height) at most.
    int deviceX(int x) const { return std::min(static_cast<int>(std::floor(x * scale_)), image_->width()); }
    int deviceY(int y) const { return std::min(static_cast<int>(std::floor(y * scale_)), image_->height()); }
    QImage *image_ = nullptr;
    int width_ = 0, height_ = 0; // the canvas in logical pixels
    double scale_ = 1.0;         // image pixels per logical pixel
    bool scaled_ = false;
    uchar *bits_ = nullptr; // the image's pixels and its row length
    qsizetype bytesPerLine_ = 0;
    std::vector<Span> spans_;    // kept between calls: no allocation per call
    std::vector<QRect> clip_;    // the pixel clip's rectangles, empty when nothing clips
    QRect clipBounds_;           // their bounds (the image when nothing clips)
    bool clipStale_ = true;      // the canvas's clip changed since clip_ was taken
    RGBColor colourOf_{1, 2, 3}; // the last colour converted, and its pixel value
    QRgb colourPixel_ = 0;

    QPainter &p_;
    bool vector_;
    bool antialias_ = true;
    QPainterPath path_; // current path of the path model, in device pixels
};

void PainterRenderer::pixelSetup(const Canvas &c, OpFill fill, bool &skip) {
    skip = false;
    p_.setTransform(QTransform());
    p_.setRenderHint(QPainter::Antialiasing, false);
    if (c.clipping())
        p_.setClipRegion(qRegionOf(c.clip()));
    else
        p_.setClipping(false);
    p_.setPen(Qt::NoPen);
    const PenMode mode = fill == OpFill::Background ? PenMode::Copy : c.mode();
    const bool inverts = fill == OpFill::Invert || mode == PenMode::Xor;
    if (vector_) {
        // Inverting is screen feedback meant to be undone by drawing again; a vector page
        // cannot invert what lies below it, so it leaves such drawing out.
        p_.setCompositionMode(QPainter::CompositionMode_SourceOver);
        skip = inverts;
        return;
    }
    if (inverts) {
        // Exclusive or with white inverts every channel; drawing twice gives the pixels back.
        p_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    } else if (mode == PenMode::Min) {
        p_.setCompositionMode(QPainter::CompositionMode_Darken);
    } else {
        p_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
}

void PainterRenderer::fillPixels(const Canvas &c, const QPainterPath &path, OpFill fill) {
    bool skip;
    pixelSetup(c, fill, skip);
    if (skip || path.isEmpty()) return;
    QColor colour;
    if (fill == OpFill::Invert || (fill == OpFill::Pen && c.mode() == PenMode::Xor))
        colour = QColor(255, 255, 255);
    else if (fill == OpFill::Background)
        colour = toQColor(c.background());
    else
        colour = toQColor(c.foreground());
    p_.fillPath(path, colour);
}

// The pixels a frame call draws with the pen, as one path (so that an inverting pen touches
// each pixel once).
QPainterPath PainterRenderer::frameShape(const Canvas &c, const DrawOp &op) const {
    const int pw = c.penWidth(), ph = c.penHeight();
    QPainterPath out;
    out.setFillRule(Qt::OddEvenFill);
    if (pw <= 0 || ph <= 0) return out;
    const Rect &r = op.rect;
    const bool thick = 2 * pw >= r.right - r.left || 2 * ph >= r.bottom - r.top; // no hole left
    switch (opInfo(op.kind).shape) {
    case OpShape::Rect:
        if (isEmpty(r)) break;
        out.addRect(toQRectF(r));
        if (!thick) out.addRect(insetRect(r, pw, ph));
        break;
    case OpShape::Oval:
        if (isEmpty(r)) break;
        out.addEllipse(toQRectF(r));
        if (!thick) out.addEllipse(insetRect(r, pw, ph));
        break;
    case OpShape::RoundRect:
        if (isEmpty(r)) break;
        out.addRoundedRect(toQRectF(r), op.i[0] / 2.0, op.i[1] / 2.0);
        if (!thick)
            out.addRoundedRect(insetRect(r, pw, ph), std::max(0.0, op.i[0] / 2.0 - pw),
                               std::max(0.0, op.i[1] / 2.0 - ph));
        break;
    case OpShape::Arc: {
        if (isEmpty(r)) break;
        QPainterPath wedge = pie(toQRectF(r), op.i[0], op.i[1]);
        if (thick) return wedge;
        QPainterPath inner;
        inner.addEllipse(insetRect(r, pw, ph));
        return wedge.subtracted(inner);
    }
    case OpShape::Poly: {
        // Winding fill of same-direction pieces: where strokes overlap, a pixel is still drawn once.
        out.setFillRule(Qt::WindingFill);
        for (std::size_t k = 0; k + 1 < op.points.size(); ++k) {
            const Point &a = op.points[k];
            const Point &b = op.points[k + 1];
            addLine(out, a.h, a.v, b.h, b.v, pw, ph);
        }
        if (op.points.size() == 1) out.addRect(op.points[0].h, op.points[0].v, pw, ph);
        return out;
    }
    case OpShape::Region: {
        const QRegion &rg = qRegionOf(*op.region);
        const QRegion band = rg.subtracted(erode(rg, pw, ph));
        out.addRegion(band);
        break;
    }
    case OpShape::None:
        break;
    }
    return out;
}

void PainterRenderer::pathSetup(const Canvas &c) {
    p_.setTransform(QTransform());
    const auto &quads = c.pathClip();
    if (quads.empty()) {
        if (c.clipping())
            p_.setClipRegion(qRegionOf(c.clip()));
        else
            p_.setClipping(false);
    } else {
        // One device-space clip: the pixel clip (when set) and every clip rectangle.
        QPainterPath clip;
        bool first = true;
        if (c.clipping()) {
            clip.addRegion(qRegionOf(c.clip()));
            first = false;
        }
        for (const std::vector<double> &q : quads) {
            QPainterPath quad;
            quad.addPolygon(QPolygonF(
                {QPointF(q[0], q[1]), QPointF(q[2], q[3]), QPointF(q[4], q[5]), QPointF(q[6], q[7])}));
            quad.closeSubpath();
            clip = first ? quad : clip.intersected(quad);
            first = false;
        }
        p_.setClipPath(clip, Qt::ReplaceClip);
    }
    p_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p_.setRenderHint(QPainter::Antialiasing, antialias_);
    p_.setRenderHint(QPainter::TextAntialiasing, antialias_);
    p_.setTransform(toQTransform(c.transform()));
}

// The spans of the pixel-model calls that cover whole pixels by runs; false for other calls.
bool PainterRenderer::renderSpans(const Canvas &c, const DrawOp &op) {
    std::vector<Span> &spans = spans_;
    spans.clear();
    const int pw = c.penWidth(), ph = c.penHeight();
    const bool pen = pw > 0 && ph > 0;
    const Rect &r = op.rect;
    // Runs are cut to the image, and merged as they pile up, so that a huge pen on a long line
    // (up to 32767 x 32767 pixels) costs time but never unbounded memory.
    const int width = width_, height = height_;
    auto addRun = [&](int left, int top, int right, int bottom) {
        addRectSpans(spans, std::max(left, 0), std::max(top, 0), std::min(right, width),
                     std::min(bottom, height));
        if (spans.size() > kSpanMergeThreshold) mergeSpans(spans);
    };
    const OpInfo &info = opInfo(op.kind);
    const OpFill fill = info.draw == OpDraw::Fill ? info.fill : OpFill::Pen;
    if (info.draw == OpDraw::PenLine) {
        if (!pen) return true;
        if (pw == 1 && ph == 1) {
            thinLine(c, op.i[2], op.i[3], op.i[0], op.i[1]);
            return true;
        }
        forEachPenRun(op.i[2], op.i[3], op.i[0], op.i[1], pw, ph, addRun);
    } else if (info.draw == OpDraw::Frame && info.shape == OpShape::Poly) {
        if (!pen) return true;
        for (std::size_t k = 0; k + 1 < op.points.size(); ++k) {
            const Point &a = op.points[k];
            const Point &b = op.points[k + 1];
            forEachPenRun(a.h, a.v, b.h, b.v, pw, ph, addRun);
        }
        if (op.points.size() == 1)
            addRun(op.points[0].h, op.points[0].v, op.points[0].h + pw, op.points[0].v + ph);
    } else if (info.draw == OpDraw::Frame && info.shape == OpShape::Rect) {
        if (!pen || isEmpty(r)) return true;
        if (2 * pw >= r.right - r.left || 2 * ph >= r.bottom - r.top) {
            addRun(r.left, r.top, r.right, r.bottom);
        } else {
            addRun(r.left, r.top, r.right, r.top + ph);
            addRun(r.left, r.bottom - ph, r.right, r.bottom);
            addRun(r.left, r.top + ph, r.left + pw, r.bottom - ph);
            addRun(r.right - pw, r.top + ph, r.right, r.bottom - ph);
        }
    } else if (info.draw == OpDraw::Frame && info.shape == OpShape::Region) {
        if (!pen || !op.region) return true;
        const QRegion &rg = qRegionOf(*op.region);
        addRegionSpans(spans, rg.subtracted(erode(rg, pw, ph)).intersected(QRect(0, 0, width, height)));
    } else if (info.draw == OpDraw::Fill && info.shape == OpShape::Rect) {
        if (isEmpty(r)) return true;
        addRun(r.left, r.top, r.right, r.bottom);
    } else if (info.draw == OpDraw::Fill && info.shape == OpShape::Poly) {
        // The same pixels as the polygon's region, so that what is drawn is what is hit; its runs
        // are disjoint already.
        ForEachPolygonRun(op.points.data(), op.points.size(), [&](int v, int first, int end) {
            if (v >= 0 && v < height) addRectSpans(spans, std::max(first, 0), v, std::min(end, width), v + 1);
        });
        writeSpans(c, spans, fill, false);
        return true;
    } else if (info.draw == OpDraw::Fill && info.shape == OpShape::Region) {
        if (!op.region) return true;
        addRegionSpans(spans, qRegionOf(*op.region).intersected(QRect(0, 0, width, height)));
    } else {
        return false; // curved shapes, text and the path model go through QPainter
    }
    // A 1 x 1 pen line has one run per row (or one pixel per row): nothing overlaps.
    writeSpans(c, spans, fill, !(info.draw == OpDraw::PenLine && pw == 1 && ph == 1));
    return true;
}

PainterRenderer::PixelWrite PainterRenderer::pixelWrite(const Canvas &c, OpFill fill) {
    const PenMode mode = fill == OpFill::Background ? PenMode::Copy : c.mode();
    PixelWrite w;
    w.invert = fill == OpFill::Invert || (fill == OpFill::Pen && mode == PenMode::Xor);
    w.darken = !w.invert && mode == PenMode::Min;
    const RGBColor &rgb = fill == OpFill::Background ? c.background() : c.foreground();
    if (rgb.red != colourOf_.red || rgb.green != colourOf_.green || rgb.blue != colourOf_.blue) {
        colourOf_ = rgb;
        colourPixel_ = toQColor(rgb).rgb() | 0xFF000000u;
    }
    w.colour = colourPixel_;
    return w;
}

bool PainterRenderer::clipRects(const Canvas &c) {
    if (clipStale_) {
        clipStale_ = false;
        const QRect all(0, 0, width_, height_);
        clip_.clear();
        clipBounds_ = all;
        if (c.clipping()) {
            const QRegion &rg = qRegionOf(c.clip());
            clip_.assign(rg.begin(), rg.end());
            clipBounds_ = rg.boundingRect().intersected(all);
            // A clip with no rectangle draws nothing: an empty bound says so.
            if (clip_.empty()) clipBounds_ = QRect();
            // A clip of one rectangle is its bounds: no bands to look up.
            if (clip_.size() == 1) clip_.clear();
        }
    }
    return !clipBounds_.isEmpty();
}

void PainterRenderer::writeDevice(const PixelWrite &w, int y, int from, int to) {
    int y0 = y, y1 = y + 1;
    if (scaled_) {
        from = deviceX(from);
        to = deviceX(to);
        y0 = deviceY(y);
        y1 = deviceY(y + 1);
    }
    for (; y0 < y1; ++y0) {
        QRgb *row = reinterpret_cast<QRgb *>(bits_ + static_cast<qsizetype>(y0) * bytesPerLine_);
        if (w.invert) {
            for (int x = from; x < to; ++x)
                row[x] ^= 0x00FFFFFFu;
        } else if (w.darken) {
            for (int x = from; x < to; ++x) {
                const QRgb d = row[x];
                row[x] = qRgb(std::min(qRed(d), qRed(w.colour)), std::min(qGreen(d), qGreen(w.colour)),
                              std::min(qBlue(d), qBlue(w.colour)));
            }
        } else {
            std::fill(row + from, row + to, w.colour);
        }
    }
}

void PainterRenderer::writeRun(const PixelWrite &w, int y, int x0, int x1) {
    auto write = [&](int from, int to) {
        from = std::max(from, clipBounds_.left());
        to = std::min(to, clipBounds_.left() + clipBounds_.width());
        if (to > from) writeDevice(w, y, from, to);
    };
    if (y < clipBounds_.top() || y >= clipBounds_.top() + clipBounds_.height()) return;
    if (clip_.empty()) {
        write(x0, x1);
        return;
    }
    // The clip's rectangles are banded by rows: find the first band that reaches below y.
    auto it = std::lower_bound(clip_.begin(), clip_.end(), y,
                               [](const QRect &q, int row) { return q.top() + q.height() <= row; });
    for (; it != clip_.end() && it->top() <= y; ++it) {
        if (it->top() + it->height() <= y) continue;
        write(std::max(x0, it->left()), std::min(x1, it->left() + it->width()));
    }
}

void PainterRenderer::thinLine(const Canvas &c, int h0, int v0, int h1, int v1) {
    if (!clipRects(c)) return;
    // A line wholly outside the clip draws nothing: its pixels are not walked.
    if (std::max(h0, h1) < clipBounds_.left() || std::min(h0, h1) > clipBounds_.right() ||
        std::max(v0, v1) < clipBounds_.top() || std::min(v0, v1) > clipBounds_.bottom())
        return;
    const PixelWrite w = pixelWrite(c, OpFill::Pen);
    if (!clip_.empty() || w.invert || w.darken || scaled_) {
        forEachPenRun(h0, v0, h1, v1, 1, 1, [&](int left, int top, int right, int bottom) {
            for (int y = top; y < bottom; ++y)
                writeRun(w, y, left, right);
        });
        return;
    }
    // The common line: a solid colour in a rectangular clip, written in place.
    const int cl = clipBounds_.left(), ct = clipBounds_.top();
    const int cr = cl + clipBounds_.width(), cb = ct + clipBounds_.height();
    forEachPenRun(h0, v0, h1, v1, 1, 1, [&](int left, int top, int right, int bottom) {
        left = std::max(left, cl);
        right = std::min(right, cr);
        top = std::max(top, ct);
        bottom = std::min(bottom, cb);
        for (int y = top; y < bottom && left < right; ++y) {
            QRgb *row = reinterpret_cast<QRgb *>(bits_ + static_cast<qsizetype>(y) * bytesPerLine_);
            std::fill(row + left, row + right, w.colour);
        }
    });
}

void PainterRenderer::writeSpans(const Canvas &c, std::vector<Span> &spans, OpFill fill, bool overlapping) {
    if (spans.empty() || !clipRects(c)) return;
    // Overlapping pen runs must touch each pixel once (an inverting pen would undo itself).
    if (overlapping) mergeSpans(spans);
    const PixelWrite w = pixelWrite(c, fill);
    for (const Span &sp : spans)
        writeRun(w, sp.y, sp.x0, sp.x1);
}

void PainterRenderer::render(const Canvas &c, const DrawOp &op) {
    if (op.kind == OpKind::MoveTo) return;
    if (op.kind == OpKind::LineTo && image_ != nullptr && c.penWidth() == 1 && c.penHeight() == 1) {
        thinLine(c, op.i[2], op.i[3], op.i[0], op.i[1]);
        return;
    }
    if (op.kind == OpKind::ClipRect || op.kind == OpKind::ClipRegion || op.kind == OpKind::NoClip)
        clipStale_ = true;
    const OpInfo &info = opInfo(op.kind);
    if (info.draw == OpDraw::None) return; // state changes are read from the canvas when drawing
    if (image_ != nullptr && renderSpans(c, op)) return;
    switch (info.draw) {
    case OpDraw::PenLine: {
        if (c.penWidth() <= 0 || c.penHeight() <= 0) return;
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        addLine(path, op.i[2], op.i[3], op.i[0], op.i[1], c.penWidth(), c.penHeight());
        fillPixels(c, path, OpFill::Pen);
        return;
    }
    case OpDraw::Frame:
        fillPixels(c, frameShape(c, op), OpFill::Pen);
        return;
    case OpDraw::Fill:
        fillPixels(c, shapePath(info.shape, op), info.fill);
        return;
    case OpDraw::PixelText: {
        bool skip;
        pixelSetup(c, OpFill::Pen, skip);
        if (skip) return;
        const FontSpec &f = c.font();
        p_.setRenderHint(QPainter::TextAntialiasing, !vector_ && c.mode() != PenMode::Xor);
        p_.setFont(qFontFor(f.font, f.size, f.style));
        p_.setPen(c.mode() == PenMode::Xor ? QColor(255, 255, 255) : toQColor(c.foreground()));
        drawSpacedText(p_, QPointF(op.i[0], op.i[1]), QString::fromUtf8(op.text.c_str()),
                       letterSpacingFor(f.style));
        return;
    }
    case OpDraw::PathBegin:
        path_ = QPainterPath();
        return;
    case OpDraw::PathMove:
    case OpDraw::PathLine:
    case OpDraw::PathCurve: {
        const QTransform t = toQTransform(c.transform());
        const QPointF a = t.map(QPointF(op.f[0], op.f[1]));
        if (info.draw == OpDraw::PathMove)
            path_.moveTo(a);
        else if (info.draw == OpDraw::PathLine)
            path_.lineTo(a);
        else
            path_.cubicTo(a, t.map(QPointF(op.f[2], op.f[3])), t.map(QPointF(op.f[4], op.f[5])));
        return;
    }
    case OpDraw::PathClose:
        path_.closeSubpath();
        return;
    case OpDraw::PathStroke:
    case OpDraw::PathFill:
    case OpDraw::PathEoFill: {
        // The path was built in device pixels; it is drawn back in user space so that the line
        // width follows the transform in force now.
        pathSetup(c);
        bool invertible = false;
        const QTransform inverse = toQTransform(c.transform()).inverted(&invertible);
        QPainterPath user = invertible ? inverse.map(path_) : path_;
        if (!invertible) p_.setTransform(QTransform());
        if (info.draw == OpDraw::PathStroke) {
            if (c.lineWidth() > 0) {
                QPen pen(toQColor(c.strokeColor()), c.lineWidth(), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
                if (!c.lineDash().empty()) {
                    // Qt counts dashes in line widths, the canvas in user units.
                    QList<qreal> pattern;
                    for (double l : c.lineDash())
                        pattern.append(std::max(l / c.lineWidth(), 1e-3));
                    if (pattern.size() % 2 == 1) pattern.append(pattern); // odd lists repeat
                    pen.setDashPattern(pattern);
                    pen.setDashOffset(c.lineDashPhase() / c.lineWidth());
                }
                p_.strokePath(user, pen);
            }
        } else {
            user.setFillRule(info.draw == OpDraw::PathFill ? Qt::WindingFill : Qt::OddEvenFill);
            p_.fillPath(user, toQColor(c.fillColor()));
        }
        path_ = QPainterPath();
        return;
    }
    case OpDraw::PathText: {
        pathSetup(c);
        p_.setFont(qFontFor(c.pathFontNumber(), c.pathFontSize(), c.pathFontStyle()));
        p_.setPen(toQColor(c.fillColor()));
        drawSpacedText(p_, QPointF(op.f[0], op.f[1]), QString::fromUtf8(op.text.c_str()),
                       letterSpacingFor(c.pathFontStyle()));
        return;
    }
    case OpDraw::Image: {
        if (!imageDrawable(op.image.get())) return;
        const ImagePixels &src = *op.image;
        QImage image(src.width, src.height, QImage::Format_RGB32);
        for (int v = 0; v < src.height; ++v) {
            QRgb *row = reinterpret_cast<QRgb *>(image.scanLine(v));
            for (int h = 0; h < src.width; ++h) {
                const RGBColor &p = src.at(h, v);
                row[h] = qRgb(p.red >> 8, p.green >> 8, p.blue >> 8);
            }
        }
        pathSetup(c);
        p_.setRenderHint(QPainter::SmoothPixmapTransform, antialias_);
        p_.drawImage(QRectF(op.f[0], op.f[1], op.f[2], op.f[3]), image);
        return;
    }
    case OpDraw::None:
        return; // state changes are read from the canvas when drawing
    }
}

// ---- raster ----

struct RasterCanvas::Impl {
    QImage image;
    int width = 1, height = 1; // logical pixels
    double scale = 1.0;        // image pixels per logical pixel
    std::unique_ptr<QPainter> painter;
    std::unique_ptr<PainterRenderer> renderer;
    bool antialias = true;
    QColor fill; // what the image is filled with when made
    void end() const {
        // Pixels are read from the image only with the painter flushed.
        if (painter && painter->isActive()) painter->end();
    }
    // The renderer lives as long as the canvas (it holds the path being built); the painter is
    // ended whenever pixels are read and begun again on the next drawing.
    QPainter &begin() {
        if (!painter) painter = std::make_unique<QPainter>();
        if (!renderer) {
            renderer = std::make_unique<PainterRenderer>(*painter, false);
            renderer->setAntialiasing(antialias);
        }
        if (!painter->isActive()) {
            painter->begin(&image);
            renderer->setDirectImage(&image, width, height, scale);
        }
        return *painter;
    }
};

RasterCanvas::RasterCanvas(int width, int height, const RGBColor &fill, double deviceScale)
    : d_(std::make_unique<Impl>()) {
    d_->fill = toQColor(fill);
    makeImage(width, height, deviceScale, false);
}

RasterCanvas::RasterCanvas(int width, int height, Transparent, double deviceScale)
    : d_(std::make_unique<Impl>()) {
    d_->fill = QColor(Qt::transparent);
    makeImage(width, height, deviceScale, true);
}

void RasterCanvas::makeImage(int width, int height, double deviceScale, bool transparent) {
    width = std::clamp(width, 1, kMaxImageSide);
    height = std::clamp(height, 1, kMaxImageSide);
    setPortRect(Rect{0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width)});
    double scale =
        std::isfinite(deviceScale) ? std::clamp(deviceScale, kMinDeviceScale, kMaxDeviceScale) : 1.0;
    // The image's side stays within what 16-bit pixel coordinates address.
    scale = std::min({scale, double(kMaxImageSide) / width, double(kMaxImageSide) / height});
    d_->width = width;
    d_->height = height;
    d_->scale = scale;
    d_->image = QImage(std::max(1, int(std::ceil(width * scale - 1e-9))),
                       std::max(1, int(std::ceil(height * scale - 1e-9))),
                       transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    d_->image.setDevicePixelRatio(scale);
    d_->image.setDotsPerMeterX(static_cast<int>(std::lround(kDotsPerMetreAt72Dpi)));
    d_->image.setDotsPerMeterY(static_cast<int>(std::lround(kDotsPerMetreAt72Dpi)));
    d_->image.fill(d_->fill);
}

void RasterCanvas::refill() {
    d_->end();
    d_->image.fill(d_->fill);
}

RasterCanvas::~RasterCanvas() {
    d_->end();
}

int RasterCanvas::width() const {
    return d_->width;
}
int RasterCanvas::height() const {
    return d_->height;
}
double RasterCanvas::deviceScale() const {
    return d_->scale;
}

ImagePixels pixelsOf(const QImage &image) {
    const QImage rgb =
        image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    ImagePixels out;
    out.width = rgb.width();
    out.height = rgb.height();
    out.pixels.reserve(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    for (int v = 0; v < out.height; ++v) {
        const QRgb *row = reinterpret_cast<const QRgb *>(rgb.constScanLine(v));
        for (int h = 0; h < out.width; ++h)
            out.pixels.push_back(RGBColor{static_cast<uint16_t>(qRed(row[h]) * 0x101),
                                          static_cast<uint16_t>(qGreen(row[h]) * 0x101),
                                          static_cast<uint16_t>(qBlue(row[h]) * 0x101)});
    }
    return out;
}

ImagePixels RasterCanvas::pixels() const {
    d_->end();
    return pixelsOf(d_->image);
}

RGBColor RasterCanvas::pixel(int h, int v) const {
    d_->end();
    if (h < 0 || v < 0 || h >= d_->width || v >= d_->height) return RGBColor{0xFFFF, 0xFFFF, 0xFFFF};
    // The first image pixel of the logical pixel.
    const int x = std::min(int(std::floor(h * d_->scale)), d_->image.width() - 1);
    const int y = std::min(int(std::floor(v * d_->scale)), d_->image.height() - 1);
    const QRgb p = d_->image.pixel(x, y);
    auto widen = [](int x) { return static_cast<uint16_t>(x * 0x101); };
    return RGBColor{widen(qRed(p)), widen(qGreen(p)), widen(qBlue(p))};
}

namespace {
// Encodes the image in memory, then saves the bytes the one safe way.
bool saveImage(const QImage &image, const std::string &path, const char *format, int quality, OSErr *status) {
    std::string target;
    OSErr result = SaveFile_Target(path, &target);
    if (result == noErr) {
        QByteArray data;
        QBuffer buffer(&data);
        // The picture is encoded into memory: only memory running out (or an image that could not
        // be allocated in the first place) stops that.
        if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, format, quality))
            result = memFullErr;
        else
            result = SaveFile_WriteBytes(path, data.constData(), static_cast<std::size_t>(data.size()));
    }
    if (status) *status = result;
    return result == noErr;
}
} // namespace

bool RasterCanvas::encodePng(std::string *bytes) const {
    d_->end();
    QByteArray data;
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::WriteOnly) || !d_->image.save(&buffer, "PNG")) return false;
    bytes->assign(data.constData(), static_cast<std::size_t>(data.size()));
    return true;
}

bool RasterCanvas::savePng(const std::string &path, OSErr *status) const {
    d_->end();
    return saveImage(d_->image, path, "PNG", -1, status);
}

bool RasterCanvas::saveJpeg(const std::string &path, int quality, OSErr *status) const {
    d_->end();
    return saveImage(d_->image, path, "JPEG", std::clamp(quality, 0, 100), status);
}

const QImage &rasterImage(const RasterCanvas &canvas) {
    canvas.d_->end();
    return canvas.d_->image;
}

void RasterCanvas::copyPixels(const RasterCanvas &source) {
    if (&source == this || source.d_->scale != d_->scale) return;
    d_->end();
    source.d_->end();
    const double scale = d_->scale;
    // The image pixels under whole canvas pixels of both (the pixel model's own rule).
    const auto whole = [scale](int logical, int imageSide) {
        return std::min(static_cast<int>(std::floor(logical * scale)), imageSide);
    };
    const QImage &from = source.d_->image;
    QImage &to = d_->image;
    const int columns = std::min(whole(d_->width, to.width()), whole(source.d_->width, from.width()));
    const int rows = std::min(whole(d_->height, to.height()), whole(source.d_->height, from.height()));
    if (columns <= 0 || rows <= 0) return;
    const std::size_t bytes = static_cast<std::size_t>(columns) * sizeof(QRgb);
    uchar *bits = to.bits(); // detaches the image from any reader sharing it
    const qsizetype stride = to.bytesPerLine();
    for (int y = 0; y < rows; ++y)
        std::memcpy(bits + y * stride, from.constScanLine(y), bytes);
}

void RasterCanvas::setAntialiasing(bool on) {
    d_->antialias = on;
    if (d_->renderer) d_->renderer->setAntialiasing(on);
}

void RasterCanvas::render(const DrawOp &op) {
    d_->begin();
    d_->renderer->render(*this, op);
}

// ---- PDF ----

struct PdfCanvas::Impl {
    std::string path; // the file the page is saved to ("" for a page kept in memory)
    QByteArray data;  // the bytes of the PDF, made in memory, through
    std::unique_ptr<QBuffer> memory;
    std::unique_ptr<QPdfWriter> writer;
    std::unique_ptr<QPainter> painter;
    std::unique_ptr<PainterRenderer> renderer;
    bool finished = false;
    bool ok = true;
    OSErr status = noErr;
};

PdfCanvas::PdfCanvas(const std::string &path, double widthPt, double heightPt, const std::string &title)
    : d_(std::make_unique<Impl>()) {
    d_->path = path;
    std::string target;
    d_->status = SaveFile_Target(path, &target);
    d_->memory = std::make_unique<QBuffer>(&d_->data);
    begin(widthPt, heightPt, title);
    // Refused before anything is written: the page is drawn in memory only and never saved.
    if (d_->status != noErr) d_->ok = false;
}

PdfCanvas::PdfCanvas(double widthPt, double heightPt, const std::string &title)
    : d_(std::make_unique<Impl>()) {
    d_->memory = std::make_unique<QBuffer>(&d_->data);
    begin(widthPt, heightPt, title);
}

void PdfCanvas::begin(double widthPt, double heightPt, const std::string &title) {
    QIODevice *device = d_->memory.get();
    widthPt = std::clamp(widthPt, 1.0, double(kMaxImageSide));
    heightPt = std::clamp(heightPt, 1.0, double(kMaxImageSide));
    setPortRect(
        Rect{0, 0, static_cast<int16_t>(std::ceil(heightPt)), static_cast<int16_t>(std::ceil(widthPt))});
    if (!device->open(QIODevice::WriteOnly)) {
        d_->ok = false;
        return;
    }
    d_->writer = std::make_unique<QPdfWriter>(device);
    d_->writer->setResolution(static_cast<int>(kPointsPerInch)); // one canvas pixel = one point
    d_->writer->setCreator(QStringLiteral("Quorvel"));
    if (!title.empty()) d_->writer->setTitle(QString::fromStdString(title));
    const QSizeF size(widthPt, heightPt);
    d_->writer->setPageLayout(QPageLayout(QPageSize(size, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                          QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    d_->painter = std::make_unique<QPainter>();
    if (!d_->painter->begin(d_->writer.get())) {
        d_->ok = false;
        return;
    }
    d_->renderer = std::make_unique<PainterRenderer>(*d_->painter, true);
}

PdfCanvas::~PdfCanvas() {
    finish();
}

bool PdfCanvas::finish() {
    if (d_->finished) return d_->ok;
    d_->finished = true;
    if (d_->painter && d_->painter->isActive()) d_->ok = d_->painter->end() && d_->ok;
    d_->renderer.reset();
    d_->painter.reset();
    d_->writer.reset();
    if (d_->memory) d_->memory->close();
    if (!d_->path.empty() && d_->ok) {
        d_->status =
            SaveFile_WriteBytes(d_->path, d_->data.constData(), static_cast<std::size_t>(d_->data.size()));
        d_->ok = d_->status == noErr;
    } else if (!d_->ok && d_->status == noErr) {
        // The page is written into memory first: what stops it there is memory running out.
        d_->status = memFullErr;
    }
    return d_->ok;
}

OSErr PdfCanvas::status() const {
    return d_->status;
}

bool PdfCanvas::finish(std::string *bytes) {
    const bool ok = finish();
    if (ok) bytes->assign(d_->data.constData(), static_cast<std::size_t>(d_->data.size()));
    return ok;
}

void PdfCanvas::render(const DrawOp &op) {
    if (d_->finished || !d_->renderer) return;
    d_->renderer->render(*this, op);
}

} // namespace platform

// ---- a painter begun elsewhere (printing) ----

namespace platform {

namespace {
class PainterCanvas : public Canvas {
public:
    PainterCanvas(QPainter &painter, const Rect &page) : renderer_(painter, true) { setPortRect(page); }

protected:
    void render(const DrawOp &op) override { renderer_.render(*this, op); }

private:
    PainterRenderer renderer_;
};
} // namespace

std::unique_ptr<Canvas> makePainterCanvas(QPainter &painter, const Rect &page) {
    return std::make_unique<PainterCanvas>(painter, page);
}

} // namespace platform
