// PDF path import (see pdfimport.h).
#include "exchange/pdfimport.h"

#include "elementi/lines.h"
#include "elementi/plines.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3dSystems.h"
#include "input/ucs.h"
#include "persist/elemio.h"
#include "platform/palette.h"

// qpdf's own pointer type is not used here: no transition warnings.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

// Segments of a flattened Bezier curve.
constexpr int kCurveSegments = 16;
// Operands kept before an operator (no path operator takes more than six).
constexpr std::size_t kMaxOperands = 16;

// Feeds the tokens of a content stream to the interpreter.
class Callbacks : public QPDFObjectHandle::ParserCallbacks {
public:
    explicit Callbacks(PdfPathInterpreter *interpreter) : interpreter_(interpreter) {}
    void handleObject(QPDFObjectHandle obj) override {
        if (obj.isOperator())
            interpreter_->op(obj.getOperatorValue());
        else if (obj.isNumber())
            interpreter_->operand(obj.getNumericValue());
        else
            interpreter_->otherOperand();
    }
    void handleEOF() override {}

private:
    PdfPathInterpreter *interpreter_;
};

bool usable(const Point2Df &p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= kMaxCoordinate &&
           std::fabs(p.y) <= kMaxCoordinate;
}

// The model point of page point p: (x, y, 0) of World.
int32_t pointOf(const Point2Df &p) {
    const Point3D local{p.x, p.y, 0}, *l = &local;
    Point3D m;
    PtToGlobal(&m, l, &World);
    return AddPt3D2List(m);
}

int32_t colourOf(float grey) {
    const float g = std::clamp(std::isfinite(grey) ? grey : 0.0f, 0.0f, 1.0f);
    const auto c = static_cast<uint16_t>(std::lround(g * 65535.0f));
    return platform::nearestPaletteIndex(RGBColor{c, c, c}) + 1;
}

int32_t thicknessOf(float width) {
    const float w = std::isfinite(width) ? std::clamp(width, 0.0f, 1000.0f) : 0.0f;
    return static_cast<int32_t>(w) + 1;
}

} // namespace

void PdfPathInterpreter::operand(double v) {
    if (operands_.size() >= kMaxOperands) operands_.erase(operands_.begin());
    operands_.push_back(v);
}

void PdfPathInterpreter::otherOperand() {
    operands_.clear();
}

bool PdfPathInterpreter::take(std::size_t n) {
    return operands_.size() >= n;
}

Point2Df PdfPathInterpreter::place(double x, double y) const {
    const double *m = state_.ctm;
    return Point2Df{float(m[0] * x + m[2] * y + m[4]), float(m[1] * x + m[3] * y + m[5])};
}

void PdfPathInterpreter::moveTo(double x, double y) {
    path_.push_back(Subpath{});
    start_ = Point2Df{float(x), float(y)};
    lineTo(x, y);
}

void PdfPathInterpreter::lineTo(double x, double y) {
    if (path_.empty()) path_.push_back(Subpath{});
    current_ = Point2Df{float(x), float(y)};
    if (totalPoints_ + pathPoints_ >= kPdfMaxPathPoints) return;
    const Point2Df p = place(x, y);
    if (!usable(p)) return;
    std::vector<Point2Df> &pts = path_.back().points;
    if (!pts.empty() && pts.back().x == p.x && pts.back().y == p.y) return;
    pts.push_back(p);
    ++pathPoints_;
}

void PdfPathInterpreter::curveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
    const double x0 = current_.x, y0 = current_.y;
    for (int k = 1; k <= kCurveSegments; ++k) {
        const double t = double(k) / kCurveSegments, u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        lineTo(a * x0 + b * x1 + c * x2 + d * x3, a * y0 + b * y1 + c * y2 + d * y3);
    }
}

void PdfPathInterpreter::paint(bool stroke, bool close) {
    if (close && !path_.empty()) path_.back().closed = true;
    if (stroke) {
        for (Subpath &s : path_) {
            if (s.points.size() < 2) continue; // no segment to stroke
            PdfStroke out;
            out.points = std::move(s.points);
            out.closed = s.closed && out.points.size() > 2;
            out.grey = state_.grey;
            out.width = state_.width;
            totalPoints_ += out.points.size();
            strokes_.push_back(std::move(out));
        }
    }
    path_.clear();
    pathPoints_ = 0;
}

void PdfPathInterpreter::op(const std::string &name) {
    const std::vector<double> o = operands_;
    operands_.clear();
    auto last = [&](std::size_t n, std::size_t k) { return o[o.size() - n + k]; };
    if (name == "m" && o.size() >= 2) {
        moveTo(last(2, 0), last(2, 1));
    } else if (name == "l" && o.size() >= 2) {
        lineTo(last(2, 0), last(2, 1));
    } else if (name == "c" && o.size() >= 6) {
        curveTo(last(6, 0), last(6, 1), last(6, 2), last(6, 3), last(6, 4), last(6, 5));
    } else if (name == "v" && o.size() >= 4) {
        curveTo(current_.x, current_.y, last(4, 0), last(4, 1), last(4, 2), last(4, 3));
    } else if (name == "y" && o.size() >= 4) {
        curveTo(last(4, 0), last(4, 1), last(4, 2), last(4, 3), last(4, 2), last(4, 3));
    } else if (name == "re" && o.size() >= 4) {
        const double x = last(4, 0), y = last(4, 1), w = last(4, 2), h = last(4, 3);
        moveTo(x, y);
        lineTo(x + w, y);
        lineTo(x + w, y + h);
        lineTo(x, y + h);
        path_.back().closed = true;
        current_ = start_;
    } else if (name == "h") {
        if (!path_.empty()) path_.back().closed = true;
        current_ = start_;
    } else if (name == "S") {
        paint(true, false);
    } else if (name == "s") {
        paint(true, true);
    } else if (name == "B" || name == "B*") {
        paint(true, false);
    } else if (name == "b" || name == "b*") {
        paint(true, true);
    } else if (name == "f" || name == "F" || name == "f*" || name == "n") {
        paint(false, false);
    } else if (name == "cm" && o.size() >= 6) {
        double m[6];
        for (int k = 0; k < 6; ++k)
            m[k] = last(6, k);
        bool finite = true;
        for (double v : m)
            finite = finite && std::isfinite(v);
        if (!finite) return;
        const double *c = state_.ctm;
        const double n[6] = {m[0] * c[0] + m[1] * c[2],        m[0] * c[1] + m[1] * c[3],
                             m[2] * c[0] + m[3] * c[2],        m[2] * c[1] + m[3] * c[3],
                             m[4] * c[0] + m[5] * c[2] + c[4], m[4] * c[1] + m[5] * c[3] + c[5]};
        std::copy(n, n + 6, state_.ctm);
    } else if (name == "q") {
        if (stack_.size() < kPdfMaxStateDepth) stack_.push_back(state_);
    } else if (name == "Q") {
        if (!stack_.empty()) {
            state_ = stack_.back();
            stack_.pop_back();
        }
    } else if (name == "w" && o.size() >= 1) {
        state_.width = static_cast<float>(last(1, 0));
    } else if ((name == "g" || name == "G") && o.size() >= 1) {
        state_.grey = static_cast<float>(last(1, 0));
    }
}

int32_t PdfAppendStrokes(const std::vector<PdfStroke> &strokes, PdfImportSummary *summary) {
    for (const PdfStroke &s : strokes) {
        std::vector<Point2Df> pts = s.points;
        if (s.closed) pts.push_back(pts.front());
        const int32_t colour = colourOf(s.grey), thick = thicknessOf(s.width);
        if (SetPointHSize(NPunt + static_cast<int32_t>(pts.size()) + 1) != noErr) return kAppendFailed;
        if (pts.size() == 2) {
            LINE l;
            LineToLine(&Lin_[0], &l, 1);
            l.type = 0;
            l.col = colour;
            l.thick = thick;
            l.n0 = pointOf(pts[0]);
            l.n1 = pointOf(pts[1]);
            if (!l.n0 || !l.n1) return kAppendFailed;
            if (AddLine2List(&l) != 0) return kAppendLineFailed;
            ++summary->lines;
            continue;
        }
        // Pieces of at most kPlinMaxVertices points, each starting where the last one ended.
        if (pts.size() > std::size_t(kPlinMaxVertices)) ++summary->split;
        for (std::size_t from = 0; from + 1 < pts.size(); from += kPlinMaxVertices - 1) {
            const std::size_t to = std::min(pts.size(), from + kPlinMaxVertices);
            PLIN p;
            PlinToPlin(&Plin[0], &p);
            p.type = 0;
            p.col = colour;
            p.thick = thick;
            p.vertices[0] = 0;
            for (std::size_t k = from; k < to; ++k) {
                const int32_t n = pointOf(pts[k]);
                if (!n) return kAppendFailed;
                p.vertices[++p.vertices[0]] = static_cast<uint16_t>(n);
            }
            if (AddPlin2List(&p) != 0) return kAppendFailed;
            ++summary->polylines;
        }
    }
    return 0;
}

int32_t PDF_Import(const std::string &path, PdfImportSummary *summary) {
    PdfPathInterpreter interpreter;
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processFile(path.c_str());
        std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
        if (pages.empty()) {
            summary->why = "the PDF file has no page";
            return 1;
        }
        Callbacks callbacks(&interpreter);
        pages.front().parseContents(&callbacks);
    } catch (const std::exception &e) {
        summary->why = e.what();
        return 1;
    }
    return PdfAppendStrokes(interpreter.strokes(), summary);
}
