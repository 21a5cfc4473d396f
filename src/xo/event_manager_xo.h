// The tic-tac-toe panel's dispatcher: the nine cells, the close button and the new-game button
// report their objects here. The panel's own click (AudioXO) sounds for each of them; the close
// button asks the host on "Game_Switcher" to take the panel away.
#pragma once

#include "platform/engine/handle.h"
#include "ui/events_manager.h"

namespace mb {

class TicTacToeAlg;

class EventManagerXO : public EventsManager {
  public:
    Handle<TicTacToeAlg> main;

    // Points the rows at the panel's controller.
    void Initialize(TicTacToeAlg& controller);

  private:
    void CloseXOGame();
    void NewGame();
    void Turn(GameObject& cell);
};

}  // namespace mb
