// The main scene's hint: a short message with an icon that pops onto the screen with a sound,
// stays HINT_WAIT_TIME seconds and closes. It is how the scene says why an action was refused;
// the latest hint always wins (its content shows at once and the wait starts again).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/main_prefs.h"
#include "platform/engine/animator.h"
#include "platform/engine/audio.h"
#include "platform/engine/canvas.h"
#include "platform/engine/handle.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace mb {

// The panel's state machine: "Open" (the entry, its default state) runs into the looping
// "Idle"; "Close" runs once to its end. The hint needs only "Close"; the entry plays whenever the
// panel is activated, as an animator restarts from its default state.
std::shared_ptr<const AnimatorController> HintPanelController();

// Put the Hint on an object that stays active (not on the panel: the panel is switched off
// between hints, which would drop the hint's routine). Every reference is null-checked.
class Hint : public Component {
  public:
    static constexpr float HINT_WAIT_TIME = 3.0f;
    static constexpr std::string_view STATE_CLOSE = MainPrefs::ANIMATION_CLOSE;
    static constexpr std::string_view OBSERVABLE_HINT = "hint";
    // The panel's place at the 1080 x 1920 reference: across the screen under the top bar, clear
    // of the seasonal buttons, and above every form (they open below this), so a hint never
    // covers the cards or buttons it talks about.
    static constexpr Rect PANEL_RECT{40, 1578, 1000, 140};

    // Texts, exactly as shown. "{0}" stands for a number (WithNumber).
    static constexpr std::string_view HINT_TEXT_THE_COW_IS_MILKING = "The cow is milking now.";
    static constexpr std::string_view HINT_TEXT_SLEEPING =
        "The cow is sleeping.\nPlay mini games or wake the cow. :)";
    static constexpr std::string_view HINT_BUY_WATER = "Buy water from the shop.";
    static constexpr std::string_view HINT_THIRSTY = "The cow is not thirsty.";
    static constexpr std::string_view HINT_BUY_FOOD = "Buy food from the shop.";
    static constexpr std::string_view HINT_HUNGRY = "The cow is not hungry.";
    static constexpr std::string_view HINT_MILK_BUCKET_50_PERCENT =
        "To fill a bucket of milk, the cow must be 50% full.";
    static constexpr std::string_view HINT_TEXT_NOT_ENOUGH_COINS =
        "Sorry, you don't have enough coins. Play mini games to win coins.";
    static constexpr std::string_view HINT_TEXT_NO_MILK_BUCKET =
        "Feed the cow, milk her and sell the milk.";
    static constexpr std::string_view HINT_LEVEL_REQUIRED_CHICKEN =
        "Level 2 is required to buy the chicken.";
    static constexpr std::string_view HINT_LEVEL_REQUIRED_PIGS =
        "Level {0} is required to buy the pigs.";
    static constexpr std::string_view HINT_LEVEL_REQUIRED_HORSE =
        "Level {0} is required to buy the hourse.";
    static constexpr std::string_view HINT_LEVEL_REQUIRED_SKIN =
        "Level {0} is required to buy this skin.";
    static constexpr std::string_view HINT_LEVEL_REQUIRED_HOUSE =
        "Level {0} is required to buy this house.";
    static constexpr std::string_view HINT_LEVEL_REQUIRED_WINDMILL =
        "Level {0} is required to buy this windmill.";
    static constexpr std::string_view HINT_TEXT_NO_VIDEO =
        "Sorry, no video availbale. Try again after 5 sec.";

    // Set by the scene builder.
    Handle<GameObject> hint;        // the panel, inactive while no hint shows
    Handle<Image> hintIcon;         // receives the icon (a sprite name)
    Handle<Text> hintText;          // receives the text
    Handle<Animator> hintAnimator;  // the panel's state machine (HintPanelController)
    Handle<AudioSource> audioHint;  // plays its own clip when a hint shows
    Handle<GameObject> hintVideoReward;
    Handle<Text> textVideoRewardValue;

    // The icons, as sprite names the renderer draws.
    std::string iconCoin = "coin";
    std::string iconVideo = "video";
    std::string iconSleep = "sleep";
    std::string iconMilkBucket = "milk";
    std::string iconLevel = "star";
    std::string iconWater = "water";
    std::string iconFood = "food";

    RoutineHandle numerator;  // the running hint routine, if any

    void ShowHint(std::string_view icon, std::string_view text);
    // Closes a showing hint at once (the form it spoke for went away); nothing while none shows.
    void CloseHint();
    void ShowVideoReward(int rewardCoinsCount);
    void HideVideoRewardHint();
    // The panel's layer-0 state has played past its end and no transition runs. True without
    // an animator, so a panel without motion still closes.
    bool IsEndPlayingAnimation() const;

    // The sound switch: audioAppStopped true mutes audioHint, false sets it to full volume.
    void ApplySoundSetting(bool audioAppStopped);
    // The text on screen, "" while the panel is hidden.
    std::string VisibleText() const;
    // The text with "{0}" replaced by the decimal number.
    static std::string WithNumber(std::string_view text, int value);

    // Publishes the visible text as OBSERVABLE_HINT while enabled.
    void OnEnable() override;
    void OnDisable() override;

  private:
    Routine IShowHint(std::string icon, std::string text);
    Routine ICloseHint();
};

}  // namespace mb
