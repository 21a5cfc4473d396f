/*
 * Checks what a click on the puzzle's hint button does with a video at hand and without one.
 * PlaceButton adds the button to the running main scene and records its toasts and sounds in the
 * fixture, where the tests compare them with the overlay and the stored hint count.
 */
#include "ads_fixture.h"

#include "core/game_switcher_operations.h"
#include "core/rewarded_video_button.h"

namespace mb {
namespace {

// The puzzle's hint button as the puzzle scene would carry it: under its object name, with the
// scene's operations, toast and button sound handed over.
class PuzzleHintButtonTest : public AdsTest {
  protected:
    // Call it after StartScene, since the button goes into the scene that is active at that
    // moment.
    RewardedVideoButton& PlaceButton() {
        GameObject& o = engine.ActiveScene()->CreateObject(
            std::string(RewardedVideoButton::REWARDED_BUTTON_NAME));
        auto& button = o.AddComponent<RewardedVideoButton>();
        button.gameSwitcherOperations = &o.AddComponent<GameSwitcherOperations>();
        button.showToast = [this](std::string_view text, float seconds) {
            // std::to_string writes six decimals, so a toast of 3 s is recorded with "3.000000"
            // after the slash.
            toasts.push_back(std::string(text) + " / " + std::to_string(seconds));
        };
        button.playButtonSound = [this] { ++sounds; };
        return button;
    }
    std::vector<std::string> toasts;
    int sounds = 0;
};

TEST_F(PuzzleHintButtonTest, AWatchedVideoAddsOneStoredHintWithItsToast) {
    StartScene();
    Seconds(1);
    RewardedVideoButton& button = PlaceButton();
    Frames(1);
    button.OnClick();
    EXPECT_EQ(sounds, 1);
    Frames(1);
    EXPECT_EQ(OnScreen(), "rewarded NetworkA network-a-rewarded");
    EXPECT_TRUE(toasts.empty());
    Seconds(6);
    // The test stores no count beforehand, so 6 means that a missing one is taken as 5 and one is
    // added.
    EXPECT_EQ(Store().GetInt(RewardedVideoButton::PREF_HINT, -1), 6);
    EXPECT_EQ(toasts, std::vector<std::string>{"You've received 1 hint / 3.000000"});
    EXPECT_FALSE(Video().CanShowInterstital);
    EXPECT_FALSE(Shown(RewardPanelNames::COINS_PANEL)) << "the hint is the whole reward";
}

TEST_F(PuzzleHintButtonTest, WithoutAVideoTheToastSaysToWaitAndNoVideoPlays) {
    Networks().SetFillAvailable(false);
    StartScene();
    Seconds(1);
    RewardedVideoButton& button = PlaceButton();
    Frames(1);
    button.OnClick();
    Seconds(1);
    EXPECT_EQ(OnScreen(), "none");
    EXPECT_EQ(toasts,
              std::vector<std::string>{"Ad is not available now, please wait.. / 1.500000"});
    EXPECT_EQ(sounds, 1);
    // The fallback of -1 comes back, so the click stored nothing.
    EXPECT_EQ(Store().GetInt(RewardedVideoButton::PREF_HINT, -1), -1);
}

}  // namespace
}  // namespace mb
