// Results of a calculation of the selected elements alone leave the other faces black: the result
// view's scale text and the painted 3D view say that the results are partial, in the interface's
// language; results of the whole model say nothing of the kind.
#include "calc/calcsettings.h"
#include "input/selection.h"
#include "platform/canvas.h"
#include "platform/localized.h"
#include "results/modemap.h"
#include "view/view.h"

#include "../calc/calc_sample.h"
#include "../elementi/model_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class PartialResultsTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        ASSERT_TRUE(OpenSample("office"));
    }
    void TearDown() override {
        platform::resetLocalizedStrings();
        ModelTest::TearDown();
    }
    // The texts of the picture the main view records in mode `view`, one after the other.
    static std::string TextsDrawn(int32_t view) {
        View = view;
        {
            platform::RasterCanvas canvas(thePort3D.vRect.right - thePort3D.vRect.left,
                                          thePort3D.vRect.bottom - thePort3D.vRect.top);
            platform::CurrentCanvasScope scope(canvas);
            DrawView(View, 1);
        }
        const ViewPicture &picture = (view & kViewResult) ? WPic2 : WPic0;
        std::string texts;
        if (picture)
            for (const platform::DrawOp &op : picture->ops())
                if (!op.text.empty()) texts += "[" + op.text + "]";
        return texts;
    }
};

TEST_F(PartialResultsTest, TheViewsSayWhenOnlyTheSelectedElementsWereCalculated) {
    const struct {
        bool selectionAlone;
        platform::Language language;
        const char *note; // the text the views must show; "" for none
    } cases[] = {
        {true, platform::Language::English, "partial results: only the selected elements were calculated"},
        {true, platform::Language::Italian,
         "risultati parziali: sono stati calcolati solo gli elementi selezionati"},
        {false, platform::Language::English, ""},
    };
    constexpr int32_t kFloor = 1;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.note);
        platform::setLanguage(c.language);
        ClearSelection();
        if (c.selectionAlone) {
            ASSERT_EQ(ResizeActiveH(kKindFace, 1), 0);
            actF[1] = kFloor;
        }
        ASSERT_TRUE(CalculateOpenProject(1));
        ASSERT_EQ(CalcResults_Partial(), c.selectionAlone);

        // The result view of the floor: the note after the scale text.
        ClearSelection();
        ASSERT_EQ(ResizeActiveH(kKindFace, 1), 0);
        actF[1] = kFloor;
        const std::string result = TextsDrawn(kViewResult);
        const std::string scale = "f#" + std::to_string(kFloor) + "-sc.1:";
        ASSERT_NE(result.find("[" + scale), std::string::npos) << result;
        const std::size_t scaleStart = result.find("[" + scale);
        const std::string scaleText =
            result.substr(scaleStart, result.find(']', scaleStart) - scaleStart + 1);
        if (*c.note)
            EXPECT_NE(scaleText.find(std::string(", ") + c.note), std::string::npos) << scaleText;
        else
            EXPECT_EQ(scaleText.find(','), scaleText.rfind(',')) << "only the side: " << scaleText;

        // The painted 3D view, nothing selected, with its false-colour legend and without.
        ClearSelection();
        for (const bool legend : {true, false}) {
            ModeMap[kModeMapColour] = legend ? (ModeMap[kModeMapColour] | kMapFalseColour | kModeMapOn)
                                             : (ModeMap[kModeMapColour] & ~kMapFalseColour);
            const std::string painted = TextsDrawn(kViewPaintedResults);
            if (*c.note)
                EXPECT_NE(painted.find(std::string("[") + c.note + "]"), std::string::npos)
                    << "legend " << legend << ": " << painted;
            else
                EXPECT_EQ(painted.find("partial"), std::string::npos)
                    << "legend " << legend << ": " << painted;
        }
    }
}

} // namespace
