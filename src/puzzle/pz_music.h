// The puzzle's music: one looping source on the services object, so the tune runs on through the
// puzzle's own scene changes and ends when the player goes home. It sounds only while both the
// game's sound switch and the puzzle's music toggle are on.
#pragma once

#include <string_view>

#include "platform/engine/engine.h"

namespace mb {

enum class PZMusicKind { None, Main };

struct PZMusic {
    PZMusic() = delete;
    static constexpr std::string_view SOURCE_OBJECT = "PZ_Music";
    static constexpr std::string_view CLIP = "puzzle_music";
    static constexpr float VOLUME = 0.5f;

    // A scene's music as it starts: the tune keeps playing if it already is.
    static void PlayScene(Engine& engine, PZMusicKind music);
    static bool Enabled(Engine& engine);
    // The toggle: stored with the puzzle's values, and the tune starts or stops at once.
    static void SetEnabled(Engine& engine, bool enabled);
    static bool IsPlaying(Engine& engine);
    // Adds the source to the services object.
    static void AddSource(GameObject& master);
};

}  // namespace mb
