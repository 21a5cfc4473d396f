// The one dialog controller of a puzzle scene: it makes dialogs from their templates and keeps
// the open ones on a stack, of which only the top one is current (and shown, unless a dialog was
// opened over it).
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/signal.h"
#include "puzzle/pz_dialog.h"

namespace mb {

class PZDialogController : public Component {
  public:
    // The controller of the scene now running, or none.
    static Handle<PZDialogController> instance;

    // Template name per dialog type, indexed by the type's number; empty = none.
    std::array<std::string, DIALOG_TYPE_COUNT> baseDialogs;
    Signal<> onDialogsOpened;
    Signal<> onDialogsClosed;

    void Awake() override;
    void OnDestroy() override;

    PZDialog* Current() const { return current_.Get(); }
    size_t StackSize() const { return dialogs_.size(); }

    // A new dialog of the type, made from its template; nullptr when the type has none.
    PZDialog* GetDialog(DialogType type);
    PZDialog* ShowDialog(DialogType type,
                         DialogShow option = DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    // Shows `dialog` (made by GetDialog); returns it, or nullptr when it was refused and destroyed.
    PZDialog* ShowDialog(PZDialog& dialog, DialogShow option);
    void ShowYesNoDialog(const std::string& title, const std::string& content,
                         std::function<void()> onYes, std::function<void()> onNo,
                         DialogShow option);
    void ShowOkDialog(const std::string& title, const std::string& content,
                      std::function<void()> onOk, DialogShow option);
    void CloseCurrentDialog();
    void CloseDialog(DialogType type);
    bool IsDialogShowing() const { return current_.Alive(); }
    bool IsDialogShowing(DialogType type) const;

    // The back key of this frame already closed a dialog, so nothing else may act on it.
    bool BackKeyTaken() const;
    void TakeBackKey();
    // The back key went down this frame and neither a dialog is open nor one closed by it.
    bool BackKeyFree() const;

  private:
    void OnDialogClosed(PZDialog* dialog);

    Handle<PZDialog> current_;
    std::vector<Handle<PZDialog>> dialogs_;
    uint64_t backTakenFrame_ = 0;
};

}  // namespace mb
