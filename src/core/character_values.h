// The pet record of the main scene: the cow's four needs, its milk, the player's coins, XP, level,
// stock and belongings. It loads from the settings store at scene start and on every focus
// regain (ageing the needs by the time away), decays the needs as frames pass, and saves on focus
// loss, on quit and before a side scene starts. Display references are set by the scene builder
// and may be left null.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/appearance.h"
#include "platform/engine/canvas.h"
#include "platform/engine/clock.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace mb {

class Animator;
class FormComponents;
class Main;

class CharacterValues : public Component {
  public:
    // Seconds per percent of each need; sleep is lost at this rate while awake, gained asleep.
    static constexpr float TIMER_DECREASE_WATER = 60.0f;
    static constexpr float TIMER_DECREASE_FOOD = 70.0f;
    static constexpr float TIMER_DECREASE_FUN = 75.0f;
    static constexpr float TIMER_DECREASE_SLEEP = 80.0f;
    static constexpr int MAX_PERCENT = 100;
    // The coin counter covers this fraction of the remaining distance per second of frame time
    // (clamped to the whole distance) and stops once it is closer than FLOAT_MIN.
    static constexpr float COINS_SPEED = 6.0f;
    static constexpr float FLOAT_MIN = 0.01f;
    static constexpr std::string_view PATTERN_XP = "XP: {0}%";
    static constexpr std::string_view PATTERN_PERCENT = "{0}%";
    // A need at or below this shows a red circle (display rule: percent > 7 is grey).
    static constexpr int MIN_PERCENT_RED_CIRCLE = 8;
    // A need below this makes its button bounce.
    static constexpr int MIN_BOUNCE_EFFECT = 6;
    // The longest wait of the games-button routine before its second look.
    static constexpr double MAX_WAIT_SECONDS_FOR_GAMES = 1800.0;
    static constexpr std::string_view SKIN_MATERIAL_FOLDER = "CowSkin/";
    static constexpr std::string_view LOG_NO_MONEY = "Sorry! No money";

    // --- Record (declaration order of the stored record) ---
    Main* main = nullptr;  // set by Initialize
    // The cow's coat: the first renderers carry the skin's body colour, the patches its spots.
    std::vector<Handle<MeshRenderer>> cowRenderer;
    std::vector<Handle<MeshRenderer>> cowPatchRenderers;

    int WaterPercent = 0;
    int FoodPercent = 0;
    int FunPercent = 0;
    int SleepPercent = 0;
    bool IsSleeping = false;
    int Coins = 0;
    int CowSkin = 0;
    bool Chicken = false;
    bool Pigs = false;
    bool Horse = false;
    int Year = 0;
    int Month = 0;
    int Day = 0;
    int Hour = 0;
    int Minutes = 0;
    int Seconds = 0;
    std::string CowName;
    int Level = 0;  // 0 until the first load; the save guard relies on it
    int XP = 0;
    int WaterCount = 0;
    int FoodCount = 0;
    int MilkBucketCount = 0;
    int CowMilkPercent = 0;
    std::string House;
    std::string Windmill;
    std::string FirstEggDate;
    std::string LastSavedFarmDate;
    bool AudioAppStopped = false;
    bool AlreadyRun = false;
    TimeSpan mTimeSpan;
    bool IsLoadPrefs = false;
    bool IsHintMilking = false;
    // Frame time gathered towards the next percent; never stored, so a partial interval is lost
    // with the scene.
    float timerDecreaseWater = 0;
    float timerDecreaseFood = 0;
    float timerDecreaseFun = 0;
    float timerDecreaseSleep = 0;

    // --- Coins, XP and level displays ---
    Text* textCoins = nullptr;
    Text* textLevel = nullptr;
    Text* textXP = nullptr;
    Image* imageLevelXP = nullptr;  // fill = XP / 100
    Vec3 tempCoins;                 // x: the value the counter shows
    Vec3 targetCoins;               // x: the value it moves to
    bool isCoinsProcessing = false;

    // --- Need and milk displays ---
    Text* textWaterPercent = nullptr;
    Text* textFoodPercent = nullptr;
    Text* textFunPercent = nullptr;
    Text* textSleepPercent = nullptr;
    Image* imageWaterPercentFill = nullptr;
    Image* imageFoodPercentFill = nullptr;
    Image* imageFunPercentFill = nullptr;
    Image* imageSleepPercentFill = nullptr;
    Image* imageWaterBackground = nullptr;
    Image* imageFoodBackground = nullptr;
    Image* imageFunBackground = nullptr;
    Image* imageSleepBackground = nullptr;
    // The two circle pictures behind a need's fill: a sprite name and its tint.
    struct CirclePicture {
        std::string sprite;
        Color color;
    };
    CirclePicture spriteGrayCircle{"ring", Color::Rgb(0xC8, 0xC8, 0xC8)};
    CirclePicture spriteRedCircle{"ring", Color::Rgb(0xE5, 0x39, 0x35)};
    Text* textCowMilkPercent = nullptr;
    Slider* sliderCowMilk = nullptr;
    // The cow's name field; its end-of-edit event is bound by Initialize.
    InputField* inputFieldName = nullptr;
    // The games-button routine started by the last load, while it runs.
    RoutineHandle iCheckForBounceGames;

    // --- Lifecycle ---
    // Stores main, loads the record and from then on answers focus events.
    void Initialize(Main& main);
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;

    // --- Record ---
    void LoadPrefs();
    void SavePrefs();
    // The per-frame step: needs decay, coin counter, back key. Idle until the first load.
    void Processing();
    void DecreaseValues();
    void HadAwayDecreaseValues();
    void ShowExitForm();

    // --- Needs and milk: (value, increase) changes clamped to 0..100 ---
    void UpdateWaterPercent(int value, bool increase);
    void UpdateFoodPercent(int value, bool increase);
    void UpdateFunPercent(int value, bool increase);
    void UpdateSleepPercent(int value, bool increase);
    void UpdateCowMilkPercent(int value, bool increase);
    void UpdateGUIWaterPercent();
    void UpdateGUIFoodPercent();
    void UpdateGUIFunPercent();
    void UpdateGUISleepPercent();
    void UpdateGUICowMilkPercent();
    void ChangePercentCircleColor(Image* image, int value);

    // --- Attention cues (attention_cues.cpp) ---
    // The cow's button, slider and pop-up animators are reached through main's CowController;
    // without one the rules do nothing.
    // Cross-fades to `animState` unless layer 0 already is in it, so a running loop goes on.
    void PlayButtonAttention(Animator* animatorBtn, std::string_view animState);
    void CheckForBounceButton(Animator* animatorBtn, int percent);
    void CheckForSleepBounce();
    void CheckForBounceShopButton(Animator* animatorBtn);
    void CheckForBounceSliderMilk();
    void ShowPercentShortAnimations();
    // Evaluates the games button now and once more after the wait the evaluation returns.
    void StartCheckForBounceGames();
    // Sends the games button its state and returns the seconds until the next look.
    double IndicatorGamesButtonLogic();
    // The games form's entries: slot 0 (coop) and slot 1 (farm) bounce when something waits.
    void CheckForBounceGamesFormEntries(FormComponents& gamesForm);

    // --- Skin and name ---
    // `cowSkinName` is "R_Cow_" + skin index; an unknown name leaves the coat as it is.
    void SetCowSkin(std::string_view cowSkinName);
    void UpdateCharacterName();
    void OnEndEditCharacterName();

    // --- Coins, XP and level ---
    void UpdateCoins(int value, bool increase);
    void CoinsLerp();
    void UpdateGUICoins();
    void UpdateXP(int value, bool increase);
    void UpdateGUIXP();
    void UpdateLevel(int value, bool increase);
    void UpdateGUILevel();

    // --- Dates ---
    TimeSpan SpanTheDateTime(DateTime oldDate, DateTime nowDate) const;
    TimeSpan SpanTheDateTimeGlobal(DateTime oldDate, DateTime nowDate);

  private:
    DateTime Now() const;
    Routine ICheckForBounceGames();
};

}  // namespace mb
