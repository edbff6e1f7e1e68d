// The recording display list of the canvas: it keeps every call, replays them into any canvas,
// tracks the pixel extent of what they draw and dumps them as stable text for tests.
#include "platform/canvas.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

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
};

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

const char *opName(OpKind k) {
    switch (k) {
    case OpKind::PenSize:
        return "penSize";
    case OpKind::PenMode:
        return "penMode";
    case OpKind::ForeColor:
        return "foreColor";
    case OpKind::BackColor:
        return "backColor";
    case OpKind::TextFont:
        return "textFont";
    case OpKind::TextSize:
        return "textSize";
    case OpKind::TextFace:
        return "textFace";
    case OpKind::ClipRect:
        return "clipRect";
    case OpKind::ClipRegion:
        return "clipRegion";
    case OpKind::NoClip:
        return "noClip";
    case OpKind::MoveTo:
        return "moveTo";
    case OpKind::LineTo:
        return "lineTo";
    case OpKind::FrameRect:
        return "frameRect";
    case OpKind::PaintRect:
        return "paintRect";
    case OpKind::EraseRect:
        return "eraseRect";
    case OpKind::InvertRect:
        return "invertRect";
    case OpKind::InvertRoundRect:
        return "invertRoundRect";
    case OpKind::InvertOval:
        return "invertOval";
    case OpKind::InvertArc:
        return "invertArc";
    case OpKind::InvertPoly:
        return "invertPoly";
    case OpKind::InvertRegion:
        return "invertRegion";
    case OpKind::FrameRoundRect:
        return "frameRoundRect";
    case OpKind::PaintRoundRect:
        return "paintRoundRect";
    case OpKind::EraseRoundRect:
        return "eraseRoundRect";
    case OpKind::FrameOval:
        return "frameOval";
    case OpKind::PaintOval:
        return "paintOval";
    case OpKind::EraseOval:
        return "eraseOval";
    case OpKind::FrameArc:
        return "frameArc";
    case OpKind::PaintArc:
        return "paintArc";
    case OpKind::EraseArc:
        return "eraseArc";
    case OpKind::FramePoly:
        return "framePoly";
    case OpKind::PaintPoly:
        return "paintPoly";
    case OpKind::ErasePoly:
        return "erasePoly";
    case OpKind::FrameRegion:
        return "frameRegion";
    case OpKind::PaintRegion:
        return "paintRegion";
    case OpKind::EraseRegion:
        return "eraseRegion";
    case OpKind::DrawText:
        return "drawText";
    case OpKind::Save:
        return "save";
    case OpKind::Restore:
        return "restore";
    case OpKind::Translate:
        return "translate";
    case OpKind::Scale:
        return "scale";
    case OpKind::Rotate:
        return "rotate";
    case OpKind::Concat:
        return "concat";
    case OpKind::LineWidth:
        return "lineWidth";
    case OpKind::StrokeColor:
        return "strokeColor";
    case OpKind::FillColor:
        return "fillColor";
    case OpKind::PathFont:
        return "pathFont";
    case OpKind::BeginPath:
        return "beginPath";
    case OpKind::PathMoveTo:
        return "pathMoveTo";
    case OpKind::PathLineTo:
        return "pathLineTo";
    case OpKind::PathCurveTo:
        return "pathCurveTo";
    case OpKind::ClosePath:
        return "closePath";
    case OpKind::StrokePath:
        return "strokePath";
    case OpKind::FillPath:
        return "fillPath";
    case OpKind::EoFillPath:
        return "eoFillPath";
    case OpKind::ShowText:
        return "showText";
    case OpKind::LineDash:
        return "lineDash";
    case OpKind::DrawImage:
        return "drawImage";
    case OpKind::ClipToRect:
        return "clipToRect";
    }
    return "?";
}

const char *const kModeNames[] = {"copy", "or", "xor", "min"};

std::string dumpLine(const DrawOp &op) {
    std::string s = opName(op.kind);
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
    auto regionText = [&] {
        if (!op.region) return;
        for (const Rect &r : op.region->rects())
            s += " [" + rectText(r) + "]";
    };
    switch (op.kind) {
    case OpKind::PenSize:
    case OpKind::MoveTo:
    case OpKind::LineTo:
        ints(2);
        break;
    case OpKind::PenMode:
        s += std::string(" ") + kModeNames[std::clamp(op.i[0], 0, 3)];
        break;
    case OpKind::ForeColor:
    case OpKind::BackColor:
        std::snprintf(buf, sizeof buf, " %04x %04x %04x", op.i[0], op.i[1], op.i[2]);
        s += buf;
        break;
    case OpKind::TextFont:
    case OpKind::TextSize:
    case OpKind::TextFace:
        ints(1);
        break;
    case OpKind::ClipRect:
    case OpKind::FrameRect:
    case OpKind::PaintRect:
    case OpKind::EraseRect:
    case OpKind::InvertRect:
    case OpKind::FrameOval:
    case OpKind::PaintOval:
    case OpKind::EraseOval:
    case OpKind::InvertOval:
        word(rectText(op.rect));
        break;
    case OpKind::FrameRoundRect:
    case OpKind::PaintRoundRect:
    case OpKind::EraseRoundRect:
    case OpKind::InvertRoundRect:
    case OpKind::InvertArc:
    case OpKind::FrameArc:
    case OpKind::PaintArc:
    case OpKind::EraseArc:
        word(rectText(op.rect));
        ints(2);
        break;
    case OpKind::FramePoly:
    case OpKind::PaintPoly:
    case OpKind::ErasePoly:
    case OpKind::InvertPoly:
        word(std::to_string(op.points.size()));
        for (const Point &p : op.points)
            s += " (" + std::to_string(p.h) + " " + std::to_string(p.v) + ")";
        break;
    case OpKind::ClipRegion:
    case OpKind::FrameRegion:
    case OpKind::PaintRegion:
    case OpKind::EraseRegion:
    case OpKind::InvertRegion:
        regionText();
        break;
    case OpKind::DrawText:
        word(quote(op.text));
        break;
    case OpKind::Translate:
    case OpKind::Scale:
    case OpKind::PathMoveTo:
    case OpKind::PathLineTo:
        floats(2);
        break;
    case OpKind::Rotate:
    case OpKind::LineWidth:
        floats(1);
        break;
    case OpKind::Concat:
    case OpKind::PathCurveTo:
        floats(6);
        break;
    case OpKind::StrokeColor:
    case OpKind::FillColor:
        floats(4);
        break;
    case OpKind::PathFont:
        ints(2);
        floats(1);
        break;
    case OpKind::ShowText:
        floats(2);
        word(quote(op.text));
        break;
    case OpKind::DrawImage: {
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
    case OpKind::LineDash:
        floats(1);
        for (float v : op.values)
            word(formatFloat(v));
        break;
    case OpKind::ClipToRect:
        floats(4);
        break;
    case OpKind::NoClip:
    case OpKind::Save:
    case OpKind::Restore:
    case OpKind::BeginPath:
    case OpKind::ClosePath:
    case OpKind::StrokePath:
    case OpKind::FillPath:
    case OpKind::EoFillPath:
        break;
    }
    return s;
}
} // namespace

struct DisplayList::Impl {
    std::vector<DrawOp> ops;
    Extent extent;
    std::vector<double> pathPoints; // device x, y pairs of the current path
};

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
    d_->ops.clear();
    d_->extent = Extent{};
    d_->pathPoints.clear();
    resetState();
}

void DisplayList::replay(Canvas &target) const {
    for (const DrawOp &op : d_->ops)
        target.apply(op);
}

Rect DisplayList::bounds() const {
    const Extent &e = d_->extent;
    if (e.empty()) return Rect{0, 0, 0, 0};
    auto c = [](double x) { return static_cast<int16_t>(std::clamp(x, kCoordMin, kCoordMax)); };
    return Rect{c(std::floor(e.top)), c(std::floor(e.left)), c(std::ceil(e.bottom)), c(std::ceil(e.right))};
}

std::string DisplayList::dump() const {
    std::string out;
    for (const DrawOp &op : d_->ops)
        out += dumpLine(op) + "\n";
    return out;
}

void DisplayList::render(const DrawOp &op) {
    d_->ops.push_back(op);
    Extent &e = d_->extent;
    const int pw = penWidth(), ph = penHeight();
    const bool penDraws = pw > 0 && ph > 0;
    switch (op.kind) {
    case OpKind::LineTo:
        if (penDraws)
            e.add(std::min(op.i[0], op.i[2]), std::min(op.i[1], op.i[3]), std::max(op.i[0], op.i[2]) + pw,
                  std::max(op.i[1], op.i[3]) + ph);
        break;
    case OpKind::FrameRect:
    case OpKind::FrameRoundRect:
    case OpKind::FrameOval:
    case OpKind::FrameArc:
        if (penDraws) e.add(op.rect);
        break;
    case OpKind::PaintRect:
    case OpKind::EraseRect:
    case OpKind::InvertRect:
    case OpKind::PaintRoundRect:
    case OpKind::EraseRoundRect:
    case OpKind::PaintOval:
    case OpKind::EraseOval:
    case OpKind::PaintArc:
    case OpKind::EraseArc:
    case OpKind::InvertRoundRect:
    case OpKind::InvertOval:
    case OpKind::InvertArc:
        e.add(op.rect);
        break;
    case OpKind::FramePoly:
    case OpKind::PaintPoly:
    case OpKind::ErasePoly:
    case OpKind::InvertPoly: {
        if (op.points.empty() || (op.kind == OpKind::FramePoly && !penDraws)) break;
        const int extraW = op.kind == OpKind::FramePoly ? pw : 0;
        const int extraH = op.kind == OpKind::FramePoly ? ph : 0;
        for (const Point &p : op.points)
            e.add(p.h, p.v, p.h + extraW, p.v + extraH);
        break;
    }
    case OpKind::FrameRegion:
        if (!penDraws) break;
        [[fallthrough]];
    case OpKind::PaintRegion:
    case OpKind::EraseRegion:
    case OpKind::InvertRegion:
        if (op.region && !op.region->isEmpty()) e.add(op.region->bounds());
        break;
    case OpKind::DrawText: {
        const FontMetrics m = fontMetrics(font());
        e.add(op.i[0], op.i[1] - m.ascent, op.i[0] + platform::textWidth(font(), op.text.c_str()),
              op.i[1] + m.descent);
        break;
    }
    case OpKind::BeginPath:
        d_->pathPoints.clear();
        break;
    case OpKind::PathMoveTo:
    case OpKind::PathLineTo:
    case OpKind::PathCurveTo: {
        const int n = op.kind == OpKind::PathCurveTo ? 3 : 1;
        for (int k = 0; k < n; ++k) {
            double x, y;
            mapPoint(transform(), op.f[2 * k], op.f[2 * k + 1], x, y);
            d_->pathPoints.push_back(x);
            d_->pathPoints.push_back(y);
        }
        break;
    }
    case OpKind::StrokePath:
    case OpKind::FillPath:
    case OpKind::EoFillPath: {
        // A stroke reaches half the line width beyond the path's points, scaled by the larger
        // axis scale of the transform (mitred corners may reach a little further).
        double half = 0;
        if (op.kind == OpKind::StrokePath) {
            const Affine &m = transform();
            const double sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
            half = lineWidth() * 0.5 * std::max(sx, sy);
        }
        std::vector<double> &p = d_->pathPoints;
        for (std::size_t k = 0; k + 1 < p.size(); k += 2)
            e.add(p[k] - half, p[k + 1] - half, p[k] + half, p[k + 1] + half);
        p.clear();
        break;
    }
    case OpKind::ShowText: {
        const FontSpec face{pathFontNumber(),
                            static_cast<int16_t>(std::clamp(std::lround(pathFontSize()), 1L, 32767L)),
                            pathFontStyle()};
        const double w = textWidthF(face, op.text.c_str());
        const FontMetrics m = fontMetrics(face);
        const double x0 = op.f[0], y0 = op.f[1];
        const double corners[4][2] = {
            {x0, y0 - m.ascent}, {x0 + w, y0 - m.ascent}, {x0, y0 + m.descent}, {x0 + w, y0 + m.descent}};
        for (const auto &c : corners) {
            double x, y;
            mapPoint(transform(), c[0], c[1], x, y);
            e.add(x, y, x, y);
        }
        break;
    }
    case OpKind::DrawImage: {
        if (!imageDrawable(op.image.get())) break;
        const double corners[4][2] = {{op.f[0], op.f[1]},
                                      {op.f[0] + op.f[2], op.f[1]},
                                      {op.f[0], op.f[1] + op.f[3]},
                                      {op.f[0] + op.f[2], op.f[1] + op.f[3]}};
        for (const auto &c : corners) {
            double x, y;
            mapPoint(transform(), c[0], c[1], x, y);
            e.add(x, y, x, y);
        }
        break;
    }
    default:
        break;
    }
}

} // namespace platform
