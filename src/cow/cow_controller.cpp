#include "cow/cow_controller.h"

#include <cmath>
#include <string>

#include "core/character_values.h"
#include "core/main.h"
#include "cow/character_audio_manager.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/event_system.h"
#include "platform/engine/input.h"
#include "platform/engine/observables.h"
#include "platform/engine/physics.h"
#include "platform/engine/runtime.h"
#include "ui/form_components.h"
#include "ui/forms_manager.h"
#include "ui/hint.h"

namespace mb {

namespace {

// How far a tap's ray reaches into the yard.
constexpr float TAP_RAY_DISTANCE = 1000.0f;

}  // namespace

// --- Published state ---

std::string CowController::Activity() const {
    if (IsStartMilking) return "milking";
    if (IsCowWakeUp) return "waking";
    if (IsCowSleep) return "asleep";
    if (IsCowDrink) return "drinking";
    if (IsCowEat) return "eating";
    if (IsCowTouched) return "touched";
    return "idle";
}

void CowController::OnEnable() {
    Observables& observables = GetEngine().Module<Observables>();
    Handle<CowController> self(this);
    observables.Publish(std::string(OBSERVABLE_COW), [self]() {
        const CowController* c = self.Get();
        return c ? c->Activity() : std::string();
    });
    observables.Publish(std::string(OBSERVABLE_SQUEEZES), [self]() {
        const CowController* c = self.Get();
        return c ? std::to_string(c->incommingMilkCollider) : std::string();
    });
    observables.Publish(std::string(OBSERVABLE_BUCKET_FILL), [self]() {
        const CowController* c = self.Get();
        return c ? std::to_string(static_cast<int>(std::lround(c->tempMilkValue))) : std::string();
    });
    observables.Publish(std::string(OBSERVABLE_MILKING_HINT), [self]() {
        const CowController* c = self.Get();
        return c && c->hintMilking.Alive() ? std::string("shown") : std::string("none");
    });
}

void CowController::OnDisable() {
    Observables& observables = GetEngine().Module<Observables>();
    for (std::string_view name :
         {OBSERVABLE_COW, OBSERVABLE_SQUEEZES, OBSERVABLE_BUCKET_FILL, OBSERVABLE_MILKING_HINT})
        observables.Withdraw(name);
}

// --- Start and per-frame step ---

void CowController::Initialize(Main& mainRoot) {
    main = &mainRoot;
    CheckForCowState();
    CheckChickenLevelReached();
}

void CowController::CheckForCowState() {
    if (main != nullptr && main->characterValues != nullptr && main->characterValues->IsSleeping) {
        ForceSleep();
    } else {
        CowIdle();
        StartMoonlightParticles(false);
    }
}

void CowController::Processing() {
    Engine& engine = GetEngine();
    if (engine.Module<Input>().PointerDownForWorld()) {
        // A focused control (the name field being edited) keeps the press for itself.
        if (engine.Module<EventSystem>().CurrentSelected() == nullptr) {
            if (Camera* camera = Camera::Main(engine)) {
                const Ray ray =
                    camera->ScreenPointToRay(engine.Module<Input>().PointerDownPosition());
                RaycastHit hit;
                if (Physics::Raycast(engine, ray, TAP_RAY_DISTANCE, hit) && hit.collider) {
                    const std::string& name = hit.collider->GetGameObject().Name();
                    if (name == COLLIDER_COW_HEAD)
                        TouchCow(COW_TOUCH_HEAD);
                    else if (name == COLLIDER_COW_KICK)
                        TouchCowKick();
                    else if (name == COLLIDER_COW_TICKLE)
                        TouchCow(COW_TOUCH_TICKLE);
                    else if (name == COLLIDER_COW_STUMBLE)
                        TouchCow(COW_TOUCH_STUMBLE);
                    else if (name == COLLIDER_COW_UDDER)
                        CowMilking();
                }
            }
        }
    }
    MilkInBucketLerp();
}

// --- State tests and animation helpers ---

bool CowController::IsCowDoSomething() const {
    return IsCowTouched || IsCowEat || IsCowDrink || IsCowSleep || IsCowWakeUp || IsStartMilking;
}

bool CowController::IsCowDoSomethingWithoutTouched() const {
    return IsCowEat || IsCowDrink || IsCowSleep || IsCowWakeUp || IsStartMilking;
}

bool CowController::IsEndPlayingAnimation() const {
    const Animator* cow = animatorCow.Get();
    if (cow == nullptr) return true;  // nothing to wait for
    return cow->GetCurrentStateInfo(0).normalizedTime > 1 && !cow->IsInTransition(0);
}

void CowController::PlayAnimation(Animator* animator, std::string_view animState) {
    if (animator == nullptr) return;
    if (animator->GetCurrentStateInfo(0).IsName(animState)) return;
    animator->CrossFadeInFixedTime(animState, CROSS_FADE_TIME);
}

void CowController::PlayAnimation(const Handle<Animator>& animator, std::string_view animState) {
    PlayAnimation(animator.Get(), animState);
}

// --- Idle loop ---

void CowController::CowIdle() {
    if (IsCowDoSomething()) return;
    StartRoutine(ICowIdle());
}

Routine CowController::ICowIdle() {
    co_await NextFrame{};
    if (IsCowDoSomething()) co_return;
    const int r = GetEngine().Module<Runtime>().random.Range(0, 10);
    std::string_view state = COW_BREATH_0;
    if (r == 8 || r == 9)
        state = COW_BREATH_1;
    else if (r == 1)
        state = COW_BREATH_HEAD_MOVE;
    else if (r == 0)
        state = COW_BREATH_2;
    PlayAnimation(animatorCow, state);
    Handle<CowController> self(this);
    co_await WaitUntil([self]() {
        const CowController* c = self.Get();
        return c == nullptr || c->IsEndPlayingAnimation();
    });
    if (!IsCowDoSomething()) StartRoutine(ICowIdle());
}

// --- Touch reactions ---

void CowController::TouchCow(std::string_view animationName) {
    if (IsCowDoSomething()) return;
    StartRoutine(ITouchCow(std::string(animationName)));
}

void CowController::TouchCowKick() {
    // Allowed while milking: the cow may kick the bucket's owner.
    if (IsCowTouched || IsCowEat || IsCowDrink || IsCowSleep || IsCowWakeUp) return;
    StartRoutine(ITouchCow(std::string(COW_TOUCH_KICK)));
}

Routine CowController::ITouchCow(std::string animationName) {
    IsCowTouched = true;
    PlayAnimation(animatorCow, animationName);
    if (main != nullptr && main->audioManager != nullptr) {
        CharacterAudioManager& audio = *main->audioManager;
        if (animationName == COW_TOUCH_KICK)
            audio.Play(audio.audioKick);
        else if (animationName == COW_TOUCH_HEAD)
            audio.Play(audio.audiosHead);
        else if (animationName == COW_TOUCH_STUMBLE)
            audio.Play(audio.audiosLegs);
        else if (animationName == COW_TOUCH_TICKLE)
            audio.Play(audio.audiosTickle);
    }
    Handle<CowController> self(this);
    co_await WaitUntil([self]() {
        const CowController* c = self.Get();
        return c == nullptr || c->IsEndPlayingAnimation();
    });
    IsCowTouched = false;
    CowIdle();
}

// --- Drinking and eating ---

void CowController::Drink() {
    StartDrinkOrEat(true);
}

void CowController::Eat() {
    StartDrinkOrEat(false);
}

void CowController::StartDrinkOrEat(bool water) {
    if (main == nullptr || main->characterValues == nullptr) return;
    CharacterValues& values = *main->characterValues;
    Hint* hint = main->hint;

    if (!(water ? IsCowDrink : IsCowEat))
        PlayAnimation(water ? animatorWaterPercentPopup : animatorFoodPercentPopup,
                      ANIM_PERCENT_POPUP_ONCE);
    if (IsStartMilking) {
        if (hint) hint->ShowHint(hint->iconMilkBucket, Hint::HINT_TEXT_THE_COW_IS_MILKING);
        return;
    }
    if (values.IsSleeping) {
        if (hint) hint->ShowHint(hint->iconSleep, Hint::HINT_TEXT_SLEEPING);
        return;
    }
    if (IsCowTouched || IsCowEat || IsCowDrink || IsCowSleep || IsCowWakeUp) return;

    int& count = water ? values.WaterCount : values.FoodCount;
    const std::string& icon = hint ? (water ? hint->iconWater : hint->iconFood) : std::string();
    if (count == 0) {
        if (hint) hint->ShowHint(icon, water ? Hint::HINT_BUY_WATER : Hint::HINT_BUY_FOOD);
        return;
    }
    const int percent = water ? values.WaterPercent : values.FoodPercent;
    if (percent > MIN_THIRSTY_HUNGRY_VALUE) {
        PlayAnimation(animatorCow, COW_REJECT);
        if (hint) hint->ShowHint(icon, water ? Hint::HINT_THIRSTY : Hint::HINT_HUNGRY);
        return;
    }

    (water ? IsCowDrink : IsCowEat) = true;
    if (count > 0) count -= 1;
    if (MeshRenderer* chest = rendererChest.Get())
        chest->SetColor(water ? materialChestWater : materialChestFood);
    if (Animator* uncle = animatorUncle.Get()) uncle->Play(ANIMATION_GO_GIVE_WATER_FOOD);
    if (Animator* trough = animatorChest.Get()) trough->Play(ANIMATION_GIVE_WATER_FOOD);
    PlayAnimation(animatorCow, water ? COW_DRINK_START : COW_EAT_START);
    if (main->audioManager != nullptr)
        main->audioManager->Play(
            water ? main->audioManager->audioDrink : main->audioManager->audioEat,
            WATER_FOOD_AUDIO_DELAY);
    PlayAnimation(water ? animatorWaterPercentPopup : animatorFoodPercentPopup,
                  ANIM_PERCENT_POPUP_IN);
    StartRoutine(water ? IDrinking() : IEating());
}

Routine CowController::IDrinking() {
    co_await WaitSeconds(TIMER_TICK_WATER);
    CharacterValues* values = main ? main->characterValues : nullptr;
    if (values != nullptr && values->WaterPercent < CharacterValues::MAX_PERCENT) {
        values->UpdateWaterPercent(1, true);
        IncreaseXPWaterFood();
        IncreaseCowMilk(true, 2);
        StartRoutine(IDrinking());
        co_return;
    }
    StartRoutine(IFinishWaterFood(true));
}

Routine CowController::IEating() {
    co_await WaitSeconds(TIMER_TICK_FOOD);
    CharacterValues* values = main ? main->characterValues : nullptr;
    if (values != nullptr && values->FoodPercent < CharacterValues::MAX_PERCENT) {
        values->UpdateFoodPercent(1, true);
        IncreaseXPWaterFood();
        IncreaseCowMilk(false, 4);
        StartRoutine(IEating());
        co_return;
    }
    StartRoutine(IFinishWaterFood(false));
}

// The farmer fetches the trough once he is back at his place: the cow lifts its head, the
// trough empties when he turns back with it.
Routine CowController::IFinishWaterFood(bool water) {
    Handle<Animator> uncle = animatorUncle;
    co_await WaitUntil([uncle]() {
        const Animator* a = uncle.Get();
        return a == nullptr || a->GetCurrentStateInfo(0).IsName(ANIMATION_UNCLE_IDLE);
    });
    if (Animator* a = uncle.Get()) a->Play(ANIMATION_GET_WATER_FOOD);
    PlayAnimation(animatorCow, COW_EAT_STOP);
    if (main != nullptr && main->audioManager != nullptr) main->audioManager->Stop();
    co_await WaitUntil([uncle]() {
        const Animator* a = uncle.Get();
        return a == nullptr || a->GetCurrentStateInfo(0).IsName(ANIMATION_BACK_WATER_FOOD);
    });
    if (Animator* trough = animatorChest.Get()) trough->Play(ANIMATION_TAKE_WATER_FOOD);
    PlayAnimation(water ? animatorWaterPercentPopup : animatorFoodPercentPopup,
                  ANIM_PERCENT_POPUP_OUT);
    PlayAnimation(animatorXPPercentPopup, ANIM_PERCENT_POPUP_OUT);
    (water ? IsCowDrink : IsCowEat) = false;
    CowIdle();
}

// --- XP, milk and pop-ups ---

void CowController::IncreaseXPWaterFood() {
    tempIncreaseXP += 1;
    if (tempIncreaseXP > MAX_INCREASE_XP_VALUE) {
        UpdateXPAndShowPercent(1);
        tempIncreaseXP = 0;
    }
}

void CowController::IncreaseCowMilk(bool water, int max) {
    if (main == nullptr || main->characterValues == nullptr) return;
    CharacterValues& values = *main->characterValues;
    if (water && values.WaterPercent % 2 != 0) return;
    values.UpdateCowMilkPercent(GetEngine().Module<Runtime>().random.Range(0, max), true);
}

void CowController::UpdateXPAndShowPercent(int value) {
    if (main != nullptr && main->characterValues != nullptr)
        main->characterValues->UpdateXP(value, true);
    Animator* popup = animatorXPPercentPopup.Get();
    if (popup == nullptr) return;
    const AnimatorStateInfo state = popup->GetCurrentStateInfo(0);
    if (state.IsName(ANIM_PERCENT_POPUP_IN) || state.IsName(ANIM_PERCENT_POPUP_IDLE)) return;
    if (state.normalizedTime > 1 && !popup->IsInTransition(0))
        popup->CrossFadeInFixedTime(ANIM_PERCENT_POPUP_IN, CROSS_FADE_TIME);
}

void CowController::ShowXPPercent() {
    if (Animator* popup = animatorXPPercentPopup.Get())
        popup->CrossFadeInFixedTime(ANIM_PERCENT_POPUP_ONCE, CROSS_FADE_TIME);
}

void CowController::ShowFunPercent() {
    PlayAnimation(animatorFunPercentPopup, ANIM_PERCENT_POPUP_ONCE);
}

// --- Sleep ---

void CowController::SleepOrWakeUp() {
    PlayAnimation(animatorSleepPercentPopup, ANIM_PERCENT_POPUP_ONCE);
    if (IsStartMilking) {
        if (main != nullptr && main->hint != nullptr)
            main->hint->ShowHint(main->hint->iconMilkBucket, Hint::HINT_TEXT_THE_COW_IS_MILKING);
        return;
    }
    if (IsCowTouched || IsCowEat || IsCowDrink) return;
    if (IsCowSleep) {
        if (!IsCowWakeUp) WakeuUp();
    } else if (!IsCowWakeUp) {
        SleepStart();
    }
}

void CowController::SleepStart() {
    StartMoonlightParticles(true);
    IsCowSleep = true;
    if (main != nullptr && main->characterValues != nullptr)
        main->characterValues->IsSleeping = true;
    PlayAnimation(animatorCow, COW_SLEEP_START);
    PlayAnimation(animatorBackgroundNight, ANIMATION_GO_NIGHT);
    PlayAnimation(animatorSleepPercentPopup, ANIM_PERCENT_POPUP_IN);
    if (main != nullptr && main->audioManager != nullptr) main->audioManager->PlayNightIntro();
    if (main != nullptr && main->characterValues != nullptr)
        main->characterValues->CheckForSleepBounce();
    if (ParticleSystem* zzz = particleZzz.Get()) zzz->Play();
    CheckForSleepVideoAdButton();
    // joins when AdMobInterstitialAd exists: StartRoutine(ShowInterstitial(2.0f))
}

void CowController::ForceSleep() {
    IsCowSleep = true;
    if (main != nullptr && main->characterValues != nullptr)
        main->characterValues->IsSleeping = true;
    PlayAnimation(animatorCow, COW_SLEEP);
    if (main != nullptr && main->audioManager != nullptr) main->audioManager->PlayNightIntro();
    PlayAnimation(animatorBackgroundNight, ANIMATION_NIGHT_IDLE);
    PlayAnimation(animatorSleepPercentPopup, ANIM_PERCENT_POPUP_IN);
    if (main != nullptr && main->characterValues != nullptr)
        main->characterValues->CheckForSleepBounce();
    StartMoonlightParticles(true);
    if (ParticleSystem* zzz = particleZzz.Get()) zzz->Play();
    CheckForSleepVideoAdButton();
}

void CowController::WakeuUp() {
    StartRoutine(IWakeUp());
}

Routine CowController::IWakeUp() {
    StartMoonlightParticles(false);
    IsCowSleep = false;
    IsCowWakeUp = true;
    PlayAnimation(animatorCow, COW_WAKE_UP);
    if (main != nullptr && main->audioManager != nullptr) main->audioManager->PlayDayIntro();
    if (GameObject* offer = sleepVideoAdObj.Get()) offer->SetActive(false);
    Handle<Animator> cow = animatorCow;
    co_await WaitUntil([cow]() {
        const Animator* a = cow.Get();
        return a == nullptr ||
               (a->GetCurrentStateInfo(0).IsName(COW_WAKE_UP) &&
                a->GetCurrentStateInfo(0).normalizedTime > 1 && !a->IsInTransition(0));
    });
    PlayAnimation(animatorBackgroundNight, ANIMATION_GO_MORNING);
    PlayAnimation(animatorSleepPercentPopup, ANIM_PERCENT_POPUP_OUT);
    IsCowWakeUp = false;
    if (main != nullptr && main->characterValues != nullptr)
        main->characterValues->IsSleeping = false;
    CowIdle();
    if (main != nullptr && main->characterValues != nullptr)
        main->characterValues->CheckForSleepBounce();
    // joins when AdMobInterstitialAd exists: ShowInterstitialAfterWhile(1.0f)
}

void CowController::StartMoonlightParticles(bool start) {
    if (start) {
        PlayAnimation(animatorMoonlight, ANIMATION_MOONLIGHT_COMMING);
        if (ParticleSystem* moonlight = particleMoonlight.Get()) moonlight->Play();
    } else {
        PlayAnimation(animatorMoonlight, ANIMATION_MOONLIGHT_MOVE);
        if (ParticleSystem* moonlight = particleMoonlight.Get()) moonlight->Stop();
        if (ParticleSystem* zzz = particleZzz.Get()) zzz->Stop();
    }
}

void CowController::CheckForSleepVideoAdButton() {
    GameObject* offer = sleepVideoAdObj.Get();
    if (offer == nullptr || main == nullptr || main->characterValues == nullptr) return;
    offer->SetActive(main->characterValues->SleepPercent < 50);
}

// --- The yard chicken ---

void CowController::EnableChicken(bool enable) {
    GameObject* chicken = chickenContainerObj.Get();
    if (chicken == nullptr) return;
    const bool owned =
        main != nullptr && main->characterValues != nullptr && main->characterValues->Chicken;
    chicken->SetActive(enable && owned);
}

void CowController::CheckChickenLevelReached() {
    if (main != nullptr && main->characterValues != nullptr && !main->characterValues->Chicken)
        EnableChicken(false);
}

// --- Form gate ---

namespace {

// True when the form was opened.
bool ShowGatedForm(CowController& cow, int formIndex) {
    Main* main = cow.main;
    if (main == nullptr || main->formsManager == nullptr) return false;
    if (cow.IsStartMilking) {
        if (main->hint != nullptr)
            main->hint->ShowHint(main->hint->iconMilkBucket, Hint::HINT_TEXT_THE_COW_IS_MILKING);
        return false;
    }
    const bool busy = cow.IsCowTouched || cow.IsCowEat || cow.IsCowDrink || cow.IsCowWakeUp;
    if (!cow.IsCowSleep && busy) return false;
    FormsManager& forms = *main->formsManager;
    const bool wasOpen = forms.IsFormOpened;
    forms.ShowForm(formIndex);
    return !wasOpen && forms.IsFormOpened && forms.LastOpenedFormIndex == formIndex;
}

}  // namespace

void CowController::ShowFormAbout() {
    ShowGatedForm(*this, FormsManager::FORM_ABOUT);
}

void CowController::ShowFormShop() {
    ShowGatedForm(*this, FormsManager::FORM_SHOP);
}

void CowController::ShowFormGames() {
    if (ShowGatedForm(*this, FormsManager::FORM_GAMES)) CheckForBounceCoopGame();
}

void CowController::CheckForBounceCoopGame() {
    if (main == nullptr || main->characterValues == nullptr || main->formsManager == nullptr)
        return;
    if (FormComponents* games = main->formsManager->FormComponentsInstance.Get())
        main->characterValues->CheckForBounceGamesFormEntries(*games);
}

}  // namespace mb
