// The paste of properties beyond the clipboard's own tests: the paste-format dialog through the
// test injector (OK keeps the ticks and pastes, Cancel changes nothing), the object rules (the
// third size follows the pasted type; the rebuild keeps the object's number and selection), and a
// rebuild that fails putting the model back whole.
#include "shell/pasteprops.h"

#include "../elementi/model_fixture.h"
#include "input/visibility.h"
#include "platform/clipboard.h"
#include "platform/injector.h"
#include "platform/localized.h"
#include "shell/clipboard.h"
#include "view/view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using platform::controlID;

class PastePropsTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        platform::inject::reset();
        platform::setLanguage(platform::Language::English);
        platform::clearClipboard();
        NLyer = 4;
    }
    void TearDown() override {
        EXPECT_EQ(platform::inject::pending(), 0);
        platform::inject::reset();
        platform::clearClipboard();
        platform::resetLocalizedStrings();
        ModelTest::TearDown();
    }
    static std::vector<uint8_t> Model() {
        std::vector<uint8_t> bytes;
        EXPECT_EQ(Undo_WriteSnapshot(&bytes), noErr);
        return bytes;
    }
    // A box object of 100 x 80 x 60 cm at the fixture's defining points.
    static int32_t Box() {
        const int32_t o = MakeObjt(0);
        OBJT &r = Objt[o];
        r.type = kObjtBox;
        r.sizeX = 100, r.sizeY = 80, r.sizeZ = 60;
        r.Rz = 40;
        r.vis = 1;
        return o;
    }
    static void CopyObject(int32_t o) {
        ClearSelection();
        Select(4, {o});
        ASSERT_EQ(Copy(nullptr, kCopyText), 0);
        ClearSelection();
    }
};

TEST_F(PastePropsTest, TheDialogKeepsTheTicksAndPastes) {
    const int32_t source = MakeSquareFace(0, 0, 100, 3);
    const int32_t target = MakeSquareFace(200, 0, 100, 0);
    Select(1, {source});
    ASSERT_EQ(Copy(nullptr, kCopyText), 0);
    ClearSelection();
    Select(1, {target});
    PasteForm_Reset();
    platform::inject::choose("paste", controlID("lyer", 5), 1);
    platform::inject::choose("paste", controlID("col1", 7), 0);
    platform::inject::command("paste", platform::kCommandOK);
    PasteFormat();
    EXPECT_EQ(PasteForm[kPasteLyer], 1);
    EXPECT_EQ(PasteForm[kPasteCol1], 0);
    EXPECT_EQ(PasteForm[kPasteType], 1) << "untouched boxes keep their ticks";
    EXPECT_EQ(Face[target].layer, 3);
}

TEST_F(PastePropsTest, CancelKeepsTheTicksAndPastesNothing) {
    const int32_t source = MakeSquareFace(0, 0, 100, 3);
    Select(1, {source});
    ASSERT_EQ(Copy(nullptr, kCopyText), 0);
    PasteForm_Reset();
    uint8_t before[256];
    std::memcpy(before, PasteForm, sizeof before);
    const std::vector<uint8_t> model = Model();
    platform::inject::choose("paste", controlID("lyer", 5), 1);
    platform::inject::command("paste", platform::kCommandCancel);
    PasteFormat();
    EXPECT_EQ(std::memcmp(before, PasteForm, sizeof before), 0);
    EXPECT_EQ(Model(), model);
}

TEST_F(PastePropsTest, TheThirdSizeFollowsThePastedType) {
    const int32_t source = Box();
    const int32_t sphere = Box();
    Objt[sphere].type = kObjtSphere;
    Objt[sphere].sizeZ = 5;
    CopyObject(source);
    Select(4, {sphere});
    std::memset(PasteForm, 0, sizeof PasteForm);
    PasteForm[kPasteType] = PasteForm[kPasteAngi] = 1;
    EXPECT_EQ(Paste(), 1);
    // No longer a sphere when the third size is taken: it comes from the source's radius Z.
    EXPECT_EQ(Objt[sphere].type, kObjtBox);
    EXPECT_FLOAT_EQ(Objt[sphere].sizeZ, 40);
    EXPECT_EQ(Selected(4), std::vector<int32_t>{sphere}) << "rebuilt under its number, still selected";
    EXPECT_GT(Objt[sphere].mend, Objt[sphere].mini) << "built with mini-faces";
}

TEST_F(PastePropsTest, ARebuildThatFailsPutsTheModelBack) {
    const int32_t source = Box();
    Objt[source].sizeX = 150;
    const int32_t target = Box();
    Objt[target].n1 = Objt[target].n0; // two equal defining points: no object can be built there
    CopyObject(source);
    Select(4, {target});
    std::memset(PasteForm, 0, sizeof PasteForm);
    PasteForm[kPasteLeng] = 1;
    MaskLayerZone(); // visibility and the view's depths as every edit leaves them
    DrawView(View, 1);
    const std::vector<uint8_t> before = Model();
    Alerts_Reset();
    EXPECT_EQ(Paste(), 1);
    // The model whole; the snapshot ends with the 3D view's port, which the redraw of this
    // fixture's unset view fills in.
    const std::vector<uint8_t> after = Model();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_TRUE(std::equal(before.begin(), before.end() - sizeof(Port3D), after.begin()));
    EXPECT_FLOAT_EQ(Objt[target].sizeX, 100);
    EXPECT_STREQ(LastAlertKey(), "ClipRefused");
}

} // namespace
