// Result grid as a text table: the layout of a face's table (title, header, rows of columns, the
// lower side read from below, holes and cells outside the face), objects without a table, the
// buffer limit, and titles that are never used as formats.
#include "report/resulttext.h"

#include "calc/resultgrids.h"
#include "elementi/faces.h"
#include "elementi/objects.h"
#include "report_fixture.h"
#include "results/modemap.h"

namespace {

class ResultTextTest : public ReportTest {
protected:
    int32_t gridFace() {
        const int32_t f = MakeSquareFace(0, 0, 300);
        Face[f].columns = 3;
        Face[f].rows = 2;
        Face[f].offset = 0;
        FaceMaskDim = 6;
        FaceMask.assign(7, 15);
        FaceMask[2] = -4; // row 1, column 2: inside hole 4
        FaceMask[6] = 0;  // row 2, column 3: outside the face
        ModeMap[2] = 1u << 4;
        return f;
    }
};

TEST_F(ResultTextTest, FaceTablesKeepEveryColumnAndReadTheLowerSideFromBelow) {
    const int32_t f = gridFace();
    std::string up, down;
    EXPECT_EQ(IResult2String(1, f, 0, up, 0), 0);
    EXPECT_EQ(up, "Face 1, upper side\rHorizontal illuminance, lx\r\t-4-\t\t\r\t\t\t\r");
    IResult2String(1, f, 1, down, 0);
    EXPECT_EQ(down, "Face 1, lower side\rHorizontal illuminance, lx\r\t-4-\t\t\r\t\t\t\r");
    FaceMask[1] = -2; // column 1 of row 1: the lower side lists it last
    down.clear();
    IResult2String(1, f, 1, down, 0);
    EXPECT_EQ(down.substr(down.find("lx\r") + 3, 10), "\t-4-\t-2-\t\r");
}

TEST_F(ResultTextTest, ObjectsWithoutATableAndAFullBuffer) {
    const int32_t chair = MakeObjt(4, 0, kObjtChair);
    std::string out;
    IResult2String(4, chair, 0, out, 0);
    EXPECT_EQ(out, "");
    const int32_t f = gridFace();
    std::string full(kResultTextLimit - 5, 'x');
    IResult2String(1, f, 0, full, 0);
    // Nothing of six bytes or more fits; the cut is marked over the last three bytes.
    EXPECT_EQ(full.size(), kResultTextLimit - 5 + 4);
}

TEST_F(ResultTextTest, TitlesTakeTheNumberWithoutBeingFormats) {
    EXPECT_EQ(FillNumberConversion("Face %d, %s %n 100%%", 7), "Face 7, %s %n 100%");
    EXPECT_EQ(FillNumberConversion("Object %ld and %d", 3), "Object 3 and %d");
}

} // namespace
