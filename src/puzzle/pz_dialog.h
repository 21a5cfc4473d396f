// The puzzle's pop-up dialogs: the base every puzzle dialog derives from, and the yes/no and OK
// dialogs. A dialog opens with its state machine's "show" trigger from "Idle", closes with "hide"
// and is destroyed once its closing clip has played. The dialog controller keeps them stacked.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/signal.h"
#include "platform/engine/animator.h"
#include "platform/engine/canvas.h"
#include "platform/engine/object.h"

namespace mb {

enum class DialogType {
    QuitGame = 0,
    Pause = 1,
    Settings = 2,
    YesNo = 3,
    Ok = 4,
    Shop = 5,
    InviteFriends = 6,
    PromoteQuit = 7,
    Complete = 8,
    DailyGift = 9,
    LevelGift = 10,
};
inline constexpr int DIALOG_TYPE_COUNT = 11;

enum class DialogShow {
    DONT_SHOW_IF_OTHERS_SHOWING = 0,
    REPLACE_CURRENT = 1,
    STACK = 2,
    SHOW_PREVIOUS = 3,
    OVER_CURRENT = 4,
};

class PZDialog : public Component {
  public:
    static constexpr std::string_view STATE_IDLE = "Idle";
    static constexpr std::string_view STATE_SHOW = "Show";
    static constexpr std::string_view STATE_HIDE = "Hide";
    static constexpr std::string_view TRIGGER_SHOW = "show";
    static constexpr std::string_view TRIGGER_HIDE = "hide";

    Handle<Animator> anim;        // the dialog's own animator when left unset
    std::string hidingAnimation;  // the closing state; its length is the closing time
    Handle<Text> title;
    Handle<Text> message;
    DialogType dialogType = DialogType::Ok;

    Signal<PZDialog*> onDialogOpened;
    Signal<PZDialog*> onDialogClosed;
    Signal<> onDialogCompleteClosed;
    Signal<PZDialog*> onButtonCloseClicked;

    void Awake() override;
    void Start() override;
    void Update() override;

    virtual void Show();
    virtual void Close();
    void Hide();
    bool IsShowing() const { return isShowing_; }
    // Its state machine rests in "Idle" (or it has none).
    bool IsIdle() const;
    void DoClose();
    void PlayAudioClick();

  protected:
    virtual void OnDialogCompleteClosed() {}

  private:
    bool isShowing_ = false;
    bool closing_ = false;
};

class PZYesNoDialog : public PZDialog {
  public:
    std::function<void()> onYesClick;
    std::function<void()> onNoClick;
    void OnYesClick();
    void OnNoClick();
};

class PZOkDialog : public PZDialog {
  public:
    std::function<void()> onOkClick;
    void OnOkClick();
};

// Dims what lies under the dialogs while any is open.
class PZDialogOverlay : public Component {
  public:
    Handle<Image> overlay;
    void Start() override;

  private:
    void SetShown(bool shown);
};

}  // namespace mb
