// The recording display list of the canvas: it keeps every call, replays them into any canvas,
// tracks the pixel extent of what they draw and dumps them as stable text for tests.
#include "platform/canvas.h"

#include "platform/canvas_ops.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>

namespace platform {

namespace {
constexpr double kCoordMin = -32768; // pixel coordinates are 16-bit
constexpr double kCoordMax = 32767;

// Pixel bounds accumulated as doubles; empty until something is added.
struct Extent {
    double left = std::numeric_limits<double>::infinity(), top = left;
    double right = -left, bottom = -left;
    void add(double x0, double y0, double x1, double y1) {
        left = std::min(left, std::min(x0, x1));
        right = std::max(right, std::max(x0, x1));
        top = std::min(top, std::min(y0, y1));
        bottom = std::max(bottom, std::max(y0, y1));
    }
    void add(const Rect &r) {
        if (r.right > r.left && r.bottom > r.top) add(r.left, r.top, r.right, r.bottom);
    }
    bool empty() const { return !(right >= left); }
    void add(const Extent &o) {
        if (!o.empty()) add(o.left, o.top, o.right, o.bottom);
    }
    // Cut to the rectangle r (empty when they do not meet).
    Extent cut(const Rect &r) const {
        Extent c = *this;
        c.left = std::max<double>(c.left, r.left);
        c.top = std::max<double>(c.top, r.top);
        c.right = std::min<double>(c.right, r.right);
        c.bottom = std::min<double>(c.bottom, r.bottom);
        if (c.right <= c.left || c.bottom <= c.top) return Extent{};
        return c;
    }
};

Rect extentRect(const Extent &e) {
    if (e.empty()) return Rect{0, 0, 0, 0};
    auto c = [](double x) { return static_cast<int16_t>(std::clamp(x, kCoordMin, kCoordMax)); };
    return Rect{c(std::floor(e.top)), c(std::floor(e.left)), c(std::ceil(e.bottom)), c(std::ceil(e.right))};
}

void mapPoint(const Affine &m, double x, double y, double &ox, double &oy) {
    ox = m.a * x + m.c * y + m.tx;
    oy = m.b * x + m.d * y + m.ty;
}

// Four decimals, trailing zeros dropped; std::to_chars keeps the '.' whatever the C locale.
std::string formatFloat(double v) {
    char buf[512];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 4);
    std::string s(buf, r.ec == std::errc() ? r.ptr : buf);
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

std::string quote(const std::string &text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string rectText(const Rect &r) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d %d %d %d", r.top, r.left, r.bottom, r.right);
    return buf;
}

const char *const kModeNames[] = {"copy", "or", "xor", "min"};

std::string dumpLine(const DrawOp &op) {
    const OpInfo &info = opInfo(op.kind);
    std::string s = info.name;
    // Appends a blank and a word (appending in two steps also spares GCC 12 a false overlap warning).
    auto word = [&s](const std::string &w) {
        s += ' ';
        s += w;
    };
    char buf[96];
    auto ints = [&](int n) {
        for (int k = 0; k < n; ++k)
            word(std::to_string(op.i[k]));
    };
    auto floats = [&](int n) {
        for (int k = 0; k < n; ++k)
            word(formatFloat(op.f[k]));
    };
    switch (info.args) {
    case OpArgs::None:
        break;
    case OpArgs::Ints1:
        ints(1);
        break;
    case OpArgs::Ints2:
        ints(2);
        break;
    case OpArgs::Mode:
        word(kModeNames[std::clamp(op.i[0], 0, 3)]);
        break;
    case OpArgs::Rgb:
        std::snprintf(buf, sizeof buf, " %04x %04x %04x", op.i[0], op.i[1], op.i[2]);
        s += buf;
        break;
    case OpArgs::Rect:
        word(rectText(op.rect));
        break;
    case OpArgs::RectInts2:
        word(rectText(op.rect));
        ints(2);
        break;
    case OpArgs::Points:
        word(std::to_string(op.points.size()));
        for (const Point &p : op.points)
            s += " (" + std::to_string(p.h) + " " + std::to_string(p.v) + ")";
        break;
    case OpArgs::Region:
        if (op.region)
            for (const Rect &r : op.region->rects())
                s += " [" + rectText(r) + "]";
        break;
    case OpArgs::Text:
        word(quote(op.text));
        break;
    case OpArgs::Floats1:
        floats(1);
        break;
    case OpArgs::Floats2:
        floats(2);
        break;
    case OpArgs::Floats4:
        floats(4);
        break;
    case OpArgs::Floats6:
        floats(6);
        break;
    case OpArgs::PathFont:
        ints(2);
        floats(1);
        break;
    case OpArgs::TextAt:
        floats(2);
        word(quote(op.text));
        break;
    case OpArgs::Image: {
        // The picture by its size and a hash of its pixels (64-bit FNV-1a over the channels).
        uint64_t hash = 14695981039346656037ull;
        int w = 0, h = 0;
        if (op.image) {
            w = op.image->width;
            h = op.image->height;
            for (const RGBColor &p : op.image->pixels)
                for (uint16_t ch : {p.red, p.green, p.blue}) {
                    hash = (hash ^ (ch & 0xFF)) * 1099511628211ull;
                    hash = (hash ^ (ch >> 8)) * 1099511628211ull;
                }
        }
        std::snprintf(buf, sizeof buf, " %dx%d %016llx", w, h, static_cast<unsigned long long>(hash));
        s += buf;
        floats(4);
        break;
    }
    case OpArgs::Dash:
        floats(1);
        for (float v : op.values)
            word(formatFloat(v));
        break;
    }
    return s;
}

// Adds the user-space points to the extent, mapped by the transform.
void addMapped(Extent &e, const Affine &m, std::initializer_list<std::pair<double, double>> points) {
    for (const auto &[px, py] : points) {
        double x, y;
        mapPoint(m, px, py, x, y);
        e.add(x, y, x, y);
    }
}
} // namespace

struct DisplayList::Impl {
    std::vector<DrawOp> ops;
    Extent extent;
    Extent clipped; // the same, each call's extent cut to the clip it was drawn under
    std::vector<double> pathPoints; // device x, y pairs of the current path
    // The revision, taken afresh from nextRevision() when asked for after a change.
    uint64_t revision = 0;
    bool changed = true;
};

namespace {
// Revisions are handed out by one counter for all lists, so a list made where a dead one was
// never inherits its revision.
uint64_t nextRevision() {
    static std::atomic<uint64_t> last{0};
    return ++last;
}
} // namespace

DisplayList::DisplayList(const Rect &frame) : d_(std::make_unique<Impl>()) {
    setPortRect(frame);
}
DisplayList::~DisplayList() = default;

const std::vector<DrawOp> &DisplayList::ops() const {
    return d_->ops;
}
std::size_t DisplayList::size() const {
    return d_->ops.size();
}

void DisplayList::clear() {
    d_->changed = true;
    d_->ops.clear();
    d_->extent = Extent{};
    d_->clipped = Extent{};
    d_->pathPoints.clear();
    resetState();
}

void DisplayList::setFrame(const Rect &frame) {
    setPortRect(frame);
}

void DisplayList::replay(Canvas &target) const {
    target.apply(d_->ops);
}

Rect DisplayList::bounds() const {
    return extentRect(d_->extent);
}

Rect DisplayList::clippedBounds() const {
    return extentRect(d_->clipped);
}

uint64_t DisplayList::revision() const {
    if (d_->changed) {
        d_->revision = nextRevision();
        d_->changed = false;
    }
    return d_->revision;
}

std::string DisplayList::dump() const {
    std::string out;
    for (const DrawOp &op : d_->ops)
        out += dumpLine(op) + "\n";
    return out;
}

void DisplayList::render(const DrawOp &op) {
    d_->changed = true;
    d_->ops.push_back(op);
    Extent e; // this call's extent
    // How far past that extent the call may still change pixels: the fringe of anti-aliasing,
    // glyphs overhanging their advance and ascent, mitred corners of strokes.
    double spill = 1;
    const OpInfo &info = opInfo(op.kind);
    const int pw = penWidth(), ph = penHeight();
    const bool penDraws = pw > 0 && ph > 0;
    switch (info.draw) {
    case OpDraw::PenLine:
        if (penDraws)
            e.add(std::min(op.i[0], op.i[2]), std::min(op.i[1], op.i[3]), std::max(op.i[0], op.i[2]) + pw,
                  std::max(op.i[1], op.i[3]) + ph);
        break;
    case OpDraw::Frame:
    case OpDraw::Fill: {
        const bool frame = info.draw == OpDraw::Frame;
        if (frame && !penDraws) break;
        if (info.shape == OpShape::Poly) {
            // A framed polygon's pen hangs right of and below each point.
            for (const Point &p : op.points)
                e.add(p.h, p.v, p.h + (frame ? pw : 0), p.v + (frame ? ph : 0));
        } else if (info.shape == OpShape::Region) {
            if (op.region && !op.region->isEmpty()) e.add(op.region->bounds());
        } else {
            e.add(op.rect);
        }
        break;
    }
    case OpDraw::PixelText: {
        const FontMetrics m = fontMetrics(font());
        e.add(op.i[0], op.i[1] - m.ascent, op.i[0] + platform::textWidth(font(), op.text.c_str()),
              op.i[1] + m.descent);
        spill = std::max<double>(spill, font().size);
        break;
    }
    case OpDraw::PathBegin:
        d_->pathPoints.clear();
        break;
    case OpDraw::PathMove:
    case OpDraw::PathLine:
    case OpDraw::PathCurve: {
        const int n = info.draw == OpDraw::PathCurve ? 3 : 1;
        for (int k = 0; k < n; ++k) {
            double x, y;
            mapPoint(transform(), op.f[2 * k], op.f[2 * k + 1], x, y);
            d_->pathPoints.push_back(x);
            d_->pathPoints.push_back(y);
        }
        break;
    }
    case OpDraw::PathStroke:
    case OpDraw::PathFill:
    case OpDraw::PathEoFill: {
        // A stroke reaches half the line width beyond the path's points, scaled by the larger
        // axis scale of the transform (mitred corners may reach a little further).
        double half = 0;
        if (info.draw == OpDraw::PathStroke) {
            const Affine &m = transform();
            const double sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
            half = lineWidth() * 0.5 * std::max(sx, sy);
            spill += half;
        }
        std::vector<double> &p = d_->pathPoints;
        for (std::size_t k = 0; k + 1 < p.size(); k += 2)
            e.add(p[k] - half, p[k + 1] - half, p[k] + half, p[k + 1] + half);
        p.clear();
        break;
    }
    case OpDraw::PathText: {
        const FontSpec face{pathFontNumber(),
                            static_cast<int16_t>(std::clamp(std::lround(pathFontSize()), 1L, 32767L)),
                            pathFontStyle()};
        const double w = textWidthF(face, op.text.c_str());
        const FontMetrics m = fontMetrics(face);
        const double x0 = op.f[0], y0 = op.f[1];
        addMapped(
            e, transform(),
            {{x0, y0 - m.ascent}, {x0 + w, y0 - m.ascent}, {x0, y0 + m.descent}, {x0 + w, y0 + m.descent}});
        const Affine &t = transform();
        spill += face.size * std::max(std::hypot(t.a, t.b), std::hypot(t.c, t.d));
        break;
    }
    case OpDraw::Image:
        if (!imageDrawable(op.image.get())) break;
        addMapped(e, transform(),
                  {{op.f[0], op.f[1]},
                   {op.f[0] + op.f[2], op.f[1]},
                   {op.f[0], op.f[1] + op.f[3]},
                   {op.f[0] + op.f[2], op.f[1] + op.f[3]}});
        break;
    case OpDraw::None:
    case OpDraw::PathClose:
        break;
    }
    if (e.empty()) return;
    d_->extent.add(e);
    Extent reach = e;
    reach.add(e.left - spill, e.top - spill, e.right + spill, e.bottom + spill);
    d_->clipped.add(clipping() ? reach.cut(clip().bounds()) : reach);
}

} // namespace platform
