// The walk game's controller: the run's coins, stars and score, the high score, the owned animals
// and the cow's skin; it decides when the game is over and pays the run out into the store.
// Every way out pays once: a payout records what it paid, so a later one adds only what was
// collected since (focus loss and quit pay out too, in case the app is never brought back).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/appearance.h"
#include "platform/engine/canvas.h"
#include "platform/engine/handle.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "walk/main_play.h"

namespace mb {

class GameManagerPlay : public Component {
  public:
    static constexpr std::string_view TEXT_PATTERN = "+ {0}";
    static constexpr std::string_view TEXT_PATTERN_STARS = "{0}/3";
    static constexpr std::string_view TEXT_PATTERN_SCORE = "Score: {0}";
    static constexpr std::string_view TEXT_PATTERN_HIGH_SCORE = "High Score: {0}";
    static constexpr std::string_view RESOURCES_COW_SKIN_PREFIX = "CowSkinPlay/";
    static constexpr float TICK_TIMER_SCORE = 0.5f;
    // Milk progress for 1, 2 and 3 stars.
    static constexpr std::array<int, 4> MILK_FOR_STARS = {0, 5, 8, 12};

    int Coins = 0;
    int Stars = 0;
    int Score = 0;
    bool Chicken = false;
    bool Pigs = false;
    bool Horse = false;
    int CowSkin = 0;
    int HighScore = 0;
    bool AudioAppStopped = false;
    bool isGameOver = false;
    int maxCoins = 0;

    // Set by the scene builder. The cow's coat and patches take the skin.
    std::vector<Handle<MeshRenderer>> cowBodyRenderers;
    std::vector<Handle<MeshRenderer>> cowPatchRenderers;
    Handle<GameObject> transformCoins;
    Handle<GameObject> transformCoinTarget;
    Handle<GameObject> transformStarTarget;
    Handle<Text> textCoins;
    Handle<Text> textStars;
    Handle<Text> textScore;
    Handle<GameObject> transformChickens;
    Handle<GameObject> transformPigs;
    Handle<GameObject> transformHorse;
    std::string floatingScoreTemplate;
    Handle<GameObject> parentGeneratorScoreText;
    float timerScore = 0;
    std::array<std::shared_ptr<Texture>, 4> textureStars;
    Handle<GameObject> loadingObj;
    Handle<GameObject> transformCameraMain;
    std::string leavesTemplate;
    std::string rainbowTemplate;

    void Initialize(MainPlay& root);
    void LoadPrefs();
    void Processing();
    MainPlay* GetMain() const { return main_.Get(); }

    // "CowSkinPlay/R_Cow_" + index; an unknown name leaves the cow as it is.
    void SetCowSkin(const std::string& cowSkinName);
    void UpdateChickenAnimatorSpeed();
    void CheckForAudio();

    void UpdateTextScore(int value);
    void UpdateTextCoins(int value);
    void UpdateTextStars(int value);

    void CheckForGameOver();
    void UpdateGameOverScoreNOW();
    void GiveRewards();

    void ShowFormPause();
    void ResumeGame();
    void ExitFromPauseMenu();
    void GameOverExit();
    void ExitAndLoadMainScene();
    // The back key: with no form open it opens the pause form; on the pause form it goes home
    // as "Button_Go_Home" does, on the game-over form as "Button_Game_Over_OK".
    void BackKey();

    bool IsLeaving() const { return leaving_; }

    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;

  private:
    Routine IUpdateGameOverScore();
    Routine IExitFromPauseMenu();
    Routine IGameOverExit();
    void CreateEffect(const std::string& name);

    Handle<MainPlay> main_;
    bool leaving_ = false;
    // What payouts so far have paid, and the XP divisor drawn for this run.
    int paidCoins_ = 0;
    int paidStars_ = 0;
    float xpDivisor_ = 0;
};

}  // namespace mb
