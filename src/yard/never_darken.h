// Keeps the phone's screen from dimming while the game runs: when its scene starts it asks the
// platform's screen-sleep service never to time out.
#pragma once

#include "platform/engine/object.h"

namespace mb {

class NeverDarken : public Component {
  public:
    void Start() override;
};

}  // namespace mb
