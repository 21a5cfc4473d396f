// The coop's controller: the coin balance while the scene runs, the egg stock and its sale, the
// places bought by level and coins, the buy markers, the egg target's place, and the taps on the
// 3D scene (markers and chickens), which act when the pointer goes down.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "coop/chicken_place.h"
#include "coop/main_prefs_coop.h"
#include "platform/engine/animator.h"
#include "platform/engine/canvas.h"
#include "platform/engine/clock.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace mb {

class MainCoop;
class ChickenInNestAnimations;

// Coins and Eggs here are the working values; the store catches up in SavePrefs. Initialize must
// run before taps or forms can work, since they go through main.
class GameManagerCoop : public Component {
  public:
    // Taken off the egg target's height once for a banner and once for a safe-area inset, so at
    // most 0.08.
    static constexpr float Y_EGG_TARGET_STEP = 0.04f;
    static constexpr float WAIT_AND_FADE = 4.0f;
    // Multiplied by the frame time to give the share of the remaining distance the coin count
    // covers; higher is faster.
    static constexpr float COINS_SPEED = 6.0f;
    // How near, in coins, the shown count must come to its target to end. It is not the smallest
    // float.
    static constexpr float FLOAT_MIN = 0.01f;
    static constexpr float WAIT_TIME_FOR_HINT = 3.0f;
    static constexpr float PLACE_FADE_IN_SECONDS = 1.0f;
    static constexpr float CROSS_FADE_ATTENTION = 0.1f;

    // Null until Initialize sets it, so methods test it before use.
    Handle<MainCoop> main;
    int32_t Level = 1;
    int32_t Coins = 0;
    int32_t Eggs = 0;
    // True after the first load; before that, focus changes must not save these defaults.
    bool AlreadyRun = false;
    bool AudioAppStopped = false;
    bool HintCoopPlay = false;
    // This and the next two describe the place shown in the buy form. They are set together by
    // UpdateBuyChicken and read by BuyChickenPlace.
    int32_t currentItemPlace = 0;
    int32_t currentItemLevelRequired = 0;
    int32_t currentItemCoins = 0;

    // Set by the scene builder.
    Handle<Text> textEggs;
    Handle<Text> textCoins;
    Handle<GameObject> transformChickensInCoop;
    Handle<GameObject> transformChickensInNest;
    // Its children must be in the order of arrayChickenPlace, as they are matched by index.
    Handle<GameObject> transformBuyChichenPlaces;
    Handle<GameObject> transformEggTarget;
    Handle<GameObject> loadingObj;
    std::string egg1Template = std::string(MainPrefsCoop::TEMPLATE_EGG_1);
    std::string egg2Template = std::string(MainPrefsCoop::TEMPLATE_EGG_2);

    Handle<Animator> animatorLastClickedItem;
    Handle<Animator> animatorEggsLeftRight;
    std::vector<Handle<ChickenInNestAnimations>> chickenInNestAnimations;

    // Only x is used, here and in targetCoins: the shown amount and the amount it moves towards.
    Vec3 tempCoins;
    Vec3 targetCoins;
    bool isCoinsProcessing = false;

    // Indexed by place number less FIRST_BUYABLE_PLACE, so the first place on sale is record 0.
    const std::array<ChickenPlace, 8> arrayChickenPlace = CHICKEN_PLACES;

    void Initialize(MainCoop& root);
    void Processing();

    void LoadPrefs();
    void LoadPrefsAndCheckStatus();
    void SavePrefs();

    void UpdateBuyPlusChickenPlacesSpeed();
    void UpdateBuyChicken(int place);
    void UpdateFormBuyChickenGUI(int place, int level, int price);
    void BuyChickenPlace();
    void CloseFormBuyChicken();

    void ShowFormSellEggs();
    void SellAllEggs();
    void IncreaseEggs();
    void CheckForNewEggs();
    void SetPrefLastTakenEggDate();
    void CheckForEggsLeftRightAnimation();

    void UpdateCoins(int value, bool increase);
    void ExitFromBackButton();

    static int GetId(std::string_view itemName);
    static TimeSpan SpanTheDateTime(DateTime oldDate, DateTime nowDate) {
        return nowDate - oldDate;
    }
    static void PlayAnimation(Animator* animator, std::string_view animState);
    MainCoop* GetMain() const { return main.Get(); }
    DateTime Now() const;

    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;

  private:
    void CoinsStep();
    void SetText(Handle<Text>& text, int value);
    void OnTap(GameObject& hit);
    void ApplySoundSetting();

    void HidePlaceAfterWhile(Handle<Animator> animatorPlace, bool formClosed);
    Routine IHidePlace(Handle<Animator> animatorPlace, bool formClosed);
    Routine ICheckForHintCoopPlay();
    Routine PositionEggTarget();
    Routine IExitFromPauseMenu();
    // Set once the way home starts; it blocks a second exit and further saves or reloads on focus
    // and quit.
    bool leaving_ = false;
};

}  // namespace mb
