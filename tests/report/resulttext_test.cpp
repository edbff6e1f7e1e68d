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
    // Results of one pass over the six entries of each side (the cells of gridFace or six
    // mini-faces): entry k receives 10 k pi lux on its upper side and 100 k pi lux on its lower
    // side, which lies `down` entries further.
    static void sixLitEntries(int32_t down) {
        luxDim[0] = 2 * down;
        for (std::vector<CGDC> *lux : {&Lux0, &Lux1, &Lux2, &Lux3})
            lux->assign(static_cast<std::size_t>(luxDim[0]) + 1, CGDC{0, 0, 0});
        for (int32_t k = 1; k <= 6; ++k) {
            const float up = 10.0f * static_cast<float>(k) * 3.14159265f, below = 10.0f * up;
            Lux0[static_cast<std::size_t>(k)] = CGDC{up, up, up};
            Lux0[static_cast<std::size_t>(k + down)] = CGDC{below, below, below};
        }
        NReflex = 1;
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

// Each row lists the cells of its own row, as the probe shows them: on a grid of 3 columns by 2
// rows whose cell k (counted along the rows) receives 10 k pi lux on its upper side and 100 k pi
// lux on its lower side, a white upper side (reflectance 1) and a black lower side (reflectance 0).
// The luminance is E / pi times the reflectance of the side read: 10 k cd/m2 above, none below.
TEST_F(ResultTextTest, EveryRowListsItsOwnCellsWithItsSidesReflectance) {
    const int32_t f = gridFace();
    std::fill(FaceMask.begin(), FaceMask.end(), 15);
    Face[f].colUP = 0;   // white
    Face[f].colDN = 255; // black
    sixLitEntries(FaceMaskDim);
    const struct {
        int32_t side;
        uint32_t quantity;
        const char *rows;
    } cases[] = {
        {0, kQtyHorizontal, "31\t63\t94\t\r126\t157\t188\t\r"},
        {1, kQtyHorizontal, "942\t628\t314\t\r1885\t1571\t1257\t\r"},
        {0, kQtyLuminance, "10.00\t20.00\t30.00\t\r40.00\t50.00\t60.00\t\r"},
        {1, kQtyLuminance, "0.00\t0.00\t0.00\t\r0.00\t0.00\t0.00\t\r"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.side) + " " + std::to_string(c.quantity));
        ModeMap[2] = c.quantity;
        std::string table;
        IResult2String(1, f, c.side, table, 0);
        const std::size_t header = table.find('\r', table.find('\r') + 1);
        ASSERT_NE(header, std::string::npos) << table;
        EXPECT_EQ(table.substr(header + 1), c.rows);
    }
}

// Every quantity a surface's use offers has its table: the observer illuminance of a calculation
// grid (the last of a grid's quantities) and the ratio of a road's luminance to a grid's vertical
// illuminance (the last of the others).
TEST_F(ResultTextTest, TheLastQuantityOfEachUseHasItsTable) {
    const int32_t f = gridFace();
    const struct {
        int32_t use;
        uint32_t quantity;
        const char *header;
    } cases[] = {{1, kQtyObserverE, "Observer illuminance"}, {8, kQtyRoadRatio, "Ratio of the grids"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.use);
        Face[f].user = c.use;
        ModeMap[2] = c.quantity;
        std::string table;
        IResult2String(1, f, 0, table, 0);
        EXPECT_EQ(table.find("\r" + std::string(c.header)), table.find('\r')) << table;
        EXPECT_EQ(std::count(table.begin(), table.end(), '\r'), 4) << table; // title, header, two rows
    }
}

// An object's table lists its mini-faces row by row (3 across, 2 up a barrel), the lower side's
// read from below, under the title of its side: mini-face m receives 10 m pi lux on its upper side
// and 100 m pi lux on its lower side.
TEST_F(ResultTextTest, AnObjectsTableListsItsMiniFacesRowByRow) {
    ASSERT_EQ(Objt.Resize(2), noErr);
    NObjt = 1;
    OBJT &o = Objt[1];
    o.type = kObjtBarrel;
    o.nxy = 3;
    o.nz = 2;
    o.mini = 1;
    o.mend = 6;
    NMini = 6;
    FaceMaskDim = 0;
    FaceMask.assign(1, 2);
    sixLitEntries(NMini);
    ModeMap[2] = kQtyHorizontal;
    const struct {
        int32_t side;
        const char *table;
    } cases[] = {
        {0, "Object 1, upper side\rHorizontal illuminance, lx\r31\t63\t94\t\r126\t157\t188\t\r\r"},
        {1, "Object 1, lower side\rHorizontal illuminance, lx\r942\t628\t314\t\r1885\t1571\t1257\t\r\r"},
    };
    for (const auto &c : cases) {
        std::string table;
        IResult2String(4, 1, c.side, table, 0);
        EXPECT_EQ(table, c.table);
    }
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
