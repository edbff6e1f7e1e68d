// The side of a surface that the result view shows: the one that faced the eye in the view the
// result view is entered from, named in the drawing. A closed room calculated under the sun and
// the sky is dark inside: its ceiling probed from inside reads its inside, from above its outside.
#include "results/probe.h"
#include "results/surfaceview.h"

#include "../calc/calc_scene.h"
#include "../results/resultview_fixture.h"

#include "fGraf3D/3dSystems.h"
#include "platform/localized.h"
#include "view/view.h"
#include "view/viewparts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <string>

namespace {

class ResultSideTest : public ResultViewTest {
protected:
    void SetUp() override {
        ResultViewTest::SetUp();
        platform::setLanguage(platform::Language::English);
        Probe_Reset();
        ConfirmON = 0;
    }
    void TearDown() override {
        platform::resetLocalizedStrings();
        Probe_Reset();
        ResultViewTest::TearDown();
    }

    // The 3D view looking from world point eye (axes of the world; the eye at the origin of the
    // view's space), prepared as a redraw prepares it.
    static void LookFrom(Point3D eye) {
        View &= ~(kViewResult | kViewPlan);
        UcsToIdentity(&thePort3D.sys);
        thePort3D.parallel = 0;
        thePort3D.eyeIN = Point3D{-eye.x, -eye.y, -eye.z};
        thePort3D.zoom = 1.0f;
        PrepareView();
    }

    // The mean of the last pick's table (its first figure), lux.
    static double PickedMean() {
        const std::string &line = ProbeLastTable().lines.at(0).text;
        std::string digits;
        for (std::size_t i = line.find_first_not_of("| "); i < line.size() && line[i] != '|'; ++i)
            if ((line[i] >= '0' && line[i] <= '9') || line[i] == '.') digits += line[i];
        return digits.empty() ? -1.0 : std::stod(digits);
    }

    ScriptedMonitor monitor;
};

// The room of the sample with its window closed, faces facing outward (so the ceiling's up side
// is its outside), under the sun and the sky of an Amsterdam afternoon, one reflection pass. The
// result command entered with the ceiling selected while the eye is inside the room shows and
// probes the ceiling's lower side, its inside, at 0 lx, and says so under the drawing; with the
// eye above the roof it shows its upper side, the roof in the sun, and says that. Leaving the result
// view gives the plan back the side it was seen from before.
TEST_F(ResultSideTest, TheCeilingProbedFromInsideAClosedRoomReadsItsInside) {
    constexpr int32_t kCeiling = 2;
    scene::Box(600, 500, 300, 50, 50, 50, 20, true);
    Place.month = 3;
    Place.day = 21;
    Place.hour = 16.0f;
    Place.latitude = 52.37f;
    Sun.powSun = 211.2f;
    Sun.powSky = 50.0f;
    SorgON[kSorgONSun] = SorgON[kSorgONSky] = kSourceOn;
    SorgON[kSorgONLuminaires] = kSourceOff;
    ASSERT_EQ(scene::RunCalculation(monitor, 1, 0).status, CalcRunStatus::kDone);
    ASSERT_GT(Face[kCeiling].ucs.ZZ, 0.9f); // the up side faces the sky
    SelectFace(kCeiling);
    const Rect frame{0, 0, 400, 600};
    ViewPort(&thePort3D0, &frame);
    thePort3D0.eyeIN = Point3D{0.0f, 0.0f, 1000.0f};
    thePort3D0.zoom = 1.0f;
    Set3DSpace(&thePort3D0);

    struct Case {
        Point3D eye;
        int32_t side; // 1 the lower side shown
        bool dark;
        const char *caption;
    };
    for (const Case k : {Case{{300, 250, 150}, 1, true, ", lower side"}, Case{{300, 250, 1000}, 0, false, ", upper side"},
                         Case{{100, 400, 20}, 1, true, ", lower side"}}) {
        SCOPED_TRACE("eye at " + std::to_string(k.eye.x) + ", " + std::to_string(k.eye.y) + ", " +
                     std::to_string(k.eye.z));
        // The side shown before is the other one.
        const int32_t before = k.side != 0 ? 0 : kViewOtherSide;
        View = (View & ~kViewOtherSide) | before;
        LookFrom(k.eye);
        ASSERT_EQ(ResultCommand(), 0);
        ASSERT_NE(View & kViewResult, 0);
        EXPECT_EQ((View & kViewOtherSide) != 0, k.side != 0);
        // The whole ceiling picked.
        EXPECT_EQ(ProbeFace(kCeiling, Point3D{-1e5f, -1e5f, 0}, Point3D{1e5f, 1e5f, 0}), 120);
        EXPECT_EQ(resultE[2], k.side);
        if (k.dark)
            EXPECT_EQ(PickedMean(), 0.0);
        else
            EXPECT_GT(PickedMean(), 15000.0);
        // The drawing names the side it shows after the scale text.
        scope_.reset();
        list_ = std::make_unique<platform::DisplayList>(frame);
        scope_ = std::make_unique<platform::CurrentCanvasScope>(*list_);
        const Point3D bounds[2] = {{0, 0, 0}, {600, 500, 0}};
        DrawScale(View & kViewOtherSide, 0, bounds, 1.0f);
        bool named = false;
        for (const platform::DrawOp &op : list_->ops())
            named = named || (op.text.rfind("f#2-sc.1:", 0) == 0 &&
                              op.text.size() > std::string(k.caption).size() &&
                              op.text.compare(op.text.size() - std::string(k.caption).size(), std::string::npos,
                                              k.caption) == 0);
        std::string texts;
        for (const platform::DrawOp &op : list_->ops())
            texts += "[" + op.text + "]";
        EXPECT_TRUE(named) << "the scale text names the side; the texts drawn: " << texts;
        ASSERT_EQ(ResultCommand(), 0); // leaves the result view, the plan seen as before
        ASSERT_EQ(View & kViewResult, 0);
        EXPECT_EQ(View & kViewOtherSide, before);
    }
}

} // namespace
