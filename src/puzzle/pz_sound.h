// The puzzle's sounds: one source on the scene's "PZ_Audio" object plays them all as one-shots,
// picked by kind from the game's synthesized clips. They sound only while both the game's sound
// switch and the puzzle's own sound toggle are on.
#pragma once

#include <string_view>

#include "platform/engine/engine.h"

namespace mb {

enum class PZSoundKind { Button, Select, OnBoard, OnBottom, Replay, Complete };

struct PZSound {
    PZSound() = delete;
    static constexpr std::string_view SOURCE_OBJECT = "PZ_Audio";
    static std::string_view ClipOf(PZSoundKind kind);
    // Plays on the active scene's puzzle source; silent when the scene has none or sound is off.
    static void Play(Engine& engine, PZSoundKind kind);
    // The puzzle's own toggle, stored with its other values.
    static bool Enabled(Engine& engine);
    static void SetEnabled(Engine& engine, bool enabled);
};

}  // namespace mb
