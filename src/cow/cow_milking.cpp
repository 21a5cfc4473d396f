// Milking: the bucket and the camera come to the udder, every tap on it squeezes one percent of
// milk into the bucket, and the tap after the bucket is full takes it away.
#include <algorithm>
#include <cmath>

#include "core/character_audio_manager.h"
#include "core/main_prefs.h"
#include "core/pet_record.h"
#include "cow/cow_controller.h"
#include "cow/cow_milk_surface.h"
#include "platform/engine/engine.h"
#include "platform/engine/runtime.h"
#include "platform/store/prefs.h"
#include "ui/hint.h"

namespace mb {

// The checks run before anything changes, so a refused start leaves the milking state as it was. A
// sleeping cow or too little milk shows a hint; a busy cow is refused silently.
void CowController::StartCowMilking() {
    if (record->IsSleeping) {
        hint->ShowHint(hint->iconSleep, Hint::HINT_TEXT_SLEEPING);
        return;
    }
    if (IsCowDoSomething()) return;
    if (record->CowMilkPercent < MIN_COW_MILKING_PERCENT) {
        hint->ShowHint(hint->iconMilkBucket, Hint::HINT_MILK_BUCKET_50_PERCENT);
        return;
    }
    // The Alive test keeps a second start from adding another hint while the first one, not yet
    // tapped away, is still there.
    if (!record->IsHintMilking && !hintMilkingTemplate.empty() && !hintMilking.Alive()) {
        Transform* cow = animatorCow ? &animatorCow->GetTransform() : nullptr;
        hintMilking = GetEngine().Instantiate(hintMilkingTemplate, cow);
    }
    IsStartMilking = true;
    ResetMikInBucket();
    incommingMilkCollider = 0;
    if (Animator* camera = animatorCamera.Get())
        camera->CrossFadeInFixedTime(ANIMATION_CAM_MOVING_TO_COW, CROSS_FADE_TIME);
    // The bucket's controller has a state of the same name as the camera's. When it ends, it goes
    // on by itself to the milking state that CowMilking waits for.
    if (Animator* bucket = animatorMilkBucket.Get())
        bucket->CrossFadeInFixedTime(ANIMATION_CAM_MOVING_TO_COW, CROSS_FADE_TIME);
    EnableChicken(false);
    // Calms the need buttons, the shop button and the milk slider while milking.
    activityChanged.Emit();
}

// Handles one tap. Taps do nothing until the bucket has reached its milking state, so no milk is
// drawn while it is still on its way.
void CowController::CowMilking() {
    const Animator* bucket = animatorMilkBucket.Get();
    if (bucket == nullptr || !bucket->GetCurrentStateInfo(0).IsName(ANIMATION_BUCKET_MILKING_STATE))
        return;
    // Tested before the count goes up, so MAX_MILK_ON_BUCKET + 1 taps are counted before one ends
    // the milking. If StopCowMilking refuses, the count stays and the next tap tries again.
    if (incommingMilkCollider > MAX_MILK_ON_BUCKET) {
        StopCowMilking();
        return;
    }
    // The first counted tap shows the player has understood: the hint goes, and the saved flag
    // keeps it from returning.
    if (GameObject* hintObject = hintMilking.Get()) {
        GetEngine().Destroy(*hintObject);
        hintMilking = Handle<GameObject>();
        record->IsHintMilking = true;
        Prefs& prefs = GetEngine().Module<Prefs>();
        prefs.SetInt(MainPrefs::PREF_HINT_MILKING, 1);
        prefs.Save();
    }
    incommingMilkCollider += 1;
    record->UpdateCowMilkPercent(1, false);
    if (incommingMilkCollider % MAX_INCREASE_XP_MILKING == 0) UpdateXPAndShowPercent(1);
    // Two points per tap fill the surface in 50 taps: 49 taps give 98, the 50th gives 100, and
    // later ones are held at 100.
    milkInBucketValue += 2;
    if (milkInBucketValue > 99) milkInBucketValue = 100;
    isMilkInBucketProcessing = true;
    MilkInBucketLerp();
    // The tap's milk is already counted here; while an animation still plays, only a new squeeze
    // is left out.
    if (IsEndPlayingAnimation()) StartRoutine(IMilkingSqueeze());
}

Routine CowController::IMilkingSqueeze() {
    Handle<CowController> self(this);
    co_await WaitUntil([self]() {
        const CowController* c = self.Get();
        return c == nullptr || c->IsEndPlayingAnimation();
    });
    Handle<Animator> cow = animatorCow;
    if (Animator* a = cow.Get()) a->CrossFadeInFixedTime(COW_MILKING_START, CROSS_FADE_MILKING);
    // Ends too when something else (a kick) took the cow over before the squeeze was done.
    bool squeezed = false;
    // During the fade in, the current state is still the old one and the transition keeps the wait
    // going. Once COW_MILKING_START is current, it must play past its end with no fade running;
    // any other state without a fade means the squeeze was lost.
    co_await WaitUntil([cow, &squeezed]() {
        const Animator* a = cow.Get();
        if (a == nullptr) return true;
        const AnimatorStateInfo state = a->GetCurrentStateInfo(0);
        const bool fading = a->IsInTransition(0);
        if (state.IsName(COW_MILKING_START)) {
            squeezed = state.normalizedTime > 1 && !fading;
            return squeezed;
        }
        return !fading;
    });
    Animator* a = cow.Get();
    // A lost squeeze gets no end animation, sound or jets, so it does not override what took the
    // cow over.
    if (!squeezed || a == nullptr) co_return;
    a->CrossFadeInFixedTime(COW_MILKING_END, CROSS_FADE_MILKING);
    audioManager->Play(audioManager->audioIncommingMilk);
    Generate1MilkLine();
    Generate1MilkLine();
}

void CowController::StopCowMilking() {
    // Until the camera and cow have settled, nothing changes and milking stays on, so the bucket
    // is not counted early.
    if (!IsMainCameraReturnBack()) return;
    IsStartMilking = false;
    record->UpdateMilkBucketCount(1, true);
    if (Animator* camera = animatorCamera.Get())
        camera->CrossFadeInFixedTime(ANIMATION_CAM_MOVING_BACK, CROSS_FADE_TIME);
    if (Animator* bucket = animatorMilkBucket.Get())
        bucket->CrossFadeInFixedTime(ANIMATION_CAM_MOVING_BACK, CROSS_FADE_TIME);
    PlayAnimation(animatorXPPercentPopup, ANIM_PERCENT_POPUP_OUT);
    EnableChicken(true);
    // The shop button now bounces (there is a bucket to sell) and the other cues wake up.
    activityChanged.Emit();
    CowIdle();
}

// Looks at whichever state the camera is in: a normalizedTime above 1 means it has played through
// once. A missing animator counts as settled, so it cannot block the end of milking.
bool CowController::IsMainCameraReturnBack() const {
    const Animator* camera = animatorCamera.Get();
    const Animator* cow = animatorCow.Get();
    const bool cameraDone = camera == nullptr || camera->GetCurrentStateInfo(0).normalizedTime > 1;
    const bool cowSteady = cow == nullptr || !cow->IsInTransition(0);
    return cameraDone && cowSteady;
}

void CowController::ResetMikInBucket() {
    milkInBucketValue = 0;
    tempMilkValue = 0;
    isMilkInBucketProcessing = false;
    if (CowMilkSurface* surface = rendererMilkInBucket.Get()) surface->SetBlendShapeWeight(0, 0);
}

void CowController::MilkInBucketLerp() {
    if (!isMilkInBucketProcessing) return;
    // Clamped to 1 so a long frame lands on the target instead of passing it. With t at 0.5 and a
    // target of 2, the shown value goes 0, 1, 1.5.
    const float t = std::clamp(GetEngine().DeltaTime() * MILK_VALUE_SPEED, 0.0f, 1.0f);
    tempMilkValue += (milkInBucketValue - tempMilkValue) * t;
    if (CowMilkSurface* surface = rendererMilkInBucket.Get())
        surface->SetBlendShapeWeight(0, tempMilkValue);
    if (std::fabs(tempMilkValue - milkInBucketValue) < FLOAT_MIN) isMilkInBucketProcessing = false;
}

void CowController::Generate1MilkLine() {
    if (milkJetTemplates.empty()) return;
    Engine& engine = GetEngine();
    const int pick =
        engine.Module<Runtime>().random.Range(0, static_cast<int>(milkJetTemplates.size()));
    GameObject* parent = parentGenerateIncommingMilk.Get();
    GameObject* jet = engine.Instantiate(milkJetTemplates[static_cast<size_t>(pick)],
                                         parent ? &parent->GetTransform() : nullptr);
    if (jet == nullptr) return;
    // The jet's animator sits on the template root's first child, not on the root itself.
    if (!jet->Children().empty())
        if (Animator* a = jet->Children().front()->GetComponent<Animator>())
            a->Play(ANIMATION_INCOMMING_MILK);
    engine.Destroy(*jet, TIME_DESTROY_INCOMMING_MILK);
}

}  // namespace mb
