// The player's display choices that the engine's modules read: how much larger than designed
// every canvas text is drawn, and whether motion is reduced (bounces, shakes and camera swoops
// give way to fades; what changes stays visible). The game sets them from its stored settings.
// Engine modules read them; the animator also starts the veil of a camera cut here.
#pragma once

#include "platform/engine/engine.h"

namespace mb {

class DisplaySettings : public EngineModule {
  public:
    float textScale = 1;
    bool reduceMotion = false;

    // With reduced motion a camera that would swoop cuts instead, behind a veil over the world
    // that fades out over VEIL_SECONDS from veilStart (engine time; below 0: none yet).
    static constexpr double VEIL_SECONDS = 0.4;
    double veilStart = -1;
    // How much of the veil shows at engine time `now`, 0 to 1.
    float VeilAt(double now) const {
        if (veilStart < 0 || now < veilStart) return 0;
        const double left = 1 - (now - veilStart) / VEIL_SECONDS;
        return left > 0 ? static_cast<float>(left) : 0.0f;
    }

    // The settings of the engine the component runs in; the defaults when the game set none.
    static const DisplaySettings& Of(const Engine& engine) {
        static const DisplaySettings DEFAULTS;
        const DisplaySettings* s = engine.GetModule<DisplaySettings>();
        return s ? *s : DEFAULTS;
    }
};

}  // namespace mb
