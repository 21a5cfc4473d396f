// The puzzle's fixed numbers and names: worlds, levels, scene indices and the kit's keys.
#pragma once

#include <array>
#include <string_view>

namespace mb {

// Limits shared by the puzzle's worlds. The deleted constructor keeps this a plain holder of
// constants.
struct Const {
    Const() = delete;
    static constexpr int WORLD_COUNT = 4;
    // The last level of each world: NextAfterComplete leads to the world map from here, and
    // WorldProgressText counts up to it. At 20 levels a page it makes 3 pages.
    static constexpr int MAX_LEVEL = 60;
    static constexpr int LEVELS_PER_PAGE = 20;
    static constexpr float SCALED_TILE = 0.5f;  // a piece in the tray is drawn at half size
    // Sized by WORLD_COUNT, so raising the count without adding a name leaves an empty one at the
    // end.
    static constexpr std::array<std::string_view, WORLD_COUNT> WORLD_NAME = {"Beginner", "Advanced",
                                                                             "Master", "Expert"};
};

struct CommonConst {
    CommonConst() = delete;
    static constexpr int ADS_PERIOD = 120;
    static constexpr int MIN_LEVEL_TO_RATE = 3;
    // Not the limit used in play: NextAfterComplete and WorldProgressText go by Const::MAX_LEVEL.
    static constexpr int TOTAL_LEVELS = 50;
    static constexpr int MIN_INVITE_FRIEND = 40;
    static constexpr int MAX_INVITE_FRIEND = 50;
    static constexpr int MAX_FRIEND_IN_MAP = 15;
    static constexpr int FACE_AVATAR_SIZE = 100;
    static constexpr bool ENCRYPTION_PREFS = true;
};

// Names under which values are stored; after a change, values saved under the old name are no
// longer found.
struct PrefKeys {
    PrefKeys() = delete;
    static constexpr std::string_view CURRENCY = "pz_coins";
    static constexpr std::string_view CURRENT_LEVEL = "pz_current_level";
    static constexpr std::string_view SOUND_ENABLED = "pz_sound_enabled";
    static constexpr std::string_view MUSIC_ENABLED = "pz_music_enabled";
    static constexpr std::string_view SAVE_VERSION_CODE = "pz_save_version_code";
    static constexpr std::string_view HINT = "hint";
    static constexpr std::string_view MOVED_LEVEL = "moved_level";
    static constexpr std::string_view INIT_GAME = "init_game";
};

// The puzzle's scenes by build index.
struct PuzzleScenes {
    PuzzleScenes() = delete;
    static constexpr int WORLD_MAP = 5;
    static constexpr int LEVEL_LIST = 6;
    static constexpr int BOARD = 7;
};

}  // namespace mb
