// The layer manager through the injector: deleting a layer takes its elements (cameras too) and
// moves every reference above it down one place; adding, moving up and down, hiding and showing,
// renaming and choosing the active layer; the closing redraw with the hidden elements gone and
// the document marked changed; the command of the menu opening it.
#include "dialogs/layerdlg.h"

#include "calc/calcsettings.h"
#include "elemdlg_fixture.h"
#include "input/visibility.h"
#include "platform/menubar.h"
#include "shell/commands.h"
#include "shell/layers.h"
#include "shell/menus.h"
#include "support/keys.h"
#include "support/paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using platform::controlID;
using platform::ControlID;

constexpr const char *kWindow = "layers";
const ControlID kList = controlID("list", 8), kKill = controlID("kill", 3), kNew = controlID("new_", 4),
                kHide = controlID("obsc", 9), kShow = controlID("show", 10), kUp = controlID("up__", 11),
                kDown = controlID("down", 12);

class LayerDlgTest : public ElemDlgTest {
protected:
    // n layers named "L0" .. , all visible, layer `active` active.
    static void Layers(int32_t n, int32_t active) {
        NLyer = n;
        for (int32_t k = 0; k < n; ++k) {
            std::snprintf(LyerName[k], sizeof LyerName[k], "L%d", k);
            SetLayerBit(k, true);
        }
        ALyer = active;
    }
    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (int32_t k = 0; k < NLyer; ++k)
            names.emplace_back(LyerName[k]);
        return names;
    }
    // The layers of the faces, in the order of their marker colours (colUP = marker).
    static std::vector<int32_t> FaceLayersByMarker(int32_t markers) {
        std::vector<int32_t> layers(static_cast<std::size_t>(markers), -1);
        for (int32_t i = 1; i <= NFace; ++i)
            layers[static_cast<std::size_t>(Face[i].colUP)] = Face[i].layer;
        return layers;
    }
    static void SelectRows(std::vector<int32_t> rows) {
        platform::inject::look(
            kWindow, [rows](platform::WindowRef w) { platform::userSelectListItems(w, kList, rows); });
    }
};

// Layer n is shown when bit 0x80 >> (n % 8) of byte n / 8 is set, the layout the project file
// keeps: each layer, beyond the first eight too, has a bit of its own.
TEST(LayerBits, EveryLayerHasItsOwnBit) {
    uint8_t saved[sizeof MLyer];
    std::memcpy(saved, MLyer, sizeof MLyer);
    for (const int32_t n : {0, 7, 8, 9, 15, 16, 100, 255}) {
        std::memset(MLyer, 0, sizeof MLyer);
        SetLayerBit(n, true);
        for (int32_t b = 0; b < int32_t(sizeof MLyer); ++b)
            EXPECT_EQ(MLyer[b], b == n / 8 ? 0x80 >> (n % 8) : 0) << "layer " << n << ", byte " << b;
        for (int32_t m = 0; m < kMaxLayers; ++m)
            EXPECT_EQ(LayerBitSet(m), m == n) << "layer " << n << " shown, reading layer " << m;
    }
    std::memcpy(MLyer, saved, sizeof MLyer);
}

TEST_F(LayerDlgTest, DeletingLayer2Of8WithLayer5Active) {
    Layers(8, 5);
    const int32_t layers[] = {2, 3, 7, 2, 5};
    for (int32_t k = 0; k < 5; ++k) {
        const int32_t f = MakeSquareFace(100.0f * k, 0, 50, layers[k]);
        Face[f].colUP = k;
    }
    const int32_t line = MakeLine(Pt(0, 0, 10), Pt(10, 0, 10), 2);
    const int32_t keptLine = MakeLine(Pt(0, 5, 10), Pt(10, 5, 10), 4);
    (void)line;
    MakeCamr(Pt(0, 0, 200), 2);
    const int32_t cam = MakeCamr(Pt(0, 0, 300), 6);
    (void)cam;
    Face[0].layer = 5; // the templates on the active layer
    std::memset(MLyer4calc, 0, sizeof MLyer4calc);
    MLyer4calc[0] = 0x10; // layer 3 was shown for the calculation
    Select(kKindFace, {1});

    platform::inject::selectItem(kWindow, kList, 3); // layer 2
    platform::inject::press(kWindow, kKill);
    platform::inject::look(kWindow, [](platform::WindowRef w) {
        EXPECT_EQ(platform::listItemCount(w, kList), 7);
        EXPECT_FALSE(platform::controlEnabled(w, kKill)) << "the list is rebuilt with nothing selected";
    });
    platform::inject::closeBox(kWindow);
    LayerDlg();

    EXPECT_EQ(NLyer, 7);
    EXPECT_EQ(ALyer, 4);
    EXPECT_EQ(Names(), (std::vector<std::string>{"L0", "L1", "L3", "L4", "L5", "L6", "L7"}));
    ASSERT_EQ(NFace, 3);
    EXPECT_EQ(FaceLayersByMarker(5), (std::vector<int32_t>{-1, 2, 6, -1, 4}));
    ASSERT_EQ(NLin_, 1);
    EXPECT_EQ(Lin_[1].layer, 3) << "line " << keptLine << " moved down with its layer";
    ASSERT_EQ(NCamr, 1) << "the camera on the deleted layer goes with it";
    EXPECT_EQ(Camr[1].layer, 5);
    EXPECT_EQ(Face[0].layer, 4) << "the template follows its layer";
    EXPECT_EQ(MLyer4calc[0], 0x20) << "the calculation's mask moves with the layers";
    EXPECT_EQ(TotalSelected(), 0);
    EXPECT_EQ(Changed, 1);
}

TEST_F(LayerDlgTest, DeletingSeveralLayersNeverTheActiveOne) {
    Layers(6, 1);
    for (int32_t k = 0; k < 6; ++k)
        Face[MakeSquareFace(100.0f * k, 0, 50, k)].colUP = k;
    SelectRows({2, 4, 5}); // layers 1 (active), 3 and 4
    platform::inject::press(kWindow, kKill);
    platform::inject::closeBox(kWindow);
    LayerDlg();
    EXPECT_EQ(Names(), (std::vector<std::string>{"L0", "L1", "L2", "L5"}));
    EXPECT_EQ(ALyer, 1);
    EXPECT_EQ(FaceLayersByMarker(6), (std::vector<int32_t>{0, 1, 2, -1, -1, 3}));
}

TEST_F(LayerDlgTest, DeletingLitElementsAsksToDiscardTheResults) {
    Layers(4, 0);
    MakeSquareFace(0, 0, 50, 2);
    MakeLine(Pt(0, 0, 10), Pt(10, 0, 10), 3);
    NReflex = 2; // results exist
    ConfirmON = 1;
    Alerts_SetCautionAnswer(2); // "No": the results and the layer stay
    platform::inject::selectItem(kWindow, kList, 3);
    platform::inject::press(kWindow, kKill);
    platform::inject::closeBox(kWindow);
    LayerDlg();
    EXPECT_EQ(NLyer, 4);
    EXPECT_EQ(NFace, 1);
    EXPECT_EQ(NReflex, 2);
    EXPECT_STREQ(LastAlertKey(), "Error2");
    // A layer with only a line goes without the question; the results stay.
    Alerts_Reset();
    platform::inject::selectItem(kWindow, kList, 4);
    platform::inject::press(kWindow, kKill);
    platform::inject::closeBox(kWindow);
    LayerDlg();
    EXPECT_EQ(NLyer, 3);
    EXPECT_EQ(NReflex, 2);
    EXPECT_EQ(AlertCount(), 0);
    // "OK": the results go with the face's layer.
    Alerts_SetCautionAnswer(1);
    platform::inject::selectItem(kWindow, kList, 3);
    platform::inject::press(kWindow, kKill);
    platform::inject::closeBox(kWindow);
    LayerDlg();
    EXPECT_EQ(NLyer, 2);
    EXPECT_EQ(NFace, 0);
    EXPECT_EQ(NReflex, 0);
}

TEST_F(LayerDlgTest, NewLayersAreNumberedFromOne) {
    Layers(6, 0);
    const int32_t snapshots = UndoSnapshotCount();
    platform::inject::press(kWindow, kNew);
    platform::inject::press(kWindow, kNew);
    platform::inject::look(kWindow, [](platform::WindowRef w) {
        EXPECT_EQ(platform::listItemCount(w, kList), 8);
        EXPECT_EQ(platform::listCellText(w, kList, 8, 1), "2");
    });
    platform::inject::closeBox(kWindow);
    LayerDlg();
    EXPECT_EQ(NLyer, 8);
    EXPECT_EQ(Names().back(), "2");
    EXPECT_EQ(Names()[6], "1");
    EXPECT_TRUE(LayerBitSet(7));
    EXPECT_EQ(UndoSnapshotCount(), snapshots + 3) << "one on opening, one after each addition";
    EXPECT_EQ(Changed, 1);
    const int32_t menu = platform::submenuOfCommand(FourCharCode("LACT"));
    ASSERT_NE(menu, 0);
    EXPECT_EQ(platform::countMenuItems(menu), 8);
}

TEST_F(LayerDlgTest, NoLayerBeyond255) {
    Layers(255, 0);
    platform::inject::look(kWindow,
                           [](platform::WindowRef w) { EXPECT_FALSE(platform::controlEnabled(w, kNew)); });
    platform::inject::press(kWindow, kNew);
    platform::inject::closeBox(kWindow);
    LayerDlg();
    EXPECT_EQ(NLyer, 255);
}

TEST_F(LayerDlgTest, MovingLayersTakesTheirElementsAndTheActiveMark) {
    Layers(4, 2);
    for (int32_t k = 0; k < 4; ++k)
        Face[MakeSquareFace(100.0f * k, 0, 50, k)].colUP = k;
    MakeCamr(Pt(0, 0, 200), 2);
    SetLayerBit(1, false);
    const int32_t snapshots = UndoSnapshotCount();
    platform::inject::selectItem(kWindow, kList, 3); // the active layer 2 moves up
    platform::inject::press(kWindow, kUp);
    platform::inject::look(kWindow, [](platform::WindowRef w) {
        EXPECT_EQ(platform::listSelectedItem(w, kList), 2) << "the selection moves with the layer";
    });
    platform::inject::selectItem(kWindow, kList, 4); // layer 3 moves down? it is the last row
    platform::inject::look(kWindow,
                           [](platform::WindowRef w) { EXPECT_FALSE(platform::controlEnabled(w, kDown)); });
    platform::inject::selectItem(kWindow, kList, 1);
    platform::inject::look(kWindow,
                           [](platform::WindowRef w) { EXPECT_FALSE(platform::controlEnabled(w, kUp)); });
    platform::inject::press(kWindow, kDown); // layer 0 goes down
    platform::inject::closeBox(kWindow);
    LayerDlg();
    EXPECT_EQ(Names(), (std::vector<std::string>{"L2", "L0", "L1", "L3"}));
    EXPECT_EQ(ALyer, 0) << "the active layer stays active where it went";
    EXPECT_EQ(FaceLayersByMarker(4), (std::vector<int32_t>{1, 2, 0, 3}));
    EXPECT_EQ(Camr[1].layer, 0) << "cameras move with their layer";
    EXPECT_FALSE(LayerBitSet(2)) << "the hidden layer keeps its visibility";
    EXPECT_EQ(UndoSnapshotCount(), snapshots + 3) << "opening, up and down";
    EXPECT_EQ(Changed, 1);
}

TEST_F(LayerDlgTest, HidingALayerHidesItsElementsWhenTheDialogCloses) {
    Layers(3, 0);
    const int32_t a = MakeSquareFace(0, 0, 50, 0);
    const int32_t b = MakeSquareFace(100, 0, 50, 1);
    MaskLayerZone();
    ASSERT_EQ(Face[b].vis, 1);
    Select(kKindFace, {a, b});
    SelectRows({1, 2}); // the active layer 0 stays shown
    platform::inject::press(kWindow, kHide);
    platform::inject::look(kWindow, [](platform::WindowRef w) {
        EXPECT_EQ(platform::listCellText(w, kList, 1, 0), "\u25CA"); // the active layer's lozenge
        EXPECT_EQ(platform::listCellText(w, kList, 2, 0), " ");
        EXPECT_EQ(platform::listCellText(w, kList, 3, 0), "\u221A"); // visible
    });
    platform::inject::closeBox(kWindow);
    LayerDlg();
    EXPECT_TRUE(LayerBitSet(0));
    EXPECT_FALSE(LayerBitSet(1));
    EXPECT_EQ(Face[a].vis, 1);
    EXPECT_EQ(Face[b].vis, 0);
    EXPECT_EQ(TotalSelected(), 0);
    EXPECT_EQ(Changed, 1);

    // Shown again.
    FileToSave(0);
    platform::inject::selectItem(kWindow, kList, 2);
    platform::inject::press(kWindow, kShow);
    platform::inject::closeBox(kWindow);
    LayerDlg();
    EXPECT_EQ(Face[b].vis, 1);
    EXPECT_EQ(Changed, 1);
}

// Results computed with a layer's faces or luminaires in or out do not describe the model once
// the layer is shown or hidden: the change asks, as any edit that discards them; "No" leaves the
// layer as it is (a layer of luminaires alone stays shown), OK discards the results. From the
// dialog and from the layer menu's show/hide command alike.
TEST_F(LayerDlgTest, ShowingOrHidingALayerWithFacesOrLuminairesDiscardsTheResults) {
    Layers(4, 0);
    MakeSquareFace(0, 0, 50, 1);
    MakeSorg(0, 3); // the only element of layer 3
    SetLayerBit(1, false);
    MaskLayerZone();
    ConfirmON = 1;
    const struct {
        bool menu;
        int answer;
    } cases[] = {{false, 2}, {false, 1}, {true, 2}, {true, 1}};
    for (const int32_t layer : {1, 3})
        for (const auto &k : cases) {
            Alerts_Reset();
            NReflex = 2; // results exist
            const bool before = LayerBitSet(layer);
            Alerts_SetCautionAnswer(k.answer);
            if (k.menu) {
                AppCommandHandler(static_cast<uint32_t>(kLayerShowBase + layer), 0, 0);
            } else {
                platform::inject::selectItem(kWindow, kList, layer + 1);
                platform::inject::press(kWindow, before ? kHide : kShow);
                platform::inject::closeBox(kWindow);
                LayerDlg();
            }
            const std::string what = "layer " + std::to_string(layer) + (k.menu ? ", menu" : ", dialog") +
                                     ", answer " + std::to_string(k.answer);
            EXPECT_STREQ(LastAlertKey(), "Error2") << what;
            EXPECT_EQ(LayerBitSet(layer), k.answer == 1 ? !before : before) << what;
            EXPECT_EQ(NReflex, k.answer == 1 ? 0 : 2) << what;
        }
    // A layer with only a line changes without the question; the results stay.
    MakeLine(Pt(0, 0, 10), Pt(10, 0, 10), 2);
    Alerts_Reset();
    NReflex = 2;
    AppCommandHandler(static_cast<uint32_t>(kLayerShowBase + 2), 0, 0);
    EXPECT_FALSE(LayerBitSet(2));
    EXPECT_EQ(NReflex, 2);
    EXPECT_EQ(AlertCount(), 0);
}

TEST_F(LayerDlgTest, DoubleClickAndRenameChangeNeitherVisibilityNorDocument) {
    Layers(3, 0);
    SetLayerBit(2, false);
    platform::inject::selectItem(kWindow, kList, 3, true);
    platform::inject::look(kWindow, [](platform::WindowRef w) {
        EXPECT_TRUE(platform::userEditListCell(w, kList, 2, 1, "Pareti \u00e8"));
        EXPECT_FALSE(platform::userEditListCell(w, kList, 2, 0, "x")) << "the mark is no name";
    });
    platform::inject::closeBox(kWindow);
    LayerDlg();
    EXPECT_EQ(ALyer, 2);
    EXPECT_FALSE(LayerBitSet(2)) << "a hidden layer made active stays hidden";
    EXPECT_STREQ(LyerName[1], "Pareti \x8f");
    EXPECT_EQ(Changed, 0);
    const int32_t menu = platform::submenuOfCommand(FourCharCode("LACT"));
    ASSERT_NE(menu, 0);
    EXPECT_EQ(platform::menuItemText(menu, 2), "Pareti \u00e8");
}

TEST_F(LayerDlgTest, OpensFromItsMenuCommand) {
    Layers(3, 0);
    platform::inject::look(kWindow, [](platform::WindowRef w) {
        EXPECT_EQ(platform::listItemCount(w, kList), 3);
        EXPECT_FALSE(platform::controlEnabled(w, kKill)) << "nothing selected yet";
    });
    platform::inject::closeBox(kWindow);
    AppCommandHandler(FourCharCode("LDLG"), 0, 0);
    EXPECT_EQ(dlg_Exit, 2);
    EXPECT_EQ(Changed, 0);
}

} // namespace
