/*
 * Runs the coop's play: level, coins and eggs are read from the store into fields, changed there,
 * and coins and eggs are written back by SavePrefs. A tap on a marker opens the buy form and fills
 * the currentItem fields, which BuyChickenPlace later checks and charges. Processing runs once a
 * frame for taps and for the coin count, which trails the real balance. Once leaving_ is set,
 * focus changes and quitting no longer touch the store.
 */
#include "coop/game_manager_coop.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "coop/audio_manager_coop.h"
#include "coop/chicken_in_nest_animations.h"
#include "coop/forms_manager_coop.h"
#include "coop/hint_coop.h"
#include "coop/main_coop.h"
#include "core/game_switcher_operations.h"
#include "core/main_prefs.h"
#include "core/stored_numbers.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/event_system.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/physics.h"
#include "platform/engine/runtime.h"
#include "platform/engine/screen.h"
#include "platform/store/prefs.h"

namespace mb {

namespace {

using P = MainPrefsCoop;
constexpr float TAP_RAY_DISTANCE = 1000.0f;

// Place 3 is stored under "Pref_Chicken_Place_3".
std::string PlaceKey(int place) {
    return std::string(P::PREF_CHICKEN_PLACE_) + std::to_string(place);
}

}  // namespace

// --- Start-up ---

void GameManagerCoop::Initialize(MainCoop& root) {
    // Set first, because loading the prefs and both routines reach the rest of the scene through
    // main.
    main = &root;
    LoadPrefsAndCheckStatus();
    StartRoutine(ICheckForHintCoopPlay());
    StartRoutine(PositionEggTarget());
}

// Runs at start and again whenever focus returns, so all of it must bear repeating.
void GameManagerCoop::LoadPrefsAndCheckStatus() {
    LoadPrefs();
    // Set only after the first load. Until then OnApplicationFocus does nothing; otherwise an
    // early loss of focus would save the zero defaults over the stored coins and eggs.
    AlreadyRun = true;
    // Needs the loaded Coins and Level, which decide which markers fade out again.
    UpdateBuyPlusChickenPlacesSpeed();
    Random& random = GetEngine().Module<Runtime>().random;
    if (GameObject* walkers = transformChickensInCoop.Get())
        for (const auto& child : walkers->Children())
            if (Animator* a = child->GetComponent<Animator>()) a->speed = random.Range(0.9f, 1.3f);
    CheckForEggsLeftRightAnimation();
}

Routine GameManagerCoop::ICheckForHintCoopPlay() {
    // The flag is tested after the wait, so a reload in these three seconds still counts.
    co_await WaitSeconds(WAIT_TIME_FOR_HINT);
    if (HintCoopPlay) co_return;
    HintCoopPlay = true;
    if (MainCoop* root = main.Get(); root && root->formsManager)
        root->formsManager->ShowForm(FormsManagerCoop::FORM_HINT_COOP_PLAY);
    // Stored at once under its own key, since SavePrefs does not write this flag.
    Prefs& prefs = GetEngine().Module<Prefs>();
    WriteStoredBool(prefs, P::PREF_HINT_COOP_PLAY, true);
}

// Lowered a little under a banner and again over a bottom inset, so the eggs fly to where the
// counter is drawn.
Routine GameManagerCoop::PositionEggTarget() {
    co_await NextFrame();
    GameObject* target = transformEggTarget.Get();
    if (target == nullptr) co_return;
    Transform& t = target->GetTransform();
    float y = t.Position().y;
    MainCoop* root = main.Get();
    if (root && root->bannerAdMiniGame && root->bannerAdMiniGame->IsBannerAdLoaded())
        y -= Y_EGG_TARGET_STEP;
    // The two steps add up: with a banner and an inset, a height of 1.0 becomes 0.92.
    if (GetEngine().Module<Screen>().safeArea.y != 0) y -= Y_EGG_TARGET_STEP;
    const Vec3 local = t.LocalPosition();
    t.SetLocalPosition({local.x, y, local.z});
}

// --- Store ---

void GameManagerCoop::LoadPrefs() {
    Prefs& prefs = GetEngine().Module<Prefs>();
    Level = prefs.GetInt(MainPrefs::PREF_LEVEL, MainPrefs::DEFAULT_LEVEL_VALUE);
    Coins = prefs.GetInt(MainPrefs::PREF_COINS, MainPrefs::DEFAULT_COINS_VALUE);
    // A negative stored count loads as 0. SellAllEggs tests only for exactly 0, so a negative
    // stock would get past it and take coins away.
    Eggs = std::max(prefs.GetInt(P::PREF_EGGS, 0), 0);
    AudioAppStopped = ReadStoredBool(prefs, MainPrefs::PREF_AUDIO_APP_STATE);
    HintCoopPlay = ReadStoredBool(prefs, P::PREF_HINT_COOP_PLAY);
    // A count animation still running would overwrite the reloaded balance.
    isCoinsProcessing = false;
    SetText(textCoins, Coins);
    SetText(textEggs, Eggs);
    ApplySoundSetting();
}

// Acts only when the stored setting says the sound is stopped; otherwise the audio manager and the
// hint are left as they are.
void GameManagerCoop::ApplySoundSetting() {
    if (!AudioAppStopped) return;
    MainCoop* root = main.Get();
    if (root == nullptr) return;
    if (AudioManagerCoop* audio = root->audioManager.Get()) audio->ApplySoundSetting(true);
    if (HintCoop* hint = root->hint.Get()) hint->ApplySoundSetting(true);
}

// Level is not written, because the coop only reads it.
void GameManagerCoop::SavePrefs() {
    Prefs& prefs = GetEngine().Module<Prefs>();
    prefs.SetInt(MainPrefs::PREF_COINS, Coins);
    prefs.SetInt(P::PREF_EGGS, Eggs);
    // Runs before prefs.Save(), so that whatever the chickens put into the store is covered by the
    // same save.
    SetPrefLastTakenEggDate();
    prefs.Save();
}

// Inactive chickens and empty handles are skipped, as in CheckForNewEggs.
void GameManagerCoop::SetPrefLastTakenEggDate() {
    for (auto& handle : chickenInNestAnimations)
        if (ChickenInNestAnimations* chicken = handle.Get();
            chicken && chicken->GetGameObject().ActiveInHierarchy())
            chicken->SavePrefs();
}

// Losing focus saves and regaining it reloads. Both are ignored before the first load and after
// the way home has begun.
void GameManagerCoop::OnApplicationFocus(bool hasFocus) {
    if (!AlreadyRun || leaving_) return;
    if (hasFocus) {
        // The reload must come first: LoadPrefs overwrites Eggs, so any egg added before it would
        // be lost.
        LoadPrefsAndCheckStatus();
        CheckForNewEggs();
    } else {
        SavePrefs();
    }
}

void GameManagerCoop::OnApplicationQuit() {
    if (!leaving_) SavePrefs();
}

// --- Places ---

void GameManagerCoop::UpdateBuyPlusChickenPlacesSpeed() {
    // Brings markers and chickens in line with the store. A bought place hides its marker and
    // shows its chicken; any other marker fades in, and fades out again later if the player lacks
    // the coins or the level. It runs after each load and each purchase.
    GameObject* markers = transformBuyChichenPlaces.Get();
    GameObject* chickens = transformChickensInNest.Get();
    if (markers == nullptr || chickens == nullptr) return;
    Prefs& prefs = GetEngine().Module<Prefs>();
    Random& random = GetEngine().Module<Runtime>().random;
    // Bounded by both lists, so markers without a price record are left alone.
    const size_t count = std::min(markers->Children().size(), arrayChickenPlace.size());
    for (size_t k = 0; k < count; ++k) {
        GameObject& marker = *markers->Children()[k];
        Animator* animator = marker.GetComponent<Animator>();
        if (animator) animator->speed = random.Range(0.85f, 1.25f);
        // The name gives the store key, while k picks the price record and the chicken. The
        // markers must therefore stand in order of place number, starting at FIRST_BUYABLE_PLACE.
        const int place = GetId(marker.Name());
        if (ReadStoredBool(prefs, PlaceKey(place))) {
            marker.SetActive(false);
            // Chickens are offset by one from markers: marker 0 belongs to chicken 1. Chicken 0
            // has no marker and is not touched here.
            if (k + 1 < chickens->Children().size()) chickens->Children()[k + 1]->SetActive(true);
            continue;
        }
        if (animator) animator->CrossFade(P::ANIMATION_PLACE_FADE_IN, PLACE_FADE_IN_SECONDS);
        const ChickenPlace& record = arrayChickenPlace[k];
        // Either shortfall is enough: with 100 coins against a price of 150 the marker fades out
        // after WAIT_AND_FADE seconds, whatever the level.
        if (Coins < record.Coins || Level < record.Level) HidePlaceAfterWhile(animator, false);
    }
}

void GameManagerCoop::HidePlaceAfterWhile(Handle<Animator> animatorPlace, bool formClosed) {
    StartRoutine(IHidePlace(animatorPlace, formClosed));
}

// Waits either until no form is open or for a fixed time, then fades the marker out. The animator
// is held by handle and looked up after the wait, as it may be gone by then.
Routine GameManagerCoop::IHidePlace(Handle<Animator> animatorPlace, bool formClosed) {
    if (formClosed) {
        co_await WaitUntil([self = Handle<GameManagerCoop>(this)]() {
            // A missing controller, root or forms manager ends the wait, which could otherwise
            // never finish.
            const GameManagerCoop* m = self.Get();
            const MainCoop* root = m ? m->main.Get() : nullptr;
            return root == nullptr || root->formsManager == nullptr ||
                   !root->formsManager->IsFormOpened;
        });
    } else {
        co_await WaitSeconds(WAIT_AND_FADE);
    }
    if (Animator* a = animatorPlace.Get()) a->CrossFade(P::ANIMATION_PLACE_FADE_OUT, 1.0f);
}

// Turns a place number into the level and price that BuyChickenPlace will check, then fills the
// form.
void GameManagerCoop::UpdateBuyChicken(int place) {
    // Keeps the index below within the array; a number under the first place would otherwise wrap
    // to a huge size_t. GetId returns 0 for a name without a valid number.
    if (place < FIRST_BUYABLE_PLACE || place > LAST_PLACE) {
        Log("coop: no place {}", place);
        return;
    }
    const ChickenPlace& record =
        arrayChickenPlace[static_cast<size_t>(place - FIRST_BUYABLE_PLACE)];
    currentItemLevelRequired = record.Level;
    currentItemCoins = record.Coins;
    UpdateFormBuyChickenGUI(place, record.Level, record.Coins);
}

void GameManagerCoop::UpdateFormBuyChickenGUI(int place, int level, int price) {
    // Set before the form is looked up, so the purchase knows its place even when there are no
    // texts to fill.
    currentItemPlace = place;
    MainCoop* root = main.Get();
    FormComponentsCoop* form =
        root && root->formsManager ? root->formsManager->FormComponentsInstance.Get() : nullptr;
    if (form == nullptr) return;
    auto& texts = form->textComponents;
    // Text slots are fixed: 0 title, 1 required level, 2 price, 3 the player's own level. A
    // missing slot or text is skipped and the others are still filled.
    auto set = [&](size_t slot, const std::string& value) {
        if (slot < texts.size())
            if (Text* t = texts[slot].Get()) t->text = value;
    };
    set(0, Hint::WithNumber(P::PATTERN_TITLE, place));
    set(1, Hint::WithNumber(P::PATTERN_REQUIRED_LEVEL, level));
    // The requirement shows only while it is unmet: for level 5 it is visible at level 4 and
    // hidden at 5.
    if (texts.size() > 1)
        if (Text* t = texts[1].Get()) t->GetGameObject().SetActive(Level < level);
    set(2, std::to_string(price));
    set(3, std::to_string(Level));
}

// Buys the place last put into the currentItem fields. Coins are checked before level, so a player
// short of both is told about the coins. A refusal leaves the form open and changes nothing.
void GameManagerCoop::BuyChickenPlace() {
    MainCoop* root = main.Get();
    if (root == nullptr) return;
    HintCoop* hint = root->hint.Get();
    if (Coins < currentItemCoins) {
        if (hint) hint->ShowHint(hint->iconCoin, HintCoop::HINT_TEXT_NOT_ENOUGH_COINS);
        return;
    }
    if (Level < currentItemLevelRequired) {
        if (hint)
            hint->ShowHint(hint->iconLevel, Hint::WithNumber(HintCoop::HINT_TEXT_LEVEL_REQUIRED,
                                                             currentItemLevelRequired));
        return;
    }
    if (AudioManagerCoop* audio = root->audioManager.Get()) audio->Play(audio->audioPuchase);
    Prefs& prefs = GetEngine().Module<Prefs>();
    // Must be written before UpdateBuyPlusChickenPlacesSpeed, which reads this key to swap the
    // marker for the chicken.
    WriteStoredBool(prefs, PlaceKey(currentItemPlace), true);
    // Also before the refresh, so the remaining markers are judged by the reduced balance: 200
    // coins less a price of 150 leaves 50 for the rest.
    UpdateCoins(currentItemCoins, false);
    UpdateBuyPlusChickenPlacesSpeed();
    if (root->formsManager) root->formsManager->HideForm();
}

// Closing without buying fades out the marker that OnTap faded in, then hides the form.
void GameManagerCoop::CloseFormBuyChicken() {
    if (Animator* a = animatorLastClickedItem.Get())
        a->CrossFade(P::ANIMATION_PLACE_FADE_OUT, 1.0f);
    MainCoop* root = main.Get();
    if (root && root->formsManager) root->formsManager->HideForm();
}

// --- Eggs ---

void GameManagerCoop::ShowFormSellEggs() {
    MainCoop* root = main.Get();
    if (root == nullptr || root->formsManager == nullptr) return;
    FormsManagerCoop& forms = *root->formsManager.Get();
    // Another form open keeps its texts: only the sell form shows the stock.
    if (forms.IsFormOpened && forms.LastOpenedFormIndex != FormsManagerCoop::FORM_SELL_EGGS) return;
    forms.ShowForm(FormsManagerCoop::FORM_SELL_EGGS);
    // Taken after ShowForm, because it is the sell form's texts that are filled below.
    FormComponentsCoop* form = forms.FormComponentsInstance.Get();
    if (form == nullptr) return;
    auto& texts = form->textComponents;
    if (texts.size() > 0)
        if (Text* t = texts[0].Get()) t->text = Hint::WithNumber(P::PATTERN_SELL_EGGS_FOR, Eggs);
    // The price equals the stock, as an egg sells for one coin: 12 eggs read "Sell 12 eggs for:"
    // and "12".
    if (texts.size() > 1)
        if (Text* t = texts[1].Get()) t->text = std::to_string(Eggs);
}

void GameManagerCoop::SellAllEggs() {
    MainCoop* root = main.Get();
    if (root == nullptr) return;
    // With nothing to sell the player gets a hint and the form stays open.
    if (Eggs == 0) {
        if (HintCoop* hint = root->hint.Get())
            hint->ShowHint(hint->iconEgg, HintCoop::HINT_TEXT_YOU_DONT_HAVE_EGGS);
        return;
    }
    if (AudioManagerCoop* audio = root->audioManager.Get()) audio->Play(audio->audioPuchase);
    if (root->formsManager) root->formsManager->HideForm();
    // The eggs are paid out before the stock is cleared; the other way round the sale would add 0.
    // Seven eggs on 20 coins make 27.
    UpdateCoins(Eggs, true);
    Eggs = 0;
    SetText(textEggs, Eggs);
    CheckForEggsLeftRightAnimation();
}

void GameManagerCoop::IncreaseEggs() {
    // At the largest int the stock stays there instead of overflowing to a negative number.
    Eggs = SaturatingAdd(Eggs, 1);
    SetText(textEggs, Eggs);
    CheckForEggsLeftRightAnimation();
}

// The counter moves from three eggs up and idles at two or fewer, so this must run after every
// change of Eggs.
void GameManagerCoop::CheckForEggsLeftRightAnimation() {
    PlayAnimation(animatorEggsLeftRight.Get(),
                  Eggs > 2 ? P::ANIMATION_EGGS_LEFT_RIGHT : P::ANIMATION_EGGS_IDLE);
}

void GameManagerCoop::CheckForNewEggs() {
    for (auto& handle : chickenInNestAnimations)
        if (ChickenInNestAnimations* chicken = handle.Get();
            chicken && chicken->GetGameObject().ActiveInHierarchy())
            chicken->CheckForNewEgg();
}

void GameManagerCoop::PlayAnimation(Animator* animator, std::string_view animState) {
    if (animator == nullptr || !animator->HasState(0, animState)) return;
    // A state already playing is left alone, so going from 4 to 5 eggs does not restart the
    // movement.
    if (animator->GetCurrentStateInfo(0).IsName(animState)) return;
    animator->CrossFade(animState, CROSS_FADE_ATTENTION);
}

// --- Coins ---

void GameManagerCoop::UpdateCoins(int value, bool increase) {
    // Keeps the old balance as the start of the count. Coins itself changes at once, so checks and
    // saves see the new value while the text is still counting.
    tempCoins.x = static_cast<float>(Coins);
    if (increase) {
        Coins = SaturatingAdd(Coins, value);
    } else {
        // With no coins there is nothing to take, and no count is started.
        if (Coins == 0) {
            Log("Sorry! No money");
            return;
        }
        // The balance stops at 0: 30 less 50 gives 0.
        Coins = std::max(Coins - value, 0);
    }
    targetCoins.x = static_cast<float>(Coins);
    isCoinsProcessing = true;
    CoinsStep();
}

void GameManagerCoop::CoinsStep() {
    if (!isCoinsProcessing) return;
    // The share of the remaining distance covered this frame. At 60 frames a second it is 6/60 =
    // 0.1, so a count from 100 to 200 shows 110, then 119. The upper clamp keeps a long frame from
    // overshooting the target.
    const float t = std::clamp(GetEngine().DeltaTime() * COINS_SPEED, 0.0f, 1.0f);
    tempCoins = Lerp(tempCoins, targetCoins, t);
    if (Text* text = textCoins.Get())
        text->text = std::to_string(static_cast<long long>(std::nearbyint(tempCoins.x)));
    // Steps that shrink in proportion may never land exactly on the target, so the count ends
    // within FLOAT_MIN of it. The last text comes from the integer Coins, as a float cannot hold
    // every large whole number.
    if (std::fabs(targetCoins.x - tempCoins.x) < FLOAT_MIN) {
        isCoinsProcessing = false;
        SetText(textCoins, Coins);
    }
}

void GameManagerCoop::SetText(Handle<Text>& text, int value) {
    if (Text* t = text.Get()) t->text = std::to_string(value);
}

// --- Taps on the coop ---

void GameManagerCoop::Processing() {
    Engine& engine = GetEngine();
    const Input& input = engine.Module<Input>();
    // A press with a UI object selected is not passed on to the 3D scene.
    if (input.PointerDownForWorld() && engine.Module<EventSystem>().CurrentSelected() == nullptr)
        if (const Camera* camera = Camera::Main(engine)) {
            RaycastHit hit;
            if (Physics::Raycast(engine, camera->ScreenPointToRay(input.PointerDownPosition()),
                                 TAP_RAY_DISTANCE, hit) &&
                hit.collider)
                OnTap(hit.collider->GetGameObject());
        }
    // Runs on every frame, tap or not, to move the count along.
    CoinsStep();
}

// The name of the hit object decides what the tap does; other names are ignored.
void GameManagerCoop::OnTap(GameObject& hit) {
    MainCoop* root = main.Get();
    if (root == nullptr) return;
    AudioManagerCoop* audio = root->audioManager.Get();
    const std::string& name = hit.Name();
    if (name.starts_with(P::PREFIX_BUY_CHICKEN)) {
        if (audio) audio->Play(audio->audioClick);
        // Kept for CloseFormBuyChicken, which fades this same marker out.
        animatorLastClickedItem = hit.GetComponent<Animator>();
        if (Animator* a = animatorLastClickedItem.Get())
            a->CrossFade(P::ANIMATION_PLACE_FADE_IN, 1.0f);
        if (root->formsManager) root->formsManager->ShowForm(FormsManagerCoop::FORM_BUY_CHICKEN);
        // Another form open keeps its texts: only the buy form shows a place.
        if (root->formsManager &&
            root->formsManager->LastOpenedFormIndex == FormsManagerCoop::FORM_BUY_CHICKEN)
            UpdateBuyChicken(GetId(name));
    } else if (name.starts_with(P::PREFIX_COLLIDER_CHICKEN)) {
        if (audio) audio->Play(audio->audioClick);
        // The chicken component is looked for on the collider's first child, not on the collider
        // itself.
        if (Transform* first = hit.GetTransform().Child(0))
            if (auto* chicken = first->GetGameObject().GetComponent<ChickenInNestAnimations>())
                chicken->ClickOverChicken();
    }
}

// Reads the number after the last underscore: "Buy_Chicken_4" gives 4. No underscore, no digits,
// trailing characters as in "Buy_Chicken_4x", or a number too large for int all give 0.
int GameManagerCoop::GetId(std::string_view itemName) {
    const size_t at = itemName.rfind(MainPrefsCoop::SPLIT_SIGN);
    if (at == std::string_view::npos) return 0;
    const std::string_view digits = itemName.substr(at + 1);
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return 0;
    return value;
}

DateTime GameManagerCoop::Now() const {
    return GetEngine().Module<Runtime>().Now();
}

// --- Leaving ---

void GameManagerCoop::ExitFromBackButton() {
    // A second press would start a second scene load, so it is dropped. Nothing in this class sets
    // leaving_ back.
    if (leaving_) return;
    leaving_ = true;
    MainCoop* root = main.Get();
    if (root && root->formsManager) root->formsManager->HideForm();
    StartRoutine(IExitFromPauseMenu());
}

Routine GameManagerCoop::IExitFromPauseMenu() {
    // Lets the form hidden by ExitFromBackButton finish closing before the overlay appears. If the
    // root or the forms manager is missing, the load goes ahead at once.
    co_await WaitUntil([self = Handle<GameManagerCoop>(this)]() {
        const GameManagerCoop* m = self.Get();
        const MainCoop* root = m ? m->main.Get() : nullptr;
        return root == nullptr || root->formsManager == nullptr ||
               !root->formsManager->IsFormOpened;
    });
    if (GameObject* overlay = loadingObj.Get()) overlay->SetActive(true);
    GetEngine().LoadScene(P::SCENE_MAIN, LoadMode::Single);
}

}  // namespace mb
