// The imports at the model's point limit: a drawing (DXF, picture, PDF page) or a project merged
// whose points the model cannot hold is taken back whole, with one reason that says how many
// points were left, the model and undo as they were; with the points it needs left, it is made.
#include "exchange/importdispatch.h"

#include "../elementi/model_fixture.h"
#include "../support/test_tempdir.h"

#include "exchange/pict.h"
#include "persist/projectfile.h"
#include "persist/undo.h"
#include "shell/alerts.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A one-page PDF whose page content is `content`, with a correct cross-reference table.
std::string OnePagePdf(const std::string &content) {
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 400] /Contents 4 0 R >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
    };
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
    return pdf + "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
}

// A version-1 picture file of two lines, (0, 0)-(10, 10) and (50, 0)-(60, 20), in a 200 x 100 frame.
std::string TwoLinePicture() {
    std::string b(kPictFileHeader, '\0');
    auto w16 = [&b](int v) {
        b += static_cast<char>((v >> 8) & 0xFF);
        b += static_cast<char>(v & 0xFF);
    };
    w16(0);
    for (int v : {0, 0, 100, 200}) // the frame: top, left, bottom, right
        w16(v);
    b += "\x11\x01";
    const std::array<std::array<int, 4>, 2> lines = {{{0, 0, 10, 10}, {50, 0, 60, 20}}}; // h0 v0 h1 v1
    for (const auto &l : lines) {
        b += '\x20';
        for (int k = 0; k < 4; k += 2) // a point: v, then h
            w16(l[k + 1]), w16(l[k]);
    }
    b += '\xFF';
    return b;
}

const char *const kTwoLineDxf = "0\nSECTION\n2\nENTITIES\n"
                                "0\nLINE\n10\n0\n20\n300\n30\n0\n11\n100\n21\n300\n31\n0\n"
                                "0\nLINE\n10\n0\n20\n500\n30\n0\n11\n100\n21\n500\n31\n0\n"
                                "0\nENDSEC\n0\nEOF\n";

class ImportPointsTest : public ModelTest {
protected:
    static std::vector<uint8_t> Document() {
        std::vector<uint8_t> bytes;
        EXPECT_EQ(ProjectFile_WriteBytes(&bytes), noErr);
        return bytes;
    }
    std::string Write(const char *name, const std::string &bytes) const {
        const std::string p = (dir.path() / name).string();
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    TestDir dir{"importpoints"};
};

TEST_F(ImportPointsTest, WhatTheModelCannotHoldIsTakenBackWholeAndWhatJustFitsIsImported) {
    // The project merged: one line of two points.
    MakeLine(Pt(0, 0, 0), Pt(100, 0, 0));
    const std::vector<uint8_t> oneLine = Document();
    ResetAllModelState();
    struct Case {
        const char *what;
        std::string file;
        uint32_t kind;
        int32_t fits;    // the fewest points left with which it is made (what it appends, and the
                         // room the last element reserves beyond what it appends)
        int32_t refused; // the status with one point fewer
        const char *says;
    } cases[] = {
        {"DXF drawing of two lines", Write("two.dxf", kTwoLineDxf), kKindDXF, 4 + 1, kImportNoRoom,
         "needs more than the 4 left"},
        {"picture of two lines", Write("two.pict", TwoLinePicture()), kKindPICT, 4 + 1, kImportNoRoom,
         "needs more than the 4 left"},
        {"PDF page of a path of three points", Write("path.pdf", OnePagePdf("10 10 m 100 10 l 100 100 l S")),
         kKindPDF, 3 + 1, kImportNoRoom, "needs more than the 3 left"},
        {"project merged", Write("line.qrv", std::string(oneLine.begin(), oneLine.end())), kKindPRJT, 2,
         kImportFailed, "at most 1 more fit"},
    };
    for (const Case &c : cases) {
        for (const int32_t left : {c.fits - 1, c.fits}) {
            SCOPED_TRACE(std::string(c.what) + ", points left: " + std::to_string(left));
            ResetAllModelState();
            Undo_Reset();
            // The model: a face (away from what the files draw, so that no point of theirs is one of
            // its points), and points no element uses up to the points left.
            MakeSquareFace(-5000, -5000, 50);
            const int32_t fill = kMaxWorldPoints - left;
            ASSERT_EQ(SetPointHSize(fill), noErr);
            while (NPunt < fill)
                Pt(float(NPunt), 100000, 0);
            Alerts_Reset();
            const std::vector<uint8_t> before = Document();
            const int snapshots = UndoSnapshotCount();
            const int32_t lines = NLin_, plines = NPlin;
            ImportSummary summary;
            const int32_t status = ImportFile(c.file, c.kind, false, nullptr, &summary);
            if (left < c.fits) {
                EXPECT_EQ(status, c.refused) << summary.why;
                EXPECT_NE(summary.why.find(c.says), std::string::npos) << summary.why;
                EXPECT_FALSE(summary.madeSomething());
                EXPECT_EQ(Document(), before);
                EXPECT_EQ(UndoSnapshotCount(), snapshots);
                // A drawing's refusal is told by its caller (the reason above); the merge tells it
                // with its one message.
                EXPECT_EQ(AlertCount(), c.kind == kKindPRJT ? 1 : 0) << LastAlertText();
                if (c.kind == kKindPRJT) {
                    EXPECT_STREQ(LastAlertKey(), "MergePoints");
                }
                EXPECT_FALSE(WorldPoints_LimitRefused()) << "the operation is over";
            } else {
                EXPECT_EQ(status, kImportDone) << summary.why;
                EXPECT_EQ(AlertCount(), 0) << LastAlertText();
                EXPECT_GT(NLin_ + NPlin, lines + plines);
                EXPECT_LE(NPunt, kMaxWorldPoints);
                EXPECT_EQ(UndoSnapshotCount(), snapshots + 1);
            }
        }
    }
}

} // namespace
