/*
 * Creates dialogs from their templates and decides which one is current. A dialog goes from
 * GetDialog to ShowDialog, which settles what happens to the one already open, puts the new one at
 * the end of the list and listens for its closing. That signal leads to OnDialogClosed, which
 * brings back the last dialog left or reports that none is open.
 */
#include "puzzle/pz_dialog_controller.h"

#include <algorithm>

#include "platform/engine/input.h"

namespace mb {

Handle<PZDialogController> PZDialogController::instance;

void PZDialogController::Awake() {
    instance = this;
}

void PZDialogController::OnDestroy() {
    // If another controller has woken since, the handle already names that one and must stay.
    if (instance.Get() == this) instance = {};
}

PZDialog* PZDialogController::GetDialog(DialogType type) {
    const std::string& name = baseDialogs[static_cast<size_t>(type)];
    if (name.empty()) return nullptr;
    GameObject* o = GetEngine().Instantiate(name, &GetTransform());
    PZDialog* dialog = o ? o->GetComponent<PZDialog>() : nullptr;
    if (!dialog) {
        if (o) GetEngine().DestroyImmediate(*o);
        return nullptr;
    }
    dialog->dialogType = type;
    return dialog;
}

PZDialog* PZDialogController::ShowDialog(DialogType type, DialogShow option) {
    PZDialog* dialog = GetDialog(type);
    return dialog ? ShowDialog(*dialog, option) : nullptr;
}

PZDialog* PZDialogController::ShowDialog(PZDialog& dialog, DialogShow option) {
    if (PZDialog* shown = current_.Get()) {
        switch (option) {
            case DialogShow::DONT_SHOW_IF_OTHERS_SHOWING:
                GetEngine().DestroyImmediate(dialog.GetGameObject());
                return nullptr;
            case DialogShow::REPLACE_CURRENT:
                shown->Close();
                break;
            case DialogShow::STACK:
                shown->Hide();
                break;
            case DialogShow::SHOW_PREVIOUS:
            case DialogShow::OVER_CURRENT:
                break;
        }
    }
    current_ = &dialog;
    // A dialog coming back is still listed and connected; adding it again would list it twice and
    // report its closing twice.
    if (option != DialogShow::SHOW_PREVIOUS) {
        const Handle<PZDialogController> self(this);
        dialog.onDialogClosed.Connect([self](PZDialog* d) {
            if (PZDialogController* c = self.Get()) c->OnDialogClosed(d);
        });
        dialogs_.emplace_back(&dialog);
    }
    dialog.Show();
    // Sent for each dialog shown, also one coming back: open A, stack B, close B, close A gives
    // three opened signals and one closed.
    onDialogsOpened.Emit();
    return &dialog;
}

void PZDialogController::OnDialogClosed(PZDialog* dialog) {
    std::erase_if(dialogs_,
                  [dialog](const Handle<PZDialog>& h) { return !h.Alive() || h.Get() == dialog; });
    // A dialog that closes while another is current, such as a replaced one that finishes later,
    // only leaves the list.
    if (current_.Get() != dialog) return;
    current_ = {};
    if (dialogs_.empty()) {
        onDialogsClosed.Emit();
        return;
    }
    if (PZDialog* previous = dialogs_.back().Get())
        ShowDialog(*previous, DialogShow::SHOW_PREVIOUS);
}

void PZDialogController::ShowYesNoDialog(const std::string& title, const std::string& content,
                                         std::function<void()> onYes, std::function<void()> onNo,
                                         DialogShow option) {
    auto* dialog = dynamic_cast<PZYesNoDialog*>(GetDialog(DialogType::YesNo));
    if (!dialog) return;
    if (Text* t = dialog->title.Get()) t->text = title;
    if (Text* m = dialog->message.Get()) m->text = content;
    dialog->onYesClick = std::move(onYes);
    dialog->onNoClick = std::move(onNo);
    // Must come last: a refused dialog is destroyed in here, so its texts and callbacks can't be
    // set afterwards.
    ShowDialog(*dialog, option);
}

void PZDialogController::ShowOkDialog(const std::string& title, const std::string& content,
                                      std::function<void()> onOk, DialogShow option) {
    auto* dialog = dynamic_cast<PZOkDialog*>(GetDialog(DialogType::Ok));
    if (!dialog) return;
    if (Text* t = dialog->title.Get()) t->text = title;
    if (Text* m = dialog->message.Get()) m->text = content;
    dialog->onOkClick = std::move(onOk);
    ShowDialog(*dialog, option);
}

void PZDialogController::CloseCurrentDialog() {
    if (PZDialog* d = current_.Get()) d->Close();
}

void PZDialogController::CloseDialog(DialogType type) {
    // Walks a copy, because a closing dialog can reach OnDialogClosed, which erases from dialogs_.
    // Dialogs hidden under the current one are closed too.
    for (const Handle<PZDialog>& h : std::vector<Handle<PZDialog>>(dialogs_))
        if (PZDialog* d = h.Get(); d && d->dialogType == type) d->Close();
}

bool PZDialogController::IsDialogShowing(DialogType type) const {
    const PZDialog* d = current_.Get();
    return d && d->dialogType == type;
}

bool PZDialogController::BackKeyTaken() const {
    // Zero means the key was never taken. A key taken in frame 120 counts as taken until that
    // frame ends, and in frame 121 it is free again.
    return backTakenFrame_ != 0 && backTakenFrame_ == GetEngine().FrameCount();
}

void PZDialogController::TakeBackKey() {
    backTakenFrame_ = GetEngine().FrameCount();
}

bool PZDialogController::BackKeyFree() const {
    return GetEngine().Module<Input>().BackKeyDown() && !IsDialogShowing() && !BackKeyTaken();
}

}  // namespace mb
