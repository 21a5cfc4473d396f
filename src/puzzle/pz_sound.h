// The puzzle's sounds: one source on the scene's "PZ_Audio" object plays them all as one-shots,
// picked by kind from the game's synthesized clips.
#pragma once

#include <string_view>

#include "platform/engine/engine.h"

namespace mb {

enum class PZSoundKind { Button, Select, OnBoard, OnBottom, Replay, Complete };

struct PZSound {
    PZSound() = delete;
    static constexpr std::string_view SOURCE_OBJECT = "PZ_Audio";
    static std::string_view ClipOf(PZSoundKind kind);
    // Plays on the active scene's puzzle source; silent when the scene has none.
    static void Play(Engine& engine, PZSoundKind kind);
};

}  // namespace mb
