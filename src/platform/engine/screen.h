// The screen the game is shown on: its size in pixels and the safe area.
// Screen coordinates are pixels with the origin at the bottom-left corner and y pointing up.
// Headless runs use the canvas reference size, 1080 x 1920.
#pragma once

#include "platform/engine/engine.h"
#include "platform/engine/math.h"

namespace mb {

class Screen : public EngineModule {
  public:
    int width = 1080;
    int height = 1920;
    Rect safeArea{0, 0, 1080, 1920};
    // Frames a second a window may fall to once the player has left the game alone (0: the
    // full rate always); set while a RestRate lives.
    float restFrameRate = 0;

    void SetSize(int w, int h) {
        width = w;
        height = h;
        safeArea = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    }
};

}  // namespace mb
