#include <string>
#include <vector>

#include "core/game_config.h"
#include "forms_fixture.h"

namespace mb {
namespace {

using F = MainForms;

class DispatchTest : public FormsTest {};

TEST_F(DispatchTest, EveryPressSoundsTheClickOnce) {
    // A row with an action, a row without one, and a name of no row.
    for (std::string_view name : {"Button_X", "Button_About", "Button_Level_Circle", "Mystery"}) {
        AddCanvasButton(name);
        const int before = Clicks();
        Press(name);
        EXPECT_EQ(Clicks(), before + 1) << name;
    }
}

TEST_F(DispatchTest, PressAnimationFollowsTheRow) {
    struct Case {
        std::string_view name;
        std::string_view stateAfterPress;
        bool watched;
    };
    const Case cases[] = {
        {"Button_About", "Click", false},  // animate: unwatched
        {"Button_X", "Btn_Idle", false},   // no press animation
        {"Mystery", "Click", true},        // no row: the watched click
    };
    for (const Case& c : cases) {
        AddCanvasButton(c.name);
        Press(c.name);
        EXPECT_EQ(StateOf(c.name), c.stateAfterPress) << c.name;
        EXPECT_EQ(events->isAnimationStarted, c.watched) << c.name;
        if (c.stateAfterPress == "Click") {
            EXPECT_EQ(events->currentAnimator.Get(), engine.Find(c.name)->GetComponent<Animator>())
                << c.name;
        }
        Seconds(2);  // lets any watch run out before the next case
    }
}

TEST_F(DispatchTest, WatchedClickEndsOnceTheAnimatorPassesItsMark) {
    AddCanvasButton("Mystery");
    Press("Mystery");
    ASSERT_TRUE(events->isAnimationStarted);
    Seconds(0.1);
    EXPECT_EQ(StateOf("Mystery"), "Click");
    EXPECT_TRUE(events->isAnimationStarted) << "still playing";

    // The watch follows whatever state the animator is in (here the click returns to the idle
    // loop), and ends when that state's normalized time reaches 0.99.
    bool ended = false;
    for (int i = 0; i < 300 && !ended; ++i) {
        Frames(1);
        ended = !events->isAnimationStarted;
    }
    ASSERT_TRUE(ended);
    EXPECT_GE(events->currentAnimator->GetCurrentStateInfo(0).normalizedTime,
              events->normalizedLength);
}

// A table of its own, so matching order and prefixes are seen through real presses.
std::vector<std::string> g_ran;
void Record(std::string tag, GameObject& button) {
    g_ran.push_back(tag + ":" + button.Name());
}
const auto TEST_ROWS = std::make_shared<const DispatchTable>(DispatchTable{
    {"Shop_Item_*", PressAnimation::None, [](GameObject& b) { Record("prefix", b); }},
    {"Shop_Item_Special", PressAnimation::None, [](GameObject& b) { Record("special", b); }},
    {"Shop_Item", PressAnimation::None, [](GameObject& b) { Record("short", b); }},
    {"Twice", PressAnimation::Animate, [](GameObject& b) { Record("first", b); }},
    {"Twice", PressAnimation::None, [](GameObject& b) { Record("second", b); }},
});

TEST_F(DispatchTest, FirstMatchingRowWinsAndStarRowsMatchByPrefix) {
    events->rows = TEST_ROWS;
    struct Case {
        std::string_view name;
        std::string ran;  // "" when no row ran
    };
    const Case cases[] = {
        {"Shop_Item_7", "prefix:Shop_Item_7"},
        {"Shop_Item_", "prefix:Shop_Item_"},
        {"Shop_Item_Special", "prefix:Shop_Item_Special"},  // the earlier prefix row wins
        {"Shop_Item", "short:Shop_Item"},                   // too short for the prefix
        {"Twice", "first:Twice"},
        {"shop_item_7", ""},  // matching is case-sensitive
        {"XShop_Item_7", ""},
    };
    for (const Case& c : cases) {
        AddCanvasButton(c.name);
        g_ran.clear();
        events->isAnimationStarted = false;
        Press(c.name);
        if (c.ran.empty()) {
            EXPECT_TRUE(g_ran.empty()) << c.name;
            EXPECT_TRUE(events->isAnimationStarted) << c.name << ": no row, watched click";
        } else {
            EXPECT_EQ(g_ran, std::vector<std::string>{c.ran}) << c.name;
        }
    }
}

TEST_F(DispatchTest, FormButtonsReachTheTableThroughTheFormsOwnDispatcher) {
    values->Level = 7;
    forms->ShowForm(FormsManager::FORM_LEVEL_UP);
    Seconds(F::OPEN_SECONDS + 0.1);
    FormComponents* record = forms->FormComponentsInstance.Get();
    ASSERT_NE(record, nullptr);
    EventsManager* own = record->eventsManager.Get();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, events);
    EXPECT_EQ(own->rows, events->rows) << "set when the form was created";

    const int before = Clicks();
    Press(F::BUTTON_LEVEL_UP_SHARE);
    EXPECT_EQ(Clicks(), before + 1);
    const std::string link = GameSettings::Of(engine).links.levelShareLink + "7";
    EXPECT_EQ(engine.Module<Services>().Uri().LastUri(), link);

    Press(F::BUTTON_X);
    EXPECT_EQ(FormState(), "Close");
}

TEST_F(DispatchTest, BindingTheCanvasLeavesAnOpenFormsButtonsToTheForm) {
    forms->ShowForm(FormsManager::FORM_EXIT);
    Seconds(F::OPEN_SECONDS + 0.1);
    events->BindButtons(*canvas);  // the forms area is part of the canvas
    Press(F::BUTTON_EXIT_OK);
    EventsManager* own = forms->FormComponentsInstance->eventsManager.Get();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->currentAnimator.Get(), engine.Find(F::BUTTON_EXIT_OK)->GetComponent<Animator>());
    EXPECT_FALSE(events->currentAnimator.Alive());
}

TEST_F(DispatchTest, AnOpenFormKeepsPressesOffTheCanvasBelow) {
    GameObject& below = AddCanvasButton("Mystery");
    const Vec2 point = ScreenPointOf(*below.GetComponent<RectTransform>());
    forms->ShowForm(FormsManager::FORM_EXIT);
    Seconds(F::OPEN_SECONDS + 0.1);
    const int before = Clicks();
    PressAt(point);
    EXPECT_EQ(Clicks(), before);
    EXPECT_FALSE(events->isAnimationStarted);
    EXPECT_EQ(StateOf("Mystery"), "Btn_Idle");
}

}  // namespace
}  // namespace mb
