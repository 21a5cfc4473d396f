// What a panel game that runs inside the main scene (tic-tac-toe) may ask of the scene that hosts
// it. The host sits on the object "Game_Switcher"; the panel finds it there by this interface, so
// it needs nothing of the host's own folder.
#pragma once

namespace mb {

class LocalGameHost {
  public:
    virtual ~LocalGameHost() = default;
    // Takes the panel away; the main scene goes on underneath.
    virtual void HideXOGame() = 0;
};

}  // namespace mb
