// The cow's actions in the main yard: drinking and eating brought by the farmer, sleeping and
// waking with the day/night change, touch reactions, milking into the bucket, and the idle
// breathing in between. One thing at a time, decided by the busy flags below.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/signal.h"
#include "platform/engine/animator.h"
#include "platform/engine/appearance.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/particles.h"
#include "platform/engine/routine.h"

namespace mb {

class CharacterAudioManager;
class CowMilkSurface;
class FormsManager;
class Hint;
class PetRecord;

class CowController : public Component {
  public:
    // --- Idle, touch, drink, eat, sleep states of the cow ---
    // Delays of the interstitial asked for when the cow falls asleep and when she is awake.
    static constexpr float INTERSTITIAL_AFTER_SLEEP_START = 2.0f;
    static constexpr float INTERSTITIAL_AFTER_WAKE_UP = 1.0f;
    static constexpr std::string_view COW_BREATH_0 = "Breath_0";
    static constexpr std::string_view COW_BREATH_1 = "Breath_1";
    static constexpr std::string_view COW_BREATH_2 = "Breath_2";
    static constexpr std::string_view COW_BREATH_HEAD_MOVE = "Breath_Head_Move";
    static constexpr std::string_view COW_TOUCH_HEAD = "Touch_Head";
    static constexpr std::string_view COW_TOUCH_KICK = "Touch_Kick";
    static constexpr std::string_view COW_TOUCH_TICKLE = "Touch_Tickle";
    static constexpr std::string_view COW_TOUCH_STUMBLE = "Touch_Stumble";
    static constexpr std::string_view COW_DRINK_START = "Drink_Start";
    static constexpr std::string_view COW_EAT_START = "Eat_Start";
    static constexpr std::string_view COW_EAT_STOP = "Eat_Stop";
    static constexpr std::string_view COW_REJECT = "Reject";
    static constexpr std::string_view COW_SLEEP_START = "Sleep_Start";
    static constexpr std::string_view COW_SLEEP = "Sleep";
    static constexpr std::string_view COW_WAKE_UP = "Wake_Up";
    // --- The farmer and the trough ---
    static constexpr std::string_view ANIMATION_GO_GIVE_WATER_FOOD = "GO_Give_Water_Food";
    static constexpr std::string_view ANIMATION_GET_WATER_FOOD = "GET_Water_Food";
    static constexpr std::string_view ANIMATION_BACK_WATER_FOOD = "BACK_Water_Food";
    static constexpr std::string_view ANIMATION_UNCLE_IDLE = "Uncle_Idle";
    static constexpr std::string_view ANIMATION_GIVE_WATER_FOOD = "Give_Water_Food";
    static constexpr std::string_view ANIMATION_TAKE_WATER_FOOD = "Take_Water_Food";
    // --- Night sky and moonlight ---
    static constexpr std::string_view ANIMATION_GO_NIGHT = "GO_Night";
    static constexpr std::string_view ANIMATION_NIGHT_IDLE = "Night_Idle";
    static constexpr std::string_view ANIMATION_GO_MORNING = "GO_Morning";
    static constexpr std::string_view ANIMATION_MOONLIGHT_COMMING = "Comming";
    static constexpr std::string_view ANIMATION_MOONLIGHT_MOVE = "Move";
    // --- Percent pop-ups ---
    static constexpr std::string_view ANIM_PERCENT_POPUP_IN = "Popup_In";
    static constexpr std::string_view ANIM_PERCENT_POPUP_OUT = "Popup_Out";
    static constexpr std::string_view ANIM_PERCENT_POPUP_ONCE = "Popup_Once";
    static constexpr std::string_view ANIM_PERCENT_POPUP_IDLE = "Popup_Idle";
    // --- Touch zones (collider object names) ---
    static constexpr std::string_view COLLIDER_COW_HEAD = "Collider_Head";
    static constexpr std::string_view COLLIDER_COW_KICK = "Collider_Kick";
    static constexpr std::string_view COLLIDER_COW_TICKLE = "Collider_Tickle";
    static constexpr std::string_view COLLIDER_COW_STUMBLE = "Collider_Stumble";
    static constexpr std::string_view COLLIDER_COW_UDDER = "Collider_Udder";
    // --- Drinking and eating rules ---
    static constexpr int MIN_THIRSTY_HUNGRY_VALUE = 92;
    static constexpr float WATER_FOOD_AUDIO_DELAY = 1.5f;
    static constexpr int MAX_INCREASE_XP_VALUE = 4;
    // --- Milking ---
    static constexpr int MIN_COW_MILKING_PERCENT = 50;
    static constexpr int MAX_MILK_ON_BUCKET = 49;
    static constexpr int MAX_INCREASE_XP_MILKING = 24;
    static constexpr float MILK_VALUE_SPEED = 2.5f;
    static constexpr float FLOAT_MIN = 0.01f;
    static constexpr float TIME_DESTROY_INCOMMING_MILK = 1.5f;
    static constexpr std::string_view ANIMATION_CAM_MOVING_TO_COW = "Moving_To_Cow";
    static constexpr std::string_view ANIMATION_CAM_MOVING_BACK = "Moving_Back";
    static constexpr std::string_view ANIMATION_BUCKET_MILKING_STATE = "Milking";
    static constexpr std::string_view COW_MILKING_START = "Milking_Start";
    static constexpr std::string_view COW_MILKING_END = "Milking_End";
    static constexpr std::string_view ANIMATION_INCOMMING_MILK = "Incomming";
    // Cross-fade times (seconds, layer 0).
    static constexpr float CROSS_FADE_TIME = 0.1f;
    static constexpr float CROSS_FADE_MILKING = 0.05f;

    // --- Scene references (set by the scene builder) ---
    Handle<Animator> animatorCow;
    Handle<Animator> animatorCamera;
    Handle<Animator> animatorMilkBucket;
    Handle<Animator> animatorUncle;
    Handle<Animator> animatorChest;
    Handle<Animator> animatorGames;
    Handle<Animator> animatorShop;
    Handle<Animator> animatorMilkSlider;
    Handle<Animator> animatorWater;
    Handle<Animator> animatorFood;
    Handle<Animator> animatorFun;
    Handle<Animator> animatorSleep;
    // The trough's look with water or with food, applied to its content renderer.
    Color materialChestWater{0.38f, 0.73f, 0.96f, 1};
    Color materialChestFood{0.96f, 0.80f, 0.36f, 1};
    Handle<MeshRenderer> rendererChest;
    Handle<GameObject> parentGenerateIncommingMilk;
    std::vector<std::string> milkJetTemplates;  // milk-jet template names
    Handle<GameObject> chickenContainerObj;
    Handle<ParticleSystem> particleZzz;
    Handle<ParticleSystem> particleMoonlight;
    Handle<Animator> animatorMoonlight;
    Handle<Animator> animatorBackgroundNight;
    Handle<Animator> animatorWaterPercentPopup;
    Handle<Animator> animatorFoodPercentPopup;
    Handle<Animator> animatorFunPercentPopup;
    Handle<Animator> animatorSleepPercentPopup;
    Handle<Animator> animatorXPPercentPopup;
    Handle<CowMilkSurface> rendererMilkInBucket;
    int incommingMilkCollider = 0;
    // Seconds per drinking or eating step.
    static constexpr float TIMER_TICK_WATER = 0.1f;
    static constexpr float TIMER_TICK_FOOD = 0.1f;
    int tempIncreaseXP = 0;
    float milkInBucketValue = 0;
    float tempMilkValue = 0;
    bool isMilkInBucketProcessing = false;
    // --- Busy flags ---
    bool IsCowTouched = false;
    bool IsCowEat = false;
    bool IsCowDrink = false;
    bool IsCowSleep = false;
    bool IsCowWakeUp = false;
    bool IsStartMilking = false;
    // The one-time milking hint: its template name, and the object while it exists.
    std::string hintMilkingTemplate;
    Handle<GameObject> hintMilking;
    Handle<GameObject> sleepVideoAdObj;
    // Set by Initialize: the record the cow's actions change, its voice, the hint that explains
    // a refusal and the forms the cow's gate opens. They live as long as the scene.
    PetRecord* record = nullptr;
    CharacterAudioManager* audioManager = nullptr;
    Hint* hint = nullptr;
    FormsManager* formsManager = nullptr;
    // The cow fell asleep, woke, or started or ended a milking: the attention cues look again.
    Signal<> activityChanged;

    // What the cow is doing, for tools that watch the game: "idle", "touched", "drinking",
    // "eating", "asleep", "waking" or "milking"; also the squeezes of the current milking, the
    // bucket's shown fill (rounded) and whether the milking hint is on screen ("shown" / "none").
    static constexpr std::string_view OBSERVABLE_COW = "cow";
    static constexpr std::string_view OBSERVABLE_SQUEEZES = "milk_squeezes";
    static constexpr std::string_view OBSERVABLE_BUCKET_FILL = "milk_in_bucket";
    static constexpr std::string_view OBSERVABLE_MILKING_HINT = "milking_hint";
    std::string Activity() const;
    void OnEnable() override;
    void OnDisable() override;

    // --- Start and per-frame step ---
    void Initialize(PetRecord& record, CharacterAudioManager& audio, Hint& hint,
                    FormsManager& forms);
    void Processing();
    void CheckForCowState();

    // --- Player requests ---
    void Drink();
    void Eat();
    void SleepOrWakeUp();
    void SleepStart();
    void ForceSleep();
    void WakeuUp();
    void TouchCow(std::string_view animationName);
    void TouchCowKick();
    void ShowFormAbout();
    void ShowFormShop();
    void ShowFormGames();

    // --- Idle and state tests ---
    void CowIdle();
    bool IsCowDoSomething() const;
    bool IsCowDoSomethingWithoutTouched() const;
    bool IsEndPlayingAnimation() const;
    // Cross-fades to `animState` unless the current layer-0 state already is it.
    void PlayAnimation(Animator* animator, std::string_view animState);
    void PlayAnimation(const Handle<Animator>& animator, std::string_view animState);

    // --- XP, milk and pop-ups ---
    void UpdateXPAndShowPercent(int value);
    void ShowXPPercent();
    void ShowFunPercent();
    void IncreaseXPWaterFood();
    void IncreaseCowMilk(bool water, int max);

    // --- Night, chicken, sleep-video offer ---
    void StartMoonlightParticles(bool start);
    void CheckForSleepVideoAdButton();
    void EnableChicken(bool enable);
    void CheckChickenLevelReached();

    // --- Milking ---
    void StartCowMilking();
    void CowMilking();
    void StopCowMilking();
    bool IsMainCameraReturnBack() const;
    void ResetMikInBucket();
    void MilkInBucketLerp();
    void Generate1MilkLine();

  private:
    Routine ITouchCow(std::string animationName);
    Routine ICowIdle();
    Routine IDrinking();
    Routine IEating();
    Routine IWakeUp();
    Routine IMilkingSqueeze();
    // The shared end of drinking and eating once the need is full.
    Routine IFinishWaterFood(bool water);
    void StartDrinkOrEat(bool water);
    // True when the form was opened.
    bool ShowGatedForm(int formIndex);
};

}  // namespace mb
