// The puzzle's three scenes: the world map ("PZ_Main", where the puzzle starts), a world's level
// list and the board.
#pragma once

#include <string_view>

#include "platform/engine/engine.h"

namespace mb {

struct PZSceneNames {
    PZSceneNames() = delete;
    static constexpr std::string_view WORLD_MAP = "PZ_Main";
    static constexpr std::string_view LEVEL_LIST = "PZ_Levels";
    static constexpr std::string_view BOARD = "PZ_Board";
};

void RegisterPuzzleScenes(Engine& engine);

// Each scene's builder (pz_world_map.cpp, pz_level_list.cpp, pz_board_scene.cpp).
void BuildWorldMap(Scene& scene);
void BuildLevelList(Scene& scene);
void BuildBoardScene(Scene& scene);

}  // namespace mb
