// The text the drawer shows for a cursor coordinate: whole numbers without decimals, others with
// two, the whole-number test made on the value shown (in inches 100 cm is 39.37, which reads back
// as 100 cm, not as the 99.06 cm of "39").
#include "../elementi/model_fixture.h"

#include "input/cursor3d.h"
#include "support/textfile.h"
#include "support/units.h"

#include <string>

namespace {

class CursorFieldTest : public ModelTest {};

TEST_F(CursorFieldTest, WholeNumbersAreTestedInTheDisplayUnit) {
    struct Case {
        int16_t imperial;
        float cm;
        const char *shown;
    } cases[] = {
        {0, 150.0f, "   150"}, {0, 12.5f, " 12.50"}, {0, -4.0f, "    -4"},
        {1, 100.0f, " 39.37"}, {1, 12.5f, "  4.92"}, {1, 254.0f, "   100"},
    };
    for (const Case &c : cases) {
        SetActiveUnit(c.imperial);
        char text[32];
        CursorFieldText(c.cm, text, sizeof text);
        EXPECT_EQ(std::string(text), c.shown) << c.cm;
        EXPECT_NEAR(ChgVirgola(text) * unit2cm, c.cm, 0.01f) << "reads back as the point shown";
    }
}

} // namespace
