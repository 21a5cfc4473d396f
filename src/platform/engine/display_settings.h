// The player's display choices that the engine's modules read: how much larger than designed
// every canvas text is drawn, and whether motion is reduced (bounces, shakes and camera swoops
// give way to fades; what changes stays visible). The game sets them from its stored settings.
#pragma once

#include "platform/engine/engine.h"

namespace mb {

class DisplaySettings : public EngineModule {
  public:
    float textScale = 1;
    bool reduceMotion = false;

    // The settings of the engine the component runs in; the defaults when the game set none.
    static const DisplaySettings& Of(const Engine& engine) {
        static const DisplaySettings DEFAULTS;
        const DisplaySettings* s = engine.GetModule<DisplaySettings>();
        return s ? *s : DEFAULTS;
    }
};

}  // namespace mb
