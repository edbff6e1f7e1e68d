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
#include <fstream>

namespace {

// Segments of a flattened Bezier curve.
constexpr int kCurveSegments = 16;
// Operands kept before an operator (no path operator takes more than six).
constexpr std::size_t kMaxOperands = 16;

// Feeds the tokens of a content stream to the interpreter, and reads the form XObjects it draws
// (Do) through, within their own resources and matrix.
class Callbacks : public QPDFObjectHandle::ParserCallbacks {
public:
    Callbacks(PdfPathInterpreter *interpreter, QPDFObjectHandle resources, int depth, int *forms,
              std::vector<QPDFObjGen> *open)
        : interpreter_(interpreter), resources_(resources), depth_(depth), forms_(forms), open_(open) {}
    // A name is held in lastName_ until the operator that uses it, while numbers collect in the
    // interpreter. Do is handled here rather than in the interpreter because it needs the
    // resources, which only this class knows.
    void handleObject(QPDFObjectHandle obj) override {
        if (obj.isOperator()) {
            const std::string op = obj.getOperatorValue();
            if (op == "Do")
                draw(lastName_);
            else
                interpreter_->op(op);
            // Forgotten after each operator, so that a Do without a name of its own does not draw
            // the XObject of an earlier one.
            lastName_.clear();
        } else if (obj.isNumber()) {
            interpreter_->operand(obj.getNumericValue());
        } else {
            // The latest operand that is not a number decides: a string or an array after a name
            // empties it again.
            lastName_ = obj.isName() ? obj.getName() : std::string();
            interpreter_->otherOperand();
        }
    }
    void handleEOF() override {}

private:
    // The XObject of that name in the resources: a form is read through, an image counted.
    void draw(const std::string &name) {
        // Resources that are no dictionary, an absent /XObject entry, an empty name and an unknown
        // name all end as a null object, which the stream test below counts as "XObject not
        // found".
        QPDFObjectHandle xobjects =
            resources_.isDictionary() ? resources_.getKey("/XObject") : QPDFObjectHandle::newNull();
        QPDFObjectHandle x =
            xobjects.isDictionary() && !name.empty() ? xobjects.getKey(name) : QPDFObjectHandle::newNull();
        if (!x.isStream()) {
            interpreter_->passOver("XObject not found");
            return;
        }
        QPDFObjectHandle dict = x.getDict();
        QPDFObjectHandle subtype = dict.getKey("/Subtype");
        const std::string kind = subtype.isName() ? subtype.getName() : std::string();
        if (kind == "/Image") {
            interpreter_->passOver("image");
            return;
        }
        if (kind != "/Form") {
            interpreter_->passOver("XObject " + kind);
            return;
        }
        // The list open_ holds the forms being read at this moment, so a form that draws itself,
        // directly or through another, is stopped. The same form drawn twice in a row is read
        // twice, since its id is taken off in between. The page has depth 0 and a form it draws
        // depth 1, so forms are read down to depth kPdfMaxFormDepth.
        const QPDFObjGen id = x.getObjGen();
        if (depth_ >= kPdfMaxFormDepth || std::find(open_->begin(), open_->end(), id) != open_->end()) {
            interpreter_->passOver("form XObject nested too deep");
            return;
        }
        ++*forms_;
        interpreter_->op("q");
        // The form's matrix goes through the interpreter's own cm, so it multiplies onto the
        // transformation in force at the Do. An entry that is not a number empties the operands;
        // at most five can then follow, and cm, needing six, leaves the transformation alone.
        QPDFObjectHandle matrix = dict.getKey("/Matrix");
        if (matrix.isArray() && matrix.getArrayNItems() == 6) {
            for (int k = 0; k < 6; ++k) {
                QPDFObjectHandle v = matrix.getArrayItem(k);
                if (v.isNumber())
                    interpreter_->operand(v.getNumericValue());
                else
                    interpreter_->otherOperand();
            }
            interpreter_->op("cm");
        }
        // A form without a resource dictionary looks its names up in those of the stream that
        // draws it.
        QPDFObjectHandle own = dict.getKey("/Resources");
        // The nested reader has its own lastName_, depth and resources but shares the interpreter,
        // so the form's strokes join the page's in drawing order.
        Callbacks inner(interpreter_, own.isDictionary() ? own : resources_, depth_ + 1, forms_, open_);
        open_->push_back(id);
        x.parseAsContents(&inner);
        open_->pop_back();
        interpreter_->op("Q");
    }

    PdfPathInterpreter *interpreter_;
    QPDFObjectHandle resources_;
    int depth_;
    // Points at one counter for the whole page, shared by the nested readers, as is the list in
    // open_.
    int *forms_;
    std::vector<QPDFObjGen> *open_;
    std::string lastName_;
};

// Keeps points that are infinite, not numbers or beyond kMaxCoordinate in either direction out of
// the path; the bound itself is allowed.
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

// A grey that is not finite counts as black, and others are held to 0 .. 1 before rounding, so the
// cast cannot overflow: 0.5 gives 32767.5, rounded to 32768. The colour returned is the palette
// index plus one.
int32_t colourOf(float grey) {
    const float g = std::clamp(std::isfinite(grey) ? grey : 0.0f, 0.0f, 1.0f);
    const auto c = static_cast<uint16_t>(std::lround(g * 65535.0f));
    return platform::nearestPaletteIndex(RGBColor{c, c, c}) + 1;
}

// The fraction is cut off and one added, so a width of 0 or 0.5 gives 1, 2.7 gives 3, and the
// result stays within 1 .. 1001. The clamp comes before the cast, which is undefined for a float
// too large for the integer.
int32_t thicknessOf(float width) {
    const float w = std::isfinite(width) ? std::clamp(width, 0.0f, 1000.0f) : 0.0f;
    return static_cast<int32_t>(w) + 1;
}

} // namespace

// The double remainder brings negative angles into 0 .. 359 before the division: -90 becomes 270,
// row 3. The offsets put the turned box back at (x0, y0). For 90 degrees and a box 0 0 200 100, x'
// = y and y' = 200 - x: the corner (200, 0) goes to (0, 0) and (0, 0) to (0, 200), the top left.
void PdfRotation(int rotate, double x0, double y0, double x1, double y1, double m[6]) {
    const int quarter = ((rotate % 360) + 360) % 360 / 90;
    const double r[4][6] = {{1, 0, 0, 1, 0, 0},
                            {0, -1, 1, 0, x0 - y0, y0 + x1},
                            {-1, 0, 0, -1, x0 + x1, y0 + y1},
                            {0, 1, -1, 0, x0 + y1, y0 - x0}};
    std::copy(r[quarter], r[quarter] + 6, m);
}

// Replaces the transformation instead of multiplying onto it, so it belongs before the first
// token; the page's own cm operators then build on it.
void PdfPathInterpreter::setPageTransform(const double m[6]) {
    std::copy(m, m + 6, state_.ctm);
}

void PdfPathInterpreter::passOver(const std::string &kind) {
    for (auto &[name, count] : passedOver_)
        if (name == kind) {
            ++count;
            return;
        }
    passedOver_.emplace_back(kind, 1);
}

// When full, the oldest operand goes. Operators read from the end of the run, so they still find
// theirs.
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

// Reckoned in double and narrowed to float only at the end, so that large offsets that cancel out
// lose less.
Point2Df PdfPathInterpreter::place(double x, double y) const {
    const double *m = state_.ctm;
    return Point2Df{float(m[0] * x + m[2] * y + m[4]), float(m[1] * x + m[3] * y + m[5])};
}

void PdfPathInterpreter::moveTo(double x, double y) {
    path_.push_back(Subpath{});
    // Kept for h and re, which bring the current point back here.
    start_ = Point2Df{float(x), float(y)};
    lineTo(x, y);
}

void PdfPathInterpreter::lineTo(double x, double y) {
    // A segment without a moveTo before it still needs a subpath to go into.
    if (path_.empty()) path_.push_back(Subpath{});
    // Set before the returns below: a point that is dropped still moves the current point, so a
    // following curve starts from the right place.
    current_ = Point2Df{float(x), float(y)};
    // Strokes already kept and the path being built count together towards the bound; points
    // beyond it are dropped without a failure.
    if (totalPoints_ + pathPoints_ >= kPdfMaxPathPoints) return;
    const Point2Df p = place(x, y);
    if (!usable(p)) return;
    std::vector<Point2Df> &pts = path_.back().points;
    // A point equal to the one before it would make a segment of no length. Compared after the
    // transformation, as the points are stored.
    if (!pts.empty() && pts.back().x == p.x && pts.back().y == p.y) return;
    pts.push_back(p);
    ++pathPoints_;
}

void PdfPathInterpreter::curveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
    // Copied first, because each lineTo below moves current_ and the curve must keep its start.
    const double x0 = current_.x, y0 = current_.y;
    for (int k = 1; k <= kCurveSegments; ++k) {
        // Weights of the cubic Bezier form. At k = 8, t is 0.5 and they are 0.125, 0.375, 0.375,
        // 0.125; at k = 16, u is 0 and only the end point counts, so the curve ends exactly on it.
        // The start is not added, being in the path already.
        const double t = double(k) / kCurveSegments, u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        lineTo(a * x0 + b * x1 + c * x2 + d * x3, a * y0 + b * y1 + c * y2 + d * y3);
    }
}

// Ends the path whichever way it is painted. Closing touches only the last subpath; earlier ones
// are closed only if h or re did so.
void PdfPathInterpreter::paint(bool stroke, bool close) {
    if (close && !path_.empty()) path_.back().closed = true;
    if (stroke) {
        for (Subpath &s : path_) {
            if (s.points.size() < 2) continue; // no segment to stroke
            PdfStroke out;
            out.points = std::move(s.points);
            // With two points, closing would only run back over the same segment, so the stroke
            // stays an open line.
            out.closed = s.closed && out.points.size() > 2;
            // Grey and width are those in force at the painting operator, not those when the path
            // was built.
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
    // Copied and cleared at once, so that every operator, even an unknown one, uses up its
    // operands and leaves none to the next.
    const std::vector<double> o = operands_;
    operands_.clear();
    // The k-th of the last n operands, with surplus ones in front ignored: after 9 1 2, the
    // operator m reads 1 and 2. Each caller checks the count first, or the index would run below
    // zero.
    auto last = [&](std::size_t n, std::size_t k) { return o[o.size() - n + k]; };
    if (name == "m" && o.size() >= 2) {
        moveTo(last(2, 0), last(2, 1));
    } else if (name == "l" && o.size() >= 2) {
        lineTo(last(2, 0), last(2, 1));
    } else if (name == "c" && o.size() >= 6) {
        curveTo(last(6, 0), last(6, 1), last(6, 2), last(6, 3), last(6, 4), last(6, 5));
    } else if (name == "v" && o.size() >= 4) {
        // The current point serves as the first control point.
        curveTo(current_.x, current_.y, last(4, 0), last(4, 1), last(4, 2), last(4, 3));
    } else if (name == "y" && o.size() >= 4) {
        // The end point serves as the second control point as well.
        curveTo(last(4, 0), last(4, 1), last(4, 2), last(4, 3), last(4, 2), last(4, 3));
    } else if (name == "re" && o.size() >= 4) {
        const double x = last(4, 0), y = last(4, 1), w = last(4, 2), h = last(4, 3);
        moveTo(x, y);
        lineTo(x + w, y);
        lineTo(x + w, y + h);
        lineTo(x, y + h);
        // The fourth side is not drawn here; it comes from the closed mark when the stroke is
        // appended. moveTo has made the subpath, so back() is there.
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
        bool drawn = false;
        // A fill is counted once per operator, however many subpaths it has, and only when some
        // subpath has at least two points.
        for (const Subpath &p : path_)
            drawn = drawn || p.points.size() >= 2;
        if (drawn && name != "n") passOver("filled path");
        paint(false, false);
    } else if (name == "BT") {
        passOver("text");
    } else if (name == "EI") {
        passOver("image");
    } else if (name == "sh") {
        passOver("shading");
    } else if (name == "cm" && o.size() >= 6) {
        double m[6];
        for (int k = 0; k < 6; ++k)
            m[k] = last(6, k);
        // One value that is not finite would spoil every later point, so such a matrix is ignored
        // whole.
        bool finite = true;
        for (double v : m)
            finite = finite && std::isfinite(v);
        if (!finite) return;
        const double *c = state_.ctm;
        // The new matrix acts on a point first, the old one after it. With an old scale of 2 and a
        // new shift of 10 in x, the offset becomes 20, and x = 1 lands on 22 = 2 * (1 + 10). Built
        // in n because c points into the matrix being replaced.
        const double n[6] = {m[0] * c[0] + m[1] * c[2],        m[0] * c[1] + m[1] * c[3],
                             m[2] * c[0] + m[3] * c[2],        m[2] * c[1] + m[3] * c[3],
                             m[4] * c[0] + m[5] * c[2] + c[4], m[4] * c[1] + m[5] * c[3] + c[5]};
        std::copy(n, n + 6, state_.ctm);
    } else if (name == "q") {
        if (stack_.size() < kPdfMaxStateDepth) stack_.push_back(state_);
    } else if (name == "Q") {
        // A Q without a saved state is ignored.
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

namespace {

// Where a PDF file's header may stand: readers accept it anywhere in the first kilobyte.
constexpr std::size_t kPdfHeaderWindow = 1024;

// A shorter file is searched as far as it goes; one that cannot be opened gives no bytes and so
// false.
bool pdfHeaderFound(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::string start(kPdfHeaderWindow, '\0');
    in.read(start.data(), static_cast<std::streamsize>(start.size()));
    start.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return start.find("%PDF-") != std::string::npos;
}

} // namespace

// Stops at the first failure, leaving the elements already appended in the model and counted in
// the summary.
int32_t PdfAppendStrokes(const std::vector<PdfStroke> &strokes, PdfImportSummary *summary) {
    for (const PdfStroke &s : strokes) {
        std::vector<Point2Df> pts = s.points;
        // A closed stroke must have at least one point, or front() has nothing to return. paint
        // marks only strokes of more than two points closed, so from there a closed stroke has
        // four or more here and becomes a polyline.
        if (s.closed) pts.push_back(pts.front());
        const int32_t colour = colourOf(s.grey), thick = thicknessOf(s.width);
        if (SetPointHSize(NPunt + static_cast<int32_t>(pts.size()) + 1) != noErr) return kAppendFailed;
        if (pts.size() == 2) {
            LINE l;
            // Entry 0 of the table is the starting pattern; the fields that matter here are set
            // after it. The polylines below do the same with Plin[0].
            LineToLine(&Lin_[0], &l, 1);
            l.type = 0;
            l.col = colour;
            l.thick = thick;
            l.n0 = pointOf(pts[0]);
            l.n1 = pointOf(pts[1]);
            // A point number of 0 means the point was not made, so it cannot be used as an end.
            if (!l.n0 || !l.n1) return kAppendFailed;
            if (AddLine2List(&l) != 0) return kAppendLineFailed;
            ++summary->lines;
            continue;
        }
        // Pieces of at most kPlinMaxVertices points, each starting where the last one ended.
        if (pts.size() > std::size_t(kPlinMaxVertices)) ++summary->split;
        // The step is one less than a piece's size, so the joint belongs to both pieces. Were the
        // size 10, 25 points would give 0-9, 9-18 and 18-24. The test from + 1 keeps a piece of a
        // single point from being made: 19 points give 0-9 and 9-18 and stop.
        for (std::size_t from = 0; from + 1 < pts.size(); from += kPlinMaxVertices - 1) {
            const std::size_t to = std::min(pts.size(), from + kPlinMaxVertices);
            PLIN p;
            PlinToPlin(&Plin[0], &p);
            p.type = 0;
            p.col = colour;
            p.thick = thick;
            // vertices[0] is the count and the point numbers start at vertices[1]; the count is
            // raised as each one is stored.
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
    // A file without the header is no PDF file: it is refused at once, rather than searched whole
    // for objects to rebuild (many seconds on a large file) and refused without a reason.
    if (!pdfHeaderFound(path)) {
        summary->why = "not a PDF file: there is no PDF header (%PDF-) in its first " +
                       std::to_string(kPdfHeaderWindow) + " bytes";
        return 1;
    }
    PdfPathInterpreter interpreter;
    try {
        QPDF pdf;
        // Before processFile, since reading a damaged file may already give warnings.
        pdf.setSuppressWarnings(true);
        pdf.processFile(path.c_str());
        std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
        if (pages.empty()) {
            summary->why = "the PDF file has no page";
            return 1;
        }
        QPDFPageObjectHelper &page = pages.front();
        // The page as shown: its rotation (a multiple of 90 degrees, inherited from the page tree)
        // about its media box.
        QPDFObjectHandle rotate = page.getAttribute("/Rotate", false);
        // Reduced to a quarter turn in 0 .. 3 while still a long long, so a huge value cannot
        // overflow the narrower type: -90 gives -1, then 3, then 270; 450 gives 5, then 1, then
        // 90.
        const long long quarter = rotate.isInteger() ? rotate.getIntValue() / 90 : 0;
        summary->rotate = static_cast<int32_t>((quarter % 4 + 4) % 4 * 90);
        QPDFObjectHandle box = page.getAttribute("/MediaBox", false);
        double b[4] = {0, 0, 0, 0};
        if (box.isArray() && box.getArrayNItems() == 4)
            for (int k = 0; k < 4; ++k) {
                QPDFObjectHandle v = box.getArrayItem(k);
                // An entry that is no finite number counts as 0.
                b[k] = v.isNumber() && std::isfinite(v.getNumericValue()) ? v.getNumericValue() : 0.0;
            }
        double m[6];
        // A box may name its corners in either order; the rotation needs the lower left and the
        // upper right.
        PdfRotation(summary->rotate, std::min(b[0], b[2]), std::min(b[1], b[3]), std::max(b[0], b[2]),
                    std::max(b[1], b[3]), m);
        interpreter.setPageTransform(m);
        std::vector<QPDFObjGen> open;
        Callbacks callbacks(&interpreter, page.getAttribute("/Resources", false), 0, &summary->forms, &open);
        page.parseContents(&callbacks);
    } catch (const std::exception &e) {
        // Anything the library throws, even halfway through the page, ends here. The strokes read
        // so far are lost with the interpreter, and the model has not been touched, because
        // appending starts only after the whole page is read.
        summary->why = e.what();
        return 1;
    }
    summary->passedOver = interpreter.passedOver();
    return PdfAppendStrokes(interpreter.strokes(), summary);
}
