/*
 * Runs a dialog from showing to destruction, handles the answer buttons, and switches the overlay
 * behind the dialogs. Show() and Close() drive the animator and isShowing_; Close() waits for the
 * closing state's length before DoClose() announces the end and destroys the object. Since
 * isShowing_ drops at the start of closing, further closes and back keys are ignored meanwhile.
 */
#include "puzzle/pz_dialog.h"

#include "platform/engine/input.h"
#include "platform/engine/tween.h"
#include "puzzle/pz_dialog_controller.h"
#include "puzzle/pz_sound.h"

namespace mb {

// --- PZDialog ---

void PZDialog::Awake() {
    if (!anim.Alive()) anim = GetComponent<Animator>();
}

void PZDialog::Start() {
    const Handle<PZDialog> self(this);
    onDialogCompleteClosed.Connect([self]() {
        if (PZDialog* d = self.Get()) d->OnDialogCompleteClosed();
    });
}

void PZDialog::Update() {
    // Only the dialog on top hears the back key, and once per press.
    PZDialogController* controller = PZDialogController::instance.Get();
    if (!isShowing_ || !GetEngine().Module<Input>().BackKeyDown()) return;
    if (controller && (controller->Current() != this || controller->BackKeyTaken())) return;
    // Taken before closing, so a dialog that becomes current in the same frame does not close on
    // the same press.
    if (controller) controller->TakeBackKey();
    Close();
}

bool PZDialog::IsIdle() const {
    const Animator* a = anim.Get();
    return !a || (a->GetCurrentStateInfo().IsName(STATE_IDLE) && !a->IsInTransition());
}

void PZDialog::Show() {
    GetGameObject().SetActive(true);
    Animator* a = anim.Get();
    if (a && !IsIdle()) return;  // still on its way out: only brought back on screen
    isShowing_ = true;
    closing_ = false;
    if (a) a->SetTrigger(TRIGGER_SHOW);
    onDialogOpened.Emit(this);
}

void PZDialog::Close() {
    if (!isShowing_) return;
    isShowing_ = false;
    Animator* a = anim.Get();
    // Without an animator or the named closing state there is nothing to wait for, and DoClose()
    // runs at once.
    if (a && !hidingAnimation.empty() && a->HasState(0, hidingAnimation)) {
        closing_ = true;
        a->SetTrigger(TRIGGER_HIDE);
        float length = 0;
        for (const AnimatorState& s : a->Controller()->layers[0].states)
            if (s.name == hidingAnimation) length = s.length;
        const Handle<PZDialog> self(this);
        GetEngine().Module<Tweens>().Delay(
            length,
            [self]() {
                if (PZDialog* d = self.Get()) d->DoClose();
            },
            &GetGameObject());
        return;
    }
    DoClose();
}

void PZDialog::Hide() {
    GetGameObject().SetActive(false);
    isShowing_ = false;
}

void PZDialog::DoClose() {
    // DoClose() is public and also called by the delay; this check keeps the signals and the
    // destroy from running twice.
    if (GetGameObject().IsMarkedForDestroy()) return;
    // Listeners here get the dialog before it is marked for destruction; onDialogCompleteClosed
    // follows after.
    onDialogClosed.Emit(this);
    GetEngine().Destroy(GetGameObject());
    onDialogCompleteClosed.Emit();
}

void PZDialog::PlayAudioClick() {
    PZSound::Play(GetEngine(), PZSoundKind::Button);
}

// --- Standard dialogs ---

void PZYesNoDialog::OnYesClick() {
    if (onYesClick) onYesClick();
    PlayAudioClick();
    Close();
}

void PZYesNoDialog::OnNoClick() {
    if (onNoClick) onNoClick();
    PlayAudioClick();
    Close();
}

void PZOkDialog::OnOkClick() {
    PlayAudioClick();
    if (onOkClick) onOkClick();
    PlayAudioClick();
    Close();
}

// --- Overlay ---

void PZDialogOverlay::Start() {
    // Starts hidden and then follows the controller's two signals. The controller must exist by
    // now, or the overlay stays hidden.
    SetShown(false);
    PZDialogController* controller = PZDialogController::instance.Get();
    if (!controller) return;
    const Handle<PZDialogOverlay> self(this);
    controller->onDialogsOpened.Connect([self]() {
        if (PZDialogOverlay* o = self.Get()) o->SetShown(true);
    });
    controller->onDialogsClosed.Connect([self]() {
        if (PZDialogOverlay* o = self.Get()) o->SetShown(false);
    });
}

void PZDialogOverlay::SetShown(bool shown) {
    if (Image* image = overlay.Get()) image->SetEnabled(shown);
}

}  // namespace mb
