/*
 * Runs the scene's hint panel as a chain of routines: show, wait, play the closing motion, switch
 * the panel off. The member numerator holds the routine in charge, and each new step replaces it,
 * so an old timer cannot close a newer hint. The video reward panel stands apart and has no timer.
 * While enabled, the component also publishes the text on screen as an observable.
 */
#include "ui/hint.h"

#include <utility>

#include "platform/engine/engine.h"
#include "platform/engine/observables.h"

namespace mb {

// Built once and shared by later callers. "Open" overshoots to 1.08 at 0.21 s and passes to
// "Idle"; "Close" names no next state, so its time can run past 1, which ICloseHint waits for.
std::shared_ptr<const AnimatorController> HintPanelController() {
    static const std::shared_ptr<const AnimatorController> controller =
        ControllerBuilder("Hint")
            .State("Open", 0.3f)
            .Default()
            .Next("Idle")
            .Scale({{0, {0.2f, 0.2f, 1}}, {0.7f, {1.08f, 1.08f, 1}}, {1, {1, 1, 1}}}, Ease::Smooth)
            .State("Idle", 1, LOOP)
            .Scale({{0, {1, 1, 1}}, {1, {1, 1, 1}}})
            .State(std::string(Hint::STATE_CLOSE), 0.25f)
            .Scale({{0, {1, 1, 1}}, {1, {0, 0, 1}}}, Ease::Smooth)
            .Build();
    return controller;
}

void Hint::ShowHint(std::string_view icon, std::string_view text) {
    // The panel is left as it is; the new routine takes it over.
    StopRoutine(numerator);
    // The routine outlives this call, so it gets its own strings instead of the caller's views.
    numerator = StartRoutine(IShowHint(std::string(icon), std::string(text)));
}

Routine Hint::IShowHint(std::string icon, std::string text) {
    if (Image* image = hintIcon.Get()) image->sprite = icon;
    if (Text* label = hintText.Get()) label->text = text;
    if (GameObject* panel = hint.Get()) {
        // A panel caught closing opens again, so the new hint gets its full time on screen.
        const Animator* animator = hintAnimator.Get();
        // Both states are checked because "Close" may still be only the target of a transition. A
        // panel that is open or idle just gets the new content without a second opening.
        if (panel->ActiveSelf() && animator != nullptr &&
            (animator->GetCurrentStateInfo(0).IsName(STATE_CLOSE) ||
             animator->GetNextStateInfo(0).IsName(STATE_CLOSE)))
            panel->SetActive(false);
        panel->SetActive(true);
    }
    if (AudioSource* sound = audioHint.Get()) sound->Play();

    co_await WaitSeconds(HINT_WAIT_TIME);
    // Stored so that a later ShowHint or CloseHint can stop the closing as well.
    numerator = StartRoutine(ICloseHint());
}

void Hint::CloseHint() {
    const GameObject* panel = hint.Get();
    if (panel == nullptr || !panel->ActiveSelf()) return;
    StopRoutine(numerator);
    numerator = StartRoutine(ICloseHint());
}

Routine Hint::ICloseHint() {
    // A repeated CloseHint starts a new routine but lets the running motion go on.
    if (Animator* animator = hintAnimator.Get();
        animator != nullptr && !animator->GetCurrentStateInfo(0).IsName(STATE_CLOSE))
        animator->Play(STATE_CLOSE);
    co_await WaitUntil([self = Handle<Hint>(this)] {
        const Hint* h = self.Get();
        return h == nullptr || h->IsEndPlayingAnimation();
    });

    if (GameObject* panel = hint.Get()) panel->SetActive(false);
}

// Looks at whichever state is current, not at its name, so it is meaningful only after "Close" was
// started. Without an animator the panel is switched off with no motion.
bool Hint::IsEndPlayingAnimation() const {
    const Animator* animator = hintAnimator.Get();
    if (animator == nullptr) return true;
    return animator->GetCurrentStateInfo(0).normalizedTime > 1 && !animator->IsInTransition(0);
}

void Hint::ShowVideoReward(int rewardCoinsCount) {
    if (GameObject* panel = hintVideoReward.Get()) panel->SetActive(true);
    if (Text* label = textVideoRewardValue.Get())
        label->text = WithNumber("+ {0}", rewardCoinsCount);
}

void Hint::HideVideoRewardHint() {
    if (GameObject* panel = hintVideoReward.Get()) panel->SetActive(false);
}

void Hint::ApplySoundSetting(bool audioAppStopped) {
    // Mutes by volume, so ShowHint may go on calling Play.
    if (AudioSource* sound = audioHint.Get()) sound->volume = audioAppStopped ? 0.0f : 1.0f;
}

std::string Hint::VisibleText() const {
    const GameObject* panel = hint.Get();
    const Text* label = hintText.Get();
    if (panel == nullptr || label == nullptr || !panel->ActiveInHierarchy()) return "";
    return label->text;
}

std::string Hint::WithNumber(std::string_view text, int value) {
    static constexpr std::string_view MARK = "{0}";
    std::string out(text);
    const std::string number = std::to_string(value);
    // The search resumes after the inserted digits. "{0} of {0}" with 7 becomes "7 of 7"; a text
    // without the mark comes back unchanged.
    for (size_t at = out.find(MARK); at != std::string::npos;
         at = out.find(MARK, at + number.size()))
        out.replace(at, MARK.size(), number);
    return out;
}

void Hint::OnEnable() {
    GetEngine().Module<Observables>().Publish(std::string(OBSERVABLE_HINT),
                                              [self = Handle<Hint>(this)] {
                                                  const Hint* h = self.Get();
                                                  return h ? h->VisibleText() : std::string();
                                              });
}

void Hint::OnDisable() {
    GetEngine().Module<Observables>().Withdraw(OBSERVABLE_HINT);
}

}  // namespace mb
