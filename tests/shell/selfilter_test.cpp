// The selection filter: the number texts as a table (ranges either way, clamping, "*", elements
// already selected, hidden ones, mistyped tokens), and the dialog through the test injector with
// its luminaire colour group, Cancel still redrawing.
#include "shell/selfilter.h"

#include "../elementi/model_fixture.h"
#include "platform/injector.h"
#include "platform/localized.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::controlID;

class SelFilterTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        platform::inject::reset();
        platform::setLanguage(platform::Language::English);
        for (int k = 0; k < 6; ++k)
            MakeSquareFace(static_cast<float>(200 * k), 0, 100);
        for (int32_t f = 1; f <= NFace; ++f)
            Face[f].vis = 1;
    }
    void TearDown() override {
        EXPECT_EQ(platform::inject::pending(), 0);
        platform::inject::reset();
        platform::resetLocalizedStrings();
        ModelTest::TearDown();
    }
};

TEST_F(SelFilterTest, NumberTextsAddTheVisibleFacesTheyName) {
    const struct {
        const char *text;
        std::vector<int32_t> before, hidden, want;
    } cases[] = {
        {"2-4,9", {}, {}, {2, 3, 4, 6}},
        {"7-3", {}, {}, {3, 4, 5, 6}},
        {"-3", {}, {}, {1, 2, 3}},
        {"*", {1}, {2, 4, 5, 6}, {1, 3}},
        {"1,1,2-1,,2", {2}, {}, {2, 1}},
        {"5", {}, {5}, {}},
        {" 6 , 2", {}, {}, {6, 2}},
        // A token without a digit (or a range without its second number) names nothing.
        {"x", {}, {}, {}},
        {"4,abc", {}, {}, {4}},
        {"3-", {}, {}, {}},
        {"", {}, {}, {}},
        {"99999999999999", {}, {}, {6}},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.text);
        ClearSelection();
        for (int32_t f = 1; f <= NFace; ++f)
            Face[f].vis = 1;
        for (int32_t f : k.hidden)
            Face[f].vis = 0;
        for (int32_t f : k.before)
            Select(1, {f});
        FillSelectionSet(k.text, &actF, NFace);
        EXPECT_EQ(Selected(1), k.want);
    }
}

TEST_F(SelFilterTest, AHoleOfAHiddenFaceIsNeverSelected) {
    const int32_t h1 = MakeHole(1, {Pt(10, 10, 0), Pt(20, 10, 0), Pt(20, 20, 0)});
    const int32_t h2 = MakeHole(2, {Pt(210, 10, 0), Pt(220, 10, 0), Pt(220, 20, 0)});
    Face[2].vis = 0;
    FillSelectionSet("*", &actH, NHole);
    EXPECT_EQ(Selected(2), std::vector<int32_t>{h1});
    FillSelectionSet("2", &actH, NHole);
    EXPECT_EQ(Selected(2), std::vector<int32_t>{h1});
    (void)h2;
}

TEST_F(SelFilterTest, TheDialogAddsTypedNumbersAndTheColourGroup) {
    for (int k = 0; k < 4; ++k) {
        const int32_t s = MakeSorg(1);
        Sorg[s].vis = 1;
        Sorg[s].Bc1 = k % 2 == 0 ? 7 : 3;
    }
    Select(3, {3});
    platform::inject::type("select", controlID("sele", 4), "2-3");
    platform::inject::choose("select", controlID("sele", 3), 1);
    platform::inject::command("select", platform::kCommandOK);
    FilterSelection();
    EXPECT_EQ(Selected(1), (std::vector<int32_t>{2, 3}));
    // The group of luminaire 3 (colour 7), in number order, the first selected among them.
    EXPECT_EQ(Selected(3), (std::vector<int32_t>{1, 3}));
}

// Each field of the dialog selects its own kind: a number typed for faces selects a face, one for
// cameras a camera, and so on for every kind the dialog lists.
TEST_F(SelFilterTest, EachFieldSelectsItsOwnKind) {
    MakeHole(1, {Pt(10, 10, 0), Pt(20, 10, 0), Pt(20, 20, 0)});
    MakeSorg(1);
    MakeObjt(1);
    MakeLine(Pt(0, 0, 0), Pt(10, 0, 0));
    MakePlin({Pt(0, 0, 5), Pt(10, 0, 5), Pt(10, 10, 5)});
    MakeCamr(Pt(0, -500, 150));
    Sorg[1].vis = Objt[1].vis = Lin_[1].vis = Plin[1].vis = 1;
    Camr[1].vis = 1;
    const struct {
        int32_t field, kind;
    } rows[] = {{4, 1}, {5, 2}, {6, 3}, {7, 4}, {8, 6}, {9, 7}, {10, 9}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.field);
        ClearSelection();
        platform::inject::type("select", controlID("sele", r.field), "1");
        platform::inject::command("select", platform::kCommandOK);
        FilterSelection();
        for (const int32_t kind : {1, 2, 3, 4, 6, 7, 9})
            EXPECT_EQ(Selected(kind), kind == r.kind ? std::vector<int32_t>{1} : std::vector<int32_t>{}) << kind;
    }
}

// The window bears the menu item's name and says that it adds to the selection.
TEST_F(SelFilterTest, TheWindowIsNamedAsItsMenuItemAndSaysItAdds) {
    for (const platform::Language language : {platform::Language::English, platform::Language::Italian}) {
        platform::setLanguage(language);
        std::string title, hint;
        platform::inject::look("select", [&](platform::WindowRef w) {
            title = platform::windowTitle(w);
            hint = platform::controlText(w, controlID("labl", 8));
        });
        platform::inject::command("select", platform::kCommandCancel);
        FilterSelection();
        std::string menu = platform::localizedString("Mnu_MSES");
        menu = menu.substr(0, menu.rfind("\xE2\x80\xA6")); // without the ellipsis
        EXPECT_EQ(title, menu);
        const bool en = language == platform::Language::English;
        EXPECT_NE(hint.find(en ? "added to the current selection" : "aggiungono alla selezione corrente"),
                  std::string::npos)
            << hint;
    }
    platform::setLanguage(platform::Language::English);
}

TEST_F(SelFilterTest, CancelAddsNothing) {
    platform::inject::type("select", controlID("sele", 4), "*");
    platform::inject::command("select", platform::kCommandCancel);
    FilterSelection();
    EXPECT_TRUE(Selected(1).empty());
}

} // namespace
