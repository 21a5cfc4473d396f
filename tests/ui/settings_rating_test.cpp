// The rating prompt across main scene starts: every second start until the player rates, its
// own panel beside the forms, and the store page behind "Button_Rate".
#include <gtest/gtest.h>

#include <vector>

#include "ui/rating.h"
#include "ui/settings_content.h"
#include "ui/settings_fixture.h"

namespace mb {
namespace {

constexpr std::string_view PROMPT = "Form_Rate(Clone)";

class SettingsRatingTest : public SettingsSceneTest {
  protected:
    bool PromptShown() { return Find(PROMPT) != nullptr; }
    // The fallback of -100 is a value no test expects, so a counter that was never stored cannot
    // pass for 0.
    int Counter() { return Store().GetInt(MainPrefs::PREF_RATE, -100); }
};

TEST_F(SettingsRatingTest, ShowsAtEverySecondStartUntilRated) {
    // Start by start: shown?, the counter after the start.
    struct Step {
        bool shown;
        int counter;
    };
    // Nothing is stored at first, so the first start only counts to 1; a start that finds 1 shows
    // the prompt and sets the counter back to 0, and the pair repeats.
    const std::vector<Step> steps = {{false, 1}, {true, 0}, {false, 1}, {true, 0}, {false, 1}};
    for (size_t i = 0; i < steps.size(); ++i) {
        StartScene();
        EXPECT_EQ(PromptShown(), steps[i].shown) << "start " << i + 1;
        EXPECT_EQ(Counter(), steps[i].counter) << "start " << i + 1;
    }
}

TEST_F(SettingsRatingTest, CloseLeavesTheCounterSoThePromptReturnsTwoStartsLater) {
    // Starting from 1 makes the very next start show the prompt.
    Store().SetInt(MainPrefs::PREF_RATE, 1);
    StartScene();
    ASSERT_TRUE(PromptShown());
    Seconds(0.5);
    Press(SettingsForms::BUTTON_X_RATE);
    // Right after the press the panel is still there with its animator; it is gone only after the
    // second that follows.
    EXPECT_EQ(Object(PROMPT).GetComponentInChildren<Animator>() != nullptr, true);
    Seconds(1.0);
    EXPECT_FALSE(PromptShown());
    EXPECT_EQ(Counter(), 0);
    EXPECT_TRUE(LastUri().empty());

    // The counter goes from 0 to 1 here without a prompt, and from 1 to 0 with one at the next
    // start.
    StartScene();
    EXPECT_FALSE(PromptShown());
    StartScene();
    EXPECT_TRUE(PromptShown());
}

TEST_F(SettingsRatingTest, RateOpensTheStorePageAndThePromptNeverReturns) {
    Store().SetInt(MainPrefs::PREF_RATE, 1);
    StartScene();
    Seconds(0.5);
    Press(SettingsForms::BUTTON_RATE);
    EXPECT_EQ(LastUri(), "market://details?id=com.valdora.meadowby");
    // 2 is the rated state: later starts neither show the prompt nor change the value, unlike 0
    // and 1, which keep alternating.
    EXPECT_EQ(Counter(), 2);
    Seconds(1.0);
    EXPECT_FALSE(PromptShown());
    for (int i = 0; i < 4; ++i) {
        StartScene();
        EXPECT_FALSE(PromptShown()) << "start " << i;
    }
    EXPECT_EQ(Counter(), 2);
}

TEST_F(SettingsRatingTest, ValuesAboveRatedCountLikeOne) {
    for (int stored : {3, 7}) {
        // The rated state is exactly 2, not 2 or more: 3 and 7 are handled as 1 is, with the
        // prompt shown and the counter set to 0.
        Store().SetInt(MainPrefs::PREF_RATE, stored);
        StartScene();
        EXPECT_TRUE(PromptShown()) << stored;
        EXPECT_EQ(Counter(), 0) << stored;
    }
}

TEST_F(SettingsRatingTest, ThePromptIsNoFormSoFormsOpenOverIt) {
    Store().SetInt(MainPrefs::PREF_RATE, 1);
    StartScene();
    ASSERT_TRUE(PromptShown());
    // The prompt does not take the forms manager's flag; if it did, the ShowForm below would be
    // refused.
    EXPECT_FALSE(Root().formsManager->IsFormOpened);
    Root().formsManager->ShowForm(FormsManager::FORM_EXIT);
    Frames(1);
    EXPECT_TRUE(Root().formsManager->IsFormOpened);
    GameObject& exit = Object("Form_Exit(Clone)");
    // Created later under the same area, so drawn over the prompt.
    EXPECT_GT(exit.GetTransform().SiblingIndex(), Object(PROMPT).GetTransform().SiblingIndex());
    EXPECT_TRUE(PromptShown());
}

}  // namespace
}  // namespace mb
