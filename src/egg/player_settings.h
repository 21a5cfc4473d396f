// The physics a scene runs with, set by the scene's name when this component is created: the egg
// game falls fast on a fine step, the yard keeps everyday gravity.
#pragma once

#include "platform/engine/object.h"

namespace mb {

class PlayerSettings : public Component {
  public:
    void Awake() override;
};

}  // namespace mb
