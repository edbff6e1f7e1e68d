// The legend text of the result view: its three texts from the display words (the figures of the
// display settings: all off, a false-colour luminance map in imperial units with isolines and road
// labels, several bits in one word) and where the line ends.
#include "results/resultlegend.h"

#include "resultview_fixture.h"

#include "platform/localized.h"
#include "results/modemap.h"
#include "shell/mainwindow.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>

namespace {

TEST(ResultLegendTexts, NameWhatEachLayerShows) {
    const std::string head = platform::localizedString("VidLab4");
    ASSERT_NE(head, "VidLab4");
    struct Case {
        uint32_t map[3];
        int32_t units;
        const char *texts[3]; // after the "VidLab4" text; isolines; values
    };
    const Case cases[] = {
        {{0, 0, 0}, 0, {"       ", ",    -   ", ",   -   "}},
        {{kModeMapOn | kMapFalseColour | kMapFromLuminance, kModeMapOn | kQtyHorizontal,
          kModeMapOn | RoadObserverQuantity(2)},
         1,
         {"cd/ft2* ", ", H lux   ", ", C2cd/ft2"}},
        {{kModeMapOn | kMapFalseColour | kMapFromLuminance, 0, 0}, 0, {"cd/m2* ", ",    -   ", ",   -   "}},
        {{kModeMapOn | kMapFalseColour, 0, 0}, 0, {"lux    ", ",    -   ", ",   -   "}},
        {{kModeMapOn, 0, 0}, 0, {"truecol", ",    -   ", ",   -   "}},
        // The first bit in the table's order names a word: luminance before all others.
        {{0, kModeMapOn | kQtyHorizontal | kQtyLuminance, kModeMapOn | kQtyLuminance | kQtyUGR},
         0,
         {"       ", ", cd/m2   ", ", cd/m2  "}},
        {{0, kModeMapOn | kQtyLuminance, kModeMapOn | kQtyLuminance},
         1,
         {"       ", ", cd/ft2  ", ", cd/ft2  "}},
        {{0, kModeMapOn | kQtyVxMinus, kModeMapOn | kQtyGR}, 0, {"       ", ", Vx- lux ", ", G.R.   "}},
        {{0, kModeMapOn | kQtyRoadRatio, kModeMapOn | kQtyObserverE},
         0,
         {"       ", ", cd/m2\u00B7lx", ", C1 lux "}},
        // A word on without a quantity reads as off.
        {{0, kModeMapOn, kModeMapOn}, 0, {"       ", ",    -   ", ",   -   "}},
    };
    for (const Case &c : cases) {
        const ResultLegendLine line = ResultLegendTexts(c.map, c.units);
        EXPECT_EQ(line.map, head + c.texts[0]);
        EXPECT_EQ(line.isolines, c.texts[1]);
        EXPECT_EQ(line.values, c.texts[2]);
    }
}

// Each road observer's luminance is named by its own number, in both units, for isolines and values.
TEST(ResultLegendTexts, EachRoadObserverIsNamedByItsNumber) {
    for (int32_t k = 1; k <= 6; ++k) {
        const std::string n = std::to_string(k);
        const uint32_t map[3] = {0, kModeMapOn | RoadObserverQuantity(k),
                                 kModeMapOn | RoadObserverQuantity(k)};
        const ResultLegendLine metric = ResultLegendTexts(map, 0), imperial = ResultLegendTexts(map, 1);
        EXPECT_EQ(metric.isolines, ", C" + n + " cd/m2");
        EXPECT_EQ(metric.values, ", C" + n + " cd/m2");
        EXPECT_EQ(imperial.isolines, ", C" + n + "cd/ft2");
        EXPECT_EQ(imperial.values, ", C" + n + "cd/ft2");
    }
}

class ResultLegendTest : public ResultViewTest {};

TEST_F(ResultLegendTest, TheLineEndsAtTheDrawingsRightEdgeTwoTextSizesBelowIt) {
    ModeMap[kModeMapColour] = kModeMapOn;
    ModeMap[kModeMapIsolines] = kModeMapOn | kQtyHorizontal;
    ModeMap[kModeMapLabels] = 0;
    LeftEdge = 0;
    const Point3D bounds[2] = {{100, 50, 0}, {400, 300, 0}};
    DrawResultLabels(0, 0, bounds);
    const ResultLegendLine line = ResultLegendTexts(ModeMap, 0);
    const int width = list_->textWidth(line.map.c_str()) + list_->textWidth(line.isolines.c_str()) +
                      list_->textWidth(line.values.c_str());
    std::vector<const platform::DrawOp *> texts;
    for (const platform::DrawOp &op : list_->ops())
        if (op.kind == platform::OpKind::DrawText) texts.push_back(&op);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0]->text, line.map);
    EXPECT_EQ(texts[0]->i[0], 400 - width);
    EXPECT_EQ(texts[0]->i[1], 300 + 2 * 10);

    // A drawing reaching beyond the view ends its line at the view's right edge.
    list_->clear();
    const Point3D wide[2] = {{100, 50, 0}, {5000, 300, 0}};
    DrawResultLabels(0, 0, wide);
    for (const platform::DrawOp &op : list_->ops())
        if (op.kind == platform::OpKind::DrawText) {
            EXPECT_EQ(op.i[0], 1000 - width);
            break;
        }
}

} // namespace
