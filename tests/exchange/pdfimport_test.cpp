// PDF path import: the interpreter of the path and graphics-state operators, the elements made
// from its strokes (lines, polylines, closed ones, long ones split), and whole files read through
// the PDF library, hand-written here, damaged ones included.
#include "exchange/pdfimport.h"

#include "../elementi/model_fixture.h"
#include "../elementi/objt_testing.h"
#include "../support/test_tempdir.h"

#include "exchange/importdispatch.h"

#include <fstream>
#include <sstream>

namespace {

// Feeds a content stream written as text ("10 20 m 110 20 l S") to an interpreter.
std::vector<PdfStroke> Interpret(const std::string &content) {
    PdfPathInterpreter in;
    std::istringstream words(content);
    for (std::string w; words >> w;) {
        char *end = nullptr;
        const double v = std::strtod(w.c_str(), &end);
        if (end && *end == '\0' && !w.empty())
            in.operand(v);
        else if (w[0] == '/')
            in.otherOperand();
        else
            in.op(w);
    }
    return in.strokes();
}

// A stream object of the given dictionary entries and content.
std::string StreamObject(const std::string &entries, const std::string &content) {
    return "<< " + entries + " /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
           "\nendstream";
}

// A one-page PDF whose page content is `content`, with a correct cross-reference table; `page`
// adds entries to the page's dictionary, `more` objects 5, 6 ... after the content stream.
std::string MakePdf(const std::string &content, const std::string &page = "",
                    const std::vector<std::string> &more = {}) {
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 400] /Contents 4 0 R " + page + " >>",
        StreamObject("", content),
    };
    objects.insert(objects.end(), more.begin(), more.end());
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t k = 0; k < objects.size(); ++k) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(k + 1) + " 0 obj\n" + objects[k] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t o : offsets) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", o);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

class PdfImportTest : public ModelTest {
protected:
    int32_t ImportBytes(const std::string &bytes) {
        const std::filesystem::path file = dir.path() / "page.pdf";
        std::ofstream(file, std::ios::binary) << bytes;
        summary = PdfImportSummary{};
        return PDF_Import(file.string(), &summary);
    }
    PdfImportSummary summary;
    TestDir dir{"pdfimport"};
};

TEST(PdfPathInterpreterTest, StrokedFilledAndClosedPaths) {
    auto s = Interpret("10 20 m 110 20 l S");
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].points.size(), 2u);
    EXPECT_FLOAT_EQ(s[0].points[1].x, 110.0f);
    EXPECT_FALSE(s[0].closed);
    s = Interpret("10 20 m 110 20 l 110 80 l s");
    ASSERT_EQ(s.size(), 1u);
    EXPECT_TRUE(s[0].closed);
    EXPECT_EQ(s[0].points.size(), 3u);
    EXPECT_TRUE(Interpret("10 20 m 110 20 l 110 80 l f").empty());
    EXPECT_TRUE(Interpret("10 20 m 110 20 l 110 80 l F").empty());
    EXPECT_TRUE(Interpret("10 20 m 110 20 l 110 80 l f*").empty());
    EXPECT_TRUE(Interpret("10 20 m 110 20 l n").empty());
    EXPECT_TRUE(Interpret("S").empty()); // nothing to stroke makes nothing
    EXPECT_EQ(Interpret("0 0 m 10 0 l 10 10 l B").size(), 1u);
    // Two subpaths stroked at once give two strokes.
    EXPECT_EQ(Interpret("0 0 m 10 0 l 20 0 m 30 0 l S").size(), 2u);
}

TEST(PdfPathInterpreterTest, RectangleUnderATransformAndTheStateStack) {
    auto s = Interpret("q 2 0 0 2 100 50 cm 10 10 20 5 re S Q 0 0 m 1 0 l S");
    ASSERT_EQ(s.size(), 2u);
    ASSERT_EQ(s[0].points.size(), 4u);
    EXPECT_TRUE(s[0].closed);
    EXPECT_FLOAT_EQ(s[0].points[0].x, 120.0f);
    EXPECT_FLOAT_EQ(s[0].points[0].y, 70.0f);
    EXPECT_FLOAT_EQ(s[0].points[2].x, 160.0f);
    EXPECT_FLOAT_EQ(s[0].points[2].y, 80.0f);
    // After Q the transformation is the identity again.
    EXPECT_FLOAT_EQ(s[1].points[1].x, 1.0f);
}

TEST(PdfPathInterpreterTest, CurvesEndAtTheirEndPoints) {
    for (const char *curve : {"0 0 m 0 10 10 10 10 0 c S", "0 0 m 10 10 10 0 v S", "0 0 m 0 10 10 0 y S"}) {
        const auto s = Interpret(curve);
        ASSERT_EQ(s.size(), 1u) << curve;
        EXPECT_GT(s[0].points.size(), 8u) << curve;
        EXPECT_NEAR(s[0].points.back().x, 10.0f, 1e-4f) << curve;
        EXPECT_NEAR(s[0].points.back().y, 0.0f, 1e-4f) << curve;
    }
    // The symmetric cubic from (0, 0) to (10, 0) through control points at height 10 peaks at 7.5.
    const auto s = Interpret("0 0 m 0 10 10 10 10 0 c S");
    float top = 0;
    for (const Point2Df &p : s[0].points)
        top = std::max(top, p.y);
    EXPECT_NEAR(top, 7.5f, 1e-4f);
}

TEST(PdfPathInterpreterTest, GreyWidthAndHostileOperands) {
    const auto s = Interpret("0.5 g 2 w 0 0 m 1 0 l S");
    ASSERT_EQ(s.size(), 1u);
    EXPECT_FLOAT_EQ(s[0].grey, 0.5f);
    EXPECT_FLOAT_EQ(s[0].width, 2.0f);
    // Too few operands, names in place of numbers, unbounded stacks: nothing breaks.
    EXPECT_TRUE(Interpret("m l c re cm w g S").empty());
    EXPECT_TRUE(Interpret("0 /Name m 5 l S").empty());
    std::string deep;
    for (int k = 0; k < 1000; ++k)
        deep += "q 2 0 0 2 0 0 cm ";
    for (int k = 0; k < 2000; ++k)
        deep += "Q ";
    EXPECT_EQ(Interpret(deep + "0 0 m 1 0 l S")[0].points[1].x, 1.0f);
    EXPECT_TRUE(Interpret("0 0 m 1e300 1e300 l 1e300 0 0 1e300 0 0 cm 5 5 l S").empty());
}

TEST_F(PdfImportTest, LinesABezierAndARectangleUnderATransform) {
    ASSERT_EQ(ImportBytes(MakePdf("0.5 g 2 w\n10 20 m 110 20 l S\n0 0 m 0 10 10 10 10 0 c S\n"
                                  "q 1 0 0 1 100 100 cm 0 0 50 30 re S Q\n0 0 m 5 5 l f\n")),
              0)
        << summary.why;
    EXPECT_EQ(summary.lines, 1);
    EXPECT_EQ(summary.polylines, 2);
    ASSERT_EQ(NLin_, 1);
    EXPECT_TRUE(Near(P(Lin_[1].n0), Point3D{10, 20, 0}));
    EXPECT_TRUE(Near(P(Lin_[1].n1), Point3D{110, 20, 0}));
    EXPECT_EQ(Lin_[1].thick, 3);
    ASSERT_EQ(NPlin, 2);
    // The rectangle, closed: its first corner repeated at its end.
    ExpectPositions(Plin[2].vertices,
                    {{100, 100, 0}, {150, 100, 0}, {150, 130, 0}, {100, 130, 0}, {100, 100, 0}});
}

TEST_F(PdfImportTest, LongClosedPathsAreSplitAndSaidSo) {
    std::string content = "0 0 m";
    for (int k = 1; k < 200; ++k)
        content += " " + std::to_string(k) + " " + std::to_string(k % 2) + " l";
    content += " s";
    ASSERT_EQ(ImportBytes(MakePdf(content)), 0);
    EXPECT_EQ(summary.split, 1);
    // 201 points (the closing one included): 95 + 95 + 13, meeting end to end.
    ASSERT_EQ(NPlin, 3);
    EXPECT_EQ(Plin[1].vertices[0], 95);
    EXPECT_EQ(Plin[2].vertices[0], 95);
    EXPECT_EQ(Plin[3].vertices[0], 13);
    EXPECT_EQ(Plin[1].vertices[95], Plin[2].vertices[1]);
    EXPECT_EQ(Plin[3].vertices[13], Plin[1].vertices[1]); // closed: it ends where it began
}

TEST_F(PdfImportTest, DamagedFilesChangeNothing) {
    const std::string good = MakePdf("0 0 m 10 0 l S");
    for (const std::string &bad : {std::string("not a pdf"), std::string(), good.substr(0, 40),
                                   std::string("%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\n%%EOF")}) {
        EXPECT_NE(ImportBytes(bad), 0);
        EXPECT_EQ(NLin_ + NPlin, 0);
    }
    // A cross-reference table that lies is repaired by the library: the page still reads.
    std::string shifted = good;
    shifted.insert(9, "% a comment that moves every object\n");
    EXPECT_EQ(ImportBytes(shifted), 0);
    EXPECT_EQ(NLin_, 1);
}

// A file without the PDF header in its first kilobyte is refused with that reason, before the
// library searches it for objects; a header after a little leading junk still reads.
TEST_F(PdfImportTest, AFileWithoutTheHeaderIsRefusedWithTheReason) {
    std::string noise(1 << 20, '\0');
    uint32_t x = 12345;
    for (char &c : noise) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 24);
    }
    for (std::size_t at; (at = noise.find("%PDF-")) != std::string::npos;)
        noise[at] = ' ';
    for (const std::string &bad : {noise, std::string(2000, ' ') + MakePdf("0 0 m 10 0 l S")}) {
        EXPECT_EQ(ImportBytes(bad), 1);
        EXPECT_EQ(summary.why, "not a PDF file: there is no PDF header (%PDF-) in its first 1024 bytes");
        EXPECT_EQ(NLin_ + NPlin, 0);
    }
    EXPECT_EQ(ImportBytes(std::string(1000, ' ') + MakePdf("0 0 m 10 0 l S")), 0) << summary.why;
    EXPECT_EQ(NLin_, 1);
}

TEST_F(PdfImportTest, ThroughTheImportDispatcher) {
    const std::filesystem::path file = dir.path() / "plan.pdf";
    std::ofstream(file, std::ios::binary) << MakePdf("0 0 m 100 0 l S 0 0 m 0 100 l 100 100 l S");
    ImportSummary s;
    EXPECT_EQ(ImportFile(file.string(), FourCharCode(" FDP"), false, nullptr, &s), kImportDone);
    EXPECT_EQ(s.lines, 2);
    EXPECT_EQ(UndoSnapshotCount(), 1);
}

// The page as it is shown: a page turned by /Rotate (here inherited from the page tree) gives its
// lines where the viewer draws them, the turned page's lower left corner where the page's is.
TEST_F(PdfImportTest, ThePagesRotationIsApplied) {
    struct Case {
        int rotate;
        Point3D from, to; // the line 10 20 -> 110 20 on the 600 x 400 page
    };
    const Case cases[] = {
        {0, {10, 20, 0}, {110, 20, 0}},      {90, {20, 590, 0}, {20, 490, 0}},
        {180, {590, 380, 0}, {490, 380, 0}}, {270, {380, 10, 0}, {380, 110, 0}},
        {-90, {380, 10, 0}, {380, 110, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rotate);
        ResetAllModelState();
        std::string pdf = MakePdf("10 20 m 110 20 l S", "/Rotate " + std::to_string(c.rotate));
        ASSERT_EQ(ImportBytes(pdf), 0) << summary.why;
        EXPECT_EQ(summary.rotate, (c.rotate + 360) % 360);
        ASSERT_EQ(NLin_, 1);
        EXPECT_TRUE(Near(P(Lin_[1].n0), c.from)) << Str(P(Lin_[1].n0));
        EXPECT_TRUE(Near(P(Lin_[1].n1), c.to)) << Str(P(Lin_[1].n1));
    }
}

// A page drawn through form XObjects (as reportlab and LibreOffice write it) is read through them,
// each with its matrix; images and filled areas are counted as passed over.
TEST_F(PdfImportTest, FormXObjectsAreReadThroughAndTheRestCounted) {
    const std::string pdf =
        MakePdf("q 1 0 0 1 100 0 cm /FormXob.F1 Do Q /Im1 Do 0 0 m 5 0 l 5 5 l f BT ET", "/Resources 5 0 R",
                {"<< /XObject << /FormXob.F1 6 0 R /Im1 8 0 R >> >>",
                 StreamObject("/Type /XObject /Subtype /Form /BBox [0 0 600 400] /Matrix [2 0 0 2 0 0] "
                              "/Resources << /XObject << /Inner 7 0 R >> >>",
                              "0 0 m 10 0 l S /Inner Do /Inner Do"),
                 StreamObject("/Type /XObject /Subtype /Form /BBox [0 0 100 100]", "0 0 m 0 10 l 10 10 l S"),
                 StreamObject("/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
                              "/BitsPerComponent 8",
                              "A")});
    ASSERT_EQ(ImportBytes(pdf), 0) << summary.why;
    EXPECT_EQ(summary.forms, 3);
    ASSERT_EQ(NLin_, 1);
    EXPECT_TRUE(Near(P(Lin_[1].n0), Point3D{100, 0, 0}));
    EXPECT_TRUE(Near(P(Lin_[1].n1), Point3D{120, 0, 0})); // the form's matrix doubles it
    ASSERT_EQ(NPlin, 2);                                  // the inner form's path, drawn twice alike
    ExpectPositions(Plin[2].vertices, {{100, 0, 0}, {100, 20, 0}, {120, 20, 0}});
    const std::vector<std::pair<std::string, int32_t>> passed = {
        {"image", 1}, {"filled path", 1}, {"text", 1}};
    EXPECT_EQ(summary.passedOver, passed);
}

// A form that draws itself is read once, not forever.
TEST_F(PdfImportTest, AFormThatDrawsItselfEnds) {
    const std::string pdf = MakePdf("/F Do", "/Resources << /XObject << /F 5 0 R >> >>",
                                    {StreamObject("/Type /XObject /Subtype /Form /BBox [0 0 9 9] "
                                                  "/Resources << /XObject << /F 5 0 R >> >>",
                                                  "0 0 m 10 0 l S /F Do")});
    ASSERT_EQ(ImportBytes(pdf), 0) << summary.why;
    EXPECT_EQ(NLin_, 1);
    EXPECT_EQ(summary.forms, 1);
}

// A page with nothing that can be read says so: the desktop's message and the command line's
// failure name what was passed over.
TEST_F(PdfImportTest, NothingImportedIsSaid) {
    const std::filesystem::path file = dir.path() / "filled.pdf";
    std::ofstream(file, std::ios::binary) << MakePdf("0 0 m 50 0 l 50 50 l f 0 0 100 100 re f");
    ImportSummary s;
    EXPECT_EQ(ImportFile(file.string(), kKindPDF, false, nullptr, &s), kImportDone);
    EXPECT_FALSE(s.madeSomething());
    ASSERT_EQ(s.notes.size(), 1u);
    EXPECT_EQ(s.notes[0].second, "2 filled path");
    const std::string cmd = std::string("'") + QRV_CLI_PATH + "' import - '" + file.string() + "' 2>&1";
    FILE *p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[256];
    while (std::fgets(buf, sizeof buf, p))
        out += buf;
    EXPECT_NE(pclose(p), 0) << out;
    EXPECT_NE(out.find("passed_over: 2 filled path\n"), std::string::npos) << out;
    EXPECT_NE(out.find("error: nothing was imported"), std::string::npos) << out;
}

} // namespace
