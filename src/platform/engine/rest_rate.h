// A scene whose only motion at rest is ambience (sails turning, a cow breathing) holds one
// RestRate: while it is enabled, a window that has seen no input for REST_AFTER seconds draws
// at `framesPerSecond` instead of the display's rate, and goes back to the full rate with the
// first touch or key. Scenes that move on their own (a race, a climb) hold none.
#pragma once

#include "platform/engine/object.h"

namespace mb {

class RestRate : public Component {
  public:
    static constexpr float REST_AFTER = 3;  // seconds without input

    explicit RestRate(float framesPerSecond = 30) : framesPerSecond_(framesPerSecond) {}
    void OnEnable() override;
    void OnDisable() override;

  private:
    float framesPerSecond_;
};

}  // namespace mb
