// The egg game's level: how long it is, how far the egg has climbed, the diamonds it has picked,
// the win above the finish line and the loss after a long fall, and the coins written back to the
// store on every way out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "egg/sky_overlay_egg.h"
#include "platform/engine/animator.h"
#include "platform/engine/appearance.h"
#include "platform/engine/audio.h"
#include "platform/engine/canvas.h"
#include "platform/engine/handle.h"
#include "platform/engine/particles.h"
#include "platform/engine/routine.h"

namespace mb {

class MainEgg;
class FormsManager;

class GameManagerEgg : public Component {
  public:
    static constexpr int PLATFORMS_AT_LEVEL_0 = 30;
    static constexpr int PLATFORMS_PER_LEVEL = 5;
    static constexpr float NEW_CLIMB_MIN = 0.2f;  // a bounce this much above the last climb counts
    static constexpr float LOSS_FALL = 4.5f;
    static constexpr float CLIMB_PITCH = 1.05f;
    static constexpr float PLUS_SIDEWAYS = 0.7f;
    static constexpr float HIDE_TITLE_HEIGHT = 1.0f;
    static constexpr float DISABLE_PLAYER_DELAY = 1.5f;

    Handle<Animator> title;
    Handle<Text> diamondCount;
    Handle<GameObject> finishLine;
    Handle<GameObject> player;
    Handle<GameObject> progressIndicator;
    Handle<GameObject> holdToRotate;
    Handle<Image> progressBar;
    Handle<SkyOverlayEgg> backgroundOverlay;
    Handle<ParticleSystem> backgroundParticles;
    float backgroundAlphaSpeed = 0.25f;
    Handle<ParticleSystem> confetti;
    Handle<Image> leftCircle, rightCircle;
    Handle<Text> leftText, rightText;
    Handle<GameObject> rightBackground;
    std::string plusEffect;  // template
    Handle<Animator> levelDoneText;
    Handle<AudioSource> jumpAudio;
    Handle<AudioSource> victory;
    Handle<GameObject> tapToRestart, tapToContinue;
    bool titleHidden = false;
    bool gameOver = false;
    float backgroundAlpha = 0;
    int32_t totalHeight = 0;
    int32_t currentHeight = 0;
    float lastHeight = 0;
    Handle<GameObject> loadingObj;
    MainEgg* main = nullptr;
    Handle<Text> textEggCoins, textEggScore;
    std::vector<Handle<Animator>> animatorsButtons;
    FormsManager* forms = nullptr;  // the back form's manager, closed on the way home

    int32_t EggCoins() const { return eggCoins_; }
    int32_t EggScore() const { return eggScore_; }
    int32_t Coins() const { return coins_; }
    bool AudioAppStopped() const { return audioAppStopped_; }

    void Awake() override;
    void Update() override;

    void Initialize(MainEgg& root);
    void AddDiamonds(int count, bool showEmoji);
    void Jumped(Vec3 playerPos);
    void UpdateProgress();
    void HideTitle();
    void GameOver(bool success);
    void DisablePlayer();
    void MoveButtonsOutside();
    void SavePrefs();
    void ShowInterstitialAd();
    void CheckForAudio();
    void ExitFromBackButton();
    void ExitAndLoadMainScene();

  private:
    void LoadPrefs();
    void SetUpLevel();
    Routine IExitFromPauseMenu(Handle<GameManagerEgg> self);

    int32_t eggCoins_ = 0;
    int32_t eggScore_ = 0;
    int32_t coins_ = 0;
    bool audioAppStopped_ = false;
    bool leaving_ = false;
};

}  // namespace mb
