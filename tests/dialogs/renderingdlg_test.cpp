// The rendering dialog through the injector.
#include "dialogs/renderingdlg.h"
#include "glview/glparams.h"
#include "platform/injector.h"
#include "shell/mainwindow.h"

#include "../elementi/model_fixture.h"

#include <gtest/gtest.h>

namespace {

using platform::controlID;

class RenderingDlgTest : public ModelTest {};

// Controls left alone must keep their values through OK, as the fog density and myGLparam[1] do
// here, apart from what is lost when a light is shown in whole percents.
TEST_F(RenderingDlgTest, OKStoresTheControlsAndSetsThePaletteButtons) {
    myGLdiffLight = 0.555f;
    myGLfogDensity = 0.2f;
    myGLfogMode = 1;
    myGLparam[0] = 0;
    myGLparam[1] = 1;
    myGLparam[3] = 0;
    platform::inject::choose("GLsetting", controlID("modl", 15), 1);
    platform::inject::choose("GLsetting", controlID("mesh", 25), 2);
    // Pop-up items count from 1 and the stored mode from 0, so item 3 is expected as fog mode 2.
    platform::inject::choose("GLsetting", controlID("mode", 20), 3);
    platform::inject::command("GLsetting", platform::kCommandOK);
    EXPECT_EQ(RenderingDlg(), 1);
    EXPECT_FLOAT_EQ(myGLdiffLight, 0.55f) << "shown as 55, read back as 0.55";
    EXPECT_FLOAT_EQ(myGLfogDensity, 0.2f);
    EXPECT_EQ(myGLfogMode, 2);
    EXPECT_EQ(myGLparam[0], 1);
    EXPECT_EQ(myGLparam[1], 1);
    EXPECT_EQ(myGLparam[3], 1);
    EXPECT_EQ(PaletteToggle(71), 2) << "body models off: the palette button as at set-up";
    EXPECT_EQ(PaletteToggle(72), 1);
}

// The dialog returns 2 for Cancel and 1 for OK. The palette button is given a known state first,
// so that a change made to it on the way out would show.
TEST_F(RenderingDlgTest, CancelChangesNothing) {
    myGLdirLight = 0.7f;
    myGLparam[0] = 1;
    SetPaletteToggle(71, 2);
    platform::inject::choose("GLsetting", controlID("modl", 15), 0);
    platform::inject::command("GLsetting", platform::kCommandCancel);
    EXPECT_EQ(RenderingDlg(), 2);
    EXPECT_FLOAT_EQ(myGLdirLight, 0.7f);
    EXPECT_EQ(myGLparam[0], 1);
    EXPECT_EQ(PaletteToggle(71), 2);
}

} // namespace
