// The board's own dialogs: the complete dialog with the coins of the solve, and the level gift
// whose box opens into hints.
#pragma once

#include "platform/engine/engine.h"
#include "puzzle/pz_dialog.h"

namespace mb {

class CompleteDialog : public PZDialog {
  public:
    Handle<Text> textCoins;
    void Start() override;
    void OnReplay();
    void OnNext();
};

class PZLevelGiftDialog : public PZDialog {
  public:
    int minHint = 1;
    int maxHint = 3;
    Handle<GameObject> box;
    Handle<GameObject> singleHint;
    Handle<GameObject> severalHints;
    Handle<Text> textCongrats;
    Handle<Text> textCount;
    Handle<Text> buttonLabel;
    void OnOk();
    bool Opened() const { return opened_; }

  private:
    void Open();
    bool opening_ = false;
    bool opened_ = false;
};

void RegisterPZBoardDialogs(Engine& engine);

}  // namespace mb
