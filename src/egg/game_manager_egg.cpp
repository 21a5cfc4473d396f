/*
 * Keeps the state of one round, from reading the stored level and coins to leaving the scene.
 * Awake works out the level's length, then landings reported through Jumped raise the score, the
 * progress and the height that Update measures falls against. Update settles the win or the loss,
 * after which a press reloads the scene. Two flags guard the order: gameOver lets a round end
 * once, and leaving_ is shared by the restart and the way home so that only one of them goes
 * ahead.
 */
#include "egg/game_manager_egg.h"

#include <string>

#include "core/game_switcher_operations.h"
#include "core/main_prefs.h"
#include "core/stored_numbers.h"
#include "egg/main_prefs_egg.h"
#include "platform/engine/input.h"
#include "platform/store/prefs.h"
#include "ui/forms_manager.h"

namespace mb {

void GameManagerEgg::Awake() {
    LoadPrefs();
    SetUpLevel();
}

void GameManagerEgg::LoadPrefs() {
    const Prefs& prefs = GetEngine().Module<Prefs>();
    coins_ = prefs.GetInt(MainPrefs::PREF_COINS, MainPrefs::DEFAULT_COINS_VALUE);
    audioAppStopped_ = ReadStoredBool(prefs, MainPrefs::PREF_AUDIO_APP_STATE);
    CheckForAudio();
}

void GameManagerEgg::SetUpLevel() {
    const int level = GetEngine().Module<Prefs>().GetInt(MainPrefsEgg::PREF_EGG_LEVEL, 0);
    // Level 0 has 30 platforms and level 4 has 50. The product is taken in 64 bits so that a huge
    // stored level can't overflow before the sum is limited.
    totalHeight = SaturatingAdd(PLATFORMS_AT_LEVEL_0, int64_t{level} * PLATFORMS_PER_LEVEL);
    if (Text* t = leftText.Get()) t->text = std::to_string(level + 1);
    if (Text* t = rightText.Get()) t->text = std::to_string(level + 2);
}

// Mutes by volume alone, so the sounds are still played as usual, only silently.
void GameManagerEgg::CheckForAudio() {
    if (!audioAppStopped_) return;
    for (AudioSource* s : {jumpAudio.Get(), victory.Get()})
        if (s) s->volume = 0;
}

void GameManagerEgg::Initialize(MainEgg& root) {
    main = &root;
    // Adds nothing; the call is there to write the starting count into its label.
    AddDiamonds(0, false);
    for (GameObject* o : {tapToRestart.Get(), tapToContinue.Get()})
        if (o) o->SetActive(false);
}

void GameManagerEgg::AddDiamonds(int count, bool /*showEmoji*/) {
    eggCoins_ = SaturatingAdd(eggCoins_, count);
    if (Text* t = textEggCoins.Get()) t->text = std::to_string(eggCoins_);
}

void GameManagerEgg::Update() {
    GameObject* egg = player.Get();
    if (!gameOver) {
        const float y = egg ? egg->GetTransform().Position().y : 0;
        const GameObject* finish = finishLine.Get();
        if (egg && finish && y > finish->GetTransform().Position().y) {
            gameOver = true;
            // After a win the egg stays in view for 1.5 seconds. The routine holds a handle, not a
            // bare pointer, because the manager may be gone by the time the wait ends.
            StartRoutine([](Handle<GameManagerEgg> self) -> Routine {
                co_await WaitSeconds(DISABLE_PLAYER_DELAY);
                if (GameManagerEgg* m = self.Get()) m->DisablePlayer();
            }(this));
            GameOver(true);
        }
        // With the last climb at 7, the round is lost below 2.5. Testing gameOver again keeps a
        // win found just above from also counting as a loss.
        if (!gameOver && egg && y < lastHeight - LOSS_FALL) {
            gameOver = true;
            DisablePlayer();
            GameOver(false);
        }
    } else if (!leaving_ && GetEngine().Module<Input>().PointerDownForWorld()) {
        // A press on the interface (the back form) is the interface's, not a restart.
        leaving_ = true;
        GetEngine().LoadScene("Egg", LoadMode::Single);
    }

    // Also runs after the round has ended, so the sky finishes its fade. At 0.25 a second the full
    // 0.7 takes 2.8 seconds.
    if (SkyOverlayEgg* overlay = backgroundOverlay.Get();
        overlay && overlay->alpha < backgroundAlpha)
        overlay->alpha += backgroundAlphaSpeed * GetEngine().DeltaTime();
}

// Tells a new climb from a bounce at the same level or lower, which only resets the pitch and
// plays the sound. Successive climbs raise the pitch by 5 percent each, so the third plays at
// about 1.16. A climb counts as one however many platforms it passes.
void GameManagerEgg::Jumped(Vec3 playerPos) {
    AudioSource* sound = jumpAudio.Get();
    if (playerPos.y < lastHeight + NEW_CLIMB_MIN) {
        if (sound) {
            sound->pitch = 1;
            sound->Play();
        }
        return;
    }
    if (sound) {
        sound->pitch *= CLIMB_PITCH;
        sound->Play();
    }
    lastHeight = playerPos.y;
    currentHeight = SaturatingAdd(currentHeight, 1);
    UpdateProgress();
    if (!plusEffect.empty())
        if (GameObject* plus = GetEngine().Instantiate(plusEffect)) {
            const Quat turn = plus->GetTransform().LocalRotation();
            plus->GetTransform().SetPosition(playerPos + Vec3{PLUS_SIDEWAYS, 0, 0});
            plus->GetTransform().SetRotation(turn);
        }
    eggScore_ = SaturatingAdd(eggScore_, 1);
    if (Text* t = textEggScore.Get()) t->text = std::to_string(eggScore_);
}

void GameManagerEgg::UpdateProgress() {
    // At 15 of 30 the bar is half full, the sky heads for 0.35 and 2 motes appear a second. A
    // level without length gives zero instead of a division by zero.
    const float p = totalHeight > 0 ? static_cast<float>(currentHeight) / totalHeight : 0;
    backgroundAlpha = p * 0.7f;
    if (Image* bar = progressBar.Get()) bar->SetFillAmount(p);
    if (ParticleSystem* ps = backgroundParticles.Get()) ps->emission.rateOverTime = p * 4;
}

void GameManagerEgg::HideTitle() {
    if (titleHidden) return;
    titleHidden = true;
    if (Animator* a = title.Get()) a->SetTrigger("Hide");
    if (GameObject* o = progressIndicator.Get()) o->SetActive(true);
    if (GameObject* o = holdToRotate.Get()) o->SetActive(false);
}

void GameManagerEgg::GameOver(bool success) {
    if (GameObject* o = progressIndicator.Get()) o->SetActive(false);
    Prefs& prefs = GetEngine().Module<Prefs>();
    if (success) {
        if (ParticleSystem* c = confetti.Get()) c->Play();
        if (Image* right = rightCircle.Get())
            if (const Image* left = leftCircle.Get()) right->color = left->color;
        if (GameObject* o = rightBackground.Get()) o->SetActive(true);
        if (Animator* a = levelDoneText.Get()) a->SetTrigger("Show");
        if (AudioSource* s = victory.Get()) s->Play();
        const int level = prefs.GetInt(MainPrefsEgg::PREF_EGG_LEVEL, 0);
        // Stored before SavePrefs below, whose Save call then covers the level and the coins
        // together. A loss leaves the level alone, so the restart has the same length.
        prefs.SetInt(MainPrefsEgg::PREF_EGG_LEVEL, SaturatingAdd(level, 1));
        if (GameObject* o = tapToContinue.Get()) o->SetActive(true);
    } else {
        if (GameObject* o = tapToRestart.Get()) o->SetActive(true);
        if (GameObject* o = holdToRotate.Get()) o->SetActive(false);
    }
    MoveButtonsOutside();
    SavePrefs();
    ShowInterstitialAd();
}

void GameManagerEgg::DisablePlayer() {
    if (GameObject* egg = player.Get()) egg->SetActive(false);
}

void GameManagerEgg::MoveButtonsOutside() {
    for (const Handle<Animator>& h : animatorsButtons)
        if (Animator* a = h.Get()) a->CrossFade("Moving_Outside", 0.1f);
}

void GameManagerEgg::SavePrefs() {
    Prefs& prefs = GetEngine().Module<Prefs>();
    // coins_ stays as it was loaded, so saving at the end of the round and again on the way home
    // is harmless: 100 stored and 5 picked up give 105 both times.
    prefs.SetInt(MainPrefs::PREF_COINS, SaturatingAdd(coins_, eggCoins_));
    prefs.Save();
}

void GameManagerEgg::ShowInterstitialAd() {
    GameObject* ads = GetEngine().Find(MainPrefs::ADS);
    if (!ads) return;
    if (auto* ops = GetComponent<GameSwitcherOperations>(); ops && ops->IsAdsObjInitialized())
        ops->ShowInterstitialAd(1.0f);
}

void GameManagerEgg::ExitFromBackButton() {
    if (leaving_) return;
    leaving_ = true;
    if (forms) forms->HideForm();
    StartRoutine(IExitFromPauseMenu(this));
}

Routine GameManagerEgg::IExitFromPauseMenu(Handle<GameManagerEgg> self) {
    // Saved ahead of the wait, so the coins don't depend on the form closing.
    SavePrefs();
    co_await WaitUntil([self]() {
        const GameManagerEgg* m = self.Get();
        return m == nullptr || m->forms == nullptr || !m->forms->IsFormOpened;
    });
    if (GameObject* overlay = loadingObj.Get()) overlay->SetActive(true);
    ExitAndLoadMainScene();
}

void GameManagerEgg::ExitAndLoadMainScene() {
    GetEngine().LoadScene("Main", LoadMode::Single);
}

}  // namespace mb
