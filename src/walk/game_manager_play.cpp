/*
 * Keeps the counts of one run and turns them into texts, sounds and stored rewards. Initialize
 * must come first: it sets the scene root, counts the coins and loads the stored settings.
 * Pick-ups then arrive through the UpdateText methods, while Processing adds points for time
 * walked. A coin that brings the count to maxCoins pauses the walk, opens the game-over form and
 * pays out. Leaving closes the form, waits for it to go and loads the main scene, with leaving_
 * blocking further requests.
 */
#include "walk/game_manager_play.h"

#include <charconv>
#include <cstdint>
#include <string>

#include "core/cow_skin_looks.h"
#include "core/main_prefs.h"
#include "core/stored_numbers.h"
#include "platform/engine/engine.h"
#include "platform/engine/particles.h"
#include "platform/engine/runtime.h"
#include "platform/store/prefs.h"
#include "walk/audio_manager_play.h"
#include "walk/character_controller_play.h"
#include "walk/forms_manager_play.h"
#include "walk/main_play.h"
#include "walk/main_prefs_play.h"

namespace mb {

namespace {

using P = MainPrefs;
using PP = MainPrefsPlay;

// Replaces the first "{0}" and returns a pattern without one unchanged: "{0}/3" with 2 gives
// "2/3".
std::string Fill(std::string_view pattern, const std::string& value) {
    std::string out(pattern);
    const size_t at = out.find("{0}");
    if (at != std::string::npos) out.replace(at, 3, value);
    return out;
}
std::string Fill(std::string_view pattern, int value) {
    return Fill(pattern, std::to_string(value));
}

// A missing key or a value other than 1 counts as false.
bool StoredBool(const Prefs& prefs, std::string_view key) {
    return prefs.GetInt(key, 0) == 1;
}

// Fun and XP a run of `coins` earns, as single-precision arithmetic truncates them.
int FunFor(int coins) {
    // The cast drops the fraction: 10 coins give 6.67, so 6.
    return static_cast<int>(static_cast<float>(coins) / 150.0f * 100.0f);
}
// With a divisor of 1200, 50 coins give 4.17, so 4.
int XpFor(int coins, float divisor) {
    return static_cast<int>(static_cast<float>(coins) / divisor * 100.0f);
}

void SetText(const Handle<Text>& text, std::string value) {
    if (Text* t = text.Get()) t->text = std::move(value);
}

// Null when no form is alive, the index is past its texts or the text itself is gone, so callers
// can skip the write.
Text* FormText(FormsManagerPlay& forms, size_t index) {
    FormComponentsPlay* c = forms.FormComponentsInstance.Get();
    if (c == nullptr || index >= c->textComponents.size()) return nullptr;
    return c->textComponents[index].Get();
}

}  // namespace

// --- Start-up ---

void GameManagerPlay::Initialize(MainPlay& root) {
    main_ = &root;
    GameObject* coins = transformCoins.Get();
    // Counts the direct children once, so the coins have to be in place before this call; the
    // total decides when the run ends.
    maxCoins = coins ? static_cast<int>(coins->Children().size()) : 0;
    LoadPrefs();
}

void GameManagerPlay::LoadPrefs() {
    const Prefs& prefs = GetEngine().Module<Prefs>();
    Chicken = StoredBool(prefs, P::PREF_CHICKEN);
    Pigs = StoredBool(prefs, P::PREF_PIGS);
    Horse = StoredBool(prefs, P::PREF_HORSE);
    AudioAppStopped = StoredBool(prefs, P::PREF_AUDIO_APP_STATE);
    CowSkin = prefs.GetInt(P::PREF_COW_SKIN, P::DEFAULT_COW_SKIN);
    HighScore = prefs.GetInt(PP::PREF_PLAY_HIGH_SCORE, 0);

    if (GameObject* g = transformChickens.Get()) g->SetActive(Chicken);
    if (GameObject* g = transformPigs.Get()) g->SetActive(Pigs);
    if (GameObject* g = transformHorse.Get()) g->SetActive(Horse);

    SetCowSkin(std::string(RESOURCES_COW_SKIN_PREFIX) + std::string(P::PREFIX_BUTTON_COW_SKIN) +
               std::to_string(CowSkin));
    if (Chicken) UpdateChickenAnimatorSpeed();
    CheckForAudio();
}

// Checks the prefix and then reads the number after it. The digits must fill the whole rest of the
// name: an empty rest or trailing characters leave the current skin in place.
void GameManagerPlay::SetCowSkin(const std::string& cowSkinName) {
    const std::string prefix =
        std::string(RESOURCES_COW_SKIN_PREFIX) + std::string(P::PREFIX_BUTTON_COW_SKIN);
    if (cowSkinName.rfind(prefix, 0) != 0) return;
    const std::string_view digits = std::string_view(cowSkinName).substr(prefix.size());
    int index = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    if (error != std::errc() || end != digits.data() + digits.size()) return;
    if (const CowSkinLook* look = FindCowSkinLook(index))
        ApplyCowSkinLook(*look, cowBodyRenderers, cowPatchRenderers);
}

void GameManagerPlay::UpdateChickenAnimatorSpeed() {
    GameObject* group = transformChickens.Get();
    if (group == nullptr) return;
    Random& random = GetEngine().Module<Runtime>().random;
    for (const auto& chicken : group->Children()) {
        // The animator sits on the first child of each chicken, so one without children is passed
        // over. Separate random speeds keep the chickens from moving in step.
        if (chicken->Children().empty()) continue;
        if (Animator* a = chicken->Children().front()->GetComponent<Animator>())
            a->speed = random.Range(0.9f, 1.3f);
    }
}

void GameManagerPlay::CheckForAudio() {
    // Muting works through the volume, so later Play calls need no check of the setting.
    if (!AudioAppStopped) return;
    MainPlay* root = main_.Get();
    AudioManagerPlay* audio = root ? root->audioManager : nullptr;
    if (audio == nullptr) return;
    if (AudioSource* s = audio->audioSrc.Get()) s->volume = 0;
    if (AudioSource* s = audio->audioIntroSrc.Get()) s->volume = 0;
}

// --- The run ---

void GameManagerPlay::Processing() {
    MainPlay* root = main_.Get();
    const CharacterControllerPlay* walker = root ? root->cowController : nullptr;
    // Time spent in the camera intro or under a pause earns nothing.
    if (walker == nullptr || walker->IsGamePaused || !walker->IsControllerEnabled) return;
    timerScore += GetEngine().DeltaTime();
    // The timer restarts from 0 and drops what went past the half second, so walking gives just
    // under 2 points a second.
    if (timerScore > TICK_TIMER_SCORE) {
        UpdateTextScore(1);
        timerScore = 0;
    }
}

void GameManagerPlay::UpdateTextScore(int value) {
    Score = SaturatingAdd(Score, value);
    SetText(textScore, std::to_string(Score));
}

void GameManagerPlay::UpdateTextCoins(int value) {
    Coins = SaturatingAdd(Coins, value);
    SetText(textCoins, std::to_string(Coins));
    if (MainPlay* root = main_.Get(); root && root->audioManager)
        root->audioManager->Play(root->audioManager->audioCoinPickUp);
    CheckForGameOver();
    // After the game-over check: the first refresh of the final score leaves these two out.
    UpdateTextScore(2);
}

void GameManagerPlay::UpdateTextStars(int value) {
    Stars = SaturatingAdd(Stars, value);
    // The text shows the count as it stands; where Stars picks a picture or a reward it is clamped
    // to 0 to 3.
    SetText(textStars, Fill(TEXT_PATTERN_STARS, Stars));
    if (MainPlay* root = main_.Get(); root && root->audioManager)
        root->audioManager->Play(root->audioManager->audioStarPickUp);
    UpdateTextScore(10);
}

// --- Game over ---

void GameManagerPlay::CheckForGameOver() {
    // isGameOver keeps a later coin from opening the form and playing the effects a second time.
    if (isGameOver || Coins < maxCoins) return;
    MainPlay* root = main_.Get();
    if (root == nullptr || root->formsManager == nullptr) return;
    FormsManagerPlay& forms = *root->formsManager;
    if (root->cowController) root->cowController->PauseTheGame(true);

    // A pause form open at that moment (impossible while paused, but cheap to rule out) goes
    // without motion, so the game-over form always shows.
    if (forms.IsFormOpened) forms.HideFormFast();
    forms.ShowForm(FormsManagerPlay::FORM_GAME_OVER);
    if (FormComponentsPlay* c = forms.FormComponentsInstance.Get();
        c && !c->rawImageComponents.empty())
        if (RawImage* rating = c->rawImageComponents[0].Get())
            rating->texture = textureStars[static_cast<size_t>(std::clamp(Stars, 0, 3))];

    StartRoutine(IUpdateGameOverScore());
    if (Text* high = FormText(forms, 2)) high->text = Fill(TEXT_PATTERN_HIGH_SCORE, HighScore);
    if (root->audioManager) root->audioManager->Play(root->audioManager->audioGameComplete);
    GiveRewards();
    isGameOver = true;
    CreateEffect(leavesTemplate);
    CreateEffect(rainbowTemplate);
}

void GameManagerPlay::CreateEffect(const std::string& name) {
    GameObject* camera = transformCameraMain.Get();
    // An effect is optional: an empty name, a missing camera or an unknown template skips it
    // without disturbing the rest of the game-over sequence.
    if (name.empty() || camera == nullptr || !GetEngine().HasTemplate(name)) return;
    if (GameObject* effect = GetEngine().Instantiate(name, &camera->GetTransform()))
        if (ParticleSystem* p = effect->GetComponent<ParticleSystem>()) p->Play();
}

// Refreshes at 0, 0.5, 1.5 and 3 s, so points that arrive once the form is up, such as the last
// coin's own 2, still reach it. The high score goes into the store after the last refresh.
Routine GameManagerPlay::IUpdateGameOverScore() {
    UpdateGameOverScoreNOW();
    co_await WaitSeconds(0.5);
    UpdateGameOverScoreNOW();
    co_await WaitSeconds(1.0);
    UpdateGameOverScoreNOW();
    co_await WaitSeconds(1.5);
    UpdateGameOverScoreNOW();
    GetEngine().Module<Prefs>().SetInt(MainPrefsPlay::PREF_PLAY_HIGH_SCORE, HighScore);
}

void GameManagerPlay::UpdateGameOverScoreNOW() {
    // Raised before the form is looked up, so the new high score is kept even when there is no
    // text to show it.
    if (HighScore < Score) HighScore = Score;
    MainPlay* root = main_.Get();
    if (root == nullptr || root->formsManager == nullptr) return;
    if (Text* score = FormText(*root->formsManager, 1))
        score->text = Fill(TEXT_PATTERN_SCORE, Score);
    if (Text* high = FormText(*root->formsManager, 2))
        high->text = Fill(TEXT_PATTERN_HIGH_SCORE, HighScore);
}

// Pays the difference between what the run's totals are worth now and what was already paid.
// Truncating totals instead of portions loses nothing to splitting: 10 coins pay 6 fun, and 10
// more pay 13 - 6 = 7, where two separate payouts of 10 would give 12.
void GameManagerPlay::GiveRewards() {
    Prefs& prefs = GetEngine().Module<Prefs>();
    const int milk = prefs.GetInt(P::PREF_COW_MILK_VALUE, 0);
    const int coins = prefs.GetInt(P::PREF_COINS, 0);
    const int xp = prefs.GetInt(P::PREF_XP, 1);
    const int fun = prefs.GetInt(P::PREF_FUN_PERCENT, 0);

    const size_t stars = static_cast<size_t>(std::clamp(Stars, 0, 3));
    const size_t paidStars = static_cast<size_t>(std::clamp(paidStars_, 0, 3));
    // The table holds totals, so a run paid at 1 star and now at 3 adds 12 - 5 = 7.
    if (stars > paidStars)
        prefs.SetInt(P::PREF_COW_MILK_VALUE,
                     SaturatingAdd(milk, MILK_FOR_STARS[stars] - MILK_FOR_STARS[paidStars]));

    // Zero means not drawn yet. Later payouts must use the same divisor, or the part already paid
    // would be valued differently and the difference could even turn negative.
    if (xpDivisor_ == 0) xpDivisor_ = GetEngine().Module<Runtime>().random.Range(1000.0f, 1400.0f);
    prefs.SetInt(P::PREF_FUN_PERCENT, SaturatingAdd(fun, FunFor(Coins) - FunFor(paidCoins_)));
    prefs.SetInt(P::PREF_XP,
                 SaturatingAdd(xp, XpFor(Coins, xpDivisor_) - XpFor(paidCoins_, xpDivisor_)));
    prefs.SetInt(P::PREF_COINS, SaturatingAdd(coins, Coins - paidCoins_));
    // Recorded once the amounts are written; without this the next payout would give the same
    // coins and stars again.
    paidCoins_ = Coins;
    paidStars_ = Stars;
    prefs.Save();
}

// --- Pausing and leaving ---

void GameManagerPlay::ShowFormPause() {
    MainPlay* root = main_.Get();
    if (root == nullptr || root->formsManager == nullptr || root->cowController == nullptr) return;
    // Does nothing during the camera intro or while a form is up, including one that is still
    // playing its closing animation.
    if (!root->cowController->IsControllerEnabled || root->formsManager->IsFormOpened) return;
    root->formsManager->ShowForm(FormsManagerPlay::FORM_PAUSE);
    // With no coins the form keeps the text from its template; with 12 it reads "+ 12".
    if (Coins > 0)
        if (Text* collected = FormText(*root->formsManager, 0); collected && textCoins.Get())
            collected->text = Fill(TEXT_PATTERN, textCoins.Get()->text);
    root->cowController->PauseTheGame(true);
}

void GameManagerPlay::ResumeGame() {
    MainPlay* root = main_.Get();
    if (root == nullptr || leaving_) return;
    // HideForm only starts the closing, so the cow walks again while the form is still on its way
    // out.
    if (root->formsManager) root->formsManager->HideForm();
    if (root->cowController) root->cowController->PauseTheGame(false);
}

void GameManagerPlay::ExitFromPauseMenu() {
    MainPlay* root = main_.Get();
    if (root == nullptr || leaving_) return;
    // Set before anything else, so a second press, a resume or the back key can't interfere while
    // the form closes.
    leaving_ = true;
    if (root->formsManager) root->formsManager->HideForm();
    if (GameObject* loading = loadingObj.Get()) loading->SetActive(true);
    StartRoutine(IExitFromPauseMenu());
}

Routine GameManagerPlay::IExitFromPauseMenu() {
    const Handle<MainPlay> root = main_;
    // IsFormOpened drops once the form is destroyed, so the scene change waits for the closing
    // animation. The copied handle also ends the wait if the scene root goes first.
    co_await WaitUntil([root]() {
        const MainPlay* r = root.Get();
        return r == nullptr || r->formsManager == nullptr || !r->formsManager->IsFormOpened;
    });
    // Adds only what earlier payouts, for example on a focus loss, have not covered.
    GiveRewards();
    ExitAndLoadMainScene();
}

void GameManagerPlay::GameOverExit() {
    MainPlay* root = main_.Get();
    if (root == nullptr || leaving_) return;
    leaving_ = true;
    if (root->formsManager) root->formsManager->HideForm();
    if (GameObject* loading = loadingObj.Get()) loading->SetActive(true);
    StartRoutine(IGameOverExit());
}

Routine GameManagerPlay::IGameOverExit() {
    const Handle<MainPlay> root = main_;
    co_await WaitUntil([root]() {
        const MainPlay* r = root.Get();
        return r == nullptr || r->formsManager == nullptr || !r->formsManager->IsFormOpened;
    });
    // No payout here: CheckForGameOver made it when it opened the form.
    ExitAndLoadMainScene();
}

void GameManagerPlay::ExitAndLoadMainScene() {
    GetEngine().LoadScene(MainPrefsPlay::SCENE_MAIN, LoadMode::Single);
}

void GameManagerPlay::BackKey() {
    MainPlay* root = main_.Get();
    if (root == nullptr || root->formsManager == nullptr || leaving_) return;
    FormsManagerPlay& forms = *root->formsManager;
    // LastOpenedFormIndex keeps its value after a form closes, so it means something only while
    // IsFormOpened is set.
    if (!forms.IsFormOpened) {
        ShowFormPause();
    } else if (forms.LastOpenedFormIndex == FormsManagerPlay::FORM_GAME_OVER) {
        GameOverExit();
    } else {
        ExitFromPauseMenu();
    }
}

// The app may never come back from the background: what was collected so far is paid out now;
// the walk stops under the pause form, so the player finds the game waiting.
void GameManagerPlay::OnApplicationFocus(bool hasFocus) {
    if (hasFocus || main_.Get() == nullptr) return;
    // Paid before the pause form is tried, because ShowFormPause may return without doing
    // anything.
    GiveRewards();
    ShowFormPause();
}

void GameManagerPlay::OnApplicationQuit() {
    // After a payout on focus loss this adds nothing unless more was collected since. Without a
    // scene root the run was never set up, so there is nothing to pay.
    if (main_.Get() != nullptr) GiveRewards();
}

}  // namespace mb
