// The main scene's pet record, bound to the main canvas: it loads from the settings store at
// scene start and on every focus regain (ageing the needs by the time away), decays the needs as
// frames pass, and saves on focus loss, on quit and before a side scene starts. The rules are the
// record's; this component listens to the record's changes and shows them: percent circles, the
// milk slider, the coin counter, level and XP, the cow's coat and name, and the attention cues.
// Display references are set by the scene builder and may be left null.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/pet_record.h"
#include "platform/engine/appearance.h"
#include "platform/engine/canvas.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "ui/form_controller.h"

namespace mb {

class Animator;
class FormComponents;
class Main;

// It is also the games form's controller: the form's entries are cues too.
class CharacterValues : public Component, public PetRecord, public FormController {
  public:
    // The coin counter covers this fraction of the remaining distance per second of frame time
    // (clamped to the whole distance) and stops once it is closer than FLOAT_MIN.
    static constexpr float COINS_SPEED = 6.0f;
    static constexpr float FLOAT_MIN = 0.01f;
    static constexpr std::string_view PATTERN_XP = "XP: {0}%";
    static constexpr std::string_view PATTERN_PERCENT = "{0}%";
    // A need at or below this shows a red circle (display rule: percent > 7 is grey).
    static constexpr int MIN_PERCENT_RED_CIRCLE = 8;
    // Beside the ring of a need under MIN_PERCENT_RED_CIRCLE: says "low" without colour.
    static constexpr std::string_view LOW_NEED_BADGE = "Badge_Low_Need";
    // A need below this makes its button bounce.
    static constexpr int MIN_BOUNCE_EFFECT = 6;
    // The longest wait of the games-button routine before its second look.
    static constexpr double MAX_WAIT_SECONDS_FOR_GAMES = 1800.0;
    static constexpr std::string_view SKIN_MATERIAL_FOLDER = "CowSkin/";
    // Besides the saves at focus loss, quit and a side scene's start, the record is saved in the
    // background after every change of coins, stock, level or skin and after this long of play,
    // so a kill loses nothing bought and at most this much of the needs' course.
    static constexpr float SAVE_EVERY_SECONDS = 30.0f;

    Main* main = nullptr;  // set by Initialize
    // The cow's coat: the first renderers carry the skin's body colour, the patches its spots.
    std::vector<Handle<MeshRenderer>> cowRenderer;
    std::vector<Handle<MeshRenderer>> cowPatchRenderers;
    bool AlreadyRun = false;
    bool IsLoadPrefs = false;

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
    // Listens to the record from creation on, so every change is shown.
    void Awake() override;
    // Stores main, loads the record and from then on answers focus events.
    void Initialize(Main& main);
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;

    // --- Record ---
    void LoadPrefs();
    void SavePrefs();
    // The record written and handed to the store's writer; the frame does not wait for the disk.
    void SavePrefsInBackground();
    // Once a run: the hint says so when the store cannot keep the player's progress.
    void TellWhenProgressCannotBeSaved();
    static constexpr std::string_view TEXT_CANNOT_SAVE = "Progress cannot be saved: {0}";
    // The per-frame step: needs decay, coin counter, back key. Idle until the first load.
    void Processing();
    void ShowExitForm();

    // --- Displays ---
    void UpdateGUIWaterPercent();
    void UpdateGUIFoodPercent();
    void UpdateGUIFunPercent();
    void UpdateGUISleepPercent();
    void UpdateGUICowMilkPercent();
    void ChangePercentCircleColor(Image* image, int value);
    void CoinsLerp();
    void UpdateGUICoins();
    void UpdateGUIXP();
    void UpdateGUILevel();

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
    // The games form opened: its entries' check.
    void OnFormOpened(GameObject& form) override;

    // --- Skin and name ---
    // `cowSkinName` is "R_Cow_" + skin index; an unknown name leaves the coat as it is.
    void SetCowSkin(std::string_view cowSkinName);
    void UpdateCharacterName();
    void OnEndEditCharacterName();

  private:
    DateTime Now() const;
    Routine ICheckForBounceGames();
    // What a change of the record shows: the display and the cues the change touches.
    void ShowNeed(Need need);
    void ShowCoins(int before);
    void CheckForBounceShopButton();

    bool saveWanted_ = false;  // a change worth keeping at once happened this frame
    bool toldCannotSave_ = false;
    float sincePlaySave_ = 0;  // seconds of play since the last save
};

}  // namespace mb
