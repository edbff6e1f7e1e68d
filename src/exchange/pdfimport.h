// PDF path import: the stroked paths of the first page of a PDF file as line elements and
// polylines in the XY plane of the user frame World, one PDF unit one model centimetre, as the page
// is shown (its /Rotate applied, the rotated page's lower left corner where the page's is). The file
// structure, the filters and the tokens of the content streams are the PDF library's (qpdf); the
// path and graphics-state operators are interpreted here (PdfPathInterpreter), so that compressed
// streams, several operators on one line, curves, rectangles and transformations all count.
//
// A stroked path of two points is a line; any other stroked path a polyline, a closed one with its
// first point repeated at its end. A path of more points than a polyline holds is split into
// several polylines that meet end to end, and the import says how many it split. Filled paths
// (f, F, f*) and paths ended with n make nothing; B, B*, b and b* are stroked as well as filled.
// Form XObjects that the page draws (Do) are read through, with their matrix, to a depth of
// kPdfMaxFormDepth. What is not read is counted by kind for the summary: filled paths, text,
// images, shadings.
#pragma once

#include "fGraf3D/3d.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// One stroked path: its points (page units, the transformation applied), whether it was closed,
// and the grey level (0 black .. 1 white) and line width it was stroked with.
struct PdfStroke {
    std::vector<Point2Df> points;
    bool closed = false;
    float grey = 0;
    float width = 0;
};

// The operators of a content stream, fed one token at a time: numbers as operands, then the
// operator that takes them. Unknown operators and operands of other kinds are dropped; an operator
// with too few operands is ignored. Bounded: a graphics-state stack of kPdfMaxStateDepth, paths of
// at most kPdfMaxPathPoints points in all.
class PdfPathInterpreter {
public:
    void operand(double v);
    // Any operand that is not a number (a name, a string, an array): it breaks the operand run.
    void otherOperand();
    void op(const std::string &name);
    const std::vector<PdfStroke> &strokes() const { return strokes_; }
    // The transformation the page starts with (a b c d e f, as the cm operator takes it).
    void setPageTransform(const double m[6]);
    // Counts something the page draws that is not read, by kind.
    void passOver(const std::string &kind);
    // What was passed over, with counts, in the order first met.
    const std::vector<std::pair<std::string, int32_t>> &passedOver() const { return passedOver_; }

private:
    struct State {
        double ctm[6] = {1, 0, 0, 1, 0, 0};
        float grey = 0;
        float width = 0;
    };
    struct Subpath {
        std::vector<Point2Df> points;
        bool closed = false;
    };
    bool take(std::size_t n); // the last n operands are numbers: true
    Point2Df place(double x, double y) const;
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    void paint(bool stroke, bool close);

    std::vector<double> operands_;
    std::vector<State> stack_;
    State state_;
    std::vector<Subpath> path_;
    Point2Df current_{0, 0}; // the current point, untransformed
    Point2Df start_{0, 0};   // the start of the current subpath, untransformed
    std::size_t pathPoints_ = 0;
    std::size_t totalPoints_ = 0;
    std::vector<PdfStroke> strokes_;
    std::vector<std::pair<std::string, int32_t>> passedOver_;
};

inline constexpr std::size_t kPdfMaxStateDepth = 64;
inline constexpr std::size_t kPdfMaxPathPoints = 1000000;
inline constexpr int kPdfMaxFormDepth = 16;

// The page transformation of a page rotated by `rotate` degrees clockwise for showing (0, 90, 180
// or 270; other values are taken to the nearest quarter turn below them) over the media box x0 y0
// x1 y1: the page as shown, its lower left corner at (x0, y0).
void PdfRotation(int rotate, double x0, double y0, double x1, double y1, double m[6]);

// Results of PDF_Import.
struct PdfImportSummary {
    int32_t lines = 0, polylines = 0;
    int32_t split = 0;                                       // paths split into several polylines
    std::string why;                                         // why the file could not be read
    int32_t rotate = 0;                                      // the page's rotation applied, degrees clockwise
    int32_t forms = 0;                                       // form XObjects read through
    std::vector<std::pair<std::string, int32_t>> passedOver; // what the page draws that is not read
};

// Reads the first page of the PDF at path and appends its stroked paths. 0 when the page was read
// (what it made in *summary), 1 when the file is no PDF the library can read (nothing changed),
// -1 or -2 when a table could not grow (what was made stays).
int32_t PDF_Import(const std::string &path, PdfImportSummary *summary);

// The same over the strokes of an interpreter (the part PDF_Import does after reading the page).
int32_t PdfAppendStrokes(const std::vector<PdfStroke> &strokes, PdfImportSummary *summary);
