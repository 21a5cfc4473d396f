/*
 * Runs the cow on busy flags and coroutines: a request tests the flags, raises its own and starts
 * the animation and sound. For touches, meals and waking, a routine later lowers the flag and
 * calls CowIdle, because the breathing chain ends by itself once it finds the cow busy. Initialize
 * must come first, since the actions use the record, audio, hint and forms pointers without a null
 * test. Processing turns taps into touches or milking. Animator, particle and object handles may
 * be empty; the steps that need them are then skipped and waits on them end.
 */
#include "cow/cow_controller.h"

#include <cmath>
#include <string>

#include "core/ad_requests.h"
#include "core/character_audio_manager.h"
#include "core/pet_record.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/event_system.h"
#include "platform/engine/input.h"
#include "platform/engine/observables.h"
#include "platform/engine/physics.h"
#include "platform/engine/runtime.h"
#include "ui/forms_manager.h"
#include "ui/hint.h"

namespace mb {

namespace {

// How far a tap's ray reaches into the yard.
constexpr float TAP_RAY_DISTANCE = 1000.0f;

}  // namespace

// --- Published state ---

std::string CowController::Activity() const {
    // Milking is tested before touched because a kick is allowed during a milking: both flags are
    // then set and the answer stays "milking".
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
    // The published functions capture a handle, not this, so a call after the cow is gone gives an
    // empty text instead of reading a dead object.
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
        // Rounded to the nearest whole number, so a fill of 12.6 is published as 13.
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

void CowController::Initialize(PetRecord& petRecord, CharacterAudioManager& audio, Hint& sceneHint,
                               FormsManager& forms) {
    record = &petRecord;
    audioManager = &audio;
    hint = &sceneHint;
    formsManager = &forms;
    // The pointers above must be set before this call: a cow stored asleep goes straight into
    // ForceSleep, which uses the record and the audio.
    CheckForCowState();
    CheckChickenLevelReached();
}

// Matches the scene to the loaded record. The awake branch also starts the first breathing chain;
// the asleep branch starts none, and waking does it later.
void CowController::CheckForCowState() {
    if (record->IsSleeping) {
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
                // A tap on something without a collider, or on a collider with another name, does
                // nothing. The object names are therefore part of the contract with the scene.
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
    // Outside the tap test, so the bucket's milk is stepped on each call, with or without a press.
    MilkInBucketLerp();
}

// --- State tests and animation helpers ---

bool CowController::IsCowDoSomething() const {
    return IsCowTouched || IsCowEat || IsCowDrink || IsCowSleep || IsCowWakeUp || IsStartMilking;
}

// For callers that accept a touched cow but no other activity; it differs from IsCowDoSomething in
// that one flag.
bool CowController::IsCowDoSomethingWithoutTouched() const {
    return IsCowEat || IsCowDrink || IsCowSleep || IsCowWakeUp || IsStartMilking;
}

bool CowController::IsEndPlayingAnimation() const {
    const Animator* cow = animatorCow.Get();
    if (cow == nullptr) return true;  // nothing to wait for
    // A cross-fade still under way counts as not ended, even when the state's time is already past
    // 1.
    return cow->GetCurrentStateInfo(0).normalizedTime > 1 && !cow->IsInTransition(0);
}

void CowController::PlayAnimation(Animator* animator, std::string_view animState) {
    if (animator == nullptr) return;
    // Asking for the state that already plays changes nothing, so repeated requests do not restart
    // it.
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

// One link of the breathing chain: it picks a state, waits for its end and starts the next link.
// It stops without a successor when the cow is busy, so the action that made her busy has to call
// CowIdle at its end.
Routine CowController::ICowIdle() {
    // A draw equal to the current state does not restart it, so the wait below may end at once.
    // This frame keeps the chain from drawing more than once per frame. The flags are tested again
    // after it, as an action may have begun meanwhile.
    co_await NextFrame{};
    if (IsCowDoSomething()) co_return;
    // 8 and 9 give Breath_1, 1 the head move and 0 Breath_2. The other draws keep Breath_0, which
    // makes it the most frequent.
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
    // The name is copied into a string because the routine outlives this call, and a view could
    // point to text that is gone by then.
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
    CharacterAudioManager& audio = *audioManager;
    if (animationName == COW_TOUCH_KICK)
        audio.Play(audio.audioKick);
    else if (animationName == COW_TOUCH_HEAD)
        audio.Play(audio.audiosHead);
    else if (animationName == COW_TOUCH_STUMBLE)
        audio.Play(audio.audiosLegs);
    else if (animationName == COW_TOUCH_TICKLE)
        audio.Play(audio.audiosTickle);
    Handle<CowController> self(this);
    co_await WaitUntil([self]() {
        const CowController* c = self.Get();
        return c == nullptr || c->IsEndPlayingAnimation();
    });
    // Lowered before CowIdle, which would otherwise see a busy cow and return. After a kick during
    // a milking CowIdle still returns, since IsStartMilking holds.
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

// Drinking and eating share one path. The refusals are tested in order: milking, sleeping, another
// activity (silent), no portions, need nearly full. Nothing is spent until all of them are passed.
void CowController::StartDrinkOrEat(bool water) {
    PetRecord& values = *record;
    // The percentage flashes even when the request is then refused. During the same meal it is
    // left alone, because its pop-up is already held open.
    if (!(water ? IsCowDrink : IsCowEat))
        PlayAnimation(water ? animatorWaterPercentPopup : animatorFoodPercentPopup,
                      ANIM_PERCENT_POPUP_ONCE);
    if (IsStartMilking) {
        hint->ShowHint(hint->iconMilkBucket, Hint::HINT_TEXT_THE_COW_IS_MILKING);
        return;
    }
    // The record is tested, not IsCowSleep: it stays asleep until the wake-up animation ends, so a
    // request made while she wakes also gets the sleeping hint.
    if (values.IsSleeping) {
        hint->ShowHint(hint->iconSleep, Hint::HINT_TEXT_SLEEPING);
        return;
    }
    if (IsCowTouched || IsCowEat || IsCowDrink || IsCowSleep || IsCowWakeUp) return;

    // A reference into the record, so taking a portion below changes the stored stock itself.
    int& count = water ? values.WaterCount : values.FoodCount;
    const std::string& icon = water ? hint->iconWater : hint->iconFood;
    if (count == 0) {
        hint->ShowHint(icon, water ? Hint::HINT_BUY_WATER : Hint::HINT_BUY_FOOD);
        return;
    }
    const int percent = water ? values.WaterPercent : values.FoodPercent;
    // A need of 92 is still served, 93 is refused. No busy flag is raised for the refusal, so the
    // breathing chain goes on after it.
    if (percent > MIN_THIRSTY_HUNGRY_VALUE) {
        PlayAnimation(animatorCow, COW_REJECT);
        hint->ShowHint(icon, water ? Hint::HINT_THIRSTY : Hint::HINT_HUNGRY);
        return;
    }

    (water ? IsCowDrink : IsCowEat) = true;
    if (count > 0) count -= 1;
    if (MeshRenderer* chest = rendererChest.Get())
        chest->SetColor(water ? materialChestWater : materialChestFood);
    if (Animator* uncle = animatorUncle.Get()) uncle->Play(ANIMATION_GO_GIVE_WATER_FOOD);
    if (Animator* trough = animatorChest.Get()) trough->Play(ANIMATION_GIVE_WATER_FOOD);
    PlayAnimation(animatorCow, water ? COW_DRINK_START : COW_EAT_START);
    audioManager->Play(water ? audioManager->audioDrink : audioManager->audioEat,
                       WATER_FOOD_AUDIO_DELAY);
    PlayAnimation(water ? animatorWaterPercentPopup : animatorFoodPercentPopup,
                  ANIM_PERCENT_POPUP_IN);
    StartRoutine(water ? IDrinking() : IEating());
}

// One portion fills the need to 100, one percent per 0.1 second step. From 92 that is eight
// raising steps and a ninth wait that finds it full, about 0.9 seconds. The busy flag stays set
// through the whole chain.
Routine CowController::IDrinking() {
    co_await WaitSeconds(TIMER_TICK_WATER);
    if (record->WaterPercent < PetRecord::MAX_PERCENT) {
        record->UpdateWaterPercent(1, true);
        IncreaseXPWaterFood();
        // Must follow the raise above, because IncreaseCowMilk tests whether the new percentage is
        // even.
        IncreaseCowMilk(true, 2);
        StartRoutine(IDrinking());
        co_return;
    }
    StartRoutine(IFinishWaterFood(true));
}

Routine CowController::IEating() {
    co_await WaitSeconds(TIMER_TICK_FOOD);
    if (record->FoodPercent < PetRecord::MAX_PERCENT) {
        record->UpdateFoodPercent(1, true);
        IncreaseXPWaterFood();
        // Food adds milk on each step and from a wider draw than water, so a meal usually yields
        // more of it.
        IncreaseCowMilk(false, 4);
        StartRoutine(IEating());
        co_return;
    }
    StartRoutine(IFinishWaterFood(false));
}

// The farmer fetches the trough once he is back at his place: the cow lifts its head, the
// trough empties when he turns back with it.
Routine CowController::IFinishWaterFood(bool water) {
    // The waits hold their own copy of the handle. If the farmer is gone they end at once, so the
    // cow cannot stay busy waiting for him.
    Handle<Animator> uncle = animatorUncle;
    co_await WaitUntil([uncle]() {
        const Animator* a = uncle.Get();
        return a == nullptr || a->GetCurrentStateInfo(0).IsName(ANIMATION_UNCLE_IDLE);
    });
    if (Animator* a = uncle.Get()) a->Play(ANIMATION_GET_WATER_FOOD);
    PlayAnimation(animatorCow, COW_EAT_STOP);
    audioManager->Stop();
    co_await WaitUntil([uncle]() {
        const Animator* a = uncle.Get();
        return a == nullptr || a->GetCurrentStateInfo(0).IsName(ANIMATION_BACK_WATER_FOOD);
    });
    if (Animator* trough = animatorChest.Get()) trough->Play(ANIMATION_TAKE_WATER_FOOD);
    PlayAnimation(water ? animatorWaterPercentPopup : animatorFoodPercentPopup,
                  ANIM_PERCENT_POPUP_OUT);
    PlayAnimation(animatorXPPercentPopup, ANIM_PERCENT_POPUP_OUT);
    (water ? IsCowDrink : IsCowEat) = false;
    // The flag was lowered just above, only now that the trough is on its way back; until then she
    // refuses other requests, even with the need full.
    CowIdle();
}

// --- XP, milk and pop-ups ---

void CowController::IncreaseXPWaterFood() {
    // The counter must exceed 4, so each fifth step pays 1 XP: ten steps from 90 to 100 pay 2 when
    // it starts at 0. Drinking and eating share it, and a remainder carries over to the next meal.
    tempIncreaseXP += 1;
    if (tempIncreaseXP > MAX_INCREASE_XP_VALUE) {
        UpdateXPAndShowPercent(1);
        tempIncreaseXP = 0;
    }
}

void CowController::IncreaseCowMilk(bool water, int max) {
    // Water adds milk on even percentages only: from 90 to 100 that is at 92, 94, 96, 98 and 100,
    // five draws instead of ten.
    if (water && record->WaterPercent % 2 != 0) return;
    record->UpdateCowMilkPercent(GetEngine().Module<Runtime>().random.Range(0, max), true);
}

void CowController::UpdateXPAndShowPercent(int value) {
    // The XP is added before the pop-up is looked at, so it counts even when there is no pop-up or
    // it is busy.
    record->UpdateXP(value, true);
    Animator* popup = animatorXPPercentPopup.Get();
    if (popup == nullptr) return;
    const AnimatorStateInfo state = popup->GetCurrentStateInfo(0);
    // A pop-up that is coming in or already open is left alone. Another state must finish first,
    // so a closing pop-up is not cut off; a later gain can open it again.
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
    // Shown before the tests, so the sleep percentage appears even when the request is refused.
    PlayAnimation(animatorSleepPercentPopup, ANIM_PERCENT_POPUP_ONCE);
    if (IsStartMilking) {
        hint->ShowHint(hint->iconMilkBucket, Hint::HINT_TEXT_THE_COW_IS_MILKING);
        return;
    }
    if (IsCowTouched || IsCowEat || IsCowDrink) return;
    // While she wakes, IsCowSleep is already false and IsCowWakeUp true, so neither branch runs
    // and a second press changes nothing.
    if (IsCowSleep) {
        if (!IsCowWakeUp) WakeuUp();
    } else if (!IsCowWakeUp) {
        SleepStart();
    }
}

// Falling asleep at the player's request, with the transitions into night. The flag and the record
// are both set before activityChanged, so its listeners already find her asleep.
void CowController::SleepStart() {
    StartMoonlightParticles(true);
    IsCowSleep = true;
    record->IsSleeping = true;
    PlayAnimation(animatorCow, COW_SLEEP_START);
    PlayAnimation(animatorBackgroundNight, ANIMATION_GO_NIGHT);
    PlayAnimation(animatorSleepPercentPopup, ANIM_PERCENT_POPUP_IN);
    audioManager->PlayNightIntro();
    activityChanged.Emit();
    if (ParticleSystem* zzz = particleZzz.Get()) zzz->Play();
    CheckForSleepVideoAdButton();
    if (AdRequests* ads = FindAdRequests(GetEngine()))
        ads->ShowInterstitialAfterWhile(INTERSTITIAL_AFTER_SLEEP_START);
}

// Restores a sleep already in progress: it goes directly to the sleeping and night states without
// the falling-asleep transitions, and asks for no interstitial.
void CowController::ForceSleep() {
    IsCowSleep = true;
    record->IsSleeping = true;
    PlayAnimation(animatorCow, COW_SLEEP);
    audioManager->PlayNightIntro();
    PlayAnimation(animatorBackgroundNight, ANIMATION_NIGHT_IDLE);
    PlayAnimation(animatorSleepPercentPopup, ANIM_PERCENT_POPUP_IN);
    activityChanged.Emit();
    StartMoonlightParticles(true);
    if (ParticleSystem* zzz = particleZzz.Get()) zzz->Play();
    CheckForSleepVideoAdButton();
}

void CowController::WakeuUp() {
    StartRoutine(IWakeUp());
}

Routine CowController::IWakeUp() {
    StartMoonlightParticles(false);
    // The sleep flag drops at once, but the record stays asleep until the animation is over. A
    // record saved in between therefore loads as a sleeping cow.
    IsCowSleep = false;
    IsCowWakeUp = true;
    PlayAnimation(animatorCow, COW_WAKE_UP);
    audioManager->PlayDayIntro();
    if (GameObject* offer = sleepVideoAdObj.Get()) offer->SetActive(false);
    Handle<Animator> cow = animatorCow;
    // The state's name is tested as well as its time: the sleeping state may itself be past 1 and
    // would end the wait before Wake_Up has begun.
    co_await WaitUntil([cow]() {
        const Animator* a = cow.Get();
        return a == nullptr ||
               (a->GetCurrentStateInfo(0).IsName(COW_WAKE_UP) &&
                a->GetCurrentStateInfo(0).normalizedTime > 1 && !a->IsInTransition(0));
    });
    PlayAnimation(animatorBackgroundNight, ANIMATION_GO_MORNING);
    PlayAnimation(animatorSleepPercentPopup, ANIM_PERCENT_POPUP_OUT);
    // Both must be cleared before CowIdle and the signal: CowIdle refuses a waking cow, and
    // listeners should read the record as awake.
    IsCowWakeUp = false;
    record->IsSleeping = false;
    CowIdle();
    activityChanged.Emit();
    if (AdRequests* ads = FindAdRequests(GetEngine()))
        ads->ShowInterstitialAfterWhile(INTERSTITIAL_AFTER_WAKE_UP);
}

void CowController::StartMoonlightParticles(bool start) {
    if (start) {
        PlayAnimation(animatorMoonlight, ANIMATION_MOONLIGHT_COMMING);
        if (ParticleSystem* moonlight = particleMoonlight.Get()) moonlight->Play();
    } else {
        PlayAnimation(animatorMoonlight, ANIMATION_MOONLIGHT_MOVE);
        if (ParticleSystem* moonlight = particleMoonlight.Get()) moonlight->Stop();
        // Stopping the moonlight also stops this effect, but starting it does not start this one;
        // SleepStart and ForceSleep do that themselves.
        if (ParticleSystem* zzz = particleZzz.Get()) zzz->Stop();
    }
}

void CowController::CheckForSleepVideoAdButton() {
    GameObject* offer = sleepVideoAdObj.Get();
    if (offer == nullptr) return;
    // Offered at 49 percent, hidden at 50. Both ways into sleep run this test once, and waking
    // hides the offer whatever the percentage.
    offer->SetActive(record->SleepPercent < 50);
}

// --- The yard chicken ---

void CowController::EnableChicken(bool enable) {
    GameObject* chicken = chickenContainerObj.Get();
    if (chicken == nullptr) return;
    // Asking to show the chicken has no effect unless the record owns it; asking to hide it works
    // either way.
    chicken->SetActive(enable && record->Chicken);
}

void CowController::CheckChickenLevelReached() {
    // Only hides: an owned chicken keeps whatever visibility it already has.
    if (!record->Chicken) EnableChicken(false);
}

// --- Form gate ---

// A form opens while the cow sleeps or stands idle; never during a milking, which the hint says.
bool CowController::ShowGatedForm(int formIndex) {
    if (IsStartMilking) {
        hint->ShowHint(hint->iconMilkBucket, Hint::HINT_TEXT_THE_COW_IS_MILKING);
        return false;
    }
    const bool busy = IsCowTouched || IsCowEat || IsCowDrink || IsCowWakeUp;
    if (!IsCowSleep && busy) return false;
    // ShowForm's effect is read from the manager's state before and after. The result is true only
    // if no form was open and this one now is, so a request made over an open form returns false.
    const bool wasOpen = formsManager->IsFormOpened;
    formsManager->ShowForm(formIndex);
    return !wasOpen && formsManager->IsFormOpened && formsManager->LastOpenedFormIndex == formIndex;
}

void CowController::ShowFormAbout() {
    ShowGatedForm(FormsManager::FORM_ABOUT);
}

void CowController::ShowFormShop() {
    ShowGatedForm(FormsManager::FORM_SHOP);
}

void CowController::ShowFormGames() {
    ShowGatedForm(FormsManager::FORM_GAMES);
}

}  // namespace mb
