// The object dialog and the field sets of the object types, offscreen through the test injector:
// the fields typed and the record written with each type's limits (the vault from its span and
// rise, the grid steps, the radii), the transmittance clamp, the vault refused without radii,
// the rebuild of a real object under its number and the failed rebuild leaving the object as it
// was, the transmittance kept when it is not retyped, OK without a change, Cancel, the pictures
// of the types on the type pop-up, and every field shown in a row of its own with its label.
#include "dialogs/objectdlg.h"

#include "elemdlg_fixture.h"

#include "dialogs/objecticons.h"
#include "platform/popupicons.h"
#include "elementi/objt_build.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

namespace {

using platform::controlID;
using platform::ControlID;

constexpr const char *kWindow = "objt";
const ControlID kUpper = controlID("clup", 3), kUse = controlID("user", 5), kType = controlID("type", 7),
                kLayer = controlID("lyer", 12), kTrans = controlID("rfet", 14);
// The general field 'ef01' 47 .. 'ef10' 56.
ControlID Ef(int k) {
    const std::string sig = k < 10 ? "ef0" + std::to_string(k) : "ef10";
    return ControlID{platform::fourCharCode({sig[0], sig[1], sig[2], sig[3], '\0'}), 46 + k};
}

constexpr int32_t kItemGlazing = 7;

class ObjtDlgTest : public ElemDlgTest {
protected:
    static void Ok() { platform::inject::command(kWindow, platform::kCommandOK); }
    static void Type(int k, const char *text) { platform::inject::type(kWindow, Ef(k), text); }
    // A box of 100 cm built at the origin, selected.
    int32_t Box() {
        const int32_t o = MakeObjt(0);
        Objt[o].sizeX = Objt[o].sizeY = Objt[o].sizeZ = 100;
        Objt[o].g0 = Objt[o].g1 = 50;
        Select(kKindObjt, {o});
        return o;
    }
};

TEST_F(ObjtDlgTest, TheFieldsTypedAreTheTemplateWritten) {
    const int32_t glass8 = PaletteIndexOfReflectance(8);
    ASSERT_GE(glass8, 0);
    const struct Case {
        const char *name;
        int32_t type;
        std::function<void()> type_;
        std::function<void(const OBJT &)> expect;
    } cases[] = {
        {"a box size of 0 is 1 cm", kObjtBox, [] { Type(1, "0"); },
         [](const OBJT &o) { EXPECT_FLOAT_EQ(o.sizeX, 1.0f); }},
        {"grid steps", kObjtSphere,
         [] {
             Type(4, "0.4");
             Type(5, "25,9");
         },
         [](const OBJT &o) {
             EXPECT_EQ(o.g0, 1);
             EXPECT_EQ(o.g1, 25);
         }},
        {"vault from span 400 and rise 100", kObjtBarrel,
         [] {
             Type(6, "0");
             Type(7, "0");
             Type(8, "0");
             Type(1, "400");
             Type(2, "100");
         },
         [](const OBJT &o) {
             EXPECT_NEAR(o.Rx, 250.0f, 1e-3f);
             EXPECT_NEAR(o.Ry, 250.0f, 1e-3f);
             EXPECT_NEAR(o.Axy, 106.26f, 0.01f);
         }},
        {"vault grid step at most twice its length", kObjtBarrel,
         [] {
             Type(3, "100");
             Type(4, "500");
             Type(6, "90");
             Type(7, "100");
             Type(8, "100");
         },
         [](const OBJT &o) { EXPECT_EQ(o.g0, 200); }},
        {"vault subdivision factor out of range", kObjtBarrel,
         [] {
             Type(6, "90");
             Type(7, "100");
             Type(8, "100");
             Type(10, "25");
         },
         [](const OBJT &o) { EXPECT_FLOAT_EQ(o.Rd, 1.0f); }},
        {"frustum top radius and start angle", kObjtCone,
         [] {
             Type(6, "90");
             Type(7, "100");
             Type(10, "150");
             Type(9, "120");
         },
         [](const OBJT &o) {
             EXPECT_FLOAT_EQ(o.Rd, 0.0f);
             EXPECT_FLOAT_EQ(o.Rz, 0.0f);
         }},
        {"sphere opening equal to its radius", kObjtSphere,
         [] {
             Type(7, "80");
             Type(10, "80");
         },
         [](const OBJT &o) { EXPECT_FLOAT_EQ(o.Rd, 0.0f); }},
        {"quadric coefficient", kObjtQuadric, [] { Type(1, "-0.002"); },
         [](const OBJT &o) { EXPECT_FLOAT_EQ(o.sizeX, -0.002f); }},
        {"glazing clamped to 1 - reflectance", kObjtSphere,
         [glass8] {
             platform::inject::choose(kWindow, kUpper, glass8 + 1);
             platform::inject::choose(kWindow, kUse, kItemGlazing);
             platform::inject::type(kWindow, kTrans, "95");
         },
         [glass8](const OBJT &o) {
             EXPECT_EQ(ObjtUseCode(o), 32);
             EXPECT_EQ(o.cDN, ObjtTransmittanceToCdn(1.0 - PaletteReflectance(glass8)));
             EXPECT_NEAR(ObjtCdnToTransmittance(o.cDN), 0.92, 0.005);
             EXPECT_EQ(BeepCount(), 1);
         }},
        {"a layer", kObjtBox, [] { platform::inject::choose(kWindow, kLayer, 3); },
         [](const OBJT &o) { EXPECT_EQ(o.layer, 2); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp(); // a fresh model for each case
        Objt[0].type = c.type;
        Objt[0].Rx = Objt[0].Ry = Objt[0].Rz = 50;
        Objt[0].Axy = 180;
        Objt[0].sizeX = Objt[0].sizeY = Objt[0].sizeZ = 100;
        c.type_();
        Ok();
        EXPECT_EQ(ObjtDlg(), 0);
        EXPECT_EQ(dlg_Exit, 1);
        EXPECT_EQ(Objt[0].type, c.type);
        c.expect(Objt[0]);
        EXPECT_EQ(UndoSnapshotCount(), 0);
        EXPECT_EQ(Changed, 0);
    }
}

TEST_F(ObjtDlgTest, AVaultWithoutRadiiIsRefused) {
    Objt[0].type = kObjtBarrel;
    Type(6, "0");
    Type(1, "0");
    Ok(); // refused: beep, still open
    platform::inject::command(kWindow, platform::kCommandCancel);
    ObjtDlg();
    EXPECT_EQ(dlg_Exit, 2);
    EXPECT_EQ(BeepCount(), 1);
}

TEST_F(ObjtDlgTest, ARealObjectIsRebuiltUnderItsNumber) {
    const int32_t o = Box();
    MakeObjt(0); // a second object after it
    Type(1, "200");
    Ok();
    ObjtDlg();
    EXPECT_EQ(NObjt, 2);
    EXPECT_FLOAT_EQ(Objt[o].sizeX, 200.0f);
    EXPECT_GT(Objt[o].mend, Objt[o].mini); // built with its mini-faces
    EXPECT_EQ(ActiveCount(kKindObjt), 0);
    EXPECT_EQ(UndoSnapshotCount(), 1);
    EXPECT_EQ(Changed, 1);
}

// A build that failed left the new values in the record over the old mini-faces.
TEST_F(ObjtDlgTest, AFailedRebuildLeavesTheObjectAsItWas) {
    const int32_t o = Box();
    const OBJT before = Objt[o];
    const ObjtBuilder old = Objt_PlugBuilder(kObjtBox, [](OBJT, const Point3D *) { return int32_t{0}; });
    Type(1, "200");
    Ok();
    ObjtDlg();
    Objt_PlugBuilder(kObjtBox, old);
    EXPECT_EQ(NObjt, 1);
    EXPECT_FLOAT_EQ(Objt[o].sizeX, before.sizeX);
    EXPECT_EQ(Objt[o].mini, before.mini);
    EXPECT_EQ(Objt[o].mend, before.mend);
}

// The transmittance field opened with the reflectance in it, so that any OK replaced the stored
// transmittance by that number.
TEST_F(ObjtDlgTest, TheTransmittanceIsKeptWhenNotRetyped) {
    const int32_t o = Box();
    Objt[o].user = 32;
    Objt[o].refl = 0.3f;
    Objt[o].cDN = ObjtTransmittanceToCdn(0.5);
    platform::inject::choose(kWindow, kLayer, 2);
    Ok();
    ObjtDlg();
    EXPECT_EQ(Objt[o].layer, 1);
    EXPECT_EQ(Objt[o].cDN, ObjtTransmittanceToCdn(0.5));
}

TEST_F(ObjtDlgTest, OkWithoutAChangeAndCancelChangeNothing) {
    Box();
    ASSERT_EQ(Objt[0].type, kObjtFree); // the template opens as a table, but only in the dialog
    const std::vector<uint8_t> before = DocumentBytes();
    Ok();
    ObjtDlg();
    EXPECT_EQ(dlg_Exit, 1);
    EXPECT_EQ(UndoSnapshotCount(), 0);
    EXPECT_EQ(DocumentBytes(), before);
    platform::inject::choose(kWindow, kType, kObjtSphere);
    Type(7, "300");
    platform::inject::command(kWindow, platform::kCommandCancel);
    ObjtDlg();
    EXPECT_EQ(dlg_Exit, 2);
    EXPECT_EQ(DocumentBytes(), before);
    EXPECT_EQ(Changed, 0);
}

// Every type of the pop-up has its own picture: drawn, and no two alike.
TEST_F(ObjtDlgTest, EveryTypeOfThePopupShowsItsPicture) {
    Box();
    int32_t items = 0;
    platform::inject::look(kWindow, [&items](platform::WindowRef w) {
        items = platform::controlMaximum(w, kType);
        for (int32_t item = 1; item <= items; ++item)
            EXPECT_TRUE(platform::popupItemHasIcon(w, kType, item)) << "type " << item;
    });
    platform::inject::command(kWindow, platform::kCommandCancel);
    ObjtDlg();
    EXPECT_EQ(platform::inject::pending(), 0);
    ASSERT_EQ(items, kObjtDome);
    const std::vector<platform::ImagePixels> icons = ObjtDlg_TypeIcons(items);
    const auto inked = [](const platform::ImagePixels &icon) {
        int n = 0;
        for (const RGBColor &c : icon.pixels)
            n += c.red != 0xFFFF ? 1 : 0;
        return n;
    };
    for (std::size_t i = 0; i < icons.size(); ++i) {
        EXPECT_EQ(icons[i].width, kObjtIconSize);
        EXPECT_GT(inked(icons[i]), 20) << "type " << i + 1;
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(std::memcmp(icons[i].pixels.data(), icons[j].pixels.data(),
                                  icons[i].pixels.size() * sizeof(RGBColor)),
                      0)
                << "types " << j + 1 << " and " << i + 1;
    }
}

TEST_F(ObjtDlgTest, TheFieldSetOfAType) {
    platform::WindowRef w = platform::createWindow(kWindow);
    ASSERT_NE(w, nullptr);
    OBJT o{};
    o.type = kObjtBox;
    o.sizeX = 100;
    o.Rx = 0.5f;
    ObjtDlg_FillFields(w, o);
    ObjtDlg_FieldSet(w, kObjtBox);
    EXPECT_TRUE(platform::controlVisible(w, Ef(1)));
    EXPECT_FALSE(platform::controlVisible(w, Ef(10)));
    ObjtDlg_FieldSet(w, kObjtSphere);
    EXPECT_FALSE(platform::controlVisible(w, Ef(1)));
    for (int k = 2; k <= 10; ++k)
        EXPECT_TRUE(platform::controlVisible(w, Ef(k))) << k;
    EXPECT_EQ(platform::controlText(w, Ef(1)), "100.00"); // the numbers stay
    EXPECT_EQ(platform::controlText(w, Ef(7)), "0.500000");
    ObjtDlg_FieldSet(w, 0);
    EXPECT_FALSE(platform::controlVisible(w, kType));
    EXPECT_FALSE(platform::controlVisible(w, kUse));
    platform::disposeWindow(w);
}

// Each field stands in a row of its own with its label, worded for the type: a label is shown
// exactly when its field is, and the pop-ups' labels come and go with their pop-ups.
TEST_F(ObjtDlgTest, EveryFieldShownHasItsLabelAndNoOther) {
    platform::WindowRef w = platform::createWindow(kWindow);
    ASSERT_NE(w, nullptr);
    const auto label = [](int k) { return ControlID{platform::fourCharCode("fldl"), k}; };
    for (int32_t type : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, int(kObjtMeasuring)}) {
        ObjtDlg_FieldSet(w, type);
        int shown = 0;
        for (int k = 1; k <= 10; ++k) {
            const bool field = platform::controlVisible(w, Ef(k));
            EXPECT_EQ(platform::controlVisible(w, label(k)), field) << "type " << type << " field " << k;
            if (field) {
                ++shown;
                EXPECT_FALSE(platform::controlText(w, label(k)).empty()) << "type " << type << " field " << k;
            }
        }
        EXPECT_EQ(platform::controlVisible(w, controlID("labl", 2)), platform::controlVisible(w, kType));
        EXPECT_EQ(platform::controlVisible(w, controlID("labl", 4)), platform::controlVisible(w, kUse));
        EXPECT_EQ(shown > 0, type != 0 && type != kObjtFreeMesh) << "type " << type;
    }
    ObjtDlg_FieldSet(w, kObjtTable);
    EXPECT_EQ(platform::controlText(w, label(1)), "Width");
    EXPECT_EQ(platform::controlText(w, label(2)), "Length");
    EXPECT_EQ(platform::controlText(w, label(3)), "Height");
    EXPECT_EQ(platform::controlText(w, label(6)), "Skirt depth under the top");
    ObjtDlg_FieldSet(w, kObjtBarrel);
    EXPECT_EQ(platform::controlText(w, label(3)), "Length");
    EXPECT_EQ(platform::controlText(w, label(10)), "Subdivision factor");
    platform::disposeWindow(w);
}

} // namespace
